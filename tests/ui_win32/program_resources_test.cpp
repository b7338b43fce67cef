// The manifests and version strings built into Halvane.exe and halvane-cli.exe, and the help
// compiled beside them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "desktop_process.h"
#include "platform/windows/version_strings.h"
#include "platform/windows/wide_text.h"

namespace halvane {
namespace {

using testing_win32::OwnDirectory;

// The program's manifest resource as text; empty when it has none.
std::string ManifestOf(const std::wstring& program) {
  // Maps the program as data only, so none of its code runs and its imports are not resolved; a
  // missing file gives an empty manifest, which the test then reports.
  const HMODULE image = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (image == nullptr)
    return {};
  std::string manifest;
  // Only resource id 1 is looked up, the id an .exe's own manifest uses; a manifest under another
  // id reads as none.
  if (const HRSRC found = FindResourceW(image, MAKEINTRESOURCEW(1), RT_MANIFEST)) {
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(image, found)));
    if (bytes != nullptr)
      manifest.assign(bytes, SizeofResource(image, found));
  }
  // The bytes belong to the mapped image, so they are copied into `manifest` before it is freed.
  FreeLibrary(image);
  return manifest;
}

struct ProgramCase {
  const wchar_t* file;
  const char* description;
  // Substrings the manifest must contain; `manifestLacks` lists substrings it must not.
  std::vector<std::string> manifestHas;
  std::vector<std::string> manifestLacks;
};

TEST(ProgramResourcesTest, EachProgramCarriesItsManifestAndVersionStrings) {
  const ProgramCase cases[] = {
      {L"Halvane.exe",
       "Halvane 网络连接查看器",
       {"processorArchitecture=\"*\"", ">PerMonitorV2", ">true</longPathAware>",
        "level=\"requireAdministrator\""},
       {"amd64"}},
      {L"halvane-cli.exe",
       "Halvane 网络连接查看器（控制台）",
       {">UTF-8</activeCodePage>", ">true</longPathAware>", "level=\"asInvoker\""},
       {"amd64"}},
  };
  for (const ProgramCase& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.file));
    const std::wstring program = (OwnDirectory() / c.file).wstring();
    std::string company;
    // FileVersionStrings returns the file description and fills `company` through its second
    // argument.
    EXPECT_EQ(FileVersionStrings(WideToUtf8(program), company), c.description);
    EXPECT_EQ(company, "Halvane");
    const std::string manifest = ManifestOf(program);
    ASSERT_FALSE(manifest.empty());
    for (const std::string& part : c.manifestHas)
      EXPECT_NE(manifest.find(part), std::string::npos) << part;
    for (const std::string& part : c.manifestLacks)
      EXPECT_EQ(manifest.find(part), std::string::npos) << part;
  }
}

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string InCodePage(UINT codePage, const std::wstring& text) {
  // The first call, with no buffer, returns the byte count needed; the length is passed
  // explicitly, so no terminating NUL is converted.
  const int size = WideCharToMultiByte(codePage, 0, text.c_str(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(codePage, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size,
                      nullptr, nullptr);
  return bytes;
}

// HTML Help shows the compiled help's title in the code page of its language (Chinese, PRC:
// 936); UTF-8 bytes there would read as "Halvane å¸®åŠ©".
TEST(ProgramResourcesTest, TheCompiledHelpCarriesItsTitleInItsLanguagesCodePage) {
  const std::filesystem::path help = OwnDirectory() / L"NetrovaHelp.chm";
  if (!std::filesystem::exists(help))
    GTEST_SKIP() << "the build had no CHM compiler";
  const std::string bytes = FileBytes(help);
  // A compiled help file starts with the "ITSF" signature; rfind from 0 only tests that prefix.
  ASSERT_EQ(bytes.rfind("ITSF", 0), 0u);
  const std::wstring title = L"Halvane \u5E2E\u52A9";
  EXPECT_NE(bytes.find(InCodePage(936, title)), std::string::npos);
  EXPECT_EQ(bytes.find(InCodePage(CP_UTF8, title)), std::string::npos);
}

}  // namespace
}  // namespace halvane
