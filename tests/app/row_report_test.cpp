/*
 * Builds a row whose name, description and path hold line breaks and terminal escapes, renders it
 * with RowReport, and checks that each field stays on its own CR LF line, with the control bytes
 * written out as visible escapes.
 */
#include "app/row_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace halvane {
namespace {

// Carries a bare LF, a CR LF, an ESC sequence and the two-byte UTF-8 form of U+0085 in separate
// fields, so each kind of line break or control must be escaped.
ConnectionRow RowWithControls() {
  ConnectionRow rec;
  rec.Process.Edit().ProcessName = "aa\nbb";
  rec.Process.Edit().Description = "line\r\n主页:https://fake.example/";
  rec.Process.Edit().ProcessPath = "/tmp/x\x1b[2K\xC2\x85y";
  rec.Process.Edit().PID = 42;
  rec.Protocol = "TCP";
  rec.LocalIP = "127.0.0.1";
  rec.LocalPort = 22;
  rec.RemoteIP = "127.0.0.1";
  rec.RemotePort = 50000;
  rec.StateCode = 5;  // 已建立
  rec.Process.Edit().Company = "ignored\n";
  return rec;
}

// Splits only on CR LF and expects the report to end in one, so a trailing piece without CR LF is
// never returned as a line and fails the check.
std::vector<std::string> SplitAtCrLf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  EXPECT_EQ(at, text.size()) << "the report ends in CR LF";
  return lines;
}

TEST(RowReport, ControlCharactersInAFieldStayOnItsLine) {
  const std::string report = RowReport(RowWithControls(), "https://halvane.example/");
  const std::vector<std::string> lines = SplitAtCrLf(report);
  ASSERT_EQ(lines.size(), 14u) << report;
  for (const std::string& line : lines)
    EXPECT_EQ(line.find_first_of("\r\n\x1b"), std::string::npos) << line;
  // The line indexes below fix the report's layout: separator first and last, 14 lines in all,
  // with the status at 10 and the program's homepage at 12.
  EXPECT_EQ(lines[0], kReportSeparator);
  EXPECT_EQ(lines[1], "程序名称:aa\\nbb");
  EXPECT_EQ(lines[2], "程序说明:line\\r\\n主页:https://fake.example/");
  EXPECT_EQ(lines[3], "路径:/tmp/x\\x1b[2K\\u0085y");
  EXPECT_EQ(lines[10], "状态:已建立");
  EXPECT_EQ(lines[12], "主页:https://halvane.example/");
  EXPECT_EQ(lines[13], kReportSeparator);
}

}  // namespace
}  // namespace halvane
