/*
 * Keeps the window's option states, refresh interval, remote row limit, column layout and window
 * place, and reads and writes them in one settings file through IniFile. Load chooses the file's
 * path. When no Load ran, the first save chooses it instead, and every later read and write uses
 * that path. LoadColumns and LoadPlace return nothing while no path is set. Every save is skipped
 * under Changes::KeptInWindow, and a write the file refuses throws SettingsWriteError naming the
 * file.
 */
#include "app/window_options.h"

#include <algorithm>
#include <utility>

#include "app/column_choice.h"
#include "app/ini_file.h"
#include "app/settings_file.h"
#include "app/settings_value.h"
#include "snapshot/whole_number.h"

namespace halvane {
namespace {

// GetPrivateProfileString's buffer: a longer value is cut to this size less its NUL.
constexpr std::size_t kValueBufferSize = 2048;

// The key comes from the option's Tag number. A missing key reads as empty and leaves the choice
// to SettingIsOn with `defaultOn`.
bool ReadOption(const IniFile& file, OptionBox box, bool defaultOn) {
  std::string value =
      file.ReadString(kSettingsSection, SettingKeyForTag(static_cast<int>(box))).value_or("");
  // A value of 3000 characters keeps its first 2047, so the result matches what the fixed-size
  // profile buffer would give.
  if (value.size() > kValueBufferSize - 1)
    value.resize(kValueBufferSize - 1);
  return SettingIsOn(value, defaultOn);
}

// A value that is no choice, garbage or missing gives the interval at start.
int ReadRefreshSeconds(const IniFile& file) {
  const std::optional<int> seconds =
      WholeNumber<int>(file.ReadString(kSettingsSection, kRefreshSecondsKey).value_or(""));
  const auto& choices = WindowOptions::kRefreshChoices;
  // For example, "5" is kept, while "7" or "abc" give kDefaultRefreshSeconds (10).
  if (seconds && std::find(choices.begin(), choices.end(), *seconds) != choices.end())
    return *seconds;
  return WindowOptions::kDefaultRefreshSeconds;
}

std::uint64_t ReadRemoteMaxRows(const IniFile& file) {
  const std::optional<std::uint64_t> rows =
      WholeNumber<std::uint64_t>(file.ReadString(kSettingsSection, kRemoteMaxRowsKey).value_or(""));
  // The bounds are inclusive: 1000 and 100000000 are kept, while 999 gives the stream reader's
  // default.
  if (rows && *rows >= WindowOptions::kMinRemoteMaxRows &&
      *rows <= WindowOptions::kMaxRemoteMaxRows)
    return *rows;
  return StreamLimits().maxRefreshRows;
}

}  // namespace

bool WindowOptions::SaveRefreshSeconds(int seconds, const std::string& exeDir) {
  // A value that is not a choice returns false and leaves the interval unchanged.
  if (std::find(kRefreshChoices.begin(), kRefreshChoices.end(), seconds) == kRefreshChoices.end())
    return false;
  refreshSeconds_ = seconds;
  // Under KeptInWindow the new interval still applies to this window; only the write is skipped.
  if (!Saves())
    return true;
  if (file_.empty())
    ChooseFile(exeDir);
  if (!IniFile(file_, environment_.FileStore())
           .WriteString(kSettingsSection, kRefreshSecondsKey, std::to_string(seconds))) {
    throw SettingsWriteError(file_);
  }
  return true;
}

bool WindowOptions::Set(OptionBox box, bool checked) {
  // Slot maps the enum's Tag numbers 1 to 7 onto indexes 0 to 6.
  bool& state = checked_[Slot(box)];
  if (state == checked)
    return false;
  state = checked;
  return true;
}

WindowOptions::States WindowOptions::Load(const std::string& exeDir) {
  ChooseFile(exeDir);
  const IniFile file(file_, environment_.FileStore());
  // The returned states are not copied into checked_; the caller applies them through Set.
  States stored{};
  for (const OptionBox box : kAllOptions)
    stored[Slot(box)] = ReadOption(file, box, Of(kLayout, box));
  refreshSeconds_ = ReadRefreshSeconds(file);
  remoteMaxRows_ = ReadRemoteMaxRows(file);
  return stored;
}

void WindowOptions::Save(OptionBox box, const std::string& exeDir) {
  const char* key = SettingKeyForTag(static_cast<int>(box));
  // A box with no settings key is never written.
  if (key == nullptr || !Saves())
    return;
  // A window whose creation stopped before Load finds its file now.
  if (file_.empty())
    ChooseFile(exeDir);
  if (!IniFile(file_, environment_.FileStore())
           .WriteString(kSettingsSection, key, SettingText(Checked(box)))) {
    throw SettingsWriteError(file_);
  }
}

WindowOptions::ColumnLayout WindowOptions::LoadColumns() const {
  ColumnLayout layout;
  if (file_.empty())
    return layout;
  const IniFile file(file_, environment_.FileStore());
  layout.shown = ParseColumnNames(file.ReadString(kColumnsSection, kShownColumnsKey).value_or(""));
  layout.hidden =
      ParseColumnNames(file.ReadString(kColumnsSection, kHiddenColumnsKey).value_or(""));
  layout.widths =
      ParseColumnWidths(file.ReadString(kColumnsSection, kColumnWidthsKey).value_or(""));
  return layout;
}

void WindowOptions::SaveColumns(const ColumnLayout& layout, const std::string& exeDir) {
  if (!Saves())
    return;
  if (file_.empty())
    ChooseFile(exeDir);
  const IniFile file(file_, environment_.FileStore());
  // The three writes run in order and stop at the first refusal, so keys written before it stay in
  // the file when the error is thrown.
  if (!file.WriteString(kColumnsSection, kShownColumnsKey, ColumnNamesText(layout.shown)) ||
      !file.WriteString(kColumnsSection, kHiddenColumnsKey, ColumnNamesText(layout.hidden)) ||
      !file.WriteString(kColumnsSection, kColumnWidthsKey, ColumnWidthsText(layout.widths))) {
    throw SettingsWriteError(file_);
  }
}

namespace {

// A size beyond any screen is garbage, as is one of nothing.
constexpr int kLargestSide = 100000;

}  // namespace

std::optional<WindowPlace> WindowOptions::LoadPlace() const {
  if (file_.empty())
    return std::nullopt;
  const IniFile file(file_, environment_.FileStore());
  const auto number = [&file](const char* key) {
    return WholeNumber<int>(file.ReadString(kSettingsSection, key).value_or(""));
  };
  const std::optional<int> left = number(kWindowLeftKey);
  const std::optional<int> top = number(kWindowTopKey);
  const std::optional<int> width = number(kWindowWidthKey);
  const std::optional<int> height = number(kWindowHeightKey);
  const auto within = [](std::optional<int> value, int lowest) {
    return value && *value >= lowest && *value <= kLargestSide;
  };
  // All four numbers must be present. Left and top must lie in [-100000, 100000], and width and
  // height in [1, 100000]. One bad value discards the whole place.
  if (!within(left, -kLargestSide) || !within(top, -kLargestSide) || !within(width, 1) ||
      !within(height, 1))
    return std::nullopt;
  // A missing or unreadable maximised flag counts as not maximised.
  const std::string maximised = file.ReadString(kSettingsSection, kWindowMaximisedKey).value_or("");
  return WindowPlace{{*left, *top, *width, *height}, SettingIsOn(maximised, false)};
}

void WindowOptions::SavePlace(const WindowPlace& place, const std::string& exeDir) {
  if (!Saves())
    return;
  if (file_.empty())
    ChooseFile(exeDir);
  const IniFile file(file_, environment_.FileStore());
  const std::pair<const char*, std::string> values[] = {
      {kWindowLeftKey, std::to_string(place.area.left)},
      {kWindowTopKey, std::to_string(place.area.top)},
      {kWindowWidthKey, std::to_string(place.area.width)},
      {kWindowHeightKey, std::to_string(place.area.height)},
      {kWindowMaximisedKey, SettingText(place.maximised)},
  };
  // The keys are written one by one, and a refusal throws at once, leaving the earlier keys
  // written.
  for (const auto& [key, value] : values) {
    if (!file.WriteString(kSettingsSection, key, value))
      throw SettingsWriteError(file_);
  }
}

void WindowOptions::ChooseFile(const std::string& exeDir) {
  file_ = ChooseSettingsFile(exeDir, environment_.UserConfigDirectory(), environment_.FileStore());
}

}  // namespace halvane
