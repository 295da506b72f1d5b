// Fmt: the formatting helpers for QML views (numbers arrive from QML as doubles).
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tirvex {

class Fmt : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static Fmt* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE QString faDigits(const QVariant& value) const;
    Q_INVOKABLE QString latinDigits(const QString& text) const;
    Q_INVOKABLE QString humanBytes(double bytes) const;
    Q_INVOKABLE QString money(double amount) const;
    Q_INVOKABLE QString faWords(double amount) const;
    Q_INVOKABLE QString durationLabel(double seconds) const;
    Q_INVOKABLE QString cardGroups(const QString& text) const;
    Q_INVOKABLE QString flagFor(const QString& location, const QString& title) const;
    Q_INVOKABLE bool isNewerVersion(const QString& version) const;
    // The amount-field formatter's text for what the user typed (the caret goes to the end).
    Q_INVOKABLE QString amountText(const QString& typed) const;

private:
    explicit Fmt(QObject* parent = nullptr) : QObject(parent) {}
};

} // namespace tirvex
