#include "thumbnailsizecommands.h"

#include "albumview.h"
#include "core/commandids.h"

#include <QApplication>

namespace glimmerix
{

CommandSet thumbnailSizeCommandSet(CAlbumView &view)
{
    static constexpr struct {
        int id;
        const char *text;
    } kSizes[] = {
        { Command::kThumbnails80, QT_TRANSLATE_NOOP("CMainFrame", "&Small Thumbnails (80 px)") },
        { Command::kThumbnails128, QT_TRANSLATE_NOOP("CMainFrame", "&Medium Thumbnails (128 px)") },
        { Command::kThumbnails192, QT_TRANSLATE_NOOP("CMainFrame", "&Large Thumbnails (192 px)") },
        { Command::kThumbnails256,
            QT_TRANSLATE_NOOP("CMainFrame", "&Extra Large Thumbnails (256 px)") },
    };
    static_assert(std::size(kSizes) == std::size(grid::kThumbnailSizes));
    const QString menu = QStringLiteral("view");
    CommandSet set;
    set.name = QStringLiteral("thumbnail size");
    // Between Edit (200) and Album (300).
    set.menus = { { menu, QApplication::translate("CMainFrame", "&View"), 250 } };
    for (int i = 0; i < int(std::size(kSizes)); ++i) {
        const int size = grid::kThumbnailSizes[i];
        CommandEntry entry;
        entry.id = kSizes[i].id;
        entry.text = QApplication::translate("CMainFrame", kSizes[i].text);
        entry.run = [&view, size] { view.setThumbnailSize(size); };
        entry.isEnabled = [&view, size] { return view.thumbnailSize() != size; };
        entry.place = { menu, 100 + i };
        set.commands.append(entry);
    }
    return set;
}

} // namespace glimmerix
