#include "platform/linux/file_identity.h"

#include <gtest/gtest.h>

#include "platform/linux/linux_identity.h"
#include "platform_linux/identity_test_support.h"

namespace halvane {
namespace {

using identity_test::FakeRoot;

// A small merged-/usr Debian system: recorded status stanzas and copyright files of real
// packages, a few made-up packages, desktop entries and AppStream files.
void LayOutTestSystem(const FakeRoot& root) {
  // /bin, /sbin and /lib are relative links into /usr, while the package lists still name /bin and
  // /lib paths. The lookup must therefore treat /bin/bash and /usr/bin/bash as one file.
  root.Link("/bin", "usr/bin");
  root.Link("/sbin", "usr/sbin");
  root.Link("/lib", "usr/lib");
  // Each program a case asks about is written, plus unknown-tool, which no list names.
  for (const char* program : {"bash", "vim.basic", "python3.11", "netmeter", "hello",
                              "unknown-tool", "oldtool", "brokentool"}) {
    root.Write(std::string("/usr/bin/") + program, "program");
  }
  // Two links deep: /usr/bin/vim points to the alternatives entry, which points to vim.basic, the
  // path that vim.list names.
  root.Link("/etc/alternatives/vim", "/usr/bin/vim.basic");
  root.Link("/usr/bin/vim", "/etc/alternatives/vim");
  root.Write("/usr/lib/x86_64-linux-gnu/libc.so.6", "library");

  root.CopyData("dpkg/status", "/var/lib/dpkg/status");
  // bash.list names only /bin/bash, so the /usr/bin/bash case depends on the merged-/usr aliasing.
  root.Write("/var/lib/dpkg/info/bash.list",
             "/.\n/bin\n/bin/bash\n/usr/share/doc/bash\n/usr/share/doc/bash/copyright\n");
  root.Write("/var/lib/dpkg/info/bash.md5sums", "d41d8cd98f00b204e9800998ecf8427e  bin/bash\n");
  // The multiarch info file carries the architecture in its name, and its list names the library
  // under /lib.
  root.Write("/var/lib/dpkg/info/libc6:amd64.list",
             "/lib/x86_64-linux-gnu/libc.so.6\n/usr/share/doc/libc6/copyright\n");
  root.Write("/var/lib/dpkg/info/vim.list", "/usr/bin/vim.basic\n/usr/share/doc/vim\n");
  root.Write("/var/lib/dpkg/info/python3.11.list",
             "/usr/bin/python3.11\n/usr/share/applications/python3.11.desktop\n");
  root.Write("/var/lib/dpkg/info/fonts-urw-base35.list",
             "/usr/share/fonts/opentype/urw-base35/C059-Roman.otf\n"
             "/usr/share/metainfo/de.urwpp.URWCoreFontSetLevel2.metainfo.xml\n");
  root.Write("/var/lib/dpkg/info/netmeter.list",
             "/usr/bin/netmeter\n/usr/share/metainfo/org.example.netmeter.metainfo.xml\n");
  root.Write("/var/lib/dpkg/info/hello.list", "/usr/bin/hello\n");
  // oldtool and brokentool have lists, but their cases expect empty strings, so a list alone does
  // not make a package count.
  root.Write("/var/lib/dpkg/info/oldtool.list", "/usr/bin/oldtool\n");
  root.Write("/var/lib/dpkg/info/brokentool.list", "/usr/bin/brokentool\n");

  root.CopyData("doc/bash.copyright", "/usr/share/doc/bash/copyright");
  root.CopyData("doc/libc6.copyright", "/usr/share/doc/libc6/copyright");
  root.CopyData("doc/python3.11.copyright", "/usr/share/doc/python3.11/copyright");
  root.CopyData("doc/fonts-urw-base35.copyright", "/usr/share/doc/fonts-urw-base35/copyright");
  // Debian links the documentation of some packages to that of another; an absolute link
  // must be followed inside the root.
  root.CopyData("doc/vim.copyright", "/usr/share/doc/vim-common/copyright");
  root.Link("/usr/share/doc/vim", "/usr/share/doc/vim-common");

  for (const char* metainfo :
       {"de.urwpp.URWCoreFontSetLevel2.metainfo.xml", "org.example.netmeter.metainfo.xml"}) {
    root.CopyData(std::string("metainfo/") + metainfo,
                  std::string("/usr/share/metainfo/") + metainfo);
  }
  // Both hello entries are laid out, yet the expected hello description comes from the package, so
  // neither entry supplies it.
  for (const char* entry : {"vim.desktop", "python3.11.desktop", "netmeter.desktop",
                            "netmeter-settings.desktop", "hello.desktop", "hello-docs.desktop"}) {
    root.CopyData(std::string("applications/") + entry,
                  std::string("/usr/share/applications/") + entry);
  }
  // A local entry of the same ID that is Hidden removes the system's hello.desktop.
  root.CopyData("applications/local-hello.desktop", "/usr/local/share/applications/hello.desktop");
}

// One case: a text shown when it fails, the path asked for, and the expected description and
// company.
struct IdentityCase {
  const char* what;
  const char* path;
  const char* description;
  const char* company;
};

class FileIdentityTest : public ::testing::TestWithParam<IdentityCase> {
 protected:
  // Built once in SetUpTestSuite and freed in TearDownTestSuite, so every case reads the same tree
  // and none may change it.
  static void SetUpTestSuite() {
    root_ = new FakeRoot;
    LayOutTestSystem(*root_);
  }
  static void TearDownTestSuite() {
    delete root_;
    root_ = nullptr;
  }
  static FakeRoot* root_;
};
FakeRoot* FileIdentityTest::root_ = nullptr;

TEST_P(FileIdentityTest, GivesDescriptionAndCompany) {
  const IdentityCase& c = GetParam();
  LinuxProcessIdentity identity(root_->path());
  // Seeded with a stale value, so a case that expects an empty company proves the call overwrites
  // it.
  std::string company = "stale";
  const std::string description = identity.GetFileVersionStrings(c.path, company);
  EXPECT_EQ(description, c.description) << c.what;
  EXPECT_EQ(company, c.company) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    TestSystem, FileIdentityTest,
    ::testing::Values(
        IdentityCase{"package listed as /bin/bash, holder from machine-readable copyright",
                     "/usr/bin/bash", "GNU Bourne Again SHell", "Free Software Foundation, Inc."},
        IdentityCase{"the /bin spelling itself", "/bin/bash", "GNU Bourne Again SHell",
                     "Free Software Foundation, Inc."},
        IdentityCase{"multiarch .list under /lib, free-form copyright gives its first holder",
                     "/usr/lib/x86_64-linux-gnu/libc.so.6", "GNU C Library: Shared libraries",
                     "Free Software Foundation, Inc."},
        IdentityCase{"desktop entry names vim, found through the alternatives link",
                     "/usr/bin/vim.basic", "Vim", "Bram Moolenaar"},
        IdentityCase{"the alternatives link itself", "/usr/bin/vim", "Vim", "Bram Moolenaar"},
        IdentityCase{"NoDisplay entry with an absolute Exec", "/usr/bin/python3.11",
                     "Python (v3.11)", "Guido van Rossum"},
        IdentityCase{"AppStream developer_name goes before the copyright holder",
                     "/usr/share/fonts/opentype/urw-base35/C059-Roman.otf",
                     "font set metric-compatible with the 35 PostScript Level 2 Base Fonts",
                     "URW++ Design and Development GmbH"},
        IdentityCase{"Exec through env beats a TryExec-only entry; developer/name",
                     "/usr/bin/netmeter", "Network Meter", "Example Tools Ltd & Co."},
        IdentityCase{"hidden local entry shadows the system one; Link entry ignored; no upstream "
                     "named, and the packager is none",
                     "/usr/bin/hello", "example package based on GNU hello", ""},
        IdentityCase{"package with only its configuration left", "/usr/bin/oldtool", "", ""},
        IdentityCase{"half-installed package", "/usr/bin/brokentool", "", ""},
        IdentityCase{"file no package or entry knows", "/usr/bin/unknown-tool", "", ""},
        IdentityCase{"file that does not exist", "/usr/bin/missing", "", ""},
        IdentityCase{"empty path", "", "", ""}));

// Here /bin is a real directory, not a link, so the list's /bin/bash is found only under that
// spelling, and /usr/bin/bash is another, unknown file.
TEST(FileIdentityRoots, AliasesOnlyDirectoriesThatAreMerged) {
  FakeRoot root;
  root.MakeDir("/bin");
  root.MakeDir("/usr/bin");
  root.CopyData("dpkg/status", "/var/lib/dpkg/status");
  root.Write("/var/lib/dpkg/info/bash.list", "/bin/bash\n");
  // FileIdentity is used directly here; Lookup returns both strings in one result.
  FileIdentity files(root.path());
  EXPECT_EQ(files.Lookup("/bin/bash").description, "GNU Bourne Again SHell");
  EXPECT_EQ(files.Lookup("/usr/bin/bash").description, "");
}

TEST(FileIdentityRoots, EmptyRootKnowsNothing) {
  FakeRoot root;
  FileIdentity files(root.path());
  const FileVersionStrings strings = files.Lookup("/usr/bin/bash");
  EXPECT_EQ(strings.description, "");
  EXPECT_EQ(strings.company, "");
}

TEST(FileIdentityRoots, GarbageDatabaseKnowsNothing) {
  FakeRoot root;
  // The length 19 is given so the leading NUL bytes are kept in the string instead of ending it.
  // The same goes for the 10 bytes of the list below.
  root.Write("/var/lib/dpkg/status", std::string("\0\0\xff\n: :\n\n\n Package\n", 19));
  root.Write("/var/lib/dpkg/info/bash.list", std::string("\0/bin/bash", 10));
  // An unclosed group header and an unterminated quoted Exec value: the entry must be ignored, not
  // crash the lookup.
  root.Write("/usr/share/applications/x.desktop", "[Desktop Entry\nExec=\"\nName=");
  FileIdentity files(root.path());
  EXPECT_EQ(files.Lookup("/bin/bash").description, "");
}

class FileIdentityChanges : public ::testing::Test {
 protected:
  void SetUp() override {
    LayOutTestSystem(root_);
    // These are the paths the change tests rewrite; aging them lets a later write differ from the
    // state read at construction.
    for (const char* changing : {"/var/lib/dpkg/status", "/var/lib/dpkg/info",
                                 "/usr/share/applications", "/usr/local/share/applications"}) {
      root_.Age(changing);
    }
  }
  std::string DescriptionOf(FileIdentity& files, const char* path) {
    return files.Lookup(path).description;
  }
  FakeRoot root_;
};

TEST_F(FileIdentityChanges, NewPackageIsSeenAfterTheStatusFileChanged) {
  FileIdentity files(root_.path());
  ASSERT_EQ(DescriptionOf(files, "/usr/bin/unknown-tool"), "");
  // The list is written while dpkg's status does not know the package yet, so Revalidate must
  // still give nothing.
  root_.Write("/var/lib/dpkg/info/unknown-tool.list", "/usr/bin/unknown-tool\n");
  files.Revalidate();
  // The status file has not changed: the package is not installed yet as far as dpkg says.
  EXPECT_EQ(DescriptionOf(files, "/usr/bin/unknown-tool"), "");

  // The stanza is appended to the copied status, so every earlier package stays installed, as the
  // bash check at the end shows.
  root_.Write("/var/lib/dpkg/status",
              identity_test::ReadWholeFile(root_.At("/var/lib/dpkg/status")) +
                  "Package: unknown-tool\nStatus: install ok installed\n"
                  "Maintainer: Jo Doe <jo@example.org>\nArchitecture: amd64\n"
                  "Description: tool that was just installed\n");
  EXPECT_EQ(DescriptionOf(files, "/usr/bin/unknown-tool"), "") << "only Revalidate rereads";
  files.Revalidate();
  const FileVersionStrings strings = files.Lookup("/usr/bin/unknown-tool");
  EXPECT_EQ(strings.description, "tool that was just installed");
  EXPECT_EQ(strings.company, "") << "the maintainer who packaged it is not its maker";
  EXPECT_EQ(DescriptionOf(files, "/usr/bin/bash"), "GNU Bourne Again SHell");
}

TEST_F(FileIdentityChanges, RemovedPackageIsForgottenAfterItsListWentAway) {
  FileIdentity files(root_.path());
  ASSERT_EQ(DescriptionOf(files, "/usr/bin/hello"), "example package based on GNU hello");
  // Only the list goes while the status file still names hello, yet after Revalidate the file is
  // no longer tied to the package.
  root_.Remove("/var/lib/dpkg/info/hello.list");
  files.Revalidate();
  EXPECT_EQ(DescriptionOf(files, "/usr/bin/hello"), "");
}

// Only CreateProcessSnapshot is called before the second lookup, yet the new entry is seen, so a
// snapshot rereads the desktop entries.
TEST_F(FileIdentityChanges, NewDesktopEntryIsSeenThroughTheProcessSnapshot) {
  LinuxProcessIdentity identity(root_.path());
  std::string company;
  ASSERT_EQ(identity.GetFileVersionStrings("/usr/bin/bash", company), "GNU Bourne Again SHell");
  root_.Write("/usr/share/applications/bash-shell.desktop",
              "[Desktop Entry]\nType=Application\nName=Bash Shell\nExec=bash -l\n");
  identity.CreateProcessSnapshot();
  EXPECT_EQ(identity.GetFileVersionStrings("/usr/bin/bash", company), "Bash Shell");
  EXPECT_EQ(company, "Free Software Foundation, Inc.");
}

}  // namespace
}  // namespace halvane
