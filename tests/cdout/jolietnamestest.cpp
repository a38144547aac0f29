// Names on a disc as Windows reads them, the Joliet tree: a web album whose names fit makes a
// disc where both trees hold the same names and every link of every page names a file; names
// Joliet cannot hold refuse the disc, each listed with its cause, and leave no image behind.

#include "cdtesthelpers.h"
#include "publish/publishtesthelpers.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace
{

// The files of an image's tree, "/name" each, sorted; Joliet's when `joliet`, else Rock Ridge's.
QStringList discFiles(const QString &iso, bool joliet)
{
    QStringList args { "-indev", iso, "-find", "/", "-type", "f" };
    if (joliet)
        args = QStringList { "-read_fs", "norock" } + args;
    QStringList files;
    for (const QString &line : xorriso(args).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'\''))
            files.append(line.mid(1, line.size() - 2));
    }
    files.sort();
    return files;
}

TEST(JolietNames, EveryLinkOfTheDiscsPagesNamesAFileWindowsSees)
{
    int status = -1;
    xorriso({ "-version" }, &status);
    if (status != 0)
        GTEST_SKIP() << "xorriso is not installed";
    const QString longest = QString(96, u'f') + QStringLiteral(".jpg"); // its thumbnail: 103
    const QString tooLong = QString(101, u'a') + QStringLiteral(".jpg");
    const QString emoji = QStringLiteral("\U0001F600.jpg");
    const struct {
        QStringList names;
        QStringList refused; // empty: the disc is made
    } albums[] = {
        { { longest, QString(96, u'\u00fc') + QStringLiteral(".jpg"), "a<b>=c+d,e&#1.jpg",
              "50% off.jpg" },
            {} },
        { { tooLong, "what?.jpg", "x:y.jpg", emoji, "fits.jpg" },
            { tooLong + " (longer than 103 characters)",
                "sm_" + tooLong + " (longer than 103 characters)", "what?.jpg (the character ?)",
                "x:y.jpg (the character :)",
                emoji + " (a character beyond those Joliet names hold)" } },
    };
    int made = 0;
    for (const auto &a : albums) {
        const QString media = makeTestFolder(QStringLiteral("media"));
        const QString album = makeTestFolder(QStringLiteral("albums")) + QStringLiteral("/a.gmx");
        {
            CAlbumDoc doc;
            for (const QString &name : a.names) {
                writePicture(media + u'/' + name, 64, 48);
                ASSERT_EQ(doc.addFile(media + u'/' + name), 1) << qPrintable(name);
            }
            ASSERT_TRUE(doc.onSaveDocument(album));
        }
        // Every theme, as its pages link differently.
        for (int theme = 0; theme < (a.refused.isEmpty() ? 5 : 1); ++theme) {
            SCOPED_TRACE(theme);
            const QString out = makeTestFolder(QStringLiteral("out"));
            const QString iso = out + QStringLiteral("/disc%1.iso").arg(made++);
            const ProcessRun run
                = runCli({ "webalbum", album, "--iso", iso, "--theme", QString::number(theme) });
            if (!a.refused.isEmpty()) {
                EXPECT_EQ(run.status, 1);
                for (const QString &said : a.refused)
                    EXPECT_TRUE(run.err.contains(said)) << qPrintable(said);
                EXPECT_FALSE(run.err.contains(QStringLiteral("fits.jpg (")));
                EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList());
                continue;
            }
            ASSERT_EQ(run.status, 0) << qPrintable(run.err);
            const QStringList joliet = discFiles(iso, true);
            EXPECT_EQ(joliet, discFiles(iso, false)) << "Windows and Linux see the same names";
            const QString tree = out + QStringLiteral("/tree");
            xorriso(
                { "-read_fs", "norock", "-osirrox", "on", "-indev", iso, "-extract", "/", tree });
            int links = 0;
            for (QDirIterator pages(tree, { QStringLiteral("*.html") }, QDir::Files);
                 pages.hasNext();) {
                const QString page = pages.next();
                const QString folder = QDir(tree).relativeFilePath(QFileInfo(page).path());
                for (const QString &file : pageLinks(QString::fromUtf8(readBytes(page)))) {
                    EXPECT_TRUE(joliet.contains(u'/' + QDir::cleanPath(folder + u'/' + file)))
                        << qPrintable(page) << ": " << qPrintable(file);
                    ++links;
                }
            }
            EXPECT_GE(links, 2 * int(a.names.size()));
        }
    }
}

} // namespace
