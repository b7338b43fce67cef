/*
 * Holds the lazily loaded SocketTableIterator and the reason it was not used. Prepare decides once
 * whether to load it; Read calls Prepare, then runs one pass and decodes it.
 */
#include "platform/linux/socket_table_source.h"

#include <utility>

#include "platform/linux/capabilities.h"
#include "platform/linux/socket_table_records.h"

namespace halvane {

SocketTableSource::SocketTableSource(bool tryIterators, std::string btfPath)
    : tryIterators_(tryIterators), btfPath_(std::move(btfPath)) {}

SocketTableSource::~SocketTableSource() = default;

bool SocketTableSource::Prepare() {
  if (prepared_)
    return iterator_ != nullptr;
  // Set before loading, so a refused or failed load is not retried on later calls and reason_
  // keeps its cause.
  prepared_ = true;
  if (!tryIterators_)
    reason_ = "chosen";
  else if (!MayLoadBpfIterators())
    reason_ = "no right to load BPF programs";
  else
    iterator_ = SocketTableIterator::Load(btfPath_, reason_);
  return iterator_ != nullptr;
}

bool SocketTableSource::IteratorsExpected() const {
  return prepared_ ? iterator_ != nullptr : tryIterators_ && MayLoadBpfIterators();
}

std::optional<SocketsByFamily> SocketTableSource::Read(SocketTable table, bool countTraffic) {
  if (!Prepare())
    return std::nullopt;
  // The pass's output is freed once decoded: between refreshes the window holds its rows alone.
  std::vector<std::byte> records;
  if (!iterator_->Read(table, records, reason_))
    return std::nullopt;
  // A successful pass clears the reason left by any earlier failure.
  reason_.clear();
  return DecodeSocketTableRecords(records, countTraffic);
}

}  // namespace halvane
