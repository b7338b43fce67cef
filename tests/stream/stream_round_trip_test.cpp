// Random lists written as a stream and read back: after every refresh the reader holds the
// rows the writer was given.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "stream/stream_reader.h"
#include "stream/stream_writer.h"
#include "view/column_table.h"
#include "view/column_values.h"
#include "view/row_diff.h"

namespace halvane {
namespace {

using RowImage = std::pair<std::vector<std::string>, std::uint32_t>;  // fields, occurrence

// Seeded mt19937 draws make each seed's lists repeat exactly between runs. Row and Step pick only
// from the small tables below.
class RandomLists {
 public:
  explicit RandomLists(unsigned seed) : random_(seed) {}

  // A row of a small key space, so that rows often share a key.
  ConnectionRow Row() {
    ConnectionRow rec;
    // Every record field first gets a random text. The lines after it then set the key fields and
    // the state, replacing whatever the loop wrote into them.
    for (const ColumnInfo* field : RecordFieldColumns())
      SetColumnText(rec, *field, Pick(kTexts));
    rec.Protocol = Pick(kProtocols);
    rec.Process.Edit().PID = Pick(kPids);
    rec.LocalIP = "127.0.0.1";
    // The local port is 0 to 2 and the remote port 0 or 1, so keys often repeat and the occurrence
    // numbers get exercised.
    rec.LocalPort = Number(3);
    rec.RemoteIP = Pick(kAddresses);
    rec.RemotePort = Number(2);
    rec.StateCode = Pick(kStates);
    return rec;
  }

  // The next refresh's list: some rows vanish, some change state or mark, some appear, and
  // the order is shuffled now and then.
  void Step(std::vector<ConnectionRow>& rows) {
    // Each row is dropped with a chance of 1 in 10.
    std::erase_if(rows, [&](const ConnectionRow&) { return Number(10) == 0; });
    for (ConnectionRow& rec : rows) {
      if (Number(8) == 0)
        rec.StateCode = Pick(kStates);
      if (Number(8) == 0)
        rec.Mark = Pick(kMarks);
    }
    // Between 0 and 11 new rows are appended each step.
    for (int n = Number(12); n > 0; --n)
      rows.push_back(Row());
    // The order is shuffled 1 time in 5. Expected and Rebuilt sort their images, so order never
    // affects the comparison.
    if (Number(5) == 0)
      std::shuffle(rows.begin(), rows.end(), random_);
  }

  // The result is uniform in 0 to below-1, so below must be at least 1.
  int Number(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
  template <typename T, std::size_t N>
  T Pick(const T (&values)[N]) {
    return values[Number(N)];
  }

 private:
  static constexpr const char* kProtocols[] = {"TCP", "UDP", "TCPv6"};
  static constexpr Pid kPids[] = {1, 22, std::nullopt};
  static constexpr const char* kAddresses[] = {"10.0.0.1", "::1"};
  static constexpr std::int32_t kStates[] = {5, 2, 8, 0};  // 已建立, 监听, 等待关闭, none
  static constexpr const char* kMarks[] = {"add", "md", ""};
  // Empty text, quotes, backslashes, tabs, newlines, control bytes and multibyte UTF-8 all
  // exercise the writer's escaping.
  static constexpr const char* kTexts[] = {"",
                                           "a",
                                           "C:\\Program Files\\x.exe",
                                           "say \"hi\"",
                                           "tab\there\nline",
                                           "\x01\x1f\x7f",
                                           "中文说明",
                                           "\xF0\x9F\x98\x80 emoji",
                                           "/usr/bin/long path with spaces"};
  std::mt19937 random_;
};

// A row's occurrence is how many earlier rows in the list share its key, so three rows with one
// key get 0, 1 and 2. Sorting makes the result independent of row order.
std::vector<RowImage> Expected(const std::vector<ConnectionRow>& rows) {
  std::map<std::string, std::uint32_t> seen;
  std::vector<RowImage> images;
  std::string key;
  for (const ConnectionRow& rec : rows) {
    // The key columns are packed into `key`, which is reused for each row, and the packed string
    // indexes the occurrence count.
    PackFields(rec, RowKeyColumns(), key);
    RowImage image{{}, seen[key]++};
    for (const ColumnInfo* field : RecordFieldColumns())
      image.first.emplace_back(ColumnText(rec, *field));
    images.push_back(std::move(image));
  }
  std::sort(images.begin(), images.end());
  return images;
}

std::vector<RowImage> Rebuilt(const StreamReader& reader) {
  std::vector<RowImage> images;
  for (const auto& [key, row] : reader.Rows()) {
    const std::vector<std::string_view> fields = row.Fields();
    // Each held row becomes its field texts plus its occurrence, the same shape Expected builds.
    images.emplace_back(std::vector<std::string>(fields.begin(), fields.end()), row.occurrence);
  }
  std::sort(images.begin(), images.end());
  return images;
}

std::vector<const ConnectionRow*> Pointers(const std::vector<ConnectionRow>& rows) {
  std::vector<const ConnectionRow*> pointers;
  for (const ConnectionRow& rec : rows)
    pointers.push_back(&rec);
  return pointers;
}

// Feeds the text in pieces of random sizes, so that lines arrive cut anywhere.
void FeedInPieces(StreamReader& reader, const std::string& text, RandomLists& random) {
  for (std::size_t at = 0; at < text.size();) {
    // Half the pieces are 1 to 7 bytes and the rest 1 to 4000. substr clamps the last piece at the
    // text's end.
    const std::size_t size = 1 + random.Number(random.Number(2) ? 7 : 4000);
    reader.Feed(std::string_view(text).substr(at, size));
    at += size;
  }
}

TEST(StreamRoundTrip, TheReaderRebuildsEveryRefreshOfRandomLists) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    RandomLists random(seed);
    std::vector<ConnectionRow> rows;
    for (int n = random.Number(30); n > 0; --n)
      rows.push_back(random.Row());
    StreamWriter writer;
    StreamReader reader;
    reader.Feed(StreamWriter::Header({"host", "Linux 6.1", "2.5", 10}));
    for (int refresh = 0; refresh < 30; ++refresh) {
      FeedInPieces(reader, writer.Refresh(Pointers(rows)), random);
      // The message is only evaluated when the check fails, so Errors()[0] is read only when an
      // error exists.
      ASSERT_TRUE(reader.Errors().empty()) << "seed " << seed << ": " << reader.Errors()[0];
      // Once all of one Refresh's pieces are fed, exactly one more refresh must be complete.
      ASSERT_EQ(reader.CompleteRefreshes(), static_cast<std::uint64_t>(refresh + 1));
      ASSERT_EQ(Rebuilt(reader), Expected(rows)) << "seed " << seed << ", refresh " << refresh;
      random.Step(rows);
    }
  }
}

TEST(StreamRoundTrip, ALargeRefreshSpreadsOverLinesTheReaderJoins) {
  RandomLists random(7);
  std::vector<ConnectionRow> rows;
  for (int n = 0; n < 1300; ++n)
    rows.push_back(random.Row());
  StreamWriter writer;
  StreamReader reader;
  reader.Feed(StreamWriter::Header({"host", "Linux", "2.5", 1}));
  const std::string snapshot = writer.Refresh(Pointers(rows));
  EXPECT_EQ(std::count(snapshot.begin(), snapshot.end(), '\n'), 3);  // 500 + 500 + 300 rows
  reader.Feed(snapshot.substr(0, snapshot.find('\n') + 1));
  EXPECT_EQ(reader.CompleteRefreshes(), 0u);  // the first part alone shows nothing yet
  EXPECT_TRUE(reader.Rows().empty());
  reader.Feed(snapshot.substr(snapshot.find('\n') + 1));
  // Dropping the first 1200 rows leaves 100, so the next refresh must remove 1200 rows.
  rows.erase(rows.begin(), rows.begin() + 1200);
  reader.Feed(writer.Refresh(Pointers(rows)));
  EXPECT_TRUE(reader.Errors().empty());
  EXPECT_EQ(reader.CompleteRefreshes(), 2u);
  EXPECT_EQ(Rebuilt(reader), Expected(rows));
}

TEST(StreamWriter, ARefreshWithoutChangeStillWritesOneShortLine) {
  RandomLists random(3);
  const std::vector<ConnectionRow> rows = {random.Row(), random.Row()};
  StreamWriter writer;
  // Refreshing a copy leaves `writer` itself untouched, so its own first Refresh below is still
  // snapshot 0. An empty list writes no rows key at all.
  EXPECT_EQ(StreamWriter(writer).Refresh({}), "{\"type\":\"snapshot\",\"refresh\":0}\n");
  writer.Refresh(Pointers(rows));
  // An unchanged list gives a delta line holding only its type and its refresh number, which goes
  // up by one each time.
  EXPECT_EQ(writer.Refresh(Pointers(rows)), "{\"type\":\"delta\",\"refresh\":1}\n");
  EXPECT_EQ(writer.Refresh(Pointers(rows)), "{\"type\":\"delta\",\"refresh\":2}\n");
}

}  // namespace
}  // namespace halvane
