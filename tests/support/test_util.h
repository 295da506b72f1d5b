// Small helpers shared by the tests: temporary folders, paths of built executables, waiting on tasks.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <functional>

namespace tirvex::test {

// Folder of the built executables (build/bin), taken from TIRVEX_BIN_DIR or next to the test.
QString binDir();

// Runs the event loop until pred() holds or the time runs out; returns pred().
bool waitUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(10));

} // namespace tirvex::test
