#pragma once
// A remote host's connection stream as its writer sends it, for the tests of what reads one.
#include <cstdint>
#include <string>
#include <vector>

#include "stream/stream_writer.h"

namespace halvane::test_support {

// A TCP row of the host "web-3" listening on `port`.
inline ConnectionRow ListeningRow(std::uint16_t port) {
  ConnectionRow rec;
  rec.Protocol = "TCP";
  rec.StateCode = 2;  // 监听
  rec.LocalIP = "10.0.0.2";
  rec.LocalPort = port;
  rec.RemoteIP = "0.0.0.0";
  rec.RemotePort = 0;
  rec.Process.Edit().PID = 812;
  rec.Process.Edit().ProcessName = "nginx";
  rec.Process.Edit().ProcessPath = "/usr/sbin/nginx";
  return rec;
}

// The stream's header and one refresh with a listening row for each of `ports`.
inline std::string StreamListeningOn(const std::vector<std::uint16_t>& ports) {
  std::vector<ConnectionRow> rows;
  for (const std::uint16_t port : ports)
    rows.push_back(ListeningRow(port));
  std::vector<const ConnectionRow*> pointers;
  for (const ConnectionRow& rec : rows)
    pointers.push_back(&rec);
  StreamWriter writer;
  return StreamWriter::Header({"web-3", "Linux 6.1", "2.5", 10}) + writer.Refresh(pointers);
}

}  // namespace halvane::test_support
