// The stand-in cores' own rules: misbehaviour lists, command lines and the control address.
#include "fake_core.h"

#include <gtest/gtest.h>

using namespace tirvex::fake_core;

TEST(StandInCore, BehaviourLists) {
    std::string error;
    // parseBehaviour reads a comma-separated list of bare flags and key=value entries and fills
    // the matching fields.
    const auto all = parseBehaviour("never-ready,fatal,ignore-sigint,ready-after=700,exit=3,exit-after=50,"
                                    "version-status=503",
                                    error);
    ASSERT_TRUE(all.has_value()) << error;
    EXPECT_TRUE(all->neverReady && all->fatal && all->ignoreSigint);
    EXPECT_EQ(all->readyAfterMs, 700);
    EXPECT_EQ(all->exitCode, 3);
    EXPECT_EQ(all->exitAfterMs, 50);
    EXPECT_EQ(all->versionStatus, 503);
    // An empty list is accepted and leaves every flag unset and the exit code zero.
    const auto none = parseBehaviour("", error);
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(none->neverReady || none->fatal || none->exitCode);
    // Rejected: an unknown word, an empty value, exit codes -1 and 300, a non-numeric delay, a
    // value on a bare flag, and status 42.
    for (const char* bad : {"sleepy", "exit=", "exit=-1", "exit=300", "ready-after=x", "fatal=1", "version-status=42"})
        EXPECT_FALSE(parseBehaviour(bad, error).has_value()) << bad;
}

TEST(StandInCore, CommandLines) {
    // parseCoreArgs needs run followed by both -c and -D; dropping -D or using any other verb
    // fails.
    const auto core = parseCoreArgs({"run", "-c", "/d/core.json", "-D", "/d"});
    ASSERT_TRUE(core.has_value());
    EXPECT_EQ(core->config, "/d/core.json");
    EXPECT_EQ(core->dataDir, "/d");
    EXPECT_FALSE(parseCoreArgs({"run", "-c", "/d/core.json"}).has_value());
    EXPECT_FALSE(parseCoreArgs({"check", "-c", "/d/core.json", "-D", "/d"}).has_value());
    // parseXrayArgs returns the path given after run -c, and the -config spelling is refused.
    EXPECT_EQ(parseXrayArgs({"run", "-c", "/d/xray.json"}), std::optional<std::string>("/d/xray.json"));
    EXPECT_FALSE(parseXrayArgs({"run", "-config", "/d/xray.json"}).has_value());
}

TEST(StandInCore, ControllerFromTheDocument) {
    const auto doc = nlohmann::ordered_json::parse(
        R"({"experimental":{"clash_api":{"external_controller":"127.0.0.1:19090","secret":"abc"}}})");
    // controllerOf splits experimental.clash_api.external_controller at the colon into host and
    // port and reads secret beside it.
    const auto c = controllerOf(doc);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->host, "127.0.0.1");
    EXPECT_EQ(c->port, 19090);
    EXPECT_EQ(c->secret, "abc");
    // A missing section, an address without a port, or a port above 65535 gives nothing.
    for (const char* bad : {R"({})", R"({"experimental":{"clash_api":{"external_controller":"nohost"}}})",
                            R"({"experimental":{"clash_api":{"external_controller":"127.0.0.1:99999"}}})"})
        EXPECT_FALSE(controllerOf(nlohmann::ordered_json::parse(bad)).has_value()) << bad;
    // countersAt takes a time value, and its downloadTotal at 2000 exceeds the one at 1000.
    EXPECT_GT(countersAt(2000)["downloadTotal"].get<long long>(), countersAt(1000)["downloadTotal"].get<long long>());
}
