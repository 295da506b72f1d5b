// Login links: a link carrying a subscription code in its "c" parameter opens the login page.
#pragma once

#include <QString>
#include <functional>

namespace tirvex {

class Store;

// Lower-cases the code and keeps only a to z and 0 to 9, so that "AB-12 cd" equals "ab12cd".
QString normalizeCode(const QString& code);

// The code of a login link: its "c" query parameter, or empty when the link cannot be read.
QString loginLinkCode(const QString& link);

// Handles one link: nothing when the code is empty or names the account already signed in;
// otherwise asks openLogin to push the login page pre-filled with the code as given.
// openLogin returns false when there is no navigator yet (the link is then dropped).
void openLoginLink(const Store& store, const QString& link, const std::function<bool(const QString& code)>& openLogin);

} // namespace tirvex
