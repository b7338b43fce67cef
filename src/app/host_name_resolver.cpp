/*
 * Turns remote addresses into host names for the view. NameOf serves cached names and requests
 * lookups for missing or expired ones. Want either starts a lookup, up to the in-flight limit, or
 * queues it with the newest first. Answers come back through Deliver on any thread and are
 * collected in the mutex-guarded inbox. A single posted Drain then caches the whole batch, starts
 * queued lookups into the freed slots, and reports the batch through one `answered` call.
 */
#include "app/host_name_resolver.h"

#include <algorithm>

#include "app/lookup_address.h"
#include "view/visible_text.h"

namespace halvane {

std::string ShownHostName(std::string_view name) {
  // Only one trailing dot is removed: "host.example." becomes "host.example".
  if (!name.empty() && name.back() == '.')
    name.remove_suffix(1);
  return VisibleText(name.substr(0, kLongestHostName));
}

HostNameResolver::HostNameResolver(std::unique_ptr<IReverseLookup> lookup, Post post,
                                   Answered answered, Clock clock, HostNameLimits limits)
    : post_(std::move(post)),
      answered_(std::move(answered)),
      clock_(std::move(clock)),
      limits_(limits),
      lookup_(std::move(lookup)) {}

HostNameResolver::~HostNameResolver() {
  // After the reset, Want sees no lookup and queues nothing more. The liveness then ends and takes
  // the posted drains with it.
  lookup_.reset();
  liveness_.End();
}

std::string HostNameResolver::NameOf(std::string_view remoteIp) {
  std::string key(remoteIp);
  const auto known = cache_.find(key);
  // A fresh entry is returned without a lookup. An expired entry's old name is returned while a
  // new lookup is requested.
  if (known != cache_.end() && known->second.expires > clock_())
    return known->second.name;
  std::string name = known != cache_.end() ? known->second.name : std::string();
  if (const std::optional<LookupAddress> address = AddressWorthNaming(remoteIp))
    Want(std::move(key), *address);
  return name;
}

void HostNameResolver::DropQueue() {
  for (const Wish& wish : queue_)
    pending_.erase(wish.key);
  queue_.clear();
}

void HostNameResolver::Want(std::string key, const LookupAddress& address) {
  // A key already queued or in flight is not asked for twice.
  if (!lookup_ || pending_.contains(key))
    return;
  pending_.insert(key);
  Wish wish{std::move(key), address};
  if (inFlight_ < limits_.inFlight)
    return Start(std::move(wish));
  // When full, the new wish goes to the front, and the oldest wish is dropped from the back and
  // from pending_, so it can be requested again later. With queued = 2 and a queue of B, A, a new
  // wish C gives C, B and drops A.
  queue_.push_front(std::move(wish));
  if (queue_.size() > limits_.queued) {
    pending_.erase(queue_.back().key);
    queue_.pop_back();
  }
}

void HostNameResolver::Start(Wish wish) {
  // The count goes up before the lookup starts, so an answer that arrives at once is matched by
  // Drain's decrement.
  ++inFlight_;
  lookup_->Start(wish.address, [this, key = std::move(wish.key)](LookupAnswer answer) mutable {
    Deliver(std::move(key), std::move(answer));
  });
}

// Any thread. The first answer of a batch posts the drain; the others join it.
void HostNameResolver::Deliver(std::string key, LookupAnswer answer) {
  {
    const std::lock_guard<std::mutex> lock(inbox_.mutex);
    inbox_.answers.emplace_back(std::move(key), std::move(answer));
    // exchange returns the old flag value. Only the answer that finds it false posts a drain, and
    // it does so after the lock is released.
    if (std::exchange(inbox_.drainPosted, true))
      return;
  }
  post_(Liveness::WhileAlive(liveness_.Watch(), [this] { Drain(); }));
}

void HostNameResolver::Drain() {
  std::vector<std::pair<std::string, LookupAnswer>> answers;
  {
    const std::lock_guard<std::mutex> lock(inbox_.mutex);
    answers.swap(inbox_.answers);
    // The flag is reset while the lock is held, so an answer arriving after the swap posts a new
    // drain and is not missed.
    inbox_.drainPosted = false;
  }
  const TimePoint now = clock_();
  Names names;
  for (auto& [key, answer] : answers) {
    --inFlight_;
    pending_.erase(key);
    Entry entry = EntryFor(answer, now);
    // A name whose renewal found no server stays until the next try.
    if (const auto old = cache_.find(key);
        answer.kind == LookupAnswer::Kind::Failed && old != cache_.end())
      entry.name = old->second.name;
    names[key] = entry.name;
    Keep(key, std::move(entry));
  }
  // Freed slots are refilled from the front of the queue, so the newest wishes start first.
  while (inFlight_ < limits_.inFlight && !queue_.empty()) {
    Wish next = std::move(queue_.front());
    queue_.pop_front();
    Start(std::move(next));
  }
  answered_(names);
}

HostNameResolver::Entry HostNameResolver::EntryFor(const LookupAnswer& answer,
                                                   TimePoint now) const {
  switch (answer.kind) {
    case LookupAnswer::Kind::Name: {
      const std::chrono::seconds ttl(answer.ttlSeconds);
      // With the default limits, a TTL of 30 s is kept for 60 s, and one of 86400 s for 21600 s.
      const auto life = std::clamp(ttl, limits_.shortestLife, limits_.longestLife);
      return {ShownHostName(answer.name), now + life};
    }
    case LookupAnswer::Kind::NoName:
      return {{}, now + limits_.noNameLife};
    case LookupAnswer::Kind::Failed:
      break;
  }
  return {{}, now + limits_.failedLife};
}

void HostNameResolver::Keep(const std::string& key, Entry entry) {
  // Eviction only happens when the cache is full and the key is new. Expired entries go first; if
  // the cache is still full, everything is cleared.
  if (cache_.size() >= limits_.cached && !cache_.contains(key)) {
    const TimePoint now = clock_();
    std::erase_if(cache_, [now](const auto& item) { return item.second.expires <= now; });
    if (cache_.size() >= limits_.cached)
      cache_.clear();
  }
  cache_.insert_or_assign(key, std::move(entry));
}

}  // namespace halvane
