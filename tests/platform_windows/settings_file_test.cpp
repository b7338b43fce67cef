// The program's settings file code on Windows: next to the program, in folders whose names lie
// outside the ANSI code page, and readable and writable by the system's profile functions.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "app/ini_file.h"
#include "app/settings_file.h"
#include "platform/windows/windows_file_store.h"
#include "windows_test_support.h"

namespace halvane {
namespace {

namespace fs = std::filesystem;
using testing_windows::TemporaryFolder;
using testing_windows::Utf8Path;

// The default is empty, so a missing key and an empty value both read as L"". Values longer than
// the 2048-character buffer come back truncated.
std::wstring ProfileString(const fs::path& file, const wchar_t* section, const wchar_t* key) {
  wchar_t value[2048] = {};
  GetPrivateProfileStringW(section, key, L"", value, 2048, file.wstring().c_str());
  return value;
}

// Each folder name in the instantiation below gives every test a fresh temporary folder.
// Netrova.ini is placed inside that folder.
class SettingsFileTest : public ::testing::TestWithParam<const wchar_t*> {
 protected:
  TemporaryFolder folder_{GetParam()};
  fs::path File() const { return folder_.Path() / L"Netrova.ini"; }
  WindowsFileStore files_;
};

TEST_P(SettingsFileTest, WhatTheProgramWritesTheProfileFunctionsRead) {
  const IniFile file(Utf8Path(File()), files_);
  ASSERT_TRUE(file.WriteString("Set", "ShowInfo", "1"));
  ASSERT_TRUE(file.WriteString("Set", "AlwaysTop", "0"));
  EXPECT_TRUE(fs::exists(File()));
  EXPECT_EQ(ProfileString(File(), L"Set", L"ShowInfo"), L"1");
  // The profile functions find the key even with the section and key in other letter case.
  EXPECT_EQ(ProfileString(File(), L"set", L"ALWAYSTOP"), L"0");
  EXPECT_EQ(file.ReadString("Set", "ShowInfo"), "1");
}

TEST_P(SettingsFileTest, WhatTheProfileFunctionsWriteTheProgramReads) {
  // The value is stored with surrounding spaces. The read further down expects them trimmed, and
  // it also expects section and key to match regardless of case.
  ASSERT_TRUE(WritePrivateProfileStringW(L"Set", L"AutoRefresh", L" 1 ", File().wstring().c_str()));
  ASSERT_TRUE(WritePrivateProfileStringW(L"Other", L"Key", L"x", File().wstring().c_str()));
  // The cached profile writes must reach the disk before IniFile reads the file directly.
  WritePrivateProfileStringW(nullptr, nullptr, nullptr, File().wstring().c_str());  // flush
  const IniFile file(Utf8Path(File()), files_);
  EXPECT_EQ(file.ReadString("SET", "autorefresh"), "1");
  // Writing one key must keep the keys and sections written by the profile functions intact, as
  // the next three reads check.
  ASSERT_TRUE(file.WriteString("Set", "ShowLocal", "0"));
  EXPECT_EQ(ProfileString(File(), L"Set", L"ShowLocal"), L"0");
  EXPECT_EQ(ProfileString(File(), L"Set", L"AutoRefresh"), L"1");
  EXPECT_EQ(ProfileString(File(), L"Other", L"Key"), L"x");
}

// A folder the store can create files in wins over the config folder, giving the program directory
// plus Netrova.ini.
TEST_P(SettingsFileTest, AWritableProgramDirectoryKeepsTheFileBesideTheProgram) {
  const std::string exeDir = Utf8Path(folder_.Path()) + "\\";
  EXPECT_TRUE(files_.CanCreateIn(exeDir));
  EXPECT_EQ(ChooseSettingsFile(exeDir, Utf8Path(folder_.Path() / L"config"), files_),
            exeDir + "Netrova.ini");
}

// The probe leaves the folder as it found it.
TEST_P(SettingsFileTest, TheWritabilityProbeLeavesNothingBehind) {
  // The subfolder means the listing compared before and after is not empty.
  fs::create_directories(folder_.Path() / L"sub");
  const auto entries = [&] {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder_.Path()))
      names.push_back(entry.path().filename());
    return names;
  };
  const std::vector<fs::path> before = entries();
  // Three rounds show that repeated probes leave nothing behind either.
  for (int round = 0; round < 3; ++round)
    EXPECT_TRUE(files_.CanCreateIn(Utf8Path(folder_.Path())));
  EXPECT_EQ(entries(), before);
}

// A new settings file is a Windows text file: every line ends in CR LF.
TEST_P(SettingsFileTest, ANewFileEndsItsLinesInCrLf) {
  const IniFile file(Utf8Path(File()), files_);
  ASSERT_TRUE(file.WriteString("Set", "ShowInfo", "1"));
  ASSERT_TRUE(file.WriteString("Set", "AlwaysTop", "0"));
  ASSERT_TRUE(file.WriteString("Other", "Key", "x"));
  // Binary mode keeps CR LF as written instead of translating it on read.
  std::ifstream in(File(), std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(text, "[Set]\r\nShowInfo=1\r\nAlwaysTop=0\r\n[Other]\r\nKey=x\r\n");
}

// The names are plain ASCII, Chinese, and accented letters with a symbol. The last two lie outside
// the ANSI code page.
INSTANTIATE_TEST_SUITE_P(Folders, SettingsFileTest,
                         ::testing::Values(L"plain", L"网络连接查看器", L"Ünïcødé ✓"));

// A folder reached through a link is not written into: the probe follows no link.
TEST(SettingsFileStoreTest, AFolderThatIsALinkTakesNoFile) {
  const TemporaryFolder folder;
  const fs::path target = folder.Path() / L"target";
  const fs::path link = folder.Path() / L"link";
  fs::create_directories(target);
  // Creating a symbolic link needs a privilege or developer mode. Without it the test is skipped
  // rather than failed.
  if (!CreateSymbolicLinkW(link.wstring().c_str(), target.wstring().c_str(),
                           SYMBOLIC_LINK_FLAG_DIRECTORY))
    GTEST_SKIP() << "this system made no directory link (error " << GetLastError() << ")";
  WindowsFileStore files;
  EXPECT_TRUE(files.CanCreateIn(Utf8Path(target)));
  // The link is refused. The target staying empty shows that the probe left no file through either
  // name.
  EXPECT_FALSE(files.CanCreateIn(Utf8Path(link)));
  EXPECT_TRUE(fs::is_empty(target));
}

}  // namespace
}  // namespace halvane
