// The TUN slot: which of four adapter names and addresses the next connection attempt uses.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tirvex {

// The adapter of one slot: "TirvexVPN" or "TirvexVPN-2".."-4", 172.29.183.(4n+1), prefix 30.
struct TunAdapter {
    QString name;
    QString address; // without the prefix length

    static TunAdapter forSlot(int slot);
    // The address of every slot, in slot order.
    static QStringList allAddresses();
};

// The slot, kept in memory for the life of the process and in the file "tun.slot" so that the
// choice survives a restart.
class TunSlot {
public:
    // The slot file lives in `folder`.
    explicit TunSlot(QString folder);

    // The process-wide slot in the data folder.
    static TunSlot& process();

    // 0..3; read from the file on first use (a missing or unreadable file gives 0).
    int slot();
    QString tunName() { return TunAdapter::forSlot(slot()).name; }
    QString tunIp() { return TunAdapter::forSlot(slot()).address; }
    TunAdapter adapter() { return TunAdapter::forSlot(slot()); }

    // Moves to the next slot (3 wraps to 0) and stores it; a failed write is ignored.
    void nextSlot();

    // The file's path.
    QString filePath() const;

private:
    QString _folder;
    std::optional<int> _slot;
};

} // namespace tirvex
