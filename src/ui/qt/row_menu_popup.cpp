/*
 * Builds the row menu's actions in a fixed order and, before each showing, sets their enabled
 * states and tooltips from a RowMenu prepared elsewhere. PopUp applies that state and opens the
 * menu without waiting; the choice reaches whoever is connected to each action's triggered signal.
 */
#include "ui/qt/row_menu_popup.h"

#include "app/remote_texts.h"
#include "text/ui_text.h"
#include "ui/qt/qt_ui_text.h"
#include "ui/qt/window_style.h"
#include "view/row_menu_texts.h"

namespace halvane {

RowMenuPopup::RowMenuPopup(QWidget* parent) : QMenu(parent) {
  setFont(WindowFont());
  // UiText translates the Chinese caption through the installed translator.
  detailsItem = addAction(UiText("进程信息"));
  separator1 = addSeparator();
  endProcessItem = addAction(UiText("结束进程(&E)"));
  closeConnectionItem = addAction(QString::fromUtf8(Tr(kCloseConnectionCaption)));
  // Shown beside the caption; the view handles the key press itself.
  closeConnectionItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
  closeConnectionItem->setShortcutVisibleInContextMenu(true);
  closeConnectionItem->setShortcutContext(Qt::WidgetShortcut);  // the view maps the key itself
  setToolTipsVisible(true);                                     // a disabled close item says why
  separator3 = addSeparator();
  copyItem = addAction(UiText("拷贝到剪贴板"));
  locateItem = addAction(UiText("定位文件"));
  propertiesItem = addAction(UiText("属性(&R)"));
}

void RowMenuPopup::ApplyState(const RowMenu& state) {
  detailsItem->setEnabled(state.detailsItem);
  endProcessItem->setEnabled(state.endProcessItem);
  locateItem->setEnabled(state.locateItem);
  propertiesItem->setEnabled(state.propertiesItem);
  // Copy has no flag of its own: CopyEnabled derives it from the state.
  copyItem->setEnabled(state.CopyEnabled());
  // Why a remote host's row does not offer them; no tip of its own on this machine's rows.
  const QString onThisMachineOnly =
      state.remoteRows ? QString::fromUtf8(Tr(kRemoteRowCommandNote)) : QString();
  for (QAction* item : {endProcessItem, locateItem, propertiesItem})
    item->setToolTip(onThisMachineOnly.isEmpty() ? item->text() : onThisMachineOnly);
  closeConnectionItem->setEnabled(state.closeConnectionItem);
  // Set on every showing; CloseBlockText picks the text for the state's closeBlock.
  closeConnectionItem->setToolTip(QString::fromUtf8(Tr(CloseBlockText(state.closeBlock))));
}

void RowMenuPopup::PopUp(const RowMenu& state, const QPoint& screenPosition) {
  ApplyState(state);
  // Returns at once; the menu stays open until the user chooses or dismisses it.
  popup(screenPosition);
}

}  // namespace halvane
