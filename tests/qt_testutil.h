// The Qt application the CLX tests need (widgets, text, palettes), made once on first use.
#pragma once

#include <QApplication>
#include <memory>

inline void EnsureApplication()
{
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "orvikon-test";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process: destroyed by the exit handlers it would outlive Qt's
    // own thread storage.
    static QApplication* app = std::make_unique<QApplication>(argc, argv).release();
    (void)app;
}
