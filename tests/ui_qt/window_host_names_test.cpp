// The "目标主机" column of the Qt window and its "解析主机名" item, over a fake lookup.
#include <thread>

#include "window_fixture.h"

namespace halvane::testing_qt {
namespace {

class WindowHostNamesTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    services->lookups = lookups;
  }
  std::shared_ptr<fakes::PendingLookups> lookups = std::make_shared<fakes::PendingLookups>();
};

TEST_F(WindowHostNamesTest, TheHostStandsAfterTheTrafficAndFillsAsTheAnswerArrives) {
  Open();
  QHeaderView* header = window->connectionView->horizontalHeader();
  EXPECT_EQ(header->visualIndex(Index(Column::RemoteHost)),
            header->visualIndex(Index(Column::ReceiveRate)) + 1);
  EXPECT_FALSE(window->connectionView->isColumnHidden(Index(Column::RemoteHost)));
  ASSERT_EQ(lookups->Waiting(), 1u);  // firefox's 93.184.216.34; the others have none to ask
  const int row = RowOfProcess("firefox");
  EXPECT_EQ(Cell(row, Index(Column::RemoteHost)), QString());

  // The answer comes from another thread, as the lookup's does.
  std::thread([this] { lookups->AnswerOldest(LookupAnswer::Named("example.org", 300)); }).join();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);

  EXPECT_EQ(Cell(row, Index(Column::RemoteHost)), QStringLiteral("example.org"));
  // With HALVANE_SCREENSHOT_DIR set, the window lands there for a person to look at.
  const QString folder = qEnvironmentVariable("HALVANE_SCREENSHOT_DIR");
  if (!folder.isEmpty())
    window->grab().save(folder + QStringLiteral("/host_names.png"));
}

TEST_F(WindowHostNamesTest, TheMenuItemHidesTheColumnAndIsSaved) {
  Open();
  QAction* item = window->topPanel->optionsButton->resolveNamesItem;
  EXPECT_TRUE(item->isCheckable());
  EXPECT_TRUE(item->isChecked());
  EXPECT_EQ(item->text(), QString::fromUtf8(kResolveNamesCaption));
  item->trigger();
  EXPECT_FALSE(form->Options().Checked(OptionBox::ResolveNames));
  EXPECT_TRUE(window->connectionView->isColumnHidden(Index(Column::RemoteHost)));
  EXPECT_NE(ReadText(SettingsFile()).find("ResolveNames=0"), std::string::npos);
}

TEST_F(WindowHostNamesTest, OffInTheSettingsFileTheItemStartsUncheckedAndNothingIsAsked) {
  WriteText(SettingsFile(), "[Set]\nResolveNames=0\n");
  Open();
  EXPECT_FALSE(window->topPanel->optionsButton->resolveNamesItem->isChecked());
  EXPECT_TRUE(window->connectionView->isColumnHidden(Index(Column::RemoteHost)));
  EXPECT_EQ(lookups->everAsked, 0u);
}

}  // namespace
}  // namespace halvane::testing_qt
