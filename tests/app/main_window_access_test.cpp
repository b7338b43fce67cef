#include "app/access_note_texts.h"
#include "main_window_fixture.h"

namespace halvane {
namespace {

// A program that sees only the user's own processes asks for the rights once it is filled, and
// says so in the top panel while it does not have them.
class FormAccessTest : public FormTest {
 protected:
  FormAccessTest() { services.fullView = false; }

  void Answer(bool obtained) {
    ASSERT_TRUE(services.fullViewAnswer);
    services.fullView = obtained;
    std::exchange(services.fullViewAnswer, nullptr)(obtained);
  }
};

TEST_F(FormAccessTest, AsksOnceTheListIsFilled) {
  Form().OnCreate();
  EXPECT_EQ(Count("ObtainFullView"), 1);
  EXPECT_LT(IndexOf("ViewChanged"), IndexOf("ObtainFullView"));
  EXPECT_EQ(Form().ViewModel().RowCount(), 4u);
  // Nothing is said while the question is open.
  EXPECT_EQ(Count("AccessNote " + std::string(kOwnViewNote)), 0);
}

TEST_F(FormAccessTest, RightsObtainedRefreshTheListAndSayNothing) {
  Created();
  Answer(true);
  EXPECT_EQ(RunPosted(), 2);  // the answer, then the merge of its refresh
  EXPECT_EQ(runner->started, 1);
  EXPECT_FALSE(Form().Counters().accessNoteShown);
  EXPECT_EQ(Count("AccessNote " + std::string(kOwnViewNote)), 0);
}

TEST_F(FormAccessTest, RightsRefusedAreSaidOnceNotOnEveryRefresh) {
  Created();
  Answer(false);
  RunPosted();
  EXPECT_EQ(runner->started, 0);
  EXPECT_TRUE(Form().Counters().accessNoteShown);
  EXPECT_EQ(surface.accessExplanation, kOwnViewExplanation);
  Refreshed();
  Refreshed();
  EXPECT_EQ(Count("AccessNote " + std::string(kOwnViewNote)), 1);
  EXPECT_TRUE(surface.errors.empty());
}

TEST_F(FormAccessTest, AHelperThatEndsLaterIsSaidAfterTheNextRefresh) {
  Created();
  Answer(true);
  RunPosted();
  services.fullView = false;
  Refreshed();
  EXPECT_TRUE(Form().Counters().accessNoteShown);
  EXPECT_EQ(Count("AccessNote " + std::string(kOwnViewNote)), 1);
}

TEST_F(FormAccessTest, AnAnswerAfterTheWindowWentChangesNothing) {
  Created();
  DestroyForm();
  EXPECT_EQ(services.fullViewStops, 1);
  Answer(true);
  EXPECT_EQ(RunPosted(), 1);
  EXPECT_EQ(Count("AccessNote " + std::string(kOwnViewNote)), 0);
}

TEST_F(FormAccessTest, TheButtonAsksAgainAndTheNoteSaysWhyItFailed) {
  Created();
  services.fullViewProblem = "polkit is not running";
  Answer(false);
  RunPosted();
  EXPECT_EQ(surface.accessExplanation,
            std::string(kOwnViewExplanation) + "\n" + "polkit is not running");

  Form().OnAuthoriseClicked();
  EXPECT_EQ(Count("ObtainFullView"), 1);  // the first ask came before the log began
  services.fullViewProblem.clear();
  Answer(true);
  RunPosted();
  EXPECT_FALSE(Form().Counters().accessNoteShown);
  EXPECT_EQ(Count("AccessNote "), 1);  // the note hidden again
  EXPECT_EQ(runner->started, 1);

  Form().OnAuthoriseClicked();  // with the rights there is nothing to ask
  EXPECT_EQ(Count("ObtainFullView"), 1);
}

TEST_F(FormAccessTest, AProgramWithTheRightsFromTheStartAsksNothing) {
  services.fullView = true;
  Created();
  Refreshed();
  EXPECT_EQ(Count("ObtainFullView"), 0);
  EXPECT_FALSE(Form().Counters().accessNoteShown);
}

}  // namespace
}  // namespace halvane
