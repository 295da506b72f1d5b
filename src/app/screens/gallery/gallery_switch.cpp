// Reading the gallery switch from the environment.
#include "screens/gallery/gallery_switch.h"

#include <QQmlEngine>

namespace tirvex {

// Each value is read once, here: active only when TIRVEX_ROOT is exactly "gallery"; a missing or
// non-numeric section reads as 0.
GallerySwitch::GallerySwitch()
    : _active(qEnvironmentVariable("TIRVEX_ROOT") == QLatin1String("gallery")),
      _section(qEnvironmentVariableIntValue("TIRVEX_GALLERY_SECTION")),
      _demo(qEnvironmentVariable("TIRVEX_GALLERY_DEMO")) {}

// One instance serves the whole process, and C++ ownership keeps QML engines from deleting it.
GallerySwitch* GallerySwitch::create(QQmlEngine*, QJSEngine*) {
    static GallerySwitch* self = new GallerySwitch;
    QQmlEngine::setObjectOwnership(self, QQmlEngine::CppOwnership);
    return self;
}

} // namespace tirvex
