// tr: translates a shown text to the language in force (Persian texts pass unchanged under Persian).
// Inside QObject subclasses call it as tirvex::tr(...): QObject::tr would otherwise hide it.
#pragma once

#include <QString>

namespace tirvex {

QString tr(const QString& text);

} // namespace tirvex
