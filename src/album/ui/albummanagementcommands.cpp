#include "albummanagementcommands.h"

#include "albummanager.h"
#include "core/commandids.h"

#include <QApplication>

#include <tuple>

namespace glimmerix
{

CommandSet albumManagementCommandSet(AlbumManager &manager)
{
    // Each command's number, menu text and help topic.
    const std::tuple<int, const char *, int> commands[] = {
        { Command::kRenameAlbum, QT_TRANSLATE_NOOP("CMainFrame", "&Rename Album..."), 602 },
        { Command::kCopyAlbum, QT_TRANSLATE_NOOP("CMainFrame", "&Copy Album..."), 603 },
        { Command::kDeleteAlbum, QT_TRANSLATE_NOOP("CMainFrame", "&Delete Album..."), 603 },
        { Command::kCopyAlbumFiles,
            QT_TRANSLATE_NOOP("CMainFrame", "Copy Album Files to &Folder..."), 605 },
        { Command::kAlbumProperties, QT_TRANSLATE_NOOP("CMainFrame", "Album &Properties..."), 606 },
    };
    CommandSet set;
    set.name = QStringLiteral("album management");
    set.menus = { standardMenu(kAlbumMenu) };
    int position = 300;
    for (const auto &[id, text, topic] : commands) {
        set.commands.append({ id, 0, QApplication::translate("CMainFrame", text),
            [&manager, id = id] { manager.runCommand(id); },
            [&manager, id = id] { return manager.isEnabled(id); }, { kAlbumMenu, position++ }, {},
            {}, -1, topic });
    }
    return set;
}

} // namespace glimmerix
