// Shared value types of the panel simulator: JSON alias, errors, faults and recorded requests.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tirvex::sim {

using json = nlohmann::ordered_json;

// Read-only member access that answers null for a missing member or a non-object (the const
// operator[] of the JSON library must never see a missing key).
inline const json& nz(const json& o, const std::string& key) {
    static const json null;
    if (!o.is_object())
        return null;
    auto it = o.find(key);
    return it == o.end() ? null : *it;
}

// A refusal of the panel: becomes the envelope {success: false, code, message} with an HTTP status.
struct SimError : std::runtime_error {
    std::string code;
    int status;
    SimError(std::string c, const std::string& message, int httpStatus = 200)
        : std::runtime_error(message), code(std::move(c)), status(httpStatus) {}
};

// Well-known refusal texts, in the panel's own Persian.
namespace msg {
inline constexpr const char* badRequest = "درخواست نامعتبر است.";
inline constexpr const char* unknownAction = "درخواست ناشناخته.";
inline constexpr const char* badMethod = "روش درخواست نامعتبر است.";
inline constexpr const char* wrongCode = "کد اشتراک اشتباه است.";
inline constexpr const char* wrongPassword = "رمز اشتباه است.";
inline constexpr const char* invalidCredential =
    "اعتبار ورود شما دیگر معتبر نیست (ممکن است رمز یا روش ورود تغییر کرده باشد). دوباره وارد شوید.";
inline constexpr const char* kicked = "با این اشتراک روی یک گوشی دیگر وارد شدهاند و این گوشی از حساب خارج شد.";
inline constexpr const char* kickedByApp = "یک گوشی از داخل اپ (گوشی دیگر همان اشتراک) خارج شد";
inline constexpr const char* appBlocked = "این اپ در حال حاضر فعال نیست؛ با پشتیبانی تماس بگیرید.";
inline constexpr const char* accountBlocked = "این حساب مسدود شده است؛ با پشتیبانی تماس بگیرید.";
inline constexpr const char* loginRateLimited = "درخواستهای ورود زیاد بود؛ چند دقیقه بعد دوباره امتحان کنید.";
inline constexpr const char* tooManyAttempts = "تلاشهای زیاد؛ ۱۰ دقیقه بعد دوباره امتحان کنید.";
inline constexpr const char* codeExpired = "کد منقضی شده؛ دوباره درخواست کنید.";
inline constexpr const char* codeWrong = "کد اشتباه است.";
inline constexpr const char* walletLow = "موجودی کیف پول برای این پلن کافی نیست.";
inline constexpr const char* orderNotFound = "فاکتور پیدا نشد.";
inline constexpr const char* planNotFound = "پلن یافت نشد.";
inline constexpr const char* nothingToRestore = "اشتراکی با این مشخصات پیدا نشد";
inline constexpr const char* trialUsed = "این گوشی قبلاً تست رایگان گرفته است. برای ادامه، اشتراک بخرید.";
inline constexpr const char* trialOff = "تست رایگان فعلاً فعال نیست.";
inline constexpr const char* badPhone = "شماره موبایل معتبر نیست (مثلاً 09121234567).";
inline constexpr const char* badEmail = "ایمیل معتبر نیست.";
inline constexpr const char* signInFirst = "اول وارد حساب شوید.";
inline constexpr const char* panelDown = "پنل موقتاً در دسترس نیست.";
inline constexpr const char* unknownError = "خطای نامشخص";
} // namespace msg

// One misbehaviour switched on through the control API.
struct Fault {
    std::string kind{};           // delay | hang | reset | html | not_object | error500 | oversized | wrong_types
    int delayMs = 0;            // delay: wait before answering; hang: longest hold (0 = until released)
    int status = 0;             // html / not_object / error500: HTTP status (defaults 404 / 200 / 500)
    std::string code{};           // error500: envelope code ("error" when empty)
    std::string message{};        // error500: envelope message
    std::string body{};           // html / not_object / error500: the body to send instead of the default
    std::int64_t bytes = 0;     // oversized: total body size (default 8 MiB)
    int times = -1;             // how many requests it still applies to; -1 = until cleared

    json toJson() const;
    static Fault fromJson(const json& j); // throws SimError on a malformed description
};

// A request the panel endpoint received, kept for tests that check what a client sent.
struct RecordedRequest {
    std::int64_t seq = 0;
    std::int64_t at = 0;        // simulator clock, seconds
    std::string method;         // GET or POST
    std::string path;           // as requested, without the query
    std::string query;          // raw query text ("" for POST)
    std::vector<std::pair<std::string, std::string>> params; // query parameters in order
    std::string contentType;
    std::string body;           // raw body bytes as received
    std::string action;         // "" when none could be read
    std::string outcome;        // "ok", the refusal code, or "fault:<kind>"

    json toJson() const;
};

// A verification code the panel "sent" (by SMS or e-mail), revealed to tests and the demo log.
struct SentCode {
    std::string channel;        // sms | recover_phone | recover_email | email
    std::string to;             // phone number or e-mail address
    std::string code;           // six digits
    std::int64_t at = 0;
    std::int64_t expiresAt = 0;
};

} // namespace tirvex::sim
