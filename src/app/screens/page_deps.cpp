// The program's page dependencies, or those a test installed.
#include "screens/page_deps.h"
#include "shell/tirvex_app.h"
#include "ui/ui.h"

namespace tirvex {

namespace {
// The set a test installed; when empty, standard() builds the program's own set on each call.
std::optional<PageDeps>& installed() {
    static std::optional<PageDeps> deps;
    return deps;
}
} // namespace

// Controllers call this when they complete without setDeps, so an installed set reaches every
// controller completed after install().
PageDeps PageDeps::standard() {
    if (installed())
        return *installed();
    Ui& ui = Ui::instance();
    // The store comes from the application object; the dialogs pointer refers into the Ui
    // singleton.
    return PageDeps{TirvexApp::instance().store(), ui.ports(), &ui.dialogs()};
}

// The parameter keys match the controllers' QML properties, e.g. autoConnect here, prefill and
// emailOffered for LoginController, autoRestore and notice for WelcomeController.
PageRequest homePageRequest(bool autoConnect) {
    return {qmlUrl(QStringLiteral("screens/home/HomePage.qml")), {{QStringLiteral("autoConnect"), autoConnect}}};
}

PageRequest loginPageRequest(const QString& prefill, bool emailOffered) {
    return {qmlUrl(QStringLiteral("screens/login/LoginPage.qml")),
            {{QStringLiteral("prefill"), prefill}, {QStringLiteral("emailOffered"), emailOffered}}};
}

PageRequest welcomePageRequest(bool autoRestore, const QString& notice) {
    return {qmlUrl(QStringLiteral("screens/welcome/WelcomePage.qml")),
            {{QStringLiteral("autoRestore"), autoRestore}, {QStringLiteral("notice"), notice}}};
}

// Passing std::nullopt returns later controllers to the program's set; controllers already
// completed keep the copy they took.
void PageDeps::install(std::optional<PageDeps> deps) { installed() = std::move(deps); }

} // namespace tirvex
