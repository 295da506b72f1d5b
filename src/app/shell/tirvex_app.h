// TirvexApp: the root of the screen tree; holds the opened store, picks the first screen, follows the language.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tirvex {

class Store;

class TirvexApp : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString firstPage READ firstPage NOTIFY rebuilt)
    Q_PROPERTY(bool english READ english NOTIFY rebuilt)
    Q_PROPERTY(QString localeName READ localeName NOTIFY rebuilt)
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY rebuilt)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(int generation READ generation NOTIFY rebuilt)

public:
    static TirvexApp& instance();
    static TirvexApp* create(QQmlEngine*, QJSEngine*);

    void setStore(Store* store) { _store = store; }
    Store* store() const { return _store; }

    // "welcome" when nobody is signed in or no payload is cached, else "home".
    QString firstPage() const;
    bool english() const;
    QString localeName() const { return english() ? QStringLiteral("en") : QStringLiteral("fa"); }
    bool rightToLeft() const { return !english(); }
    QString title() const;
    QString version() const;
    // Counts rebuilds of the tree: every language change replaces the whole tree below the root.
    int generation() const { return _generation; }

signals:
    // The language changed: views below the root are thrown away and built again.
    void rebuilt();

private:
    TirvexApp();
    void applyLocale();
    Store* _store = nullptr;
    int _generation = 0;
};

} // namespace tirvex
