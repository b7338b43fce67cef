/*
 * Runs a UDP name server on a loopback port that the kernel picks, serving on its own thread so
 * that a test can script replies while resolution runs in the same process. The test fills the
 * behaviour table through Set or AnswerEveryQuestion. The serving thread polls the socket, and
 * Receive parses each query, records its name, picks a behaviour and queues a reply with a send
 * time. The loop then sends each queued reply whose time has come. The destructor raises stop_ and
 * joins, so one 5 ms poll bounds how long it waits.
 */
#pragma once
// A name server of the test's own on 127.0.0.1, a port the system chose: it answers PTR
// questions as the test says, by the question's name, on a thread of its own.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/unique_fd.h"
#include "support/dns_message.h"

namespace halvane::testing_linux {

// What to send for one question name. Name answers with one record holding the given target and
// ttl. NxDomain and ServFail send that rcode with no records, and Silent sends nothing. delay
// postpones the reply. A default-constructed value is Silent, which Receive uses for a name with
// no entry.
struct DnsBehaviour {
  enum class Kind { Name, NxDomain, ServFail, Silent };
  Kind kind = Kind::Silent;
  std::string name = {};
  std::uint32_t ttl = 300;
  std::chrono::milliseconds delay{0};
};

class DnsResponder {
 public:
  DnsResponder() : socket_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // If bind fails, port_ stays 0 and no thread starts, so the destructor finds nothing to join.
    if (bind(socket_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
      return;
    socklen_t length = sizeof address;
    // The socket is bound to port 0, so the chosen port is only known by asking the socket.
    getsockname(socket_.get(), reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~DnsResponder() {
    stop_ = true;
    if (thread_.joinable())
      thread_.join();
  }

  // c-ares' list of servers: this one only.
  std::string Servers() const { return "127.0.0.1:" + std::to_string(port_); }
  void Set(const std::string& question, DnsBehaviour behaviour) {
    const std::lock_guard<std::mutex> lock(mutex_);
    behaviours_[question] = std::move(behaviour);
  }
  // Every question without a behaviour of its own is answered with a name made from it.
  void AnswerEveryQuestion() { answerEvery_ = true; }
  // Every question asked so far, in order.
  std::vector<std::string> Asked() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return asked_;
  }

 private:
  struct Due {
    std::chrono::steady_clock::time_point at;
    test_support::DnsBytes reply;
    sockaddr_in to;
  };

  // The queue of due replies lives only on this thread, so it needs no lock. A delayed reply goes
  // out at most about one 5 ms poll after its time. erase returns the next element, which keeps
  // the iteration valid while sending.
  void Serve() {
    std::vector<Due> due;
    while (!stop_) {
      pollfd polled{socket_.get(), POLLIN, 0};
      if (poll(&polled, 1, 5) > 0)
        Receive(due);
      const auto now = std::chrono::steady_clock::now();
      for (auto it = due.begin(); it != due.end();) {
        if (it->at > now) {
          ++it;
          continue;
        }
        sendto(socket_.get(), it->reply.data(), it->reply.size(), 0,
               reinterpret_cast<const sockaddr*>(&it->to), sizeof it->to);
        it = due.erase(it);
      }
    }
  }

  void Receive(std::vector<Due>& due) {
    test_support::DnsBytes query(4096);
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const ssize_t got = recvfrom(socket_.get(), query.data(), query.size(), 0,
                                 reinterpret_cast<sockaddr*>(&from), &length);
    test_support::DnsQuestion question;
    if (got <= 0)
      return;
    query.resize(static_cast<std::size_t>(got));
    if (!test_support::ReadDnsQuestion(query, question))
      return;
    DnsBehaviour behaviour;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      asked_.push_back(question.name);
      // An explicit behaviour wins over AnswerEveryQuestion. With neither, the default Silent
      // leaves the question unanswered. For a question named x, the generated answer's target is
      // host.x.
      if (const auto known = behaviours_.find(question.name); known != behaviours_.end())
        behaviour = known->second;
      else if (answerEvery_)
        behaviour = {.kind = DnsBehaviour::Kind::Name, .name = "host." + question.name};
    }
    using Kind = DnsBehaviour::Kind;
    if (behaviour.kind == Kind::Silent)
      return;
    std::uint16_t rcode = 0;
    std::vector<test_support::DnsRecord> records;
    if (behaviour.kind == Kind::NxDomain)
      rcode = test_support::kRcodeNxDomain;
    else if (behaviour.kind == Kind::ServFail)
      rcode = test_support::kRcodeServFail;
    else
      records.push_back({.ttl = behaviour.ttl, .target = behaviour.name});
    // The reply carries the query's id and name and goes back to the address it came from.
    due.push_back({std::chrono::steady_clock::now() + behaviour.delay,
                   test_support::DnsReply(question.id, question.name, rcode, records), from});
  }

  UniqueFd socket_;
  std::uint16_t port_ = 0;
  // Atomic because the destructor writes it while Serve reads it on the other thread.
  std::atomic<bool> stop_ = false;
  std::mutex mutex_;
  std::map<std::string, DnsBehaviour> behaviours_;
  std::vector<std::string> asked_;
  bool answerEvery_ = false;
  std::thread thread_;
};

}  // namespace halvane::testing_linux
