// UiResult: the one-shot value a dialog, sheet or page closes with, awaitable from a coroutine.
#pragma once

#include <QVariant>
#include <coroutine>
#include <memory>

namespace tirvex {

// Copies share one state. The first resolve() wins; later ones are ignored. The waiting coroutine
// resumes on the next turn of the event loop, never inside the click or signal that closed the UI,
// so that whatever the caller does next cannot pull the closing item out from under its own handler.
// An invalid QVariant stands for "none" (dismissed, popped without a value, torn down).
class UiResult {
public:
    UiResult();

    void resolve(const QVariant& value = {}) const;
    bool done() const { return _s->done; }
    QVariant value() const { return _s->value; }

    // Awaiting yields the value.
    bool await_ready() const noexcept { return _s->done; }
    void await_suspend(std::coroutine_handle<> h) const noexcept { _s->waiter = h; }
    QVariant await_resume() const { return _s->value; }

    bool sameAs(const UiResult& other) const { return _s == other._s; }

    // A result that is already resolved with none (the UI could not be shown).
    static UiResult none();

private:
    struct State {
        bool done = false;
        QVariant value;
        std::coroutine_handle<> waiter;
    };
    std::shared_ptr<State> _s;
};

} // namespace tirvex
