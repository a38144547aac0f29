#include "app/commandtable.h"
#include "app/ui/mainframe.h"
#include "core/commandids.h"

#include <gtest/gtest.h>

using namespace glimmerix;

namespace
{

CommandEntry command(int id, const char *menu, int position)
{
    return { id, 0, QString::number(id), [] {}, {}, { QString::fromLatin1(menu), position } };
}

} // namespace

TEST(CommandTable, SetsFillMenusInOrderAndANumberIsTakenOnce)
{
    CommandTable table;
    ASSERT_TRUE(table.add({ QStringLiteral("late"), { standardMenu(kHelpMenu) },
        { command(3, kHelpMenu, 200), command(4, kFileMenu, 100) } }));
    // A later set places a command in front of an earlier set's and brings a menu of its own.
    ASSERT_TRUE(table.add({ QStringLiteral("early"),
        { standardMenu(kFileMenu), { QStringLiteral("tools"), QStringLiteral("&Tools"), 450 } },
        { command(1, kHelpMenu, 100), command(2, "tools", 100) } }));
    // A number that is taken refuses the whole set.
    EXPECT_FALSE(table.add({ QStringLiteral("clash"), {},
        { command(5, kFileMenu, 300), command(1, kFileMenu, 310) } }));
    EXPECT_EQ(table.command(5), nullptr);

    QStringList menus;
    for (const MenuEntry &menu : table.menus())
        menus << menu.key;
    EXPECT_EQ(menus, (QStringList { "file", "tools", "help" }));
    QList<int> help;
    for (const CommandEntry *entry : table.menuCommands(QString::fromLatin1(kHelpMenu)))
        help << entry->id;
    EXPECT_EQ(help, (QList<int> { 1, 3 }));
    EXPECT_TRUE(CommandTable::separatesGroups(100, 200));
    EXPECT_FALSE(CommandTable::separatesGroups(100, 199));
}

// F1 on a highlighted menu entry opens the page its command's entry names. The rows are the
// list of pages by command number the entries replaced, number for number; the window's real
// table must give each the same page.
TEST(CommandTable, EveryMenuEntryKeepsItsHelpTopic)
{
    const CMainFrame frame;
    const CommandTable &table = frame.commandTable();
    const struct {
        int entry;
        int topic;
    } rows[] = {
        { 0, 300 }, // an entry that is no command (the Recent Albums submenu): the main window
        { 32772, 626 }, { 32775, 624 }, { 32776, 623 }, { 32780, 625 }, { 32781, 607 },
        { 32790, 601 }, { 32792, 640 }, { 32793, 611 }, { 32795, 602 }, { 32796, 603 },
        { 32797, 603 }, { 32798, 605 }, { 32800, 606 }, { 32806, 641 }, { 32807, 642 },
        { 32808, 612 }, { 32811, 627 }, { 32812, 613 }, { 32815, 643 }, { 32816, 646 },
        { 32818, 647 }, { 32819, 644 }, { 32820, 645 }, { 32831, 690 }, { 32832, 615 },
        { 57600, 600 }, { 57603, 608 }, { 57606, 610 }, { 57607, 609 }, { 57634, 621 },
        { 57635, 620 }, { 57637, 622 }, { 57665, 614 },
        // The list also named 32817 (628), the tool bar 59392 (630) and the status bar 59393
        // (631); no menu entry carries those numbers, so F1 never reached them there.
        { 32817, 0 }, { 59392, 0 }, { 59393, 0 },
        { Command::kAbout, 0 }, // a command without a page: the contents
        { 12345, 0 }, // a number that is no command: the contents
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.entry);
        EXPECT_EQ(table.helpTopic(row.entry), row.topic);
    }
    for (const int notACommand : { 32817, 59392, 59393 })
        EXPECT_EQ(table.command(notACommand), nullptr) << notACommand;
}
