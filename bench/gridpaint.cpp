// Paint time of a full thumbnail grid (10 x 6 cells of real thumbnails) and of scrolling one page
// through a 10,000-item album, at the album's own thumbnail size and at 256-pixel cells with the
// desktop's thumbnail cache warm. Runs offscreen.

#include "album/albumdoc.h"
#include "album/albumitem.h"
#include "album/dibimage.h"
#include "album/thumbnail.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/thumbnailcache.h"
#include "view/displaythumbnails.h"
#include "view/ui/albumview.h"
#include "view/ui/cellwindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace glimmerix;

namespace
{

constexpr int kColumns = 10;
constexpr int kRows = 6;

// An album of `count` items that all share the look of a real 80 x 60 thumbnail, made without
// touching the disk for each item.
struct BenchAlbum {
    CAlbumDoc document;
    std::unique_ptr<CAlbumView> view;

    // `folder`, when given, holds the items' files (else the paths lead nowhere).
    explicit BenchAlbum(int count, const QString &folder = {}, int columns = kColumns,
        int rows = kRows, int thumbnailSize = 80)
    {
        QImage picture(160, 120, QImage::Format_RGB888);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixelColor(x, y, QColor::fromHsv((x + y) % 360, 180, 230));
        }
        const BlockHandle source = imageToDibBlock(picture);
        for (int i = 0; i < count; ++i) {
            const QString path = (folder.isEmpty() ? QStringLiteral("/bench") : folder)
                + QStringLiteral("/picture%1.jpg").arg(i);
            document.insertItem(
                std::make_unique<AlbumItem>(makeThumbnail(source, path), path, true));
        }
        blockFree(source);
        view = std::make_unique<CAlbumView>(&document);
        view->setThumbnailSize(thumbnailSize);
        const CellMetrics metrics = view->cellMetrics();
        const GridReserve reserve = view->reserve();
        view->resize(columns * metrics.pitchX() + reserve.right,
            rows * metrics.pitchY() + grid::kOriginY + reserve.bottom);
        view->show();
        Q_EMIT document.itemsChanged();
        QApplication::processEvents();
    }

    void paintGrid(QImage &target)
    {
        QPainter painter(&target);
        view->render(&painter);
    }
};

void BM_PaintFullGrid(benchmark::State &state)
{
    BenchAlbum album(kColumns * kRows);
    QImage target(album.view->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        album.paintGrid(target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["cells"] = kColumns * kRows;
}
BENCHMARK(BM_PaintFullGrid)->Unit(benchmark::kMillisecond);

void BM_PageDownAndPaintLargeAlbum(benchmark::State &state)
{
    BenchAlbum album(10000);
    QImage target(album.view->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        if (album.view->topRow() >= album.view->scrollMax())
            album.view->scrollGrid(ScrollAction::Top);
        album.view->scrollGrid(ScrollAction::PageDown);
        album.paintGrid(target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["cells"] = double(album.view->cells().size());
}
BENCHMARK(BM_PageDownAndPaintLargeAlbum)->Unit(benchmark::kMillisecond);

// 10,000 files with a 256-pixel entry each in a thumbnail cache of their own, made once.
struct WarmCache {
    static constexpr int kItems = 10000;
    QTemporaryDir dir;
    QString files;

    WarmCache()
    {
        files = dir.path() + QStringLiteral("/pictures");
        QDir().mkpath(files);
        qputenv("XDG_CACHE_HOME", (dir.path() + QStringLiteral("/cache")).toUtf8());
        const ThumbnailCache cache;
        QImage entry(256, 192, QImage::Format_RGB32);
        for (int i = 0; i < kItems; ++i) {
            entry.fill(QColor::fromHsv(i % 360, 160, 220));
            const QString path = files + QStringLiteral("/picture%1.jpg").arg(i);
            QFile(path).open(QIODevice::WriteOnly);
            cache.store(path, ThumbnailFlavor::Large, entry);
        }
    }
    static WarmCache &instance()
    {
        static WarmCache cache;
        return cache;
    }
};

// Scrolling one screen of 5 x 3 cells at 256 px: the frame is drawn at once with the album's
// thumbnails scaled wherever the sharp picture is still being read from the cache.
void BM_PageDownAndPaintAt256WarmCache(benchmark::State &state)
{
    WarmCache &warm = WarmCache::instance();
    BenchAlbum album(WarmCache::kItems, warm.files, 5, 3, 256);
    QImage target(album.view->size(), QImage::Format_RGB32);
    int sharp = 0;
    for (auto _ : state) {
        if (album.view->topRow() >= album.view->scrollMax())
            album.view->scrollGrid(ScrollAction::Top);
        album.view->scrollGrid(ScrollAction::PageDown);
        QApplication::processEvents();
        album.paintGrid(target);
        benchmark::DoNotOptimize(target.constBits());
        sharp += album.view->displayThumbnail(album.view->firstVisibleIndex()).isNull() ? 0 : 1;
    }
    album.view->displayThumbnails().waitForIdle(10000);
    state.counters["cells"] = album.view->gridSize().cellCount();
    state.counters["sharp at once"] = benchmark::Counter(sharp, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PageDownAndPaintAt256WarmCache)->Unit(benchmark::kMillisecond);

// The same until every cell on the new screen shows its sharp picture from the cache.
void BM_PageDownUntilSharpAt256WarmCache(benchmark::State &state)
{
    WarmCache &warm = WarmCache::instance();
    BenchAlbum album(WarmCache::kItems, warm.files, 5, 3, 256);
    QImage target(album.view->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        if (album.view->topRow() >= album.view->scrollMax())
            album.view->scrollGrid(ScrollAction::Top);
        album.view->scrollGrid(ScrollAction::PageDown);
        const int first = album.view->firstVisibleIndex();
        const int end
            = std::min(first + album.view->gridSize().cellCount(), album.document.itemCount());
        for (int index = first; index < end; ++index) {
            while (album.view->displayThumbnail(index).isNull())
                QApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        QApplication::processEvents();
        album.paintGrid(target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PageDownUntilSharpAt256WarmCache)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    loadLanguageBundle(joinPath(resourceFolder(), QString::fromLatin1(kLanguageBundleFileName)));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
