// DoneRelay: receives a QML content item's `done(var result)` signal and hands it to a callback.
#pragma once

#include <QObject>
#include <QVariant>
#include <functional>

namespace tirvex {

class DoneRelay : public QObject {
    Q_OBJECT
public:
    DoneRelay(QObject* parent, std::function<void(const QVariant&)> callback)
        : QObject(parent), _callback(std::move(callback)) {}

public slots:
    void fire(const QVariant& value) {
        if (_callback)
            _callback(value);
    }
    void fireNone() { fire(QVariant()); }

private:
    std::function<void(const QVariant&)> _callback;
};

} // namespace tirvex
