// The simulated panel's state and rules: accounts, devices, orders, tickets, codes and the clock.
// Not thread-safe by itself: the server holds `mutex` around every call.
#pragma once

#include "sim_types.h"

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>

namespace tirvex::sim {

// One panel request as the rules see it: the body (device fields first, then action fields).
class Ctx {
public:
    Ctx(const json& body, std::int64_t now) : body(body), now(now) {}
    const json& body;
    std::int64_t now;

    std::string deviceId() const;
    bool has(const char* key) const;
    // Readers that refuse a missing or ill-typed field with "bad_request".
    std::string text(const char* key) const;                 // required, non-empty text
    std::optional<std::string> optText(const char* key) const; // text when present (null = absent)
    std::int64_t integer(const char* key) const;             // required JSON integer
    std::optional<std::int64_t> optInteger(const char* key) const;
    bool flag(const char* key, bool fallback = false) const; // JSON boolean when present
};

class State {
public:
    State();

    std::mutex mutex;

    // Fills the catalogue (settings, plans, methods, servers, texts); with demo also accounts,
    // a messaging-bot account, orders, tickets and inbox messages. Servers' links point at
    // 127.0.0.1 ports starting at peerBasePort.
    void seed(bool demo, int peerBasePort);
    void load(const json& saved);
    json save() const { return db; }

    std::int64_t now() const;

    // Runs one panel action; returns the `data` object or throws SimError.
    json handle(const std::string& action, const json& body, bool viaGet);
    bool knowsAction(const std::string& action) const;

    // Runs one control operation (the control API and the C++ control interface share it).
    json control(const std::string& op, const json& args);

    // Mode of a base prefix ("" or "/sub" ...): "ok", "html404" or absent (HTML 404).
    std::string baseMode(const std::string& prefix) const;

    const std::vector<SentCode>& sentCodes() const { return codes; }
    json setting(const std::string& key) const { return nz(db, "settings").value(key, json()); }
    std::function<void(const SentCode&)> onCode; // called for every code "sent" (demo log)

private:
    using Action = json (State::*)(Ctx&);
    std::map<std::string, Action> actions;
    json db;
    std::vector<SentCode> codes;
    std::mt19937_64 rng;

    // --- helpers (sim_state.cpp)
    std::string randomCode(int digits);
    std::string randomToken(int len);
    std::int64_t nextSeq(const char* name);
    void bumpGlobal();
    void touch(json& acc, bool payloadChanged = true);
    json* findAccount(const std::string& credentialOrAlias, bool allowAlias);
    json& device(Ctx& c);
    json* deviceAccount(Ctx& c);
    json& accountFor(Ctx& c, bool required = true);
    json* accountOfRequest(const json& body);
    void checkVerdict(const std::string& action, const json& body);
    void tick();
    void pushMessage(json& acc, const std::string& title, const std::string& body);
    json serviceView(const json& acc) const;
    json appBlock(const json& acc, const std::string& deviceId) const;
    json payload(const json& acc, const std::string& deviceId) const;
    json serversFor(const json& acc) const;
    std::string stampOf(const json& acc) const;
    std::string revOf(const json& acc) const;
    json walletOwner(json* acc, Ctx& c, bool create = true);
    json& walletRef(const json& owner);
    std::int64_t walletBalance(const json& owner) const;
    void walletMove(const json& owner, std::int64_t amount, const std::string& note);
    void linkDevice(json& acc, Ctx& c);
    json makeAccount(const json& plan, bool trial);
    void applyPlan(json& acc, const json& plan);
    std::string checkCode(const std::string& channel, const std::string& to, const std::string& code);
    json issueCode(const std::string& channel, const std::string& to);

    // --- account actions (sim_actions_account.cpp)
    json aInfo(Ctx&);
    json aService(Ctx&);
    json aLive(Ctx&);
    json aStamp(Ctx&);
    json aReport(Ctx&);
    json aTrial(Ctx&);
    json aRestore(Ctx&);
    json aBypass(Ctx&);
    json aDevices(Ctx&);
    json aDeviceKick(Ctx&);
    json aUsage(Ctx&);
    json aLegal(Ctx&);
    json aReview(Ctx&);
    json aForget(Ctx&);

    // --- shop (sim_actions_shop.cpp)
    json aPlans(Ctx&);
    json aPromoCheck(Ctx&);
    json aOrderCreate(Ctx&);
    json aOrderStatus(Ctx&);
    json aOrderCancel(Ctx&);
    json aOrderReceipt(Ctx&);
    json aWallet(Ctx&);
    json& orderFor(const std::string& code);
    json orderView(const json& order) const;
    json promoDiscount(const std::string& code, const json& plan, bool renew) const;
    void finishOrder(json& order, const std::string& status, const std::string& error);
    void completeOrder(json& order);
    void tickOrders();

    // --- SMS, recovery, e-mail (sim_actions_verify.cpp)
    json aSmsStatus(Ctx&);
    json aSmsCode(Ctx&);
    json aSmsVerify(Ctx&);
    json aSmsToggle(Ctx&);
    json aSmsRemove(Ctx&);
    json aRecoverRequest(Ctx&);
    json aRecoverVerify(Ctx&);
    json aRecoverPhoneRequest(Ctx&);
    json aRecoverPhoneVerify(Ctx&);
    json aEmailRequest(Ctx&);
    json aEmailConfirm(Ctx&);
    json smsView(const json& acc) const;
    json subscriptionsFor(const std::function<bool(const json&)>& pick) const;

    // --- tickets and referral (sim_actions_support.cpp)
    json aTicketList(Ctx&);
    json aTicketGet(Ctx&);
    json aTicketImage(Ctx&);
    json aTicketCreate(Ctx&);
    json aTicketReply(Ctx&);
    json aTicketRate(Ctx&);
    json aTicketClose(Ctx&);
    json aRefInfo(Ctx&);
    json aRefApply(Ctx&);
    std::string ticketOwner(Ctx& c);
    json& ticketFor(Ctx& c, std::int64_t id);
    json ticketView(const json& t, bool withMessages) const;
    json refView(const std::string& hw) const;
    json& refRecord(const std::string& hw);

    // --- control operations (sim_control.cpp)
    json cStaffReply(const json& a);
    void tickTickets();

    friend class DemoSeeder;
};

// Helpers shared by the action files.
std::string latinDigits(const std::string& s);
std::string faDigits(std::int64_t n);
bool isBase64(const std::string& s);
std::string base64Encode(const std::string& bytes);
std::string base64Decode(const std::string& b64);

} // namespace tirvex::sim
