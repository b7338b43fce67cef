#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "view/column_values.h"
#include "view/row_filter.h"

namespace halvane {
namespace {

struct RowTexts {
  const char* protocol;
  const char* state;
  const char* localIp;
  const char* localPort;
  const char* remoteIp;
  const char* remotePort;
  const char* pid;
  const char* name;
  const char* path;
  const char* description;
  const char* company;
  const char* user;  // null: the row has no owner details
};

ConnectionRow MakeRow(const RowTexts& t) {
  ConnectionRow rec;
  rec.Protocol = t.protocol;
  SetColumnText(rec, InfoOf(Column::State), t.state);
  rec.LocalIP = t.localIp;
  SetColumnText(rec, InfoOf(Column::LocalPort), t.localPort);
  rec.RemoteIP = t.remoteIp;
  SetColumnText(rec, InfoOf(Column::RemotePort), t.remotePort);
  SetColumnText(rec, InfoOf(Column::ProcessId), t.pid);
  rec.Process.Edit().ProcessName = t.name;
  rec.Process.Edit().ProcessPath = t.path;
  rec.Process.Edit().Description = t.description;
  rec.Process.Edit().Company = t.company;
  if (t.user != nullptr) {
    auto owner = std::make_shared<OwnerDetails>();
    owner->User = t.user;
    owner->CommandLine = std::string(t.path) + " --serve";
    rec.Process.Edit().Owner = std::move(owner);
  }
  return rec;
}

// Each row is named by its process.
const std::vector<ConnectionRow>& Rows() {
  static const std::vector<ConnectionRow> kRows = {
      MakeRow({"TCP", "监听", "0.0.0.0", "443", "0.0.0.0", "0", "100", "nginx", "/usr/sbin/nginx",
               "Web 服务器", "Nginx Inc", "www-data"}),
      MakeRow({"TCPv6", "已建立", "::1", "50000", "2001:db8::1", "443", "2001", "firefox-esr",
               "/usr/lib/firefox-esr/firefox-esr", "Über browser", "Mozilla", "alice"}),
      MakeRow({"TCP", "等待时间", "127.0.0.1", "5000", "127.0.0.1", "80", "0", "curl", "", "", "",
               nullptr}),
      MakeRow({"UDP", "", "192.168.1.20", "53", "", "", "311", "dnsmasq", "/usr/sbin/dnsmasq",
               "DNS proxy", "Simon Kelley", "dnsmasq"}),
      MakeRow({"UDPv6", "", "fe80::1%eth0", "5353", "", "", "312", "avahi-daemon", "", "", "",
               "avahi"}),
  };
  return kRows;
}

// The columns a console table shows, and the process column alone.
const std::vector<int> kTableColumns = {Index(Column::Process),         Index(Column::Protocol),
                                        Index(Column::LocalIp),         Index(Column::LocalPort),
                                        Index(Column::RemoteIp),        Index(Column::RemotePort),
                                        Index(Column::State),           Index(Column::FilePath),
                                        Index(Column::FileDescription), Index(Column::Company)};
const std::vector<int> kProcessOnly = {Index(Column::Process)};
// Indexes that are no column are passed over.
const std::vector<int> kWithStrayIndexes = {-1, Index(Column::Company), kColumnCount, 999};

struct MatchCase {
  std::string filter;
  std::string matching;  // the names of the matching rows, blank-separated
  const std::vector<int>* searched = &kTableColumns;
};

void PrintTo(const MatchCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.filter);
}

std::string MatchingNames(const RowFilter& filter, const std::vector<int>& searched) {
  std::string names;
  for (const ConnectionRow& rec : Rows())
    if (MatchesFilter(filter, rec, searched))
      names += (names.empty() ? "" : " ") + rec.Process->ProcessName.str();
  return names;
}

class MatchesFilterTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchesFilterTest, KeepsTheRowsEveryValidTermAccepts) {
  const MatchCase& c = GetParam();
  EXPECT_EQ(MatchingNames(ParseRowFilter(c.filter), *c.searched), c.matching);
}

const std::string kAll = "nginx firefox-esr curl dnsmasq avahi-daemon";

INSTANTIATE_TEST_SUITE_P(
    Rows, MatchesFilterTest,
    ::testing::Values(
        MatchCase{"", kAll}, MatchCase{"nothing-like-this", ""},
        // Plain words: any searched column, A-Z folded, other bytes as they are.
        MatchCase{"NGINX", "nginx"}, MatchCase{"服务器", "nginx"}, MatchCase{"ÜBER", "firefox-esr"},
        MatchCase{"über", ""},
        MatchCase{"2001", "firefox-esr"},  // the address; the PID column is not searched
        MatchCase{"sbin 53", "dnsmasq"}, MatchCase{"\"web 服务\"", "nginx"},
        MatchCase{"-nginx -curl", "firefox-esr dnsmasq avahi-daemon"},
        MatchCase{"kelley", "", &kProcessOnly}, MatchCase{"kelley", "dnsmasq", &kWithStrayIndexes},
        MatchCase{"fe80::1", "avahi-daemon"},
        // Numbers are exact.
        MatchCase{"pid:2001", "firefox-esr"}, MatchCase{"pid:10", ""}, MatchCase{"pid:0", "curl"},
        MatchCase{"port:443", "nginx firefox-esr"}, MatchCase{"port:0443", "nginx firefox-esr"},
        MatchCase{"lport:443", "nginx"}, MatchCase{"rport:443", "firefox-esr"},
        MatchCase{"port:44", ""}, MatchCase{"rport:0", "nginx"},
        // Addresses hold the text: fe80::1%eth0 holds ::1 as well.
        MatchCase{"ip:127.0.0.1", "curl"},
        MatchCase{"-ip:127.0.0.1", "nginx firefox-esr dnsmasq avahi-daemon"},
        MatchCase{"ip:192.168.", "dnsmasq"}, MatchCase{"ip:::1", "firefox-esr avahi-daemon"},
        MatchCase{"ip:FE80", "avahi-daemon"},
        // An IPv4-mapped address finds the IPv4 row such a socket shows as.
        MatchCase{"ip:::FFFF:127.0.0.1", "curl"}, MatchCase{"ip:::ffff:", ""},
        // States by English name or by a part of their text; UDP rows have none.
        MatchCase{"state:listen", "nginx"}, MatchCase{"state:ESTABLISHED", "firefox-esr"},
        MatchCase{"state:time-wait", "curl"}, MatchCase{"state:等待", "curl"},
        MatchCase{"state:close_wait", ""},
        MatchCase{"-state:listen", "firefox-esr curl dnsmasq avahi-daemon"},
        // Protocols: without a family both.
        MatchCase{"proto:tcp", "nginx firefox-esr curl"}, MatchCase{"proto:TCP4", "nginx curl"},
        MatchCase{"proto:tcp6", "firefox-esr"}, MatchCase{"proto:udp", "dnsmasq avahi-daemon"},
        MatchCase{"proto:UDPv6", "avahi-daemon"},
        // Owner details; a row without them has no user.
        MatchCase{"user:ALICE", "firefox-esr"}, MatchCase{"-user:a", "curl"},
        MatchCase{"path:sbin", "nginx dnsmasq"}, MatchCase{"proc:fire", "firefox-esr"},
        // Columns by their field names.
        MatchCase{"company:mozilla", "firefox-esr"}, MatchCase{"Description:\"dns p\"", "dnsmasq"},
        MatchCase{"CommandLine:serve -proc:nginx", "firefox-esr dnsmasq avahi-daemon"},
        MatchCase{"LocalPort:53", "dnsmasq avahi-daemon"},  // a column's text: any part
        // All terms together.
        MatchCase{"proc:fire -ip:127.0.0.1", "firefox-esr"},
        MatchCase{"proto:tcp port:443 -nginx", "firefox-esr"},
        // Invalid terms take no part.
        MatchCase{"foo:1 nginx", "nginx"}, MatchCase{"port:abc", kAll}, MatchCase{"-", kAll},
        MatchCase{"curl \"open", "curl"}));

}  // namespace
}  // namespace halvane
