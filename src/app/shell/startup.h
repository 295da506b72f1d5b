// The application library's entry point: the start-up sequence run once by the host.
#pragma once

#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

class QQmlEngine;
class QQuickWindow;

namespace tirvex {

class Store;

// What the host hands over: its engine, its (still hidden) window and the converted arguments.
struct HostContext {
    QQmlEngine* engine = nullptr;
    QQuickWindow* window = nullptr;
    QStringList arguments; // not used by the library
    QString storePath;     // empty: the user's preference file
    QUrl rootUrl;          // empty: the app's root; another root is for development only
};

// Fonts, style and import path; also the first start-up step. Safe to call more than once.
void initToolkit(QQmlEngine* engine);

// Runs the start-up sequence. Completes once the root is shown (true) or could not be created (false);
// the background refresh of the sign-in information goes on afterwards.
QCoro::Task<bool> startApp(HostContext context);

// The store opened by start-up (null before).
Store* appStore();

} // namespace tirvex
