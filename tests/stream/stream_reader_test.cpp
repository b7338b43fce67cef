#include "stream/stream_reader.h"

#include <gtest/gtest.h>

#include "connlist/tcp_state_text.h"
#include "stream/stream_messages.h"
#include "stream/stream_protocol.h"

namespace halvane {
namespace {

const std::string kHeader =
    R"({"type":"header","protocol":1,"host":"h","system":"s","halvane":"2.5"})"
    "\n";
const std::string kRow =
    R"({"Protocol":"TCP","PID":"7","LocalIP":"1.2.3.4","LocalPort":"80","RemoteIP":"5.6.7.8","RemotePort":"9","State":"监听","Occurrence":0})";
const std::string kSnapshot = R"({"type":"snapshot","refresh":0,"rows":[)" + kRow + "]}\n";

struct BadCase {
  std::string lines;  // after the header and the snapshot
  std::string error;  // the error's text after the line number
};

TEST(StreamReader, ReportsEveryKindOfBadLineAndGoesOn) {
  namespace m = stream_messages;
  // The "removed" cases show a key is a seven-item array: kRow's protocol, PID, local address,
  // local port, remote address, remote port and occurrence. A short array or a negative occurrence
  // is malformed. Occurrence 1 is well formed but matches no row, since only occurrence 0 exists.
  // Adding kRow again repeats its key, and a changed row whose key fields differ from every held
  // row is unknown.
  const std::vector<BadCase> cases = {
      {"not json\n", "不是有效的 JSON"},
      {"[1]\n", m::NotAnObject()},
      {R"({"refresh":1})"
       "\n",
       m::MissingType()},
      {R"({"type":"gossip","refresh":1})"
       "\n",
       m::UnknownType("gossip")},
      {kHeader, m::SecondHeader()},
      {R"({"type":"delta"})"
       "\n",
       m::BadRefresh()},
      {R"({"type":"delta","refresh":"1"})"
       "\n",
       m::BadRefresh()},
      {R"({"type":"delta","refresh":3})"
       "\n",
       m::RefreshGap(1, 3)},
      {R"({"type":"delta","refresh":1,"removed":{}})"
       "\n",
       m::NotAList("removed")},
      {R"({"type":"delta","refresh":1,"removed":[["TCP","7"]]})"
       "\n",
       m::BadKey()},
      {R"({"type":"delta","refresh":1,"removed":[["TCP","7","1.2.3.4","80","5.6.7.8","9",-1]]})"
       "\n",
       m::BadKey()},
      {R"({"type":"delta","refresh":1,"removed":[["TCP","7","1.2.3.4","80","5.6.7.8","9",1]]})"
       "\n",
       m::UnknownKey()},
      {R"({"type":"delta","refresh":1,"added":[)" + kRow + "]}\n", m::DuplicateKey()},
      {R"({"type":"delta","refresh":1,"changed":[{"PID":"8","Occurrence":0}]})"
       "\n",
       m::UnknownKey()},
      {R"({"type":"delta","refresh":1,"added":[{"PID":8,"Occurrence":0}]})"
       "\n",
       m::FieldNotText("PID")},
      {R"({"type":"delta","refresh":1,"added":[{"PID":"8"}]})"
       "\n",
       m::BadOccurrence()},
      {R"({"type":"delta","refresh":1,"added":[{"PID":"8","Occurrence":0.5}]})"
       "\n",
       m::BadOccurrence()},
      {R"({"type":"delta","refresh":1,"added":[7]})"
       "\n",
       m::RowNotObject()},
  };
  for (const BadCase& c : cases) {
    StreamReader reader;
    reader.Feed(kHeader + kSnapshot + c.lines);
    ASSERT_EQ(reader.Errors().size(), 1u) << c.lines;
    EXPECT_NE(reader.Errors()[0].find(c.error), std::string::npos)
        << c.lines << " gave " << reader.Errors()[0];
    EXPECT_EQ(reader.Errors()[0].rfind("第3行：", 0), 0u) << reader.Errors()[0];
    EXPECT_FALSE(reader.Stopped());
    // The snapshot's single row must survive every bad line.
    EXPECT_EQ(reader.Rows().size(), 1u) << c.lines;  // the good row stays
  }
}

TEST(StreamReader, StopsAtANewerProtocolWithAClearMessage) {
  StreamReader reader;
  reader.Feed(R"({"type":"header","protocol":2,"host":"h"})"
              "\n" +
              kSnapshot);
  EXPECT_TRUE(reader.Stopped());
  ASSERT_EQ(reader.Errors().size(), 1u);
  EXPECT_EQ(reader.Errors()[0], "第1行：" + stream_messages::NewerProtocol(2));
  EXPECT_EQ(reader.Errors()[0], "第1行：远程主机使用更新的协议版本 2，请升级 Halvane");
  EXPECT_FALSE(reader.Header());
  EXPECT_TRUE(reader.Rows().empty());
}

TEST(StreamReader, StopsWhenTheStreamDoesNotStartWithAHeader) {
  // Each first line stops the stream with one error: a snapshot before any header, protocol 0, or
  // no protocol. The valid header and snapshot that follow are then ignored.
  for (const std::string& first : {kSnapshot,
                                   std::string(R"({"type":"header","protocol":0})"
                                               "\n"),
                                   std::string(R"({"type":"header"})"
                                               "\n")}) {
    StreamReader reader;
    reader.Feed(first + kHeader + kSnapshot);
    EXPECT_TRUE(reader.Stopped()) << first;
    EXPECT_EQ(reader.Errors().size(), 1u) << first;
    EXPECT_TRUE(reader.Rows().empty());
  }
}

TEST(StreamReader, ReadsLinesCutAnywhereAndCarriageReturns) {
  StreamReader reader;
  const std::string text = kHeader + kSnapshot;
  // Feeding one byte per call checks that the reader carries a partial line across Feed calls.
  for (char c : text)
    reader.Feed(std::string_view(&c, 1));
  ASSERT_TRUE(reader.Header());
  EXPECT_EQ(reader.Header()->host, "h");
  ASSERT_EQ(reader.Rows().size(), 1u);
  const ConnectionRow rec = ToRecord(reader.Rows().begin()->second);
  EXPECT_EQ(StateTextOf(rec), "监听");
  EXPECT_EQ(rec.RemotePort, 9);
  EXPECT_FALSE(rec.Process->Owner);  // no owner detail was given
  StreamReader crlf;
  // A header ending in "\r\n" is read without error.
  crlf.Feed(R"({"type":"header","protocol":1})"
            "\r\n");
  EXPECT_TRUE(crlf.Errors().empty());
  EXPECT_TRUE(crlf.Header());
}

// The line is fed in pieces: the reader never holds more of it than the limit.
TEST(StreamReader, SkipsALineLongerThanTheCapWithoutKeepingItAndReadsTheNext) {
  StreamLimits limits;
  limits.maxLineBytes = 4096;
  StreamReader reader(limits);
  reader.Feed(kHeader);
  const std::string piece(1000, 'x');
  // 100 pieces of 1000 bytes give 100000 bytes in one line, against a cap of 4096.
  for (int n = 0; n < 100; ++n) {
    reader.Feed(piece);
    EXPECT_LE(reader.BufferedBytes(), limits.maxLineBytes);
  }
  reader.Feed("x\n" + kSnapshot);
  ASSERT_EQ(reader.Errors().size(), 1u);
  EXPECT_EQ(reader.Errors()[0], "第2行：" + stream_messages::LineTooLong(limits.maxLineBytes));
  EXPECT_EQ(reader.Rows().size(), 1u);
}

TEST(StreamReader, AnInputThatEndsInsideALineIsReported) {
  StreamReader reader;
  reader.Feed(kHeader + R"({"type":"snapshot")");
  // Finish with an unfinished line pending reports it as cut off, under that line's number.
  reader.Finish();
  ASSERT_EQ(reader.Errors().size(), 1u);
  EXPECT_EQ(reader.Errors()[0], "第2行：" + stream_messages::CutOff());
}

TEST(StreamReader, KeepsOnlyTheFirstErrorsButCountsThemAll) {
  StreamLimits limits;
  // The junk limit is raised to twice kMaxErrors, so the kMaxErrors + 5 bad lines do not stop the
  // stream first.
  limits.maxJunkLines = StreamReader::kMaxErrors * 2;
  StreamReader reader(limits);
  reader.Feed(kHeader);
  for (std::size_t n = 0; n < StreamReader::kMaxErrors + 5; ++n)
    reader.Feed("?\n");
  // Only the first kMaxErrors messages are kept, but ErrorCount counts every error.
  EXPECT_EQ(reader.Errors().size(), StreamReader::kMaxErrors);
  EXPECT_EQ(reader.ErrorCount(), StreamReader::kMaxErrors + 5);
}

}  // namespace
}  // namespace halvane
