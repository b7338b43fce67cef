#include "app/form_netrova.h"

#include <exception>
#include <filesystem>

#include "app/settings_file.h"
#include "app/system_program.h"
#include "connlist/pathless_texts.h"
#include "snapshot/ui_text.h"

namespace halvane {
namespace {

constexpr int kLargeIconSize = 32;
constexpr const char* kHelpFileName = "NetrovaHelp.html";
constexpr const char* kEnglishHelpFileName = "NetrovaHelp.en.html";
constexpr const char* kUnknownError = "Unknown error";

// The text up to its first NUL, as a fixed buffer of the system would hand it over.
std::string UpToNul(const std::string& text) {
  return text.substr(0, text.find('\0'));
}

}  // namespace

TFormNetrova::TFormNetrova(IMainWindowSurface& surface, IAppServices& services, IconBackends icons,
                           std::string homeUrl, std::string updateUrl,
                           std::unique_ptr<IBackgroundRunner> runner, RowOrigin origin)
    : surface_(surface),
      services_(services),
      origin_(std::move(origin)),
      FSmallIcons(icons.systemIcons, icons.smallImages),
      FLargeIcons(icons.systemIcons, icons.largeImages),
      options_(services, origin_.Remote() ? WindowOptions::Changes::KeptInWindow
                                          : WindowOptions::Changes::Saved),
      homeUrl_(std::move(homeUrl)),
      updateUrl_(std::move(updateUrl)),
      snapshot_(services.Tables(), services.Identity()),
      refresh_(surface, services, snapshot_, static_cast<IRefreshHost&>(*this), std::move(runner)) {
  snapshot_.SetRowSource(origin_.remoteRows);
  PmTree.remoteRows = origin_.Remote();
  // The window opens before a remote host's first rows come: those fill the list unmarked.
  if (origin_.Remote())
    refresh_.FillWhileEmpty();
}

TFormNetrova::~TFormNetrova() {
  // An answer already posted finds the form gone; the refresh control then ends the read in
  // flight before the snapshot it writes goes.
  liveness_.End();
  services_.StopObtainingFullView();
}

void TFormNetrova::HandleEvent(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    surface_.ShowError(error.what());
  } catch (...) {
    surface_.ShowError(kUnknownError);
  }
}

// ---- Creation and closing

void TFormNetrova::FormCreate() {
  HandleEvent([this] {
    try {
      RunCreationSteps();
    } catch (...) {
      // The window opens with what was done; its options work as after a normal start.
      FCreating = false;
      throw;
    }
  });
}

void TFormNetrova::RunCreationSteps() {
  FHomeUrl = homeUrl_;
  FUpdateUrl = updateUrl_;
  FCreating = true;
  FExeDir = ProgramDirectory(services_.ProgramFilePath());
  FSysDirUpper = AsciiUpper(UpToNul(services_.SystemDirectory()));
  FSysProgramDirsUpper.clear();
  for (const std::string& dir : services_.SystemProgramDirectories())
    FSysProgramDirsUpper.push_back(AsciiUpper(dir));
  // The option handlers run from here; the one of CBShowLocal sees FCreating and leaves the
  // rows alone, because the view is only set up by the next step.
  LoadSettings();
  ClearRows();
  FLargeIcons.SetHeight(kLargeIconSize);
  FLargeIcons.SetWidth(kLargeIconSize);
  // FSmallIcons keeps the default 16 x 16 and serves the view's process column.
  SetTexts();
  // The list gives path-less processes the descriptions just set.
  list_ = std::make_unique<ConnectionList>(snapshot_, VTS_, static_cast<IListWindow&>(*this),
                                           PathlessDescriptions{FDescSystem, FDescIdle});
  if (!origin_.Remote())
    services_.Identity().EnableDebugPrivilege();
  refresh_.SetList(list_.get());
  list_->FillConnectionList();
  NameRows();
  refresh_.ReleaseMergedSnapshot();
  surface_.ViewChanged();
  FCreating = false;
  // The rights of this machine do not change what a remote host sends.
  if (!origin_.Remote())
    RequestFullView();
}

void TFormNetrova::ClearRows() {
  while (ListRow* row = VTS_.FirstRow())
    VTS_.DeleteRow(row);
}

void TFormNetrova::SetTexts() {
  FMsgSystemProcess = Tr("系统进程，不能结束。");
  FTextNotEnabled = Tr("未启用");
  FMsgConfirmExit = Tr("您确认要退出网络连接查看器?");
  FMsgCannotEnd = Tr("无法结束进程!");
  FDescSystem = Tr(kDescSystemText);
  FDescIdle = Tr(kDescIdleText);
  FMsgConfirmEndSystem = Tr("这是系统进程，结束该进程可能引起系统无法运行，仍要结束?");
}

bool TFormNetrova::FormCloseQuery() {
  // A remote host's window closes alone; the program goes on.
  if (origin_.Remote())
    return true;
  return surface_.AskYesNo(FMsgConfirmExit, MessageIcon::Question, /*defaultNo=*/false);
}

void TFormNetrova::FormClose() {
  // The window goes, and its timer with it.
  refresh_.Close();
  SaveColumnWidths();
}

std::string TFormNetrova::ProgramDirectory(const std::string& programFile) {
  // The separators of a program path: "/" everywhere, and the platform's own where it differs.
  static constexpr char kSeparators[] = {
      '/', static_cast<char>(std::filesystem::path::preferred_separator), '\0'};
  const std::size_t last = programFile.find_last_of(kSeparators);
  return last == std::string::npos ? std::string() : programFile.substr(0, last + 1);
}

// ---- The list window

bool TFormNetrova::ShowLocalChecked() const {
  return options_.Checked(OptionBox::ShowLocal);
}

bool TFormNetrova::KeepClosedRows() const {
  return options_.Checked(OptionBox::Highlight);
}

void TFormNetrova::SetNetCount(const std::string& text) {
  LabNetCount = text;
  surface_.SetNetCountText(text);
}

void TFormNetrova::SetAppCount(const std::string& text) {
  LabAppCount = text;
  surface_.SetAppCountText(text);
}

// Widths are a matter of looks: a file that refuses them as the window closes says nothing.
void TFormNetrova::SaveColumnWidths() {
  if (!columnWidthsChanged_)
    return;
  try {
    options_.SaveColumns(CurrentColumnLayout(), FExeDir);
    columnWidthsChanged_ = false;
  } catch (...) {
  }
}

// ---- Around a refresh

bool TFormNetrova::AutoRefreshChecked() const {
  return options_.Checked(OptionBox::AutoRefresh);
}

void TFormNetrova::RunHandler(const std::function<void()>& handler) {
  HandleEvent(handler);
}

void TFormNetrova::RefreshEnded() {
  UpdateAccessNote();
}

// ---- Links

void TFormNetrova::BTNHelpClick() {
  // The program's directory is taken again from its own file name.
  const char* help =
      CurrentUiLanguage() == UiLanguage::English ? kEnglishHelpFileName : kHelpFileName;
  services_.OpenDocument(ProgramDirectory(services_.ProgramFilePath()) + help);
}

void TFormNetrova::BTNHomePageClick() {
  services_.OpenUrl(FHomeUrl);
}

void TFormNetrova::BTNUpdateClick() {
  services_.OpenUrl(FUpdateUrl);
}

// ---- State the front end draws from

ConnectionViewModel& TFormNetrova::VTS() {
  return VTS_;
}
const RowMenuState& TFormNetrova::PmTreeState() const {
  return PmTree;
}
TImageListEx& TFormNetrova::SmallIcons() {
  return FSmallIcons;
}
TImageListEx& TFormNetrova::LargeIcons() {
  return FLargeIcons;
}
bool TFormNetrova::RefreshEnabled() const {
  return refresh_.ButtonEnabled();
}
bool TFormNetrova::TimerRunning() const {
  return refresh_.TimerRunning();
}
bool TFormNetrova::Topmost() const {
  return topmost_;
}
bool TFormNetrova::ColumnVisible(int column) const {
  return columns_.IsVisible(column);
}
const std::string& TFormNetrova::AppCountText() const {
  return LabAppCount;
}
const std::string& TFormNetrova::NetCountText() const {
  return LabNetCount;
}
const std::string& TFormNetrova::SettingsFilePath() const {
  return options_.FilePath();
}

}  // namespace halvane
