#include "acquirecommands.h"

#include "core/commandids.h"
#include "core/folders.h"
#include "media/capturedriver.h"
#include "media/scansource.h"
#include "platform/host.h"
#include "scandialog.h"
#include "videocapturedialog.h"

#include <QApplication>
#include <QDir>
#include <QInputDialog>

namespace glimmerix
{

namespace
{

// Lets the user pick one of the manager's sources, the remembered one preselected; the name,
// or empty when there is none or the user cancelled.
QString chooseSource(const ScanSourceManager &manager, const AcquireCommandContext &context)
{
    const QList<ScanSourceInfo> sources = manager.sources();
    if (sources.isEmpty()) {
        host().showText(QApplication::translate("CMainFrame", "No scanner was found."),
            MessageIcon::Warning, MessageButtons::Ok, 0);
        return {};
    }
    const QString preferred = manager.defaultSource(context.scannerSource());
    QStringList labels;
    int current = 0;
    for (const ScanSourceInfo &source : sources) {
        if (source.name == preferred)
            current = int(labels.size());
        labels.append(source.label());
    }
    bool ok = false;
    const QString chosen = QInputDialog::getItem(context.parent,
        QApplication::translate("CMainFrame", "Select Source"),
        QApplication::translate("CMainFrame", "Sources:"), labels, current, false, &ok);
    if (!ok)
        return {};
    const QString name = sources.at(labels.indexOf(chosen)).name;
    context.rememberScannerSource(name);
    return name;
}

// Choose a source, remembered for the next acquire.
void selectScannerSource(const AcquireCommandContext &context)
{
    ScanSourceManager manager([](BlockHandle picture) {
        if (isBlockHandle(picture))
            blockFree(picture);
    });
    if (!manager.openManager())
        return;
    chooseSource(manager, context);
    manager.closeManager();
}

// Choose a source and scan into the album with the scan dialog.
void acquireFromScanner(const AcquireCommandContext &context)
{
    ScanSourceManager manager(context.addScannedPicture);
    if (!manager.openManager())
        return;
    const QString source = chooseSource(manager, context);
    if (source.isEmpty() || !manager.openSource(source)) {
        if (!source.isEmpty())
            host().showText(manager.lastError(), MessageIcon::Warning, MessageButtons::Ok, 0);
        manager.closeManager();
        return;
    }
    if (!manager.setMemoryTransfer() || !manager.enableSource()) {
        manager.closeRequest();
        return;
    }
    manager.setMode(3);
    // The dialog is modal: the main window takes no input until the source is closed.
    ScanDialog dialog(manager, context.parent);
    dialog.exec();
}

void runVideoCapture(const AcquireCommandContext &context)
{
    const Folders folders;
    QDir().mkpath(folders.videoFolder());
    QDir().mkpath(folders.photosFolder());
    VideoCaptureDialog dialog(folders.videoFolder(), folders.photosFolder(),
        { installedCaptureDrivers(), [](int index) { return makeCaptureDriver(index); } },
        context.parent);
    dialog.setAddToAlbum(context.addFile);
    dialog.setOpenPicture(context.openPicture);
    dialog.exec();
}

} // namespace

CommandSet acquireCommandSet(const AcquireCommandContext &context)
{
    CommandSet set;
    set.name = QStringLiteral("acquire");
    set.menus = { standardMenu(kFileMenu) };
    set.commands = {
        { Command::kVideoCapture, 0, QApplication::translate("CMainFrame", "&Video Capture..."),
            [context] { runVideoCapture(context); }, {}, { kFileMenu, 500 }, {}, {}, -1, 627 },
        { Command::kQueryDefaultSource, 0,
            QApplication::translate("CMainFrame", "Select Scanner &Source..."),
            [context] { selectScannerSource(context); }, {}, { kFileMenu, 510 } },
        { Command::kSelectSourceAndAcquire, 0,
            QApplication::translate("CMainFrame", "Ac&quire from Scanner..."),
            [context] { acquireFromScanner(context); }, {}, { kFileMenu, 520 }, {}, {}, -1, 626 },
    };
    return set;
}

} // namespace glimmerix
