/*
 * SyntheticSystem builds a fake host for the merge bench. It first draws 400 processes from the
 * catalogue's weights, then makes TCP and UDP rows, a tenth of them UDP, and keeps each row unique
 * by a packed key held in keys_. SyntheticTables and SyntheticIdentity keep a reference to the
 * system, so they must not outlive it; they answer the table and identity interfaces from its row
 * vectors and its pid and path maps. Churn replaces a fraction of each table with new unique rows
 * at random places and moves some TCP states on. It keeps keys_ in step by erasing the keys of
 * removed rows before new rows are made.
 */
#include "merge/synthetic_system.h"

#include <algorithm>

#include "merge/synthetic_catalogue.h"

namespace halvane::bench {
namespace {

constexpr std::size_t kProcessCount = 400;
constexpr Ipv4Bytes kAnyAddress = {0, 0, 0, 0};
constexpr Ipv4Bytes kLoopback = {127, 0, 0, 1};

std::uint64_t AddressBits(const Ipv4Bytes& a) {
  return (std::uint64_t{a[0]} << 24) | (std::uint64_t{a[1]} << 16) | (std::uint64_t{a[2]} << 8) |
         a[3];
}

// Duplicate key for a TCP row. The first word holds the local address in its high 32 bits and the
// remote address in its low 32 bits. The second word holds tag 1 at bit 40, the local port at bits
// 16 to 31 and the remote port below them. Rows that differ only in state or pid share a key.
std::pair<std::uint64_t, std::uint64_t> KeyOf(const RawTcpRow& row) {
  return {(AddressBits(row.localAddr) << 32) | AddressBits(row.remoteAddr),
          (std::uint64_t{1} << 40) | (std::uint64_t{row.localPort} << 16) | row.remotePort};
}

// A UDP key leaves the remote address and port at zero and carries tag 2 at bit 40, so it never
// equals a TCP key for the same local endpoint. Two UDP rows with the same local address and port
// collide.
std::pair<std::uint64_t, std::uint64_t> KeyOf(const RawUdpRow& row) {
  return {AddressBits(row.localAddr) << 32,
          (std::uint64_t{2} << 40) | (std::uint64_t{row.localPort} << 16)};
}

}  // namespace

class SyntheticSystem::SyntheticTables : public IConnectionTables {
 public:
  explicit SyntheticTables(const SyntheticSystem& system) : system_(system) {}
  // Filled from the system's current rows on every call, so a read after Churn sees the churned
  // tables.
  RawTables ReadTables() override {
    RawTables tables;
    tables.tcp = system_.TcpRows();
    tables.udp = system_.UdpRows();
    return tables;
  }
  std::string ServicesDatabase() override { return {}; }

 private:
  const SyntheticSystem& system_;
};

class SyntheticProcessSnapshot : public IProcessSnapshot {
 public:
  explicit SyntheticProcessSnapshot(const SyntheticSystem& system) : system_(system) {}
  // An unknown pid gives an empty name. This includes pid 0 of the state-11 rows, since generated
  // pids start at 300.
  std::string GetProcessNameByPid(std::uint32_t pid) const override {
    const SyntheticProcess* process = system_.ProcessOf(pid);
    return process ? process->name : std::string();
  }

 private:
  const SyntheticSystem& system_;
};

class SyntheticSystem::SyntheticIdentity : public IProcessIdentity {
 public:
  explicit SyntheticIdentity(const SyntheticSystem& system) : system_(system) {}
  std::unique_ptr<IProcessSnapshot> CreateProcessSnapshot() override {
    return std::make_unique<SyntheticProcessSnapshot>(system_);
  }
  std::string GetProcessPathByPid(std::uint32_t pid) override {
    const SyntheticProcess* process = system_.ProcessOf(pid);
    return process ? process->path : std::string();
  }
  // Looks the process up by path and reports the company through the out-parameter and the
  // description as the result; both are empty for an unknown path.
  std::string GetFileVersionStrings(const std::string& path, std::string& company) override {
    const SyntheticProcess* process = system_.ProcessAt(path);
    company = process ? process->company : std::string();
    return process ? process->description : std::string();
  }
  // The remaining identity queries give fixed answers: the privilege is always granted, there is
  // no account, the start time is 0 and the details are default.
  bool EnableDebugPrivilege() override { return true; }
  std::string AccountName(std::uint32_t /*uid*/) override { return std::string(); }
  std::uint64_t ProcessStartTime(std::uint32_t /*pid*/) override { return 0; }
  ProcessDetails GetProcessDetails(std::uint32_t /*pid*/) override { return {}; }

 private:
  const SyntheticSystem& system_;
};

// MakeProcesses must run before the row loops, because SomePid takes a value modulo
// processes_.size(). For example, rows = 1000 gives 100 UDP rows and 900 TCP rows. Each loop runs
// until its count is reached, since a drawn duplicate is redrawn inside the Unique* calls.
SyntheticSystem::SyntheticSystem(std::size_t rows, std::uint64_t seed)
    : random_(seed),
      tables_(std::make_unique<SyntheticTables>(*this)),
      identity_(std::make_unique<SyntheticIdentity>(*this)) {
  MakeProcesses();
  const std::size_t udpRows = rows / 10;
  tcp_.reserve(rows - udpRows);
  udp_.reserve(udpRows);
  while (tcp_.size() < rows - udpRows)
    tcp_.push_back(UniqueTcpRow());
  while (udp_.size() < udpRows)
    udp_.push_back(UniqueUdpRow());
}

SyntheticSystem::~SyntheticSystem() = default;

IConnectionTables& SyntheticSystem::Tables() {
  return *tables_;
}
IProcessIdentity& SyntheticSystem::Identity() {
  return *identity_;
}

// Maps a pid to its index in processes_; an unknown pid gives nullptr.
const SyntheticProcess* SyntheticSystem::ProcessOf(std::uint32_t pid) const {
  const auto found = byPid_.find(pid);
  return found == byPid_.end() ? nullptr : &processes_[found->second];
}

// emplace never overwrites, so for a path shared by several processes the first one made answers.
const SyntheticProcess* SyntheticSystem::ProcessAt(const std::string& path) const {
  const auto found = byPath_.find(path);
  return found == byPath_.end() ? nullptr : &processes_[found->second];
}

// Programs drawn by weight, so a few names own most processes; PIDs spread like a booted
// system's.
void SyntheticSystem::MakeProcesses() {
  std::vector<int> weights;
  for (const CatalogueProgram& program : kCataloguePrograms)
    weights.push_back(program.weight);
  std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
  for (std::size_t i = 0; i < kProcessCount; ++i) {
    const CatalogueProgram& program = kCataloguePrograms[pick(random_)];
    // Slot i gets a pid in 300 + 37i to 336 + 37i, so the ranges never overlap and pids rise
    // strictly. For example, i = 2 gives 374 to 410, and the last slot tops out at 15099.
    SyntheticProcess process{static_cast<std::uint32_t>(300 + i * 37 + random_() % 37),
                             program.name, program.path, program.description, program.company};
    byPid_[process.pid] = processes_.size();
    // Processes with an empty path are kept out of byPath_, so ProcessAt never finds them.
    if (!process.path.empty())
      byPath_.emplace(process.path, processes_.size());
    processes_.push_back(std::move(process));
  }
}

std::uint32_t SyntheticSystem::SomePid() {
  // Picks uniformly over processes, so the catalogue weights carry through to row owners.
  return processes_[random_() % processes_.size()].pid;
}

// 2% listeners, 10% loopback connections, the rest between this host and its clients or
// backends; 85% established, the rest closing, TIME_WAIT ones owned by no process.
RawTcpRow SyntheticSystem::NewTcpRow() {
  RawTcpRow row;
  // kind 0 to 1 makes a listener (2%), 2 to 11 a loopback row (10%) and the rest a row to a remote
  // host.
  const unsigned kind = random_() % 100;
  // An ephemeral port falls in 32768 to 60999.
  const std::uint16_t ephemeral = static_cast<std::uint16_t>(32768 + random_() % 28232);
  const std::uint16_t service = kServicePorts[random_() % kServicePorts.size()];
  row.pid = SomePid();
  if (kind < 2) {
    // A listener sets only the local endpoint; its remote fields keep RawTcpRow's defaults.
    row.state = 2;
    row.localAddr = random_() % 2 ? kAnyAddress : kLoopback;
    row.localPort = random_() % 2 ? service : ephemeral;
    return row;
  }
  const unsigned state = random_() % 100;
  // Draws 0 to 84 give state 5 (85%), 85 to 90 give 11 (6%), 91 to 94 give 8 (4%), 95 to 96 give 7
  // (2%) and 97 to 99 give 6 (3%).
  row.state = state < 85 ? 5 : state < 91 ? 11 : state < 95 ? 8 : state < 97 ? 7 : 6;
  if (row.state == 11)
    row.pid = 0;
  // On the server side the local port is the service and the remote port is 1024 to 65523.
  // Otherwise the local port is ephemeral and the remote port is the service.
  const bool serverSide = random_() % 2 == 0;
  row.localPort = serverSide ? service : ephemeral;
  row.remotePort = serverSide ? static_cast<std::uint16_t>(1024 + random_() % 64500) : service;
  if (kind < 12) {
    row.localAddr = row.remoteAddr = kLoopback;
    return row;
  }
  row.localAddr = kHostAddresses[random_() % kHostAddresses.size()];
  // In two draws out of three the first octet is 10; otherwise it is 1 to 223. The last octet is 1
  // to 254, so it is never 0 or 255.
  const std::uint32_t peer = static_cast<std::uint32_t>(random_());
  row.remoteAddr = {static_cast<std::uint8_t>(random_() % 3 ? 10 : 1 + peer % 223),
                    static_cast<std::uint8_t>(peer >> 8), static_cast<std::uint8_t>(peer >> 16),
                    static_cast<std::uint8_t>(1 + (peer >> 24) % 254)};
  return row;
}

RawUdpRow SyntheticSystem::NewUdpRow() {
  RawUdpRow row;
  // where 0 to 3 binds the any address (40%), 4 to 6 loopback (30%) and 7 to 9 a host address
  // (30%). Port 0 is never drawn.
  const unsigned where = random_() % 10;
  row.localAddr = where < 4   ? kAnyAddress
                  : where < 7 ? kLoopback
                              : kHostAddresses[random_() % kHostAddresses.size()];
  row.localPort = static_cast<std::uint16_t>(1 + random_() % 65535);
  row.pid = SomePid();
  return row;
}

// Redraws until insert reports a new key. The key stays in keys_, so no later row may repeat it
// until Churn erases it.
RawTcpRow SyntheticSystem::UniqueTcpRow() {
  for (;;) {
    const RawTcpRow row = NewTcpRow();
    if (keys_.insert(KeyOf(row)).second)
      return row;
  }
}

RawUdpRow SyntheticSystem::UniqueUdpRow() {
  for (;;) {
    const RawUdpRow row = NewUdpRow();
    if (keys_.insert(KeyOf(row)).second)
      return row;
  }
}

// Removes `fraction` of the rows and inserts as many new ones at random places.
template <class Row, class Make>
void SyntheticSystem::ChurnTable(std::vector<Row>& rows, double fraction, Make make) {
  // count truncates; for example, 900 rows at 0.05 gives 45. The first count shuffled indices are
  // removed. Their keys are erased before make() runs, so a new row may take a removed row's key.
  const std::size_t count = static_cast<std::size_t>(static_cast<double>(rows.size()) * fraction);
  std::vector<std::size_t> gone(rows.size());
  for (std::size_t i = 0; i < gone.size(); ++i)
    gone[i] = i;
  std::shuffle(gone.begin(), gone.end(), random_);
  gone.resize(count);
  std::vector<bool> vanishes(rows.size(), false);
  for (std::size_t i : gone) {
    vanishes[i] = true;
    keys_.erase(KeyOf(rows[i]));
  }
  // Each place, in 0 to rows.size() - count, means "before the kept row with this index", and the
  // top value appends at the end. Sorting lets one pass place them all.
  std::vector<std::size_t> places(count);
  for (std::size_t& place : places)
    place = random_() % (rows.size() - count + 1);
  std::sort(places.begin(), places.end());
  std::vector<Row> next;
  next.reserve(rows.size());
  std::size_t kept = 0;
  auto place = places.begin();
  // The loop runs one step past the last row so that inserts placed after every kept row are still
  // emitted. The result keeps the original size. For example, with 3 rows, index 1 removed and
  // place 2, the output is row 0, row 2, then the new row.
  for (std::size_t i = 0; i <= rows.size(); ++i) {
    for (; place != places.end() && *place == kept; ++place)
      next.push_back(make());
    if (i == rows.size())
      break;
    if (vanishes[i])
      continue;
    next.push_back(rows[i]);
    ++kept;
  }
  rows = std::move(next);
}

// Established connections start closing; closing ones settle.
void SyntheticSystem::ChangeStates(std::size_t count) {
  // Returns early because picking a row takes a value modulo tcp_.size().
  if (tcp_.empty())
    return;
  // Picks with replacement, so one row may go from 5 to 8 to 10 in a single call; rows in any
  // other state are left as they are.
  for (std::size_t i = 0; i < count; ++i) {
    RawTcpRow& row = tcp_[random_() % tcp_.size()];
    if (row.state == 5)
      row.state = 8;
    else if (row.state == 8)
      row.state = 10;
  }
}

void SyntheticSystem::Churn(double fraction) {
  ChurnTable(tcp_, fraction, [this] { return UniqueTcpRow(); });
  ChurnTable(udp_, fraction, [this] { return UniqueUdpRow(); });
  // Runs after both tables have churned. It makes half as many state picks as rows replaced; for
  // example, 900 rows at 0.1 gives 45 picks.
  ChangeStates(static_cast<std::size_t>(static_cast<double>(tcp_.size()) * fraction / 2));
}

}  // namespace halvane::bench
