// Building and writing BypassData.
#include "records/bypass_data.h"

namespace tirvex {

BypassData BypassData::fromJson(const Json& map) {
    const RecordReader r(map, "BypassData");
    // Field order: domains, cidrs, packages, rev.
    return BypassData{r.textList("domains"), r.textList("cidrs"), r.textList("packages"), r.text("rev")};
}

Json BypassData::toJson() const {
    // Each text is converted to a UTF-8 string in list order. An empty list gives [] rather than
    // null.
    const auto list = [](const QStringList& items) {
        Json a = Json::array();
        for (const QString& s : items)
            a.push_back(s.toStdString());
        return a;
    };
    Json j = Json::object();
    j["domains"] = list(domains);
    j["cidrs"] = list(cidrs);
    j["packages"] = list(packages);
    // rev is written even when empty, so the output always has all four keys.
    j["rev"] = rev.toStdString();
    return j;
}

} // namespace tirvex
