// Shared pieces of the tunnel runtime tests: free loopback ports and stand-in cores started by hand.
#pragma once

#include <QProcess>
#include <QString>
#include <memory>

namespace tirvex::test {

// A loopback TCP port that nothing listens on at the moment.
quint16 freePort();
// Path of a stand-in core executable ("tirvex-core" or "tirvex-xray") in the build.
QString standInPath(const QString& name);
// Writes a minimal sing-box document for `port` and `secret` into dataDir and starts the stand-in
// core on it with the given misbehaviour.
std::unique_ptr<QProcess> startStandInCore(const QString& dataDir, quint16 port, const QString& secret,
                                           const QByteArray& behaviour = {});

} // namespace tirvex::test
