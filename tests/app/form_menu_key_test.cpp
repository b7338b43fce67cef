#include "form_fixture.h"

namespace halvane {
namespace {

using MenuKeyTest = FormTest;

TEST_F(MenuKeyTest, OpensTheMenuBelowTheFocusedRowPreparedForIt) {
  Created();
  ListRow* system = RowOf("System");
  for (ListRow* row : {system, RowOf("firefox")}) {
    Form().VTS().FocusRow(row);
    ListRow* at = nullptr;
    Form().HandleEvent([&] { at = Form().VTSMenuKey(); });
    EXPECT_EQ(at, row);
    // The path items follow the row's program file, as a right click on it prepares them.
    EXPECT_EQ(Form().PmTreeState().NProcInfo, row != system);
  }
}

TEST_F(MenuKeyTest, WithoutAFocusedRowNoMenuOpens) {
  Created();
  Form().VTS().FocusRow(nullptr);
  EXPECT_EQ(Form().VTSMenuKey(), nullptr);
}

}  // namespace
}  // namespace halvane
