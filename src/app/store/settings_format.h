// The preference file format: one JSON object of typed values, read leniently so that damage never stops start-up.
#pragma once

#include <QSettings>

namespace tirvex {

// The QSettings format id of the preference file, registered on first use.
QSettings::Format preferenceFormat();

} // namespace tirvex
