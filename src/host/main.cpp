// TirvexVPN: prepares the process, opens the window with the application library inside, runs until it closes.
#include "host_args.h"
#include "host_platform.h"
#include "host_window.h"

#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <utility>

int main(int argc, char** argv) {
    tirvex::host::prepareProcess();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("TirvexVPN"));
    QGuiApplication::setOrganizationName(QStringLiteral("Tirvex"));
    QGuiApplication::setApplicationVersion(QStringLiteral("1.7.7"));

    tirvex::host::HostWindow host(tirvex::host::processArguments(argc, argv));
    // Queued: the failure may be known before the event loop runs, and exit() only ends a running loop.
    QObject::connect(&host, &tirvex::host::HostWindow::failed, &app, [] { QCoreApplication::exit(1); },
                     Qt::QueuedConnection);
    tirvex::host::attachPlatform(host);
    if (!host.create(QStringLiteral("Tirvex VPN"), QPoint(10, 10), QSize(460, 880)))
        return 1;
    tirvex::host::decorateWindow(host);

    // Development switch for the start-up benchmark: close normally once the first frame is drawn.
    if (qEnvironmentVariableIsSet("TIRVEX_EXIT_AFTER_FIRST_FRAME")) {
        QObject::connect(host.window(), &QQuickWindow::frameSwapped, &host,
                         [&host] { host.requestClose(); }, Qt::QueuedConnection);
    }
    // Development switch for screenshots: save the first frame as a PNG, then close normally.
    if (const QString shot = qEnvironmentVariable("TIRVEX_SCREENSHOT"); !shot.isEmpty()) {
        QObject::connect(host.window(), &QQuickWindow::frameSwapped, &host, [&host, shot] {
            static bool taken = false;
            if (std::exchange(taken, true))
                return;
            host.window()->grabWindow().save(shot);
            host.requestClose();
        }, Qt::QueuedConnection);
    }
    return app.exec();
}
