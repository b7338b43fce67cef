#include "view/column_table.h"

#include <algorithm>
#include <functional>

namespace halvane {
namespace {

constexpr ColumnAlign L = ColumnAlign::Left;
constexpr ColumnAlign C = ColumnAlign::Center;
constexpr CellSource F = CellSource::Field;

// clang-format off
constexpr std::array<ColumnInfo, kColumnCount> kColumns = {{
//  index                           column                   caption   width shown align fixed field                 cell                        sorted by             click  file   choose console name
  {Index(Column::ProcessId),       Column::ProcessId,       "进程ID",   24,  false, L, false, &TMyRec::PID,         F,                          nullptr,              true,  false,  true , false, "PID"},
  {Index(Column::Process),         Column::Process,         "进程",     120, true,  L, false, &TMyRec::ProcessName, F,                          &TMyRec::ProcessName, true,  false,  false, true,  "ProcessName"},
  {Index(Column::SecurityLevel),   Column::SecurityLevel,   "安全等级", 80,  false, L, false, nullptr,              CellSource::NotEnabledText, nullptr,              true,  false,  false, false, nullptr},
  {Index(Column::Protocol),        Column::Protocol,        "协议",     60,  true,  L, false, &TMyRec::Protocol,    F,                          &TMyRec::Protocol,    true,  false,  false, true,  "Protocol"},
  {Index(Column::LocalIp),         Column::LocalIp,         "本地IP",   100, true,  L, false, &TMyRec::LocalIP,     F,                          &TMyRec::LocalIP,     true,  false,  false, true,  "LocalIP"},
  {Index(Column::LocalPort),       Column::LocalPort,       "本地端口", 80,  true,  L, false, &TMyRec::LocalPort,   F,                          &TMyRec::LocalPort,   true,  false,  false, true,  "LocalPort"},
  {Index(Column::RemoteIp),        Column::RemoteIp,        "目标IP",   130, true,  L, false, &TMyRec::RemoteIP,    F,                          &TMyRec::RemoteIP,    true,  false,  false, true,  "RemoteIP"},
  {Index(Column::RemotePort),      Column::RemotePort,      "目标端口", 110, true,  L, false, &TMyRec::RemotePort,  F,                          &TMyRec::RemotePort,  true,  false,  false, true,  "RemotePort"},
  {Index(Column::State),           Column::State,           "状态",     80,  true,  L, false, &TMyRec::State,       F,                          &TMyRec::State,       true,  false,  false, true,  "State"},
  {Index(Column::Manage),          Column::Manage,          "管理",     40,  true,  C, true,  nullptr,              CellSource::Empty,          nullptr,              false, false,  false, false, nullptr},
  {Index(Column::FilePath),        Column::FilePath,        "文件路径", 260, false, L, false, &TMyRec::ProcessPath, CellSource::ProgramPath,     &TMyRec::ProcessPath, true,  true,  false,  true,  "ProcessPath"},
  {Index(Column::FileDescription), Column::FileDescription, "文件说明", 150, false, L, false, &TMyRec::Description, F,                          &TMyRec::Description, true,  true,  false,  true,  "Description"},
  {Index(Column::Company),         Column::Company,         "公司",     80,  false, L, false, &TMyRec::Company,     F,                          &TMyRec::Company,     true,  true,  false,  true,  "Company"},
  {Index(Column::Note),            Column::Note,            "备注",     50,  false, L, false, &TMyRec::Mark,        F,                          nullptr,              true,  false,  false, false, "Mark"},
  {Index(Column::User),            Column::User,            "用户",     90,  false, L, false, &TMyRec::User,        F,                          &TMyRec::User,        true,  false,  true , false, "User"},
  {Index(Column::CommandLine),     Column::CommandLine,     "命令行",   260, false, L, false, &TMyRec::CommandLine, F,                          &TMyRec::CommandLine, true,  false,  true , false, "CommandLine"},
  {Index(Column::ParentPid),       Column::ParentPid,       "父进程ID", 70,  false, L, false, &TMyRec::ParentPID,   F,                          &TMyRec::ParentPID,   true,  false,  true , false, "ParentPID"},
  {Index(Column::ParentName),      Column::ParentName,      "父进程",   110, false, L, false, &TMyRec::ParentName,  F,                          &TMyRec::ParentName,  true,  false,  true , false, "ParentName"},
  {Index(Column::Started),         Column::Started,         "启动时间", 140, false, L, false, &TMyRec::Started,     F,                          &TMyRec::Started,     true,  false,  true , false, "Started"},
  {Index(Column::Service),         Column::Service,         "服务/容器", 150, false, L, false, &TMyRec::Service,    F,                          &TMyRec::Service,     true,  false,  true , false, "Service"},
  {Index(Column::LocalService),    Column::LocalService,    "本地服务", 80,  false, L, false, &TMyRec::LocalService, F,                         &TMyRec::LocalService, true, false,  true , false, "LocalService"},
  {Index(Column::RemoteService),   Column::RemoteService,   "目标服务", 80,  false, L, false, &TMyRec::RemoteService, F,                        &TMyRec::RemoteService, true, false,  true , false, "RemoteService"},
}};
// clang-format on

constexpr bool EachAtItsIndex() {
  for (std::size_t i = 0; i < kColumns.size(); ++i)
    if (kColumns[i].index != static_cast<int>(i) || Index(kColumns[i].column) != kColumns[i].index)
      return false;
  return true;
}
static_assert(EachAtItsIndex(), "each column's entry sits at its index");

// Where a field lies in a record, to order the fields as the record declares them.
const RecText* FieldIn(const TMyRec& record, const ColumnInfo* info) {
  return &(record.*info->field);
}

std::vector<const ColumnInfo*> ColumnsInRecordOrder() {
  std::vector<const ColumnInfo*> named;
  for (const ColumnInfo& info : kColumns)
    if (info.fieldName != nullptr)
      named.push_back(&info);
  static const TMyRec kProbe;
  std::sort(named.begin(), named.end(), [](const ColumnInfo* a, const ColumnInfo* b) {
    return std::less<const RecText*>()(FieldIn(kProbe, a), FieldIn(kProbe, b));
  });
  return named;
}

}  // namespace

const std::array<ColumnInfo, kColumnCount>& ViewColumns() {
  return kColumns;
}

const ColumnInfo* FindColumn(int index) {
  return index >= 0 && index < kColumnCount ? &kColumns[static_cast<std::size_t>(index)] : nullptr;
}

const ColumnInfo& InfoOf(Column column) {
  return kColumns[static_cast<std::size_t>(Index(column))];
}

const std::vector<const ColumnInfo*>& RecordFieldColumns() {
  static const std::vector<const ColumnInfo*> kInRecordOrder = ColumnsInRecordOrder();
  return kInRecordOrder;
}

}  // namespace halvane
