// Fixture for the simulator's own tests: one in-process simulator and a plain HTTP client.
#pragma once

#include "panel_sim.h"

#include <gtest/gtest.h>
#include <httplib.h>

namespace tirvex::sim::test {

class SimTest : public ::testing::Test {
protected:
    explicit SimTest(Options o = {}) : sim(o) {}

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(sim.start(&error)) << error;
    }
    void TearDown() override { sim.stop(); }

    // POSTs device fields then the action and its fields; answers the parsed envelope.
    json call(const std::string& action, const json& fields = json::object(), const std::string& device = "dev-1") {
        json body = json::object();
        if (!device.empty()) {
            body["device_id"] = device;
            body["device_model"] = "Test PC";
            body["device_os"] = "Linux";
            body["app_version"] = "1.7.7";
        }
        body["action"] = action;
        for (auto& [k, v] : fields.items())
            body[k] = v;
        return raw(body.dump());
    }

    json raw(const std::string& body, const std::string& path = "/api/app.php") {
        httplib::Client cli(sim.baseUrl());
        cli.set_read_timeout(10, 0);
        auto res = cli.Post(path.c_str(), body, "application/json");
        if (!res)
            return json{{"transport_error", static_cast<int>(res.error())}};
        lastStatus = res->status;
        try {
            return json::parse(res->body);
        } catch (const json::exception&) {
            return json{{"not_json", res->body.substr(0, 200)}};
        }
    }

    // The `data` of a successful answer; fails the test otherwise.
    json ok(const std::string& action, const json& fields = json::object(), const std::string& device = "dev-1") {
        json env = call(action, fields, device);
        EXPECT_EQ(env.value("success", false), true) << action << ": " << env.dump();
        return env.value("data", json::object());
    }

    // The refusal code of an answer that must fail.
    std::string refused(const std::string& action, const json& fields = json::object(),
                        const std::string& device = "dev-1") {
        json env = call(action, fields, device);
        EXPECT_EQ(env.value("success", true), false) << action << ": " << env.dump();
        EXPECT_TRUE(env.contains("message") && env["message"].is_string()) << env.dump();
        return env.value("code", std::string("<none>"));
    }

    PanelSim sim;
    int lastStatus = 0;
};

} // namespace tirvex::sim::test
