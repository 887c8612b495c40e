#pragma once

#include <QCoreApplication>

namespace velk {

// The one QCoreApplication of the test binary, made by whichever test needs it first.
inline void ensure_core_application() {
    static int argc = 1;
    static char name[] = "runtime_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) static QCoreApplication application(argc, argv);
}

}  // namespace velk
