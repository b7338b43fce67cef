// The standard streams of the console companion: exact bytes into files and pipes, whole
// characters to a console.
#include "platform/windows/console_output.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>

#include "windows_test_support.h"

namespace halvane {
namespace {

TEST(WholeUtf8PrefixTest, ASequenceCutAtTheEndWaits) {
  struct Case {
    const char* text;
    std::size_t whole;
  };
  const Case cases[] = {
      {"", 0},
      {"abc\r\n", 5},
      {"\xE7\xBD\x91", 3},      // 网
      {"a\xE7\xBD", 1},         // 网 without its last byte
      {"a\xE7", 1},             // only its lead
      {"\xF0\x9F\x98", 0},      // a four-byte sequence, three bytes of it
      {"\xF0\x9F\x98\x80", 4},  // all of it
      {"ab\xC3", 2},            // é cut
      {"ab\xC3\xA9", 4},        // é whole
      {"\x80\x80\x80\x80", 4},  // stray continuation bytes go as they are
      {"ab\xFF", 3},            // a byte that starts nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WholeUtf8Prefix(c.text), c.whole);
  }
}

// Into a file every byte arrives as written, "\r\n" included, however the writes cut the text.
TEST(Utf8HandleBufferTest, AFileGetsTheBytesThemselves) {
  const testing_windows::TemporaryFolder folder;
  const std::filesystem::path path = folder.Path() / L"out.csv";
  const HANDLE file = CreateFileW(path.wstring().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const std::string text = "\xEF\xBB\xBFProcess,端口\r\n网络,80\r\n\n";
  {
    Utf8HandleBuffer buffer(file);
    EXPECT_FALSE(buffer.IsConsole());
    std::ostream out(&buffer);
    out << text.substr(0, 14) << std::flush << text.substr(14) << std::flush;
  }
  CloseHandle(file);
  std::ifstream written(path, std::ios::binary);
  const std::string read{std::istreambuf_iterator<char>(written), {}};
  EXPECT_EQ(read, text);
}

}  // namespace
}  // namespace halvane
