// UiKit helpers.
#include "ui/ui_kit.h"
#include "shell/theme.h"
#include "ui/btn_kind.h"
#include "ui/coin_style.h"

#include <QClipboard>
#include <QDirIterator>
#include <QGuiApplication>
#include <QHash>
#include <QQmlEngine>
#include <algorithm>

namespace tirvex {

// Each channel moves the fraction a of its distance to 1.0, so amount 0 keeps the colour and 1
// gives white. Example: red 0.2 with amount 0.5 becomes 0.2 + 0.8 * 0.5 = 0.6. An amount outside
// 0..1 is clamped first.
QColor lighten(const QColor& c, double amount) {
    const double a = std::clamp(amount, 0.0, 1.0);
    return QColor::fromRgbF(float(c.redF() + (1 - c.redF()) * a), float(c.greenF() + (1 - c.greenF()) * a),
                            float(c.blueF() + (1 - c.blueF()) * a), c.alphaF());
}

// Scales the existing alpha rather than replacing it: alpha 0.8 with opacity 0.5 gives 0.4.
QColor withOpacity(const QColor& c, double opacity) {
    QColor out = c;
    out.setAlphaF(float(c.alphaF() * std::clamp(opacity, 0.0, 1.0)));
    return out;
}

UiKit& UiKit::instance() {
    // Built once, on the first call, and never deleted, so the reference stays valid for the rest
    // of the process.
    static UiKit* self = new UiKit;
    return *self;
}

UiKit* UiKit::create(QQmlEngine*, QJSEngine*) {
    // Every engine gets the same object, and CppOwnership keeps the QML engine from deleting it
    // when the engine goes.
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

namespace {
// QML passes a plain int. Any value outside Primary..Success falls back to Primary instead of
// becoming an unnamed BtnKind.
BtnKind kindOf(int k) { return k >= BtnKind::Primary && k <= BtnKind::Success ? BtnKind(k) : BtnKind::Primary; }
} // namespace

QColor UiKit::btnFill(int kind) const { return btnColors(kindOf(kind), nc()).fill; }
QColor UiKit::btnText(int kind) const { return btnColors(kindOf(kind), nc()).text; }
QColor UiKit::btnOutline(int kind) const { return btnColors(kindOf(kind), nc()).outline; }

QVariantMap UiKit::coin(const QString& code) const {
    const CoinStyle s = coinStyleFor(code);
    return {{QStringLiteral("color"), s.color}, {QStringLiteral("glyph"), s.glyph}, {QStringLiteral("mark"), s.mark}};
}

void UiKit::copyText(const QString& text) const {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

QUrl UiKit::findQml(const QString& typeName) const {
    // The cache lives across all calls. A miss is stored too, as an empty URL, so a type that is
    // absent is not searched for again.
    static QHash<QString, QUrl> found;
    if (auto it = found.constFind(typeName); it != found.cend())
        return *it;
    QUrl url;
    const QString root = QStringLiteral(":/qt/qml/Tirvex");
    // Searches the module's resources recursively for a file named exactly typeName.qml. The first
    // match found is used.
    QDirIterator files(root, {typeName + QStringLiteral(".qml")}, QDir::Files, QDirIterator::Subdirectories);
    if (files.hasNext())
        url = QUrl(QStringLiteral("qrc") + files.next());
    found.insert(typeName, url);
    return url;
}

} // namespace tirvex
