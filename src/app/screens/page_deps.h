// PageDeps: what a page controller works with (the store, the UI ports, the dialogs), handed over
// in one piece so that tests can give a controller a temporary store and fake ports.
#pragma once

#include "ui/ui_ports.h"

#include <QString>
#include <optional>

namespace tirvex {

class Dialogs;
class Store;

struct PageDeps {
    Store* store = nullptr;
    UiPorts ports;
    Dialogs* dialogs = nullptr;

    // The program's: the store opened at start-up, the real UI ports and their dialogs; or, while
    // a test has installed its own, those.
    static PageDeps standard();
    // Tests: the dependencies every controller completed from now on takes (none: the program's).
    static void install(std::optional<PageDeps> deps);
};

// The pages the sign-in screens lead to, with their parameters.
// The home page; auto-connect starts the tunnel once it is shown.
PageRequest homePageRequest(bool autoConnect);
// The login page; a non-empty prefill is signed in with at once.
PageRequest loginPageRequest(const QString& prefill, bool emailOffered);
// The welcome page; a notice is shown at once and suppresses the silent restore.
PageRequest welcomePageRequest(bool autoRestore, const QString& notice = {});

} // namespace tirvex
