/*
 * Holds the constant column table, the display order and the CSV/JSON field order, and checks at
 * compile time that each fits the Column enum. Every entry must sit at its index, each column must
 * be shown once, and each named field must be written once. The accessors hand out references and
 * pointers into these constexpr arrays, which live for the whole program. RecordFieldColumns maps
 * the record order to table entries once, on first use.
 */
#include "view/column_table.h"

namespace halvane {
namespace {

// Entries follow the Column enum, and any member an entry leaves out takes ColumnInfo's default:
// no field, a Field cell, Text sorting, sorted and click-sorted. A missing entry would become a
// default ColumnInfo with index 0, which EachAtItsIndex rejects. ProcessId has a Number kind but
// sorts false, so it never orders rows. The Process column compares as Text. SecurityLevel and
// Manage have no field and no fieldName. The owner columns point into OwnerDetails, and State uses
// RowState.
constexpr std::array<ColumnInfo, kColumnCount> kColumns = {{
    {.index = Index(Column::ProcessId),
     .column = Column::ProcessId,
     .caption = "进程ID",
     .width = 24,
     .field = &ProcessRec::PID,
     .sorts = false,
     .sortKind = SortKind::Number,
     .choosable = true,
     .fieldName = "PID"},
    {.index = Index(Column::Process),
     .column = Column::Process,
     .caption = "进程",
     .width = 120,
     .visibleAtStart = true,
     .field = &ProcessRec::ProcessName,
     .inConsoleTable = true,
     .fieldName = "ProcessName"},
    {.index = Index(Column::SecurityLevel),
     .column = Column::SecurityLevel,
     .caption = "安全等级",
     .width = 80,
     .cell = CellSource::NotEnabledText,
     .sorts = false},
    {.index = Index(Column::Protocol),
     .column = Column::Protocol,
     .caption = "协议",
     .width = 60,
     .visibleAtStart = true,
     .field = &ConnectionRow::Protocol,
     .inConsoleTable = true,
     .fieldName = "Protocol"},
    {.index = Index(Column::LocalIp),
     .column = Column::LocalIp,
     .caption = "本地IP",
     .width = 100,
     .visibleAtStart = true,
     .field = &ConnectionRow::LocalIP,
     .sortKind = SortKind::Address,
     .inConsoleTable = true,
     .fieldName = "LocalIP"},
    {.index = Index(Column::LocalPort),
     .column = Column::LocalPort,
     .caption = "本地端口",
     .width = 80,
     .visibleAtStart = true,
     .field = &ConnectionRow::LocalPort,
     .sortKind = SortKind::Number,
     .inConsoleTable = true,
     .fieldName = "LocalPort"},
    {.index = Index(Column::RemoteIp),
     .column = Column::RemoteIp,
     .caption = "目标IP",
     .width = 130,
     .visibleAtStart = true,
     .field = &ConnectionRow::RemoteIP,
     .sortKind = SortKind::Address,
     .inConsoleTable = true,
     .fieldName = "RemoteIP"},
    {.index = Index(Column::RemotePort),
     .column = Column::RemotePort,
     .caption = "目标端口",
     .width = 110,
     .visibleAtStart = true,
     .field = &ConnectionRow::RemotePort,
     .sortKind = SortKind::Number,
     .inConsoleTable = true,
     .fieldName = "RemotePort"},
    {.index = Index(Column::State),
     .column = Column::State,
     .caption = "状态",
     .width = 80,
     .visibleAtStart = true,
     .field = RowState{},
     .inConsoleTable = true,
     .fieldName = "State"},
    {.index = Index(Column::Manage),
     .column = Column::Manage,
     .caption = "管理",
     .width = 40,
     .visibleAtStart = true,
     .align = ColumnAlign::Center,
     .fixedWidth = true,
     .cell = CellSource::Empty,
     .sorts = false,
     .clickSorts = false},
    {.index = Index(Column::FilePath),
     .column = Column::FilePath,
     .caption = "文件路径",
     .width = 260,
     .field = &ProcessRec::ProcessPath,
     .cell = CellSource::ProgramPath,
     .fileInfo = true,
     .inConsoleTable = true,
     .fieldName = "ProcessPath"},
    {.index = Index(Column::FileDescription),
     .column = Column::FileDescription,
     .caption = "文件说明",
     .width = 150,
     .field = &ProcessRec::Description,
     .fileInfo = true,
     .inConsoleTable = true,
     .fieldName = "Description"},
    {.index = Index(Column::Company),
     .column = Column::Company,
     .caption = "公司",
     .width = 80,
     .field = &ProcessRec::Company,
     .fileInfo = true,
     .inConsoleTable = true,
     .fieldName = "Company"},
    {.index = Index(Column::Note),
     .column = Column::Note,
     .caption = "备注",
     .width = 50,
     .field = &ConnectionRow::Mark,
     .sorts = false,
     .fieldName = "Mark"},
    {.index = Index(Column::User),
     .column = Column::User,
     .caption = "用户",
     .width = 90,
     .field = &OwnerDetails::User,
     .choosable = true,
     .fieldName = "User"},
    {.index = Index(Column::CommandLine),
     .column = Column::CommandLine,
     .caption = "命令行",
     .width = 260,
     .field = &OwnerDetails::CommandLine,
     .choosable = true,
     .fieldName = "CommandLine"},
    {.index = Index(Column::ParentPid),
     .column = Column::ParentPid,
     .caption = "父进程ID",
     .width = 70,
     .field = &OwnerDetails::ParentPID,
     .sortKind = SortKind::Number,
     .choosable = true,
     .fieldName = "ParentPID"},
    {.index = Index(Column::ParentName),
     .column = Column::ParentName,
     .caption = "父进程",
     .width = 110,
     .field = &OwnerDetails::ParentName,
     .choosable = true,
     .fieldName = "ParentName"},
    {.index = Index(Column::Started),
     .column = Column::Started,
     .caption = "启动时间",
     .width = 140,
     .field = &OwnerDetails::Started,
     .sortKind = SortKind::Time,
     .choosable = true,
     .fieldName = "Started"},
    {.index = Index(Column::Service),
     .column = Column::Service,
     .caption = "服务/容器",
     .width = 150,
     .field = &OwnerDetails::Service,
     .choosable = true,
     .fieldName = "Service"},
    {.index = Index(Column::LocalService),
     .column = Column::LocalService,
     .caption = "本地服务",
     .width = 80,
     .field = &ConnectionRow::LocalService,
     .choosable = true,
     .fieldName = "LocalService"},
    {.index = Index(Column::RemoteService),
     .column = Column::RemoteService,
     .caption = "目标服务",
     .width = 80,
     .field = &ConnectionRow::RemoteService,
     .choosable = true,
     .fieldName = "RemoteService"},
    {.index = Index(Column::BytesSent),
     .column = Column::BytesSent,
     .caption = "发送字节",
     .width = 80,
     .visibleAtStart = true,
     .field = &ConnectionRow::BytesSent,
     .cell = CellSource::ByteCount,
     .sortKind = SortKind::Number,
     .choosable = true,
     .fieldName = "BytesSent"},
    {.index = Index(Column::BytesReceived),
     .column = Column::BytesReceived,
     .caption = "接收字节",
     .width = 80,
     .visibleAtStart = true,
     .field = &ConnectionRow::BytesReceived,
     .cell = CellSource::ByteCount,
     .sortKind = SortKind::Number,
     .choosable = true,
     .fieldName = "BytesReceived"},
    {.index = Index(Column::SendRate),
     .column = Column::SendRate,
     .caption = "发送速率",
     .width = 80,
     .visibleAtStart = true,
     .field = &ConnectionRow::SendRate,
     .cell = CellSource::ByteRate,
     .sortKind = SortKind::Number,
     .choosable = true,
     .fieldName = "SendRate"},
    {.index = Index(Column::ReceiveRate),
     .column = Column::ReceiveRate,
     .caption = "接收速率",
     .width = 80,
     .visibleAtStart = true,
     .field = &ConnectionRow::ReceiveRate,
     .cell = CellSource::ByteRate,
     .sortKind = SortKind::Number,
     .choosable = true,
     .fieldName = "ReceiveRate"},
    {.index = Index(Column::RemoteHost),
     .column = Column::RemoteHost,
     .caption = "目标主机",
     .width = 160,
     .visibleAtStart = true,
     .field = &ConnectionRow::RemoteHost,
     .fieldName = "RemoteHost"},
}};

// clang-format off

// The traffic columns and the remote host came after every other and keep the indexes they were
// given; the traffic shows next to the state, the host after the traffic (so that the state
// stays in view at the window's first width).
constexpr std::array<int, kColumnCount> kDisplayOrder = {
    Index(Column::ProcessId),   Index(Column::Process),        Index(Column::SecurityLevel),
    Index(Column::Protocol),    Index(Column::LocalIp),        Index(Column::LocalPort),
    Index(Column::RemoteIp),    Index(Column::RemotePort),     Index(Column::State),
    Index(Column::BytesSent),   Index(Column::BytesReceived),  Index(Column::SendRate),
    Index(Column::ReceiveRate), Index(Column::RemoteHost),     Index(Column::Manage),
    Index(Column::FilePath),
    Index(Column::FileDescription), Index(Column::Company),    Index(Column::Note),
    Index(Column::User),        Index(Column::CommandLine),    Index(Column::ParentPid),
    Index(Column::ParentName),  Index(Column::Started),        Index(Column::Service),
    Index(Column::LocalService), Index(Column::RemoteService),
};
// clang-format on

constexpr bool EachAtItsIndex() {
  // Both the array position and the entry's Column must equal its index, so a reordered or
  // mistyped entry stops the build.
  for (std::size_t i = 0; i < kColumns.size(); ++i)
    if (kColumns[i].index != static_cast<int>(i) || Index(kColumns[i].column) != kColumns[i].index)
      return false;
  return true;
}
static_assert(EachAtItsIndex(), "each column's entry sits at its index");

constexpr bool ShowsEachColumnOnce() {
  std::array<bool, kColumnCount> seen{};
  // kDisplayOrder has kColumnCount slots, so in-range indexes with no repeat mean every column
  // appears exactly once.
  for (const int index : kDisplayOrder) {
    // An index outside 0 to 26, or one seen twice, fails.
    if (index < 0 || index >= kColumnCount || seen[static_cast<std::size_t>(index)])
      return false;
    seen[static_cast<std::size_t>(index)] = true;
  }
  return true;
}
static_assert(ShowsEachColumnOnce(), "the display order holds every column once");

// The fields in the order CSV and JSON write them: the row's own, its process's after the remote
// port, and the owner details after the mark.
constexpr std::array kRecordOrder = {
    Column::Protocol,   Column::State,           Column::LocalIp,      Column::LocalPort,
    Column::RemoteIp,   Column::RemotePort,      Column::ProcessId,    Column::Process,
    Column::FilePath,   Column::FileDescription, Column::Company,      Column::Note,
    Column::User,       Column::CommandLine,     Column::ParentPid,    Column::ParentName,
    Column::Started,    Column::Service,         Column::LocalService, Column::RemoteService,
    Column::BytesSent,  Column::BytesReceived,   Column::SendRate,     Column::ReceiveRate,
    Column::RemoteHost,
};

constexpr bool NamesEachFieldOnce() {
  std::array<bool, kColumnCount> seen{};
  // Each record entry needs a fieldName and may appear only once. Index(column) finds its slot,
  // which EachAtItsIndex proves is that column's entry.
  for (const Column column : kRecordOrder) {
    const auto at = static_cast<std::size_t>(Index(column));
    if (seen[at] || kColumns[at].fieldName == nullptr)
      return false;
    seen[at] = true;
  }
  // A column with a fieldName left out of kRecordOrder fails here, so naming a field means listing
  // it. SecurityLevel and Manage, with no fieldName, stay out: 25 of the 27 columns are written.
  for (const ColumnInfo& info : kColumns)
    if (info.fieldName != nullptr && !seen[static_cast<std::size_t>(info.index)])
      return false;
  return true;
}
static_assert(NamesEachFieldOnce(), "the record order holds every named field");

}  // namespace

const std::array<ColumnInfo, kColumnCount>& ViewColumns() {
  return kColumns;
}

// Display position i shows the column whose index is kDisplayOrder[i]. State at position 8 is
// followed by the four traffic columns, RemoteHost, and then Manage.
const std::array<int, kColumnCount>& DisplayOrder() {
  return kDisplayOrder;
}

// Plain ints are range-checked here.
const ColumnInfo* FindColumn(int index) {
  return index >= 0 && index < kColumnCount ? &kColumns[static_cast<std::size_t>(index)] : nullptr;
}

// No range check: it relies on column being one of the enum's named values.
const ColumnInfo& InfoOf(Column column) {
  return kColumns[static_cast<std::size_t>(Index(column))];
}

const std::vector<const ColumnInfo*>& RecordFieldColumns() {
  // Built once on first call as a function-local static. The pointers address kColumns, which has
  // static storage, so they stay valid.
  static const std::vector<const ColumnInfo*> kInRecordOrder = [] {
    std::vector<const ColumnInfo*> columns;
    for (const Column column : kRecordOrder)
      columns.push_back(&InfoOf(column));
    return columns;
  }();
  return kInRecordOrder;
}

}  // namespace halvane
