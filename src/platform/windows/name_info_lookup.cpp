/*
 * Resolves addresses to host names on two detached worker threads that share one LookupState
 * through a shared_ptr. Start queues a request and wakes one worker, which calls GetNameInfoW
 * outside the lock and hands the answer to the request's callback. The destructor marks the state
 * stopping and drops the queue, so requests not yet taken never answer.
 */
#include "platform/windows/name_info_lookup.h"

// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
// clang-format on

#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/windows/wide_text.h"

namespace halvane {
namespace {

constexpr int kWorkers = 2;

struct Request {
  LookupAddress address;
  IReverseLookup::Done done;
};

// Shared by the lookup and its workers, which may outlive it while the system holds them.
struct LookupState {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Request> waiting;
  bool stopping = false;
  // Held while an answer is handed over: once the lookup took it after stopping, none follows.
  std::mutex delivery;
};

// Builds a sockaddr from the first 16 or 4 bytes of the address. NI_NAMEREQD makes the call fail
// instead of returning the numeric form, so WSAHOST_NOT_FOUND means there is no name and any other
// error means the lookup failed.
LookupAnswer AskSystem(const LookupAddress& address) {
  sockaddr_storage storage{};
  int length = 0;
  if (address.ipv6) {
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
    v6->sin6_family = AF_INET6;
    std::memcpy(&v6->sin6_addr, address.bytes.data(), 16);
    length = sizeof(sockaddr_in6);
  } else {
    auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
    v4->sin_family = AF_INET;
    std::memcpy(&v4->sin_addr, address.bytes.data(), 4);
    length = sizeof(sockaddr_in);
  }
  wchar_t host[NI_MAXHOST] = {};
  const int result = GetNameInfoW(reinterpret_cast<const sockaddr*>(&storage), length, host,
                                  NI_MAXHOST, nullptr, 0, NI_NAMEREQD);
  if (result == 0)
    return LookupAnswer::Named(WideBufferToUtf8(host, NI_MAXHOST), kNameInfoTtlSeconds);
  return result == WSAHOST_NOT_FOUND ? LookupAnswer::NoName() : LookupAnswer::Failed();
}

void Work(const std::shared_ptr<LookupState>& state) {
  while (true) {
    Request request;
    {
      std::unique_lock<std::mutex> lock(state->mutex);
      // Stopping is checked before the queue, so a worker woken by the destructor leaves even if
      // requests remain.
      state->wake.wait(lock, [&] { return state->stopping || !state->waiting.empty(); });
      if (state->stopping)
        return;
      request = std::move(state->waiting.front());
      state->waiting.pop_front();
    }
    LookupAnswer answer = AskSystem(request.address);
    // This is taken before the stopping check, and the destructor sets stopping before it takes
    // the same lock. So a callback either finishes before the destructor returns, or sees stopping
    // and never runs.
    const std::lock_guard<std::mutex> handing(state->delivery);
    {
      const std::lock_guard<std::mutex> lock(state->mutex);
      if (state->stopping)
        return;
    }
    request.done(std::move(answer));
  }
}

class NameInfoLookup final : public IReverseLookup {
 public:
  // Each thread captures its own copy of state_, which is built before this body runs, so the
  // state lives as long as any worker does.
  NameInfoLookup() {
    for (int i = 0; i < kWorkers; ++i)
      std::thread([state = state_] { Work(state); }).detach();
  }
  ~NameInfoLookup() override {
    {
      const std::lock_guard<std::mutex> lock(state_->mutex);
      state_->stopping = true;
      state_->waiting.clear();
    }
    state_->wake.notify_all();
    // An answer being handed over finishes; no later one starts.
    const std::lock_guard<std::mutex> handing(state_->delivery);
  }
  void Start(const LookupAddress& address, Done done) override {
    {
      const std::lock_guard<std::mutex> lock(state_->mutex);
      state_->waiting.push_back(Request{address, std::move(done)});
    }
    state_->wake.notify_one();
  }

 private:
  std::shared_ptr<LookupState> state_ = std::make_shared<LookupState>();
};

// The static is set on the first call only, so Winsock starts at most once per process, however
// many lookups are made.
bool WinsockReady() {
  static const bool ready = [] {
    WSADATA data{};
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return ready;
}

}  // namespace

std::unique_ptr<IReverseLookup> MakeNameInfoLookup() {
  if (!WinsockReady())
    return nullptr;
  // Creating a thread can throw std::system_error; the lookup then comes back null, as for a
  // failed Winsock start.
  try {
    return std::make_unique<NameInfoLookup>();
  } catch (...) {
    return nullptr;
  }
}

}  // namespace halvane
