#pragma once
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>
#include <functional>

#include "app/details_dialog_controller.h"
#include "ui/qt/glyph_button.h"
#include "ui/qt/icon_backends.h"

namespace halvane {

// A label used as a link: blue, underlined, the hand cursor; a left click runs `onClick`.
class LinkLabel : public QLabel {
 public:
  LinkLabel(const QString& caption, QWidget* parent);
  std::function<void()> onClick;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// DetailsDialogController on the screen: a fixed-size dialog whose controls lie at their places on
// one panel. It draws what the form puts into it and hands its clicks and its closing to the form.
class DetailsDialog : public QDialog, public IDetailsDialogSurface {
  Q_OBJECT
 public:
  static inline const QColor kLineColour{196, 211, 219};
  static inline const QColor kPathColour{235, 235, 235};
  static inline const ButtonColours kOkColours{{209, 218, 238}, {106, 141, 244}, {255, 199, 60}};

  // `largeImages` holds the 32 x 32 icons; null draws none.
  DetailsDialog(DetailsDialogController& form, const PixmapImageStore* largeImages, QWidget* owner);

  void SetLabelCaption(DetailsLabel label, const std::string& caption) override;
  void SetPathText(const std::string& text) override;
  void DrawLargeIcon(int largeIconIndex, int x, int y) override;
  void SetMoreDetails(const std::vector<DetailsLine>& lines) override;
  void ShowModal() override;
  void Close() override;

  const QPixmap& Picture() const { return picture_; }

  QWidget* contentPanel;
  QToolButton* moreButton = nullptr;  // the toggle of the further details, once there are some
  QWidget* PanelMore = nullptr;       // the further details, below contentPanel
  int moreLines_ = 0;
  QLabel* IconPicture;
  QLabel* ProgramName;
  QLabel* ProgramDescription;
  QLabel* ProcessId;
  QLabel* CompanyName;
  QFrame* Shape1;
  QLabel* pathCaption;
  QLineEdit* ProgramPath;
  LinkLabel* LocateLink;
  QFrame* Shape2;
  GlyphButton* okButton;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  QLabel* Label(DetailsLabel label) const;
  void ShowMore(bool open);

  DetailsDialogController& controller_;
  const PixmapImageStore* largeImages_;
  QPixmap picture_;  // IconPicture's picture, 32 x 32, transparent where nothing is drawn
};

}  // namespace halvane
