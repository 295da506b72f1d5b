// A panel simulator on loopback for the panel client's tests, plus helpers to run client calls.
#pragma once

#include "panel/panel_api.h"
#include "panel_sim.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <exception>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace tirvex::test {

using json = nlohmann::ordered_json;

template <class T>
QCoro::Task<> capture(QCoro::Task<T> task, std::optional<T>* out, std::exception_ptr* error) {
    try {
        out->emplace(co_await std::move(task));
    } catch (...) {
        *error = std::current_exception();
    }
}

// Runs a task to its end in a nested event loop and returns its result or rethrows its exception
// (QCoro::waitFor alone never returns when the task throws).
template <class T>
T run(QCoro::Task<T> task) {
    std::optional<T> out;
    std::exception_ptr error;
    QCoro::waitFor(capture(std::move(task), &out, &error));
    if (error)
        std::rethrow_exception(error);
    return std::move(*out);
}

// Runs a client call to its end; the ApiException it raised, if any.
template <class T>
std::optional<ApiException> apiError(QCoro::Task<T> task) {
    try {
        run(std::move(task));
    } catch (const ApiException& e) {
        return e;
    }
    return std::nullopt;
}

inline sim::Fault fault(const std::string& kind) {
    sim::Fault f;
    f.kind = kind;
    return f;
}

// A fault that answers with the given body and status: lets a test shape any answer.
inline sim::Fault answer(const std::string& body, int status = 200) {
    sim::Fault f = fault("not_object");
    f.body = body;
    f.status = status;
    return f;
}

class PanelSimTest : public ::testing::Test {
protected:
    // Subclasses choose HTTPS and the demo world in their constructor.
    PanelSimTest(bool tls = false, bool demo = false) : _tls(tls), _demo(demo) {}
    void SetUp() override { startSim(_tls, _demo); }
    void TearDown() override {
        if (sim)
            sim->stop();
        PanelApi::forgetWorkingBases();
    }

    void startSim(bool tls, bool demo) {
        sim::Options o;
        o.tls = tls;
        o.demo = demo;
        sim = std::make_unique<sim::PanelSim>(o);
        std::string error;
        ASSERT_TRUE(sim->start(&error)) << error;
        PanelApi::forgetWorkingBases();
        panelDevice() = deviceFieldsFrom(QStringLiteral("dev-test-1"), QStringLiteral("Model X"),
                                         QStringLiteral("Linux 6"), QStringLiteral("com.tirvexnet.vpn"));
    }

    QString base() const { return QString::fromStdString(sim->baseUrl()); }
    // How many requests for `action` the simulator has received (since the last clearRequests).
    int requestsFor(const std::string& action) {
        int n = 0;
        for (const auto& r : sim->requests())
            n += r.action == action;
        return n;
    }
    PanelApi api() const { return PanelApi(base()); }

    // The fields of the last request for `action`, as received.
    json lastBody(const std::string& action = {}) {
        const auto r = sim->lastRequest(action);
        if (!r)
            return json();
        return json::parse(r->body, nullptr, false);
    }

    std::unique_ptr<sim::PanelSim> sim;

private:
    bool _tls;
    bool _demo;
};

} // namespace tirvex::test
