// TirvexColors: the palette every screen reads through the theme accessor nc.
#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tirvex {

// There are only two values, and forBrightness treats anything that is not Dark as Light.
enum class Brightness { Dark, Light };

// A value type for QML in which each property reads a public field directly and is CONSTANT. A
// palette is therefore replaced as a whole, and views get no change signal for a single colour.
class TirvexColors {
    Q_GADGET
    QML_VALUE_TYPE(tirvexColors)
    Q_PROPERTY(QColor bg MEMBER bg CONSTANT)
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
    Q_PROPERTY(QColor field MEMBER field CONSTANT)
    Q_PROPERTY(QColor raised MEMBER raised CONSTANT)
    Q_PROPERTY(QColor border MEMBER border CONSTANT)
    Q_PROPERTY(QColor text MEMBER text CONSTANT)
    Q_PROPERTY(QColor textMuted MEMBER textMuted CONSTANT)
    Q_PROPERTY(QColor textFaint MEMBER textFaint CONSTANT)
    Q_PROPERTY(QColor accent MEMBER accent CONSTANT)
    Q_PROPERTY(QColor accentDeep MEMBER accentDeep CONSTANT)
    Q_PROPERTY(QColor accentSoft MEMBER accentSoft CONSTANT)
    Q_PROPERTY(QColor onAccent MEMBER onAccent CONSTANT)
    Q_PROPERTY(QColor danger MEMBER danger CONSTANT)
    Q_PROPERTY(QColor warning MEMBER warning CONSTANT)
    Q_PROPERTY(QColor success MEMBER success CONSTANT)
    Q_PROPERTY(QColor info MEMBER info CONSTANT)

public:
    // Default-constructed colours are invalid until forBrightness fills all sixteen.
    QColor bg, surface, field, raised, border, text, textMuted, textFaint;
    QColor accent, accentDeep, accentSoft, onAccent, danger, warning, success, info;

    static TirvexColors forBrightness(Brightness b);
    static TirvexColors dark() { return forBrightness(Brightness::Dark); }
    static TirvexColors light() { return forBrightness(Brightness::Light); }

    // Two palettes are equal only when all sixteen colours match, compared field by field.
    bool operator==(const TirvexColors&) const = default;
};

} // namespace tirvex
