#pragma once

#include "platform/thumbnailcache.h"

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <deque>

namespace glimmerix
{

// The pictures the grid draws when its cells are larger than the album's 80 x 80 thumbnails or
// the screen has more pixels than points: made from each item's own file at the size the screen
// needs, kept in the desktop's thumbnail cache and, for the cells on screen, in memory.
//
// Asking never waits: picture() answers from memory at once, request() queues what is missing
// and worker threads read the cache entry (or make one from the file), then say pictureReady().
// Each request() replaces the waiting list, so only the cells now on screen are made, in the
// order asked. The album's own thumbnails are never touched.
class DisplayThumbnails final : public QObject
{
    Q_OBJECT
public:
    // `program` names the folder failures are noted in (fail/<program>/).
    explicit DisplayThumbnails(ThumbnailCache cache, QString program, QObject *parent = nullptr);
    ~DisplayThumbnails() override;

    // The picture of the file at `path` no larger than `edge` pixels on its longer side, or a
    // null image when it is not made yet or cannot be made.
    QImage picture(const QString &path, int edge) const;
    // Makes the pictures of `paths` at `edge` that are not in memory, first ones first, instead
    // of whatever was waiting.
    void request(const QStringList &paths, int edge);
    // Drops what is kept of the file at `path` (its file or its thumbnail changed).
    void forget(const QString &path);
    // Waits up to `ms` for the workers to finish what is queued (tests and benchmarks).
    bool waitForIdle(int ms);
    const ThumbnailCache &cache() const { return m_cache; }

Q_SIGNALS:
    void pictureReady(const QString &path);

private:
    struct Job {
        QString path;
        int edge;
    };
    void work();
    static QString keyOf(const QString &path, int edge);

    const ThumbnailCache m_cache;
    const QString m_program;
    mutable QMutex m_mutex;
    QCache<QString, QImage> m_pictures; // by keyOf(); cost in KiB
    QSet<QString> m_unmakeable; // keys whose file gave no picture
    std::deque<Job> m_waiting;
    QSet<QString> m_queued; // keys in m_waiting or being made
    int m_workers = 0;
    QThreadPool m_pool;
};

// The display picture of the file at `path`, at most `edge` pixels on its longer side and never
// enlarged: from `cache` when an entry of that size or larger is valid, else made from the file
// and stored in the cache. Null when the file cannot be read as a picture (then noted as a
// failure of `program`). Runs on any thread.
QImage makeDisplayThumbnail(
    const ThumbnailCache &cache, const QString &program, const QString &path, int edge);

} // namespace glimmerix
