/*
 * Carries the form's requests onto the Qt main window bound with Bind: most calls reach one widget
 * of that window and return early while no window is bound. Message boxes share RunBox, which
 * takes the icon, buttons and default button as Qt enum values passed as ints. Both RunBox and the
 * export question release the program's descriptor reserve while they are open. Remote windows
 * open only through the opener given to SetRemoteOpener, and work from other threads reaches the
 * GUI thread through PostToGuiThread.
 */
#include "ui/qt/qt_window_surface.h"
#include "text/ui_text.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QSignalBlocker>

#include "app/remote_texts.h"
#include "platform/linux/descriptor_reserve.h"
#include "ui/qt/details_dialog.h"
#include "ui/qt/export_dialog.h"
#include "ui/qt/main_window.h"
#include "ui/qt/plain_tool_tip.h"

namespace halvane {

namespace {

// QString::fromStdString reads the bytes as UTF-8.
QString ToQString(const std::string& text) {
  return QString::fromStdString(text);
}

// Stop maps to Qt's Critical icon; None, and any value not listed, ends as NoIcon.
QMessageBox::Icon BoxIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Question:
      return QMessageBox::Question;
    case MessageIcon::Warning:
      return QMessageBox::Warning;
    case MessageIcon::Stop:
      return QMessageBox::Critical;
    case MessageIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

// The box runs an event loop of its own, which needs descriptors: the program's reserve is
// released for it, so a box about a failure for want of descriptors can still open.
int QtWindowSurface::RunBox(int icon, const std::string& text, int buttons, int preselected) {
  // A local object, so it lives until exec() below has returned and the box is gone.
  const ReserveReleased released(DescriptorReserve::ForProgram());
  // The ints are QMessageBox enum values cast back. The parent is window_, which is null before
  // Bind, so the box then opens without a parent.
  QMessageBox box(static_cast<QMessageBox::Icon>(icon), QString::fromLatin1(kMessageCaption),
                  ToQString(text), static_cast<QMessageBox::StandardButtons>(buttons), window_);
  box.setTextFormat(Qt::PlainText);  // an error may quote a file name
  // Enter chooses the preselected button, e.g. No when AskYesNo is called with defaultNo.
  box.setDefaultButton(static_cast<QMessageBox::StandardButton>(preselected));
  // exec() blocks in a nested event loop and returns the standard button that closed the box.
  return box.exec();
}

void QtWindowSurface::SetAppCountText(const std::string& text) {
  if (window_)
    window_->topPanel->programCounter->setText(ToQString(text));
}

void QtWindowSurface::ShowAccessNote(const std::string& note, const std::string& explanation) {
  if (!window_)
    return;
  window_->filterBar->ShowAccessNote(ToQString(note), ToQString(explanation));
}

void QtWindowSurface::SetFilterCountText(const std::string& text) {
  if (!window_)
    return;
  window_->filterBar->filterCounter->setText(ToQString(text));
  // An empty count hides the label instead of showing it blank.
  window_->filterBar->filterCounter->setVisible(!text.empty());
}

void QtWindowSurface::ShowFilterProblems(const std::vector<FilterProblem>& problems) {
  if (window_)
    window_->filterBar->filterBox->ShowProblems(problems);
}

void QtWindowSurface::FocusFilter() {
  if (!window_)
    return;
  // Selecting all after focusing lets typing replace the old filter at once.
  window_->filterBar->filterBox->setFocus(Qt::ShortcutFocusReason);
  window_->filterBar->filterBox->selectAll();
}

std::optional<ExportTarget> QtWindowSurface::AskExportTarget() {
  const ReserveReleased released(DescriptorReserve::ForProgram());
  return halvane::AskExportTarget(window_);
}

void QtWindowSurface::SetNetCountText(const std::string& text) {
  if (window_)
    window_->topPanel->connectionCounter->setText(ToQString(text));
}

void QtWindowSurface::ShowChecked(OptionBox box, bool checked) {
  if (window_ == nullptr)
    return;
  // An option may have both a menu item and a box: both show its state.
  if (QAction* item = window_->topPanel->optionsButton->Item(box)) {
    // Blocked so the programmatic change emits no toggled signal, which would come back to the
    // form as if the user had clicked.
    const QSignalBlocker quiet(item);
    item->setChecked(checked);
  }
  // Item and Box may return null for an option without that control; each control is set only if
  // it exists.
  if (QCheckBox* control = window_->bottomPanel->Box(box)) {
    const QSignalBlocker quiet(control);
    control->setChecked(checked);
  }
}

void QtWindowSurface::SetRefreshEnabled(bool enabled) {
  if (window_)
    window_->bottomPanel->refreshButton->setEnabled(enabled);
}

void QtWindowSurface::StartTimer(int intervalMs) {
  // QTimer::start restarts a running timer with the new interval.
  if (window_)
    window_->refreshTimer->start(intervalMs);
}

void QtWindowSurface::StopTimer() {
  if (window_)
    window_->refreshTimer->stop();
}

void QtWindowSurface::SetTopmost(bool topmost) {
  if (window_)
    window_->SetTopmost(topmost);
}

std::optional<WindowPlace> QtWindowSurface::CurrentPlace() {
  if (!window_)
    return std::nullopt;
  return window_->CurrentPlace();
}

void QtWindowSurface::RestorePlace(const WindowPlace& place) {
  if (window_)
    window_->RestorePlace(place);
}

void QtWindowSurface::SetColumnVisible(int column, bool visible) {
  if (window_)
    window_->connectionView->ShowColumn(column, visible);
}

void QtWindowSurface::SetColumnWidth(int column, int width) {
  if (window_)
    window_->connectionView->setColumnWidth(column, width);
}

// For changes in the rows themselves; CellsChanged below only repaints.
void QtWindowSurface::ViewChanged() {
  if (window_)
    window_->connectionView->SyncFromModel();
}

void QtWindowSurface::CellsChanged() {
  // Schedules a repaint of the visible cells and does not resync rows from the model.
  if (window_)
    window_->connectionView->viewport()->update();
}

void QtWindowSurface::FocusView() {
  if (window_)
    window_->connectionView->setFocus();
}

void QtWindowSurface::ShowMessage(const std::string& text) {
  RunBox(QMessageBox::NoIcon, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtWindowSurface::AskYesNo(const std::string& text, MessageIcon icon, bool defaultNo) {
  // Only a Yes click returns true; every other result counts as No.
  return RunBox(BoxIcon(icon), text, QMessageBox::Yes | QMessageBox::No,
                defaultNo ? QMessageBox::No : QMessageBox::Yes) == QMessageBox::Yes;
}

void QtWindowSurface::ShowError(const std::string& text) {
  RunBox(QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

std::unique_ptr<IDetailsDialogSurface> QtWindowSurface::CreateDetailsDialogSurface(
    DetailsDialogController& dialog) {
  return std::make_unique<DetailsDialog>(dialog, largeImages_, window_);
}

std::optional<std::string> QtWindowSurface::AskRemoteDestination(const std::string& typed,
                                                                 const std::string& problem) {
  // A problem is shown under the prompt after a blank line, with the earlier text prefilled so the
  // user can correct it.
  QString prompt = QString::fromUtf8(Tr(kRemoteHostPrompt));
  if (!problem.empty())
    prompt += QStringLiteral("\n\n") + ToQString(problem);
  bool accepted = false;
  const QString destination =
      QInputDialog::getText(window_, QString::fromLatin1(kMessageCaption), prompt,
                            QLineEdit::Normal, ToQString(typed), &accepted);
  // Cancel gives nullopt; OK with an empty field gives an empty string, which the caller must
  // handle.
  if (!accepted)
    return std::nullopt;
  return destination.toStdString();
}

void QtWindowSurface::OpenRemoteWindow(const std::string& destination) {
  // An empty opener makes this do nothing.
  if (remoteOpener_)
    remoteOpener_(destination);
}

void QtWindowSurface::ShowLinkNote(const std::string& text, bool offerReconnect) {
  if (!window_)
    return;
  window_->PLink->ShowNote(ToQString(text), offerReconnect);
}

void QtWindowSurface::PostToGuiThread(std::function<void()> task) {
  // The application object lives on the GUI thread and outlives every window; without it no
  // loop would ever run the task.
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr)
    return;
  // Queued: the call returns at once and the task runs later on the application object's thread;
  // with no application the task is dropped.
  QMetaObject::invokeMethod(application, std::move(task), Qt::QueuedConnection);
}

}  // namespace halvane
