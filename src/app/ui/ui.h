// Ui: the process-wide entrance to the user interface. It implements every port by handing the
// work to the UiHost of the screen tree shown now, so controllers keep one stable object across
// language rebuilds; with no tree shown, pages and modals complete with none at once.
#pragma once

#include "ui/dialogs.h"
#include "ui/ui_ports.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tirvex {

class UiHost;

class Ui : public QObject, public NavigatorPort, public ModalPort, public SnackPort {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static Ui& instance();
    static Ui* create(QQmlEngine*, QJSEngine*);

    // The ports of the real interface, and dialogs built on them.
    UiPorts ports() { return {this, this, this}; }
    Dialogs& dialogs() { return _dialogs; }

    QCoro::Task<QVariant> push(PageRequest page) override;
    void pop(const QVariant& result = {}) override;
    void replaceAll(PageRequest page) override;
    int depth() const override;

    QCoro::Task<QVariant> showCenterModal(ModalRequest request) override;
    QCoro::Task<QVariant> showSheet(SheetRequest request) override;
    int openCount() const override;

    void showSnack(const SnackRequest& snack) override;
    void hideSnack() override;

    // For views: pop the top page with a result, show the standard bar.
    Q_INVOKABLE void popPage(const QVariant& result = {}) { pop(result); }
    Q_INVOKABLE void snack(const QString& text, bool error = false) { showSnack(SnackRequest::of(text, error)); }
    // Opens a sheet from a view when nobody waits for its value.
    Q_INVOKABLE void openSheet(const QUrl& content, const QVariantMap& properties, bool fitContent);

    void attach(UiHost* host);
    void detach(UiHost* host);
    UiHost* host() const;

private:
    Ui();
    QPointer<UiHost> _host;
    Dialogs _dialogs;
};

} // namespace tirvex
