#pragma once
#include <windows.h>

#include <optional>
#include <string>

namespace halvane {

// "远程主机…": a small modal dialog with the prompt, a line for the SSH destination, OK and
// Cancel; the text typed (UTF-8), or none when the user gave up. Made from a template built in
// memory, so the system scales it to the monitor's resolution as it does every dialog.
// `typed` fills the edit line; a `problem` (why the last destination was refused) stands in place
// of the prompt.
std::optional<std::string> AskDestination(HWND owner, const std::string& typed = {},
                                          const std::string& problem = {});

}  // namespace halvane
