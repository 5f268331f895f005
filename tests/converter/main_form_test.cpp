/*
 * Drives the converter's window through its controls, with real map files in a temporary program
 * folder and recorded answers in place of dialogs. The form reads the maps folder when it is
 * opened, so each test prepares its files first and then opens the form. Controls are found by
 * object name, clicks take effect before they return, and results are read from the list, the
 * recorded messages and the files. One QApplication serves the whole suite.
 */
#include "converter/sample_maps.h"
#include "main_form.h"
#include "map_files.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tvconvert::testing {
namespace {

// Answers the window's dialogs at once and remembers what they were asked.
class TRecordingDialogs final : public TUserDialogs {
public:
    // Kind and text go into one list, so a test can check in a single comparison which messages
    // came and in what order.
    void ShowInformation(QWidget*, const QString& text) override { Messages.push_back("info: " + text); }
    void ShowError(QWidget*, const QString& text) override { Messages.push_back("error: " + text); }
    QString ChooseFolder(QWidget*, const QString& start) override {
        FolderStarts.push_back(start);
        return FolderAnswer;
    }

    std::vector<QString> Messages;
    std::vector<QString> FolderStarts;
    // What the next folder choice returns. Until a test sets it, the choice counts as cancelled.
    QString FolderAnswer;
};

class MainFormTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Must come before the QApplication, which picks its platform while being built. A
        // platform set from outside is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        // QApplication keeps referring to argc and argv for as long as it lives, so they are
        // static and not plain locals. The closing null is not counted in argc.
        static int argc = 1;
        static char name[] = "converter_tests";
        static char* argv[] = {name, nullptr};
        App = std::make_unique<QApplication>(argc, argv);
    }
    // Ends the application while the test program is still running, not during the destruction of
    // statics after main.
    static void TearDownTestSuite() { App.reset(); }

    QString MapsFolder() const { return QDir(Program.path()).filePath("maps"); }
    QString MapPath(const QString& name) const { return QDir(MapsFolder()).filePath(name); }

    // Five old maps, written out of name order.
    void WriteFiveMaps() {
        QDir(Program.path()).mkdir("maps");
        for (const char* name : {"e.map", "b.map", "d.map", "a.map", "c.map"}) {
            // The first letter of the name goes into the contents, and later checks rebuild the
            // expected bytes from the same letter, so maps swapped by mistake would be noticed.
            WriteFile(MapPath(name), OldMapBytes(name[0]));
        }
    }

    // The form reports to the fixture's Dialogs, which must outlive it. That holds while the form
    // is a local of the test, since the fixture is destroyed later.
    std::unique_ptr<Tfrmtv_Main> OpenForm() {
        auto form = std::make_unique<Tfrmtv_Main>(Program.path(), Dialogs);
        form->show();
        return form;
    }

    // Throws for a wrong name or type, so the test fails with the name and not with a null
    // pointer. T may be a base class, which lets Click treat push buttons and tool buttons alike.
    template <typename T> static T* Control(const Tfrmtv_Main& form, const char* name) {
        T* control = form.findChild<T*>(QString::fromLatin1(name));
        if (control == nullptr) {
            throw std::runtime_error(std::string("no control ") + name);
        }
        return control;
    }

    static QStringList Lines(const Tfrmtv_Main& form) {
        QStringList lines;
        const auto* list = Control<QListWidget>(form, "lstFiles");
        for (int row = 0; row < list->count(); ++row) {
            const QListWidgetItem* item = list->item(row);
            // A ticked a.map reads "[x] a.map"; a state other than fully checked shows as "[ ] ".
            lines << (item->checkState() == Qt::Checked ? "[x] " : "[ ] ") + item->text();
        }
        return lines;
    }

    static void Tick(const Tfrmtv_Main& form, int row, Qt::CheckState state) {
        // Rows count from 0 in the listed order, and the row must exist, as item() gives null for
        // others.
        Control<QListWidget>(form, "lstFiles")->item(row)->setCheckState(state);
    }

    static void Click(const Tfrmtv_Main& form, const char* button) {
        // The button's handler runs inside click(), so its effects can be checked right after. A
        // disabled button would ignore the call.
        Control<QAbstractButton>(form, button)->click();
    }

    static inline std::unique_ptr<QApplication> App;
    QTemporaryDir Program;
    TRecordingDialogs Dialogs;
};

TEST_F(MainFormTest, ShowsTheCaptionsAndLabels) {
    const auto form = OpenForm();

    EXPECT_EQ(form->windowTitle(), "Tolvaren map converter");
    const std::vector<std::pair<const char*, QString>> texts = {
        {"Label1", "This utility will convert your Tolvaren 3.2.x maps to 3.3.x maps"},
        {"Label2", "The 3.2.x maps are backed up as *.map_32x"},
        {"Label3", "This utility works only on 3.2.x maps"},
        {"Label4", "Enter the location of your map directory"},
    };
    for (const auto& [name, text] : texts) {
        EXPECT_EQ(Control<QLabel>(*form, name)->text(), text) << name;
    }
    const std::vector<std::pair<const char*, QString>> buttons = {
        {"btCheck", "Check all"}, {"btUncheck", "Uncheck all"}, {"btGo", "Convert!"}, {"Button1", "Close"}};
    for (const auto& [name, text] : buttons) {
        EXPECT_EQ(Control<QPushButton>(*form, name)->text(), text) << name;
    }
    EXPECT_FALSE(Control<QToolButton>(*form, "btDir")->icon().isNull());
    // The path can't be typed in; btDir is the way to change it.
    EXPECT_TRUE(Control<QLineEdit>(*form, "edtDir")->isReadOnly());
}

TEST_F(MainFormTest, StartsOnTheMapsFolderListedByNameAndTicked) {
    WriteFiveMaps();
    // The backup must not show up as a sixth line.
    WriteFile(MapPath("a.map_32x"), "an older backup");

    const auto form = OpenForm();

    EXPECT_EQ(Control<QLineEdit>(*form, "edtDir")->text(), Program.path() + "/maps");
    EXPECT_EQ(Lines(*form), QStringList({"[x] a.map", "[x] b.map", "[x] c.map", "[x] d.map", "[x] e.map"}));
    EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(MainFormTest, StartsWithoutAMapsFolderSilently) {
    const auto form = OpenForm();

    EXPECT_EQ(Control<QLineEdit>(*form, "edtDir")->text(), Program.path() + "/maps");
    EXPECT_TRUE(Lines(*form).isEmpty());
    // A missing maps folder at the start gives no message, while one that exists without maps
    // does, as the next test shows.
    EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(MainFormTest, AnEmptyMapsFolderSaysSo) {
    QDir(Program.path()).mkdir("maps");
    WriteFile(MapPath("readme.txt"), "x");

    const auto form = OpenForm();

    EXPECT_TRUE(Lines(*form).isEmpty());
    EXPECT_EQ(Dialogs.Messages, std::vector<QString>{"info: No map files found."});
}

TEST_F(MainFormTest, CheckAllAndUncheckAllSetEveryLine) {
    WriteFiveMaps();
    const auto form = OpenForm();

    Click(*form, "btUncheck");
    EXPECT_EQ(Lines(*form), QStringList({"[ ] a.map", "[ ] b.map", "[ ] c.map", "[ ] d.map", "[ ] e.map"}));
    // Leaves one line ticked and four not, so btCheck is tried on a mixed list.
    Tick(*form, 1, Qt::Checked);
    Click(*form, "btCheck");
    EXPECT_EQ(Lines(*form), QStringList({"[x] a.map", "[x] b.map", "[x] c.map", "[x] d.map", "[x] e.map"}));
}

TEST_F(MainFormTest, ConvertsTheTickedLinesOnlyAndOnlyOnce) {
    WriteFiveMaps();
    const auto form = OpenForm();
    Click(*form, "btUncheck");
    // In name order these rows are a.map, c.map and e.map.
    for (int row : {0, 2, 4}) {
        Tick(*form, row, Qt::Checked);
    }

    Click(*form, "btGo");

    // The text of a converted line becomes "done" in place of its name, and its tick stays.
    EXPECT_EQ(Lines(*form), QStringList({"[x] done", "[ ] b.map", "[x] done", "[ ] d.map", "[x] done"}));
    EXPECT_EQ(Dialogs.Messages, std::vector<QString>{"info: Converted 3 maps."});
    for (const char* name : {"a.map", "c.map", "e.map"}) {
        EXPECT_EQ(ReadFile(MapPath(name)).size(), 5285) << name;
        EXPECT_EQ(ReadFile(BackupPath(MapPath(name))), OldMapBytes(name[0])) << name;
    }
    for (const char* name : {"b.map", "d.map"}) {
        EXPECT_EQ(ReadFile(MapPath(name)), OldMapBytes(name[0])) << name;
        EXPECT_FALSE(QFileInfo::exists(BackupPath(MapPath(name)))) << name;
    }

    Dialogs.Messages.clear();
    // The three done lines are still ticked but are not tried again: they would otherwise turn
    // into "skipped" lines, as their files now have the current size.
    Click(*form, "btGo");

    EXPECT_EQ(Dialogs.Messages, std::vector<QString>{"info: Converted 0 maps."});
    EXPECT_EQ(Lines(*form), QStringList({"[x] done", "[ ] b.map", "[x] done", "[ ] d.map", "[x] done"}));
    EXPECT_EQ(ReadFile(MapPath("a.map_32x")), OldMapBytes('a'));
}

TEST_F(MainFormTest, ALineThatIsNoOldMapSaysWhy) {
    WriteFiveMaps();
    WriteFile(MapPath("b.map"), CurrentMapBytes());
    const auto form = OpenForm();

    Click(*form, "btGo");

    // A skipped map keeps its name and gains the reason; it does not stop the run, and the count
    // of 4 leaves it out.
    EXPECT_EQ(Lines(*form), QStringList({"[x] done", "[x] b.map: skipped, not a 3.2.x map (5285 bytes)",
                                         "[x] done", "[x] done", "[x] done"}));
    EXPECT_EQ(Dialogs.Messages, std::vector<QString>{"info: Converted 4 maps."});
    EXPECT_EQ(ReadFile(MapPath("b.map")), CurrentMapBytes());
    EXPECT_FALSE(QFileInfo::exists(MapPath("b.map_32x")));
}

TEST_F(MainFormTest, AFileErrorIsShownAndStopsTheRun) {
    struct TCase {
        const char* Name;
        // A plain function pointer, so the lambdas capture nothing and get the folder as an
        // argument.
        void (*Spoil)(const QString& mapsFolder);
        const char* Error;
    };
    const TCase cases[] = {
        {"gone", [](const QString& maps) { QFile::remove(QDir(maps).filePath("b.map")); },
         "error: Cannot open "},
        {"no backup", [](const QString& maps) { QDir(maps).mkdir("b.map_32x"); }, "error: Cannot write "},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears what the case before left behind, such as converted maps and backups.
        QDir(MapsFolder()).removeRecursively();
        Dialogs.Messages.clear();
        WriteFiveMaps();
        const auto form = OpenForm();
        // Done after the form has listed its files, so b.map is on the list and the error arises
        // during the conversion.
        c.Spoil(MapsFolder());

        Click(*form, "btGo");

        // The error is the sole message: a stopped run reports no count, though a.map was
        // converted before it.
        ASSERT_EQ(Dialogs.Messages.size(), 1u);
        EXPECT_TRUE(Dialogs.Messages[0].startsWith(c.Error)) << Dialogs.Messages[0].toStdString();
        EXPECT_TRUE(Dialogs.Messages[0].contains("b.map")) << Dialogs.Messages[0].toStdString();
        EXPECT_EQ(Lines(*form).mid(0, 3), QStringList({"[x] done", "[x] b.map", "[x] c.map"}));
        EXPECT_EQ(ReadFile(MapPath("c.map")), OldMapBytes('c'));
    }
}

TEST_F(MainFormTest, ChoosingAFolderListsAndTicksIt) {
    WriteFiveMaps();
    QTemporaryDir other;
    WriteFile(QDir(other.path()).filePath("y.map"), OldMapBytes('y'));
    WriteFile(QDir(other.path()).filePath("x.map"), OldMapBytes('x'));
    const auto form = OpenForm();
    // Makes a needless refill visible, since filling the list ticks each line.
    Click(*form, "btUncheck");

    Click(*form, "btDir"); // cancelled
    EXPECT_EQ(Control<QLineEdit>(*form, "edtDir")->text(), MapsFolder());
    EXPECT_EQ(Lines(*form).first(), "[ ] a.map");

    Dialogs.FolderAnswer = other.path();
    Click(*form, "btDir");

    // Both choosers started at the maps folder, because the cancelled one had not changed it.
    EXPECT_EQ(Dialogs.FolderStarts, std::vector<QString>({MapsFolder(), MapsFolder()}));
    EXPECT_EQ(Control<QLineEdit>(*form, "edtDir")->text(), other.path());
    EXPECT_EQ(Lines(*form), QStringList({"[x] x.map", "[x] y.map"}));

    // A chooser over a folder that has gone starts nowhere in particular.
    QDir(other.path()).removeRecursively();
    Dialogs.FolderAnswer = MapsFolder();
    Click(*form, "btDir");
    EXPECT_EQ(Dialogs.FolderStarts.back(), QString());
    EXPECT_EQ(Lines(*form).size(), 5);
}

TEST_F(MainFormTest, CloseClosesTheWindow) {
    const auto form = OpenForm();
    ASSERT_TRUE(form->isVisible());

    Click(*form, "Button1");

    // The form is still read here, so closing it must hide it and not delete it.
    EXPECT_FALSE(form->isVisible());
}

} // namespace
} // namespace tvconvert::testing
