// Building and writing AppMessage.
#include "records/app_message.h"

namespace tirvex {

AppMessage AppMessage::fromJson(const Json& map) {
    const RecordReader r(map, "AppMessage");
    // The braces follow the struct's field order: key, title, body, at.
    return AppMessage{r.text("key"), r.translated("title"), r.translated("body"), r.integer("at")};
}

Json AppMessage::toJson() const {
    Json j = Json::object();
    // toStdString gives UTF-8, so non-Latin titles and bodies keep their text.
    j["key"] = key.toStdString();
    j["title"] = title.toStdString();
    j["body"] = body.toStdString();
    j["at"] = at;
    return j;
}

} // namespace tirvex
