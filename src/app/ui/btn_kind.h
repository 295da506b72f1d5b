// BtnKind: the four button styles and the fill, text and outline colours of each.
#pragma once

#include "shell/tirvex_colors.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tirvex {

namespace btn_kind {
Q_NAMESPACE
QML_NAMED_ELEMENT(BtnKind)
enum Kind { Primary, Secondary, Danger, Success };
Q_ENUM_NS(Kind)
} // namespace btn_kind

using BtnKind = btn_kind::Kind;

struct BtnColors {
    QColor fill;
    QColor text;
    QColor outline; // fully transparent: no outline
};

BtnColors btnColors(BtnKind kind, const TirvexColors& c);

} // namespace tirvex
