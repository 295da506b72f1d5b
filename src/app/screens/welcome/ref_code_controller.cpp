// Sending an invite code: ref.apply with the trimmed code and the hardware id.
#include "screens/welcome/ref_code_controller.h"
#include "panel/panel_api.h"
#include "tunnel/vpn.h"

#include <QPointer>

namespace tirvex {

namespace {
// Used when the panel's answer carries no message of its own.
QString savedText() { return QStringLiteral("کد دعوت ثبت شد."); }
} // namespace

void RefCodeController::setDeps(const PageDeps& deps) {
    _deps = deps;
    _depsSet = true;
}

// A set given through setDeps before completion wins; otherwise the program's store is used.
void RefCodeController::componentComplete() {
    if (!_depsSet)
        setDeps(PageDeps::standard());
}

void RefCodeController::setSending(bool value) {
    if (_sending == value)
        return;
    _sending = value;
    emit sendingChanged();
}

void RefCodeController::setError(const QString& value) {
    if (_error == value)
        return;
    _error = value;
    emit errorChanged();
}

// The code is taken by value so the coroutine frame keeps its own copy across the suspension.
QCoro::Task<> RefCodeController::_send(QString code) {
    const QString trimmed = code.trimmed();
    // Whitespace-only codes and a second press while one send is under way both return here,
    // before anything changes.
    if (trimmed.isEmpty() || _sending)
        co_return;
    // Turns null if the sheet and its controller are destroyed while the panel call is awaited.
    QPointer<RefCodeController> self(this);
    setSending(true);
    setError({});
    const PanelApi panel = _deps.store ? PanelApi::forStore(*_deps.store) : PanelApi(PanelApi::defaultBase());
    // The hardware id is sent together with the code.
    const QString hw = Vpn::hw();
    try {
        const RefInfo answer = co_await panel.refApply(trimmed, hw);
        if (!self)
            co_return;
        // The sheet closes on this; sending stays on so that nothing can be pressed meanwhile.
        emit applied(answer.message.isEmpty() ? savedText() : answer.message);
    } catch (const ApiException& e) {
        // A panel refusal re-enables sending so the user can correct the code, and shows the
        // panel's message as the error.
        if (self) {
            setSending(false);
            setError(e.message());
        }
    } catch (const std::exception& e) {
        // Any other failure is only logged: the error stays empty and sending is switched off
        // again.
        qWarning("invite code: %s", e.what());
        if (self)
            setSending(false);
    }
}

} // namespace tirvex
