// The game rules dialog and the card-deck editor as a map maker uses them.

#include "app/deck_editor_dialog.h"
#include "app/game_rules_dialog.h"
#include "model/map_file.h"
#include "support/qt_app.h"
#include "support/screenshot.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kelvo::app {
namespace {

// Finds the field by its object name and type; findChild gives null when nothing matches, and the
// callers use the result at once. Renaming a field in the dialog therefore means changing it here.
QSpinBox* Field(TfrmGameRules& dialog, const char* name) {
    return dialog.findChild<QSpinBox*>(QLatin1String(name));
}

// Selecting the old text first makes the keys replace it instead of adding to it, and Return ends
// the entry as a user would.
void Type(QSpinBox* field, const char* text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QLatin1String(text));
    QTest::keyClick(field, Qt::Key_Return);
}

TEST(GameRulesDialogTest, TypedCountsComeBackWithinTheirBoundsAndCancelChangesNothing) {
    test::QtApp();
    TGameRules rules;
    // Marks the bytes that ReadRules has to leave as it finds them; being nonzero, they would show
    // if it cleared them.
    rules.Magic = {'K', 'e', 'l', 'v', 'o', '3'};
    rules.Reserved67 = {9, 9, 9};
    TfrmGameRules dialog;
    dialog.ShowRules(rules);
    dialog.show();
    Type(Field(dialog, "edtScore"), "99");
    Type(Field(dialog, "edtVillages"), "1");
    Type(Field(dialog, "edtMaxPlayers"), "3");
    // The most players are already down to 3, so asking for at least 8 must read back as 3: the
    // least never exceeds the most.
    Field(dialog, "edtMinPlayers")->setValue(8);
    dialog.findChild<QCheckBox*>(QStringLiteral("chkKnights"))->setChecked(true);
    test::SaveScreenshot(dialog, QStringLiteral("game_rules"));
    TGameRules read = rules;
    dialog.ReadRules(read);
    EXPECT_EQ(read.MaxScore, 32);
    EXPECT_EQ(read.Settlements, 3);
    EXPECT_EQ(read.MaxPlayers, 3);
    EXPECT_EQ(read.MinPlayers, 3);
    EXPECT_TRUE(read.VeldraneRules);
    EXPECT_EQ(read.Magic, rules.Magic);
    EXPECT_EQ(read.Reserved67, rules.Reserved67);
    EXPECT_EQ(dialog.findChild<QCheckBox*>(QStringLiteral("chkNoAdjecentSixEight"))->text(),
              "No adjacent 6 && 8");

    // Has to be queued before RunRules, which does not return until its dialog is closed. The
    // timer fires in the dialog's own event loop and rejects it there.
    QTimer::singleShot(0, [] {
        if (auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            shown->reject();
    });
    TGameRules kept = rules;
    EXPECT_FALSE(TfrmGameRules::RunRules(kept, false, nullptr));
    EXPECT_EQ(kept, rules);
}

TEST(GameRulesDialogTest, AViewOfTheRulesInForceIsInert) {
    test::QtApp();
    TfrmGameRules view;
    view.ShowRules(TGameRules{});
    view.MakeViewOnly();
    EXPECT_FALSE(view.Panel->isEnabled());
    EXPECT_TRUE(view.btCancel->isEnabled());
    EXPECT_EQ(view.btCancel->text(), "Close");
    // The dialog is never shown, so isVisible would be false for every button; isHidden is true
    // only for one hidden on purpose.
    EXPECT_TRUE(view.btOk->isHidden());
}

// The application must exist before a test makes a widget. Every test gets its own default decks,
// so changes stored by one do not reach the next.
struct CardDeckDialogTest : testing::Test {
    void SetUp() override {
        test::QtApp();
        ResetDecks(Decks);
    }
    static QStringList Shown(const QListWidget* list) {
        QStringList rows;
        for (int row = 0; row < list->count(); ++row)
            rows << list->item(row)->text();
        return rows;
    }
    TDecks Decks;
};

TEST_F(CardDeckDialogTest, DefaultFillsTheNumberDeckAndOkStoresTheList) {
    TfrmCardDeck dialog(Decks[dkNumber], dkNumber);
    dialog.btClear->click();
    EXPECT_EQ(dialog.lstDeck->count(), 0);
    dialog.btDefault->click();
    EXPECT_EQ(Shown(dialog.lstDeck), (QStringList{"2", "3", "3", "4", "4", "5", "5", "6", "6", "8", "8", "9",
                                                  "9", "10", "10", "11", "11", "12"}));
    // Row 17 is the last of 18 cards. Removing it leaves 17 with row 16 chosen, and the card added
    // next goes to the end, so the stored deck has 18 again and its Cards[17] is the new one, 10.
    dialog.lstDeck->setCurrentRow(17);
    dialog.btRemove->click();
    EXPECT_EQ(dialog.lstDeck->currentRow(), 16) << "the last removed, the new last chosen";
    dialog.lstKind->setCurrentRow(9);
    dialog.btAdd->click();
    dialog.show();
    test::SaveScreenshot(dialog, QStringLiteral("deck_editor"));
    dialog.btOk->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Decks[dkNumber].Count, 18);
    EXPECT_EQ(Decks[dkNumber].Cards[17], 10);
}

TEST_F(CardDeckDialogTest, AFullDeckSaysSo) {
    TfrmCardDeck dialog(Decks[dkDevelopment], dkDevelopment);
    dialog.lstKind->setCurrentRow(0);
    while (dialog.lstDeck->count() < DeckCapacity)
        dialog.btAdd->click();
    QString shown;
    // The click below returns only after the message box is closed, so the answer is queued first.
    // It may hold shown by reference, because the box is read and accepted before the click
    // returns.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    dialog.btAdd->click();
    EXPECT_EQ(shown, "maximum reached.");
    EXPECT_EQ(dialog.lstDeck->count(), DeckCapacity);
    dialog.btCancel->click();
    EXPECT_EQ(Decks[dkDevelopment].Count, DefaultDeckStrings[dkDevelopment].size())
        << "Cancel keeps the deck";
}

} // namespace
} // namespace kelvo::app
