// BypassData: the split-tunnelling rule set (domains, address ranges, programs kept outside the tunnel).
#pragma once

#include "records/read_rules.h"

namespace tirvex {

struct BypassData {
    QStringList domains;  // domain suffixes routed outside the tunnel
    QStringList cidrs;    // address ranges routed outside the tunnel
    QStringList packages; // program identifiers excluded from the tunnel
    QString rev;          // compared with the payload's bypass revision

    static BypassData fromJson(const Json& map);
    // {domains, cidrs, packages, rev} with the lists as held.
    Json toJson() const;
};

} // namespace tirvex
