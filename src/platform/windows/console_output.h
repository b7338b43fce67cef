#pragma once

namespace halvane {

// Tells the console that this process writes UTF-8: it shows the texts as such only when told.
void UseUtf8ConsoleOutput();

}  // namespace halvane
