/*
 * Checks that PortServices turns a services-database text into a lookup from port and transport to
 * service name. Lines it cannot use are skipped, and a missing or empty database names nothing.
 */
#include "snapshot/port_services.h"

#include <gtest/gtest.h>

namespace halvane {
namespace {

TEST(PortServicesTest, NamesPortsByProtocolFromTheDatabase) {
  // The database text mixes comments, trailing comments, a CRLF ending, aliases and a second name
  // for port 80. It also has an sctp-only entry, a port above 65535, a line without a slash, a
  // line whose name starts with a control byte, and blank lines.
  const PortServices services(
      "# Network services, Internet style\n"
      "ssh\t\t22/tcp\t\t\t\t# SSH Remote Login Protocol\n"
      "domain\t\t53/tcp\n"
      "domain\t\t53/udp\r\n"
      "http\t\t80/tcp\t\twww\t\t# WorldWideWeb HTTP\n"
      "www-alt\t\t80/tcp\n"  // a second name for a port: the first counts
      "bootpc\t\t68/udp\n"
      "sctp-only\t9/sctp\n"
      "badport\t\t70000/tcp\n"
      "noslash\t\t71\n"
      "\x1b[31mred\t72/tcp\n"
      "   \n"
      "#\n");
  EXPECT_EQ(services.NameOf(22, Transport::Tcp), "ssh");
  // The lookup is keyed by transport as well as port: 22 is listed for tcp only.
  EXPECT_EQ(services.NameOf(22, Transport::Udp), "");
  EXPECT_EQ(services.NameOf(53, Transport::Udp), "domain");
  // The first name listed for a port wins over a later line.
  EXPECT_EQ(services.NameOf(80, Transport::Tcp), "http");
  EXPECT_EQ(services.NameOf(68, Transport::Udp), "bootpc");
  EXPECT_EQ(services.NameOf(9, Transport::Tcp), "");
  // The line starting with a control byte gives no name for port 72.
  EXPECT_EQ(services.NameOf(72, Transport::Tcp), "");
  EXPECT_EQ(services.NameOf(4464, Transport::Tcp), "");
}

TEST(PortServicesTest, NoDatabaseNamesNothing) {
  // Text made only of NUL bytes yields no entries, just like empty text.
  EXPECT_TRUE(PortServices("").empty());
  EXPECT_TRUE(PortServices(std::string(1000, '\0')).empty());
  EXPECT_EQ(PortServices().NameOf(22, Transport::Tcp), "");
}

}  // namespace
}  // namespace halvane
