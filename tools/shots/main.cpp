// tirvex-shots <out.png>: starts the application library in the host's window, waits until the
// first frame plus a settling time (entrance animations end), saves the window as a PNG and exits
// with 1 when any warning or error was printed on the way (QML, JavaScript or C++), else 0.
#include "host_args.h"
#include "host_window.h"
#include "i18n/tr.h"
#include "screens/home/home_controller.h"

#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

int g_warnings = 0;

// Noise of the offscreen platform that says nothing about the program.
bool isPlatformNoise(const QString& msg) {
    return msg.contains(QLatin1String("XDG_RUNTIME_DIR")) || msg.contains(QLatin1String("propagateSizeHints"));
}

void handler(QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (type != QtDebugMsg && type != QtInfoMsg && !isPlatformNoise(msg))
        ++g_warnings;
    std::fprintf(stderr, "%s\n", qPrintable(msg));
}

// TIRVEX_SHOT_HOME puts the home page into a state worth a picture before it is taken:
// "connecting", "connected", "error" (tunnel states as the tunnel would publish them), "picker",
// "inactive" (the inactive-service modal) or "sync" (the messaging-bot offer).
void stageHome(QQuickWindow* window) {
    const QString stage = qEnvironmentVariable("TIRVEX_SHOT_HOME");
    if (stage.isEmpty())
        return;
    // Pages hang in the visual tree; the home page hands out its controller.
    std::function<QQuickItem*(QQuickItem*)> findPage = [&](QQuickItem* item) -> QQuickItem* {
        if (item->objectName() == QLatin1String("homePage"))
            return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* hit = findPage(child))
                return hit;
        return nullptr;
    };
    QQuickItem* page = findPage(window->contentItem());
    auto* home = page ? qobject_cast<tirvex::HomeController*>(page->property("controller").value<QObject*>()) : nullptr;
    if (!home) {
        std::fputs("TIRVEX_SHOT_HOME: no home page on screen\n", stderr);
        ++g_warnings;
        return;
    }
    tirvex::VpnState state;
    const auto selected = home->_selected();
    state.serverId = selected ? std::optional<QString>(selected->id) : std::nullopt;
    if (stage == QLatin1String("picker")) {
        home->showServerPicker();
        return;
    }
    // The two modals of the home page; nobody waits for their answer here.
    if (stage == QLatin1String("inactive")) {
        (void)home->_showInactive();
        return;
    }
    if (stage == QLatin1String("sync")) {
        (void)home->_syncBot();
        return;
    }
    if (stage == QLatin1String("connecting")) {
        state.status = tirvex::VpnStatus::connecting;
    } else if (stage == QLatin1String("connected")) {
        state.status = tirvex::VpnStatus::connected;
        state.since = QDateTime::currentDateTimeUtc().addSecs(-754);
        home->_onVpnState(state);
        home->setTrafficRead(tirvex::Traffic{734003200, 52428800});
        return;
    } else if (stage == QLatin1String("error")) {
        state.status = tirvex::VpnStatus::error;
        state.error = tirvex::tr(QStringLiteral("اتصال برقرار نشد."));
    }
    home->_onVpnState(state);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: tirvex-shots <out.png>\n", stderr);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    qInstallMessageHandler(handler);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("TirvexVPN"));
    QGuiApplication::setOrganizationName(QStringLiteral("Tirvex"));

    tirvex::host::HostWindow host({});
    if (!host.create(QStringLiteral("Tirvex VPN"), QPoint(10, 10), QSize(460, 880)))
        return 1;
    const int settleMs = qEnvironmentVariableIsSet("TIRVEX_SHOT_SETTLE_MS")
                             ? qEnvironmentVariableIntValue("TIRVEX_SHOT_SETTLE_MS") : 1500;
    int code = 1;
    bool armed = false;
    QObject::connect(host.window(), &QQuickWindow::frameSwapped, &host, [&] {
        if (std::exchange(armed, true))
            return;
        stageHome(host.window());
        QTimer::singleShot(settleMs, &host, [&] {
            const QImage picture = host.window()->grabWindow();
            if (picture.isNull() || !picture.save(out)) {
                std::fprintf(stderr, "could not save %s\n", qPrintable(out));
                code = 1;
            } else {
                code = g_warnings == 0 ? 0 : 1;
            }
            QCoreApplication::exit(code);
        });
    }, Qt::QueuedConnection);
    QObject::connect(&host, &tirvex::host::HostWindow::failed, &app, [] { QCoreApplication::exit(1); });
    QTimer::singleShot(30000, &app, [] {
        std::fputs("no frame within 30 s\n", stderr);
        QCoreApplication::exit(1);
    });
    const int rc = app.exec();
    if (rc == 0 && g_warnings > 0)
        return 1;
    return rc;
}
