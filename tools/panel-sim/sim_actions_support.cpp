// Support tickets (with staff replies, ratings and Base64 images) and the invite scheme.
#include "sim_state.h"

#include <algorithm>
#include <cctype>

namespace tirvex::sim {

namespace {
// Limit on the Base64 text of an image: 12 MiB of encoded characters.
constexpr std::size_t kMaxImageB64 = 12 * 1024 * 1024;

// Trims ASCII whitespace only; an all-whitespace string becomes empty, because the first erase
// removes everything.
std::string trim(std::string s) {
    s.erase(0, s.find_first_not_of(" \t\r\n"));
    s.erase(s.find_last_not_of(" \t\r\n") + 1);
    return s;
}

// "closed" and any unknown status fall through to the last label.
const char* ticketLabel(const std::string& status) {
    if (status == "open") return "منتظر پاسخ";
    if (status == "review") return "در حال بررسی";
    if (status == "answered") return "پاسخ داده شد";
    return "بسته";
}

// An empty image is allowed and returned as ""; a non-empty one must be Base64 within
// kMaxImageB64.
std::string checkedImage(const Ctx& c) {
    const auto image = c.optText("image").value_or("");
    if (!image.empty() && (!isBase64(image) || image.size() > kMaxImageB64))
        throw SimError("bad_image", "این فایل عکس نیست");
    return image;
}
} // namespace

// Tickets belong to the device's linked account code when there is one, else to "device:" plus the
// device id. Once a device is linked, tickets it made under the device key no longer match its
// owner.
std::string State::ticketOwner(Ctx& c) {
    if (json* acc = deviceAccount(c))
        return (*acc)["code"].get<std::string>();
    device(c);
    return "device:" + c.deviceId();
}

// Matches on both id and owner, so another owner's ticket id gives the same not_found.
json& State::ticketFor(Ctx& c, std::int64_t id) {
    const auto owner = ticketOwner(c);
    for (auto& t : db["tickets"])
        if (t["id"] == id && t["owner"] == owner)
            return t;
    throw SimError("not_found", "این تیکت پیدا نشد.");
}

// The list view shows the last message as a preview and marks image presence as a flag; image data
// is served only by aTicketImage.
json State::ticketView(const json& t, bool withMessages) const {
    const auto status = t.value("status", "open");
    json v = {{"id", nz(t, "id")}, {"subject", nz(t, "subject")}, {"status", status}, {"status_label", ticketLabel(status)},
              {"category", nz(t, "category")}, {"unread", t.value("unread", false)},
              {"created_at", nz(t, "created_at")}, {"updated_at", nz(t, "updated_at")},
              {"rating", t.contains("rating") ? nz(t, "rating") : json(nullptr)}};
    if (!nz(t, "messages").empty()) {
        const auto& m = nz(t, "messages").back();
        v["last"] = {{"from", nz(m, "from")}, {"body", nz(m, "body")}, {"at", nz(m, "at")}};
    } else {
        v["last"] = nullptr;
    }
    if (withMessages) {
        json list = json::array();
        for (const auto& m : nz(t, "messages"))
            list.push_back({{"id", nz(m, "id")}, {"from", nz(m, "from")}, {"body", nz(m, "body")},
                            {"image", !m.value("image_data", "").empty()}, {"by", m.value("by", "")},
                            {"at", nz(m, "at")}});
        v["messages"] = list;
    }
    return v;
}

json State::aTicketList(Ctx& c) {
    const auto owner = ticketOwner(c);
    std::vector<const json*> mine;
    for (const auto& t : db["tickets"])
        if (t["owner"] == owner)
            mine.push_back(&t);
    // Newest update first; stable_sort keeps stored order for equal times.
    std::stable_sort(mine.begin(), mine.end(), [](const json* a, const json* b) {
        return a->value("updated_at", std::int64_t(0)) > b->value("updated_at", std::int64_t(0));
    });
    json list = json::array();
    for (const auto* t : mine)
        list.push_back(ticketView(*t, false));
    return {{"tickets", list}, {"tips", db.contains("ticket_tips") ? db["ticket_tips"] : json::object()}};
}

json State::aTicketGet(Ctx& c) {
    auto& t = ticketFor(c, c.integer("id"));
    // Opening the ticket clears unread and touches the linked account, if any.
    if (t.value("unread", false)) {
        t["unread"] = false;
        if (json* acc = deviceAccount(c))
            touch(*acc, false);
    }
    return {{"ticket", ticketView(t, true)}};
}

// Looks a message id up across this owner's tickets only, and succeeds only when that message has
// image data.
json State::aTicketImage(Ctx& c) {
    const auto mid = c.integer("mid");
    const auto owner = ticketOwner(c);
    for (const auto& t : db["tickets"]) {
        if (t["owner"] != owner)
            continue;
        for (const auto& m : t["messages"])
            if (m["id"] == mid && !m.value("image_data", "").empty())
                return {{"mid", mid}, {"data", m["image_data"]}};
    }
    throw SimError("not_found", "عکس پیدا نشد.");
}

// Requires tickets to be enabled and a non-empty trimmed subject and body. The image is validated
// before the emptiness check.
json State::aTicketCreate(Ctx& c) {
    if (!db["settings"].value("tickets", true))
        throw SimError("tickets_off", "پشتیبانی فعلاً در دسترس نیست.");
    const auto subject = trim(c.optText("subject").value_or(""));
    const auto body = trim(c.optText("body").value_or(""));
    auto category = c.optText("category").value_or("other");
    const auto sub = c.optText("sub").value_or("");
    const auto image = checkedImage(c);
    if (subject.empty() || body.empty())
        throw SimError("empty", "موضوع و متن پیام را بنویسید.");
    if (category.empty())
        category = "other";
    const auto owner = ticketOwner(c);
    // Counts over the last 86400 seconds, not a calendar day: at now=100000, tickets created after
    // 13600 count toward tickets_per_day, default 5.
    int today = 0;
    for (const auto& t : db["tickets"])
        if (t["owner"] == owner && t.value("created_at", std::int64_t(0)) > c.now - 86400)
            ++today;
    if (today >= db["settings"].value("tickets_per_day", 5))
        throw SimError("rate_limited", "امروز تیکت زیادی ساختهاید؛ فردا دوباره امتحان کنید.");
    // Ticket ids and message ids come from separate sequences.
    json t = {{"id", nextSeq("ticket")}, {"owner", owner}, {"subject", subject}, {"category", category},
              {"sub", sub}, {"status", "open"}, {"unread", false}, {"created_at", c.now}, {"updated_at", c.now},
              {"messages", json::array({json{{"id", nextSeq("ticket_message")}, {"from", "user"}, {"body", body},
                                             {"image_data", image}, {"by", ""}, {"at", c.now}}})}};
    db["tickets"].push_back(t);
    return {{"ticket", ticketView(db["tickets"].back(), true)}};
}

json State::aTicketReply(Ctx& c) {
    auto& t = ticketFor(c, c.integer("id"));
    const auto body = trim(c.optText("body").value_or(""));
    const auto image = checkedImage(c);
    if (body.empty() && image.empty())
        throw SimError("empty", "متن پیام را بنویسید.");
    // Allows at most 10 non-staff messages per ticket within any 60 seconds.
    int recent = 0;
    for (const auto& m : t["messages"])
        if (m["from"] != "staff" && m.value("at", std::int64_t(0)) > c.now - 60)
            ++recent;
    if (recent >= 10)
        throw SimError("rate_limited", "پیامهای زیادی پشت سر هم فرستادهاید؛ کمی صبر کنید.");
    t["messages"].push_back({{"id", nextSeq("ticket_message")}, {"from", "user"}, {"body", body},
                             {"image_data", image}, {"by", ""}, {"at", c.now}});
    t["status"] = "open"; // a message reopens a closed ticket
    t["updated_at"] = c.now;
    return {{"ticket", ticketView(t, true)}};
}

// The rating must be 1 to 5 and is accepted only after at least one staff message; rating again
// overwrites it.
json State::aTicketRate(Ctx& c) {
    auto& t = ticketFor(c, c.integer("id"));
    const auto rating = c.integer("rating");
    if (rating < 1 || rating > 5)
        throw SimError("bad_request", msg::badRequest, 400);
    const bool answered = std::any_of(t["messages"].begin(), t["messages"].end(),
                                      [](const json& m) { return m["from"] == "staff"; });
    if (!answered)
        throw SimError("not_answered", "بعد از پاسخ پشتیبانی میتوانید امتیاز بدهید.");
    t["rating"] = rating;
    t["rating_note"] = trim(c.optText("note").value_or(""));
    t["updated_at"] = c.now;
    return {{"ticket", ticketView(t, true)}};
}

json State::aTicketClose(Ctx& c) {
    auto& t = ticketFor(c, c.integer("id"));
    // aTicketReply sets the status back to open.
    t["status"] = "closed";
    t["updated_at"] = c.now;
    return {{"ticket", ticketView(t, true)}};
}

// Staff answers a ticket (control API and the demo's automatic replies).
json State::cStaffReply(const json& a) {
    // at throws when "id" is missing.
    const auto id = a.at("id").get<std::int64_t>();
    for (auto& t : db["tickets"]) {
        if (t["id"] != id)
            continue;
        const auto image = a.value("image", "");
        if (!image.empty() && !isBase64(image))
            throw SimError("bad_image", "این فایل عکس نیست", 400);
        t["messages"].push_back({{"id", nextSeq("ticket_message")}, {"from", "staff"},
                                 {"body", a.value("body", "")}, {"image_data", image},
                                 {"by", a.value("by", "پشتیبانی")}, {"at", now()}});
        // status defaults to "answered", and unread is set so the owner's next aTicketGet clears
        // it.
        t["status"] = a.value("status", "answered");
        t["unread"] = true;
        t["updated_at"] = now();
        const auto owner = t["owner"].get<std::string>();
        // A notification is pushed only when findAccount resolves the owner string.
        if (auto* acc = findAccount(owner, false))
            pushMessage(*acc, "پاسخ تازه", "پاسخ پشتیبانی: " + t.value("subject", ""));
        return ticketView(t, true);
    }
    throw SimError("not_found", "این تیکت پیدا نشد.", 404);
}

// ---------------------------------------------------------------- referral

json& State::refRecord(const std::string& key) {
    // On first use, creates the record with a 6-character upper-case code, drawing again while any
    // existing record has that code; the counters start at 0.
    auto& r = db["refs"][key];
    if (!r.is_object()) {
        std::string code;
        do {
            code = randomToken(6);
            std::transform(code.begin(), code.end(), code.begin(), [](unsigned char ch) { return std::toupper(ch); });
        } while (std::any_of(db["refs"].begin(), db["refs"].end(),
                             [&](const json& x) { return x.is_object() && x.value("code", "") == code; }));
        r = {{"code", code}, {"applied", false}, {"invites", 0}, {"pending", 0}, {"earned", 0}};
    }
    return r;
}

json State::refView(const std::string& key) const {
    const auto& cfg = nz(db, "referral");
    const auto& r = nz(nz(db, "refs"), key);
    const auto code = r.value("code", "");
    json v;
    v["enabled"] = cfg.value("enabled", true);
    v["code"] = code;
    v["share"] = "با کد دعوت " + code + " اشتراک بخر و هدیه بگیر: " + nz(nz(db, "settings"), "links").value("website", "");
    v["message"] = "";
    v["join_on"] = cfg.value("join_on", true);
    v["join"] = cfg.value("join", 10000);
    v["comm_on"] = cfg.value("comm_on", true);
    v["comm_pct"] = cfg.value("comm_pct", 10);
    v["referee_reward"] = cfg.value("referee_reward", 20000);
    v["hold_days"] = cfg.value("hold_days", 7);
    v["earned"] = r.value("earned", 0);
    v["applied"] = r.value("applied", false);
    // can_apply is true only while referrals are enabled and this key has not applied a code;
    // "reward" repeats the join amount.
    v["can_apply"] = cfg.value("enabled", true) && !r.value("applied", false);
    v["stats"] = {{"invites", r.value("invites", 0)}, {"pending", r.value("pending", 0)}};
    v["reward"] = cfg.value("join", 10000);
    v["min_order"] = 0;
    return v;
}

namespace {
// Prefers the hardware id as "hw:<hw>", else the device as "dev:<id>"; with neither, the request
// is a 400.
std::string refKey(const Ctx& c) {
    const auto hw = c.optText("hw").value_or("");
    if (!hw.empty())
        return "hw:" + hw;
    if (c.deviceId().empty())
        throw SimError("bad_request", msg::badRequest, 400);
    return "dev:" + c.deviceId();
}
} // namespace

json State::aRefInfo(Ctx& c) {
    const auto key = refKey(c);
    refRecord(key);
    return refView(key);
}

json State::aRefApply(Ctx& c) {
    const auto key = refKey(c);
    // Trimmed and upper-cased to match the codes refRecord makes.
    auto typed = trim(c.text("code"));
    std::transform(typed.begin(), typed.end(), typed.begin(), [](unsigned char ch) { return std::toupper(ch); });
    if (!db["referral"].value("enabled", true))
        throw SimError("ref_off", "کد دعوت فعلاً فعال نیست.");
    auto& mine = refRecord(key);
    if (mine.value("applied", false))
        throw SimError("ref_applied", "کد دعوت روی این گوشی ثبت شده است.");
    if (mine.value("code", "") == typed)
        throw SimError("own_code", "نمیتوانید کد خودتان را وارد کنید.");
    std::string referrer;
    // Codes are unique, as refRecord guarantees, so at most one key matches.
    for (const auto& [k, r] : db["refs"].items())
        if (r.is_object() && r.value("code", "") == typed)
            referrer = k;
    if (referrer.empty())
        throw SimError("bad_ref", "این کد دعوت معتبر نیست.");
    auto& theirs = db["refs"][referrer];
    // The referrer's invites go up by one, and their pending grows by the join amount when join_on
    // is set.
    theirs["invites"] = theirs.value("invites", 0) + 1;
    if (db["referral"].value("join_on", true))
        theirs["pending"] = theirs.value("pending", 0) + db["referral"].value("join", 10000);
    auto& me = db["refs"][key];
    me["applied"] = true;
    me["ref_by"] = referrer;
    // Also stored on the device, where completeOrder reads ref_by to pay commission on that
    // device's first purchase.
    if (!c.deviceId().empty())
        device(c)["ref_by"] = referrer;
    json v = refView(key);
    v["message"] = "کد دعوت ثبت شد.";
    return v;
}

} // namespace tirvex::sim
