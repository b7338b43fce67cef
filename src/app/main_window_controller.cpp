#include "app/main_window_controller.h"

#include <exception>
#include <filesystem>

#include "app/settings_file.h"
#include "app/system_program.h"
#include "connlist/pathless_texts.h"
#include "text/ui_text.h"

namespace halvane {
namespace {

constexpr int kLargeIconSize = 32;
constexpr const char* kHelpFileName = "NetrovaHelp.html";
// The help's section about the program, which the home-page button opens without a home page.
constexpr const char* kAboutSection = "about";
constexpr const char* kUpdatesFromPackagesText =
    "Halvane 的更新由系统的软件包管理器提供：请用软件中心或软件包管理器更新系统。";
constexpr const char* kNoUpdatePageText = "这个版本没有更新页面：请向提供它的一方获取新版本。";
constexpr const char* kEnglishHelpFileName = "NetrovaHelp.en.html";
constexpr const char* kUnknownError = "Unknown error";

// The text up to its first NUL, as a fixed buffer of the system would hand it over.
std::string UpToNul(const std::string& text) {
  return text.substr(0, text.find('\0'));
}

}  // namespace

MainWindowController::MainWindowController(IMainWindowSurface& surface, IAppServices& services,
                                           IconBackends icons, std::string homeUrl,
                                           std::string updateUrl,
                                           std::unique_ptr<IBackgroundRunner> runner,
                                           RowOrigin origin)
    : surface_(surface),
      services_(services),
      origin_(std::move(origin)),
      options_(services, origin_.Remote() ? WindowOptions::Changes::KeptInWindow
                                          : WindowOptions::Changes::Saved),
      columns_(surface, options_, texts_,
               [this] {
                 if (shown_.Filtered())
                   ApplyFilter();
               }),
      appearance_(viewModel_, origin_, options_, texts_, icons),
      menuOpener_(viewModel_, services, origin_.Remote()),
      snapshot_(services.Tables(), services.Identity()),
      refresh_(surface, services, snapshot_, static_cast<IRefreshHost&>(*this), std::move(runner)) {
  texts_.homeUrl = std::move(homeUrl);
  texts_.updateUrl = std::move(updateUrl);
  snapshot_.SetRowSource(origin_.remoteRows);
  // The window opens before a remote host's first rows come: those fill the list unmarked.
  if (origin_.Remote())
    refresh_.FillWhileEmpty();
}

MainWindowController::~MainWindowController() {
  // An answer already posted finds the form gone; the refresh control then ends the read in
  // flight before the snapshot it writes goes.
  liveness_.End();
  services_.StopObtainingFullView();
}

void MainWindowController::HandleEvent(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    surface_.ShowError(error.what());
  } catch (...) {
    surface_.ShowError(kUnknownError);
  }
}

// ---- Creation and closing

void MainWindowController::OnCreate() {
  HandleEvent([this] {
    try {
      RunCreationSteps();
    } catch (...) {
      // The window opens with what was done; its options work as after a normal start.
      creating_ = false;
      throw;
    }
  });
}

void MainWindowController::RunCreationSteps() {
  creating_ = true;
  texts_.exeDir = ProgramDirectory(services_.ProgramFilePath());
  texts_.systemDirUpper = AsciiUpper(UpToNul(services_.SystemDirectory()));
  texts_.systemProgramDirsUpper.clear();
  for (const std::string& dir : services_.SystemProgramDirectories())
    texts_.systemProgramDirsUpper.push_back(AsciiUpper(dir));
  // The option handlers run from here; the one of showLocalBox sees creating_ and leaves the
  // rows alone, because the view is only set up by the next step.
  LoadSettings();
  ClearRows();
  appearance_.LargeIcons().SetHeight(kLargeIconSize);
  appearance_.LargeIcons().SetWidth(kLargeIconSize);
  // The small icons keep the default 16 x 16 and serve the view's process column.
  SetTexts();
  // The list gives path-less processes the descriptions just set.
  list_ =
      std::make_unique<ConnectionList>(snapshot_, viewModel_, static_cast<IListWindow&>(*this),
                                       PathlessDescriptions{texts_.descSystem, texts_.descIdle});
  if (!origin_.Remote())
    services_.Identity().EnableDebugPrivilege();
  refresh_.SetList(list_.get());
  list_->FillConnectionList();
  NameRows();
  refresh_.ReleaseMergedSnapshot();
  surface_.ViewChanged();
  creating_ = false;
  // The rights of this machine do not change what a remote host sends.
  if (!origin_.Remote())
    RequestFullView();
}

void MainWindowController::ClearRows() {
  while (ListRow* row = viewModel_.FirstRow())
    viewModel_.DeleteRow(row);
}

void MainWindowController::SetTexts() {
  texts_.msgSystemProcess = Tr("系统进程，不能结束。");
  texts_.textNotEnabled = Tr("未启用");
  texts_.msgConfirmExit = Tr("您确认要退出网络连接查看器?");
  texts_.msgCannotEnd = Tr("无法结束进程!");
  texts_.descSystem = Tr(kDescSystemText);
  texts_.descIdle = Tr(kDescIdleText);
  texts_.msgConfirmEndSystem = Tr("这是系统进程，结束该进程可能引起系统无法运行，仍要结束?");
}

bool MainWindowController::MayClose() {
  // A remote host's window closes alone; the program goes on.
  if (origin_.Remote())
    return true;
  return surface_.AskYesNo(texts_.msgConfirmExit, MessageIcon::Question, /*defaultNo=*/false);
}

void MainWindowController::OnClose() {
  // The window goes, and its timer with it.
  refresh_.Close();
  columns_.SaveWidths();
  SavePlace();
}

// Like the widths, the place is a matter of looks: a file that refuses it says nothing.
void MainWindowController::SavePlace() {
  if (origin_.Remote())
    return;
  const std::optional<WindowPlace> place = surface_.CurrentPlace();
  if (!place)
    return;
  try {
    options_.SavePlace(*place, texts_.exeDir);
  } catch (const SettingsWriteError&) {
  }
}

std::string MainWindowController::ProgramDirectory(const std::string& programFile) {
  // The separators of a program path: "/" everywhere, and the platform's own where it differs.
  static constexpr char kSeparators[] = {
      '/', static_cast<char>(std::filesystem::path::preferred_separator), '\0'};
  const std::size_t last = programFile.find_last_of(kSeparators);
  return last == std::string::npos ? std::string() : programFile.substr(0, last + 1);
}

// ---- The list window

bool MainWindowController::ShowLocalChecked() const {
  return options_.Checked(OptionBox::ShowLocal);
}

bool MainWindowController::KeepClosedRows() const {
  return options_.Checked(OptionBox::Highlight);
}

void MainWindowController::SetNetCount(const std::string& text) {
  counters_.connections = text;
  surface_.SetNetCountText(text);
}

void MainWindowController::SetAppCount(const std::string& text) {
  counters_.programs = text;
  surface_.SetAppCountText(text);
}

// ---- Around a refresh

bool MainWindowController::AutoRefreshChecked() const {
  return options_.Checked(OptionBox::AutoRefresh);
}

void MainWindowController::RunHandler(const std::function<void()>& handler) {
  HandleEvent(handler);
}

void MainWindowController::RefreshEnded() {
  UpdateAccessNote();
}

// ---- Links

void MainWindowController::OnLinkClicked(LinkButton button) {
  switch (button) {
    case LinkButton::Help:
      return OnHelpClicked();
    case LinkButton::Update:
      return OnUpdateClicked();
    case LinkButton::HomePage:
      return OnHomePageClicked();
  }
}

// The program's directory is taken again from its own file name.
std::string MainWindowController::HelpPath() const {
  const char* help =
      CurrentUiLanguage() == UiLanguage::English ? kEnglishHelpFileName : kHelpFileName;
  return ProgramDirectory(services_.ProgramFilePath()) + help;
}

void MainWindowController::OnHelpClicked() {
  services_.OpenDocument(HelpPath());
}

// A build without a home page leads to the help's page about the program, never to nowhere.
void MainWindowController::OnHomePageClicked() {
  if (texts_.homeUrl.empty())
    return services_.OpenDocumentAt(HelpPath(), kAboutSection);
  services_.OpenUrl(texts_.homeUrl);
}

void MainWindowController::OnUpdateClicked() {
  if (!texts_.updateUrl.empty())
    return services_.OpenUrl(texts_.updateUrl);
  surface_.ShowMessage(
      Tr(services_.UpdatesComeFromPackages() ? kUpdatesFromPackagesText : kNoUpdatePageText));
}

// ---- State the front end draws from

ConnectionViewModel& MainWindowController::ViewModel() {
  return viewModel_;
}
bool MainWindowController::Topmost() const {
  return topmost_;
}

}  // namespace halvane
