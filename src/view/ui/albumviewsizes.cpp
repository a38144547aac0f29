// The album view's thumbnail size and the sharp pictures its cells draw (the rest of the view is
// in albumview.cpp).

#include "albumview.h"

#include "album/albumdoc.h"
#include "album/albumitem.h"
#include "cellwindow.h"
#include "core/appsettings.h"
#include "view/displaythumbnails.h"

#include <QtMath>

namespace glimmerix
{

namespace
{

// The folder our failures go to in the shared cache (fail/glimmerix-<version>/).
QString cacheProgramName()
{
    return QStringLiteral("glimmerix-") + QString::fromLatin1(kProductVersion);
}

// Only pictures whose file is there get a picture made from the file; sounds and clips keep the
// album's thumbnail.
const AlbumItem *sharpenableItem(const CAlbumDoc &document, int index)
{
    const AlbumItem *item = document.item(index);
    if (!item || !item->exists() || !item->info() || item->info()->isMedia)
        return nullptr;
    return item;
}

} // namespace

void CAlbumView::setUpDisplayThumbnails()
{
    m_display = new DisplayThumbnails(ThumbnailCache(), cacheProgramName(), this);
    connect(
        m_display, &DisplayThumbnails::pictureReady, this, &CAlbumView::onDisplayThumbnailReady);
    // A thumbnail made anew (the file changed) makes the sharp picture anew too.
    connect(m_document, &CAlbumDoc::itemChanged, this, [this](int index) {
        if (const AlbumItem *item = m_document->item(index)) {
            m_display->forget(item->absolutePath());
            requestDisplayThumbnails();
        }
    });
}

void CAlbumView::setThumbnailSize(int size)
{
    size = steppedThumbnailSize(size, 0);
    if (size == m_metrics.thumbnail)
        return;
    // The current item, or else the first one on screen, stays on screen.
    const int shown = m_current >= 0 ? m_current : firstVisibleIndex();
    m_metrics.thumbnail = size;
    layoutView();
    scrollToShow(shown);
    Q_EMIT thumbnailSizeChanged(size);
}

bool CAlbumView::drawsDisplayThumbnails() const
{
    return m_metrics.thumbnail != grid::kThumbnailSizes[0] || devicePixelRatioF() > 1.0;
}

int CAlbumView::displayEdge() const
{
    return qCeil(m_metrics.thumbnail * devicePixelRatioF());
}

QImage CAlbumView::displayThumbnail(int index) const
{
    if (!drawsDisplayThumbnails())
        return {};
    const AlbumItem *item = sharpenableItem(*m_document, index);
    if (!item)
        return {};
    QImage picture = m_display->picture(item->absolutePath(), displayEdge());
    picture.setDevicePixelRatio(devicePixelRatioF());
    return picture;
}

void CAlbumView::requestDisplayThumbnails()
{
    if (!m_display || !drawsDisplayThumbnails())
        return;
    // The cells on screen first, then the screen below (the likeliest next one).
    const int first = firstVisibleIndex();
    const int screen = m_grid.cellCount();
    QStringList paths;
    for (int index = first; index < first + 2 * screen; ++index) {
        if (const AlbumItem *item = sharpenableItem(*m_document, index))
            paths.append(item->absolutePath());
    }
    m_display->request(paths, displayEdge());
}

void CAlbumView::onDisplayThumbnailReady(const QString &path)
{
    for (CellWindow *cell : m_cells) {
        const AlbumItem *item = m_document->item(cell->itemIndex());
        if (cell->isVisible() && item && item->absolutePath() == path)
            cell->update();
    }
}

} // namespace glimmerix
