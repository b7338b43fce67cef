// The filter box and "导出…" of the main window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/main_window_fixture.h"

namespace halvane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Adds two helpers to FormTest: ShownNames reads the filtered view, and Type delivers filter text
// the way the front end does.
class FormFilterTest : public FormTest {
 protected:
  // Unlike the fixture's RowNames, which reads ViewModel, this reads Form().Shown(), so rows the
  // filter hides are left out.
  std::vector<std::string> ShownNames() {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < Form().Shown().RowCount(); ++i)
      names.push_back(Form().Shown().RowAt(i)->record.Process->ProcessName.str());
    return names;
  }
  void Type(const std::string& text) {
    // Wrapped in HandleEvent so the change arrives as a delivered event, not as a bare call.
    Form().HandleEvent([&] { Form().FilterChanged(text); });
  }
};

TEST_F(FormFilterTest, FilterKeepsMatchingRowsAndTheSentenceCountsAll) {
  Created();
  // In the standard snapshot only firefox's connection uses port 443, so one row is left. The
  // count sentence says 1, while the connections counter still counts all four rows.
  Type("port:443");
  EXPECT_THAT(ShownNames(), ElementsAre("firefox"));
  EXPECT_EQ(surface.filterCount, "（筛出1个）");
  EXPECT_EQ(Form().Counters().connections, "4");
  // An empty filter brings back all four rows and clears the count text.
  Type("");
  EXPECT_EQ(ShownNames().size(), 4u);
  EXPECT_EQ(surface.filterCount, "");
}

TEST_F(FormFilterTest, HiddenSelectionMovesToTheFirstRowShown) {
  Created();
  // sshd is chosen because the filter "firefox" hides it, which forces both selection and focus to
  // move.
  Form().ViewModel().SelectRow(RowOf("sshd"));
  Form().ViewModel().FocusRow(RowOf("sshd"));
  Type("firefox");
  EXPECT_EQ(Form().ViewModel().SelectedRow(), RowOf("firefox"));
  EXPECT_EQ(Form().ViewModel().FocusedRow(), RowOf("firefox"));
}

TEST_F(FormFilterTest, FilterSurvivesRefreshesAndTakesInNewMatchingRows) {
  Created();
  Type("proc:fire");
  // A second connection for id 1400, firefox in the snapshot, arrives only after the filter is
  // set. The refresh must apply the kept filter to it, giving two rows and a count of 2.
  services.tables.rows.tcp.push_back(fakes::Tcp(5, "192.168.1.5", 50001, "1.1.1.1", 443, 1400));
  Refreshed();
  EXPECT_THAT(ShownNames(), ElementsAre("firefox", "firefox"));
  EXPECT_EQ(surface.filterCount, "（筛出2个）");
}

TEST_F(FormFilterTest, InvalidTermsAreReportedAndLeftOut) {
  Created();
  // The invalid term "port:abc" covers offsets 0 to 7, so the one problem has offset 0 and length
  // 8. That term is dropped, "sshd" alone filters, and nothing reaches surface.errors.
  Type("port:abc sshd");
  ASSERT_EQ(surface.filterProblems.size(), 1u);
  EXPECT_EQ(surface.filterProblems[0].offset, 0u);
  EXPECT_EQ(surface.filterProblems[0].length, 8u);
  EXPECT_FALSE(surface.filterProblems[0].message.empty());
  EXPECT_THAT(ShownNames(), ElementsAre("sshd"));
  EXPECT_THAT(surface.errors, IsEmpty());
  // Nothing valid left: every row shows, with no count.
  Type("port:abc");
  EXPECT_EQ(ShownNames().size(), 4u);
  EXPECT_EQ(surface.filterCount, "");
}

TEST_F(FormFilterTest, CtrlFFocusesTheFilterBox) {
  Created();
  // The form answers this key by asking the surface to focus the filter box, once.
  Form().OnViewKey(ViewKey::Filter);
  EXPECT_EQ(Count("FocusFilter"), 1);
}

TEST_F(FormFilterTest, ExportWritesTheRowsShownAsTheConsoleDoes) {
  Created();
  Type("sshd");
  // Export writes only the rows the filter shows: with "sshd" typed, the file must hold that row
  // and no firefox row.
  const fs::path file = Root() / "out.csv";
  surface.exportTarget = ExportTarget{file.string(), ExportFormat::Csv};
  Form().ExportClick();
  const std::optional<std::string> bytes = ReadFileBytes(file);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::count(bytes->begin(), bytes->end(), '\n'), 2);  // header and one row
  EXPECT_NE(bytes->find("sshd"), std::string::npos);
  EXPECT_EQ(bytes->find("firefox"), std::string::npos);
  // The last log entry is the confirmation message, which carries the row count and the path.
  EXPECT_EQ(log.back(), "Message 已导出 1 行到 " + file.string());

  // A second export goes to a JSON file, which is checked only for beginning with '{'.
  surface.exportTarget = ExportTarget{(Root() / "out.json").string(), ExportFormat::Json};
  Form().ExportClick();
  const std::optional<std::string> json = ReadFileBytes(Root() / "out.json");
  ASSERT_TRUE(json);
  EXPECT_EQ(json->front(), '{');
}

// The front end asks for the byte order mark: a CSV file gets it first, a JSON file never.
TEST_F(FormFilterTest, ExportPutsTheByteOrderMarkFirstWhereTheFrontEndAsks) {
  Created();
  const std::string mark = "\xEF\xBB\xBF";
  // Each case gives the format, whether the target asks for the mark, and whether the file must
  // start with it. A JSON file stays unmarked even when the mark is asked for.
  const struct {
    ExportFormat format;
    bool asked;
    bool marked;
  } cases[] = {{ExportFormat::Csv, false, false},
               {ExportFormat::Csv, true, true},
               {ExportFormat::Json, true, false}};
  for (const auto& c : cases) {
    const fs::path file = Root() / "out.txt";
    // Each case reuses the same path, so every export overwrites the file written by the case
    // before.
    surface.exportTarget = ExportTarget{file.string(), c.format, c.asked};
    Form().ExportClick();
    const std::optional<std::string> bytes = ReadFileBytes(file);
    ASSERT_TRUE(bytes);
    // rfind(mark, 0) == 0 tests for a prefix. The find from offset 1 checks that the mark appears
    // nowhere later, so it is never written twice.
    EXPECT_EQ(bytes->rfind(mark, 0) == 0, c.marked);
    EXPECT_EQ(bytes->find(mark, 1), std::string::npos);
  }
}

TEST_F(FormFilterTest, ExportThatCannotWriteSaysSoAndLeavesNoFile) {
  Created();
  // The directory "missing-dir" is never created, so the write has to fail.
  const fs::path file = Root() / "missing-dir" / "out.csv";
  surface.exportTarget = ExportTarget{file.string(), ExportFormat::Csv};
  Form().ExportClick();
  EXPECT_EQ(Count("Message 无法写入文件：" + file.string()), 1);
  EXPECT_FALSE(fs::exists(file));
  // Neither the target nor a ".tmp" file beside it may remain after the failed write.
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST_F(FormFilterTest, CancelledExportWritesNothing) {
  Created();
  // No exportTarget is set, so the choice of target ends cancelled. The form asks once, and the
  // bin directory stays empty.
  Form().ExportClick();
  EXPECT_EQ(Count("AskExportTarget"), 1);
  EXPECT_TRUE(fs::is_empty(Root() / "bin"));
}

}  // namespace
}  // namespace halvane
