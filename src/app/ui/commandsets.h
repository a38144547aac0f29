#pragma once

#include "app/commandtable.h"
#include "imaging/blockmemory.h"

#include <functional>

class QAction;
class QUndoStack;
class QWidget;

namespace glimmerix
{

class CAlbumDoc;
class LauncherBar;

// The command sets of the subsystems the main window holds. Each set brings its commands, their
// menu places and their enable rules. Most live with their feature: the album document's own set
// is AlbumCommands::commandSet, the view's in view/ui/viewcommands.h, album management's in
// album/ui/albummanagementcommands.h, acquisition's in media/ui/acquirecommands.h, and the
// product, search and presentation sets in publish/ui/publishcommands.h. Here are the sets of
// the window's own parts and those that need the application's settings.

// The external-program set-up of the launcher bar.
CommandSet launcherCommandSet(LauncherBar &launcher);
// The online photo service's Download and Upload, over the application's service settings.
CommandSet onlineServiceCommandSet(CAlbumDoc &document, QWidget *frame);
// Video capture and the scanner (media/ui/acquirecommands.h) into `document`, with the scanner
// source remembered in the application's acquire settings; `openPicture` shows a captured still.
CommandSet acquireIntoAlbumCommandSet(
    CAlbumDoc &document, QWidget *frame, std::function<void(BlockHandle still)> openPicture);
// The help pages.
CommandSet helpCommandSet();
// Undo and Redo of the album's undo stack, first in the Edit menu.
CommandSet undoCommandSet(CAlbumDoc &document);
// Keeps the Undo and Redo entries' texts ("Undo Remove 50 Items") and states with `stack`, and
// gives Redo both of its shortcuts (Ctrl+Shift+Z and Ctrl+Y).
void bindUndoActions(QAction *undo, QAction *redo, QUndoStack &stack);

} // namespace glimmerix
