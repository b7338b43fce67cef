// Closing one TCP connection: the request made from a row's texts, and the helper program
// closing a real loopback connection (started without pkexec: the test's own rights stand in
// for those polkit gives).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/linux/close_request.h"
#include "platform/linux/helper_client.h"
#include "platform/linux/privileged_access.h"
#include "platform/linux/unique_fd.h"

namespace halvane {
namespace {

using helper::CloseConnectionRequest;
using helper::CloseConnectionResult;
using Address = std::array<std::uint8_t, 16>;

// Stands in for interface-name lookup: eth0 has index 2 and every other name gets 0, which the
// request code treats as an unknown interface.
std::uint32_t OnlyEth0(const std::string& name) {
  return name == "eth0" ? 2 : 0;
}

// The texts a connection row shows, and the request expected from them, or nullopt where the texts
// must be refused.
struct RequestCase {
  const char* what;
  ConnectionEndTexts ends;
  std::optional<CloseConnectionRequest> expected;
};

class CloseRequestOfTest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(CloseRequestOfTest, ReadsWhatTheTablesWriteAndNothingElse) {
  const RequestCase& c = GetParam();
  // The zone comes from the name function only for named zones; a numeric zone such as %9 is taken
  // as the index itself.
  EXPECT_EQ(CloseRequestOf(c.ends, OnlyEth0), c.expected);
}

// Sixteen-byte address arrays; an IPv4 address fills only the first four bytes and leaves the rest
// zero.
constexpr Address kLocal4 = {127, 0, 0, 1};
constexpr Address kRemote4 = {10, 1, 2, 3};
constexpr Address kLoopback6 = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
constexpr Address kLinkLocal6 = {0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
constexpr Address kDoc6 = {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2};

// A request lists family, local address and port, remote address and port, zone index and socket
// inode, in that order. Both ends may carry a zone only if it is the same one. Refused are zones
// on IPv4, a family mismatch, ports outside 1 to 65535 or with a sign, an empty or unspecified
// remote, an embedded NUL (a view of 11 bytes) and the short form 127.1.
INSTANTIATE_TEST_SUITE_P(
    Texts, CloseRequestOfTest,
    ::testing::Values(
        RequestCase{"IPv4",
                    {false, "127.0.0.1", "40000", "10.1.2.3", "80", 77},
                    CloseConnectionRequest{false, kLocal4, 40000, kRemote4, 80, 0, 77}},
        RequestCase{"IPv6 loopback",
                    {true, "::1", "1", "2001:db8::2", "65535", 5},
                    CloseConnectionRequest{true, kLoopback6, 1, kDoc6, 65535, 0, 5}},
        RequestCase{"link-local by name",
                    {true, "fe80::1%eth0", "5", "2001:db8::2", "6", 0},
                    CloseConnectionRequest{true, kLinkLocal6, 5, kDoc6, 6, 2, 0}},
        RequestCase{"link-local by index",
                    {true, "fe80::1%9", "5", "fe80::1%9", "6", 0},
                    CloseConnectionRequest{true, kLinkLocal6, 5, kLinkLocal6, 6, 9, 0}},
        RequestCase{
            "unknown interface", {true, "fe80::1%wlan7", "5", "2001:db8::2", "6", 0}, std::nullopt},
        RequestCase{
            "two different zones", {true, "fe80::1%eth0", "5", "fe80::1%9", "6", 0}, std::nullopt},
        RequestCase{"zone on an IPv4 text",
                    {false, "127.0.0.1%eth0", "5", "10.1.2.3", "6", 0},
                    std::nullopt},
        RequestCase{
            "IPv6 text on an IPv4 row", {false, "::1", "5", "10.1.2.3", "6", 0}, std::nullopt},
        RequestCase{"port 0", {false, "127.0.0.1", "0", "10.1.2.3", "6", 0}, std::nullopt},
        RequestCase{
            "port beyond 65535", {false, "127.0.0.1", "65536", "10.1.2.3", "6", 0}, std::nullopt},
        RequestCase{
            "port with a sign", {false, "127.0.0.1", "+5", "10.1.2.3", "6", 0}, std::nullopt},
        RequestCase{"empty remote (UDP)", {false, "127.0.0.1", "5", "", "", 0}, std::nullopt},
        RequestCase{
            "unspecified remote", {false, "127.0.0.1", "5", "0.0.0.0", "6", 0}, std::nullopt},
        RequestCase{"address with a NUL",
                    {false, std::string_view("127.0.0.1\0x", 11), "5", "10.1.2.3", "6", 0},
                    std::nullopt},
        RequestCase{"short IPv4 form", {false, "127.1", "5", "10.1.2.3", "6", 0}, std::nullopt}),
    [](const ::testing::TestParamInfo<RequestCase>& info) {
      // gtest test names may hold only letters, digits and underscores, so every other character
      // of the label becomes an underscore; IPv6 loopback turns into IPv6_loopback.
      std::string name;
      for (const char c : std::string(info.param.what))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// A connected pair over the loopback address of one family: the client end, the end the
// listener accepted, and the texts the tables show for the client end.
class LoopbackConnection {
 public:
  // Binds the listener to port 0 so the kernel picks a free port, reads that port back with
  // getsockname, then connects the client to it. On any failure it returns before accept, leaving
  // server_ closed so that Connected reports false.
  explicit LoopbackConnection(bool ipv6) : ipv6_(ipv6) {
    const int family = ipv6 ? AF_INET6 : AF_INET;
    listener_.reset(::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0));
    client_.reset(::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_storage address = Loopback();
    socklen_t length = sizeof address;
    if (::bind(listener_.get(), reinterpret_cast<sockaddr*>(&address), Size()) != 0 ||
        ::listen(listener_.get(), 1) != 0 ||
        ::getsockname(listener_.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::connect(client_.get(), reinterpret_cast<sockaddr*>(&address), Size()) != 0)
      return;
    server_.reset(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
  }

  bool Connected() const { return server_.IsOpen(); }
  int client() const { return client_.get(); }
  int server() const { return server_.get(); }

  // The client end as its row shows it, with its socket's inode.
  ConnectionEndTexts Texts() {
    local_ = EndOf(::getsockname, text_[0]);
    remote_ = EndOf(::getpeername, text_[1]);
    // The client socket's inode goes into the request, and the tests below expect a non-matching
    // inode to give kSocketChanged.
    struct stat status {};
    ::fstat(client_.get(), &status);
    return {ipv6_, text_[0], local_, text_[1], remote_, status.st_ino};
  }

 private:
  // sin_port and sin6_port stay zero from the value initialization, which is what makes bind
  // choose the port.
  sockaddr_storage Loopback() const {
    sockaddr_storage address{};
    if (ipv6_) {
      auto& in6 = reinterpret_cast<sockaddr_in6&>(address);
      in6.sin6_family = AF_INET6;
      in6.sin6_addr = in6addr_loopback;
    } else {
      auto& in4 = reinterpret_cast<sockaddr_in&>(address);
      in4.sin_family = AF_INET;
      in4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    }
    return address;
  }
  socklen_t Size() const { return ipv6_ ? sizeof(sockaddr_in6) : sizeof(sockaddr_in); }

  // The address text into `text`, the port as the result.
  template <typename GetName>
  std::string EndOf(GetName getName, std::string& text) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    getName(client_.get(), reinterpret_cast<sockaddr*>(&address), &length);
    char buffer[INET6_ADDRSTRLEN] = {};
    if (ipv6_) {
      const auto& in6 = reinterpret_cast<const sockaddr_in6&>(address);
      ::inet_ntop(AF_INET6, &in6.sin6_addr, buffer, sizeof buffer);
      text = buffer;
      return std::to_string(ntohs(in6.sin6_port));
    }
    const auto& in4 = reinterpret_cast<const sockaddr_in&>(address);
    ::inet_ntop(AF_INET, &in4.sin_addr, buffer, sizeof buffer);
    text = buffer;
    return std::to_string(ntohs(in4.sin_port));
  }

  bool ipv6_;
  UniqueFd listener_;
  UniqueFd client_;
  UniqueFd server_;
  std::string text_[2];
  std::string local_;
  std::string remote_;
};

// What the peer's next receive gives: 0 for data or an orderly end, else the error.
int PeerReceiveError(int fd) {
  char byte = 0;
  // MSG_DONTWAIT keeps the call from blocking. A peer with nothing queued gets EAGAIN and a reset
  // one gets ECONNRESET, while any byte or an orderly end returns 0.
  return ::recv(fd, &byte, 1, MSG_DONTWAIT) < 0 ? errno : 0;
}

class HelperClosesConnection : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // Destroying a socket needs root here, so the test is skipped rather than failed for other
    // users.
    if (::geteuid() != 0)
      GTEST_SKIP() << "closing a connection needs CAP_NET_ADMIN: run the test as root";
    // The helper program is spawned directly and must answer the greeting before PrivilegedAccess
    // takes ownership of the client.
    std::unique_ptr<HelperClient> client = HelperClient::Spawn({HALVANE_HELPER_PROGRAM});
    ASSERT_TRUE(client && client->Greet());
    access.Attach(std::move(client));
  }

  // Asks the helper to close the connection; skips the test where the kernel cannot.
  std::optional<CloseConnectionResult> Close(const ConnectionEndTexts& texts) {
    // Texts that form no request give nullopt without asking the helper, so they match no expected
    // result in the tests.
    const std::optional<CloseConnectionRequest> request = CloseRequestOf(texts, OnlyEth0);
    if (!request)
      return std::nullopt;
    return access.CloseConnection(*request);
  }

  PrivilegedAccess access;
};

TEST_P(HelperClosesConnection, ThePeerSeesAReset) {
  LoopbackConnection connection(GetParam());
  if (!connection.Connected())
    GTEST_SKIP() << "no loopback connection of this family here";
  const std::optional<CloseConnectionResult> result = Close(connection.Texts());
  // kUnsupported means this kernel cannot destroy sockets at all, so the test skips instead of
  // failing.
  if (result == CloseConnectionResult::kUnsupported)
    GTEST_SKIP() << "this kernel cannot destroy sockets (no CONFIG_INET_DIAG_DESTROY)";
  EXPECT_EQ(result, CloseConnectionResult::kClosed);
  // The accepted end learns of the close only through a reset.
  EXPECT_EQ(PeerReceiveError(connection.server()), ECONNRESET);
}

TEST_P(HelperClosesConnection, AnotherSocketOnTheSameEndsIsLeftAlone) {
  LoopbackConnection connection(GetParam());
  if (!connection.Connected())
    GTEST_SKIP() << "no loopback connection of this family here";
  ConnectionEndTexts texts = connection.Texts();
  texts.inode += 1;  // the socket the user saw was replaced by this one
  EXPECT_EQ(Close(texts), CloseConnectionResult::kSocketChanged);
  // EAGAIN shows that the accepted end still holds a live, idle connection.
  EXPECT_EQ(PeerReceiveError(connection.server()), EAGAIN);
}

TEST_P(HelperClosesConnection, EndsNoSocketHasAreNotFound) {
  LoopbackConnection connection(GetParam());
  if (!connection.Connected())
    GTEST_SKIP() << "no loopback connection of this family here";
  ConnectionEndTexts texts = connection.Texts();
  texts.remotePort = "1";  // nothing listens or connects there
  EXPECT_EQ(Close(texts), CloseConnectionResult::kNoSuchSocket);
  EXPECT_EQ(PeerReceiveError(connection.server()), EAGAIN);
}

// false runs each test over IPv4 and true over IPv6, named Ipv4 and Ipv6.
INSTANTIATE_TEST_SUITE_P(Families, HelperClosesConnection, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Ipv6" : "Ipv4";
                         });

}  // namespace
}  // namespace halvane
