// The manifests and version strings built into Halvane.exe and halvane-cli.exe.
#include <gtest/gtest.h>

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
  const HMODULE image = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (image == nullptr)
    return {};
  std::string manifest;
  if (const HRSRC found = FindResourceW(image, MAKEINTRESOURCEW(1), RT_MANIFEST)) {
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(image, found)));
    if (bytes != nullptr)
      manifest.assign(bytes, SizeofResource(image, found));
  }
  FreeLibrary(image);
  return manifest;
}

struct ProgramCase {
  const wchar_t* file;
  const char* description;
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

}  // namespace
}  // namespace halvane
