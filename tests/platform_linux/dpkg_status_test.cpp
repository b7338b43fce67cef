/*
 * Checks the parsing of deb822 text and of the dpkg status database read through it. The deb822
 * cases fix how continuation lines join a field, how blank or whitespace-only lines end a
 * paragraph, that field names match regardless of case, and which malformed lines are skipped
 * without ending their paragraph. The status cases read a recorded status file and a table of
 * Status values to pin which packages count as installed. Small cases then fix how a
 * name:architecture pair is split and how an angle-bracketed address is removed from a maintainer
 * field.
 */
#include "platform/linux/dpkg_status.h"

#include <gtest/gtest.h>

#include "platform/linux/deb822.h"
#include "platform_linux/identity_test_support.h"

namespace halvane {
namespace {

// Traced: the comment line is dropped, and Description's first value and its continuations are
// joined with newlines, a lone dot becoming an empty line. The non-field line is skipped. The
// empty line and the blank-only line together close the first paragraph without adding an empty
// one. The second paragraph's lowercase name matches Package and its CRLF ending is stripped.
TEST(ParseDeb822, JoinsContinuationLinesAndSeparatesParagraphs) {
  const std::vector<Deb822Paragraph> paragraphs = ParseDeb822(
      "# a comment\n"
      "Package: hello\n"
      "Description: greeting program\n"
      " The GNU hello program.\n"
      " .\n"
      " More text.\n"
      "not a field line\n"
      "\n"
      "  \n"
      "package: second\r\n"
      "Empty:\n");
  ASSERT_EQ(paragraphs.size(), 2u);
  EXPECT_EQ(paragraphs[0].Field("Package"), "hello");
  EXPECT_EQ(paragraphs[0].Field("description"),
            "greeting program\nThe GNU hello program.\n\nMore text.");
  EXPECT_EQ(paragraphs[1].Field("Package"), "second");
  // Has tells an empty field from a missing one, which Field alone cannot, since both give an
  // empty string.
  EXPECT_TRUE(paragraphs[1].Has("Empty"));
  EXPECT_FALSE(paragraphs[1].Has("Description"));
  EXPECT_EQ(paragraphs[1].Field("Description"), "");
}

TEST(ParseDeb822, ContinuationWithoutAFieldIsDropped) {
  // Continuation lines with nothing before them and a line whose name is empty form no paragraph
  // at all.
  const std::vector<Deb822Paragraph> paragraphs = ParseDeb822(" stray\n\tline\n:\n");
  EXPECT_TRUE(paragraphs.empty());
}

class Deb822MalformedLineTest : public ::testing::TestWithParam<const char*> {};

// A line that is no field between two fields: skipped, the paragraph goes on.
TEST_P(Deb822MalformedLineTest, IsSkipped) {
  const std::vector<Deb822Paragraph> paragraphs =
      ParseDeb822(std::string("Package: a\n") + GetParam() + "\nVersion: 1\n");
  ASSERT_EQ(paragraphs.size(), 1u);
  // Exactly two fields: the malformed line neither adds a field nor is appended to Package's
  // value.
  ASSERT_EQ(paragraphs[0].fields.size(), 2u);
  EXPECT_EQ(paragraphs[0].fields[0], (std::pair<std::string, std::string>("Package", "a")));
  EXPECT_EQ(paragraphs[0].fields[1], (std::pair<std::string, std::string>("Version", "1")));
}

// Each value fails as a field line: no colon, an empty name, or a name holding a carriage return
// or DEL byte, even one that would look like a comment after the CR. The literal is split after
// \x7f so the escape does not swallow the hex digit a that follows.
INSTANTIATE_TEST_SUITE_P(Lines, Deb822MalformedLineTest,
                         ::testing::Values("no colon", ": no name", "\r: carriage return",
                                           "\r\t : blanks", "\r:", "\r\r:x",
                                           "\r# a comment: after a CR", "Pack\rage: x",
                                           "Pack\x7f"
                                           "age: x"));

// Packages come back in file order, each shown as name and architecture, with only installed ones
// kept.
TEST(ParseDpkgStatus, KeepsInstalledPackagesWithTheirSummary) {
  const std::vector<DpkgPackage> packages =
      ParseDpkgStatus(identity_test::ReadWholeFile(identity_test::IdentityDataFile("dpkg/status")));
  std::vector<std::string> names;
  for (const DpkgPackage& package : packages) {
    names.push_back(package.name + ":" + package.architecture);
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"bash:amd64", "libc6:amd64", "vim:amd64", "python3.11:amd64",
                                      "fonts-urw-base35:all", "netmeter:amd64", "hello:amd64"}));
  // Guards the index 5 read below, so a short list fails here instead of reading past the end.
  ASSERT_GE(packages.size(), 6u);
  EXPECT_EQ(packages[0].summary, "GNU Bourne Again SHell");
  // The maintainer field is kept whole, address included; stripping it is left to
  // NameWithoutAddress.
  EXPECT_EQ(packages[0].maintainer, "Matthias Klose <doko@debian.org>");
  EXPECT_EQ(packages[5].summary, "network traffic meter");
}

struct StatusCase {
  const char* status;
  bool installed;
};

class DpkgStatesTest : public ::testing::TestWithParam<StatusCase> {};

// Each stanza has only Package and Status. The want word, install or hold, does not decide; the
// state word does. installed and both triggers states count, while config-files, half-installed,
// unpacked, not-installed and an empty Status do not.
TEST_P(DpkgStatesTest, OnlyStatesWithFilesInPlaceCount) {
  const std::string stanza = std::string("Package: p\nStatus: ") + GetParam().status + "\n";
  EXPECT_EQ(ParseDpkgStatus(stanza).size(), GetParam().installed ? 1u : 0u) << GetParam().status;
}

INSTANTIATE_TEST_SUITE_P(States, DpkgStatesTest,
                         ::testing::Values(StatusCase{"install ok installed", true},
                                           StatusCase{"hold ok installed", true},
                                           StatusCase{"install ok triggers-pending", true},
                                           StatusCase{"install ok triggers-awaited", true},
                                           StatusCase{"deinstall ok config-files", false},
                                           StatusCase{"install reinstreq half-installed", false},
                                           StatusCase{"install ok unpacked", false},
                                           StatusCase{"purge ok not-installed", false},
                                           StatusCase{"", false}));

// Splits at the colon; a name without one gets an empty architecture.
TEST(SplitDpkgListName, SeparatesTheArchitecture) {
  EXPECT_EQ(SplitDpkgListName("libc6:amd64").name, "libc6");
  EXPECT_EQ(SplitDpkgListName("libc6:amd64").architecture, "amd64");
  EXPECT_EQ(SplitDpkgListName("bash").name, "bash");
  EXPECT_EQ(SplitDpkgListName("bash").architecture, "");
}

// The bracketed address goes wherever it sits and text after it stays. An unclosed bracket drops
// everything from it on, surrounding blanks are trimmed, and an address alone leaves an empty
// string.
TEST(NameWithoutAddress, DropsTheAddress) {
  EXPECT_EQ(NameWithoutAddress("Matthias Klose <doko@debian.org>"), "Matthias Klose");
  EXPECT_EQ(NameWithoutAddress("Debian Python Team <team+python@tracker.debian.org>"),
            "Debian Python Team");
  EXPECT_EQ(NameWithoutAddress("Jo Doe <jo@example.org> (retired)"), "Jo Doe (retired)");
  EXPECT_EQ(NameWithoutAddress("Jo Doe <unclosed"), "Jo Doe");
  EXPECT_EQ(NameWithoutAddress("  Plain Name "), "Plain Name");
  EXPECT_EQ(NameWithoutAddress("<only@address>"), "");
}

}  // namespace
}  // namespace halvane
