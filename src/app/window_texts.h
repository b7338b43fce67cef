#pragma once
#include <string>
#include <vector>

namespace halvane {

// What the main window works out once, at creation: the folders it judges program paths by, the
// texts of its questions and messages in the interface language, and its two web addresses.
struct WindowTexts {
  std::string exeDir;  // the program's folder, with its trailing separator
  std::string systemDirUpper;
  // Beside systemDirUpper, the platform's other directories of system programs, upper-cased.
  std::vector<std::string> systemProgramDirsUpper;
  std::string msgSystemProcess;
  std::string textNotEnabled;
  std::string msgConfirmExit;
  std::string msgCannotEnd;
  std::string descSystem;
  std::string descIdle;
  std::string msgConfirmEndSystem;
  std::string homeUrl;
  std::string updateUrl;
};

}  // namespace halvane
