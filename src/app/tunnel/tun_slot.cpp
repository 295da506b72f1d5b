// The TUN slot and its file.
#include "tunnel/tun_slot.h"

#include "tunnel/xray_config_text.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace tirvex {

TunAdapter TunAdapter::forSlot(int slot) {
    const int n = slot & 3;
    return TunAdapter{n == 0 ? QStringLiteral("TirvexVPN") : QStringLiteral("TirvexVPN-%1").arg(n + 1),
                      QStringLiteral("172.29.183.%1").arg(4 * n + 1)};
}

QStringList TunAdapter::allAddresses() {
    QStringList all;
    for (int n = 0; n < 4; ++n)
        all << forSlot(n).address;
    return all;
}

TunSlot::TunSlot(QString folder) : _folder(std::move(folder)) {}

QString TunSlot::filePath() const { return QDir(_folder).filePath(QStringLiteral("tun.slot")); }

// The file is read only once per object; "7" parses and masks to 3, and unparseable text gives 0.
int TunSlot::slot() {
    if (!_slot) {
        QFile file(filePath());
        int value = 0;
        if (file.open(QIODevice::ReadOnly)) {
            const auto parsed = xray_detail::parseDecimal(QString::fromUtf8(file.readAll()).trimmed());
            value = parsed ? static_cast<int>(*parsed & 3) : 0;
        }
        _slot = value;
    }
    return *_slot;
}

void TunSlot::nextSlot() {
    // Memory is updated before the write, so a failed write still moves this process to the next
    // slot; QSaveFile replaces the file only on commit.
    _slot = (slot() + 1) % 4;
    QSaveFile file(filePath());
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QByteArray::number(*_slot));
        file.commit();
    }
}

} // namespace tirvex
