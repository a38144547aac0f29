#pragma once

// Albums of real files for the publishing tests.

#include "album/albumdoc.h"
#include "album/albumitem.h"
#include "album/albumtesthelpers.h"
#include "platform/paths.h"
#include "support/processrun.h"
#include "support/testenvironment.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QUrl>

// A picture of `width` x `height` with a gradient (so JPEG sizes are realistic), saved by the
// extension of `path` (".jpg", ".bmp", ...).
inline void writePicture(const QString &path, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(200, 40, 40));
    gradient.setColorAt(1, QColor(20, 60, 220));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    image.save(path);
}

// The files a web page links (every HREF, SRC and BACKGROUND that is not an https address), as
// names relative to the page's folder: entities and percent escapes undone.
inline QStringList pageLinks(const QString &page)
{
    static const QRegularExpression reference(
        QStringLiteral("(?:HREF|SRC|BACKGROUND)=(?:\"([^\"]*)\"|([^ >\"]+))"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList links;
    for (auto match = reference.globalMatch(page); match.hasNext();) {
        const auto found = match.next();
        QString link = found.captured(1).isEmpty() ? found.captured(2) : found.captured(1);
        if (link.startsWith(QStringLiteral("https://")))
            continue;
        link.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        links.append(QUrl::fromPercentEncoding(link.toUtf8()));
    }
    return links;
}

// A document holding the files at `paths` as items, in order, each marked present (the
// thumbnails are plain test pictures, so the files themselves are not read).
inline void addPresentItems(CAlbumDoc &doc, const QStringList &paths)
{
    for (const QString &path : paths)
        doc.insertItem(std::make_unique<AlbumItem>(testThumbnail(path), path, true));
}
