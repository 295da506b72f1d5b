// Small helpers of the UI ports.
#include "ui/ui_ports.h"
#include "shell/theme.h"

namespace tirvex {

// Example: "screens/shop/ShopPage.qml" gives "qrc:/qt/qml/Tirvex/screens/shop/ShopPage.qml". No
// check is made that the file exists.
QUrl qmlUrl(const QString& pathInModule) {
    return QUrl(QStringLiteral("qrc:/qt/qml/Tirvex/") + pathInModule);
}

SnackRequest SnackRequest::of(const QString& text, bool error) {
    return error ? SnackRequest{text, QStringLiteral("error"), nc().danger}
                 : SnackRequest{text, QStringLiteral("check_circle"), nc().accent};
}

} // namespace tirvex
