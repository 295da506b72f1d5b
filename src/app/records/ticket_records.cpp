// Building Ticket, TicketLast and TicketMsg.
#include "records/ticket_records.h"

namespace tirvex {

// The body is translated here, while TicketLast keeps its body as sent.
TicketMsg TicketMsg::fromJson(const Json& map) {
    const RecordReader r(map, "TicketMsg");
    TicketMsg m;
    m.id = r.integer("id");
    m.from = r.text("from");
    m.body = r.translated("body");
    m.image = r.flag("image");
    m.by = r.text("by");
    m.at = r.integer("at");
    return m;
}

TicketLast TicketLast::fromJson(const Json& map) {
    const RecordReader r(map, "TicketLast");
    return TicketLast{r.text("from"), r.text("body")};
}

Ticket Ticket::fromJson(const Json& map) {
    const RecordReader r(map, "Ticket");
    Ticket t;
    t.id = r.integer("id");
    t.subject = r.text("subject");
    t.status = r.text("status");
    t.statusLabel = r.translated("status_label");
    // An absent or empty category keeps the default "other", so category is never empty.
    if (QString category = r.text("category"); !category.isEmpty())
        t.category = category;
    t.unread = r.flag("unread");
    t.updatedAt = r.integer("updated_at");
    // A null or missing rating stays none. A numeric rating is truncated (4.7 gives 4), and a
    // string rating throws RecordError, which fails the ticket.
    if (const Json* rating = r.find("rating"))
        t.rating = rules::numberAsInteger(*rating, "Ticket.rating");
    // A last member that is not an object is dropped silently rather than failing the ticket.
    t.last = r.optObject<TicketLast>("last");
    t.messages = r.list<TicketMsg>("messages");
    return t;
}

} // namespace tirvex
