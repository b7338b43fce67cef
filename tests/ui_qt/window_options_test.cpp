/*
 * Checks how the bottom option boxes load from and write to the settings file, and what each one
 * does to the window: loopback rows, the refresh timer, staying on top and the file columns. It
 * also checks that the link buttons hand their targets to the services and that closing the window
 * asks first. Every test opens the window on the fixture's fake services and settings file.
 */
#include <QCloseEvent>

#include "ui_qt/window_fixture.h"
#include "view/column_table.h"

namespace halvane::testing_qt {
namespace {

// Hand-written content that the writer must leave alone: CRLF line ends, a comment line, spaces
// around one equals sign, a ShowInfo key under another section and a section after [Set]. A click
// may change only one value.
constexpr const char* kStoredSettings =
    "; written by hand\r\n"
    "[Other]\r\n"
    "ShowInfo=keep me\r\n"
    "[Set]\r\n"
    "AlwaysTop = 1\r\n"
    "ShowLocal=1\r\n"
    "AutoRefresh=0\r\n"
    "ShowInfo=0\r\n"
    "[Tail]\r\n"
    "x=y\r\n";

// Replaces only the first occurrence. For that reason the ShowInfo case includes "\r\n[Tail]" in
// its pattern, so that it matches the key under [Set] rather than the one under [Other].
std::string WithLine(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

class WindowOptionsTest : public WindowTest {};

TEST_F(WindowOptionsTest, EachBoxRewritesOnlyItsOwnKey) {
  const std::vector<std::pair<OptionBox, std::pair<std::string, std::string>>> cases{
      {OptionBox::ShowLocal, {"ShowLocal=1", "ShowLocal=0"}},
      {OptionBox::AutoRefresh, {"AutoRefresh=0", "AutoRefresh=1"}},
      {OptionBox::AlwaysTop, {"AlwaysTop = 1", "AlwaysTop = 0"}},
      {OptionBox::ShowInfo, {"ShowInfo=0\r\n[Tail]", "ShowInfo=1\r\n[Tail]"}},
  };
  for (const auto& [box, lines] : cases) {
    // Each case restores the file and rebuilds the window and form, so that the stored values are
    // read again and the clicks of earlier cases leave no trace.
    WriteText(SettingsFile(), kStoredSettings);
    window.reset();
    form.reset();
    Open();
    window->bottomPanel->Box(box)->click();
    // The whole file must match byte for byte with one line changed. For example, "AlwaysTop = 1"
    // becomes "AlwaysTop = 0" with its spaces kept.
    EXPECT_EQ(ReadText(SettingsFile()), WithLine(kStoredSettings, lines.first, lines.second))
        << lines.first;
    EXPECT_TRUE(surface.errors.empty());
  }
}

TEST_F(WindowOptionsTest, NoFileMeansTheLayoutStatesAndTheFirstClickCreatesIt) {
  Open();
  EXPECT_TRUE(window->bottomPanel->showLocalBox->isChecked());
  EXPECT_FALSE(window->bottomPanel->autoRefreshBox->isChecked());
  EXPECT_TRUE(window->bottomPanel->alwaysTopBox->isChecked());
  EXPECT_FALSE(window->bottomPanel->showInfoBox->isChecked());
  // Without a file, the boxes show their default states. Nothing is written until the first click,
  // which writes AutoRefresh=1 and starts the timer at the default 10 seconds.
  EXPECT_TRUE(ReadText(SettingsFile()).empty());
  window->bottomPanel->autoRefreshBox->click();
  EXPECT_NE(ReadText(SettingsFile()).find("AutoRefresh=1"), std::string::npos);
  EXPECT_TRUE(window->refreshTimer->isActive());
  EXPECT_EQ(window->refreshTimer->interval(), 10000);
}

TEST_F(WindowOptionsTest, StoredOptionsShowInTheBoxesAtStart) {
  WriteText(SettingsFile(), "[Set]\nShowInfo=1\nAlwaysTop=0\nAutoRefresh=1\n");
  Open();
  EXPECT_TRUE(window->bottomPanel->showInfoBox->isChecked());
  EXPECT_FALSE(window->bottomPanel->alwaysTopBox->isChecked());
  EXPECT_FALSE(window->IsTopmost());
  EXPECT_TRUE(window->refreshTimer->isActive());
  // ShowInfo=1 read at start shows all three file columns, just as a click on the box does.
  for (int column :
       {Index(Column::FilePath), Index(Column::FileDescription), Index(Column::Company)})
    EXPECT_FALSE(window->connectionView->isColumnHidden(column)) << column;
}

TEST_F(WindowOptionsTest, UncheckingShowLocalRefreshesWithoutTheLoopbackRow) {
  Open();
  // One of the five default rows is the loopback connection. Unchecking the box refreshes without
  // it, and the counter follows at "4".
  ASSERT_EQ(window->connectionView->model()->rowCount(), 5);
  window->bottomPanel->showLocalBox->click();
  SettleRefresh();
  EXPECT_EQ(window->connectionView->model()->rowCount(), 4);
  EXPECT_EQ(window->topPanel->connectionCounter->text(), "4");
  EXPECT_TRUE(window->bottomPanel->refreshButton->isEnabled());
}

TEST_F(WindowOptionsTest, AlwaysTopLeavesTheWindowWhereItIs) {
  Open();
  // Both toggles must change only the on-top flag: the geometry stays the same after turning it
  // off and again after turning it back on.
  const QRect before = window->geometry();
  window->bottomPanel->alwaysTopBox->click();
  EXPECT_FALSE(window->IsTopmost());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->geometry(), before);
  window->bottomPanel->alwaysTopBox->click();
  EXPECT_TRUE(window->IsTopmost());
  EXPECT_EQ(window->geometry(), before);
}

TEST_F(WindowOptionsTest, TheLinkButtonsOpenTheirAddresses) {
  Open();
  window->topPanel->homePageButton->click();
  window->topPanel->updateButton->click();
  window->topPanel->helpButton->click();
  // The entries are opened in click order. The help entry is the file name joined to the program
  // directory.
  ASSERT_EQ(services->opened.size(), 3u);
  EXPECT_EQ(services->opened[0], "https://halvane.example/");
  EXPECT_EQ(services->opened[1], "https://halvane.example/update");
  EXPECT_EQ(services->opened[2], programDir + "/NetrovaHelp.html");
}

TEST_F(WindowOptionsTest, ClosingAsksAndNoKeepsTheWindowOpen) {
  Open();
  surface.answerYes = false;
  // With a "no" answer, close returns false. Exactly one question is asked, using the form's exit
  // message, and the rows are untouched.
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());
  ASSERT_EQ(surface.questions.size(), 1u);
  EXPECT_EQ(surface.questions[0], form->Texts().msgConfirmExit);
  EXPECT_EQ(window->connectionView->model()->rowCount(), 5);
  surface.answerYes = true;
  EXPECT_TRUE(window->close());
  EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace halvane::testing_qt
