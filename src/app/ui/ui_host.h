// UiHost: the QML-backed side of the UI ports, placed in the root next to the navigator, the
// overlay layer and the snack bar it drives. Rebuilding the tree (a language change) destroys it
// together with every page and modal, which completes their results with none.
#pragma once

#include "ui/ui_ports.h"
#include "ui/ui_result.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <vector>

class QQmlComponent;

namespace tirvex {

class UiHost : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QQuickItem* navigator READ navigator WRITE setNavigator NOTIFY navigatorChanged)
    Q_PROPERTY(QQuickItem* overlay READ overlay WRITE setOverlay NOTIFY overlayChanged)
    Q_PROPERTY(QQuickItem* snackBar READ snackBar WRITE setSnackBar NOTIFY snackBarChanged)
    Q_PROPERTY(int openModals READ openModals NOTIFY openModalsChanged)

public:
    explicit UiHost(QObject* parent = nullptr);
    ~UiHost() override;

    QQuickItem* navigator() const { return _navigator; }
    void setNavigator(QQuickItem* item);
    QQuickItem* overlay() const { return _overlay; }
    void setOverlay(QQuickItem* item);
    QQuickItem* snackBar() const { return _snackBar; }
    void setSnackBar(QQuickItem* item);
    // Centred modals and sheets open now.
    int openModals() const { return _openModals; }

    UiResult pushPage(const PageRequest& page);
    void popPage(const QVariant& result);
    void replaceAll(const PageRequest& page);
    int depth() const;

    UiResult openModal(const ModalRequest& request);
    UiResult openSheet(const SheetRequest& request);

    void showSnack(const SnackRequest& snack);
    void hideSnack();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void navigatorChanged();
    void overlayChanged();
    void snackBarChanged();
    void openModalsChanged();

private:
    struct PageEntry {
        QPointer<QQuickItem> item;
        UiResult result;
    };
    QQuickItem* createItem(const QUrl& url, const QVariantMap& properties, QObject* owner);
    UiResult openFrame(const QString& frameFile, const QVariantMap& frameProperties, const QUrl& content,
                       const QVariantMap& contentProperties);
    void trackPage(QQuickItem* item, UiResult result);
    void resolvePage(QQuickItem* item, const QVariant& value);

    QPointer<QQuickItem> _navigator;
    QPointer<QQuickItem> _overlay;
    QPointer<QQuickItem> _snackBar;
    std::vector<PageEntry> _pages;
    // Results of the modals and sheets open now.
    std::vector<UiResult> _modalResults;
    int _openModals = 0;
};

// Calls back with the value whenever a content item emits `done(var result)`; false when the item
// declares no such signal.
bool onDone(QObject* content, QObject* context, std::function<void(const QVariant&)> callback);

} // namespace tirvex
