#include "commandsets.h"

#include "album/acquiredpicture.h"
#include "album/albumdoc.h"
#include "app/helptopics.h"
#include "core/appsettings.h"
#include "core/commandids.h"
#include "launcherbar.h"
#include "media/ui/acquirecommands.h"
#include "online/ui/onlinecommands.h"

#include <QAction>
#include <QApplication>
#include <QUndoStack>

namespace glimmerix
{

CommandSet launcherCommandSet(LauncherBar &launcher)
{
    CommandSet set;
    set.name = QStringLiteral("launcher");
    set.menus = { standardMenu(kAlbumMenu) };
    set.commands = {
        { Command::kExternalPrograms, 0,
            QApplication::translate("CMainFrame", "&External Programs..."),
            [&launcher] { launcher.runSetup(); }, {}, { kAlbumMenu, 400 }, {}, {}, -1, 613 },
    };
    return set;
}

CommandSet onlineServiceCommandSet(CAlbumDoc &document, QWidget *frame)
{
    return onlineCommandSet(
        document, frame, [] { return appSettings().onlineService(); },
        [] { return appSettings().folders().photosFolder(); });
}

CommandSet acquireIntoAlbumCommandSet(
    CAlbumDoc &document, QWidget *frame, std::function<void(BlockHandle still)> openPicture)
{
    const AcquireCommandContext context { frame,
        [&document](const QString &path) { return document.addFile(path); },
        [&document](BlockHandle picture) {
            addAcquiredPicture(document, picture, appSettings().acquireSettings());
        },
        std::move(openPicture), [] { return appSettings().acquireSettings().source; },
        [](const QString &name) {
            AcquireSettings settings = appSettings().acquireSettings();
            settings.source = name;
            appSettings().setAcquireSettings(settings);
        } };
    return acquireCommandSet(context);
}

CommandSet helpCommandSet()
{
    CommandSet set;
    set.name = QStringLiteral("help");
    set.menus = { standardMenu(kHelpMenu) };
    set.commands = {
        { Command::kHelpIndex, 0, QApplication::translate("CMainFrame", "&Help Topics"),
            [] { openHelpTopic(0); }, {}, { kHelpMenu, 100 }, QKeySequence::HelpContents },
        { Command::kHelpTopic400, 0, QApplication::translate("CMainFrame", "&Getting Started"),
            [] { openHelpTopic(400); }, {}, { kHelpMenu, 110 } },
    };
    return set;
}

CommandSet undoCommandSet(CAlbumDoc &document)
{
    QUndoStack &stack = document.undoStack();
    CommandSet set;
    set.name = QStringLiteral("undo");
    set.menus = { standardMenu(kEditMenu) };
    // Places -101 and -100: before Cut (10), with a separator between.
    set.commands = {
        { Command::kUndo, 0, QApplication::translate("CMainFrame", "&Undo"),
            [&stack] { stack.undo(); }, [&stack] { return stack.canUndo(); }, { kEditMenu, -101 },
            QKeySequence::Undo },
        { Command::kRedo, 0, QApplication::translate("CMainFrame", "&Redo"),
            [&stack] { stack.redo(); }, [&stack] { return stack.canRedo(); }, { kEditMenu, -100 },
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) },
    };
    return set;
}

void bindUndoActions(QAction *undo, QAction *redo, QUndoStack &stack)
{
    if (!undo || !redo)
        return;
    redo->setShortcuts(
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y) });
    const auto refresh = [undo, redo, &stack] {
        undo->setEnabled(stack.canUndo());
        redo->setEnabled(stack.canRedo());
        undo->setText(stack.canUndo()
                ? QApplication::translate("CMainFrame", "&Undo %1").arg(stack.undoText())
                : QApplication::translate("CMainFrame", "&Undo"));
        redo->setText(stack.canRedo()
                ? QApplication::translate("CMainFrame", "&Redo %1").arg(stack.redoText())
                : QApplication::translate("CMainFrame", "&Redo"));
    };
    QObject::connect(&stack, &QUndoStack::indexChanged, undo, refresh);
    QObject::connect(&stack, &QUndoStack::cleanChanged, undo, refresh);
    refresh();
}

} // namespace glimmerix
