#pragma once
// Controls carry their names, as tests and style sheets find them by.

#include <QLatin1String>

namespace kelvo::app {

template <typename W> W* Named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace kelvo::app
