/*
 * Builds the main window from its panels, the connection view and a refresh timer, and passes
 * every control's signal to MainWindowController through HandleEvent, so the controller decides
 * what each click, menu choice, key or timer tick does. Placement takes two steps: RestorePlace,
 * or CentreOnScreen and Cascade, set the geometry, then ShowAtPlace shows the window, maximised if
 * the kept place was. Staying on top is the widget's window flag; StepBackForAnotherWindow and
 * event() lower only the platform window's flag for a while, so a window the program opened can
 * come in front. Closing the window and logging out both ask the controller's MayClose first.
 */
#include "ui/qt/main_window.h"

#include <QShortcut>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <utility>
#include <vector>

#include "app/main_window_layout.h"
#include "text/ui_text.h"
#include "ui/qt/window_style.h"

namespace halvane {

// The window starts in the stay-on-top group, so IsTopmost is true until SetTopmost(false).
MainWindow::MainWindow(MainWindowController& form, IAppServices& services,
                       const PixmapImageStore& smallImages, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), controller_(form) {
  setWindowTitle(QString::fromStdString(form.Caption()));
  setFont(WindowFont());
  // Narrower than the layout's width, the bottom panel's buttons would be cut.
  setMinimumSize(std::max(kMainMinimumWidth, kMainClientWidth), kMainMinimumHeight);
  resize(kMainClientWidth, kMainClientHeight);

  // The row menu is made before the connection view, which takes it by reference.
  rowMenu = new RowMenuPopup(this);
  topPanel = new TopPanel(this);
  filterBar = new FilterBar(this);
  PLink = new LinkBar(this);
  connectionView = new ConnectionView(form, smallImages, *rowMenu, this);
  bottomPanel = new BottomPanel(this);
  // The interval is set here, but the timer is not started here; each tick goes to OnRefreshTimer.
  refreshTimer = new QTimer(this);
  refreshTimer->setInterval(MainWindowController::kTimerIntervalMs);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(topPanel);
  layout->addWidget(filterBar);
  layout->addWidget(PLink);
  // Stretch 1 gives the connection view any height the other widgets leave.
  layout->addWidget(connectionView, 1);
  layout->addWidget(bottomPanel);

  ConnectControls(services);
  SetTabOrder();
  connectionView->setFocus();
}

// The handler is moved into the lambda, and the connection lasts as long as this window, its
// context object.
void MainWindow::ConnectButton(QAbstractButton* button, std::function<void()> handler) {
  connect(button, &QAbstractButton::clicked, this,
          [this, handler = std::move(handler)] { controller_.HandleEvent(handler); });
}

void MainWindow::ConnectMenuItem(QAction* item, std::function<void()> handler) {
  connect(item, &QAction::triggered, this,
          [this, handler = std::move(handler)] { controller_.HandleEvent(handler); });
}

void MainWindow::ConnectControls(IAppServices& services) {
  for (const auto& [button, link] : {std::pair{topPanel->helpButton, LinkButton::Help},
                                     std::pair{topPanel->homePageButton, LinkButton::HomePage},
                                     std::pair{topPanel->updateButton, LinkButton::Update}}) {
    // The three link buttons share one handler and differ only in the LinkButton they pass on.
    ConnectButton(button, [this, link = link] {
      // Steps back before the controller opens the link, so the window it opens is not kept behind
      // this one.
      StepBackForAnotherWindow();
      controller_.OnLinkClicked(link);
    });
  }
  ConnectButton(bottomPanel->refreshButton, [this] { controller_.OnRefreshClicked(); });
  ConnectButton(bottomPanel->endProcessButton, [this] { controller_.OnEndProcessClicked(); });
  ConnectMenuItem(rowMenu->detailsItem, [this] { controller_.OnRowCommand(RowCommand::Details); });
  ConnectMenuItem(rowMenu->endProcessItem,
                  [this] { controller_.OnRowCommand(RowCommand::EndProcess); });
  ConnectMenuItem(rowMenu->closeConnectionItem,
                  [this] { controller_.OnRowCommand(RowCommand::CloseConnection); });
  ConnectMenuItem(rowMenu->copyItem, [this] { controller_.OnRowCommand(RowCommand::Copy); });
  ConnectMenuItem(rowMenu->locateItem, [this] { controller_.OnRowCommand(RowCommand::Locate); });
  ConnectMenuItem(rowMenu->propertiesItem,
                  [this] { controller_.OnRowCommand(RowCommand::Properties); });
  connect(connectionView, &ConnectionView::DoubleClicked, this,
          [this] { controller_.HandleEvent([this] { controller_.OnRowDoubleClicked(); }); });
  // The boxes report clicked, not toggled: setChecked from code does not emit clicked, so only the
  // user's clicks reach OptionBoxClicked.
  for (OptionBox box :
       {OptionBox::ShowLocal, OptionBox::AutoRefresh, OptionBox::AlwaysTop, OptionBox::ShowInfo}) {
    connect(bottomPanel->Box(box), &QCheckBox::clicked, this, [this, box](bool checked) {
      controller_.HandleEvent([&] { controller_.OptionBoxClicked(box, checked); });
    });
  }
  // Each time the options menu opens, its Show info check and its interval check are read again
  // from the controller's options, because the bottom panel's box may have changed them since the
  // last opening.
  connect(topPanel->optionsButton->menu(), &QMenu::aboutToShow, this, [this] {
    topPanel->optionsButton->showInfoItem->setChecked(
        controller_.Options().Checked(OptionBox::ShowInfo));
    for (QAction* item : topPanel->optionsButton->RefreshIntervals->actions())
      item->setChecked(item->data().toInt() == controller_.Options().RefreshSeconds());
  });
  connect(
      topPanel->optionsButton->RefreshIntervals, &QActionGroup::triggered, this,
      [this](QAction* item) {
        controller_.HandleEvent([&] { controller_.ChooseRefreshSeconds(item->data().toInt()); });
      });
  connect(topPanel->optionsButton->highlightItem, &QAction::triggered, this, [this](bool checked) {
    controller_.HandleEvent([&] { controller_.OptionBoxClicked(OptionBox::Highlight, checked); });
  });
  connect(topPanel->optionsButton->resolveNamesItem, &QAction::triggered, this,
          [this](bool checked) {
            controller_.HandleEvent(
                [&] { controller_.OptionBoxClicked(OptionBox::ResolveNames, checked); });
          });
  connect(topPanel->optionsButton->showInfoItem, &QAction::triggered, this, [this](bool checked) {
    controller_.HandleEvent([&] { controller_.OptionBoxClicked(OptionBox::ShowInfo, checked); });
    // The menu item and the bottom box show the same option. The box is set from the options after
    // the controller has them, and the blocker stops the box from sending signals while it is set.
    const QSignalBlocker quiet(bottomPanel->showInfoBox);
    bottomPanel->showInfoBox->setChecked(controller_.Options().Checked(OptionBox::ShowInfo));
  });
  connect(topPanel->optionsButton->showIpv6Item, &QAction::triggered, this, [this](bool checked) {
    controller_.HandleEvent([&] { controller_.OptionBoxClicked(OptionBox::ShowIpv6, checked); });
  });
  connect(topPanel->optionsButton->exportItem, &QAction::triggered, this,
          [this] { controller_.HandleEvent([&] { controller_.ExportClick(); }); });
  connect(topPanel->optionsButton->remoteHostItem, &QAction::triggered, this,
          [this] { controller_.HandleEvent([&] { controller_.RemoteHostClick(); }); });
  connect(filterBar->filterBox, &QLineEdit::textChanged, this, [this](const QString& text) {
    controller_.HandleEvent([&] { controller_.FilterChanged(text.toStdString()); });
    // Runs after the controller has handled the new filter text.
    connectionView->ShowFocusedRow();
  });
  connect(filterBar->authoriseButton, &QPushButton::clicked, this,
          [this] { controller_.HandleEvent([this] { controller_.OnAuthoriseClicked(); }); });
  connect(filterBar->filterBox, &FilterBox::DoneTyping, connectionView,
          [this] { connectionView->setFocus(); });
  // The platform's standard Find sequence reaches the controller as ViewKey::Filter.
  auto* find = new QShortcut(QKeySequence::Find, this);
  connect(find, &QShortcut::activated, this,
          [this] { controller_.HandleEvent([&] { controller_.OnViewKey(ViewKey::Filter); }); });
  connect(refreshTimer, &QTimer::timeout, this,
          [this] { controller_.HandleEvent([&] { controller_.OnRefreshTimer(); }); });
  connect(bottomPanel->mailLink, &QLabel::linkActivated, this,
          [&services](const QString& url) { services.OpenUrl(url.toStdString()); });
}

void MainWindow::SetTabOrder() {
  // Tab moves through these 13 widgets in this order, from the connection view to the reconnect
  // button.
  QWidget* order[] = {connectionView,
                      topPanel->helpButton,
                      topPanel->updateButton,
                      topPanel->homePageButton,
                      bottomPanel->refreshButton,
                      bottomPanel->endProcessButton,
                      bottomPanel->showLocalBox,
                      bottomPanel->autoRefreshBox,
                      bottomPanel->alwaysTopBox,
                      bottomPanel->showInfoBox,
                      filterBar->filterBox,
                      filterBar->authoriseButton,
                      PLink->reconnectButton};
  // Links each widget to the next; stopping at i + 1 keeps order[i + 1] inside the array.
  for (std::size_t i = 0; i + 1 < std::size(order); ++i)
    QWidget::setTabOrder(order[i], order[i + 1]);
}

void MainWindow::SetTopmost(bool topmost) {
  // With no change asked, the window is not taken down and shown again for nothing.
  if (IsTopmost() == topmost)
    return;
  // Read before the flag changes, because changing it hides the window.
  const bool shown = isVisible();
  const QRect place = geometry();
  // Changing the flag takes the window down; put it back where it was.
  setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
  // A hidden window stays hidden; only a window that was shown is put back and shown.
  if (shown) {
    setGeometry(place);
    show();
  }
}

void MainWindow::CentreOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // With no primary screen, or with a place already set by RestorePlace, the window stays where it
  // is.
  if (screen == nullptr || placeRestored_)
    return;
  // Makes a rect of the window's size and moves its centre to the work area's centre; the rect's
  // top-left is where the window goes.
  QRect place(QPoint(), size());
  place.moveCenter(screen->availableGeometry().center());
  move(place.topLeft());
}

void MainWindow::Cascade(int steps) {
  constexpr int kCascadeStep = 32;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr || steps <= 0)
    return;
  const QRect area = screen->availableGeometry();
  // Each step is 32 pixels down and right. With steps 3 the request is x + 96, y + 96 at the same
  // size, and PlaceOnScreens gets the primary screen's work area as its only area.
  const int offset = kCascadeStep * steps;
  const LayoutRect place = PlaceOnScreens({x() + offset, y() + offset, width(), height()},
                                          {{area.x(), area.y(), area.width(), area.height()}});
  move(place.left, place.top);
}

void MainWindow::RestorePlace(const WindowPlace& place) {
  // Collects the work areas of all screens as they are now, not as they were when the place was
  // kept.
  std::vector<LayoutRect> workAreas;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect area = screen->availableGeometry();
    workAreas.push_back({area.x(), area.y(), area.width(), area.height()});
  }
  const LayoutRect area = PlaceOnScreens(place.area, workAreas);
  // A kept size below the minimum grows to the minimum. For example, a kept width of 300 under a
  // minimum width of 640 becomes 640.
  setGeometry(area.left, area.top, std::max(area.width, minimumWidth()),
              std::max(area.height, minimumHeight()));
  // Makes a later CentreOnScreen do nothing. showMaximised_ is read only by ShowAtPlace, so
  // nothing is maximised here.
  placeRestored_ = true;
  showMaximised_ = place.maximised;
}

WindowPlace MainWindow::CurrentPlace() const {
  // A maximised window keeps the place it returns to.
  const QRect area = isMaximized() ? normalGeometry() : geometry();
  return {{area.x(), area.y(), area.width(), area.height()}, isMaximized()};
}

void MainWindow::ShowAtPlace() {
  if (showMaximised_)
    showMaximized();
  else
    show();
}

// Only the platform window's flag changes: the widget's would hide and show the window again, and
// the activations that brings would end the step back at once.
void MainWindow::StepBackForAnotherWindow() {
  // Only a window that stays on top and has a platform window steps back.
  if (!IsTopmost() || windowHandle() == nullptr)
    return;
  // The widget's flag, which IsTopmost reads, still says topmost, so event() knows to put the
  // platform flag back.
  windowHandle()->setFlag(Qt::WindowStaysOnTopHint, false);
  stepBack_ = StepBack::Waiting;
}

// Back on top once the user leaves for the other window and then returns here.
bool MainWindow::event(QEvent* event) {
  // Waiting becomes Away when the user leaves, and Away becomes None on return. An activation
  // while still Waiting changes nothing.
  if (event->type() == QEvent::WindowDeactivate && stepBack_ == StepBack::Waiting) {
    stepBack_ = StepBack::Away;
  } else if (event->type() == QEvent::WindowActivate && stepBack_ == StepBack::Away) {
    stepBack_ = StepBack::None;
    // Taken from IsTopmost, so a SetTopmost(false) made in the meantime holds.
    if (windowHandle() != nullptr)
      windowHandle()->setFlag(Qt::WindowStaysOnTopHint, IsTopmost());
  }
  return QWidget::event(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // closeApproved_ is set only by AskAtLogout after MayClose said yes, so the question is not
  // asked twice.
  if (!closeApproved_) {
    bool mayClose = false;
    controller_.HandleEvent([&] { mayClose = controller_.MayClose(); });
    if (!mayClose) {
      // Ignoring the event keeps the window open; OnClose and Closed are skipped.
      event->ignore();
      return;
    }
  }
  controller_.HandleEvent([&] { controller_.OnClose(); });
  event->accept();
  emit Closed();
}

void MainWindow::AskAtLogout(QSessionManager& manager) {
  // Without interaction, nothing is asked and the logout is neither cancelled nor answered here.
  if (!manager.allowsInteraction())
    return;
  bool mayClose = false;
  controller_.HandleEvent([&] { mayClose = controller_.MayClose(); });
  // Interaction is released once the question is answered; cancel then refuses the logout when
  // MayClose said no.
  manager.release();
  if (!mayClose) {
    manager.cancel();
    return;
  }
  closeApproved_ = true;
  // A zero timer runs the close after this handler returns, and with closeApproved_ set,
  // closeEvent goes straight to OnClose.
  QTimer::singleShot(0, this, &QWidget::close);
}

}  // namespace halvane
