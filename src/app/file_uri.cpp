/*
 * Turns absolute paths, taken as raw bytes, into percent-encoded file URIs, and finds the folder
 * that holds a path.
 */
#include "app/file_uri.h"

namespace halvane {
namespace {

// The characters a URI path segment carries as they are (RFC 3986 "pchar" without '%'), and the
// separator.
bool StaysAsItIs(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
    return true;
  return std::string_view("-._~!$&'()*+,;=:@/").find(static_cast<char>(c)) !=
         std::string_view::npos;
}

}  // namespace

std::string FileUriOfPath(std::string_view path) {
  // Relative or empty paths give an empty string instead of a URI.
  if (path.empty() || path.front() != '/')
    return {};
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  // No byte grows to more than three characters, so this reserve covers the worst case.
  uri.reserve(uri.size() + path.size() * 3);
  for (const char byte : path) {
    const auto c = static_cast<unsigned char>(byte);
    if (StaysAsItIs(c)) {
      uri += byte;
    } else {
      uri += '%';
      // The high nibble comes first: byte 0x20 gives "%20".
      uri += kHex[c >> 4];
      uri += kHex[c & 0x0f];
    }
  }
  return uri;
}

std::string ContainingFolderOf(std::string_view path) {
  if (path.empty() || path.front() != '/')
    return {};
  const std::size_t lastSeparator = path.find_last_of('/');
  // A separator at index 0 means the file is in the root, and the root keeps its slash.
  return lastSeparator == 0 ? std::string("/") : std::string(path.substr(0, lastSeparator));
}

}  // namespace halvane
