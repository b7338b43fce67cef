#pragma once
#include <unordered_map>

#include "snapshot/file_rec.h"
#include "snapshot/table_sources.h"

namespace halvane {

// Holds the last snapshot of both tables; ReadConnectionTables replaces both wholesale.
class ConnectionSnapshot {
 public:
  ConnectionSnapshot(IConnectionTables& tables, IProcessIdentity& identity)
      : tables_(tables), identity_(identity) {}

  void ReadConnectionTables();
  // Frees both arrays once their rows are merged; the next read fills them anew.
  void ReleaseTables();

  FileRecArray TcpRecs;
  FileRecArray UdpRecs;

 private:
  void FillTcpRecs(const IProcessSnapshot* processes, const std::vector<RawTcpRow>& tcp);
  void FillUdpRecs(const IProcessSnapshot* processes, const std::vector<RawUdpRow>& udp);
  template <typename Row>
  void FillOwner(const IProcessSnapshot* processes, const Row& row, File_Rec& rec);
  void FillIdentity(const IProcessSnapshot* processes, std::uint32_t pid, File_Rec& rec);
  void FillUnreadableOwner(std::uint32_t uid, File_Rec& rec);
  void ForgetLookups();

  struct ProcessIdentityText {
    RecText name, path, description, company;
    std::uint64_t startTime = 0;
  };

  IConnectionTables& tables_;
  IProcessIdentity& identity_;
  std::unordered_map<std::uint32_t, ProcessIdentityText> identities_;  // during one call only
  std::unordered_map<std::uint32_t, RecText> unreadableOwners_;        // by account, one call only
};

}  // namespace halvane
