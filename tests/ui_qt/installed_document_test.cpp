/*
 * Tests DocumentBesideOrInstalled, which takes the path of the help document beside the program.
 * It returns either that path or the copy under share/doc/halvane of the same prefix. The
 * parameterized cases cover each mix of the two files existing: the installed copy wins only when
 * it exists and the file beside the program does not. A folder that carries the document's name
 * does not count as the installed file.
 */
#include "ui/qt/installed_document.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace halvane {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "<html></html>\n";
}

struct DocumentCase {
  const char* name;
  bool besideExists;
  bool installedExists;
  bool expectInstalled;
};

class DocumentBesideOrInstalledTest : public ::testing::TestWithParam<DocumentCase> {};

// The program in <prefix>/bin, the installed copy in <prefix>/share/doc/halvane.
TEST_P(DocumentBesideOrInstalledTest, PrefersTheCopyBesideTheProgram) {
  const DocumentCase& c = GetParam();
  test_support::TempDir prefix;
  const fs::path beside = prefix.path() / "bin" / "NetrovaHelp.html";
  const fs::path installed = prefix.path() / "share" / "doc" / "halvane" / "NetrovaHelp.html";
  // The bin folder exists in every case, even when the file beside the program does not.
  fs::create_directories(beside.parent_path());
  if (c.besideExists)
    WriteFile(beside);
  if (c.installedExists)
    WriteFile(installed);
  // In the "neither" case the path beside the program is expected, so a caller gets a path back
  // even when no file is there.
  const std::string expected = c.expectInstalled ? installed.string() : beside.string();
  EXPECT_EQ(DocumentBesideOrInstalled(beside.string()), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DocumentBesideOrInstalledTest,
                         ::testing::Values(DocumentCase{"build_folder", true, false, false},
                                           DocumentCase{"both", true, true, false},
                                           DocumentCase{"installed", false, true, true},
                                           DocumentCase{"neither", false, false, false}),
                         [](const ::testing::TestParamInfo<DocumentCase>& param) {
                           // The case's name becomes the test's suffix, e.g.
                           // Cases/DocumentBesideOrInstalledTest.PrefersTheCopyBesideTheProgram/both.
                           return std::string(param.param.name);
                         });

// A folder of that name is no document.
TEST(DocumentBesideOrInstalled, SkipsAFolderInPlaceOfTheInstalledFile) {
  test_support::TempDir prefix;
  const fs::path beside = prefix.path() / "bin" / "NetrovaHelp.html";
  // Only the installed path exists, and only as a directory.
  fs::create_directories(prefix.path() / "share" / "doc" / "halvane" / "NetrovaHelp.html");
  EXPECT_EQ(DocumentBesideOrInstalled(beside.string()), beside.string());
}

}  // namespace
}  // namespace halvane
