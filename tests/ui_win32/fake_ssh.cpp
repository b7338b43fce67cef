// Stands in for ssh in the remote window's tests (HALVANE_SSH): writes its arguments, one a
// line, to the file HALVANE_FAKE_ARGS names, the file HALVANE_FAKE_STREAM names to its output,
// the line HALVANE_FAKE_ERROR to its error output, then stays HALVANE_FAKE_STAY_MS milliseconds
// and ends.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::wstring Variable(const wchar_t* name) {
  const wchar_t* value = _wgetenv(name);
  return value ? value : L"";
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (const std::wstring file = Variable(L"HALVANE_FAKE_ARGS"); !file.empty()) {
    std::wofstream args(std::filesystem::path(file), std::ios::app);
    for (int i = 1; i < argc; ++i)
      args << argv[i] << L'\n';
  }
  if (const std::wstring file = Variable(L"HALVANE_FAKE_STREAM"); !file.empty()) {
    _setmode(_fileno(stdout), _O_BINARY);  // the stream's bytes as they are
    std::ifstream stream(std::filesystem::path(file), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(stream)),
                            std::istreambuf_iterator<char>());
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
  }
  if (const std::wstring line = Variable(L"HALVANE_FAKE_ERROR"); !line.empty()) {
    std::fwprintf(stderr, L"%ls\n", line.c_str());
    std::fflush(stderr);
  }
  Sleep(static_cast<DWORD>(std::wcstoul(Variable(L"HALVANE_FAKE_STAY_MS").c_str(), nullptr, 10)));
  return 255;
}
