// The control-port client: response parsing, answer rules, and requests against the stand-in core.
#include "runtime_fixture.h"
#include "support/test_util.h"
#include "tunnel/core_control.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tirvex;

// Each case hands parseHttpResponse a raw buffer plus whether the peer has closed, and the table
// shows three ways a body ends: at Content-Length, at the chunked terminator, or, with neither
// header, only at the close.
TEST(ControlPort, ParsesResponsesAsTheyArrive) {
    struct Case {
        const char* raw;
        bool closed;
        HttpParse want;
        int status;
        const char* body;
    };
    // Worked cases: Content-Length 10 with 2 body bytes stays Incomplete while open but turns Bad
    // once closed; chunks of 3 and 4 bytes join into the 7-byte body {"a":1}; a lowercase
    // content-length is still honoured; a first line not starting with HTTP, or a non-numeric
    // status, is Bad.
    const std::vector<Case> cases{
        {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}", false, HttpParse::Complete, 200, "{}"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n{}", false, HttpParse::Incomplete, 200, ""},
        {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n{}", true, HttpParse::Bad, 200, ""},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\n{\"a\r\n4\r\n\":1}\r\n0\r\n\r\n", false,
         HttpParse::Complete, 200, "{\"a\":1}"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\n{\"a", false, HttpParse::Incomplete, 200, ""},
        {"HTTP/1.0 200 OK\r\n\r\n{\"x\":2}", true, HttpParse::Complete, 200, "{\"x\":2}"},
        {"HTTP/1.0 200 OK\r\n\r\n{\"x\":2}", false, HttpParse::Incomplete, 200, ""},
        {"HTTP/1.1 401 Unauthorized\r\ncontent-length: 0\r\n\r\n", false, HttpParse::Complete, 401, ""},
        {"HTTP/1.1 200 OK\r\nContent-Le", false, HttpParse::Incomplete, 0, ""},
        {"SSH-2.0-OpenSSH\r\n\r\n", false, HttpParse::Bad, 0, ""},
        {"HTTP/1.1 abc OK\r\n\r\n", false, HttpParse::Bad, 0, ""},
    };
    for (const auto& c : cases) {
        HttpResponse r;
        // A fresh HttpResponse for each case keeps fields from an earlier case out of the
        // comparison.
        const HttpParse got = parseHttpResponse(QByteArray(c.raw), c.closed, r);
        EXPECT_EQ(got, c.want) << c.raw;
        // Incomplete and Bad results carry no status or body worth checking, so only Complete ones
        // are compared.
        if (got == HttpParse::Complete) {
            EXPECT_EQ(r.status, c.status) << c.raw;
            EXPECT_EQ(r.body, QByteArray(c.body)) << c.raw;
        }
    }
}

// Only status 200 with valid JSON gives a value; a JSON array or scalar becomes an empty object
// rather than failing, while 204, 503, non-JSON text and a string holding the invalid UTF-8 bytes
// 0xff 0xfe give no value.
TEST(ControlPort, AnswerRules) {
    EXPECT_EQ(controlAnswer({200, R"({"version":"1"})"}).value()["version"], "1");
    EXPECT_EQ(controlAnswer({200, "[1,2]"}).value(), nlohmann::ordered_json::object());
    EXPECT_EQ(controlAnswer({200, "7"}).value(), nlohmann::ordered_json::object());
    EXPECT_FALSE(controlAnswer({204, "{}"}).has_value());
    EXPECT_FALSE(controlAnswer({503, R"({"a":1})"}).has_value());
    EXPECT_FALSE(controlAnswer({200, "not json"}).has_value());
    EXPECT_FALSE(controlAnswer({200, QByteArray("{\"a\":\"\xff\xfe\"}")}).has_value());
}

// controlSecret gives 32 lowercase hex characters and the same text on every call;
// socksCredentials returns a reference to one object, so its address repeats, with a user of at
// least 8 characters and a 32-character password unlike both the user and the control secret.
TEST(ControlPort, SecretsAreRandomHexMadeOncePerProcess) {
    const QString secret = controlSecret();
    EXPECT_EQ(secret.size(), 32);
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(secret).hasMatch());
    EXPECT_EQ(controlSecret(), secret);
    const SocksCredentials& socks = socksCredentials();
    EXPECT_GE(socks.user.size(), 8);
    EXPECT_EQ(socks.pass.size(), 32);
    EXPECT_NE(socks.pass, secret);
    EXPECT_NE(socks.user, socks.pass);
    EXPECT_EQ(&socksCredentials(), &socks);
}

TEST(ControlPort, TalksToTheStandInCoreWithTheBearerSecret) {
    QTemporaryDir dir;
    const quint16 port = test::freePort();
    auto core = test::startStandInCore(dir.path(), port, "s3cret");
    // The core runs as a separate process, so the first request is retried for up to 5 s until its
    // control port answers.
    ASSERT_TRUE(test::waitUntil(
        [&] { return QCoro::waitFor(controlGet(port, "/version", "s3cret")).has_value(); }, std::chrono::seconds(5)));
    const auto version = QCoro::waitFor(controlGet(port, "/version", "s3cret"));
    EXPECT_TRUE(version->contains("version"));
    // A wrong secret is refused by the core and comes back as no answer.
    EXPECT_FALSE(QCoro::waitFor(controlGet(port, "/version", "wrong")).has_value());
    // The counters grow while the core runs.
    const auto first = QCoro::waitFor(controlGet(port, "/connections", "s3cret"));
    // The 50 ms pause gives the core's counters time to move, and both totals must strictly
    // increase between the reads.
    QThread::msleep(50);
    const auto second = QCoro::waitFor(controlGet(port, "/connections", "s3cret"));
    ASSERT_TRUE(first && second);
    EXPECT_GT((*second)["downloadTotal"].get<qint64>(), (*first)["downloadTotal"].get<qint64>());
    EXPECT_GT((*second)["uploadTotal"].get<qint64>(), (*first)["uploadTotal"].get<qint64>());
    // Killing and waiting up to 2 s ends the process before the test returns.
    core->kill();
    core->waitForFinished(2000);
}

TEST(ControlPort, NonOkStatusIsNoAnswer) {
    QTemporaryDir dir;
    const quint16 port = test::freePort();
    // The behaviour makes the core answer /version with 503, so readiness is checked on
    // /connections instead.
    auto core = test::startStandInCore(dir.path(), port, "k", "version-status=503");
    ASSERT_TRUE(test::waitUntil(
        [&] { return QCoro::waitFor(controlGet(port, "/connections", "k")).has_value(); }, std::chrono::seconds(5)));
    // The 503 comes back as no answer, the same rule controlAnswer applies to any non-200 status.
    EXPECT_FALSE(QCoro::waitFor(controlGet(port, "/version", "k")).has_value());
    core->kill();
    core->waitForFinished(2000);
}

TEST(ControlPort, ClosedAndSilentPortsGiveNoAnswerWithinTheLimits) {
    QElapsedTimer clock;
    clock.start();
    // A free port has no listener, so the connection is refused and controlGet must give up in
    // under 1.5 s.
    EXPECT_FALSE(QCoro::waitFor(controlGet(test::freePort(), "/version", "x")).has_value());
    EXPECT_LT(clock.elapsed(), 1500);

    // A peer that accepts but never answers: given up once the first byte is 2 s late.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    QList<QTcpSocket*> held;
    // Accepted sockets are kept in held so they stay open without a reply; the 1.9 to 4 s window
    // shows the wait ends on the first-byte limit, not on a refusal.
    QObject::connect(&silent, &QTcpServer::newConnection, [&] { held << silent.nextPendingConnection(); });
    clock.restart();
    EXPECT_FALSE(QCoro::waitFor(controlGet(silent.serverPort(), "/version", "x")).has_value());
    EXPECT_GE(clock.elapsed(), 1900);
    EXPECT_LT(clock.elapsed(), 4000);
}
