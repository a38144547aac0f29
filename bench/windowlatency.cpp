// How long the main window keeps input waiting during long work. A second thread posts a
// stamped event to the window's thread every 10 ms, as input arrives; the delay from posting to
// handling is what a key press or click would wait. Three jobs in the real main window,
// offscreen: adding 2,000 photos (dropped on the grid, the add path of the window), making a
// 500-picture web album with the window's progress box, and opening a large album. Prints the
// delay distribution of each job.
//
// GLIMMERIX_BENCH_PHOTOS: a folder of JPEG photos (2,000 of 640 x 480 are made when unset);
// GLIMMERIX_BENCH_ALBUM: an album file to open (bench_albumload makes a 100,000-item one, see
// bench/comparelist.sh; a 20,000-item album is made when unset).

#include "album/albumdoc.h"
#include "album/dibimage.h"
#include "album/thumbnail.h"
#include "app/ui/guihost.h"
#include "app/ui/mainframe.h"
#include "core/appsettings.h"
#include "publish/itempicker.h"
#include "publish/webalbumgenerator.h"
#include "publish/workingfolder.h"
#include "view/ui/albumview.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

using namespace glimmerix;

namespace
{

const QEvent::Type kProbeEvent = QEvent::Type(QEvent::User + 731);

// A probe posted at `posted` (ns on the steady clock).
class ProbeEvent final : public QEvent
{
public:
    explicit ProbeEvent(qint64 posted)
        : QEvent(kProbeEvent)
        , posted(posted)
    {
    }
    const qint64 posted;
};

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Receives the probes on the window's thread and keeps their delays.
class ProbeReceiver final : public QObject
{
public:
    std::vector<double> delaysMs;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != kProbeEvent)
            return QObject::event(event);
        delaysMs.push_back(double(nowNs() - static_cast<ProbeEvent *>(event)->posted) / 1e6);
        return true;
    }
};

// Posts a probe every 10 ms while it lives.
class Prober
{
public:
    explicit Prober(ProbeReceiver &receiver)
        : m_thread([this, &receiver] {
            while (!m_stop) {
                QCoreApplication::postEvent(&receiver, new ProbeEvent(nowNs()));
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        })
    {
    }
    ~Prober()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
};

void report(const char *job, std::vector<double> delays, double seconds)
{
    if (delays.empty()) {
        std::printf("%-34s no probe was handled\n", job);
        return;
    }
    std::sort(delays.begin(), delays.end());
    const auto at = [&delays](double share) {
        return delays[std::min(delays.size() - 1, std::size_t(share * double(delays.size())))];
    };
    std::printf("%-34s %6.1f s, %5zu probes: median %6.1f ms, p90 %6.1f, p99 %6.1f, max %6.1f\n",
        job, seconds, delays.size(), at(0.5), at(0.9), at(0.99), delays.back());
    std::fflush(stdout);
}

// Runs `job` on the window's thread with probes arriving, then reports their delays.
void measure(const char *name, const std::function<void()> &job)
{
    ProbeReceiver receiver;
    QElapsedTimer clock;
    clock.start();
    {
        Prober prober(receiver);
        job();
    }
    QApplication::processEvents(); // the probes posted at the very end
    report(name, receiver.delaysMs, double(clock.elapsed()) / 1000);
}

QStringList benchPhotos(const QTemporaryDir &scratch)
{
    QString folder = qEnvironmentVariable("GLIMMERIX_BENCH_PHOTOS");
    if (folder.isEmpty()) {
        folder = scratch.filePath(QStringLiteral("photos"));
        QDir().mkpath(folder);
        QImage image(640, 480, QImage::Format_RGB888);
        for (int i = 0; i < 2000; ++i) {
            image.fill(QColor::fromHsv(i * 7 % 360, 120, 200));
            image.save(QDir(folder).filePath(QStringLiteral("photo%1.jpg").arg(i, 4, 10, QChar(u'0'))),
                "JPEG", 85);
        }
    }
    QStringList paths;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({ QStringLiteral("*.jpg") }, QDir::Files, QDir::Name))
        paths.append(dir.filePath(name));
    return paths;
}

QString largeAlbum(const QTemporaryDir &scratch)
{
    const QString given = qEnvironmentVariable("GLIMMERIX_BENCH_ALBUM");
    if (!given.isEmpty())
        return given;
    QImage image(800, 600, QImage::Format_RGB888);
    image.fill(qRgb(30, 60, 90));
    OwnedBlock picture(imageToDibBlock(image));
    CAlbumDoc doc;
    for (int i = 0; i < 20000; ++i) {
        const QString media = scratch.filePath(QStringLiteral("media/photo%1.jpg").arg(i));
        doc.insertItem(
            std::make_unique<AlbumItem>(makeThumbnail(picture.handle(), media), media, false));
    }
    const QString path = scratch.filePath(QStringLiteral("large.gmx"));
    doc.onSaveDocument(path);
    return path;
}

void makeWebAlbum(const CAlbumDoc &doc, const QString &site)
{
    const QString work = makeWorkingFolder();
    ItemPicker picker(PickingMode::WebAlbum, work);
    picker.activate(doc);
    std::unique_ptr<Progress> progress = host().createProgress();
    picker.addAll(progress.get());
    picker.next();
    WebAlbumOptions options;
    options.theme = 5;
    WebAlbumGenerator generator(picker, defaultWebAlbumSetup(options, appSettings()));
    generator.makeThumbnails(progress.get());
    progress->close();
    generator.writePages();
    generator.deliverToFolder(site);
    generator.cleanWorkingFolder(true);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir scratch;
    qputenv("GLIMMERIX_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("home"))));
    QApplication app(argc, argv);
    GuiHost windowHost;
    setHost(&windowHost);

    const QStringList photos = benchPhotos(scratch);
    const QString album = largeAlbum(scratch);
    std::printf("load at start: %s", qPrintable(QString::fromLatin1([] {
        QFile load(QStringLiteral("/proc/loadavg"));
        return load.open(QIODevice::ReadOnly) ? load.readLine() : QByteArray("?\n");
    }())));

    // A message box would wait for a person: note its text and answer it.
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            std::printf("(answered a message: %s)\n", qPrintable(box->text().left(120)));
            if (QPushButton *button = box->defaultButton())
                button->click();
            else
                box->reject();
        }
    });
    answerer.start(200);

    CMainFrame frame;
    frame.resize(1000, 700);
    frame.show();
    QApplication::processEvents();

    measure("idle window, 2 s", [] {
        QElapsedTimer idle;
        idle.start();
        while (idle.elapsed() < 2000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
    });
    measure(qPrintable(QStringLiteral("adding %1 photos (drop)").arg(photos.size())),
        [&frame, &photos] { frame.addDroppedFiles(photos, QPoint(5000, 5000)); });
    CAlbumDoc published;
    for (const QString &photo : photos.mid(0, 500))
        published.addFile(photo);
    measure("web album of 500 photos, theme 5", [&published, &scratch] {
        makeWebAlbum(published, scratch.filePath(QStringLiteral("site")));
    });
    measure("opening the large album", [&frame, &album] {
        CAlbumDoc::setLoadShowsProgress(true);
        frame.document()->onOpenDocument(album);
    });
    return 0;
}
