#pragma once

#include "core/commandset.h"
#include "imaging/blockmemory.h"

#include <QString>

#include <functional>

class QWidget;

namespace glimmerix
{

// What the acquisition commands need of the window that holds them: the album lies above this
// folder, so the window says how to add to it and where the scanner choice is remembered.
struct AcquireCommandContext {
    // The dialogs' parent.
    QWidget *parent = nullptr;
    // Adds a saved clip or still to the open album; the album's result for an added file.
    std::function<int(const QString &path)> addFile;
    // Adds a scanned picture to the open album, taking over the handle.
    std::function<void(BlockHandle picture)> addScannedPicture;
    // Shows a captured still in the picture window, taking over the handle.
    std::function<void(BlockHandle still)> openPicture;
    // The remembered scanner source (empty: none yet), and remembering the one the user chose.
    std::function<QString()> scannerSource;
    std::function<void(const QString &name)> rememberScannerSource;
};

// The media acquisition commands: the video capture dialog, choosing the scanner and acquiring
// from it. Acquired pictures and saved clips and stills join the open album.
CommandSet acquireCommandSet(const AcquireCommandContext &context);

} // namespace glimmerix
