#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace glimmerix
{

// The desktop's shared thumbnail cache, the one file managers and picture viewers use:
// `$XDG_CACHE_HOME/thumbnails/<size folder>/<MD5 of the file URI>.png`, each PNG carrying the
// file's URI and modification time in text chunks. An entry counts only while both still match
// the file, so a thumbnail another program made is reused and a stale, corrupt or foreign one is
// ignored (and replaced when we write ours). Entries are written whole or not at all (a private
// temporary file in the same folder, renamed into place), readable by the owner alone (0600) in
// folders only the owner may enter (0700). Safe to use from several threads at once.

// The cache's size folders: the longest side of a thumbnail in each, in pixels.
enum class ThumbnailFlavor { Normal, Large, XLarge, XXLarge };
inline constexpr ThumbnailFlavor kLargestThumbnailFlavor = ThumbnailFlavor::XXLarge;

int thumbnailFlavorPixels(ThumbnailFlavor flavor); // 128, 256, 512, 1024
QString thumbnailFlavorFolder(ThumbnailFlavor flavor); // normal, large, x-large, xx-large
// The smallest flavor whose thumbnails are at least `pixels` on the longer side (the largest
// when none is).
ThumbnailFlavor thumbnailFlavorFor(int pixels);

class ThumbnailCache
{
public:
    // A cache under `root` (defaultRoot() when empty).
    explicit ThumbnailCache(QString root = {});

    // `$XDG_CACHE_HOME/thumbnails`, or `~/.cache/thumbnails` when the variable is unset or not
    // an absolute path.
    static QString defaultRoot();
    // The URI an entry is named by and carries: file:// and the absolute path, percent-encoded.
    static QByteArray fileUri(const QString &path);
    // The entry's file name: the lower-case hex MD5 of `uri` and ".png".
    static QString entryName(const QByteArray &uri);

    const QString &root() const { return m_root; }
    QString entryPath(const QString &path, ThumbnailFlavor flavor) const;
    // Where a failure to make a thumbnail is noted: fail/<program>/ (e.g. "glimmerix-2.0").
    QString failurePath(const QString &path, const QString &program) const;

    // The cached thumbnail of the file at `path`, or a null image when there is none, it is not
    // a readable PNG, or its URI or modification time do not match the file (or the file is
    // gone).
    QImage find(const QString &path, ThumbnailFlavor flavor) const;
    // Stores `thumbnail` (already no larger than the flavor) for the file at `path`, replacing
    // whatever entry was there. False with the reason in `error` (naming the entry) when the
    // file is gone or the entry cannot be written; an entry already there stays as it was.
    bool store(const QString &path, ThumbnailFlavor flavor, const QImage &thumbnail,
        QString *error = nullptr) const;

    // Whether `program` noted that it could not make a thumbnail of the file as it is now.
    bool hasFailure(const QString &path, const QString &program) const;
    // Notes that `program` could not make a thumbnail of the file, so it is not tried again
    // until the file changes.
    bool storeFailure(const QString &path, const QString &program, QString *error = nullptr) const;

private:
    QImage findAt(const QString &entry, const QString &path) const;
    bool storeAt(
        const QString &entry, const QString &path, const QImage &image, QString *error) const;

    QString m_root;
};

} // namespace glimmerix
