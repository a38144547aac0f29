#include "viewcommands.h"

#include "album/albumdoc.h"
#include "album/albumundo.h"
#include "albumprinter.h"
#include "albumview.h"
#include "core/commandids.h"

#include <QApplication>
#include <QStyle>

namespace glimmerix
{

CommandSet viewCommandSet(CAlbumView &view, CAlbumDoc &document)
{
    QStyle *style = QApplication::style();
    const auto always = std::function<bool()>();
    const auto current = [&view] { return view.hasCurrentItem(); };
    const auto selection = [&view] { return view.hasSelection(); };
    const auto attachment = [&view] { return view.currentHasAttachment(); };
    auto *printer = new AlbumPrinter(document, &view);
    CommandSet set;
    set.name = QStringLiteral("view");
    set.menus = { standardMenu(kEditMenu), standardMenu(kAlbumMenu), standardMenu(kItemMenu) };
    set.commands = {
        { Command::kSelectAll, 0, QApplication::translate("CMainFrame", "Select &All"),
            [&view] { view.selectAllItems(); }, [&document] { return document.itemCount() > 0; },
            { kEditMenu, 100 }, QKeySequence::SelectAll },
        { Command::kSelectNone, 0, QApplication::translate("CMainFrame", "Select &None"),
            [&view] { view.selectNoItems(); }, always, { kEditMenu, 110 }, {}, {}, -1, 615 },
        { Command::kRemove, 0, QApplication::translate("CMainFrame", "&Remove from Album..."),
            [&view] { view.removeCommand(); }, selection, { kEditMenu, 200 }, {},
            style->standardIcon(QStyle::SP_TrashIcon), 3, 623 },
        { Command::kFieldLabels, 0, QApplication::translate("CMainFrame", "&Field Labels..."),
            [&view] { view.fieldLabelsCommand(); }, always, { kAlbumMenu, 200 }, {}, {}, -1, 612 },
        { Command::kOpenPicture, 0, QApplication::translate("CMainFrame", "&Open Picture"),
            [&view] { view.openCurrentPicture(); }, current, { kItemMenu, 100 } },
        { Command::kItemProperties, 0, QApplication::translate("CMainFrame", "&Properties..."),
            [&view] { view.itemProperties(); }, current, { kItemMenu, 110 } },
        { Command::kCopyFiles, 0, QApplication::translate("CMainFrame", "&Copy Files to Folder..."),
            [&view] { view.copyFilesCommand(); }, selection, { kItemMenu, 120 }, {}, {}, -1, 642 },
        { Command::kRebuildThumbnail, 0,
            QApplication::translate("CMainFrame", "Re&build Thumbnail"),
            [&view, &document] { rebuildThumbnailStep(document, view.current()); }, current,
            { kItemMenu, 200 } },
        { Command::kPlaySound, 0, QApplication::translate("CMainFrame", "P&lay Attached Sound"),
            [&view] { view.playAttachedSound(); }, attachment, { kItemMenu, 310 }, {},
            style->standardIcon(QStyle::SP_MediaPlay), 4, 647 },
        { Command::kRemoveSound, 0, QApplication::translate("CMainFrame", "Remove Attached So&und"),
            [&view] { view.removeAttachedSound(); }, attachment, { kItemMenu, 320 } },
        { Command::kPrint, 0, QApplication::translate("CMainFrame", "&Print..."),
            [printer, &view] {
                printer->setFieldLabels(view.fieldLabels());
                printer->printCommand();
            },
            [&document] { return document.canPrint(); }, { kFileMenu, 500 }, QKeySequence::Print,
            {}, -1, 609 },
        { Command::kPrintSetup, 0, QApplication::translate("CMainFrame", "P&rint Setup..."),
            [printer] { printer->printSetupCommand(); }, always, { kFileMenu, 510 }, {}, {}, -1,
            610 },
    };
    return set;
}

} // namespace glimmerix
