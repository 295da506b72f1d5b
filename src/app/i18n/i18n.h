// I18n: the process-wide language state (English switch, change counter, plan-name table).
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <utility>
#include <vector>

class QQmlEngine;
class QJSEngine;

namespace tirvex {

class I18n : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool english READ english NOTIFY changed)
    Q_PROPERTY(int changeCount READ changeCount NOTIFY changed)

public:
    using PlanNames = std::vector<std::pair<QString, QString>>;

    static I18n& instance();
    static I18n* create(QQmlEngine*, QJSEngine*);

    bool english() const { return _english; }
    int changeCount() const { return _changed; }
    const PlanNames& planNames() const { return _planNames; }

    // Switches the language; announces the change only when the value really changes.
    void set(bool english);
    // Replaces the plan-name table: empty keys or values dropped, longest Persian name first.
    void setPlanNames(const std::vector<std::pair<QString, QString>>& map);

    // tr for QML views.
    Q_INVOKABLE QString tr(const QString& text) const;

signals:
    void changed();

private:
    explicit I18n(QObject* parent = nullptr) : QObject(parent) {}
    bool _english = false;
    int _changed = 0;
    PlanNames _planNames;
};

} // namespace tirvex
