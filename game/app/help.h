#pragma once
// The program's help page: F1 opens it in the desktop's browser, or, when no browser takes it, in a
// window of the program's own.

#include <QString>

class QWidget;

namespace kelvo::app {

// Opens the page; nothing when the file is missing.
void ShowHelp(const QString& helpPage, QWidget* owner);
// F1 anywhere in `window` opens the page.
void AddHelpKey(QWidget* window, const QString& helpPage);

} // namespace kelvo::app
