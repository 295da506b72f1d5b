// UiResult: resolving and resuming the waiter from the event loop.
#include "ui/ui_result.h"

#include <QCoreApplication>
#include <QTimer>

namespace tirvex {

UiResult::UiResult() : _s(std::make_shared<State>()) {}

void UiResult::resolve(const QVariant& value) const {
    if (_s->done)
        return;
    _s->done = true;
    _s->value = value;
    if (const std::coroutine_handle<> h = std::exchange(_s->waiter, {}))
        QTimer::singleShot(0, QCoreApplication::instance(), [h] { h.resume(); });
}

UiResult UiResult::none() {
    UiResult r;
    r.resolve();
    return r;
}

} // namespace tirvex
