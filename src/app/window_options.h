#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/app_services.h"
#include "app/main_window_layout.h"
#include "app/window_place.h"
#include "app/window_surface.h"
#include "stream/stream_reader.h"

namespace halvane {

// The options in their order: the boxes on the panel, then the menu's.
inline constexpr std::array<OptionBox, 7> kAllOptions = {
    OptionBox::ShowLocal, OptionBox::AutoRefresh, OptionBox::AlwaysTop,   OptionBox::ShowInfo,
    OptionBox::ShowIpv6,  OptionBox::Highlight,   OptionBox::ResolveNames};

// The options' states and the settings file they are kept in. Each option is held
// here once; the window applies its effect.
class WindowOptions {
 public:
  using States = std::array<bool, kAllOptions.size()>;  // by OptionBox, ShowLocal first

  // Where the changes go: into the settings file, or nowhere (a remote host's window starts
  // from this machine's settings and keeps its own changes while it is open).
  enum class Changes { Saved, KeptInWindow };

  explicit WindowOptions(IProgramEnvironment& environment, Changes changes = Changes::Saved)
      : environment_(environment), changes_(changes) {}

  bool Checked(OptionBox box) const { return Of(checked_, box); }
  static bool Of(const States& states, OptionBox box) { return states[Slot(box)]; }
  // False when the box had that state already.
  bool Set(OptionBox box, bool checked);

  // Chooses the settings file beside the program (`exeDir`) or in the user's configuration
  // directory, and returns the states it stores; the boxes keep the layout's states.
  States Load(const std::string& exeDir);
  // Writes the box's state to the settings file, choosing the file first when no Load did.
  // Throws SettingsWriteError when the file refuses it.
  void Save(OptionBox box, const std::string& exeDir);
  const std::string& FilePath() const { return file_; }

  // The automatic refresh's interval in seconds, one of kRefreshChoices; read by Load (10 where
  // the file holds none or another value), written by SaveRefreshSeconds.
  static constexpr std::array<int, 5> kRefreshChoices = {1, 2, 5, 10, 30};
  static constexpr int kDefaultRefreshSeconds = 10;
  int RefreshSeconds() const { return refreshSeconds_; }
  // False when `seconds` is no choice; throws SettingsWriteError when the file refuses it.
  bool SaveRefreshSeconds(int seconds, const std::string& exeDir);

  // The most rows a remote host's refresh may hold (StreamLimits::maxRefreshRows): read by Load,
  // the reader's default where the file holds none or a number outside the range.
  static constexpr std::uint64_t kMinRemoteMaxRows = 1000;
  static constexpr std::uint64_t kMaxRemoteMaxRows = 100'000'000;
  std::uint64_t RemoteMaxRows() const { return remoteMaxRows_; }

  // The user's choice of columns and their widths, kept in a section of their own; nothing
  // where the file holds none or garbage. Read after Load.
  struct ColumnLayout {
    std::vector<int> shown;     // the choosable columns hidden at start that are shown
    std::vector<int> hidden;    // the choosable columns shown at start that are hidden
    std::map<int, int> widths;  // by column
  };
  ColumnLayout LoadColumns() const;
  // Writes them; throws SettingsWriteError when the file refuses it.
  void SaveColumns(const ColumnLayout& layout, const std::string& exeDir);

  // The main window's place as it last closed, in kSettingsSection; none where the file holds
  // none or garbage (the window then opens at the layout's size, centred).
  std::optional<WindowPlace> LoadPlace() const;
  // Writes it; throws SettingsWriteError when the file refuses it.
  void SavePlace(const WindowPlace& place, const std::string& exeDir);

  // The options' states at start: a box's as the layout has it; the menu's options checked.
  static constexpr States kLayout = [] {
    States states{};
    for (std::size_t i = 0; i < kAllOptions.size(); ++i) {
      states[i] = true;
      for (const OptionBoxInfo& box : kOptionBoxes) {
        if (box.box == kAllOptions[i])
          states[i] = box.checkedAtStart;
      }
    }
    return states;
  }();

 private:
  static std::size_t Slot(OptionBox box) { return static_cast<std::size_t>(box) - 1; }
  void ChooseFile(const std::string& exeDir);

  // Whether Save, SaveRefreshSeconds and SaveColumns write the file.
  bool Saves() const { return changes_ == Changes::Saved; }

  IProgramEnvironment& environment_;
  const Changes changes_;
  States checked_ = kLayout;
  int refreshSeconds_ = kDefaultRefreshSeconds;
  std::uint64_t remoteMaxRows_ = StreamLimits().maxRefreshRows;
  std::string file_;
};

}  // namespace halvane
