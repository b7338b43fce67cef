/*
 * Checks how connection rows become text for export and display: FormatCsv writes a header and one
 * CRLF-ended line per row, FormatJsonLines one object per line, and FormatTable aligned columns
 * for a console. The lower-level CsvField and JsonString are tested directly on single values.
 * Every writer turns bytes that are not UTF-8 into replacement sequences, CSV guards values a
 * spreadsheet would run as formulas, and the table escapes controls a terminal would act on.
 */
#include "view/row_format.h"

#include <gtest/gtest.h>

#include <memory>

#include "view/text_width.h"

namespace halvane {
namespace {

// A row that fills every exported field except RemoteService and ReceiveRate, so the tests can see
// how a missing text and a missing count are written.
ConnectionRow SampleRow() {
  ConnectionRow r;
  r.Protocol = "TCP";
  // StateCode is a number, written as its state text in CSV and the table.
  r.StateCode = 2;  // 监听
  r.LocalIP = "127.0.0.1";
  r.LocalPort = 80;
  r.RemoteIP = "0.0.0.0";
  r.RemotePort = 0;
  r.Process.Edit().PID = 42;
  r.Process.Edit().ProcessName = "nginx";
  r.Process.Edit().ProcessPath = "/usr/sbin/nginx";
  // The comma and the quotes force CSV quoting with doubled quotes, and JSON backslash escapes.
  r.Process.Edit().Description = "small, \"powerful\" server";
  // The newline stays a raw byte inside CSV quotes but becomes \n in JSON.
  r.Process.Edit().Company = "Ng\nInc";
  r.Mark = "add";
  auto owner = std::make_shared<OwnerDetails>();
  owner->User = "www-data";
  owner->CommandLine = "nginx: worker process";
  owner->ParentPID = 1;
  owner->ParentName = "systemd";
  owner->Started = LocalTime{2026, 12, 13, 5, 0, 1};
  owner->Service = "nginx.service";
  r.Process.Edit().Owner = owner;
  r.LocalService = "http";
  r.BytesSent = 1572864;
  r.BytesReceived = 2048;
  r.SendRate = 1536;
  r.RemoteHost = "host.example";
  return r;
}

// The header names the fields in output order; the missing RemoteService and ReceiveRate show as
// empty fields between commas.
TEST(RowFormat, CsvQuotesPerRfc4180AndCarriesEveryField) {
  const ConnectionRow r = SampleRow();
  const std::string csv = FormatCsv({&r});
  EXPECT_EQ(csv,
            "Protocol,State,LocalIP,LocalPort,RemoteIP,RemotePort,PID,ProcessName,ProcessPath,"
            "Description,Company,Mark,User,CommandLine,ParentPID,ParentName,Started,Service,"
            "LocalService,RemoteService,BytesSent,BytesReceived,SendRate,ReceiveRate,RemoteHost\r\n"
            "TCP,监听,127.0.0.1,80,0.0.0.0,0,42,nginx,/usr/sbin/nginx,"
            "\"small, \"\"powerful\"\" server\",\"Ng\nInc\",add,www-data,"
            "nginx: worker process,1,systemd,2026-12-13 05:00:01,nginx.service,http,,"
            "1572864,2048,1536,,host.example\r\n");
}

TEST(RowFormat, JsonLinesEscapeAndReplaceInvalidUtf8) {
  ConnectionRow r = SampleRow();
  // A backslash, a control byte and a byte that cannot start UTF-8, each handled differently by
  // JSON.
  r.Process.Edit().ProcessPath = "/tmp/a\\b\x01\xff";
  const std::string json = FormatJsonLines({&r});
  EXPECT_NE(json.find("\"ProcessPath\": \"/tmp/a\\\\b\\u0001\xEF\xBF\xBD\""), std::string::npos)
      << json;
  EXPECT_NE(json.find("\"Description\": \"small, \\\"powerful\\\" server\""), std::string::npos);
  EXPECT_NE(json.find("\"Company\": \"Ng\\nInc\""), std::string::npos);
  EXPECT_NE(json.find("\"Mark\": \"add\""), std::string::npos);
  EXPECT_NE(json.find("\"CommandLine\": \"nginx: worker process\""), std::string::npos);
  // A missing text is written as an empty string, unlike a missing count, which is written as
  // null.
  EXPECT_NE(json.find("\"RemoteService\": \"\", "), std::string::npos);
  // Counts are numbers, an unknown one null.
  EXPECT_NE(json.find("\"BytesSent\": 1572864, \"BytesReceived\": 2048, \"SendRate\": 1536, "
                      "\"ReceiveRate\": null, \"RemoteHost\": \"host.example\"}"),
            std::string::npos)
      << json;
  // JSON Lines: each record ends with a newline, the last one included.
  EXPECT_EQ(json.back(), '\n');
  EXPECT_EQ(JsonString("状态"), "\"状态\"");
}

// A socket no process holds (a time-wait one, say) has no PID: the field is empty, not 0.
TEST(RowFormat, ARowWithoutProcessHasAnEmptyPidField) {
  ConnectionRow r;
  r.Protocol = "TCP";
  r.StateCode = 11;  // 等待时间
  r.LocalIP = "127.0.0.1";
  r.LocalPort = 40000;
  r.RemoteIP = "127.0.0.1";
  r.RemotePort = 80;
  r.Process.Edit().Description = "由内核持有（等待时间），没有进程";
  r.Process.Edit().Holder = HolderKind::kKernel;
  // The first CRLF ends the header, so the substring is the data line alone; PID, ProcessName and
  // path are empty fields, not 0.
  EXPECT_EQ(FormatCsv({&r}).substr(FormatCsv({&r}).find("\r\n") + 2),
            "TCP,等待时间,127.0.0.1,40000,127.0.0.1,80,,,,由内核持有（等待时间），没有进程,,,,,,,,,"
            ",,,,,,\r\n");
  EXPECT_NE(FormatJsonLines({&r}).find("\"PID\": \"\", \"ProcessName\": \"\""), std::string::npos);
}

// A path may hold any bytes; CSV and the table write well-formed UTF-8, as JSON does.
TEST(RowFormat, CsvAndTheTableReplaceBytesThatAreNotUtf8) {
  ConnectionRow r = SampleRow();
  // Traced to the expected text: 0xff alone and 0xc3 followed by "(" each give one replacement,
  // the three-byte run that follows is valid and kept, and the final three bytes give three
  // replacements.
  r.Process.Edit().ProcessPath = "/tmp/\xff\xc3(\xe4\xb8\xad, \xed\xa0\x80";
  const std::string expected =
      "/tmp/\xEF\xBF\xBD\xEF\xBF\xBD(\xE4\xB8\xAD, "
      "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD";
  // The CSV field is quoted because the path holds a comma.
  EXPECT_NE(FormatCsv({&r}).find("\"" + expected + "\""), std::string::npos);
  EXPECT_NE(FormatTable({&r}).find(expected), std::string::npos);
  EXPECT_EQ(CsvField("中文 plain"), "中文 plain");
}

// A name may hold controls a terminal obeys: C0 and C1 controls (U+009B starts an escape
// sequence on some terminals) and bidirectional overrides show escaped, as in the window.
TEST(RowFormat, TheTableShowsControlsEscaped) {
  ConnectionRow r = SampleRow();
  // A bidirectional override, an escape sequence and a C1 control, all inside the process name.
  r.Process.Edit().ProcessName = "photo\u202Egnp.exe\x1b[2J\xC2\x9B";
  const std::string table = FormatTable({&r});
  EXPECT_NE(table.find("photo\\u202egnp.exe\\x1b[2J\\u009b"), std::string::npos) << table;
  EXPECT_EQ(table.find("\u202E"), std::string::npos);
  EXPECT_EQ(table.find('\x1b'), std::string::npos);
}

TEST(RowFormat, TableAlignsWideCharactersAndShowsChosenColumns) {
  ConnectionRow a = SampleRow();
  ConnectionRow b = SampleRow();
  b.Process.Edit().ProcessName = "a-much-longer-name";
  b.StateCode = 5;  // 已建立
  const std::string table = FormatTable({&a, &b});
  std::vector<std::string> lines;
  // Splits on each newline; text after the last newline, if any, is not taken as a line.
  for (std::size_t at = 0, next; (next = table.find('\n', at)) != std::string::npos; at = next + 1)
    lines.push_back(table.substr(at, next - at));
  // One header line and one line per row.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("进程", 0), 0u);
  EXPECT_NE(lines[0].find("文件路径"), std::string::npos);
  EXPECT_EQ(lines[0].find("备注"), std::string::npos);
  EXPECT_EQ(lines[0].find("进程ID"), std::string::npos);
  // The protocol column starts at the same screen column on every line.
  const auto protocolColumn = [](const std::string& line, const std::string& word) {
    // The screen width of everything before the word is the column where it starts, so wide
    // characters in earlier cells count double.
    return DisplayWidth(line.substr(0, line.find(word)));
  };
  EXPECT_EQ(protocolColumn(lines[0], "协议"), protocolColumn(lines[1], "TCP"));
  EXPECT_EQ(protocolColumn(lines[1], "TCP"), protocolColumn(lines[2], "TCP"));
  EXPECT_EQ(protocolColumn(lines[0], "状态"), protocolColumn(lines[2], "已建立"));
}

TEST(RowFormat, CounterSentence) {
  EXPECT_EQ(CounterSentence("3", "17"), "当前有3个程序已连接或尝试连接网络，共建立17个连接。");
  // Two ASCII letters at width one and two wide characters at width two each give 6; a byte that
  // is not UTF-8 counts one.
  EXPECT_EQ(DisplayWidth("ab进程"), 6u);
  EXPECT_EQ(DisplayWidth("\xff"), 1u);
}

// One input value with the exact CSV field and the exact JSON literal, quotes included, that it
// must become.
struct QuotedCase {
  std::string raw;
  std::string csv;
  std::string json;
};

// Run twice: once for control and encoding cases, once for values starting with =, +, -, @, tab or
// CR, which CSV prefixes with an apostrophe, still quoting when the value needs it; a value with =
// elsewhere, or an empty one, stays as it is.
class QuotedFieldCases : public ::testing::TestWithParam<QuotedCase> {};

// CSV keeps every byte of UTF-8 and quotes what would end a field or a line; JSON escapes every
// control character. Neither lets bytes through that are not UTF-8.
TEST_P(QuotedFieldCases, StayExactAndQuoted) {
  EXPECT_EQ(CsvField(GetParam().raw), GetParam().csv);
  EXPECT_EQ(JsonString(GetParam().raw), GetParam().json);
}

// CSV quotes only for bytes that end a field or line, so tab, ESC and DEL pass through unquoted
// while CR and LF are quoted; the valid two-byte sequence is kept by both writers, the three-byte
// invalid sequences give three replacements each and the cut-off one gives one.
INSTANTIATE_TEST_SUITE_P(
    Fields, QuotedFieldCases,
    ::testing::Values(QuotedCase{"plain", "plain", "\"plain\""},
                      QuotedCase{"a\rb", "\"a\rb\"", "\"a\\rb\""},
                      QuotedCase{"a\nb", "\"a\nb\"", "\"a\\nb\""},
                      QuotedCase{"a\tb\x1b", "a\tb\x1b", "\"a\\tb\\u001b\""},
                      QuotedCase{"\x7f", "\x7f", "\"\\u007f\""},
                      QuotedCase{"\xC2\x85", "\xC2\x85", "\"\xC2\x85\""},  // valid UTF-8
                      QuotedCase{"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD",
                                 "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // surrogate
                      QuotedCase{"\xE0\x80\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD",
                                 "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // overlong
                      QuotedCase{"\xE2\x82", "\xEF\xBF\xBD", "\"\xEF\xBF\xBD\""}));

// A field a spreadsheet would run as a formula is kept text with a leading apostrophe; JSON is
// read by programs and stays exact.
INSTANTIATE_TEST_SUITE_P(Formulas, QuotedFieldCases,
                         ::testing::Values(QuotedCase{"=HYPERLINK(\"http://x\",\"y\")",
                                                      "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"",
                                                      "\"=HYPERLINK(\\\"http://x\\\",\\\"y\\\")\""},
                                           QuotedCase{"+1", "'+1", "\"+1\""},
                                           QuotedCase{"-rf", "'-rf", "\"-rf\""},
                                           QuotedCase{"@SUM(A1)", "'@SUM(A1)", "\"@SUM(A1)\""},
                                           QuotedCase{"\t=1", "'\t=1", "\"\\t=1\""},
                                           QuotedCase{"\r=1", "\"'\r=1\"", "\"\\r=1\""},
                                           QuotedCase{"a=1", "a=1", "\"a=1\""},
                                           QuotedCase{"", "", "\"\""}));

}  // namespace
}  // namespace halvane
