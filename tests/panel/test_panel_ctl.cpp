// tirvexctl panel against the simulator: output and exit code of each outcome class.
#include "panel_sim_fixture.h"
#include "support/test_util.h"

#include <QProcess>

namespace tirvex::test {
namespace {

// exitCode stays -1 unless the process result is read.
struct CtlRun {
    int exitCode = -1;
    QString out;
    QString err;
};

class PanelCtl : public PanelSimTest {
protected:
    // Runs "tirvexctl panel" with the given arguments. TIRVEX_PANEL_URL is removed from the
    // environment so that only --base chooses the panel. The test fails if the process does not
    // finish within 60 s.
    CtlRun ctl(QStringList args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("TIRVEX_PANEL_URL"));
        p.setProcessEnvironment(env);
        p.start(binDir() + QStringLiteral("/tirvexctl"), QStringList{QStringLiteral("panel")} + args);
        EXPECT_TRUE(p.waitForFinished(60000));
        return CtlRun{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                      QString::fromUtf8(p.readAllStandardError())};
    }
    QStringList atSim() const { return {QStringLiteral("--base"), base()}; }
};

// The command prints the info data object as JSON on stdout and exits 0. The simulator must have
// received it as a GET.
TEST_F(PanelCtl, InfoPrintsTheDataObject) {
    const CtlRun r = ctl(QStringList{QStringLiteral("info")} + atSim());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const json data = json::parse(r.out.toStdString(), nullptr, false);
    ASSERT_TRUE(data.is_object());
    EXPECT_TRUE(data.contains("langs"));
    const auto req = sim->lastRequest("info");
    ASSERT_TRUE(req);
    EXPECT_EQ(req->method, "GET");
    // The identity comes from the facade: at least the application version and identifier.
    EXPECT_NE(req->query.find("app_version=1.7.7"), std::string::npos);
}

// Each "key=value" value that parses as JSON is sent as JSON: 10, 2.5 and true. Anything else is
// sent as text. "0123" stays text, because JSON numbers cannot have a leading zero.
TEST_F(PanelCtl, ValuesThatReadAsJsonAreSentAsJson) {
    const CtlRun r = ctl(QStringList{QStringLiteral("report"), QStringLiteral("credential=0123"),
                                     QStringLiteral("rx=10"), QStringLiteral("tx=2.5"), QStringLiteral("server=خانه"),
                                     QStringLiteral("flag=true")} +
                         atSim());
    EXPECT_EQ(r.exitCode, 3); // the simulator knows no such account
    const json body = lastBody("report");
    ASSERT_TRUE(body.is_object());
    EXPECT_EQ(body["credential"], "0123");
    EXPECT_EQ(body["rx"], 10);
    EXPECT_EQ(body["tx"], 2.5);
    EXPECT_EQ(body["server"], "خانه");
    EXPECT_EQ(body["flag"], true);
}

// Exit codes: 3 for failures reported by the panel or the network, printed as "code: message" on
// stderr with nothing on stdout; 4 for a success whose data has the wrong shape, printed on one
// line; and 2 for wrong usage, such as no arguments or fields given to info. --en switches the
// printed message to English.
TEST_F(PanelCtl, FailureClassesHaveTheirExitCodes) {
    sim::Fault kicked = fault("error500");
    kicked.code = "kicked";
    kicked.message = "بیرون رانده شدید";
    sim->setFault("plans", kicked);
    CtlRun r = ctl(QStringList{QStringLiteral("plans")} + atSim());
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.err.trimmed(), QStringLiteral("kicked: بیرون رانده شدید"));
    EXPECT_TRUE(r.out.isEmpty());

    sim->setFault("plans", answer(R"({"success":true,"data":[1]})"));
    r = ctl(QStringList{QStringLiteral("plans")} + atSim());
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_EQ(r.err.trimmed().count(QLatin1Char('\n')), 0);

    // Port 1 on loopback is used as an address where the connection fails.
    r = ctl({QStringLiteral("plans"), QStringLiteral("--base"), QStringLiteral("http://127.0.0.1:1")});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("network: "))) << r.err.toStdString();

    r = ctl({QStringLiteral("plans"), QStringLiteral("--en"), QStringLiteral("--base"), QStringLiteral("http://127.0.0.1:1")});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.err.trimmed(), QStringLiteral("network: Could not connect to the server; check your internet."));

    r = ctl({});
    EXPECT_EQ(r.exitCode, 2);
    r = ctl(QStringList{QStringLiteral("info"), QStringLiteral("x=1")} + atSim());
    EXPECT_EQ(r.exitCode, 2);
}

} // namespace
} // namespace tirvex::test
