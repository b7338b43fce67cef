/*
 * Tests how program icons are found and drawn on a Linux desktop. DesktopEntryIcon reads the Icon
 * key from the text of a .desktop entry. DesktopIconIndex maps a program path to the icon of the
 * entry that launches it. IconNameRegistry turns icon names into small indexes, which
 * DesktopSystemIcons hands out per program path and PixmapImageStore draws at a list's size.
 * IconList joins the last two so that each distinct icon is drawn only once. The index tests build
 * a fake file tree in a temporary folder and pass its root to Build, so every system path in them
 * lies under that root.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "platform/linux/desktop_icons.h"
#include "ui/qt/icon_backends.h"

namespace halvane {
namespace {

namespace fs = std::filesystem;

class DesktopIconIndexTest : public ::testing::Test {
 protected:
  // If the temporary folder could not be made, every Write would have nowhere to go, so the test
  // stops here.
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  fs::path Root() const { return dir_.path().toStdString(); }
  void Write(const std::string& systemPath, const std::string& text) {
    // substr(1) drops the leading slash, so "/usr/bin/editor" becomes "usr/bin/editor" and lands
    // under Root(). Joining an absolute path would replace Root() instead.
    const fs::path file = Root() / systemPath.substr(1);
    fs::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before Build reads it.
    std::ofstream(file) << text;
  }
  QTemporaryDir dir_;
};

TEST(DesktopEntryIcon, ReadsTheMainGroupsIconOnly) {
  // Spaces around the key and around the value are trimmed.
  EXPECT_EQ(DesktopEntryIcon("[Desktop Entry]\nName=A\nIcon = firefox-esr \n"), "firefox-esr");
  // Only the [Desktop Entry] group counts. An Icon in an action group is ignored even when it
  // comes first.
  EXPECT_EQ(DesktopEntryIcon("[Desktop Action x]\nIcon=other\n[Desktop Entry]\nName=A\n"), "");
  // A commented-out line and a localized key like Icon[de] are not the plain Icon key, so the
  // result is empty.
  EXPECT_EQ(DesktopEntryIcon("[Desktop Entry]\n# Icon=commented\nIcon[de]=x\n"), "");
  EXPECT_EQ(DesktopEntryIcon(""), "");
}

TEST_F(DesktopIconIndexTest, FindsTheEntryThatLaunchesTheProgram) {
  // The program file exists, so the bare "editor" in Exec resolves to /usr/bin/editor. The %F
  // field code after it is not part of the program.
  Write("/usr/bin/editor", "");
  Write("/usr/share/applications/editor.desktop",
        "[Desktop Entry]\nType=Application\nName=Editor\nExec=editor "
        "%F\nIcon=accessories-text-editor\n");
  Write("/usr/share/applications/tool.desktop",
        "[Desktop Entry]\nName=Tool\nExec=env LANG=C /opt/tool/run --x\nIcon=/opt/tool/tool.png\n");
  Write("/usr/share/applications/gone.desktop",
        "[Desktop Entry]\nName=Gone\nExec=/usr/bin/gone\nIcon=gone\nHidden=true\n");
  Write("/usr/share/applications/link.desktop",
        "[Desktop Entry]\nName=Link\nType=Link\nExec=/usr/bin/link\nIcon=link\n");
  const DesktopIconIndex index = DesktopIconIndex::Build(Root());
  EXPECT_EQ(index.IconFor("/usr/bin/editor"), "accessories-text-editor");
  EXPECT_EQ(index.IconFor("/opt/tool/run"), "/opt/tool/tool.png");
  // Entries marked Hidden give no icon, and neither do entries whose Type is Link.
  EXPECT_EQ(index.IconFor("/usr/bin/gone"), "");
  EXPECT_EQ(index.IconFor("/usr/bin/link"), "");
  EXPECT_EQ(index.IconFor("/usr/bin/unknown"), "");
  EXPECT_EQ(index.IconFor(""), "");
}

TEST_F(DesktopIconIndexTest, ExecGoesBeforeTryExecAndEarlierDirectoriesWin) {
  Write("/usr/bin/player", "");
  // The helper's Exec runs sh, and only its TryExec names player. player-local is expected even
  // though a-helper sorts first, so an Exec match outranks a TryExec match.
  Write("/usr/share/applications/a-helper.desktop",
        "[Desktop Entry]\nName=Helper\nExec=sh -c x\nTryExec=player\nIcon=helper\n");
  Write("/usr/share/applications/b-player.desktop",
        "[Desktop Entry]\nName=Player\nExec=player\nIcon=player-system\n");
  // The same file name also lies under /usr/share. The expected player-local shows that the
  // /usr/local copy wins.
  Write("/usr/local/share/applications/b-player.desktop",
        "[Desktop Entry]\nName=Player\nExec=player\nIcon=player-local\n");
  const DesktopIconIndex index = DesktopIconIndex::Build(Root());
  EXPECT_EQ(index.IconFor("/usr/bin/player"), "player-local");
}

TEST_F(DesktopIconIndexTest, UserEntriesComeAfterTheSystemOnes) {
  Write("/usr/bin/mail", "");
  Write("/home/u/.local/share/applications/mail.desktop",
        "[Desktop Entry]\nName=Mail\nExec=/usr/bin/mail\nIcon=mail-user\n");
  const DesktopIconIndex index =
      DesktopIconIndex::Build(Root(), {"/home/u/.local/share/applications"});
  EXPECT_EQ(index.IconFor("/usr/bin/mail"), "mail-user");
}

TEST(IconNameRegistry, GivesEachDistinctNameOneIndex) {
  IconNameRegistry registry;
  EXPECT_EQ(registry.IndexOf("a"), 0);
  EXPECT_EQ(registry.IndexOf("b"), 1);
  // Asking again for a name already seen returns its first index instead of adding a new one.
  EXPECT_EQ(registry.IndexOf("a"), 0);
  ASSERT_NE(registry.NameAt(1), nullptr);
  EXPECT_EQ(*registry.NameAt(1), "b");
  EXPECT_EQ(registry.NameAt(2), nullptr);
  // NameAt gives null for any index outside the registered names, negative ones included.
  EXPECT_EQ(registry.NameAt(-1), nullptr);
}

TEST(DesktopSystemIcons, ProgramsWithoutAnEntryShareTheExecutableIcon) {
  IconNameRegistry registry;
  // An empty index has no entries, so every path, even the empty one, falls back to the shared
  // executable icon.
  DesktopSystemIcons icons(registry, DesktopIconIndex());
  const int first = icons.SystemIconIndex("/usr/bin/a");
  EXPECT_GE(first, 0);
  EXPECT_EQ(icons.SystemIconIndex("/usr/sbin/b"), first);
  EXPECT_EQ(icons.SystemIconIndex(""), first);
  EXPECT_EQ(*registry.NameAt(first), DesktopSystemIcons::kExecutableIcon);
}

TEST(PixmapImageStore, CopiesAtTheListsSize) {
  IconNameRegistry registry;
  const int executable = registry.IndexOf(DesktopSystemIcons::kExecutableIcon);
  PixmapImageStore small(registry);
  PixmapImageStore large(registry);
  // Each call appends a new image even for the same icon and returns its slot: 0, then 1. true
  // asks for 16×16 and false for 32×32.
  EXPECT_EQ(small.AddSystemIcon(executable, true), 0);
  EXPECT_EQ(small.AddSystemIcon(executable, true), 1);
  EXPECT_EQ(small.Pixmap(0).size(), QSize(16, 16));
  EXPECT_EQ(large.AddSystemIcon(executable, false), 0);
  EXPECT_EQ(large.Pixmap(0).size(), QSize(32, 32));
  // Icon index 7 is not in the registry, so the call returns -1 and adds nothing, which leaves the
  // count at 2.
  EXPECT_EQ(small.AddSystemIcon(7, true), -1);
  EXPECT_EQ(small.ImageCount(), 2);
  // Asking for a slot past the end gives a null pixmap.
  EXPECT_TRUE(small.Pixmap(5).isNull());
}

// At 200 % a 16-pixel icon is a 32-pixel picture for two device pixels a layout pixel.
TEST(PixmapImageStore, DrawsForTheScreensPixels) {
  IconNameRegistry registry;
  const int executable = registry.IndexOf(DesktopSystemIcons::kExecutableIcon);
  // A name that no theme provides must still give a pixmap of the right size.
  const int missing = registry.IndexOf("no-such-icon-anywhere");
  for (const qreal ratio : {1.5, 2.0}) {
    PixmapImageStore small(registry, ratio);
    for (const int icon : {executable, missing}) {
      const QPixmap pixmap = small.Pixmap(small.AddSystemIcon(icon, true));
      EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(16, 16)) << ratio;
      // At a ratio of 1.5 the picture is qRound(24) = 24 device pixels wide, yet it still measures
      // 16 layout pixels.
      EXPECT_EQ(pixmap.width(), qRound(16 * ratio)) << ratio;
      EXPECT_EQ(pixmap.devicePixelRatio(), ratio);
    }
  }
}

TEST(IconListOverTheDesktop, CopiesEachDistinctIconOnce) {
  IconNameRegistry registry;
  DesktopSystemIcons systemIcons(registry, DesktopIconIndex());
  PixmapImageStore images(registry);
  IconList list(systemIcons, images);
  // Both paths resolve to the executable icon, so the list reuses image 0 and the store draws it
  // only once.
  EXPECT_EQ(list.IconIndexForFile("/usr/bin/a"), 0);
  EXPECT_EQ(list.IconIndexForFile("/usr/bin/b"), 0);
  EXPECT_EQ(images.ImageCount(), 1);
}

}  // namespace
}  // namespace halvane
