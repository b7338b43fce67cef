#pragma once
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "snapshot/reverse_lookup.h"

namespace halvane::fakes {

// The lookups asked for, answered when the test says; `lookups` is shared with the lookup
// objects handed out, so a test keeps it after the resolver took one.
struct PendingLookups {
  struct Asked {
    LookupAddress address;
    IReverseLookup::Done done;
  };
  std::mutex mutex;
  std::vector<Asked> asked;     // not answered yet, in the order asked
  std::size_t everAsked = 0;    // answered or not
  std::size_t lookupsMade = 0;  // lookup objects handed out
  std::size_t lookupsDestroyed = 0;

  std::size_t Waiting() {
    const std::lock_guard<std::mutex> lock(mutex);
    return asked.size();
  }
  // Answers the oldest lookup; false when none waits.
  bool AnswerOldest(LookupAnswer answer) {
    IReverseLookup::Done done;
    {
      const std::lock_guard<std::mutex> lock(mutex);
      if (asked.empty())
        return false;
      done = std::move(asked.front().done);
      asked.erase(asked.begin());
    }
    done(std::move(answer));
    return true;
  }
  // The address of the oldest lookup waiting.
  LookupAddress Oldest() {
    const std::lock_guard<std::mutex> lock(mutex);
    return asked.front().address;
  }
};

// An IReverseLookup that only records what it is asked.
class FakeReverseLookup : public IReverseLookup {
 public:
  explicit FakeReverseLookup(std::shared_ptr<PendingLookups> pending)
      : pending_(std::move(pending)) {
    const std::lock_guard<std::mutex> lock(pending_->mutex);
    ++pending_->lookupsMade;
  }
  ~FakeReverseLookup() override {
    // No answer may come from a destroyed lookup: those waiting are dropped.
    const std::lock_guard<std::mutex> lock(pending_->mutex);
    pending_->asked.clear();
    ++pending_->lookupsDestroyed;
  }
  void Start(const LookupAddress& address, Done done) override {
    const std::lock_guard<std::mutex> lock(pending_->mutex);
    pending_->asked.push_back({address, std::move(done)});
    ++pending_->everAsked;
  }

 private:
  std::shared_ptr<PendingLookups> pending_;
};

inline LookupAnswer NameAnswer(std::string name, std::uint32_t ttl = 3600) {
  return LookupAnswer::Named(std::move(name), ttl);
}

}  // namespace halvane::fakes
