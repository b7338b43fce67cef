/*
 * Builds the per-row popup menu and, before each popup, enables its items from a RowMenuState and
 * sets their tooltips.
 */
#include "ui/qt/pm_tree_menu.h"

#include "ui/qt/qt_ui_text.h"
#include "app/remote_texts.h"
#include "ui/qt/window_style.h"

namespace halvane {

PmTreeMenu::PmTreeMenu(QWidget* parent) : QMenu(parent) {
  setFont(WindowFont());
  NProcInfo = addAction(UiText("进程信息"));
  N1 = addSeparator();
  NEndProc = addAction(UiText("结束进程(&E)"));
  N3 = addSeparator();
  NCopy = addAction(UiText("拷贝到剪贴板"));
  NLocate = addAction(UiText("定位文件"));
  NProperty = addAction(UiText("属性(&R)"));
  // Without this, QMenu shows no item tooltips and ApplyState's notes would never appear.
  setToolTipsVisible(true);
}

void PmTreeMenu::ApplyState(const RowMenuState& state) {
  NProcInfo->setEnabled(state.NProcInfo);
  NEndProc->setEnabled(state.NEndProc);
  NLocate->setEnabled(state.NLocate);
  NProperty->setEnabled(state.NProperty);
  NCopy->setEnabled(state.CopyEnabled());
  // Why a remote host's row does not offer them; no tip of its own on this machine's rows.
  const QString onThisMachineOnly =
      state.remoteRows ? QString::fromUtf8(kRemoteRowCommandNote) : QString();
  // On remote rows these three items carry the note; otherwise each item's tooltip is its own
  // caption.
  for (QAction* item : {NEndProc, NLocate, NProperty})
    item->setToolTip(onThisMachineOnly.isEmpty() ? item->text() : onThisMachineOnly);
}

void PmTreeMenu::PopUp(const RowMenuState& state, const QPoint& screenPosition) {
  ApplyState(state);
  popup(screenPosition);
}

}  // namespace halvane
