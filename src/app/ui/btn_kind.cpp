// Fill, text and outline colours of each button kind.
#include "ui/btn_kind.h"

namespace tirvex {

BtnColors btnColors(BtnKind kind, const TirvexColors& c) {
    switch (kind) {
    case BtnKind::Secondary:
        return {c.field, c.text, c.border};
    case BtnKind::Danger:
        return {c.danger, QColor(Qt::white), QColor(Qt::transparent)};
    case BtnKind::Success:
        return {c.success, QColor::fromRgba(0xFF02210F), QColor(Qt::transparent)};
    case BtnKind::Primary:
        break;
    }
    return {c.accent, c.onAccent, QColor(Qt::transparent)};
}

} // namespace tirvex
