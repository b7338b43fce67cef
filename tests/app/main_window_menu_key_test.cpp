#include "main_window_fixture.h"

namespace halvane {
namespace {

using MenuKeyTest = FormTest;

TEST_F(MenuKeyTest, OpensTheMenuBelowTheFocusedRowPreparedForIt) {
  Created();
  ListRow* system = RowOf("System");
  for (ListRow* row : {system, RowOf("firefox")}) {
    Form().ViewModel().FocusRow(row);
    ListRow* at = nullptr;
    Form().HandleEvent([&] { at = Form().MenuOpener().ForMenuKey(); });
    EXPECT_EQ(at, row);
    // The path items follow the row's program file, as a right click on it prepares them.
    EXPECT_EQ(Form().MenuOpener().Menu().detailsItem, row != system);
  }
}

TEST_F(MenuKeyTest, WithoutAFocusedRowNoMenuOpens) {
  Created();
  Form().ViewModel().FocusRow(nullptr);
  EXPECT_EQ(Form().MenuOpener().ForMenuKey(), nullptr);
}

}  // namespace
}  // namespace halvane
