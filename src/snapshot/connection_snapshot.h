#pragma once
#include <atomic>
#include <chrono>
#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "snapshot/endpoint.h"
#include "snapshot/endpoint_key.h"
#include "snapshot/port_services.h"
#include "snapshot/row_source.h"
#include "snapshot/table_sources.h"
#include "snapshot/transport.h"

namespace halvane {

// Which address families a read keeps.
struct IpFamilies {
  bool ipv4 = true;
  bool ipv6 = true;
};

// Holds the last snapshot of both tables; ReadConnectionTables replaces both wholesale. Each
// array holds the IPv4 endpoints in the order the system gave them, then the IPv6 ones.
class ConnectionSnapshot {
 public:
  ConnectionSnapshot(IConnectionTables& tables, IProcessIdentity& identity)
      : tables_(tables), identity_(identity) {}
  // The reads take their rows from `rows` instead of the tables (null: the tables again); set
  // before the first read.
  void SetRowSource(IRowSource* rows) { rows_ = rows; }

  void ReadConnectionTables();

  // The same read in steps, for a list that pairs its rows with the endpoints first:
  // ReadTablesOnly reads the tables and holds them, with the arrays empty (rows of a source go
  // into the arrays at once and nothing is held); FillEndpoints fills the arrays from what is
  // held, leaving out the endpoints whose position `tcpLeftOut` or `udpLeftOut` marks non-zero
  // (positions count IPv4 endpoints, then IPv6 ones, of the families read). The tables stay
  // held, so the arrays can be filled again, until ReleaseTables.
  void ReadTablesOnly();
  void FillEndpoints(const std::vector<std::uint8_t>* tcpLeftOut = nullptr,
                     const std::vector<std::uint8_t>* udpLeftOut = nullptr);
  bool HoldsTables() const { return held_ != nullptr; }
  // What the held tables give, by position.
  std::size_t HeldCount(Transport transport) const;
  void HeldKeyAt(Transport transport, std::size_t at, EndpointKey& key) const;
  EndpointTraffic HeldTrafficAt(std::size_t at) const;  // TCP only
  // The families the next reads keep (both at first). May be set while a read runs on another
  // thread: that read keeps what it began with.
  void SetFamilies(IpFamilies families) {
    ipv4_ = families.ipv4;
    ipv6_ = families.ipv6;
  }
  IpFamilies Families() const { return {ipv4_, ipv6_}; }
  // Whether the reads count each TCP connection's bytes (on at first); passed to the tables.
  void SetCountTraffic(bool on) { tables_.CountTraffic(on); }
  // Frees both arrays once their rows are merged; the next read fills them anew.
  void ReleaseTables();

  EndpointList tcpEndpoints;
  EndpointList udpEndpoints;
  // When the last read took the TCP table (RawTables::readTime); none when the source gives none.
  std::optional<std::chrono::nanoseconds> readTime;

 private:
  void FillTcpEndpoints(const IProcessSnapshot* processes, const RawTables& tables,
                        IpFamilies families, const std::vector<std::uint8_t>* leftOut);
  void FillUdpEndpoints(const IProcessSnapshot* processes, const RawTables& tables,
                        IpFamilies families, const std::vector<std::uint8_t>* leftOut);
  void FillTcp6Endpoint(const IProcessSnapshot* processes, const RawTables& tables,
                        const RawTcp6Row& row, Endpoint& rec);
  void FillUdp6Endpoint(const IProcessSnapshot* processes, const RawTables& tables,
                        const RawUdp6Row& row, Endpoint& rec);
  template <typename Row>
  void FillOwner(const IProcessSnapshot* processes, const Row& row, Endpoint& rec);
  void FillIdentity(const IProcessSnapshot* processes, std::uint32_t pid, Endpoint& rec);
  void FillUnreadableOwner(std::uint32_t uid, bool outOfSight, Endpoint& rec);
  // Who holds a socket no process holds, as one of its rows names it.
  struct HolderKey {
    SocketHolder holder;
    std::int32_t state;         // kKernel: the socket's state
    std::uint16_t port;         // kAcceptQueue: the listener's port
    std::uint32_t listenerPid;  // kAcceptQueue: the listener's process, 0: unknown
    auto operator<=>(const HolderKey&) const = default;
  };
  template <typename Row>
  static HolderKey HolderKeyOf(const Row& row);
  template <typename Row>
  bool OwnerLookedUp(const Row& row) const;
  void FillHolderWithoutProcess(const IProcessSnapshot* processes, const HolderKey& key,
                                Endpoint& rec);
  void FillPortServices(Transport transport, std::uint16_t localPort,
                        std::optional<std::uint16_t> remotePort, Endpoint& rec);
  void ReadFromRowSource();
  void ReadPortServices();
  void ForgetLookups();

  void FillDetails(const IProcessSnapshot* processes, std::uint32_t pid, ProcessRec& process);

  // Tables read and not yet turned into endpoints, with the process snapshot and the families
  // they were read with.
  struct HeldTables {
    std::unique_ptr<IProcessSnapshot> processes;
    RawTables tables;
    IpFamilies families;
  };

  IConnectionTables& tables_;
  IProcessIdentity& identity_;
  std::unique_ptr<HeldTables> held_;
  IRowSource* rows_ = nullptr;
  std::atomic<bool> ipv4_{true};
  std::atomic<bool> ipv6_{true};
  // The blocks of one read: by PID, by account for processes that could not be seen (their
  // description says whose they are, their owner details hold the account only), and by what
  // the description of a socket no process holds says.
  std::unordered_map<std::uint32_t, ProcessRef> identities_;  // during one call only
  std::unordered_map<std::uint64_t, ProcessRef> unreadableOwners_;
  std::map<HolderKey, ProcessRef> withoutProcess_;
  std::string servicesText_;  // the services database the names below come from
  PortServices services_;
};

}  // namespace halvane
