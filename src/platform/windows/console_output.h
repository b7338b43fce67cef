#pragma once
#include <windows.h>

#include <streambuf>
#include <string>

namespace halvane {

// A stream buffer that writes the UTF-8 text it is given to a standard handle exactly: through
// WriteConsoleW (as UTF-16, whatever the console's code page) when the handle is a console, and
// as the bytes themselves through WriteFile when it is a file or a pipe, so that no line end is
// rewritten ("\r\n" stays two bytes). A character split between two writes waits for its rest.
class Utf8HandleBuffer : public std::streambuf {
 public:
  explicit Utf8HandleBuffer(HANDLE handle);
  ~Utf8HandleBuffer() override;
  Utf8HandleBuffer(const Utf8HandleBuffer&) = delete;
  Utf8HandleBuffer& operator=(const Utf8HandleBuffer&) = delete;

  bool IsConsole() const { return console_; }

 protected:
  int_type overflow(int_type ch) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  bool WritePending();

  HANDLE handle_;
  bool console_;
  std::string pending_;
};

// How many of the leading bytes of `text` form whole UTF-8 characters: a sequence cut at the end
// is left for the next write. Bytes that are no UTF-8 count as whole (the console shows them as
// replacement characters).
std::size_t WholeUtf8Prefix(std::string_view text);

// Makes std::cout and std::cerr write UTF-8 to the process's standard output and standard error
// as Utf8HandleBuffer does; the console's code page is left as it is.
void UseUtf8StandardStreams();

}  // namespace halvane
