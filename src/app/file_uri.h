#pragma once
#include <string>
#include <string_view>

namespace halvane {

// The file URI of an absolute path, from the path's bytes as the file system holds them: every
// byte outside the characters a URI path may carry is percent-encoded ("/a b/\xFF" gives
// "file:///a%20b/%FF"), so a name that is not UTF-8 still names its own file. Empty for a path
// that is not absolute.
std::string FileUriOfPath(std::string_view path);

// The folder that holds the file at an absolute path, by its bytes: "/usr/bin/env" gives
// "/usr/bin", "/env" gives "/". Empty for a path that is not absolute.
std::string ContainingFolderOf(std::string_view path);

}  // namespace halvane
