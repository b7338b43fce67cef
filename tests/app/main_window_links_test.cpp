/*
 * Tests the main window's close question, its help and link buttons, the build's default
 * addresses, the shipped help file, and the list view's cell, icon, sort and row-menu handlers.
 * Each fixture test calls Created() to build the form over the fake services and surface before
 * driving anything. It then checks the recorded log, the documents and addresses the fake services
 * were asked to open, or the view model's state. The log holds surface calls as text lines, so
 * ElementsAre on it checks both which calls happened and their order.
 */
#include <cstdlib>

#include "app/app_urls.h"
#include "main_window_fixture.h"
#include "view/column_table.h"

namespace halvane {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using CloseTest = FormTest;

// MayClose puts the question once, with icon 1 and defaultNo 0, and returns the user's yes.
TEST_F(CloseTest, YesMayClose) {
  Created();
  surface.answerYes = true;
  EXPECT_TRUE(Form().MayClose());
  EXPECT_THAT(log, ElementsAre("Ask 您确认要退出网络连接查看器? icon=1 defaultNo=0"));
}

// Answering no must leave everything as it was: the four rows, the selection of row 2, the timer
// started by the AutoRefresh click and the checked box. log.clear() drops the setup's entries, so
// only the question may appear.
TEST_F(CloseTest, NoKeepsTheWindowAndItsState) {
  Created();
  Click(OptionBox::AutoRefresh, true);
  Form().ViewModel().SelectRow(Form().ViewModel().RowAt(2));
  log.clear();
  surface.answerYes = false;

  EXPECT_FALSE(Form().MayClose());

  EXPECT_THAT(log, ElementsAre("Ask 您确认要退出网络连接查看器? icon=1 defaultNo=0"));
  EXPECT_EQ(Form().ViewModel().RowCount(), 4u);
  EXPECT_TRUE(Form().ViewModel().IsSelected(Form().ViewModel().RowAt(2)));
  EXPECT_TRUE(Form().Refresh().TimerRunning());
  EXPECT_TRUE(Form().Options().Checked(OptionBox::AutoRefresh));
}

// OnClose only stops the timer. The settings file, compared with its bytes after the AutoRefresh
// click, is not written again.
TEST_F(CloseTest, ClosingStopsTheTimerAndSavesNothing) {
  Created();
  Click(OptionBox::AutoRefresh, true);
  const auto saved = ReadFileBytes(IniBeside());
  log.clear();

  Form().OnClose();

  EXPECT_THAT(log, ElementsAre("StopTimer"));
  EXPECT_EQ(ReadFileBytes(IniBeside()), saved);
}

using LinksTest = FormTest;

// ExeDir() must end with a separator, since the help file name is appended to it directly.
TEST_F(LinksTest, HelpOpensTheHtmlHelpBesideTheProgram) {
  Created();
  Form().OnLinkClicked(LinkButton::Help);
  EXPECT_THAT(services.openedDocuments, ElementsAre(ExeDir() + "NetrovaHelp.html"));
}

// Changing programFilePath after creation changes the opened path, so the program directory is
// read at each click; "/usr/local/bin/halvane" gives "/usr/local/bin/" plus the help file name.
TEST_F(LinksTest, HelpTakesTheProgramDirectoryAgain) {
  Created();
  services.programFilePath = "/usr/local/bin/halvane";
  Form().OnLinkClicked(LinkButton::Help);
  EXPECT_THAT(services.openedDocuments, ElementsAre("/usr/local/bin/NetrovaHelp.html"));
}

// Both buttons open their addresses as URLs, in click order, and open no document.
TEST_F(LinksTest, HomePageAndUpdateOpenTheirAddresses) {
  Created();
  Form().OnLinkClicked(LinkButton::HomePage);
  Form().OnLinkClicked(LinkButton::Update);
  EXPECT_THAT(services.openedUrls, ElementsAre(kHomeUrl, kUpdateUrl));
  EXPECT_TRUE(services.openedDocuments.empty());
}

// Without addresses the buttons lead to what is there, never to a placeholder.
TEST_F(LinksTest, WithoutAddressesHomeOpensTheHelpsAboutPageAndUpdateSaysWhereUpdatesComeFrom) {
  // The addresses are cleared before Created(), so the form is built without them.
  homeUrl.clear();
  updateUrl.clear();
  Created();
  Form().OnLinkClicked(LinkButton::HomePage);
  EXPECT_THAT(services.openedDocuments, ElementsAre(ExeDir() + "NetrovaHelp.html#about"));
  // Update is clicked once with packaged updates and once without. The log must then hold exactly
  // three entries: the about-page opening first, then one message for each update source.
  for (const bool packages : {true, false}) {
    services.updatesFromPackages = packages;
    Form().OnLinkClicked(LinkButton::Update);
  }
  EXPECT_TRUE(services.openedUrls.empty());
  EXPECT_THAT(
      log, ElementsAre(HasSubstr("#about"), HasSubstr("软件包管理器"), HasSubstr("没有更新页面")));
}

// Each default address is either empty or carries a scheme separator, and the mail address is kept
// without a "mailto:" prefix.
TEST(AppUrlsTest, ABuildsAddressesAreEmptyOrWhole) {
  for (const std::string& address : {DefaultHomeUrl(), DefaultUpdateUrl()}) {
    if (!address.empty()) {
      EXPECT_THAT(address, HasSubstr("://"));
    }
  }
  EXPECT_EQ(DefaultMailAddress().find("mailto:"), std::string::npos);
}

TEST(HelpFileTest, ExplainsTheWindowItsOptionsCommandsAndTheConsoleCompanion) {
  // The help file is found from the test data directory, two levels up and into the source tree;
  // without the variable the test skips rather than fails.
  const char* data = std::getenv("HALVANE_TEST_DATA");
  if (data == nullptr)
    GTEST_SKIP() << "HALVANE_TEST_DATA is not set (run through ctest)";
  const auto help =
      ReadFileBytes(fs::path(data) / ".." / ".." / "src" / "app" / "help" / "NetrovaHelp.html");
  // ASSERT ends the test when the file cannot be read, since the loop dereferences help.
  ASSERT_TRUE(help.has_value());
  // Each needle is a caption, option, command, setting file, privilege tool or command-line flag
  // the help must mention, plus the UTF-8 charset declaration.
  for (const char* needle : {"<meta charset=\"utf-8\">",
                             "当前有",
                             "显示本地连接",
                             "自动刷新",
                             "始终保持在其他窗口前端",
                             "显示文件详细信息",
                             "进程信息",
                             "结束进程",
                             "拷贝到剪贴板",
                             "定位文件",
                             "属性",
                             "备注",
                             "add",
                             "md",
                             "10 秒",
                             "Netrova.ini",
                             "~/.config/halvane/Netrova.ini",
                             "pkexec",
                             "halvane-helper",
                             "（无管理员权限）",
                             "--elevate",
                             "halvane-cli",
                             "--csv",
                             "--json",
                             "--hide-local",
                             "--watch",
                             "--rounds",
                             "--help"}) {
    EXPECT_THAT(*help, HasSubstr(needle));
  }
}

// ---- The view's handlers

using ViewHandlersTest = FormTest;

// The Manage column has no text. A column index of -1 or a null row gives an empty string instead
// of failing.
TEST_F(ViewHandlersTest, CellTextsComeFromTheRecord) {
  Created();
  ListRow* sshd = Form().ViewModel().RowAt(2);
  EXPECT_EQ(Form().Appearance().CellText(sshd, Index(Column::Process)), "sshd");
  EXPECT_EQ(Form().Appearance().CellText(sshd, Index(Column::SecurityLevel)), "未启用");
  EXPECT_EQ(Form().Appearance().CellText(sshd, Index(Column::LocalPort)), "22");
  EXPECT_EQ(Form().Appearance().CellText(sshd, Index(Column::Manage)), "");
  EXPECT_EQ(Form().Appearance().CellText(sshd, Index(Column::FilePath)), "/usr/sbin/sshd");
  EXPECT_EQ(Form().Appearance().CellText(sshd, -1), "");
  EXPECT_EQ(Form().Appearance().CellText(nullptr, Index(Column::Process)), "");
}

// CellImageIndex copies a program's icon from the system list into the small list on first use and
// returns its place there. So sshd, asked first, gets 0 and firefox gets 1, though their system
// indexes are 7 and 3. Asking for sshd again reuses 0 and copies nothing, so added stays {7, 3}.
// Only the Process column has icons; the System row, whose path has no entry, and a null row give
// -1.
TEST_F(ViewHandlersTest, ProcessColumnShowsTheProgramIconFromTheSmallList) {
  systemIcons.indexes = {{"/usr/sbin/sshd", 7}, {"/usr/lib/firefox/firefox", 3}};
  Created();
  ListRow* firefox = Form().ViewModel().RowAt(0);
  ListRow* sshd = Form().ViewModel().RowAt(2);
  ListRow* system = Form().ViewModel().RowAt(3);

  EXPECT_EQ(Form().Appearance().CellImageIndex(sshd, Index(Column::Process)), 0);
  EXPECT_EQ(Form().Appearance().CellImageIndex(firefox, Index(Column::Process)), 1);
  EXPECT_EQ(Form().Appearance().CellImageIndex(sshd, Index(Column::Process)), 0);  // copied once
  EXPECT_EQ(Form().Appearance().CellImageIndex(sshd, Index(Column::Protocol)), -1);
  EXPECT_EQ(Form().Appearance().CellImageIndex(system, Index(Column::Process)), -1);
  EXPECT_EQ(Form().Appearance().CellImageIndex(nullptr, Index(Column::Process)), -1);
  EXPECT_THAT(smallImages.added, ElementsAre(7, 3));
  EXPECT_TRUE(largeImages.added.empty());
}

// The first fill sorts ascending by process name, so clicking that caption flips it to descending
// and repaints once.
TEST_F(ViewHandlersTest, HeaderClickSortsAndRepaints) {
  Created();
  Form().OnHeaderClicked(Index(Column::Process));
  EXPECT_EQ(Form().ViewModel().Direction(), SortDirection::Descending);
  EXPECT_THAT(RowNames(), ElementsAre("System", "sshd", "postgres", "firefox"));
  EXPECT_THAT(log, ElementsAre("ViewChanged"));
}

// The keys count the sortable columns shown: the hidden process ID and the security level column,
// which no click sorts by, do not.
TEST_F(ViewHandlersTest, ASortKeySortsAsAClickOnTheNthSortableCaption) {
  Created();
  Form().OnSortKey(1);  // the process name, as the first fill sorted it: the direction flips
  EXPECT_EQ(Form().ViewModel().SortColumn(), Index(Column::Process));
  EXPECT_EQ(Form().ViewModel().Direction(), SortDirection::Descending);
  Form().OnSortKey(2);
  EXPECT_EQ(Form().ViewModel().SortColumn(), Index(Column::Protocol));
  EXPECT_THAT(log, ElementsAre("ViewChanged", "ViewChanged"));

  // Keys outside one to the number of sortable columns shown are ignored: kColumnCount is too
  // large and 0 too small. The sort stays on Protocol and nothing is logged.
  log.clear();
  Form().OnSortKey(kColumnCount);  // fewer sortable columns show
  Form().OnSortKey(0);
  EXPECT_EQ(Form().ViewModel().SortColumn(), Index(Column::Protocol));
  EXPECT_TRUE(log.empty());
}

// ForRow opens the menu for a row and prepares its items: the System row has no program path, so
// details and properties are off. A null row opens nothing and leaves the items as last prepared.
TEST_F(ViewHandlersTest, RowMenuEnablesByProgramPath) {
  Created();
  ListRow* system = Form().ViewModel().RowAt(3);
  EXPECT_TRUE(Form().MenuOpener().ForRow(system));
  EXPECT_FALSE(Form().MenuOpener().Menu().detailsItem);
  EXPECT_FALSE(Form().MenuOpener().Menu().propertiesItem);
  EXPECT_FALSE(Form().MenuOpener().ForRow(nullptr));
  EXPECT_FALSE(Form().MenuOpener().Menu().endProcessItem);  // as last prepared

  // ForClick works on the focused row, firefox. A click in the Protocol column opens no menu, and
  // one in the manage column opens it with locate enabled.
  Form().ViewModel().FocusRow(Form().ViewModel().RowAt(0));
  EXPECT_FALSE(Form().MenuOpener().ForClick(Index(Column::Protocol)));
  EXPECT_TRUE(Form().MenuOpener().ForClick(kManageColumn));
  EXPECT_TRUE(Form().MenuOpener().Menu().locateItem);
}

}  // namespace
}  // namespace halvane
