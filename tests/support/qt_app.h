#pragma once
// One Qt application object for a whole test program, made on first use. It is never destroyed:
// destroyed among the exit handlers it would outlive the input devices that test events create.

#include <QApplication>

namespace kelvo::test {

inline QApplication& QtApp() {
    static int argc = 1;
    static char name[] = "tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

} // namespace kelvo::test
