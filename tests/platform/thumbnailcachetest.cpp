#include "platform/thumbnailcache.h"

#include "support/testenvironment.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QMap>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

using namespace glimmerix;

namespace
{

// A reader of the desktop's thumbnail cache written from its published rules alone, sharing
// nothing with ThumbnailCache: the entry is <root>/<size folder>/<md5 of the URI>.png, the URI is
// "file://" and the absolute path with every byte but unreserved ones and "/" written as %XX,
// and the file's URI and modification time are in the PNG's tEXt chunks.
struct CacheEntry {
    QByteArray uri;
    QString file;
    QMap<QByteArray, QByteArray> texts; // the tEXt chunks
    QImage image;
};

QByteArray uriOf(const QString &path)
{
    QByteArray uri = "file://";
    for (const char c : path.toUtf8()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
            || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain)
            uri += c;
        else
            uri += '%' + QByteArray::number(quint8(c), 16).rightJustified(2, '0').toUpper();
    }
    return uri;
}

CacheEntry readEntry(const QString &root, const char *folder, const QString &path)
{
    CacheEntry entry;
    entry.uri = uriOf(path);
    entry.file = root + u'/' + QLatin1StringView(folder) + u'/'
        + QString::fromLatin1(QCryptographicHash::hash(entry.uri, QCryptographicHash::Md5).toHex())
        + QStringLiteral(".png");
    QFile file(entry.file);
    if (!file.open(QIODevice::ReadOnly))
        return entry;
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return entry;
    for (qsizetype at = 8; at + 12 <= bytes.size();) {
        const quint32 length = (quint32(quint8(bytes[at])) << 24) | (quint8(bytes[at + 1]) << 16)
            | (quint8(bytes[at + 2]) << 8) | quint8(bytes[at + 3]);
        const QByteArray type = bytes.mid(at + 4, 4);
        const QByteArray data = bytes.mid(at + 8, qsizetype(length));
        if (type == "tEXt") {
            const qsizetype zero = data.indexOf('\0');
            entry.texts.insert(data.left(zero), data.mid(zero + 1));
        }
        at += 12 + qsizetype(length);
    }
    entry.image = QImage::fromData(bytes, "PNG");
    return entry;
}

QByteArray mtimeOf(const QString &path)
{
    struct stat facts {
    };
    ::stat(QFile::encodeName(path).constData(), &facts);
    return QByteArray::number(qint64(facts.st_mtime));
}

int modeOf(const QString &path)
{
    struct stat facts {
    };
    ::stat(QFile::encodeName(path).constData(), &facts);
    return int(facts.st_mode & 07777);
}

QString makePicture(const QString &folder, const QString &name)
{
    const QString path = folder + u'/' + name;
    QImage picture(600, 400, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    picture.save(path, "JPG");
    return path;
}

QImage coloured(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// An entry as another program writes it: a PNG through Qt's writer with its own text keys.
void writeForeignEntry(
    const QString &file, const QImage &image, const QByteArray &uri, const QByteArray &mtime)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QImage keyed = image;
    if (!uri.isEmpty())
        keyed.setText(QStringLiteral("Thumb::URI"), QString::fromLatin1(uri));
    if (!mtime.isEmpty())
        keyed.setText(QStringLiteral("Thumb::MTime"), QString::fromLatin1(mtime));
    keyed.save(file, "PNG");
}

TEST(ThumbnailCache, WhatWeWriteIsFoundByAnIndependentReader)
{
    const QString folder = makeTestFolder(QStringLiteral("cache-written"));
    const QString root = folder + QStringLiteral("/home/.cache/thumbnails");
    const ThumbnailCache cache(root);
    const QString picture = makePicture(folder, QStringLiteral("harbour at dawn é.jpg"));

    QString error;
    ASSERT_TRUE(
        cache.store(picture, ThumbnailFlavor::Large, coloured({ 256, 171 }, Qt::red), &error))
        << error.toStdString();
    const CacheEntry entry = readEntry(root, "large", picture);
    ASSERT_FALSE(entry.image.isNull()) << entry.file.toStdString();
    EXPECT_EQ(entry.image.size(), QSize(256, 171));
    EXPECT_EQ(entry.texts.value("Thumb::URI"), entry.uri);
    EXPECT_EQ(entry.texts.value("Thumb::MTime"), mtimeOf(picture));
    EXPECT_EQ(entry.texts.value("Thumb::Size"), QByteArray::number(QFileInfo(picture).size()));
    EXPECT_EQ(entry.texts.value("Thumb::Mime"), "image/jpeg");
    EXPECT_EQ(modeOf(entry.file), 0600);
    for (const QString &made : { folder + QStringLiteral("/home"), root, root + "/large" })
        EXPECT_EQ(modeOf(made), 0700) << made.toStdString();
    // Only the entry is left: the temporary file was renamed, not copied.
    EXPECT_EQ(QDir(root + "/large").entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_EQ(cache.find(picture, ThumbnailFlavor::Large).size(), QSize(256, 171));
    EXPECT_TRUE(cache.find(picture, ThumbnailFlavor::Normal).isNull());

    // A failure is noted under fail/<program>/ in the same form and counts until the file
    // changes.
    ASSERT_TRUE(cache.storeFailure(picture, QStringLiteral("glimmerix-2.0")));
    EXPECT_EQ(readEntry(root, "fail/glimmerix-2.0", picture).texts.value("Thumb::URI"), entry.uri);
    EXPECT_TRUE(cache.hasFailure(picture, QStringLiteral("glimmerix-2.0")));
    EXPECT_FALSE(cache.hasFailure(picture, QStringLiteral("other-1.0")));
    QFile touched(picture);
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    touched.setFileTime(
        QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    touched.close();
    EXPECT_FALSE(cache.hasFailure(picture, QStringLiteral("glimmerix-2.0")));
    EXPECT_TRUE(cache.find(picture, ThumbnailFlavor::Large).isNull());

    // A file that is gone gets no entry and the reason names the entry.
    EXPECT_FALSE(cache.store(folder + "/gone.jpg", ThumbnailFlavor::Normal, entry.image, &error));
    EXPECT_TRUE(error.contains(cache.entryPath(folder + "/gone.jpg", ThumbnailFlavor::Normal)));

    const std::pair<int, ThumbnailFlavor> flavors[]
        = { { 80, ThumbnailFlavor::Normal }, { 128, ThumbnailFlavor::Normal },
              { 160, ThumbnailFlavor::Large }, { 384, ThumbnailFlavor::XLarge },
              { 1024, ThumbnailFlavor::XXLarge }, { 2048, ThumbnailFlavor::XXLarge } };
    for (const auto &[pixels, flavor] : flavors)
        EXPECT_EQ(thumbnailFlavorFor(pixels), flavor) << pixels;
}

// Another program's entry is used as it is; one that is stale, made for another file, without
// keys or not a PNG at all is ignored, and our own entry replaces it.
TEST(ThumbnailCache, ReusesAnotherProgramsEntryAndReplacesBadOnes)
{
    const QString folder = makeTestFolder(QStringLiteral("cache-foreign"));
    const QString root = folder + QStringLiteral("/thumbnails");
    const ThumbnailCache cache(root);
    const QString picture = makePicture(folder, QStringLiteral("pier.jpg"));
    const QByteArray uri = uriOf(picture);
    const QByteArray mtime = mtimeOf(picture);
    const QString file = readEntry(root, "normal", picture).file;

    struct Case {
        const char *what;
        std::function<void()> write;
        bool reused;
    };
    const QImage green = coloured({ 128, 85 }, Qt::green);
    const Case cases[] = {
        { "another program's entry", [&] { writeForeignEntry(file, green, uri, mtime); }, true },
        { "stale", [&] { writeForeignEntry(file, green, uri, mtime + "0"); }, false },
        { "another file's",
            [&] { writeForeignEntry(file, green, uriOf(folder + "/other.jpg"), mtime); }, false },
        { "without keys", [&] { writeForeignEntry(file, green, {}, {}); }, false },
        { "cut short",
            [&] {
                writeForeignEntry(file, green, uri, mtime);
                QFile cut(file);
                ASSERT_TRUE(cut.resize(60));
            },
            false },
        { "not a PNG",
            [&] {
                QFile junk(file);
                ASSERT_TRUE(junk.open(QIODevice::WriteOnly | QIODevice::Truncate));
                junk.write(QByteArray(500, 'x'));
            },
            false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.write();
        const QImage found = cache.find(picture, ThumbnailFlavor::Normal);
        ASSERT_EQ(!found.isNull(), c.reused);
        if (c.reused) {
            EXPECT_EQ(found.pixelColor(10, 10), QColor(Qt::green));
            continue;
        }
        ASSERT_TRUE(cache.store(picture, ThumbnailFlavor::Normal, coloured({ 128, 85 }, Qt::blue)));
        const CacheEntry entry = readEntry(root, "normal", picture);
        EXPECT_EQ(entry.texts.value("Thumb::URI"), uri);
        EXPECT_EQ(entry.texts.value("Thumb::MTime"), mtime);
        EXPECT_EQ(entry.image.pixelColor(10, 10), QColor(Qt::blue));
        EXPECT_EQ(modeOf(entry.file), 0600);
    }
}

} // namespace
