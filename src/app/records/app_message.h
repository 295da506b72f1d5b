// AppMessage: one inbox message, as the panel sends it and as the inbox cache stores it.
#pragma once

#include "records/read_rules.h"

namespace tirvex {

struct AppMessage {
    QString key; // unique id; hiding and read marks refer to it
    QString title;
    QString body;
    qint64 at = 0; // seconds since the Unix epoch

    static AppMessage fromJson(const Json& map);
    // {key, title, body, at} with the values as held (the texts already translated).
    Json toJson() const;
};

} // namespace tirvex
