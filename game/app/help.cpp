/*
 * ShowHelp hands the page to the desktop first and builds a window of its own only when that
 * fails; AddHelpKey ties it to a shortcut owned by the window.
 */
#include "app/help.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace kelvo::app {

void ShowHelp(const QString& helpPage, QWidget* owner) {
    if (!QFileInfo::exists(helpPage))
        return;
    // Made absolute, because a file URL built from a relative path would not name the page.
    const QUrl page = QUrl::fromLocalFile(QFileInfo(helpPage).absoluteFilePath());
    if (QDesktopServices::openUrl(page))
        return;
    auto* window = new QDialog(owner);
    window->setObjectName(QStringLiteral("frmHelp"));
    window->setWindowTitle(QStringLiteral("Tolvaren help"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto* browser = new QTextBrowser(window);
    browser->setObjectName(QStringLiteral("brHelp"));
    browser->setOpenExternalLinks(true);
    browser->setSource(page);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    window->resize(640, 560);
    // Shown without blocking; the dialog deletes itself when closed.
    window->show();
}

void AddHelpKey(QWidget* window, const QString& helpPage) {
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), window);
    // The path is captured by value, as the shortcut outlives this call.
    QObject::connect(key, &QShortcut::activated, window, [window, helpPage] { ShowHelp(helpPage, window); });
}

} // namespace kelvo::app
