#include "albummanagementcommands.h"

#include "albummanager.h"
#include "core/commandids.h"

#include <QApplication>

#include <utility>

namespace glimmerix
{

CommandSet albumManagementCommandSet(AlbumManager &manager)
{
    const std::pair<int, const char *> commands[] = {
        { Command::kRenameAlbum, QT_TRANSLATE_NOOP("CMainFrame", "&Rename Album...") },
        { Command::kCopyAlbum, QT_TRANSLATE_NOOP("CMainFrame", "&Copy Album...") },
        { Command::kDeleteAlbum, QT_TRANSLATE_NOOP("CMainFrame", "&Delete Album...") },
        { Command::kCopyAlbumFiles,
            QT_TRANSLATE_NOOP("CMainFrame", "Copy Album Files to &Folder...") },
        { Command::kAlbumProperties, QT_TRANSLATE_NOOP("CMainFrame", "Album &Properties...") },
    };
    CommandSet set;
    set.name = QStringLiteral("album management");
    set.menus = { standardMenu(kAlbumMenu) };
    int position = 300;
    for (const auto &[id, text] : commands) {
        set.commands.append({ id, 0, QApplication::translate("CMainFrame", text),
            [&manager, id = id] { manager.runCommand(id); },
            [&manager, id = id] { return manager.isEnabled(id); }, { kAlbumMenu, position++ } });
    }
    return set;
}

} // namespace glimmerix
