// The map editor's tool window: its lists and tools, its files, and that unsaved work is dropped
// only when the map maker says so.

#include "app/map_editor_window.h"
#include "support/qt_app.h"
#include "support/screenshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kelvo::app {
namespace {

// Answers the next message box with `button` and keeps its text.
struct TNextBox {
    // Create it before the call that opens the box. That call blocks in the box's own event loop,
    // and the timer fires inside that loop. The object must still exist then, because the lambda
    // writes to it.
    explicit TNextBox(QMessageBox::StandardButton button) {
        QTimer::singleShot(0, [this, button] {
            // When no message box is open the cast gives null, nothing is clicked and Text stays
            // empty, so a check of the text fails.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                Text = box->text();
                box->button(button)->click();
            }
        });
    }
    QString Text;
};

struct MapEditorWindow : testing::Test {
    void SetUp() override { ASSERT_TRUE(Folder.isValid()); }
    QStringList Rows(const QListWidget* list) const {
        QStringList rows;
        for (int row = 0; row < list->count(); ++row)
            rows << list->item(row)->text();
        return rows;
    }
    void ClickRow(QListWidget* list, int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }

    // Runs before Window is built, since a widget needs the application object first.
    const bool AppReady = (test::QtApp(), true);
    QTemporaryDir Folder;
    // Editor works on this very map and Window on that editor, so the three are declared in this
    // order and the tests can read the result straight from Map.
    TMap Map;
    TMapEditor Editor{Map};
    TfrmEditor Window{Editor, Folder.path()};
};

TEST_F(MapEditorWindow, OffersEveryToolAndChoosesItByTheControlUsed) {
    EXPECT_EQ(Window.windowTitle(), "Map editor");
    // The extra parentheses keep the commas between the braces from being taken as further
    // arguments of the macro.
    EXPECT_EQ(Rows(Window.lstTiles), (QStringList{"Random", "Sea", "Desert", "Gold", "Plains", "Hills",
                                                  "Forest", "Meadow", "Mountains"}));
    EXPECT_EQ(Rows(Window.lstHarbors),
              (QStringList{"None", "Random", "3-to-1", "Grain", "Bricks", "Wood", "Wool", "Ore"}));
    EXPECT_EQ(Window.cbxIsland->count(), IslandChoiceCount);
    EXPECT_EQ(Window.cbxIsland->itemText(4), "Island 4");
    Window.show();
    test::SaveScreenshot(Window, QStringLiteral("map_editor_tools"));
    EXPECT_TRUE(Window.rbTiles->isChecked());
    // isVisible is true only for a child of a window that is shown, so this has to come after
    // show().
    EXPECT_TRUE(Window.chkNoSea->isVisible()) << "Random is chosen at the start";

    // Row 3 is Grain, counting None as 0. The click both picks the harbor and switches the tool,
    // so the radio button need not be touched.
    ClickRow(Window.lstHarbors, 3);
    EXPECT_EQ(Editor.Tool, TEditorTool::Harbor);
    EXPECT_EQ(Editor.SelectedHarbor, hkGrain);
    EXPECT_TRUE(Window.rbHarbor->isChecked());
    // Changing the index from code is enough to switch to the island tool; no click on the list is
    // needed.
    Window.cbxIsland->setCurrentIndex(5);
    EXPECT_EQ(Editor.Tool, TEditorTool::Island);
    EXPECT_TRUE(Window.rbRegion->isChecked());
    // Row 5 is Hills. With a kind other than Random chosen, the check box that belongs to Random
    // disappears.
    ClickRow(Window.lstTiles, 5);
    EXPECT_EQ(Editor.Tool, TEditorTool::Tiles);
    EXPECT_EQ(Editor.SelectedKind, tkHills);
    EXPECT_FALSE(Window.chkNoSea->isVisible());
}

TEST_F(MapEditorWindow, ClosingAsksOnlyWhenSomethingIsUnsaved) {
    QSignalSpy closed(&Window, &TfrmEditor::Closed);
    Window.show();
    EXPECT_TRUE(Window.close()) << "nothing to lose right after opening";
    EXPECT_EQ(closed.count(), 1);

    Window.show();
    // One click on a tile makes the map unsaved, which is what brings up the question.
    Editor.Click({4, 4}, {});
    TNextBox cancel(QMessageBox::Cancel);
    EXPECT_FALSE(Window.close());
    EXPECT_EQ(cancel.Text, UnsavedCloseQuestion);
    // A close that was cancelled must not be announced, so the count stays at the one from the
    // first close.
    EXPECT_EQ(closed.count(), 1);
    TNextBox yes(QMessageBox::Yes);
    EXPECT_TRUE(Window.close());
    EXPECT_EQ(closed.count(), 2);
}

TEST_F(MapEditorWindow, AFailedSaveSaysWhyAndKeepsTheMapUnsaved) {
    Editor.Click({4, 4}, {});
    TNextBox refused(QMessageBox::Ok);
    // The folder in this path does not exist, so the file cannot be opened for writing.
    EXPECT_FALSE(Window.SaveFile(Folder.filePath(QStringLiteral("missing/folder/m.map"))));
    EXPECT_TRUE(refused.Text.startsWith("Cannot write the map-file")) << refused.Text.toStdString();
    EXPECT_FALSE(Editor.MapSaved);
    EXPECT_EQ(Window.windowTitle(), "Map editor");

    EXPECT_TRUE(Window.SaveFile(Folder.filePath(QStringLiteral("mine.map"))));
    EXPECT_TRUE(Editor.MapSaved);
    EXPECT_EQ(Window.windowTitle(), "Editor: mine.map");

    QSignalSpy changed(&Window, &TfrmEditor::MapChanged);
    // No answer is prepared for a question here: the map was saved just before, so nothing would
    // be lost.
    Window.Clear();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(Window.windowTitle(), "Map editor") << "a cleared map belongs to no file";
    EXPECT_TRUE(Window.LoadFile(Folder.filePath(QStringLiteral("mine.map"))));
    // The tile was painted with Random, the tool's first choice, and comes back from the file as
    // that kind.
    EXPECT_EQ((Map.Tiles[TPoint{4, 4}].Kind), tkRandom);
    // One signal came from Clear and one from LoadFile.
    EXPECT_EQ(changed.count(), 2);
}

} // namespace
} // namespace kelvo::app
