// The "目标主机" column and the "解析主机名" option of the main window, over a fake lookup.
#include "main_window_fixture.h"
#include "view/column_table.h"

namespace halvane {
namespace {

using fakes::NameAnswer;
using ::testing::HasSubstr;

constexpr const char* kRemote = "93.184.216.34";  // firefox's connection in the standard rows

// Hands the form a shared queue of pending lookups. Answers are given oldest first and reach the
// form only when RunPosted runs the posted work.
class FormHostNamesTest : public FormTest {
 protected:
  // Set in the constructor, so the services hold the queue before any test calls Form().
  FormHostNamesTest() { services.lookups = lookups; }

  // The host of the process's first row, or "<no row>" when the process has none, so a missing row
  // fails the comparison instead of being dereferenced.
  std::string HostOf(const std::string& processName) {
    ListRow* row = RowOf(processName);
    return row ? row->record.RemoteHost.str() : "<no row>";
  }
  // Answers the oldest lookup, and the GUI thread takes the answer.
  void Answer(LookupAnswer answer) {
    // Fails the test at once when no lookup is waiting to be answered.
    ASSERT_TRUE(lookups->AnswerOldest(std::move(answer)));
    RunPosted();
  }

  std::shared_ptr<fakes::PendingLookups> lookups = std::make_shared<fakes::PendingLookups>();
  // The log entry the surface records when the host column's visibility changes; tests append " 0"
  // or " 1" to it.
  const std::string shownColumn = "ColumnVisible " + std::to_string(Index(Column::RemoteHost));
};

TEST_F(FormHostNamesTest, OnByDefaultTheRemoteAddressIsLookedUpAndItsAnswerFillsTheCell) {
  Created();
  EXPECT_TRUE(Form().Options().Checked(OptionBox::ResolveNames));
  EXPECT_TRUE(Form().Columns().Visible(Index(Column::RemoteHost)));
  // Loopback, the listener's 0.0.0.0 and the UDP row are not looked up.
  ASSERT_EQ(lookups->Waiting(), 1u);
  // The first address byte is 93, the first part of kRemote, so the one waiting lookup is
  // firefox's.
  EXPECT_EQ(lookups->Oldest().bytes[0], 93);
  EXPECT_EQ(HostOf("firefox"), "");

  Answer(NameAnswer("example.org.\n"));

  // The newline in the answer comes out as the two characters backslash and n, both in the record
  // and in the cell text.
  EXPECT_EQ(HostOf("firefox"), "example.org.\\n");
  EXPECT_EQ(Form().Appearance().CellText(RowOf("firefox"), Index(Column::RemoteHost)),
            "example.org.\\n");
  // The answer rewrites cells only.
  EXPECT_EQ(Count("CellsChanged"), 1);
  EXPECT_EQ(Count("ViewChanged"), 0);  // no new order for a column the view is not sorted by
}

TEST_F(FormHostNamesTest, ARefreshTakesKnownNamesFromTheCacheWithoutAskingAgain) {
  Created();
  // The form keeps this answer, so after two more refreshes only one lookup has ever been asked.
  Answer(NameAnswer("example.org", 3600));
  Refreshed();
  Refreshed();
  EXPECT_EQ(lookups->everAsked, 1u);
  EXPECT_EQ(HostOf("firefox"), "example.org");
}

TEST_F(FormHostNamesTest, SortedByTheHostTheAnswersSortTheRowsOncePerBatch) {
  // A second remote address, under sshd's id 1200, makes two lookups to answer.
  services.tables.rows.tcp.push_back(
      fakes::Tcp(5, "192.168.1.5", 50001, "198.51.100.7", 443, 1200));
  Created();
  Form().OnHeaderClicked(Index(Column::RemoteHost));
  ASSERT_EQ(Form().ViewModel().SortColumn(), Index(Column::RemoteHost));
  ASSERT_EQ(lookups->Waiting(), 2u);
  log.clear();
  // Both answers are taken in a single RunPosted, and the view is re-sorted once for the batch,
  // not once per answer.
  lookups->AnswerOldest(NameAnswer("zz.example"));
  lookups->AnswerOldest(NameAnswer("aa.example"));
  RunPosted();
  EXPECT_EQ(Count("ViewChanged"), 1);
  std::vector<std::string> hosts;
  for (std::size_t i = 0; i < Form().ViewModel().RowCount(); ++i)
    hosts.push_back(Form().ViewModel().RowAt(i)->record.RemoteHost.str());
  // One header click may sort either way, so a descending list is reversed before checking
  // ascending order; zz.example then ends last.
  if (Form().ViewModel().Direction() == SortDirection::Descending)
    std::reverse(hosts.begin(), hosts.end());
  EXPECT_TRUE(std::is_sorted(hosts.begin(), hosts.end())) << ::testing::PrintToString(hosts);
  EXPECT_EQ(hosts.back(), "zz.example");
}

TEST_F(FormHostNamesTest, OffTheColumnHidesItsCellsEmptyAndNothingIsLookedUp) {
  Created();
  Answer(NameAnswer("example.org"));
  // Turning the option off hides the column and empties the shown hosts. The refresh that follows,
  // with a new address, asks nothing.
  Click(OptionBox::ResolveNames, false);
  EXPECT_EQ(Count(shownColumn + " 0"), 1);
  EXPECT_FALSE(Form().Columns().Visible(Index(Column::RemoteHost)));
  EXPECT_EQ(HostOf("firefox"), "");
  services.tables.rows.tcp.push_back(
      fakes::Tcp(5, "192.168.1.5", 50001, "198.51.100.7", 443, 1200));
  Refreshed();
  EXPECT_EQ(lookups->everAsked, 1u);
  EXPECT_EQ(lookups->Waiting(), 0u);
  // On again: the kept answer at once, the new address asked.
  Click(OptionBox::ResolveNames, true);
  EXPECT_EQ(HostOf("firefox"), "example.org");
  EXPECT_EQ(lookups->everAsked, 2u);
}

TEST_F(FormHostNamesTest, AnAnswerThatArrivesAfterTheOptionWentOffFillsNothing) {
  Created();
  Click(OptionBox::ResolveNames, false);
  // This answer arrives after the option went off, and it fills no cell.
  Answer(NameAnswer("late.example"));
  EXPECT_EQ(HostOf("firefox"), "");
}

TEST_F(FormHostNamesTest, TheSettingIsWrittenAndReadBack) {
  Created();
  Click(OptionBox::ResolveNames, false);
  // The choice is written to the settings file as soon as it is clicked.
  EXPECT_THAT(ReadFileBytes(IniBeside()).value_or(""), HasSubstr("ResolveNames=0"));
  // On the rebuilt form, the option and the column start off, and creation asks no lookup.
  DestroyForm();
  const std::size_t askedBefore = lookups->everAsked;
  Form().OnCreate();
  EXPECT_FALSE(Form().Options().Checked(OptionBox::ResolveNames));
  EXPECT_FALSE(Form().Columns().Visible(Index(Column::RemoteHost)));
  EXPECT_EQ(lookups->everAsked, askedBefore);
}

TEST_F(FormHostNamesTest, WithoutAPlatformLookupTheColumnStaysEmpty) {
  // With no lookup service, refreshes still run and the host cell stays empty.
  services.lookups = nullptr;
  Created();
  Refreshed();
  EXPECT_EQ(HostOf("firefox"), "");
}

TEST_F(FormHostNamesTest, AnAnswerPostedAfterTheWindowWentIsDropped) {
  Created();
  // The answer is posted but not yet run. Destroying the form destroys its lookup, and the later
  // RunPosted must drop the answer meant for the gone form.
  lookups->AnswerOldest(NameAnswer("late.example"));
  DestroyForm();
  EXPECT_EQ(lookups->lookupsDestroyed, 1u);
  RunPosted();  // finds the form gone
}

}  // namespace
}  // namespace halvane
