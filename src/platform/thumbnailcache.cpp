#include "thumbnailcache.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeDatabase>
#include <QTemporaryFile>
#include <QUrl>

#include <array>
#include <cstdio>
#include <sys/stat.h>

namespace glimmerix
{

namespace
{

const char *const kUriKey = "Thumb::URI";
const char *const kMTimeKey = "Thumb::MTime";

struct FlavorFacts {
    int pixels;
    const char *folder;
};
constexpr FlavorFacts kFlavors[] = {
    { 128, "normal" },
    { 256, "large" },
    { 512, "x-large" },
    { 1024, "xx-large" },
};

const FlavorFacts &factsOf(ThumbnailFlavor flavor)
{
    return kFlavors[static_cast<int>(flavor)];
}

// The modification time an entry records: whole seconds since 1970.
QByteArray modificationTime(const QFileInfo &file)
{
    return QByteArray::number(file.lastModified().toSecsSinceEpoch());
}

quint32 crc32(const QByteArray &bytes)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> values {};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            values[n] = c;
        }
        return values;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void appendBigEndian(QByteArray &bytes, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xFF));
}

// A PNG tEXt chunk (keyword, zero byte, text; both Latin-1).
QByteArray textChunk(const char *key, const QByteArray &text)
{
    const QByteArray body = QByteArray("tEXt") + key + '\0' + text;
    QByteArray chunk;
    appendBigEndian(chunk, quint32(body.size() - 4));
    chunk.append(body);
    appendBigEndian(chunk, crc32(body));
    return chunk;
}

// `image` as PNG bytes with the entry's keys as plain tEXt chunks right after the header, where
// every reader of the cache looks for them. (Qt would store a long value compressed.)
QByteArray entryBytes(const QImage &image, const QString &path, const QFileInfo &file)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return {};
    // Signature (8 bytes) and the IHDR chunk (25 bytes) come first in every PNG.
    constexpr int kAfterHeader = 8 + 25;
    if (png.size() < kAfterHeader || png.mid(12, 4) != "IHDR")
        return {};
    QByteArray keys = textChunk(kUriKey, ThumbnailCache::fileUri(path))
        + textChunk(kMTimeKey, modificationTime(file))
        + textChunk("Thumb::Size", QByteArray::number(file.size()));
    const QString mime
        = QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchExtension).name();
    if (!mime.isEmpty())
        keys += textChunk("Thumb::Mime", mime.toLatin1());
    keys += textChunk("Software", "Glimmerix");
    png.insert(kAfterHeader, keys);
    return png;
}

// Makes `folder` and its missing parents, each new one for the owner alone.
bool makePrivateFolder(const QString &folder)
{
    if (QFileInfo(folder).isDir())
        return true;
    const QString parent = QFileInfo(folder).absolutePath();
    if (parent != folder && !makePrivateFolder(parent))
        return false;
    return ::mkdir(QFile::encodeName(folder).constData(), 0700) == 0 || QFileInfo(folder).isDir();
}

} // namespace

int thumbnailFlavorPixels(ThumbnailFlavor flavor)
{
    return factsOf(flavor).pixels;
}

QString thumbnailFlavorFolder(ThumbnailFlavor flavor)
{
    return QString::fromLatin1(factsOf(flavor).folder);
}

ThumbnailFlavor thumbnailFlavorFor(int pixels)
{
    for (int i = 0; i < int(std::size(kFlavors)); ++i) {
        if (kFlavors[i].pixels >= pixels)
            return static_cast<ThumbnailFlavor>(i);
    }
    return kLargestThumbnailFlavor;
}

ThumbnailCache::ThumbnailCache(QString root)
    : m_root(root.isEmpty() ? defaultRoot() : std::move(root))
{
}

QString ThumbnailCache::defaultRoot()
{
    const QString xdg = qEnvironmentVariable("XDG_CACHE_HOME");
    const QString base
        = QDir::isAbsolutePath(xdg) ? xdg : QDir::homePath() + QStringLiteral("/.cache");
    return base + QStringLiteral("/thumbnails");
}

QByteArray ThumbnailCache::fileUri(const QString &path)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded();
}

QString ThumbnailCache::entryName(const QByteArray &uri)
{
    return QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex())
        + QStringLiteral(".png");
}

QString ThumbnailCache::entryPath(const QString &path, ThumbnailFlavor flavor) const
{
    return m_root + u'/' + thumbnailFlavorFolder(flavor) + u'/' + entryName(fileUri(path));
}

QString ThumbnailCache::failurePath(const QString &path, const QString &program) const
{
    return m_root + QStringLiteral("/fail/") + program + u'/' + entryName(fileUri(path));
}

QImage ThumbnailCache::find(const QString &path, ThumbnailFlavor flavor) const
{
    return findAt(entryPath(path, flavor), path);
}

bool ThumbnailCache::store(
    const QString &path, ThumbnailFlavor flavor, const QImage &thumbnail, QString *error) const
{
    return storeAt(entryPath(path, flavor), path, thumbnail, error);
}

bool ThumbnailCache::hasFailure(const QString &path, const QString &program) const
{
    return !findAt(failurePath(path, program), path).isNull();
}

bool ThumbnailCache::storeFailure(const QString &path, const QString &program, QString *error) const
{
    QImage mark(1, 1, QImage::Format_ARGB32);
    mark.fill(Qt::transparent);
    return storeAt(failurePath(path, program), path, mark, error);
}

QImage ThumbnailCache::findAt(const QString &entry, const QString &path) const
{
    const QFileInfo file(path);
    if (!file.exists())
        return {};
    QImageReader reader(entry, "png");
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (image.text(QString::fromLatin1(kUriKey)).toLatin1() != fileUri(path)
        || image.text(QString::fromLatin1(kMTimeKey)).toLatin1() != modificationTime(file))
        return {};
    return image;
}

bool ThumbnailCache::storeAt(
    const QString &entry, const QString &path, const QImage &image, QString *error) const
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = entry + QStringLiteral(": ") + why;
        return false;
    };
    const QFileInfo file(path);
    if (!file.exists())
        return fail(path + QStringLiteral(" is gone"));
    const QString folder = QFileInfo(entry).absolutePath();
    if (!makePrivateFolder(folder))
        return fail(QStringLiteral("the folder cannot be made"));
    const QByteArray bytes = entryBytes(image, path, file);
    if (bytes.isEmpty())
        return fail(QStringLiteral("the picture cannot be written as PNG"));
    // A private temporary file beside the entry, renamed over it once complete: readers see the
    // old entry or the new one, never a part.
    QTemporaryFile temporary(folder + QStringLiteral("/.glimmerix-XXXXXX.png"));
    if (!temporary.open())
        return fail(temporary.errorString());
    temporary.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (temporary.write(bytes) != bytes.size() || !temporary.flush())
        return fail(temporary.errorString());
    temporary.close();
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(),
            QFile::encodeName(entry).constData())
        != 0)
        return fail(QStringLiteral("the entry cannot be replaced"));
    temporary.setAutoRemove(false);
    return true;
}

} // namespace glimmerix
