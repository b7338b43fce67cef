#pragma once
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "ui/qt/filter_box.h"

namespace halvane {

// The bar below the top panel: the filter box and the count of the rows it keeps at the left,
// the access note and the offer to ask for the rights again at the right. Each has room of its
// own, so none covers another in either language.
class FilterBar : public QWidget {
  Q_OBJECT
 public:
  explicit FilterBar(QWidget* parent = nullptr);

  // An empty note hides the note and the button.
  void ShowAccessNote(const QString& note, const QString& explanation);

  FilterBox* filterBox;
  QLabel* filterCounter;  // hidden while no filter is active
  QLabel* accessNote;     // hidden while the program sees every account's processes
  QPushButton* authoriseButton;
};

}  // namespace halvane
