#pragma once
#include <string>
#include <vector>

namespace halvane {

// One line of the dialog's further details: a caption and its text.
struct DetailsLine {
  std::string caption;
  std::string text;
  bool operator==(const DetailsLine&) const = default;
};

// The labels of the process details dialog that the main window fills.
enum class DetailsLabel { ProgramName, ProgramDescription, ProcessId, CompanyName };

// What the process details dialog needs of the screen. The front end implements it; tests fake
// it. It belongs to one dialog and goes with it.
class IDetailsDialogSurface {
 public:
  virtual ~IDetailsDialogSurface() = default;
  virtual void SetLabelCaption(DetailsLabel label, const std::string& caption) = 0;
  virtual void SetPathText(const std::string& text) = 0;  // ProgramPath
  // Draws image `largeIconIndex` of the main window's 32 x 32 list on IconPicture's picture with
  // its top-left corner at (x, y); an index without an image draws nothing.
  virtual void DrawLargeIcon(int largeIconIndex, int x, int y) = 0;
  // The owner's details beyond the original fields, each a caption and its text, for a part of
  // the dialog the user opens; not called when there are none.
  virtual void SetMoreDetails(const std::vector<DetailsLine>& lines) = 0;
  // Shows the dialog centred on the main window and returns once it has closed.
  virtual void ShowModal() = 0;
  // Closes the dialog as its frame's close button does.
  virtual void Close() = 0;
};

}  // namespace halvane
