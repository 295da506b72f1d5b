// UiHost: pages on the navigator, modals and sheets on the overlay layer, the snack bar.
#include "ui/ui_host.h"
#include "ui/done_relay.h"
#include "ui/ui.h"

#include <QMetaMethod>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <algorithm>

namespace tirvex {

// The signal is looked up by its normalised signature, so a QML `signal done(var result)` matches.
// An item without it gets no connection and the function returns false.
bool onDone(QObject* content, QObject* context, std::function<void(const QVariant&)> callback) {
    const QMetaObject* mo = content->metaObject();
    const int index = mo->indexOfSignal("done(QVariant)");
    if (index < 0)
        return false;
    // The relay is a child of `context`, so it is deleted with `context` and the callback stops
    // with it.
    auto* relay = new DoneRelay(context, std::move(callback));
    // Connecting through `QMetaMethod` lets a signal found only at run time reach the relay's
    // `fire` slot.
    const QMetaMethod slot = relay->metaObject()->method(relay->metaObject()->indexOfSlot("fire(QVariant)"));
    QObject::connect(content, mo->method(index), relay, slot);
    return true;
}

UiHost::UiHost(QObject* parent) : QObject(parent) {}

// Detaching first stops `Ui` from forwarding further calls to an object being torn down.
UiHost::~UiHost() {
    Ui::instance().detach(this);
    // Whatever still waits on a page learns that it is gone.
    for (PageEntry& p : _pages)
        p.result.resolve();
    // Frames go with this object, after its own connections are gone: settle their results here.
    for (UiResult& r : _modalResults)
        r.resolve();
}

// Attaching after the QML properties (navigator, overlay, snack bar) have been assigned means a
// newly built tree's host takes over from the previous one.
void UiHost::componentComplete() { Ui::instance().attach(this); }

void UiHost::setNavigator(QQuickItem* item) {
    if (_navigator == item)
        return;
    _navigator = item;
    emit navigatorChanged();
}

void UiHost::setOverlay(QQuickItem* item) {
    if (_overlay == item)
        return;
    _overlay = item;
    emit overlayChanged();
}

void UiHost::setSnackBar(QQuickItem* item) {
    if (_snackBar == item)
        return;
    _snackBar = item;
    emit snackBarChanged();
}

// Returns null when there is no engine, when loading fails, or when the object is not a
// `QQuickItem`. On success `owner` becomes the item's `QObject` parent; the visual parent is left
// to the caller.
QQuickItem* UiHost::createItem(const QUrl& url, const QVariantMap& properties, QObject* owner) {
    QQmlEngine* engine = qmlEngine(this);
    if (!engine)
        return nullptr;
    QQmlComponent component(engine, url);
    if (component.isError()) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    // Falls back to the engine's root context when this object has no context of its own.
    QQmlContext* context = qmlContext(this) ? qmlContext(this) : engine->rootContext();
    QObject* obj = component.createWithInitialProperties(properties, context);
    auto* item = qobject_cast<QQuickItem*>(obj);
    if (!item) {
        if (component.isError())
            qWarning().noquote() << component.errorString();
        else if (obj)
            qWarning().noquote() << url.toString() << "is not a visual item";
        // A created object that is not a visual item is deleted here, so a failure leaves nothing
        // behind.
        delete obj;
        return nullptr;
    }
    item->setParent(owner);
    return item;
}

// --- pages -------------------------------------------------------------------------------------

void UiHost::trackPage(QQuickItem* item, UiResult result) {
    // The item is held through a `QPointer`, so an entry whose page was destroyed reads as null
    // rather than dangling.
    _pages.push_back({item, result});
    // A page destroyed without being popped completes its push with an empty value. If `popPage`
    // already resolved it, `resolvePage` finds no entry and does nothing.
    connect(item, &QObject::destroyed, this, [this, item] { resolvePage(item, {}); });
    // The page is also the relay's context, so the `done` connection dies with the page.
    onDone(item, item, [this, item](const QVariant& v) {
        // A page that closes itself: only the top page can be popped.
        if (!_pages.empty() && _pages.back().item == item)
            popPage(v);
    });
}

// The result is copied and the entry erased before resolving. Code resumed by `resolve` therefore
// sees the page gone, and a later `destroyed` signal finds nothing, so each page resolves at most
// once.
void UiHost::resolvePage(QQuickItem* item, const QVariant& value) {
    auto it = std::find_if(_pages.begin(), _pages.end(), [item](const PageEntry& p) { return p.item == item; });
    if (it == _pages.end())
        return;
    UiResult r = it->result;
    _pages.erase(it);
    r.resolve(value);
}

UiResult UiHost::pushPage(const PageRequest& page) {
    if (!_navigator)
        return UiResult::none();
    QQmlEngine* engine = qmlEngine(this);
    // The component is first parented to this object, so every failure path below can delete it
    // explicitly.
    auto* component = new QQmlComponent(engine, page.page, this);
    if (component->isError()) {
        qWarning().noquote() << component->errorString();
        delete component;
        return UiResult::none();
    }
    QVariant ret;
    // This relies on the navigator's QML `pushPage(component, properties)` returning the new page
    // item; anything else counts as failure.
    QMetaObject::invokeMethod(_navigator, "pushPage", Q_RETURN_ARG(QVariant, ret),
                              Q_ARG(QVariant, QVariant::fromValue(component)), Q_ARG(QVariant, page.properties));
    auto* item = qobject_cast<QQuickItem*>(ret.value<QObject*>());
    if (!item) {
        delete component;
        return UiResult::none();
    }
    component->setParent(item); // the component goes with the page
    UiResult result;
    trackPage(item, result);
    return result;
}

void UiHost::popPage(const QVariant& result) {
    // The bottom page is never popped; with a depth of 1 or less the result is dropped and nothing
    // moves.
    if (!_navigator || depth() <= 1)
        return;
    QVariant ret;
    QMetaObject::invokeMethod(_navigator, "topPage", Q_RETURN_ARG(QVariant, ret));
    auto* top = qobject_cast<QQuickItem*>(ret.value<QObject*>());
    // The value reaches the waiting push at once; the page itself leaves with its transition.
    if (top)
        resolvePage(top, result);
    // The navigator is asked to pop even if `topPage` returned no item.
    QMetaObject::invokeMethod(_navigator, "popPage");
}

void UiHost::replaceAll(const PageRequest& page) {
    if (!_navigator)
        return;
    QQmlEngine* engine = qmlEngine(this);
    auto* component = new QQmlComponent(engine, page.page, this);
    if (component->isError()) {
        qWarning().noquote() << component->errorString();
        delete component;
        return;
    }
    // Pages that go away complete their pushes with none.
    std::vector<PageEntry> gone;
    // Swapping empties `_pages` before any result is resolved. The `destroyed` handlers of the old
    // pages then find no entries, and nothing resolves twice.
    gone.swap(_pages);
    for (PageEntry& p : gone)
        p.result.resolve();
    QVariant ret;
    // The new root page is not tracked, because no push waits on it.
    QMetaObject::invokeMethod(_navigator, "replaceAllPages", Q_RETURN_ARG(QVariant, ret),
                              Q_ARG(QVariant, QVariant::fromValue(component)), Q_ARG(QVariant, page.properties));
    if (auto* item = qobject_cast<QQuickItem*>(ret.value<QObject*>()))
        component->setParent(item);
    else
        delete component;
}

// This reads the navigator's QML `depth` property and is 0 when there is no navigator.
int UiHost::depth() const { return _navigator ? _navigator->property("depth").toInt() : 0; }

// --- modals and sheets ---------------------------------------------------------------------------

UiResult UiHost::openFrame(const QString& frameFile, const QVariantMap& frameProperties, const QUrl& content,
                           const QVariantMap& contentProperties) {
    // Both modals and sheets come through here. Without an overlay, or if either item fails to
    // build, the caller gets `UiResult::none()`.
    if (!_overlay)
        return UiResult::none();
    // The frame is a `QObject` child of this host and the content is a child of the frame, so
    // destroying the host or the frame takes the content with it.
    QQuickItem* frame = createItem(qmlUrl(frameFile), frameProperties, this);
    if (!frame)
        return UiResult::none();
    QQuickItem* item = createItem(content, contentProperties, frame);
    if (!item) {
        // A frame without content is discarded before it is shown or counted.
        delete frame;
        return UiResult::none();
    }
    // The frame becomes visible under the overlay, then its QML `adopt` receives the content item.
    frame->setParentItem(_overlay);
    QMetaObject::invokeMethod(frame, "adopt", Q_ARG(QVariant, QVariant::fromValue(item)));

    UiResult result;
    _modalResults.push_back(result);
    ++_openModals;
    emit openModalsChanged();
    QPointer<QQuickItem> f(frame);
    // `finish` resolves first and then asks the frame to close. The `QPointer` skips the close
    // when the frame is already gone.
    auto finish = [result, f](const QVariant& v) {
        result.resolve(v);
        if (f)
            QMetaObject::invokeMethod(f, "close");
    };
    onDone(item, frame, finish);
    // A dismissal, such as one from the barrier, runs the same `finish` with no value through
    // `fireNone`. The relay is owned by the frame.
    connect(frame, SIGNAL(dismissed()), new DoneRelay(frame, finish), SLOT(fireNone()));
    // The frame deletes itself once its QML reports it has closed.
    connect(frame, SIGNAL(closed()), frame, SLOT(deleteLater()));
    // This bookkeeping runs at destruction, not at close, so `openModals` counts frames until they
    // are really gone.
    connect(frame, &QObject::destroyed, this, [this, result] {
        result.resolve();
        // `sameAs` matches this exact result among the open ones; the count and the list shrink
        // together.
        std::erase_if(_modalResults, [&](const UiResult& r) { return r.sameAs(result); });
        --_openModals;
        emit openModalsChanged();
    });
    return result;
}

UiResult UiHost::openModal(const ModalRequest& r) {
    // The request's style values become the frame's QML properties, and the content and its
    // properties go to `openFrame` unchanged.
    return openFrame(QStringLiteral("ui/CenterModalFrame.qml"),
                     {{QStringLiteral("dismissible"), r.dismissible},
                      {QStringLiteral("barrierOpacity"), r.style.barrierOpacity},
                      {QStringLiteral("barrierLabel"), r.style.barrierLabel},
                      {QStringLiteral("durationMs"), r.style.durationMs},
                      {QStringLiteral("scaleFrom"), r.style.scaleFrom}},
                     r.content, r.properties);
}

UiResult UiHost::openSheet(const SheetRequest& r) {
    // Here the sheet's height fractions and `fitContent` are passed to the sheet frame instead of
    // a style.
    return openFrame(QStringLiteral("ui/BottomSheetFrame.qml"),
                     {{QStringLiteral("dismissible"), r.dismissible},
                      {QStringLiteral("initialFraction"), r.initialFraction},
                      {QStringLiteral("minFraction"), r.minFraction},
                      {QStringLiteral("maxFraction"), r.maxFraction},
                      {QStringLiteral("fitContent"), r.fitContent}},
                     r.content, r.properties);
}

// --- snack bar ---------------------------------------------------------------------------------

void UiHost::showSnack(const SnackRequest& s) {
    // An invalid icon colour is sent as an empty `QVariant`, so the QML side receives no colour
    // instead of an invalid one.
    if (_snackBar)
        QMetaObject::invokeMethod(_snackBar, "show", Q_ARG(QVariant, s.text), Q_ARG(QVariant, s.icon),
                                  Q_ARG(QVariant, s.iconColor.isValid() ? QVariant(s.iconColor) : QVariant()));
}

// Without a snack bar item, both show and hide do nothing.
void UiHost::hideSnack() {
    if (_snackBar)
        QMetaObject::invokeMethod(_snackBar, "hide");
}

} // namespace tirvex
