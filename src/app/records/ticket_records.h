// Support ticket records: a ticket with its last message preview and its conversation.
#pragma once

#include "records/read_rules.h"

namespace tirvex {

struct TicketMsg {
    qint64 id = 0;
    QString from; // "staff" for a staff message, anything else the user's
    QString body;
    bool image = false; // the message carries an image
    QString by;         // name of the staff member
    qint64 at = 0;

    static TicketMsg fromJson(const Json& map);
    bool fromStaff() const { return from == QLatin1String("staff"); }
};

// The preview of a ticket's last message.
struct TicketLast {
    QString from;
    QString body;

    static TicketLast fromJson(const Json& map);
    bool fromStaff() const { return from == QLatin1String("staff"); }
};

struct Ticket {
    qint64 id = 0;
    QString subject; // as the user wrote it, not translated
    QString status;  // "closed" or another state
    QString statusLabel;
    QString category = QStringLiteral("other");
    bool unread = false; // a staff answer has not been read
    qint64 updatedAt = 0;
    std::optional<qint64> rating; // the user's rating of the answered ticket
    std::optional<TicketLast> last;
    QList<TicketMsg> messages; // present in single-ticket answers

    static Ticket fromJson(const Json& map);

    bool closed() const { return status == QLatin1String("closed"); }
    // The last answer is the staff's.
    bool lastFromStaff() const { return last && last->fromStaff(); }
    // Preview text of the last message; empty when there is none.
    QString lastBody() const { return last ? last->body : QString(); }
};

} // namespace tirvex
