// The host: argument conversion, the window it opens, and the program's exit codes.
#include "host_args.h"
#include "host_window.h"
#include "support/test_util.h"

#include <QImage>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tirvex;

TEST(HostArgs, DropsProgramPathAndEmptiesInvalidText) {
    const std::vector<std::string> argv{"/opt/TirvexVPN", "--flag", std::string("caf\xc3\xa9"),
                                        std::string("bad\xff\xfe"), "", std::string("\xe2\x82"), "last"};
    const QStringList args = host::argumentsFromUtf8(argv);
    // Trace: "caf\xc3\xa9" decodes to café, "bad\xff\xfe" is invalid and becomes "", "" stays "",
    // and the truncated "\xe2\x82" also becomes "". Seven inputs minus the program path gives six
    // entries.
    EXPECT_EQ(args, (QStringList{"--flag", QString::fromUtf8("café"), "", "", "", "last"}));
    // With only the program path, or no entries at all, the loop from index 1 never runs.
    EXPECT_TRUE(host::argumentsFromUtf8({"only-program"}).isEmpty());
    EXPECT_TRUE(host::argumentsFromUtf8({}).isEmpty());
}

class HostWindowTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Each test gets its own empty config home, so whatever the started program reads or writes
    // there begins fresh.
    void SetUp() override { qputenv("XDG_CONFIG_HOME", dir.path().toUtf8()); }
};

TEST_F(HostWindowTest, HiddenUntilTheViewIsReadyThenShownWithTitleAndGeometry) {
    host::HostWindow host({});
    // create returns at once; the view is built asynchronously, so the window may still be hidden
    // here.
    ASSERT_TRUE(host.create("Tirvex VPN", QPoint(10, 10), QSize(460, 880)));
    QQuickWindow* w = host.window();
    ASSERT_TRUE(w);
    // The window becomes visible only with its complete view inside, never empty.
    EXPECT_TRUE(!w->isVisible() || !w->contentItem()->childItems().isEmpty());
    EXPECT_EQ(w->title(), "Tirvex VPN");
    EXPECT_EQ(w->geometry().size(), QSize(460, 880));
    bool drawn = false;
    QObject::connect(w, &QQuickWindow::frameSwapped, [&] { drawn = true; });
    // The window turns visible only after startApp has succeeded. The frameSwapped connection
    // above is made first, so the first frame cannot be missed.
    ASSERT_TRUE(test::waitUntil([&] { return w->isVisible(); }));
    EXPECT_FALSE(w->contentItem()->childItems().isEmpty());
    EXPECT_TRUE(test::waitUntil([&] { return drawn; }));
}

// The real program, run as a child process on the offscreen platform.
class HostProcess : public ::testing::Test {
protected:
    QTemporaryDir dir;
    struct Result {
        int code = -1;
        QByteArray err;
        bool finished = false;
    };
    // env entries are "KEY=VALUE" and are added on top of the system environment. offscreen lets
    // the child run without a display.
    Result run(const QStringList& env, const QStringList& args = {}) {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("QT_QPA_PLATFORM", "offscreen");
        e.insert("XDG_CONFIG_HOME", dir.path());
        for (const QString& kv : env)
            e.insert(kv.section('=', 0, 0), kv.section('=', 1));
        p.setProcessEnvironment(e);
        p.start(test::binDir() + "/TirvexVPN", args);
        Result r;
        // Waits up to 60 s; on timeout the child is killed and finished stays false.
        r.finished = p.waitForFinished(60000);
        if (!r.finished)
            p.kill();
        // A crash or a kill yields -1, which no test expects as a code.
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.err = p.readAllStandardError();
        return r;
    }
};

TEST_F(HostProcess, NormalCloseExitsWithZero) {
    // The switch makes the host call requestClose after its first frame, the same path as a normal
    // close. The extra arguments must not stop it from starting.
    const auto r = run({"TIRVEX_EXIT_AFTER_FIRST_FRAME=1"}, {"--some-arg", "x"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
}

TEST_F(HostProcess, ViewThatCannotBeMadeExitsWithOneAndSaysSo) {
    // The root points at a file that does not exist, so startApp fails, failed is emitted and the
    // queued exit(1) ends the loop.
    const auto r = run({"TIRVEX_ROOT_QML=qrc:/qt/qml/Tirvex/shell/Missing.qml"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("Failed to create view controller.\n")) << r.err.toStdString();
}

TEST_F(HostProcess, WindowIsScaledByTheDisplayScale) {
    // The first frame's size in device pixels: 460 x 880 logical pixels times the scale.
    const struct {
        const char* scale;
        QSize pixels;
    } cases[] = {{"1", QSize(460, 880)}, {"1.5", QSize(690, 1320)}};
    for (const auto& c : cases) {
        const QString shot = dir.filePath(QString("shot-%1.png").arg(c.scale));
        // The screenshot switch saves the first frame to shot and then closes normally, so exit
        // code 0 is expected as well.
        const auto r = run({"QT_SCALE_FACTOR=" + QString::fromLatin1(c.scale), "TIRVEX_SCREENSHOT=" + shot});
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(QImage(shot).size(), c.pixels) << c.scale;
    }
}

TEST_F(HostProcess, TerminationSignalClosesNormally) {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("QT_QPA_PLATFORM", "offscreen");
    e.insert("XDG_CONFIG_HOME", dir.path());
    p.setProcessEnvironment(e);
    p.start(test::binDir() + "/TirvexVPN");
    ASSERT_TRUE(p.waitForStarted());
    // Give it time to reach its event loop, then ask it to terminate.
    test::waitUntil([] { return false; }, std::chrono::milliseconds(1500));
    // On Unix this sends SIGTERM. The host's signal pipe turns it into requestClose, so the
    // process ends with exit code 0 instead of being killed by the signal.
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
}
