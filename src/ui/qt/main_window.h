#pragma once
#include <QSessionManager>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "app/app_services.h"
#include "app/main_window_controller.h"
#include "ui/qt/bottom_panel.h"
#include "ui/qt/connection_view.h"
#include "ui/qt/filter_bar.h"
#include "ui/qt/link_bar.h"
#include "ui/qt/row_menu_popup.h"
#include "ui/qt/top_panel.h"

namespace halvane {

// FormNetrova: the top panel, the connection view filling the middle and the bottom panel.
// Every event of its controls goes to the form's handler through HandleEvent.
class MainWindow : public QWidget {
  Q_OBJECT
 public:
  MainWindow(MainWindowController& form, IAppServices& services,
             const PixmapImageStore& smallImages, QWidget* parent = nullptr);

  // Enters or leaves the stay-on-top group, keeping place and size.
  void SetTopmost(bool topmost);
  bool IsTopmost() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }
  // Centres the window on the primary screen, unless RestorePlace put it somewhere.
  void CentreOnScreen();
  // Moves the window `steps` cascade steps down and right, kept on its screen.
  void Cascade(int steps);
  // Puts the window at a kept place on the screens as they are now.
  void RestorePlace(const WindowPlace& place);
  WindowPlace CurrentPlace() const;
  // Shows the window, maximised when its kept place was.
  void ShowAtPlace();
  // The desktop session asks the program to end: the same question as closing the window.
  void AskAtLogout(QSessionManager& manager);

  RowMenuPopup* rowMenu;
  TopPanel* topPanel;
  FilterBar* filterBar;
  LinkBar* PLink;
  ConnectionView* connectionView;
  BottomPanel* bottomPanel;
  QTimer* refreshTimer;

 signals:
  // The window closed (the close was not refused).
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void ConnectControls(IAppServices& services);
  void ConnectButton(QAbstractButton* button, std::function<void()> handler);
  void ConnectMenuItem(QAction* item, std::function<void()> handler);
  void SetTabOrder();

  MainWindowController& controller_;
  bool closeApproved_ = false;
  // A window the program opened for the user (a browser with the help) would open behind this
  // one while it stays on top: it steps back until the user comes back to it.
  void StepBackForAnotherWindow();
  enum class StepBack { None, Waiting, Away };
  StepBack stepBack_ = StepBack::None;
  bool placeRestored_ = false;
  bool showMaximised_ = false;
};

}  // namespace halvane
