#pragma once
// The one Qt application of the bench program, off screen: drawing and the network harness need an
// application, not a screen, so the measures run alike with a display and without one. The tests'
// harness reaches the same object through test::QtApp().

#include "support/qt_app.h"

#include <QByteArray>

namespace kelvo::bench {

inline QApplication& BenchApp() {
    if (QCoreApplication::instance() == nullptr)
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    return test::QtApp();
}

} // namespace kelvo::bench
