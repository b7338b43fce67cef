#pragma once
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/liveness.h"
#include "snapshot/reverse_lookup.h"

namespace halvane {

// How many lookups run and wait, and how long answers are kept.
struct HostNameLimits {
  std::size_t inFlight = 6;    // lookups the platform runs at once
  std::size_t queued = 20000;  // waiting beyond those; the oldest wish goes first when full
  std::size_t cached = 50000;  // addresses kept; beyond, the expired go, then all
  std::chrono::seconds shortestLife{60};  // a name's TTL is clamped to these
  std::chrono::seconds longestLife{6 * 3600};
  std::chrono::seconds noNameLife{600};  // no name (NXDOMAIN, no PTR record)
  std::chrono::seconds failedLife{120};  // no answer: timeout, server failure
};

// The longest host name kept, in bytes: what DNS allows for a name in text.
inline constexpr std::size_t kLongestHostName = 253;

// The host names of remote addresses for the view, on the GUI thread: a cache of the answers for
// their lifetime, a few lookups in flight through the platform's IReverseLookup and the rest
// queued, the newest wish first. Answers come back through `post` (any thread to the GUI thread)
// and are handed over in batches: every answer that arrived before the GUI thread got to them
// goes to one `answered` call.
class HostNameResolver {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  using Post = std::function<void(std::function<void()>)>;
  // By address text, the names shown for the addresses just answered (empty: none).
  using Names = std::unordered_map<std::string, std::string>;
  using Answered = std::function<void(const Names&)>;

  HostNameResolver(std::unique_ptr<IReverseLookup> lookup, Post post, Answered answered,
                   Clock clock = std::chrono::steady_clock::now, HostNameLimits limits = {});
  ~HostNameResolver();
  HostNameResolver(const HostNameResolver&) = delete;
  HostNameResolver& operator=(const HostNameResolver&) = delete;

  // The name shown for the address a row writes (RemoteIP), empty while none is known. An
  // address never looked up, or whose answer expired, is looked up (the expired name is given
  // meanwhile); one not worth naming (AddressWorthNaming) never is.
  std::string NameOf(std::string_view remoteIp);
  // Forgets every lookup still waiting; those in flight end and their answers are cached.
  void DropQueue();

  std::size_t InFlight() const { return inFlight_; }
  std::size_t Queued() const { return queue_.size(); }

 private:
  using TimePoint = std::chrono::steady_clock::time_point;
  struct Entry {
    std::string name;  // as shown; empty: none
    TimePoint expires;
  };
  struct Wish {
    std::string key;
    LookupAddress address;
  };
  // Answers from the platform's threads, waiting for the GUI thread.
  struct Inbox {
    std::mutex mutex;
    std::vector<std::pair<std::string, LookupAnswer>> answers;
    bool drainPosted = false;
  };

  void Want(std::string key, const LookupAddress& address);
  void Start(Wish wish);
  void Deliver(std::string key, LookupAnswer answer);
  void Drain();
  void Keep(const std::string& key, Entry entry);
  Entry EntryFor(const LookupAnswer& answer, TimePoint now) const;

  Post post_;
  Answered answered_;
  Clock clock_;
  HostNameLimits limits_;
  std::unordered_map<std::string, Entry> cache_;
  std::unordered_set<std::string> pending_;  // queued or in flight
  std::deque<Wish> queue_;                   // the newest at the front
  std::size_t inFlight_ = 0;
  Inbox inbox_;
  Liveness liveness_;
  // Last: destroyed first, so no answer arrives once the rest goes.
  std::unique_ptr<IReverseLookup> lookup_;
};

// The name as the view shows it: without the root's dot, cut to kLongestHostName bytes, every
// character visible (VisibleText).
std::string ShownHostName(std::string_view name);

}  // namespace halvane
