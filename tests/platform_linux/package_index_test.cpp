#include "platform/linux/package_index.h"

#include <gtest/gtest.h>

#include "platform_linux/identity_test_support.h"

namespace halvane {
namespace {

using identity_test::FakeRoot;

// Four stanzas separated by blank lines. libc6 appears once per architecture, so records are told
// apart by name and Architecture, and the last stanza ends without a blank line yet still counts
// toward the four packages.
constexpr const char* kTwoArchitectures =
    "Package: libc6\nStatus: install ok installed\nArchitecture: amd64\nMulti-Arch: same\n"
    "Maintainer: GNU Libc Maintainers <debian-glibc@lists.debian.org>\n"
    "Description: GNU C Library: Shared libraries (64-bit)\n\n"
    "Package: libc6\nStatus: install ok installed\nArchitecture: i386\nMulti-Arch: same\n"
    "Maintainer: GNU Libc Maintainers <debian-glibc@lists.debian.org>\n"
    "Description: GNU C Library: Shared libraries (32-bit)\n\n"
    "Package: tool\nStatus: install ok installed\nArchitecture: amd64\n"
    "Maintainer: Jo Doe <jo@example.org>\nDescription: a tool\n\n"
    "Package: early\nStatus: install ok installed\nArchitecture: all\n"
    "Description: sorts first\n";

class PackageIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Makes /lib a link to usr/lib, so a path listed under one spelling must be found under the
    // other: the amd64 list names /lib/... and is queried as /usr/lib/..., and the i386 list the
    // reverse.
    root_.Link("/lib", "usr/lib");
    root_.Write("/var/lib/dpkg/status", kTwoArchitectures);
    root_.Write("/var/lib/dpkg/info/libc6:amd64.list", "/lib/x86_64-linux-gnu/libc.so.6\n");
    root_.Write("/var/lib/dpkg/info/libc6:i386.list", "/usr/lib/i386-linux-gnu/libc.so.6\n");
    // Of these five paths only the two XML files under metainfo and appdata are expected in
    // metainfo_files; readme.txt sits in metainfo but is left out.
    root_.Write("/var/lib/dpkg/info/tool.list",
                "/usr/bin/tool\n/usr/share/metainfo/org.example.tool.xml\n"
                "/usr/share/appdata/tool.appdata.xml\n/usr/share/metainfo/readme.txt\n"
                "/usr/share/shared-file\n");
    // Both early and tool list shared-file, so the tests can check which list owns it.
    root_.Write("/var/lib/dpkg/info/early.list", "/usr/share/shared-file\n");
    // ghost has no stanza in the status file, so this list must not produce an owner.
    root_.Write("/var/lib/dpkg/info/ghost.list", "/usr/bin/ghost\n");
    // Not a .list file, so its path must not be indexed.
    root_.Write("/var/lib/dpkg/info/tool.md5sums", "/usr/bin/not-a-list-entry\n");
  }
  FakeRoot root_;
};

TEST_F(PackageIndexTest, MapsFilesToTheirPackageAndArchitecture) {
  const PackageIndex index = PackageIndex::Build(root_.path());
  const PackageRecord* amd64 = index.OwnerOf("/usr/lib/x86_64-linux-gnu/libc.so.6");
  const PackageRecord* i386 = index.OwnerOf("/lib/i386-linux-gnu/libc.so.6");
  ASSERT_NE(amd64, nullptr);
  ASSERT_NE(i386, nullptr);
  EXPECT_EQ(amd64->name, "libc6");
  EXPECT_EQ(amd64->summary, "GNU C Library: Shared libraries (64-bit)");
  EXPECT_EQ(i386->summary, "GNU C Library: Shared libraries (32-bit)");
  EXPECT_EQ(index.OwnerOf("/usr/bin/tool")->maintainer, "Jo Doe <jo@example.org>");
}

TEST_F(PackageIndexTest, KnowsTheAppStreamFilesOfAPackage) {
  const PackageIndex index = PackageIndex::Build(root_.path());
  EXPECT_EQ(index.OwnerOf("/usr/bin/tool")->metainfo_files,
            (std::vector<std::string>{"/usr/share/metainfo/org.example.tool.xml",
                                      "/usr/share/appdata/tool.appdata.xml"}));
}

// early.list sorts before tool.list by file name, so early claims shared-file.
TEST_F(PackageIndexTest, FirstListInNameOrderOwnsASharedFile) {
  const PackageIndex index = PackageIndex::Build(root_.path());
  EXPECT_EQ(index.OwnerOf("/usr/share/shared-file")->name, "early");
}

TEST_F(PackageIndexTest, IgnoresListsOfUnknownPackagesAndOtherInfoFiles) {
  const PackageIndex index = PackageIndex::Build(root_.path());
  EXPECT_EQ(index.OwnerOf("/usr/bin/ghost"), nullptr);
  EXPECT_EQ(index.OwnerOf("/usr/bin/not-a-list-entry"), nullptr);
  EXPECT_EQ(index.OwnerOf(""), nullptr);
  // Four records: libc6 for amd64 and for i386, tool and early; ghost adds none.
  EXPECT_EQ(index.PackageCount(), 4u);
}

TEST_F(PackageIndexTest, AnswersTheSameBeforeAndAfterThePathsAreHashed) {
  const PackageIndex index = PackageIndex::Build(root_.path());
  const struct {
    const char* path;
    const char* summary;  // of the owning package; "" for none
  } cases[] = {
      {"/usr/share/shared-file", "sorts first"},
      {"/lib/i386-linux-gnu/libc.so.6", "GNU C Library: Shared libraries (32-bit)"},
      {"/usr/lib/x86_64-linux-gnu/libc.so.6", "GNU C Library: Shared libraries (64-bit)"},
      {"/usr/bin/tool", "a tool"},
      {"/usr/bin/ghost", ""},
  };
  // Enough rounds that the later ones come after the index hashed its paths.
  const std::size_t rounds = PackageIndex::kScansBeforeHashing / std::size(cases) + 2;
  // With 5 cases, rounds is kScansBeforeHashing/5 + 2, so the loop makes at least
  // kScansBeforeHashing + 6 lookups and the whole last round runs after that many. For example, a
  // threshold of 12 gives 4 rounds and 20 lookups.
  for (std::size_t round = 0; round < rounds; ++round) {
    for (const auto& c : cases) {
      const PackageRecord* owner = index.OwnerOf(c.path);
      // A missing owner is compared as an empty summary, which is what the ghost case expects.
      EXPECT_EQ(owner ? owner->summary : "", c.summary) << c.path << " in round " << round;
    }
  }
}

// The index keeps no paths: what it finds it confirms in the package's list as it is now.
TEST_F(PackageIndexTest, AFileNoLongerListedHasNoOwner) {
  const PackageIndex index = PackageIndex::Build(root_.path());
  // Rewrites tool's list after Build without /usr/bin/tool, so a null owner shows that the lookup
  // reads the list as it is now.
  root_.Write("/var/lib/dpkg/info/tool.list", "/usr/bin/tool-renamed\n/usr/share/shared-file\n");
  EXPECT_EQ(index.OwnerOf("/usr/bin/tool"), nullptr);
  // shared-file is still in early's list, which comes first, so early keeps it.
  EXPECT_EQ(index.OwnerOf("/usr/share/shared-file")->name, "early");
}

// A fresh root with no dpkg files builds an empty index instead of failing.
TEST(PackageIndexEmpty, NoDatabaseGivesNoOwners) {
  FakeRoot root;
  const PackageIndex index = PackageIndex::Build(root.path());
  EXPECT_EQ(index.PackageCount(), 0u);
  EXPECT_EQ(index.OwnerOf("/usr/bin/bash"), nullptr);
}

}  // namespace
}  // namespace halvane
