#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_services.h"
#include "app/details_dialog_surface.h"
#include "app/window_surface.h"

namespace halvane {

// What happens to a window when it closes.
enum class CloseAction { None, Hide, Free, Minimize };

// The process details dialog, apart from any toolkit: it shows what its creator put into it, as
// VisibleText shows it, and holds copies of those texts as they were given, so a refresh of the
// list underneath cannot change them and the locate link finds the file by its real name.
class DetailsDialogController {
 public:
  static constexpr const char* kCaption = "进程详细信息";
  static constexpr int kClientWidth = 425;
  static constexpr int kClientHeight = 237;
  static constexpr int kIconLeft = 1;  // where the program icon goes on IconPicture's picture
  static constexpr int kIconTop = 1;

  // `owner` is the main window's screen: it makes the dialog's own screen and shows the errors
  // of the dialog's events.
  DetailsDialogController(IMainWindowSurface& owner, IDesktopActions& desktop);
  DetailsDialogController(const DetailsDialogController&) = delete;
  DetailsDialogController& operator=(const DetailsDialogController&) = delete;

  // Filling, as the creator does it.
  void SetProgramName(const std::string& caption);
  void SetProgramDescription(const std::string& caption);
  void SetProcessId(const std::string& caption);
  void SetCompanyName(const std::string& caption);
  void SetProgramPath(const std::string& text);
  // The owner's account, command line, parent, start and service; shown as they come, in a part
  // the user opens, when any of them is known.
  void SetMoreDetails(std::vector<DetailsLine> lines);
  // Draws image `largeIconIndex` of the 32 x 32 list at (1, 1) of IconPicture's picture.
  void DrawIcon(int largeIconIndex);
  // Returns once the dialog has closed; the caller frees it then, as its close action says.
  void ShowModal();

  // Events of the dialog; each goes through HandleEvent from the front end.
  void HandleEvent(const std::function<void()>& handler);
  void OnLocateClicked();
  void OnOkClicked();
  void OnClose(CloseAction& action);

  const std::string& ProgramName() const { return programName_; }
  const std::string& ProgramDescription() const { return programDescription_; }
  const std::string& ProcessId() const { return processId_; }
  const std::string& CompanyName() const { return companyName_; }
  const std::string& ProgramPath() const { return programPath_; }
  const std::vector<DetailsLine>& MoreDetails() const { return moreDetails_; }
  int IconIndex() const { return iconIndex_; }
  bool HasSurface() const { return surface_ != nullptr; }

 private:
  void SetLabel(DetailsLabel label, std::string& field, const std::string& caption);

  IMainWindowSurface& owner_;
  IDesktopActions& desktop_;
  std::string programName_;
  std::string programDescription_;
  std::string processId_;
  std::string companyName_;
  std::string programPath_;
  std::vector<DetailsLine> moreDetails_;
  int iconIndex_ = -1;
  std::unique_ptr<IDetailsDialogSurface> surface_;  // made last: it may read the fields above
};

}  // namespace halvane
