#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/kernel_btf.h"
#include "platform/linux/socket_entry.h"
#include "platform/linux/socket_table_iterator.h"

namespace halvane {

// The socket tables from the kernel's BPF iterators (SocketTableIterator), for a process with
// the right to load them (MayLoadBpfIterators). The iterators are loaded once, at the first
// Read or Prepare, and kept for every later read; a read gives none when they cannot be
// loaded or a pass fails, and the caller then dumps the table through sock_diag.
class SocketTableSource {
 public:
  explicit SocketTableSource(bool tryIterators, std::string btfPath = kRunningKernelBtf);
  ~SocketTableSource();
  SocketTableSource(const SocketTableSource&) = delete;
  SocketTableSource& operator=(const SocketTableSource&) = delete;

  // Loads the iterators if they are to be tried and were not yet; true when they are loaded.
  bool Prepare();

  // The endpoints of every socket of `table`, as DecodeSocketTableRecords gives them; none
  // when the iterators are not loaded or the pass failed (FallbackReason then says why). The
  // TCP table's iterator walks the listening and the connection tables only: sockets that are
  // bound but neither listen nor connect are not in them.
  std::optional<SocketsByFamily> Read(SocketTable table, bool countTraffic);

  // Whether the next Read is to use the iterators: they are loaded, or, before they were
  // tried, they are to be tried and this process may load them (the load may still fail).
  bool IteratorsExpected() const;

  // Why the last Read or Prepare did not use the iterators; "" when it did.
  const std::string& FallbackReason() const { return reason_; }

 private:
  bool tryIterators_;
  std::string btfPath_;
  bool prepared_ = false;
  std::unique_ptr<SocketTableIterator> iterator_;
  std::string reason_;
};

}  // namespace halvane
