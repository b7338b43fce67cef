/*
 * Serves reverse lookups with c-ares from one worker thread. Start may be called from any thread:
 * it queues the request under mutex_ and signals an eventfd. The worker's loop then takes the
 * queue, begins each request, polls the eventfd and the channel's sockets, and lets c-ares process
 * what is ready or timed out. Each begun request lives on the heap with a CallContext until the
 * callback that receives it frees both, and done runs on the worker thread. Once stopping_ is set,
 * callbacks call no done.
 */
#include "platform/linux/ares_reverse_lookup.h"

#include <ares.h>
#include <arpa/nameser.h>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "platform/linux/ptr_reply.h"
#include "platform/linux/unique_fd.h"

namespace halvane {
namespace {

// Upper bound handed to ares_timeout, so one poll waits at most a second.
constexpr int kLongestWaitMs = 1000;
// The c-ares lookups order for ares_gethostbyaddr: the hosts file only, so DNS is asked only
// through Query's PTR query.
constexpr char kHostsFileOnly[] = "f";

struct Request {
  LookupAddress address;
  IReverseLookup::Done done;
};

class AresReverseLookup final : public IReverseLookup {
 public:
  // Owns the channel from here on; the thread starts in the body, once every member it reads is
  // built.
  AresReverseLookup(ares_channel channel, UniqueFd wake, bool hostsFile)
      : channel_(channel), wake_(std::move(wake)), hostsFile_(hostsFile) {
    thread_ = std::thread([this] { Run(); });
  }
  // The flag is set before the wake so the worker's loop ends after its poll returns; join returns
  // after ares_destroy.
  ~AresReverseLookup() override {
    stopping_ = true;
    Wake();
    thread_.join();
  }

  void Start(const LookupAddress& address, Done done) override {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      waiting_.push_back(Request{address, std::move(done)});
    }
    Wake();
  }

 private:
  // Adds 1 to the eventfd counter so poll sees it readable.
  void Wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wake_.get(), &one, sizeof one);
  }

  void Run() {
    while (!stopping_) {
      TakeWaiting();
      WaitAndProcess();
    }
    // Every query still open ends here, its callback told ARES_EDESTRUCTION: no answer.
    ares_destroy(channel_);
  }

  // Swapping keeps the lock short, and Begin runs without it, so a done that calls Start can take
  // the lock.
  void TakeWaiting() {
    std::deque<Request> taken;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      taken.swap(waiting_);
    }
    for (Request& request : taken)
      Begin(new Request(std::move(request)));
  }

  // HostsAnswered turns a hosts-file miss into the DNS query; the address is 16 bytes for IPv6, 4
  // otherwise.
  void Begin(Request* request) {
    if (!hostsFile_)
      return Query(request);
    const bool v6 = request->address.ipv6;
    ares_gethostbyaddr(channel_, request->address.bytes.data(), v6 ? 16 : 4,
                       v6 ? AF_INET6 : AF_INET, &AresReverseLookup::HostsAnswered,
                       Context(request));
  }

  void Query(Request* request) {
    const std::string name = ReverseLookupName(request->address);
    ares_query(channel_, name.c_str(), ns_c_in, ns_t_ptr, &AresReverseLookup::DnsAnswered,
               Context(request));
  }

  struct CallContext {
    AresReverseLookup* self;
    Request* request;
  };
  // Freed by the callback that takes it.
  void* Context(Request* request) { return new CallContext{this, request}; }

  // Both allocations are freed on return unless the request is released to Query, which gives it a
  // new context.
  static void HostsAnswered(void* arg, int status, int, hostent* host) {
    std::unique_ptr<CallContext> context(static_cast<CallContext*>(arg));
    std::unique_ptr<Request> request(context->request);
    if (status == ARES_EDESTRUCTION || context->self->stopping_)
      return;
    if (status == ARES_SUCCESS && host != nullptr && host->h_name != nullptr) {
      request->done(LookupAnswer::Named(host->h_name, kHostsFileTtlSeconds));
      return;
    }
    context->self->Query(request.release());
  }

  // Any reply with bytes goes to ReadPtrReply; without one, not-found and no-data mean no name,
  // and other statuses mean a failure.
  static void DnsAnswered(void* arg, int status, int, unsigned char* reply, int length) {
    std::unique_ptr<CallContext> context(static_cast<CallContext*>(arg));
    std::unique_ptr<Request> request(context->request);
    if (status == ARES_EDESTRUCTION || context->self->stopping_)
      return;
    if (reply != nullptr && length > 0) {
      request->done(
          ReadPtrReply(std::span<const std::uint8_t>(reply, static_cast<std::size_t>(length))));
      return;
    }
    const bool noName = status == ARES_ENOTFOUND || status == ARES_ENODATA;
    request->done(noName ? LookupAnswer::NoName() : LookupAnswer::Failed());
  }

  void WaitAndProcess() {
    ares_socket_t sockets[ARES_GETSOCK_MAXNUM];
    const int bits = ares_getsock(channel_, sockets, ARES_GETSOCK_MAXNUM);
    // The eventfd is always entry 0; each c-ares socket follows with the events getsock asks for.
    std::vector<pollfd> polled{{wake_.get(), POLLIN, 0}};
    for (int i = 0; i < ARES_GETSOCK_MAXNUM; ++i) {
      const short events = static_cast<short>((ARES_GETSOCK_READABLE(bits, i) ? POLLIN : 0) |
                                              (ARES_GETSOCK_WRITABLE(bits, i) ? POLLOUT : 0));
      if (events != 0)
        polled.push_back({sockets[i], events, 0});
    }
    timeval longest{0, kLongestWaitMs * 1000};
    timeval left{};
    const timeval* wait = ares_timeout(channel_, &longest, &left);
    // The sooner of the next query timeout and the 1 s cap; 0.4 ms left gives 0, which max raises
    // to 1.
    const int waitMs = static_cast<int>(wait->tv_sec * 1000 + wait->tv_usec / 1000);
    if (poll(polled.data(), polled.size(), std::max(waitMs, 1)) < 0)
      return;
    if ((polled[0].revents & POLLIN) != 0) {
      std::uint64_t count = 0;
      [[maybe_unused]] const ssize_t got = read(wake_.get(), &count, sizeof count);
    }
    bool any = false;
    for (std::size_t i = 1; i < polled.size(); ++i) {
      const short ready = polled[i].revents;
      if (ready == 0)
        continue;
      any = true;
      // Errors and hang-ups count as readable so c-ares reads the socket and sees the failure.
      const bool readable = (ready & (POLLIN | POLLERR | POLLHUP)) != 0;
      const bool writable = (ready & POLLOUT) != 0;
      ares_process_fd(channel_, readable ? polled[i].fd : ARES_SOCKET_BAD,
                      writable ? polled[i].fd : ARES_SOCKET_BAD);
    }
    if (!any)
      ares_process_fd(channel_, ARES_SOCKET_BAD, ARES_SOCKET_BAD);  // the timeouts
  }

  ares_channel channel_;
  UniqueFd wake_;
  const bool hostsFile_;
  std::atomic<bool> stopping_ = false;
  std::mutex mutex_;
  std::deque<Request> waiting_;
  std::thread thread_;
};

// A function-local static runs the library's setup once per process and keeps its result, failure
// included.
bool LibraryReady() {
  static const bool ready = ares_library_init(ARES_LIB_INIT_ALL) == ARES_SUCCESS;
  return ready;
}

ares_channel NewChannel(const AresLookupSettings& settings) {
  ares_options options{};
  options.timeout = settings.timeoutMs;
  options.tries = settings.tries;
  options.lookups = const_cast<char*>(kHostsFileOnly);
  int mask = ARES_OPT_TIMEOUTMS | ARES_OPT_TRIES | ARES_OPT_LOOKUPS;
  if (!settings.servers.empty()) {
    // Given servers: none from the system's configuration.
    options.servers = nullptr;
    options.nservers = 0;
    mask |= ARES_OPT_SERVERS;
  }
  ares_channel channel = nullptr;
  if (ares_init_options(&channel, &options, mask) != ARES_SUCCESS)
    return nullptr;
  // The list is set after init; on failure the channel is destroyed here, since nothing else owns
  // it yet.
  if (!settings.servers.empty() &&
      ares_set_servers_ports_csv(channel, settings.servers.c_str()) != ARES_SUCCESS) {
    ares_destroy(channel);
    return nullptr;
  }
  return channel;
}

}  // namespace

std::unique_ptr<IReverseLookup> MakeAresReverseLookup(const AresLookupSettings& settings) {
  if (!LibraryReady())
    return nullptr;
  UniqueFd wake(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
  if (!wake.IsOpen())
    return nullptr;
  ares_channel channel = NewChannel(settings);
  if (channel == nullptr)
    return nullptr;
  // If the object or its thread cannot be built, the channel is destroyed here; the eventfd closes
  // with UniqueFd.
  try {
    return std::make_unique<AresReverseLookup>(channel, std::move(wake), settings.hostsFile);
  } catch (...) {
    ares_destroy(channel);
    return nullptr;
  }
}

}  // namespace halvane
