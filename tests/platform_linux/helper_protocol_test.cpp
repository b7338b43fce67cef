/*
 * Checks the helper's wire format and its request handling without starting a helper: requests and
 * replies are encoded into length-prefixed frames, their bodies decoded back, and hostile bodies
 * mapped to specific HelperError values. HelperSession is driven through FakeHelperSystem, which
 * records each authorization question, owners read, end and close it receives. This shows that
 * nothing runs before a hello of the right version and that bad values are refused before anyone
 * is asked. ServedPair runs ServeRequests on a thread over a socket pair to check reply order and
 * how the idle timeout and broken frames end the loop.
 */
#include "platform/linux/helper_protocol.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/linux/helper_session.h"
#include "platform/linux/stream_io.h"

namespace halvane::helper {
namespace {

// Each value becomes one byte; the callers pass only 0 to 255.
std::vector<std::byte> Bytes(std::initializer_list<int> values) {
  std::vector<std::byte> bytes;
  for (int v : values)
    bytes.push_back(static_cast<std::byte>(v));
  return bytes;
}

std::vector<std::byte> BodyOf(const std::vector<std::byte>& frame) {
  // Drops the frame header, so the frame must hold at least kFrameHeaderSize bytes.
  return {frame.begin() + kFrameHeaderSize, frame.end()};
}

// An end-process body with any path bytes.
std::vector<std::byte> EndProcessBody(std::uint32_t pid, const std::string& path) {
  // The encoder does not validate, so this gives bodies with bad pids or paths for the decoder to
  // catch. The start time is fixed at 1234.
  return BodyOf(EncodeRequest(EndProcessRequest{pid, 1234, path}));
}

using Address = std::array<std::uint8_t, 16>;
// Addresses take 16 bytes. IPv4 ones fill the first four and leave the rest zero, which the
// decoder requires.
constexpr Address kLoopback4 = {127, 0, 0, 1};
constexpr Address kOther4 = {192, 0, 2, 7};
constexpr Address kLoopback6 = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
constexpr Address kLinkLocal6 = {0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9};
constexpr Address kGlobal6 = {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5};

CloseConnectionRequest Close4(Address local, std::uint16_t localPort, Address remote,
                              std::uint16_t remotePort) {
  // The last field is 4711 in every built request. A 0 there is also valid, as the "no file stands
  // for the socket" case shows.
  return {false, local, localPort, remote, remotePort, 0, 4711};
}

CloseConnectionRequest Close6(Address local, Address remote, std::uint32_t interfaceIndex) {
  // Ports are fixed at 40000 to 443, so only the addresses and the interface vary.
  return {true, local, 40000, remote, 443, interfaceIndex, 4711};
}

// A close-connection body as the protocol lays it out, with any family byte.
std::vector<std::byte> CloseBodyWithFamily(int family) {
  std::vector<std::byte> body = BodyOf(EncodeRequest(Close4(kLoopback4, 1, kOther4, 2)));
  // The two kind bytes come first, so byte 2 is the family; overwriting it leaves the rest of the
  // body intact.
  body[2] = static_cast<std::byte>(family);
  return body;
}

TEST(HelperProtocolTest, RequestsSurviveTheRoundTrip) {
  const std::vector<Request> requests = {
      HelloRequest{1},
      OwnersRequest{},
      EndProcessRequest{4242, 987654321, "/usr/sbin/sshd"},
      Close4(kLoopback4, 65535, kOther4, 1),
      Close6(kLinkLocal6, kGlobal6, 3),
      CloseConnectionRequest{true, kGlobal6, 80, kLoopback6, 5, 0, ~std::uint64_t{0}}};
  for (const Request& request : requests) {
    const std::vector<std::byte> frame = EncodeRequest(request);
    ASSERT_GE(frame.size(), kFrameHeaderSize);
    // The header is the frame's first four bytes, and the length it gives must be exactly the rest
    // of the frame.
    EXPECT_EQ(FrameBodyLength(std::span<const std::byte, kFrameHeaderSize>(frame.data(), 4)),
              frame.size() - kFrameHeaderSize);
    const auto decoded = DecodeRequest(BodyOf(frame));
    ASSERT_TRUE(std::holds_alternative<Request>(decoded));
    EXPECT_EQ(std::get<Request>(decoded), request);
  }
}

TEST(HelperProtocolTest, RepliesSurviveTheRoundTrip) {
  OwnersReply owners;
  owners.complete = true;
  // Extremes: an all-ones first field, and pids 1 and kMaxPid.
  owners.sockets = {{12345, 1}, {~std::uint64_t{0}, kMaxPid}};
  owners.processes = {{1, 5, "systemd", "/usr/lib/systemd/systemd"},
                      {77, 0, "名字 (x)", std::string("/tmp/a\nb", 8)}};
  const std::vector<Reply> replies = {HelloReply{1},
                                      owners,
                                      OwnersReply{},
                                      EndResultReply{EndProcessResult::kProgramChanged},
                                      CloseResultReply{CloseConnectionResult::kSocketChanged},
                                      CloseResultReply{CloseConnectionResult::kUnsupported},
                                      EndResultReply{EndProcessResult::kNotAuthorized},
                                      CloseResultReply{CloseConnectionResult::kNotAuthorized},
                                      ErrorReply{HelperError::kBadValue}};
  for (const Reply& reply : replies) {
    const std::optional<Reply> decoded = DecodeReply(BodyOf(EncodeReply(reply)));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, reply);
  }
}

// A body the decoder must refuse, and the error it must give. kMalformed means the layout is
// wrong; kBadValue means the layout holds but a value is out of range.
struct HostileRequest {
  const char* what;
  std::vector<std::byte> body;
  HelperError expected;
};

TEST(HelperProtocolTest, HostileRequestsGetAnError) {
  // One byte over the limit: kMaxPathBytes + 1 bytes in all, while a path of exactly kMaxPathBytes
  // is accepted below.
  const std::string longPath = "/" + std::string(kMaxPathBytes, 'a');
  const std::vector<HostileRequest> cases = {
      {"empty body", {}, HelperError::kMalformed},
      {"half a kind", Bytes({1}), HelperError::kMalformed},
      {"unknown kind", Bytes({9, 0}), HelperError::kUnknownRequest},
      {"a reply kind sent as request", Bytes({1, 0x80, 1, 0}), HelperError::kUnknownRequest},
      {"hello without version", Bytes({1, 0}), HelperError::kMalformed},
      {"hello with extra bytes", Bytes({1, 0, 1, 0, 0}), HelperError::kMalformed},
      {"owners with extra bytes", Bytes({2, 0, 0}), HelperError::kMalformed},
      {"end process cut short", Bytes({3, 0, 5, 0, 0, 0, 1}), HelperError::kMalformed},
      {"path count beyond the body", Bytes({3, 0, 5, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 9, 0, '/'}),
       HelperError::kMalformed},
      {"pid 0", EndProcessBody(0, "/bin/x"), HelperError::kBadValue},
      {"pid 1", EndProcessBody(1, "/bin/x"), HelperError::kBadValue},
      {"pid -1", EndProcessBody(0xffffffffu, "/bin/x"), HelperError::kBadValue},
      {"pid above the kernel's limit", EndProcessBody(kMaxPid + 1, "/bin/x"),
       HelperError::kBadValue},
      {"empty path", EndProcessBody(42, ""), HelperError::kBadValue},
      {"relative path", EndProcessBody(42, "bin/x"), HelperError::kBadValue},
      {"path with NUL", EndProcessBody(42, std::string("/bin/x\0y", 8)), HelperError::kBadValue},
      {"path with newline", EndProcessBody(42, "/bin/x\ny"), HelperError::kBadValue},
      {"path with escape", EndProcessBody(42, "/bin/\x1b[31m"), HelperError::kBadValue},
      {"path with ..", EndProcessBody(42, "/usr/../bin/x"), HelperError::kBadValue},
      {"path ending in ..", EndProcessBody(42, "/usr/.."), HelperError::kBadValue},
      {"path with .", EndProcessBody(42, "/usr/./x"), HelperError::kBadValue},
      {"path too long", EndProcessBody(42, longPath), HelperError::kBadValue},
      {"close cut short", Bytes({4, 0, 4, 127, 0, 0, 1}), HelperError::kMalformed},
      {"close with a trailing byte",
       [] {
         // A complete close body with one byte too many must be malformed, not read as a request
         // that ignores the extra byte.
         std::vector<std::byte> body = BodyOf(EncodeRequest(Close4(kLoopback4, 1, kOther4, 2)));
         body.push_back(std::byte{0});
         return body;
       }(),
       HelperError::kMalformed},
      {"close of family 0", CloseBodyWithFamily(0), HelperError::kBadValue},
      {"close of family 5", CloseBodyWithFamily(5), HelperError::kBadValue},
      {"close of family AF_INET6 (10)", CloseBodyWithFamily(10), HelperError::kBadValue},
      {"local port 0", BodyOf(EncodeRequest(Close4(kLoopback4, 0, kOther4, 80))),
       HelperError::kBadValue},
      {"remote port 0", BodyOf(EncodeRequest(Close4(kLoopback4, 80, kOther4, 0))),
       HelperError::kBadValue},
      {"local address 0.0.0.0", BodyOf(EncodeRequest(Close4({}, 80, kOther4, 80))),
       HelperError::kBadValue},
      {"remote address ::", BodyOf(EncodeRequest(Close6(kGlobal6, {}, 0))), HelperError::kBadValue},
      {"IPv4 address with bytes beyond four",
       BodyOf(EncodeRequest(Close4(kLoopback6, 80, kOther4, 80))), HelperError::kBadValue},
      {"IPv4 with an interface",
       BodyOf(EncodeRequest(CloseConnectionRequest{false, kLoopback4, 1, kOther4, 2, 1, 0})),
       HelperError::kBadValue},
      {"global IPv6 with an interface", BodyOf(EncodeRequest(Close6(kGlobal6, kLoopback6, 2))),
       HelperError::kBadValue},
  };
  // Every case must decode to its error, never to a request.
  for (const HostileRequest& c : cases) {
    const auto decoded = DecodeRequest(c.body);
    ASSERT_TRUE(std::holds_alternative<HelperError>(decoded)) << c.what;
    EXPECT_EQ(std::get<HelperError>(decoded), c.expected) << c.what;
  }
}

TEST(HelperProtocolTest, PathsTheKernelGivesAreAccepted) {
  const std::vector<std::string> paths = {"/usr/bin/python3.11", "/opt/my app/bin/a..b",
                                          "/x/.hidden", "/home/用户/程序",
                                          "/" + std::string(kMaxPathBytes - 1, 'a')};
  for (const std::string& path : paths)
    EXPECT_TRUE(IsValidEndProcess({4242, 1, path})) << path;
  // kMaxPid and 2 are the highest and lowest pids that pass, since 0 and 1 are refused.
  EXPECT_TRUE(IsValidEndProcess({kMaxPid, 1, "/bin/x"}));
  EXPECT_TRUE(IsValidEndProcess({2, 1, "/bin/x"}));
}

TEST(HelperProtocolTest, ConnectionsTheTablesShowAreAccepted) {
  // An interface may be named only when an end is link-local; IPv4 or global IPv6 with an
  // interface is refused above.
  const std::vector<std::pair<const char*, CloseConnectionRequest>> cases = {
      {"loopback IPv4", Close4(kLoopback4, 40000, kLoopback4, 8080)},
      {"highest ports", Close4(kOther4, 65535, kLoopback4, 65535)},
      {"IPv6 without interface", Close6(kGlobal6, kLoopback6, 0)},
      {"link-local local end with its interface", Close6(kLinkLocal6, kGlobal6, 7)},
      {"link-local remote end with its interface", Close6(kGlobal6, kLinkLocal6, 7)},
      {"no file stands for the socket", {false, kLoopback4, 1, kOther4, 2, 0, 0}},
  };
  for (const auto& [what, request] : cases)
    EXPECT_TRUE(IsValidCloseConnection(request)) << what;
}

TEST(HelperProtocolTest, RepliesWithCountsBeyondTheirBodyAreRefused) {
  // Owners reply: complete, then a socket count of 2^32-1 with no sockets behind it.
  EXPECT_FALSE(DecodeReply(Bytes({0x02, 0x80, 1, 0xff, 0xff, 0xff, 0xff})));
  // No sockets, then a process count of 2^32-1.
  EXPECT_FALSE(DecodeReply(Bytes({0x02, 0x80, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff})));
  // A complete flag that is neither 0 nor 1; a result code beyond the known ones.
  EXPECT_FALSE(DecodeReply(Bytes({0x02, 0x80, 2, 0, 0, 0, 0, 0, 0, 0, 0})));
  EXPECT_FALSE(DecodeReply(Bytes({0x03, 0x80, 9, 0})));
  EXPECT_FALSE(DecodeReply(Bytes({0x04, 0x80, 6, 0})));
  // Trailing bytes, a short hello, an unknown kind.
  EXPECT_FALSE(DecodeReply(Bytes({0x01, 0x80, 1, 0, 0})));
  EXPECT_FALSE(DecodeReply(Bytes({0x01, 0x80, 1})));
  EXPECT_FALSE(DecodeReply(Bytes({0x07, 0x80})));
  EXPECT_FALSE(DecodeReply({}));
}

// Every Authorize gives the same answer, allowed, and every end or close succeeds; what each call
// received is kept in a list or count to check afterwards.
class FakeHelperSystem : public IHelperSystem {
 public:
  bool Authorize(GuardedAction action) override {
    asked.push_back(action);
    return allowed;
  }
  OwnersReply ReadOwners() override {
    ++ownerReads;
    return owners;
  }
  EndProcessResult EndProcess(const EndProcessRequest& request) override {
    ended.push_back(request);
    return EndProcessResult::kEnded;
  }
  CloseConnectionResult CloseConnection(const CloseConnectionRequest& request) override {
    closed.push_back(request);
    return CloseConnectionResult::kClosed;
  }
  // One socket owned by pid 7 and the facts for that process.
  OwnersReply owners{true, {{99, 7}}, {{7, 3, "nginx", "/usr/sbin/nginx"}}};
  bool allowed = true;
  std::vector<GuardedAction> asked;
  int ownerReads = 0;
  std::vector<EndProcessRequest> ended;
  std::vector<CloseConnectionRequest> closed;
};

TEST(HelperSessionTest, NothingIsDoneBeforeAHelloOfTheRightVersion) {
  FakeHelperSystem system;
  HelperSession session(system);
  const auto answer = [&](const Request& r) { return session.Answer(BodyOf(EncodeRequest(r))); };

  EXPECT_EQ(answer(OwnersRequest{}), Reply(ErrorReply{HelperError::kHelloNeeded}));
  EXPECT_EQ(answer(EndProcessRequest{42, 1, "/bin/x"}),
            Reply(ErrorReply{HelperError::kHelloNeeded}));
  EXPECT_EQ(answer(Close4(kLoopback4, 1, kOther4, 2)),
            Reply(ErrorReply{HelperError::kHelloNeeded}));
  EXPECT_EQ(answer(HelloRequest{kProtocolVersion - 1}),
            Reply(ErrorReply{HelperError::kUnsupportedVersion}));
  // A hello of the wrong version leaves the session still waiting for a hello.
  EXPECT_EQ(answer(OwnersRequest{}), Reply(ErrorReply{HelperError::kHelloNeeded}));
  // None of the refused requests reached the system.
  EXPECT_EQ(system.ownerReads, 0);
  EXPECT_TRUE(system.ended.empty());
  EXPECT_TRUE(system.closed.empty());

  EXPECT_EQ(answer(HelloRequest{kProtocolVersion}), Reply(HelloReply{kProtocolVersion}));
  EXPECT_EQ(answer(OwnersRequest{}), Reply(system.owners));
  // A bad request in between is answered and the session goes on.
  EXPECT_EQ(session.Answer(EndProcessBody(1, "/bin/x")), Reply(ErrorReply{HelperError::kBadValue}));
  EXPECT_EQ(answer(EndProcessRequest{42, 1, "/bin/x"}),
            Reply(EndResultReply{EndProcessResult::kEnded}));
  // Only the valid end request reached the system; the bad one before it did not.
  EXPECT_THAT(system.ended, testing::ElementsAre(EndProcessRequest{42, 1, "/bin/x"}));
  EXPECT_EQ(session.Answer(CloseBodyWithFamily(0)), Reply(ErrorReply{HelperError::kBadValue}));
  EXPECT_EQ(answer(Close6(kLinkLocal6, kGlobal6, 3)),
            Reply(CloseResultReply{CloseConnectionResult::kClosed}));
  EXPECT_THAT(system.closed, testing::ElementsAre(Close6(kLinkLocal6, kGlobal6, 3)));
}

TEST(HelperSessionTest, ChangesWaitForTheirOwnAuthorization) {
  FakeHelperSystem system;
  system.allowed = false;
  HelperSession session(system);
  const auto answer = [&](const Request& r) { return session.Answer(BodyOf(EncodeRequest(r))); };
  ASSERT_EQ(answer(HelloRequest{}), Reply(HelloReply{}));

  // Reading owners needs no authorization, so only the two changes appear in asked.
  EXPECT_EQ(answer(OwnersRequest{}), Reply(system.owners));
  EXPECT_EQ(answer(EndProcessRequest{42, 1, "/bin/x"}),
            Reply(EndResultReply{EndProcessResult::kNotAuthorized}));
  EXPECT_EQ(answer(Close4(kLoopback4, 1, kOther4, 2)),
            Reply(CloseResultReply{CloseConnectionResult::kNotAuthorized}));
  EXPECT_THAT(system.asked,
              testing::ElementsAre(GuardedAction::kEndProcess, GuardedAction::kCloseConnection));
  EXPECT_TRUE(system.ended.empty());
  EXPECT_TRUE(system.closed.empty());
  // A bad request is refused before anyone is asked.
  EXPECT_EQ(session.Answer(EndProcessBody(1, "/bin/x")), Reply(ErrorReply{HelperError::kBadValue}));
  // Still two: the bad request never reached Authorize.
  EXPECT_EQ(system.asked.size(), 2u);
}

// Serves the requests written into one end of a socket pair on a thread of its own.
class ServedPair {
 public:
  // One socket end serves as both input and output of ServeRequests. If socketpair fails, no
  // thread starts and Finish finds nothing to join.
  explicit ServedPair(IHelperSystem& system, std::chrono::milliseconds idle = kIdleTimeout) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
      return;
    client_ = ends[0];
    server_ = ends[1];
    thread_ = std::thread(
        [this, &system, idle] { end_ = ServeRequests(server_, server_, system, idle); });
  }
  ~ServedPair() {
    // Shutting the client's write half first gives the server end of input; without it the join
    // would wait for the idle timeout.
    CloseInput();
    Finish();
    ::close(client_);
  }
  void Write(const std::vector<std::byte>& bytes) const { ASSERT_TRUE(WriteFully(client_, bytes)); }
  void CloseInput() const { ::shutdown(client_, SHUT_WR); }
  std::optional<Reply> ReadReply() const {
    std::array<std::byte, kFrameHeaderSize> header{};
    if (ReadFully(client_, header) < header.size())
      return std::nullopt;
    std::vector<std::byte> body(FrameBodyLength(header));
    if (ReadFully(client_, body) < body.size())
      return std::nullopt;
    return DecodeReply(body);
  }
  // Joins the server thread, then closes its end so client reads see end of stream. A second call
  // finds the thread joined and server_ at -1.
  ServeEnd Finish() {
    if (thread_.joinable())
      thread_.join();
    ::close(server_);
    server_ = -1;
    return end_;
  }

 private:
  int client_ = -1;
  int server_ = -1;
  // Kept only when no thread ran.
  ServeEnd end_ = ServeEnd::kInputClosed;
  std::thread thread_;
};

TEST(ServeRequestsTest, AnswersInOrderUntilTheInputCloses) {
  FakeHelperSystem system;
  ServedPair pair(system);
  pair.Write(EncodeRequest(HelloRequest{}));
  // A frame with a length of 2 and the unknown kind 9. Its error reply comes in order and serving
  // goes on.
  pair.Write(Bytes({2, 0, 0, 0, 9, 0}));  // an unknown request of two bytes
  pair.Write(EncodeRequest(OwnersRequest{}));
  EXPECT_EQ(pair.ReadReply(), Reply(HelloReply{}));
  EXPECT_EQ(pair.ReadReply(), Reply(ErrorReply{HelperError::kUnknownRequest}));
  EXPECT_EQ(pair.ReadReply(), Reply(system.owners));
  pair.CloseInput();
  EXPECT_EQ(pair.Finish(), ServeEnd::kInputClosed);
}

TEST(ServeRequestsTest, EndsWhenNoRequestComesWithinTheIdleTime) {
  FakeHelperSystem system;
  ServedPair pair(system, std::chrono::milliseconds(200));
  pair.Write(EncodeRequest(HelloRequest{}));
  EXPECT_EQ(pair.ReadReply(), Reply(HelloReply{}));
  // With 200 ms of idle time and nothing more sent, the loop ends by itself and Finish returns
  // kIdle.
  EXPECT_EQ(pair.Finish(), ServeEnd::kIdle);
  // The program sees the helper gone.
  EXPECT_FALSE(pair.ReadReply());
}

TEST(ServeRequestsTest, BrokenFramesEndTheConversation) {
  const std::vector<std::pair<const char*, std::vector<std::byte>>> cases = {
      {"half a header", Bytes({4, 0})},
      {"a body cut short", Bytes({8, 0, 0, 0, 2, 0})},
      {"a frame longer than any request", Bytes({0x01, 0x20, 0, 0})},
      {"a length of 4 GiB", Bytes({0xff, 0xff, 0xff, 0xff})},
  };
  for (const auto& [what, bytes] : cases) {
    FakeHelperSystem system;
    ServedPair pair(system);
    pair.Write(bytes);
    pair.CloseInput();
    // A broken frame gets no reply, and the loop stops with kBrokenFrame.
    EXPECT_EQ(pair.Finish(), ServeEnd::kBrokenFrame) << what;
    EXPECT_FALSE(pair.ReadReply()) << what;
  }
}

}  // namespace
}  // namespace halvane::helper
