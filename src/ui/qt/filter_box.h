#pragma once
#include <QLineEdit>
#include <vector>

#include "app/view_filter.h"

namespace halvane {

// The filter box of the top panel: Escape clears it; the terms that mean nothing show in red,
// their messages in the tooltip.
class FilterBox : public QLineEdit {
  Q_OBJECT
 public:
  explicit FilterBox(QWidget* parent = nullptr);

  void ShowProblems(const std::vector<FilterProblem>& problems);

 signals:
  // Return or Down: the user goes on in the list.
  void DoneTyping();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace halvane
