#include "helptopics.h"

#include "platform/paths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace glimmerix
{

namespace
{

std::function<void(const QString &)> &helpViewer()
{
    static std::function<void(const QString &)> viewer;
    return viewer;
}

void showInHelpViewer(const QString &page)
{
    if (helpViewer())
        helpViewer()(page);
}

} // namespace

void setHelpViewer(std::function<void(const QString &page)> viewer)
{
    helpViewer() = std::move(viewer);
}

QString helpPagePath(int topic)
{
    const QString folder = joinPath(resourceFolder(), QStringLiteral("help"));
    if (topic > 0) {
        const QString page = joinPath(folder, QStringLiteral("%1.html").arg(topic));
        if (QFileInfo::exists(page))
            return page;
    }
    return joinPath(folder, QStringLiteral("index.html"));
}

bool openHelpTopic(int topic)
{
    const QString page = helpPagePath(topic);
    if (!QFileInfo::exists(page))
        return false;
    // QDesktopServices only says whether xdg-open started, not whether it found a browser, so
    // xdg-open runs here and its exit status decides. It may run as long as the browser does.
    auto *opener = new QProcess(QCoreApplication::instance());
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, page](auto error) {
        if (error != QProcess::FailedToStart)
            return;
        opener->deleteLater();
        showInHelpViewer(page);
    });
    QObject::connect(
        opener, &QProcess::finished, opener, [opener, page](int code, QProcess::ExitStatus status) {
            opener->deleteLater();
            if (status == QProcess::NormalExit && code != 0)
                showInHelpViewer(page);
        });
    opener->start(QStringLiteral("xdg-open"), { QUrl::fromLocalFile(page).toString() });
    return true;
}

} // namespace glimmerix
