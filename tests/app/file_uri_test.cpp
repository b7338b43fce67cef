/*
 * Checks FileUriOfPath and ContainingFolderOf on slash-separated paths: which bytes are
 * percent-encoded, that relative and empty paths give no URI, and where the folder is cut.
 */
#include "app/file_uri.h"

#include <gtest/gtest.h>

#include <string>

namespace halvane {
namespace {

TEST(FileUriTest, EncodesEveryByteAPathMayNotCarry) {
  struct Case {
    std::string path;
    std::string uri;
  };
  const Case cases[] = {
      {"/usr/bin/env", "file:///usr/bin/env"},
      {"/", "file:///"},
      {"/a b/c%d?e#f", "file:///a%20b/c%25d%3Fe%23f"},
      {"/opt/程序", "file:///opt/%E7%A8%8B%E5%BA%8F"},
      {"/lat\xE9/bad\xFFname", "file:///lat%E9/bad%FFname"},
      {std::string("/nul\0x", 6), "file:///nul%00x"},
      {"/line\nbreak", "file:///line%0Abreak"},
      {"/keep-._~!$&'()*+,;=:@", "file:///keep-._~!$&'()*+,;=:@"},
      {"relative/path", ""},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FileUriOfPath(c.path), c.uri) << c.path;
}

TEST(FileUriTest, ContainingFolderIsCutAtTheLastSeparator) {
  EXPECT_EQ(ContainingFolderOf("/usr/bin/env"), "/usr/bin");
  EXPECT_EQ(ContainingFolderOf("/env"), "/");
  // The cut is at the last '/' byte, so a non-UTF-8 folder name is kept byte for byte.
  EXPECT_EQ(ContainingFolderOf("/lat\xE9/bad\xFF"), "/lat\xE9");
  EXPECT_EQ(ContainingFolderOf("env"), "");
}

}  // namespace
}  // namespace halvane
