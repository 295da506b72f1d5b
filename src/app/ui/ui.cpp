// Ui: forwarding the ports to the UiHost of the tree shown now.
#include "ui/ui.h"
#include "ui/ui_host.h"

#include <QQmlEngine>

namespace tirvex {

Ui::Ui() : _dialogs(*this) {}

Ui& Ui::instance() {
    // This is allocated once and never deleted, so `instance()` stays usable however late it is
    // called, including from a `UiHost` destructor.
    static Ui* self = new Ui;
    return *self;
}

Ui* Ui::create(QQmlEngine*, QJSEngine*) {
    // QML receives the same object C++ uses. C++ ownership keeps the engine from deleting it.
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

// `_host` is a `QPointer`, so this reads null once the host object is destroyed, even if `detach`
// never ran.
UiHost* Ui::host() const { return _host; }

// The last host to attach wins, replacing any earlier one.
void Ui::attach(UiHost* host) { _host = host; }

// `_host` is cleared only when it is this same host. A host from an old tree that is destroyed
// after a newer one attached therefore leaves the newer one in place.
void Ui::detach(UiHost* host) {
    if (_host == host)
        _host = nullptr;
}

// The host is chosen when the call is made; a host that attaches while the coroutine waits does
// not take over this push.
QCoro::Task<QVariant> Ui::push(PageRequest page) {
    const UiResult r = _host ? _host->pushPage(page) : UiResult::none();
    QVariant value = co_await r;
    co_return value;
}

void Ui::pop(const QVariant& result) {
    if (_host)
        _host->popPage(result);
}

void Ui::replaceAll(PageRequest page) {
    if (_host)
        _host->replaceAll(page);
}

int Ui::depth() const { return _host ? _host->depth() : 0; }

QCoro::Task<QVariant> Ui::showCenterModal(ModalRequest request) {
    const UiResult r = _host ? _host->openModal(request) : UiResult::none();
    QVariant value = co_await r;
    co_return value;
}

QCoro::Task<QVariant> Ui::showSheet(SheetRequest request) {
    const UiResult r = _host ? _host->openSheet(request) : UiResult::none();
    QVariant value = co_await r;
    co_return value;
}

// The `UiResult` from the host is dropped, so nothing waits for the sheet's value.
void Ui::openSheet(const QUrl& content, const QVariantMap& properties, bool fitContent) {
    if (_host) {
        SheetRequest r;
        r.content = content;
        r.properties = properties;
        r.fitContent = fitContent;
        _host->openSheet(r);
    }
}

void Ui::showSnack(const SnackRequest& snack) {
    if (_host)
        _host->showSnack(snack);
}

void Ui::hideSnack() {
    if (_host)
        _host->hideSnack();
}

// This counts the host's open modals and sheets, and is 0 when no host is attached.
int Ui::openCount() const { return _host ? _host->openModals() : 0; }

} // namespace tirvex
