#include <QWindow>

#include "ui_qt/window_fixture.h"

namespace halvane::testing_qt {
namespace {

class WindowLinksTest : public WindowTest {
 protected:
  bool OnTopOfOthers() const {
    return window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
  }
};

// The help opens in another program's window; kept on top, this window would cover it. It steps
// back until the user leaves for that window and comes back.
TEST_F(WindowLinksTest, TheWindowStepsBackForTheHelpAndReturnsOnTopWhenTheUserComesBack) {
  Open();
  ASSERT_TRUE(OnTopOfOthers());
  window->topPanel->helpButton->click();
  ASSERT_EQ(services->opened.size(), 1u);
  EXPECT_FALSE(OnTopOfOthers());
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(form->Options().Checked(OptionBox::AlwaysTop));  // the option itself stays

  QEvent activate(QEvent::WindowActivate);
  QCoreApplication::sendEvent(window.get(), &activate);
  EXPECT_FALSE(OnTopOfOthers()) << "not before the user went to the other window";
  QEvent deactivate(QEvent::WindowDeactivate);
  QCoreApplication::sendEvent(window.get(), &deactivate);
  QCoreApplication::sendEvent(window.get(), &activate);
  EXPECT_TRUE(OnTopOfOthers());
}

TEST_F(WindowLinksTest, AWindowNotOnTopStaysAsItIs) {
  Open();
  window->bottomPanel->alwaysTopBox->click();
  ASSERT_FALSE(OnTopOfOthers());
  window->topPanel->helpButton->click();
  QEvent deactivate(QEvent::WindowDeactivate);
  QCoreApplication::sendEvent(window.get(), &deactivate);
  QEvent activate(QEvent::WindowActivate);
  QCoreApplication::sendEvent(window.get(), &activate);
  EXPECT_FALSE(OnTopOfOthers());
}

}  // namespace
}  // namespace halvane::testing_qt
