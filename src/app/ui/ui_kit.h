// UiKit: the helpers the shared QML pieces call (button colours, coin choice, colour mixing).
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tirvex {

// A colour moved towards white by amount (0..1), alpha kept.
QColor lighten(const QColor& c, double amount);
// The colour with its alpha multiplied by opacity (0..1).
QColor withOpacity(const QColor& c, double opacity);

class UiKit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static UiKit& instance();
    static UiKit* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE QColor btnFill(int kind) const;
    Q_INVOKABLE QColor btnText(int kind) const;
    Q_INVOKABLE QColor btnOutline(int kind) const;
    // {color, glyph, mark} of a currency code.
    Q_INVOKABLE QVariantMap coin(const QString& code) const;
    Q_INVOKABLE QColor lighten(const QColor& c, double amount) const { return tirvex::lighten(c, amount); }
    Q_INVOKABLE QColor withOpacity(const QColor& c, double opacity) const { return tirvex::withOpacity(c, opacity); }

    // Puts a text on the clipboard.
    Q_INVOKABLE void copyText(const QString& text) const;
    // The module's QML file of a type (by file name), or an empty URL when the program has none.
    Q_INVOKABLE QUrl findQml(const QString& typeName) const;
    Q_INVOKABLE bool hasQml(const QString& typeName) const { return !findQml(typeName).isEmpty(); }

private:
    UiKit() = default;
};

} // namespace tirvex
