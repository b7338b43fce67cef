#include "ui/qt/pm_tree_menu.h"

#include "app/remote_texts.h"
#include "snapshot/ui_text.h"
#include "ui/qt/qt_ui_text.h"
#include "ui/qt/window_style.h"
#include "view/row_menu_texts.h"

namespace halvane {

PmTreeMenu::PmTreeMenu(QWidget* parent) : QMenu(parent) {
  setFont(WindowFont());
  NProcInfo = addAction(UiText("进程信息"));
  N1 = addSeparator();
  NEndProc = addAction(UiText("结束进程(&E)"));
  NCloseConn = addAction(QString::fromUtf8(Tr(kCloseConnectionCaption)));
  NCloseConn->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
  NCloseConn->setShortcutVisibleInContextMenu(true);
  NCloseConn->setShortcutContext(Qt::WidgetShortcut);  // the view maps the key itself
  setToolTipsVisible(true);                            // a disabled close item says why
  N3 = addSeparator();
  NCopy = addAction(UiText("拷贝到剪贴板"));
  NLocate = addAction(UiText("定位文件"));
  NProperty = addAction(UiText("属性(&R)"));
}

void PmTreeMenu::ApplyState(const RowMenuState& state) {
  NProcInfo->setEnabled(state.NProcInfo);
  NEndProc->setEnabled(state.NEndProc);
  NLocate->setEnabled(state.NLocate);
  NProperty->setEnabled(state.NProperty);
  NCopy->setEnabled(state.CopyEnabled());
  // Why a remote host's row does not offer them; no tip of its own on this machine's rows.
  const QString onThisMachineOnly =
      state.remoteRows ? QString::fromUtf8(Tr(kRemoteRowCommandNote)) : QString();
  for (QAction* item : {NEndProc, NLocate, NProperty})
    item->setToolTip(onThisMachineOnly.isEmpty() ? item->text() : onThisMachineOnly);
  NCloseConn->setEnabled(state.NCloseConn);
  NCloseConn->setToolTip(QString::fromUtf8(Tr(CloseBlockText(state.closeBlock))));
}

void PmTreeMenu::PopUp(const RowMenuState& state, const QPoint& screenPosition) {
  ApplyState(state);
  popup(screenPosition);
}

}  // namespace halvane
