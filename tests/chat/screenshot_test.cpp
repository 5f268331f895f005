/*
 * Fills a chat window through its memo object, saves a picture of it beside the test program and
 * counts exact colours in the chat area. The window must be exposed before it is grabbed, and the
 * counts use that same picture.
 */
#include "chat/chat_support.h"
#include "chat_window.h"
#include "memo_object.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace parlor::testing {
namespace {

// How many pixels of `image` inside `area` have exactly `color`.
int PixelsOf(const QImage& image, const QRect& area, const QColor& color) {
    int count = 0;
    // QRect's right and bottom are the last pixels inside it, hence the inclusive bounds. Blended
    // pixels at the edges of letters do not match and are not counted.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += image.pixelColor(x, y) == color ? 1 : 0;
        }
    }
    return count;
}

// Saves the window as a game shows it, for a person to look at, and checks what its colours promise.
TEST(ChatScreenshot, ShowsNamesInTheirColoursAndWhiteTextOnGrey) {
    TfrmChat window;
    Tchatmemo memo(window);
    memo.addDefaultMessage(1, "Good luck, everyone!");
    memo.addDefaultMessage(2, "Anyone have ore for wool?");
    memo.addDefaultMessage(4, "Well played.");
    memo.Show(true);
    // The lowest byte is red, then green, then blue: 0x000000FF is red, and 0x00FF8000 below gives
    // red 0, green 128, blue 255.
    memo.addLine("Anyone have ore? I give two wool.", "Ann: ", "All", 0x000000FF);
    memo.addLine("One ore for three wool, <b>not less</b>.", "Bertil: ", "All", 0x00FF8000);
    memo.addLine("Deal!", "Ann: ", "All", 0x000000FF);
    memo.addLine("Road building again...", "Cora: ", "All", 0x0000FFFF);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QImage shot = window.grab().toImage();
    const QString folder = QCoreApplication::applicationDirPath() + "/screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(shot.save(folder + "/parlor.png"));

    const auto* chat = window.findChild<QTextEdit*>("reChat");
    // The picture covers the whole window, so the viewport's corner is mapped into window
    // coordinates.
    const QRect area(chat->viewport()->mapTo(&window, QPoint(0, 0)), chat->viewport()->size());
    // Grey must fill over half the area; the text colours need just a few pixels, as their number
    // varies with the font.
    EXPECT_GT(PixelsOf(shot, area, QColor(128, 128, 128)), area.width() * area.height() / 2);
    EXPECT_GT(PixelsOf(shot, area, Qt::white), 50);
    EXPECT_GT(PixelsOf(shot, area, QColor(255, 0, 0)), 20);
    EXPECT_GT(PixelsOf(shot, area, QColor(0, 128, 255)), 20);
    EXPECT_GT(PixelsOf(shot, area, QColor(255, 255, 0)), 20);
}

} // namespace
} // namespace parlor::testing
