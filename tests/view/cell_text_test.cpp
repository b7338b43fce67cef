/*
 * Checks CellText, which returns the text shown in one column of a row. Column 2 shows the
 * not-enabled text the caller passes, for every row. Column 9 is always empty. The other indexes
 * tried show their field. A missing row and indexes such as -1 or 1000 give empty text.
 */
#include <gtest/gtest.h>

#include <string>

#include "view/column_table.h"
#include "view/columns.h"

namespace halvane {
namespace {

// Passed as the caller's not-enabled text; the expected values repeat the literal to show it comes
// back unchanged.
const std::string kNotEnabled = "未启用";

// Fills every field read by columns 0 to 13 with a distinct value, so each case can only match its
// own column.
ConnectionRow FullRecord() {
  ConnectionRow rec;
  rec.Process.Edit().PID = 1234;
  rec.Process.Edit().ProcessName = "浏览器.exe";
  rec.Protocol = "TCP";
  rec.LocalIP = "127.0.0.1";
  rec.LocalPort = 8080;
  rec.RemoteIP = "10.0.0.2";
  rec.RemotePort = 443;
  // Column 8 shows this code as a TCP state text because the protocol is TCP.
  rec.StateCode = 5;
  rec.Process.Edit().ProcessPath = "/usr/lib/firefox/firefox";
  rec.Process.Edit().Description = "Web browser";
  rec.Process.Edit().Company = "Mozilla";
  rec.Mark = "add";
  return rec;
}

struct CellCase {
  int column;
  const char* text;
};

class CellTextByColumn : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellTextByColumn, PicksTheColumnsField) {
  const ConnectionRow rec = FullRecord();
  EXPECT_EQ(CellText(&rec, GetParam().column, kNotEnabled), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, CellTextByColumn,
    ::testing::Values(CellCase{0, "1234"}, CellCase{1, "浏览器.exe"}, CellCase{2, "未启用"},
                      CellCase{3, "TCP"}, CellCase{4, "127.0.0.1"}, CellCase{5, "8080"},
                      CellCase{6, "10.0.0.2"}, CellCase{7, "443"}, CellCase{8, "已建立"},
                      CellCase{9, ""}, CellCase{10, "/usr/lib/firefox/firefox"},
                      CellCase{11, "Web browser"}, CellCase{12, "Mozilla"}, CellCase{13, "add"},
                      CellCase{-1, ""}, CellCase{14, ""}, CellCase{-2, ""}, CellCase{1000, ""}));

TEST(CellText, SecurityLevelIsTheNotEnabledTextForEveryRow) {
  const ConnectionRow empty;
  const ConnectionRow full = FullRecord();
  EXPECT_EQ(CellText(&empty, 2, kNotEnabled), "未启用");
  EXPECT_EQ(CellText(&full, 2, kNotEnabled), "未启用");
  EXPECT_EQ(CellText(&full, 2, "other"), "other");  // the window's text, not a constant
}

TEST(CellText, ManageColumnIsAlwaysEmpty) {
  ConnectionRow rec = FullRecord();
  EXPECT_EQ(CellText(&rec, 9, kNotEnabled), "");
  EXPECT_EQ(CellText(&rec, 9, ""), "");
}

TEST(CellText, NoRowGivesEmptyTextInEveryColumn) {
  // A null row returns empty before the column is looked at, including the out-of-range -1.
  for (int column = -1; column <= 14; ++column) {
    EXPECT_EQ(CellText(nullptr, column, kNotEnabled), "") << "column " << column;
  }
}

TEST(CellText, EmptyFieldsGiveEmptyText) {
  const ConnectionRow udp;  // UDP rows have no state, remote address or port
  // A default row leaves numbers unset, and unset must show as empty rather than as 0.
  for (int column : {Index(Column::ProcessId), Index(Column::Process), Index(Column::Protocol),
                     Index(Column::LocalIp), Index(Column::LocalPort), Index(Column::RemoteIp),
                     Index(Column::RemotePort), Index(Column::State), Index(Column::FilePath),
                     Index(Column::FileDescription), Index(Column::Company), Index(Column::Note)}) {
    EXPECT_EQ(CellText(&udp, column, kNotEnabled), "") << "column " << column;
  }
}

}  // namespace
}  // namespace halvane
