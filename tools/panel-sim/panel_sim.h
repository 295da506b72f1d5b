// The panel simulator: a stateful stand-in for the service's panel over real loopback HTTP(S),
// started in-process by tests (own thread, ephemeral port) or as the tirvex-panel-sim executable.
#pragma once

#include "sim_types.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tirvex::sim {

struct Options {
    bool tls = false;          // HTTPS with a self-signed certificate made at start
    int port = 0;              // 0 = any free port
    bool demo = true;          // seed the demo world (accounts, tickets, ...) besides the catalogue
    std::string stateFile{};   // keep the state in this file across runs ("" = memory only)
    int peerBasePort = 20001;  // demo servers' share links point at 127.0.0.1 from this port on
    bool verbose = false;      // log each request and every code "sent" to stderr
    bool autopilot = false;    // play the other side: pay orders, review receipts, answer tickets by time
};

class PanelSim {
public:
    explicit PanelSim(Options options = {});
    ~PanelSim();
    PanelSim(const PanelSim&) = delete;
    PanelSim& operator=(const PanelSim&) = delete;

    // Binds 127.0.0.1 and serves from its own thread; false (and *error) when it cannot.
    bool start(std::string* error = nullptr);
    // Stops serving, releases held requests and joins the thread. Safe to call twice.
    void stop();

    int port() const;
    std::string baseUrl() const;        // "http://127.0.0.1:P" or "https://127.0.0.1:P"
    std::string panelUrl() const;       // baseUrl() + "/api/app.php"
    std::string certificatePem() const; // the self-signed certificate (empty without TLS)

    // ---- control interface (mirrors the HTTP control API under /_sim/)
    json control(const std::string& op, const json& args = json::object());

    std::int64_t now();
    void advanceClock(std::int64_t seconds);
    void setVerdict(const std::string& key, const std::string& code); // key: credential, device id or "*"
    void clearVerdicts();
    void setFault(const std::string& action, const Fault& fault);      // action or "*" for every action
    void clearFault(const std::string& action);
    void clearFaults();
    void releaseHeld();                                                 // ends every "hang" in progress

    json approveReceipt(const std::string& orderCode);
    json rejectReceipt(const std::string& orderCode, const std::string& reason = {});
    json settleOrder(const std::string& orderCode, std::optional<std::int64_t> amount = std::nullopt);
    json failOrder(const std::string& orderCode, const std::string& reason = {});
    json expireOrder(const std::string& orderCode);
    json pushMessage(const std::string& credential, const std::string& title, const std::string& body);
    json setUsage(const std::string& credential, std::int64_t usedBytes);
    json staffReply(std::int64_t ticketId, const std::string& body, const std::string& by = "پشتیبانی",
                    const std::string& imageBase64 = {});
    void setBaseMode(const std::string& prefix, const std::string& mode); // "ok", "html404" or "" (removed)
    json patchSettings(const json& patch);
    std::string createAccount(const json& fields = json::object());      // answers the credential
    json account(const std::string& credential);

    std::vector<SentCode> sentCodes();
    std::optional<SentCode> lastCode(const std::string& channel = {}, const std::string& to = {});

    std::vector<RecordedRequest> requests();
    std::optional<RecordedRequest> lastRequest(const std::string& action = {});
    void clearRequests();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace tirvex::sim
