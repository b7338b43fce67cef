#include "view/column_table.h"

#include <algorithm>
#include <functional>

namespace halvane {
namespace {

constexpr ColumnAlign L = ColumnAlign::Left;
constexpr ColumnAlign C = ColumnAlign::Center;
constexpr CellSource F = CellSource::Field;
constexpr CellSource Cnt = CellSource::ByteCount;
constexpr CellSource Rat = CellSource::ByteRate;
constexpr SortKind Txt = SortKind::Text;
constexpr SortKind Num = SortKind::Number;
constexpr SortKind Adr = SortKind::Address;
constexpr SortKind Tim = SortKind::Time;

// clang-format off
constexpr std::array<ColumnInfo, kColumnCount> kColumns = {{
//  index                           column                   caption   width shown align fixed field  owner  cell  sorts kind  click  file   choose console name
  {Index(Column::ProcessId),       Column::ProcessId,       "进程ID",   24,  false, L, false, &ProcessRec::PID, nullptr, F, false, Num, true,  false,  true , false, "PID"},
  {Index(Column::Process),         Column::Process,         "进程",     120, true,  L, false, &ProcessRec::ProcessName, nullptr, F, true, Txt, true,  false,  false, true,  "ProcessName"},
  {Index(Column::SecurityLevel),   Column::SecurityLevel,   "安全等级", 80,  false, L, false, nullptr, nullptr, CellSource::NotEnabledText, false, Txt, true,  false,  false, false, nullptr},
  {Index(Column::Protocol),        Column::Protocol,        "协议",     60,  true,  L, false, &ConnectionRow::Protocol, nullptr, F, true, Txt, true,  false,  false, true,  "Protocol"},
  {Index(Column::LocalIp),         Column::LocalIp,         "本地IP",   100, true,  L, false, &ConnectionRow::LocalIP, nullptr, F, true, Adr, true,  false,  false, true,  "LocalIP"},
  {Index(Column::LocalPort),       Column::LocalPort,       "本地端口", 80,  true,  L, false, &ConnectionRow::LocalPort, nullptr, F, true, Num, true,  false,  false, true,  "LocalPort"},
  {Index(Column::RemoteIp),        Column::RemoteIp,        "目标IP",   130, true,  L, false, &ConnectionRow::RemoteIP, nullptr, F, true, Adr, true,  false,  false, true,  "RemoteIP"},
  {Index(Column::RemotePort),      Column::RemotePort,      "目标端口", 110, true,  L, false, &ConnectionRow::RemotePort, nullptr, F, true, Num, true,  false,  false, true,  "RemotePort"},
  {Index(Column::State),           Column::State,           "状态",     80,  true,  L, false, &ConnectionRow::State, nullptr, F, true, Txt, true,  false,  false, true,  "State"},
  {Index(Column::Manage),          Column::Manage,          "管理",     40,  true,  C, true,  nullptr, nullptr, CellSource::Empty, false, Txt, false, false,  false, false, nullptr},
  {Index(Column::FilePath),        Column::FilePath,        "文件路径", 260, false, L, false, &ProcessRec::ProcessPath, nullptr, CellSource::ProgramPath, true, Txt, true,  true,  false,  true,  "ProcessPath"},
  {Index(Column::FileDescription), Column::FileDescription, "文件说明", 150, false, L, false, &ProcessRec::Description, nullptr, F, true, Txt, true,  true,  false,  true,  "Description"},
  {Index(Column::Company),         Column::Company,         "公司",     80,  false, L, false, &ProcessRec::Company, nullptr, F, true, Txt, true,  true,  false,  true,  "Company"},
  {Index(Column::Note),            Column::Note,            "备注",     50,  false, L, false, &ConnectionRow::Mark, nullptr, F, false, Txt, true,  false,  false, false, "Mark"},
  {Index(Column::User),            Column::User,            "用户",     90,  false, L, false, nullptr, &OwnerDetails::User, CellSource::Owner, true, Txt, true,  false,  true , false, "User"},
  {Index(Column::CommandLine),     Column::CommandLine,     "命令行",   260, false, L, false, nullptr, &OwnerDetails::CommandLine, CellSource::Owner, true, Txt, true,  false,  true , false, "CommandLine"},
  {Index(Column::ParentPid),       Column::ParentPid,       "父进程ID", 70,  false, L, false, nullptr, &OwnerDetails::ParentPID, CellSource::Owner, true, Num, true,  false,  true , false, "ParentPID"},
  {Index(Column::ParentName),      Column::ParentName,      "父进程",   110, false, L, false, nullptr, &OwnerDetails::ParentName, CellSource::Owner, true, Txt, true,  false,  true , false, "ParentName"},
  {Index(Column::Started),         Column::Started,         "启动时间", 140, false, L, false, nullptr, &OwnerDetails::Started, CellSource::Owner, true, Tim, true,  false,  true , false, "Started"},
  {Index(Column::Service),         Column::Service,         "服务/容器", 150, false, L, false, nullptr, &OwnerDetails::Service, CellSource::Owner, true, Txt, true,  false,  true , false, "Service"},
  {Index(Column::LocalService),    Column::LocalService,    "本地服务", 80,  false, L, false, &ConnectionRow::LocalService, nullptr, F, true, Txt, true, false,  true , false, "LocalService"},
  {Index(Column::RemoteService),   Column::RemoteService,   "目标服务", 80,  false, L, false, &ConnectionRow::RemoteService, nullptr, F, true, Txt, true, false,  true , false, "RemoteService"},
  {Index(Column::BytesSent),       Column::BytesSent,       "发送字节", 80,  true,  L, false, &ConnectionRow::BytesSent, nullptr, Cnt, true, Num, true, false,  true  , false, "BytesSent"},
  {Index(Column::BytesReceived),   Column::BytesReceived,   "接收字节", 80,  true,  L, false, &ConnectionRow::BytesReceived, nullptr, Cnt, true, Num, true, false,  true  , false, "BytesReceived"},
  {Index(Column::SendRate),        Column::SendRate,        "发送速率", 80,  true,  L, false, &ConnectionRow::SendRate, nullptr, Rat, true, Num, true, false,  true  , false, "SendRate"},
  {Index(Column::ReceiveRate),     Column::ReceiveRate,     "接收速率", 80,  true,  L, false, &ConnectionRow::ReceiveRate, nullptr, Rat, true, Num, true, false,  true  , false, "ReceiveRate"},
  {Index(Column::RemoteHost),      Column::RemoteHost,      "目标主机", 160, true,  L, false, &ConnectionRow::RemoteHost, nullptr, F, true, Txt, true, false,  false , false, "RemoteHost"},
}};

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
  for (std::size_t i = 0; i < kColumns.size(); ++i)
    if (kColumns[i].index != static_cast<int>(i) || Index(kColumns[i].column) != kColumns[i].index)
      return false;
  return true;
}
static_assert(EachAtItsIndex(), "each column's entry sits at its index");

constexpr bool ShowsEachColumnOnce() {
  std::array<bool, kColumnCount> seen{};
  for (const int index : kDisplayOrder) {
    if (index < 0 || index >= kColumnCount || seen[static_cast<std::size_t>(index)])
      return false;
    seen[static_cast<std::size_t>(index)] = true;
  }
  return true;
}
static_assert(ShowsEachColumnOnce(), "the display order holds every column once");

// Where a field lies in a record, to order the fields as the record declares them: a process
// field where the record keeps its process, in the block's order; an owner detail right after
// the mark, in the details' order.
std::pair<std::ptrdiff_t, std::ptrdiff_t> FieldPlace(const ConnectionRow& record,
                                                     const ColumnInfo* info) {
  const auto* base = reinterpret_cast<const char*>(&record);
  if (info->field.Own() != nullptr)
    return {reinterpret_cast<const char*>(&(record.*info->field.Own())) - base, 0};
  if (info->field.InProcess() != nullptr) {
    static const ProcessRec kProcessProbe;
    return {reinterpret_cast<const char*>(&record.Process) - base,
            reinterpret_cast<const char*>(&(kProcessProbe.*info->field.InProcess())) -
                reinterpret_cast<const char*>(&kProcessProbe)};
  }
  static const OwnerDetails kOwnerProbe;
  return {reinterpret_cast<const char*>(&record.Mark) + 1 - base,
          reinterpret_cast<const char*>(&(kOwnerProbe.*info->owner)) -
              reinterpret_cast<const char*>(&kOwnerProbe)};
}

std::vector<const ColumnInfo*> ColumnsInRecordOrder() {
  std::vector<const ColumnInfo*> named;
  for (const ColumnInfo& info : kColumns)
    if (info.fieldName != nullptr)
      named.push_back(&info);
  static const ConnectionRow kProbe;
  std::sort(named.begin(), named.end(), [](const ColumnInfo* a, const ColumnInfo* b) {
    return FieldPlace(kProbe, a) < FieldPlace(kProbe, b);
  });
  return named;
}

}  // namespace

const std::array<ColumnInfo, kColumnCount>& ViewColumns() {
  return kColumns;
}

const std::array<int, kColumnCount>& DisplayOrder() {
  return kDisplayOrder;
}

const ColumnInfo* FindColumn(int index) {
  return index >= 0 && index < kColumnCount ? &kColumns[static_cast<std::size_t>(index)] : nullptr;
}

const ColumnInfo& InfoOf(Column column) {
  return kColumns[static_cast<std::size_t>(Index(column))];
}

const RecText& ColumnText(const ConnectionRow& rec, const ColumnInfo& info) {
  static const RecText kEmpty;
  if (info.field != nullptr)
    return info.field.Of(rec);
  if (info.owner != nullptr && rec.Process->Owner)
    return (*rec.Process->Owner).*info.owner;
  return kEmpty;
}

void SetColumnText(ConnectionRow& rec, const ColumnInfo& info, std::string_view text) {
  if (info.field != nullptr) {
    info.field.Set(rec, text);
    return;
  }
  if (info.owner == nullptr)
    return;
  auto owner = rec.Process->Owner ? std::make_shared<OwnerDetails>(*rec.Process->Owner)
                                  : std::make_shared<OwnerDetails>();
  (*owner).*info.owner = text;
  rec.Process.Edit().Owner = std::move(owner);
}

const std::vector<const ColumnInfo*>& RecordFieldColumns() {
  static const std::vector<const ColumnInfo*> kInRecordOrder = ColumnsInRecordOrder();
  return kInRecordOrder;
}

}  // namespace halvane
