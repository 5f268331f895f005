#pragma once
// One Qt application object for a whole test program, made on first use.

#include <QApplication>

#include <memory>

namespace kelvo::test {

inline QApplication& QtApp() {
    static int argc = 1;
    static char name[] = "tests";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> app = std::make_unique<QApplication>(argc, argv);
    return *app;
}

} // namespace kelvo::test
