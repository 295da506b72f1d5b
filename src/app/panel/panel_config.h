// Where the panel is and which certificates it may present: the built-in address, the development
// overrides from the environment, and the TLS configuration every panel request uses.
#pragma once

#include <QSslConfiguration>
#include <QString>

namespace tirvex {

// TIRVEX_PANEL_URL, when set and not blank, else the given built-in address (not normalised).
QString panelBaseOverride(const QString& builtIn);

// The system's trusted certificates, plus the PEM file named by TIRVEX_PANEL_CA when set (a local
// test panel with its own authority). Peers are always verified; nothing here turns that off.
QSslConfiguration panelTlsConfiguration();

} // namespace tirvex
