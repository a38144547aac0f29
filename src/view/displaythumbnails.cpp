#include "displaythumbnails.h"

#include "album/dibimage.h"
#include "imaging/blockmemory.h"
#include "imaging/mediafile.h"
#include "imaging/mediareader.h"
#include "imaging/upright.h"

#include <QMutexLocker>
#include <QThread>

#include <algorithm>

namespace glimmerix
{

namespace
{

// Room for a few screens of the largest cells on a dense screen.
constexpr int kMemoryKiB = 192 * 1024;

QImage fittedTo(const QImage &image, int edge)
{
    if (image.isNull() || std::max(image.width(), image.height()) <= edge)
        return image;
    return image.scaled(edge, edge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The file's picture, upright, or a null image when it cannot be read.
QImage sourcePicture(const QString &path)
{
    DecodeResult read = loadMediaPicture(identifyMediaFile(path));
    makeUpright(read, path);
    const OwnedBlock block(read.block);
    if (read.status != DecodeStatus::Ok)
        return {};
    return imageFromDibBlock(block.handle());
}

} // namespace

QImage makeDisplayThumbnail(
    const ThumbnailCache &cache, const QString &program, const QString &path, int edge)
{
    // An entry of the size needed or any larger one will do; another program may have made it.
    const ThumbnailFlavor flavor = thumbnailFlavorFor(edge);
    for (int f = int(flavor); f <= int(kLargestThumbnailFlavor); ++f) {
        const QImage cached = cache.find(path, ThumbnailFlavor(f));
        if (!cached.isNull())
            return fittedTo(cached, edge);
    }
    if (cache.hasFailure(path, program))
        return {};
    const QImage source = sourcePicture(path);
    if (source.isNull()) {
        cache.storeFailure(path, program);
        return {};
    }
    const QImage entry = fittedTo(source, thumbnailFlavorPixels(flavor));
    // A cache that cannot be written (a read-only home) still leaves the picture to show.
    cache.store(path, flavor, entry);
    return fittedTo(entry, edge);
}

DisplayThumbnails::DisplayThumbnails(ThumbnailCache cache, QString program, QObject *parent)
    : QObject(parent)
    , m_cache(std::move(cache))
    , m_program(std::move(program))
    , m_pictures(kMemoryKiB)
{
    // One core stays with the window.
    m_pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
}

DisplayThumbnails::~DisplayThumbnails()
{
    {
        const QMutexLocker lock(&m_mutex);
        m_waiting.clear();
    }
    m_pool.waitForDone();
}

QString DisplayThumbnails::keyOf(const QString &path, int edge)
{
    return QString::number(edge) + u'|' + path;
}

QImage DisplayThumbnails::picture(const QString &path, int edge) const
{
    const QMutexLocker lock(&m_mutex);
    const QImage *found = m_pictures.object(keyOf(path, edge));
    return found ? *found : QImage();
}

void DisplayThumbnails::request(const QStringList &paths, int edge)
{
    const QMutexLocker lock(&m_mutex);
    for (const Job &job : m_waiting)
        m_queued.remove(keyOf(job.path, job.edge));
    m_waiting.clear();
    for (const QString &path : paths) {
        const QString key = keyOf(path, edge);
        if (m_pictures.contains(key) || m_unmakeable.contains(key) || m_queued.contains(key))
            continue;
        m_waiting.push_back({ path, edge });
        m_queued.insert(key);
    }
    const int wanted = std::min<int>(int(m_waiting.size()), m_pool.maxThreadCount());
    for (; m_workers < wanted; ++m_workers)
        m_pool.start([this] { work(); });
}

void DisplayThumbnails::forget(const QString &path)
{
    const QMutexLocker lock(&m_mutex);
    const QString suffix = u'|' + path;
    for (const QString &key : m_pictures.keys()) {
        if (key.endsWith(suffix))
            m_pictures.remove(key);
    }
    m_unmakeable.removeIf([&](const QString &key) { return key.endsWith(suffix); });
}

void DisplayThumbnails::work()
{
    for (;;) {
        Job job;
        {
            const QMutexLocker lock(&m_mutex);
            if (m_waiting.empty()) {
                --m_workers;
                return;
            }
            job = m_waiting.front();
            m_waiting.pop_front();
        }
        const QImage made = makeDisplayThumbnail(m_cache, m_program, job.path, job.edge);
        const QString key = keyOf(job.path, job.edge);
        {
            const QMutexLocker lock(&m_mutex);
            m_queued.remove(key);
            if (made.isNull())
                m_unmakeable.insert(key);
            else
                m_pictures.insert(key, new QImage(made), int(made.sizeInBytes() / 1024) + 1);
        }
        QMetaObject::invokeMethod(
            this, [this, path = job.path] { Q_EMIT pictureReady(path); }, Qt::QueuedConnection);
    }
}

bool DisplayThumbnails::waitForIdle(int ms)
{
    return m_pool.waitForDone(ms);
}

} // namespace glimmerix
