#pragma once
#include <windows.h>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/details_dialog_controller.h"
#include "app/details_dialog_surface.h"
#include "ui/win32/dpi_scale.h"
#include "ui/win32/shell_icons.h"
#include "ui/win32/styled_button.h"
#include "ui/win32/window_fonts.h"

namespace halvane {

// DetailsDialogController on the screen: a modal dialog of fixed size whose controls lie at their
// places on one panel, contentPanel. It keeps what the form puts into it (texts and IconPicture's
// picture) and shows it once the dialog exists; its clicks and its closing go to the form. It has
// fonts of its own at its own scale, which follows the resolution of the monitor it is on.
class DetailsDialog : public IDetailsDialogSurface {
 public:
  enum ControlId : int {
    kContentPanelId = 300,
    kIconPictureId,
    kProgramNameId,
    kProgramDescriptionId,
    kProcessIdId,
    kCompanyNameId,
    kUpperRuleId,
    kPathCaptionId,
    kProgramPathId,
    kLocateLinkId,
    kLowerRuleId,
    kOkButtonId,
    kMoreButtonId,
    kPanelMore,
    kFirstMoreLine = 400,  // then a caption and a text a line
  };
  static constexpr COLORREF kLineColour = RGB(196, 211, 219);
  static constexpr COLORREF kPathColour = RGB(235, 235, 235);
  static constexpr COLORREF kPathTextColour = RGB(0, 0, 0);
  static constexpr COLORREF kLinkColour = RGB(0, 0, 255);
  static constexpr ButtonColours kOkColours{RGB(209, 218, 238), RGB(106, 141, 244),
                                            RGB(255, 199, 60)};

  // `owner` is the main window (may be null), `scale` its scale; `largeImages` holds the
  // 32 x 32 icons.
  DetailsDialog(DetailsDialogController& form, HWND owner, const DpiScale& scale,
                const SystemImageListStore& largeImages);
  ~DetailsDialog() override;
  DetailsDialog(const DetailsDialog&) = delete;
  DetailsDialog& operator=(const DetailsDialog&) = delete;

  void SetLabelCaption(DetailsLabel label, const std::string& caption) override;
  void SetPathText(const std::string& text) override;
  void DrawLargeIcon(int largeIconIndex, int x, int y) override;
  void SetMoreDetails(const std::vector<DetailsLine>& lines) override;
  void ShowModal() override;
  void Close() override;

  // The dialog while it is shown, else null.
  HWND Handle() const { return dialog_; }
  HWND Control(int id) const;
  // IconPicture's picture: IconPicture's size, the panel's colour where nothing was drawn.
  HBITMAP Picture() const { return picture_; }

 private:
  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnInitDialog();
  void OnCommand(int id, int code);
  void OnClose();
  // WM_DPICHANGED: the fonts, the picture and the controls at the new scale, the dialog at the
  // place the system suggests.
  void FollowDpiChange(int dpi, const RECT& suggested);
  // IconPicture's picture at the scale, with the icon drawn on it again.
  void RenderPicture();

  // Controls (details_dialog_controls.cpp)
  void PlaceDialog();
  void CreateControls();
  HWND AddStatic(int id, const wchar_t* text, DWORD style, HFONT font, const RECT& place);
  void ShowLabel(DetailsLabel label);
  void CreateMoreDetails();
  void ShowMore(bool open);
  void SizeDialog(int clientHeight);
  int ClientHeight() const;
  INT_PTR ControlColour(HDC dc, HWND control) const;
  bool DrawItem(const DRAWITEMSTRUCT& item) const;

  DetailsDialogController& controller_;
  HWND owner_;
  DpiScale scale_;
  WindowFonts fonts_;
  const SystemImageListStore& largeImages_;
  struct IconPlace {
    int index;
    int x;
    int y;
  };
  std::optional<IconPlace> icon_;         // the icon on IconPicture's picture, in design pixels
  std::array<std::wstring, 4> captions_;  // by DetailsLabel
  std::wstring path_;
  std::vector<std::pair<std::wstring, std::wstring>> more_;  // caption and text a line
  bool moreOpen_ = false;
  HWND panelMore_ = nullptr;
  HBITMAP picture_ = nullptr;
  HBRUSH lineBrush_;
  HBRUSH pathBrush_;
  StyledButton ok_;
  HWND dialog_ = nullptr;
  HWND panel_ = nullptr;
};

}  // namespace halvane
