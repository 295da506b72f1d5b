// Pure text rules of the platform layer: tool arguments, command texts and output parsing, kept free
// of side effects so that the Windows rules are tested on every platform.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>
#include <utility>
#include <vector>

namespace tirvex::platform_text {

// Device identity ------------------------------------------------------------------------------

// "w" + the identifier's ASCII letters and digits, cut to 64 characters in all. An empty
// identifier is replaced by the fallback first.
QString deviceId(const QString& machineId, const QString& fallback);

// Arguments of "reg" that read the machine identifier.
QStringList winMachineGuidArgs();
// The identifier in the output of that query: the first line ending in 32 to 40 hexadecimal
// digits and dashes; empty when there is none.
QString winMachineGuid(const QString& regOutput);
// "Windows 10" or "Windows 11" from a version text such as "10.0.22631" (build 22000 and later
// is Windows 11; no build number counts as 0).
QString windowsName(const QString& versionText);
// The content of /etc/machine-id (or the D-Bus copy): the trimmed first line when it is 32
// hexadecimal digits, else empty.
QString linuxMachineId(const QByteArray& fileContent);

// Ping -----------------------------------------------------------------------------------------

QStringList winPingArgs(const QString& host);
QStringList linuxPingArgs(const QString& host);
// Milliseconds from Windows ping output: the first number after "=" or "<" followed by "ms".
std::optional<int> winPingMs(const QString& output);
// Milliseconds from iputils ping output ("time=0.412 ms"), rounded; none without a reply line.
std::optional<int> linuxPingMs(const QString& output);

// Image picker ---------------------------------------------------------------------------------

QStringList winPickImageArgs();
// The largest image file accepted, in bytes (6 MiB).
constexpr qint64 kMaxImageBytes = 6 * 1024 * 1024;

// Links ----------------------------------------------------------------------------------------

// The link as a URL when it may be handed to the system: only https and http links with a host,
// and tg links. Anything else (file:, UNC paths, relative links, other schemes) gives none.
std::optional<QUrl> openableLink(const QString& link);
// Arguments of "rundll32" that open a link with its registered handler.
QStringList winOpenLinkArgs(const QString& link);

// Cores and adapter addresses --------------------------------------------------------------------

// Arguments of "taskkill" that end every core process by image name.
QStringList winTaskkillArgs(const QString& coreExe, const QString& xrayExe);
// The PowerShell command that removes the given addresses from both policy stores.
QString winRemoveAddressesCommand(const QStringList& addresses);
QStringList winRemoveAddressesArgs(const QStringList& addresses);
// From the output of "ip -o -4 addr show": every (device, address/prefix) that carries one of
// the given addresses, in output order.
std::vector<std::pair<QString, QString>> linuxAddressesOnDevices(const QString& ipOutput,
                                                                 const QStringList& addresses);
// Whether a process is a core of this program: its name is one of the core names and one of its
// arguments lies in (or is) the data folder.
bool linuxIsOwnCore(const QString& processName, const QStringList& arguments, const QStringList& coreNames,
                    const QString& dataFolder);

} // namespace tirvex::platform_text
