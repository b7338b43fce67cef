/*
 * Checks that every column reader follows the one ColumnInfo table: captions and lookups, cell
 * text, sort comparison, header clicks, file info visibility, the record's field order and the
 * header menu's columns. Most checks loop over ViewColumns and use NamedRecord, whose text fields
 * hold their own field names. Rows that differ in one column show whether comparison reads that
 * column's field.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/appending_view_model.h"
#include "view/column_options.h"
#include "view/column_values.h"
#include "view/columns.h"
#include "view/header_click.h"
#include "view/row_compare.h"

// Every reader of a column takes it from the one table: a new column is one entry there plus its
// record field, and these checks cover it without change.

namespace halvane {
namespace {

const std::string kNotEnabled = "未启用";

// Two texts the column's field can hold, the first sorting before the second: numbers by value
// ("9" before "10"), the state by its text, the protocol TCP either way.
std::pair<const char*, const char*> LowAndHigh(const ColumnInfo& info) {
  if (info.column == Column::Protocol)
    return {"TCP", "TCPv6"};  // a TCP row shows its state
  if (info.column == Column::State)
    return {"关闭", "监听"};
  if (info.sortKind == SortKind::Time)
    return {"2026-01-02 03:04:05", "2026-01-02 03:04:06"};
  if (info.sortKind == SortKind::Number)
    return {"9", "10"};
  // "a" sorts before "B" only because text columns fold letters, so this pair checks the folding
  // too.
  return {"a", "B"};
}

// A record whose every text field holds its own CSV name and every other field a value of its
// kind; the traffic stays unknown.
ConnectionRow NamedRecord() {
  ConnectionRow rec;
  for (const ColumnInfo* info : RecordFieldColumns()) {
    const std::string_view value = LowAndHigh(*info).second;
    // Count fields such as the traffic columns are skipped; a text column, marked by the "B"
    // default, gets its own fieldName.
    if (!HoldsCount(*info))
      SetColumnText(rec, *info, value == "B" ? info->fieldName : value);
  }
  return rec;
}

TEST(ColumnTable, NamesTheColumnsInDisplayOrder) {
  std::vector<std::string> captions;
  for (const ColumnInfo& info : ViewColumns()) {
    // Both lookups must return the very table entry, not an equal one.
    EXPECT_EQ(&InfoOf(info.column), &info);
    EXPECT_EQ(FindColumn(info.index), &info);
    captions.push_back(info.caption);
  }
  EXPECT_EQ(captions,
            (std::vector<std::string>{
                "进程ID",   "进程",     "安全等级", "协议",     "本地IP",   "本地端口",  "目标IP",
                "目标端口", "状态",     "管理",     "文件路径", "文件说明", "公司",      "备注",
                "用户",     "命令行",   "父进程ID", "父进程",   "启动时间", "服务/容器", "本地服务",
                "目标服务", "发送字节", "接收字节", "发送速率", "接收速率", "目标主机"}));
  // FindColumn gives null just outside 0 to kColumnCount - 1.
  EXPECT_EQ(FindColumn(-1), nullptr);
  EXPECT_EQ(FindColumn(kColumnCount), nullptr);
}

TEST(ColumnTable, CellTextShowsTheColumnsField) {
  const ConnectionRow rec = NamedRecord();
  for (const ColumnInfo& info : ViewColumns()) {
    std::string expected;
    // Field and ProgramPath cells show the field's ColumnText, the NotEnabledText cell shows the
    // caller's text, and any other source shows nothing.
    if (info.cell == CellSource::Field || info.cell == CellSource::ProgramPath)
      expected = ColumnText(rec, info).str();
    else if (info.cell == CellSource::NotEnabledText)
      expected = kNotEnabled;
    EXPECT_EQ(CellText(&rec, info.index, kNotEnabled), expected) << info.caption;
  }
  EXPECT_EQ(CellText(&rec, Index(Column::SecurityLevel), kNotEnabled), kNotEnabled);
  EXPECT_EQ(CellText(&rec, kManageColumn, kNotEnabled), "");
  // A program whose file was deleted while it runs keeps its path, marked.
  ConnectionRow deleted = rec;
  deleted.Process.Edit().ProgramDeleted = true;
  // Only the file path cell adds kDeletedProgramMark; the process name is shown as it is.
  EXPECT_EQ(CellText(&deleted, Index(Column::FilePath), kNotEnabled),
            std::string("ProcessPath") + kDeletedProgramMark);
  EXPECT_EQ(CellText(&deleted, Index(Column::Process), kNotEnabled), "ProcessName");
}

TEST(ColumnTable, RowsCompareByTheColumnsSortField) {
  const ConnectionRow probe = NamedRecord();
  std::vector<Column> neverOrdering;
  for (const ColumnInfo& info : ViewColumns()) {
    // A column that does not sort must say so through ColumnSorts and give an empty sort cell for
    // any row.
    if (!info.sorts) {
      EXPECT_FALSE(ColumnSorts(info.index)) << info.caption;
      EXPECT_TRUE(IsEmptyCell(SortCellOf(probe, info.index))) << info.caption;
      neverOrdering.push_back(info.column);
      continue;
    }
    // Reading the sort cell by index must give the same value as reading the table entry's field.
    EXPECT_EQ(CompareCellValues(SortCellOf(probe, info.index), ColumnCell(probe, info)), 0)
        << info.caption;
    ConnectionRow low = probe;
    ConnectionRow high = probe;
    SetColumnText(low, info, LowAndHigh(info).first);
    SetColumnText(high, info, LowAndHigh(info).second);
    // The two copies differ only in this column's field, so CompareRows must order them by it
    // alone, e.g. 9 before 10 in a number column.
    EXPECT_LT(CompareRows(&low, &high, info.index), 0) << info.caption;
  }
  EXPECT_EQ(neverOrdering, (std::vector<Column>{Column::ProcessId, Column::SecurityLevel,
                                                Column::Manage, Column::Note}));
}

TEST(ColumnTable, OnlyTheManageCaptionLeavesTheSortAsItIs) {
  for (const ColumnInfo& info : ViewColumns()) {
    AppendingViewModel view;
    view.SetSortColumn(Index(Column::Protocol));
    // With the protocol as sort column, a click on the manage caption leaves it there; a click on
    // any other caption makes that column the sort column.
    OnHeaderClicked(view, info.index);
    EXPECT_EQ(view.SortColumn() == info.index, info.clickSorts) << info.caption;
    EXPECT_EQ(info.clickSorts, info.column != Column::Manage) << info.caption;
  }
}

TEST(ColumnTable, FileInfoColumnsFollowTheShowInfoOption) {
  ColumnOptions options;
  options.ShowFileInfoColumns(true);
  std::vector<Column> fileInfo;
  for (const ColumnInfo& info : ViewColumns()) {
    // With file info shown, a column is visible when it is a file info column or was visible at
    // start.
    EXPECT_EQ(options.IsVisible(info.index), info.fileInfo || info.visibleAtStart) << info.caption;
    if (info.fileInfo)
      fileInfo.push_back(info.column);
  }
  EXPECT_EQ(fileInfo,
            (std::vector<Column>{Column::FilePath, Column::FileDescription, Column::Company}));
}

TEST(ColumnTable, RecordFieldsKeepTheRecordsOrder) {
  std::vector<std::string> names;
  // RecordFieldColumns follows the record's field order, not the display order: Protocol and State
  // come before PID.
  for (const ColumnInfo* info : RecordFieldColumns())
    names.push_back(info->fieldName);
  EXPECT_EQ(names,
            (std::vector<std::string>{
                "Protocol",   "State",         "LocalIP",     "LocalPort",    "RemoteIP",
                "RemotePort", "PID",           "ProcessName", "ProcessPath",  "Description",
                "Company",    "Mark",          "User",        "CommandLine",  "ParentPID",
                "ParentName", "Started",       "Service",     "LocalService", "RemoteService",
                "BytesSent",  "BytesReceived", "SendRate",    "ReceiveRate",  "RemoteHost"}));
}

TEST(ColumnTable, TheHeaderMenuOffersThePidTheOwnerAndTheTrafficColumns) {
  std::vector<Column> choosable;
  std::vector<Column> shownAtStart;
  for (const ColumnInfo& info : ViewColumns()) {
    if (info.choosable) {
      choosable.push_back(info.column);
      if (info.visibleAtStart)
        shownAtStart.push_back(info.column);
      // The menu and the file info option never cover the same column.
      EXPECT_FALSE(info.fileInfo) << info.caption;
    }
  }
  EXPECT_EQ(choosable, (std::vector<Column>{
                           Column::ProcessId, Column::User, Column::CommandLine, Column::ParentPid,
                           Column::ParentName, Column::Started, Column::Service,
                           Column::LocalService, Column::RemoteService, Column::BytesSent,
                           Column::BytesReceived, Column::SendRate, Column::ReceiveRate}));
  // Of the menu's columns, only the four traffic ones start shown.
  EXPECT_EQ(shownAtStart, (std::vector<Column>{Column::BytesSent, Column::BytesReceived,
                                               Column::SendRate, Column::ReceiveRate}));
}

}  // namespace
}  // namespace halvane
