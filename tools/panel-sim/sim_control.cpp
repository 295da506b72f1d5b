// Control operations on the simulated panel's state: clock, verdicts, orders, inbox, usage, settings.
#include "sim_state.h"

#include <algorithm>

namespace tirvex::sim {

namespace {
// A missing argument and an explicit null are both rejected with 400.
const json& arg(const json& a, const char* key) {
    auto it = a.find(key);
    if (it == a.end() || it->is_null())
        throw SimError("bad_request", std::string("missing argument: ") + key, 400);
    return *it;
}

std::string argText(const json& a, const char* key) {
    const auto& v = arg(a, key);
    if (!v.is_string())
        throw SimError("bad_request", std::string("argument must be text: ") + key, 400);
    return v.get<std::string>();
}

// Only JSON integers are accepted, so 5.0 or "5" is rejected.
std::int64_t argInt(const json& a, const char* key) {
    const auto& v = arg(a, key);
    if (!v.is_number_integer())
        throw SimError("bad_request", std::string("argument must be an integer: ") + key, 400);
    return v.get<std::int64_t>();
}

// These are the end states. order.fail and order.complete refuse them, while approve, reject and
// settle use the narrower pending-or-review test instead.
bool final_(const std::string& s) {
    return s == "done" || s == "failed" || s == "cancelled" || s == "expired" || s == "partial" || s == "rejected";
}

// These are the only non-empty codes the verdict operation will store.
const std::vector<std::string> kVerdicts = {"kicked", "invalid_credential", "app_blocked", "device_blocked",
                                            "order_not_found"};
} // namespace

void State::tickTickets() {
    // The setting defaults to 0, and zero or a negative value turns auto replies off.
    const auto wait = db["settings"].value("auto_staff_reply_seconds", 0);
    if (wait <= 0)
        return;
    const auto t = now();
    // Ids are collected first so that the replies, which work on tickets, happen outside the loop
    // over db["tickets"].
    std::vector<std::int64_t> due;
    for (const auto& tk : db["tickets"])
        if (tk.value("status", "") == "open" && !tk["messages"].empty() && tk["messages"].back()["from"] != "staff" &&
            t >= tk.value("updated_at", std::int64_t(0)) + wait)
            due.push_back(tk["id"].get<std::int64_t>());
    for (auto id : due)
        cStaffReply({{"id", id}, {"body", "سلام؛ پیام شما رسید و در حال پیگیری است."}, {"by", "پشتیبانی"}});
}

json State::control(const std::string& op, const json& a) {
    // Timed effects are applied before every operation, so even "state" returns current data.
    tick();
    if (op == "state")
        return db;
    if (op == "reset") {
        // The peer base port carries over unless the caller passes a new one. Issued codes are
        // dropped as well, since they are kept outside db.
        seed(a.value("demo", false), a.value("peer_base_port", db.value("peer_base_port", 20001)));
        codes.clear();
        return {{"ok", true}};
    }
    if (op == "clock")
        return {{"now", now()}, {"offset", db.value("clock_offset", std::int64_t(0))}};
    if (op == "clock.advance") {
        // The offset accumulates. With offset 0, advancing 3600 and then 600 leaves an offset of
        // 4200. tick() runs again so anything that fell due in the jump takes effect now.
        db["clock_offset"] = db.value("clock_offset", std::int64_t(0)) + argInt(a, "seconds");
        tick();
        return {{"now", now()}, {"offset", db["clock_offset"]}};
    }
    if (op == "verdict") {
        const auto key = argText(a, "key");
        // A missing, non-string or empty code removes the verdict for this key instead of setting
        // one.
        const auto code = a.value("code", json()).is_string() ? a["code"].get<std::string>() : std::string();
        if (code.empty()) {
            db["verdicts"].erase(key);
        } else {
            if (std::find(kVerdicts.begin(), kVerdicts.end(), code) == kVerdicts.end())
                throw SimError("bad_request", "unknown verdict: " + code, 400);
            db["verdicts"][key] = code;
        }
        return {{"verdicts", db["verdicts"]}};
    }
    if (op == "verdicts.clear") {
        db["verdicts"] = json::object();
        return {{"verdicts", db["verdicts"]}};
    }
    if (op == "orders")
        return {{"orders", db["orders"]}};
    if (op.rfind("order.", 0) == 0) {
        // The order code is looked up before the operation name is checked. An unknown order.*
        // name is therefore reported only for an existing order.
        auto& o = orderFor(argText(a, "code"));
        const auto status = o.value("status", "");
        const bool open = status == "pending" || status == "review";
        if (op == "order.approve") {
            if (!open)
                throw SimError("not_open", "order is " + status, 409);
            o["status"] = "paid";
            o["paid_at"] = now();
        } else if (op == "order.reject") {
            if (!open)
                throw SimError("not_open", "order is " + status, 409);
            const auto reason = a.value("reason", std::string());
            finishOrder(o, "rejected", reason.empty() ? "رسید شما تأیید نشد" : "رسید شما تأیید نشد: " + reason);
        } else if (op == "order.settle") {
            if (!open)
                throw SimError("not_open", "order is " + status, 409);
            // The paid amount defaults to the invoice amount. For an invoice of 290000 with amount
            // 200000, 200000 goes to the wallet and the order ends as partial. Any amount equal to
            // or above the invoice marks it paid.
            const auto paid = a.contains("amount") ? argInt(a, "amount") : o.value("amount", std::int64_t(0));
            if (paid < o.value("amount", std::int64_t(0))) {
                walletMove(o["wallet_owner"], paid, "کم‌واریز؛ به کیف پول رفت");
                finishOrder(o, "partial",
                            "مبلغ واریزی کمتر از فاکتور بود و به کیف پول شما اضافه شد؛ باقیمانده را با یک فاکتور تازه پرداخت کنید.");
            } else {
                o["status"] = "paid";
                o["paid_at"] = now();
            }
        } else if (op == "order.fail") {
            // Failing is allowed from any non-final state, including paid.
            if (final_(status))
                throw SimError("not_open", "order is " + status, 409);
            const auto reason = a.value("reason", std::string());
            finishOrder(o, "failed", reason.empty() ? "پرداخت شما ثبت شد ولی ساخت اشتراک خطا داد؛ پشتیبانی پیگیری می‌کند." : reason);
        } else if (op == "order.expire") {
            // Only a pending order can expire; one in review cannot.
            if (status != "pending")
                throw SimError("not_open", "order is " + status, 409);
            finishOrder(o, "expired", "");
        } else if (op == "order.complete") {
            if (final_(status))
                throw SimError("not_open", "order is " + status, 409);
            completeOrder(o);
        } else if (op != "order.get") {
            throw SimError("unknown_op", "unknown control operation: " + op, 404);
        }
        // With prepare_seconds at zero or below, a paid order is completed at once. With the
        // default of 2 it is left as paid here.
        if (o["status"] == "paid" && db["settings"].value("prepare_seconds", 2) <= 0)
            completeOrder(o);
        bumpGlobal();
        json v = orderView(o);
        // The raw stored order is returned next to the client view.
        v["internal"] = o;
        return v;
    }
    if (op == "message.push") {
        json* acc = findAccount(argText(a, "credential"), true);
        if (!acc)
            throw SimError("not_found", "no such account", 404);
        pushMessage(*acc, argText(a, "title"), a.value("body", std::string()));
        return (*acc)["messages"].back();
    }
    if (op == "usage.set" || op == "usage.add") {
        json* acc = findAccount(argText(a, "credential"), true);
        if (!acc)
            throw SimError("not_found", "no such account", 404);
        // usage.set reads used_bytes and replaces the count, while usage.add reads bytes and adds
        // it. For example, 10 plus 5 gives 15.
        const auto bytes = argInt(a, op == "usage.set" ? "used_bytes" : "bytes");
        (*acc)["used_bytes"] = op == "usage.set" ? bytes : (*acc).value("used_bytes", std::int64_t(0)) + bytes;
        touch(*acc);
        return serviceView(*acc);
    }
    if (op == "account.create") {
        // The default plan is 50 << 30 = 53687091200 bytes, 30 days and 2 devices.
        json plan = a.contains("plan") ? a["plan"] : json{{"name", "پلن"}, {"quota_bytes", 50LL << 30}, {"duration_days", 30}, {"max_devices", 2}};
        json acc = makeAccount(plan, false);
        if (a.contains("code") && a["code"].is_string()) {
            // A caller-chosen code must be unused. Without one, the code from makeAccount is kept.
            if (db["accounts"].contains(a["code"].get<std::string>()))
                throw SimError("exists", "account exists", 409);
            acc["code"] = a["code"];
        }
        // Every other argument overwrites the field of the same name, so callers can set any
        // account field at creation.
        for (auto& [k, v] : a.items())
            if (k != "plan" && k != "code")
                acc[k] = v;
        // The code is read only after the overrides have been applied.
        const auto code = acc["code"].get<std::string>();
        db["accounts"][code] = acc;
        return {{"credential", code}, {"payload", payload(db["accounts"][code], "")}};
    }
    if (op == "account.update" || op == "account.get") {
        json* acc = findAccount(argText(a, "credential"), true);
        if (!acc)
            throw SimError("not_found", "no such account", 404);
        if (op == "account.update") {
            for (auto& [k, v] : a.items()) {
                // Skipping these keys keeps the account's stored code in step with its key in
                // db["accounts"].
                if (k == "credential" || k == "code")
                    continue;
                if (k == "expires_in_days")
                    (*acc)["expires_at"] = now() + v.get<std::int64_t>() * 86400;
                else
                    (*acc)[k] = v;
            }
            touch(*acc);
        }
        return {{"account", *acc}, {"payload", payload(*acc, "")}};
    }
    if (op == "ticket.reply")
        return cStaffReply(a);
    if (op == "ticket.status") {
        const auto id = argInt(a, "id");
        for (auto& t : db["tickets"])
            if (t["id"] == id) {
                t["status"] = argText(a, "status");
                // The ticket is marked unread unless the caller passes unread false.
                t["unread"] = a.value("unread", true);
                t["updated_at"] = now();
                return ticketView(t, true);
            }
        throw SimError("not_found", "no such ticket", 404);
    }
    if (op == "tickets")
        return {{"tickets", db["tickets"]}};
    if (op == "codes") {
        json list = json::array();
        // The list includes the code values themselves.
        for (const auto& c : codes)
            list.push_back({{"channel", c.channel}, {"to", c.to}, {"code", c.code}, {"at", c.at},
                            {"expires_at", c.expiresAt}});
        return {{"codes", list}};
    }
    if (op == "settings" || op == "referral") {
        if (!a.is_object())
            throw SimError("bad_request", "settings must be an object", 400);
        // This is a shallow merge. An empty object only reads the section and does not bump the
        // global revision.
        if (!a.empty()) {
            db[op].update(a);
            bumpGlobal();
        }
        return db[op];
    }
    if (op == "bases") {
        if (!a.is_object())
            throw SimError("bad_request", "bases must be an object", 400);
        // Entries are applied in turn, so those before an invalid mode are already stored when the
        // error is thrown.
        for (auto& [k, v] : a.items()) {
            if (v.is_null())
                db["bases"].erase(k);
            else if (v == "ok" || v == "html404")
                db["bases"][k] = v;
            else
                throw SimError("bad_request", "base mode must be ok or html404", 400);
        }
        return db["bases"];
    }
    if (op == "servers" || op == "plans" || op == "methods" || op == "notices") {
        // These sections are replaced whole and must be lists.
        if (!a.is_array())
            throw SimError("bad_request", op + " must be a list", 400);
        db[op] = a;
        bumpGlobal();
        return db[op];
    }
    if (op == "promo" || op == "promos") {
        // Any JSON value is stored as given here.
        db[op] = a;
        bumpGlobal();
        return db[op];
    }
    if (op == "bypass") {
        if (!a.is_object())
            throw SimError("bad_request", "bypass must be an object", 400);
        db["bypass"].update(a);
        // Unless the caller supplies rev, a fresh one is taken from the bypass sequence, for
        // example "b" followed by the next number.
        if (!a.contains("rev"))
            db["bypass"]["rev"] = "b" + std::to_string(nextSeq("bypass"));
        bumpGlobal();
        return db["bypass"];
    }
    if (op == "device") {
        const auto id = argText(a, "device_id");
        auto it = db["devices"].find(id);
        // An unknown device id gives null rather than an error.
        return it == db["devices"].end() ? json(nullptr) : *it;
    }
    if (op == "reviews")
        return {{"reviews", db["reviews"]}};
    throw SimError("unknown_op", "unknown control operation: " + op, 404);
}

} // namespace tirvex::sim
