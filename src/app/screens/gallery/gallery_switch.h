// GallerySwitch: the development switch that shows the component gallery as the first page
// (TIRVEX_ROOT=gallery), and which of its sections (TIRVEX_GALLERY_SECTION, from 0) to open.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tirvex {

class GallerySwitch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool active READ active CONSTANT)
    Q_PROPERTY(int section READ section CONSTANT)
    Q_PROPERTY(QString demo READ demo CONSTANT)

public:
    static GallerySwitch* create(QQmlEngine*, QJSEngine*);

    // Read from the environment once, when first asked.
    bool active() const { return _active; }
    int section() const { return _section; }
    // A modal or sheet to open over the gallery once it is shown (TIRVEX_GALLERY_DEMO), for pictures.
    QString demo() const { return _demo; }

private:
    GallerySwitch();
    bool _active = false;
    int _section = 0;
    QString _demo;
};

} // namespace tirvex
