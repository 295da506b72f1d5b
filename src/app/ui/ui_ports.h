// The ports through which controllers reach the user interface: pages, modals, sheets, snack bars.
// Controllers await them; tests hand controllers fakes of these interfaces and need no QML.
#pragma once

#include <QColor>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <qcoro/qcorotask.h>

namespace tirvex {

// A QML file of the Tirvex module by its path inside the module ("screens/shop/ShopPage.qml").
QUrl qmlUrl(const QString& pathInModule);

// How a centred modal enters and dims the page.
struct ModalStyle {
    double barrierOpacity = 0.55;
    QString barrierLabel = QStringLiteral("modal");
    int durationMs = 220;
    double scaleFrom = 0.9;

    // Every dialog: 55 % black, 220 ms, from 0.9.
    static ModalStyle standard() { return {}; }
    // The subscriptions list: 35 % black labelled "subs", 240 ms, from 0.92.
    static ModalStyle subscriptions() { return {0.35, QStringLiteral("subs"), 240, 0.92}; }
};

// Content of a modal, a sheet or a page: a QML component and its initial properties. The content
// closes its modal, sheet or page with a value by emitting `signal done(var result)`.
struct ModalRequest {
    QUrl content;
    QVariantMap properties;
    bool dismissible = true;
    ModalStyle style;
};

struct SheetRequest {
    QUrl content;
    QVariantMap properties;
    // Fractions of the screen height: where the sheet opens and how far it can be dragged.
    double initialFraction = 0.5;
    double minFraction = 0.25;
    double maxFraction = 0.94;
    // As tall as its content (up to maxFraction); the fractions above then only bound it.
    bool fitContent = false;
    bool dismissible = true;
};

struct PageRequest {
    QUrl page;
    QVariantMap properties;
};

struct SnackRequest {
    QString text;
    QString icon;     // icon ligature; empty: no icon
    QColor iconColor; // invalid: the text colour

    // The bar every page uses: a check mark in the accent colour, or the error mark in danger.
    static SnackRequest of(const QString& text, bool error = false);
};

class NavigatorPort {
public:
    virtual ~NavigatorPort() = default;
    // Pushes a page; completes with the value it is popped with (none when popped without one,
    // when the stack is replaced or when the tree is rebuilt).
    virtual QCoro::Task<QVariant> push(PageRequest page) = 0;
    // Pops the top page, which completes its push with result. The first page is never popped.
    virtual void pop(const QVariant& result = {}) = 0;
    // Replaces the whole stack by one page.
    virtual void replaceAll(PageRequest page) = 0;
    virtual int depth() const = 0;
};

class ModalPort {
public:
    virtual ~ModalPort() = default;
    // Shows content centred over the current page; completes with the value it closes with, or
    // none when dismissed (a tap on the dimmed area, only when dismissible) or torn down.
    virtual QCoro::Task<QVariant> showCenterModal(ModalRequest request) = 0;
    // A modal bottom sheet; completes like showCenterModal (dragging it away dismisses it).
    virtual QCoro::Task<QVariant> showSheet(SheetRequest request) = 0;
    // Centred modals and sheets open now.
    virtual int openCount() const { return 0; }
};

class SnackPort {
public:
    virtual ~SnackPort() = default;
    // Hides the bar shown now, if any, and shows this one.
    virtual void showSnack(const SnackRequest& snack) = 0;
    virtual void hideSnack() = 0;
};

// What a page controller is given.
struct UiPorts {
    NavigatorPort* navigator = nullptr;
    ModalPort* modals = nullptr;
    SnackPort* snacks = nullptr;
};

} // namespace tirvex
