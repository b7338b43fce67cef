/*
 * Builds the header's menu from the column table, listing only choosable columns, each checked as
 * the form currently shows it. Toggling an item changes the form's columns through HandleEvent.
 */
#include "ui/qt/column_menu.h"

#include "text/ui_text.h"
#include "view/column_table.h"

namespace halvane {

ColumnMenu::ColumnMenu(MainWindowController& form, QWidget* parent) : QMenu(parent) {
  for (const ColumnInfo& info : ViewColumns()) {
    if (!info.choosable)
      continue;
    QAction* item = addAction(QString::fromUtf8(Tr(info.caption)));
    item->setCheckable(true);
    item->setChecked(form.Columns().Visible(info.index));
    const int column = info.index;
    connect(item, &QAction::toggled, this, [&form, column](bool shown) {
      // The form is held by reference, so it must outlive the menu.
      form.HandleEvent([&] { form.Columns().Choose(column, shown); });
    });
  }
}

}  // namespace halvane
