/*
 * Drives a chat window through its memo object, the way a game does, and checks what the user sees
 * and what is sent back. Calls on the memo fill the window; keys and clicks on the window come out
 * as onSend signals, which a spy records as pairs of recipient and text. Each test gets a fresh
 * fixture whose controls are looked up by object name. Sending needs a connected sink, so tests
 * that expect lines call SetSinkConnected first. Tests that depend on a starting state, such as
 * minimised or kept open, build windows of their own.
 */
#include "chat/chat_support.h"
#include "chat_window.h"
#include "memo_object.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace parlor::testing {
namespace {

using TLine = std::pair<QString, QString>;

// A stretch of chat text in one format; the defaulted comparison lets whole paragraphs be compared
// in one expectation.
struct TFragment {
    QString Text;
    bool Bold;
    QColor Color;

    bool operator==(const TFragment&) const = default;
};

// GoogleTest finds this by its name and argument type and uses it to print readable runs when a
// comparison fails.
void PrintTo(const TFragment& fragment, std::ostream* out) {
    *out << '"' << fragment.Text.toStdString() << "\" " << (fragment.Bold ? "bold " : "")
         << fragment.Color.name().toStdString();
}

// The window as the game drives it: through its object, in this process.
class ChatWindowTest : public ::testing::Test {
protected:
    // Throws instead of returning null, so a renamed control or a wrong type is reported by name.
    // The fixture's own members are set through it, which makes such a mistake fail the test
    // before its body runs.
    template <typename T> T* Control(const char* name) {
        T* control = Window.findChild<T*>(QString::fromLatin1(name));
        if (control == nullptr) {
            throw std::runtime_error(std::string("no control ") + name);
        }
        return control;
    }

    QStringList Entries() const {
        QStringList entries;
        for (int i = 0; i < Message->count(); ++i) {
            entries.append(Message->itemText(i));
        }
        return entries;
    }

    // The signal's first argument is the recipient and its second the text, so a line to everybody
    // reads {"All", "text"}.
    std::vector<TLine> SentLines() const {
        std::vector<TLine> lines;
        for (const QList<QVariant>& arguments : Sent) {
            lines.emplace_back(arguments.at(0).toString(), arguments.at(1).toString());
        }
        return lines;
    }

    // Each paragraph of the chat as its runs of one format.
    std::vector<std::vector<TFragment>> Paragraphs() const {
        // A paragraph without text still adds an empty entry, so the blank one after a final
        // newline is counted too.
        std::vector<std::vector<TFragment>> paragraphs;
        for (QTextBlock block = Chat->document()->begin(); block.isValid(); block = block.next()) {
            std::vector<TFragment>& runs = paragraphs.emplace_back();
            for (auto run = block.begin(); !run.atEnd(); ++run) {
                const QTextCharFormat format = run.fragment().charFormat();
                runs.push_back(
                    {run.fragment().text(), format.fontWeight() == QFont::Bold, format.foreground().color()});
            }
        }
        return paragraphs;
    }

    // The order of these members matters: the memo refers to the window, the spy to the memo, and
    // the two pointers are searched for in the window. Destruction runs the other way, so the
    // window goes last.
    TfrmChat Window;
    Tchatmemo Memo{Window};
    QSignalSpy Sent{&Memo, &Tchatmemo::onSend};
    QComboBox* Message = Control<QComboBox>("cbxMessage");
    QTextEdit* Chat = Control<QTextEdit>("reChat");
};

TEST_F(ChatWindowTest, IsBuiltWithItsNamedControls) {
    EXPECT_EQ(Window.windowTitle(), "Tolvaren Chat");
    EXPECT_EQ(Window.windowType(), Qt::Tool);
    EXPECT_TRUE(Window.windowFlags().testFlags(Qt::WindowMinMaxButtonsHint));
    EXPECT_EQ(Window.minimumWidth(), 350);
    EXPECT_FALSE(Window.isVisible());

    EXPECT_EQ(Control<QLabel>("Label1")->text(), "Message");
    EXPECT_TRUE(Message->isEditable());
    EXPECT_EQ(Message->lineEdit()->maxLength(), 80);
    EXPECT_TRUE(Control<QPushButton>("btSend")->isDefault());
    const std::vector<std::pair<const char*, QString>> untabbed = {
        {"btHide", "Hide"}, {"btClear", "Clear"}, {"chkAutoPopUp", "Auto pop-up"}};
    for (const auto& [name, text] : untabbed) {
        // The common base class lets one loop cover the push buttons and the check box.
        auto* control = Control<QAbstractButton>(name);
        EXPECT_EQ(control->text(), text) << name;
        EXPECT_FALSE(control->focusPolicy() & Qt::TabFocus) << name;
    }
    EXPECT_EQ(Control<QPushButton>("btSend")->text(), "Send");
    EXPECT_TRUE(Control<QCheckBox>("chkAutoPopUp")->isChecked());

    EXPECT_TRUE(Chat->isReadOnly());
    EXPECT_EQ(Chat->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(Chat->palette().color(QPalette::Base), QColor(128, 128, 128));
    EXPECT_EQ(Chat->palette().color(QPalette::Text), QColor(Qt::white));
    QStringList menu;
    // With this menu policy Qt builds the context menu from the widget's own actions. Their order
    // counts, as the font and colour test picks them by position.
    for (const QAction* action : Chat->actions()) {
        menu.append(action->text());
    }
    EXPECT_EQ(Chat->contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_EQ(menu, QStringList({"Font...", "Color..."}));
}

TEST_F(ChatWindowTest, ReadyMadeMessagesFillTheListUpToTheirKeyAndLeaveTheTypedLine) {
    QTest::keyClicks(Message, "half a li");

    // Typed before any message is added, because an editable QComboBox makes the first item put
    // into an empty list current and would replace this text with it.
    Memo.addDefaultMessage(3, "text");
    // Keys count from 1, so a message for key 3 in an empty list first needs two "-" entries as
    // placeholders.
    EXPECT_EQ(Entries(), QStringList({"-", "-", "text"}));
    Memo.addDefaultMessage(1, "first");
    // A key that already has a message gets the new one in its place; the list does not grow.
    Memo.addDefaultMessage(3, "third");
    EXPECT_EQ(Entries(), QStringList({"first", "-", "third"}));
    Memo.addDefaultMessage(12, "last");
    EXPECT_EQ(Entries().size(), 12);
    EXPECT_EQ(Entries().last(), "last");

    EXPECT_EQ(Message->currentText(), "half a li");
}

TEST_F(ChatWindowTest, IndexesWithoutAFunctionKeyAreRefusedAndChangeNothing) {
    Memo.addDefaultMessage(2, "two");
    // 0 and 13 lie just outside the accepted range of 1 to 12. The entries are compared after each
    // refusal to show that no placeholders were added before the exception.
    for (const int index : {0, -1, 13, 4000}) {
        EXPECT_THROW(Memo.addDefaultMessage(index, "x"), std::out_of_range) << index;
        EXPECT_EQ(Entries(), QStringList({"-", "two"})) << index;
    }
}

TEST_F(ChatWindowTest, FunctionKeysSendTheirReadyMadeMessageFromAnyControl) {
    Memo.SetSinkConnected(true);
    Memo.addDefaultMessage(3, "text");

    // Only key releases are sent, since it is the release that sends the message. F1 delivers its
    // "-" placeholder like any other entry.
    QTest::keyRelease(Chat, Qt::Key_F3);
    QTest::keyRelease(Message, Qt::Key_F1);
    QTest::keyRelease(Control<QPushButton>("btSend"), Qt::Key_F3);
    QTest::keyRelease(Message, Qt::Key_F3);
    EXPECT_EQ(SentLines(),
              (std::vector<TLine>{{"All", "text"}, {"All", "-"}, {"All", "text"}, {"All", "text"}}));
    EXPECT_EQ(Message->currentText(), "");

    QTest::keyClicks(Message, "mine");
    // The list has three entries, so F4 and F12 have nothing to send and the typed line must
    // survive them.
    QTest::keyRelease(Message, Qt::Key_F4);
    QTest::keyRelease(Message, Qt::Key_F12);
    EXPECT_EQ(SentLines().size(), 4u) << "keys without a message are ignored";
    EXPECT_EQ(Message->currentText(), "mine");
}

TEST_F(ChatWindowTest, F4InTheMessageBoxDoesNotDropTheListDown) {
    Memo.addDefaultMessage(2, "two");
    // The window must be on screen, or the list could not become visible and the first check would
    // prove nothing.
    Memo.Show(true);

    // QComboBox opens its list on F4 by default, which would clash with F4 as a message key.
    QTest::keyPress(Message, Qt::Key_F4);
    EXPECT_FALSE(Message->view()->isVisible());
    QTest::keyPress(Message, Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(Message->view()->isVisible()) << "the list still drops down by its other key";
    Message->hidePopup();
}

// Send by button, by Enter in the box, and by Enter on the keypad.
const std::vector<std::pair<const char*, std::function<void(QComboBox*, QPushButton*)>>> WaysToSend = {
    {"button", [](QComboBox*, QPushButton* send) { send->click(); }},
    {"Return", [](QComboBox* box, QPushButton*) { QTest::keyClick(box, Qt::Key_Return); }},
    {"Enter", [](QComboBox* box, QPushButton*) { QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier); }},
};

TEST_F(ChatWindowTest, WithoutAGameSendKeepsTheLineAndSendsNothing) {
    for (const auto& [way, send] : WaysToSend) {
        Message->setEditText("hello");
        send(Message, Control<QPushButton>("btSend"));
        EXPECT_EQ(Message->currentText(), "hello") << way;
        EXPECT_TRUE(SentLines().empty()) << way;
    }
}

TEST_F(ChatWindowTest, WithAGameSendHandsTheLineOverAndEmptiesTheBox) {
    Memo.SetSinkConnected(true);
    Memo.addDefaultMessage(1, "gg");
    Memo.Show(true);
    // The empty text is part of the rule: it is handed over as an empty line, not dropped.
    for (const QString& text : {QString("well played"), QString()}) {
        for (const auto& [way, send] : WaysToSend) {
            Sent.clear();
            // Focus is moved away first, so that finding it in the message box afterwards shows
            // that sending put it there.
            Chat->setFocus();
            Message->setEditText(text);
            send(Message, Control<QPushButton>("btSend"));
            EXPECT_EQ(SentLines(), (std::vector<TLine>{{"All", text}})) << way << " " << text.toStdString();
            EXPECT_EQ(Message->currentText(), "") << way;
            EXPECT_EQ(Window.focusWidget(), Message) << way;
            // An editable QComboBox normally adds the typed text to its list on Enter; here the
            // list must keep only the ready-made messages.
            EXPECT_EQ(Entries(), QStringList({"gg"})) << way;
        }
    }
}

TEST_F(ChatWindowTest, TypingStopsAtEightyCharacters) {
    QTest::keyClicks(Message, QString(100, 'w'));
    EXPECT_EQ(Message->currentText(), QString(80, 'w'));
}

TEST_F(ChatWindowTest, LinesShowTheSenderBoldInItsColourAndTheTextInWhiteAsPlainText) {
    const QColor white(Qt::white);
    // The colour number holds blue, green and red from high to low byte: 0x004080FF is red FF,
    // green 80, blue 40, and 0x00FF0000 is pure blue. The markup and the entity must come out as
    // typed.
    Memo.addLine("<b>x</b> &amp; more", "Ann: ", "All", 0x004080FF);
    Memo.addLine("hi", "<i>Bob</i> ", "Ann", 0x00FF0000);

    EXPECT_EQ(Chat->toPlainText(), "Ann: <b>x</b> &amp; more\n<i>Bob</i> hi\n");
    using TRuns = std::vector<TFragment>;
    // Each line ends with a newline, so two lines leave a third, empty paragraph.
    EXPECT_EQ(Paragraphs(),
              (std::vector<TRuns>{
                  {{"Ann: ", true, QColor(0xFF, 0x80, 0x40)}, {"<b>x</b> &amp; more", false, white}},
                  {{"<i>Bob</i> ", true, QColor(0x00, 0x00, 0xFF)}, {"hi", false, white}},
                  {}}));

    Control<QPushButton>("btClear")->click();
    EXPECT_TRUE(Chat->document()->isEmpty());
}

TEST_F(ChatWindowTest, ALongChatShowsItsLastLine) {
    Window.resize(400, 200);
    for (int i = 0; i < 60; ++i) {
        Memo.addLine(QString::number(i), "Ann: ", "All", 0);
    }
    const QScrollBar* bar = Chat->verticalScrollBar();
    // Makes sure the text overflows; without a scroll range the next check would hold trivially
    // with 0 equal to 0.
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(ChatWindowTest, ALinePopsTheWindowUpOnlyWithAutoPopUp) {
    struct TCase {
        bool StartMinimised;
        bool AutoPopUp;
        bool Visible;
        bool Minimised;
    };
    const TCase cases[] = {{false, false, false, false},
                           {false, true, true, false},
                           {true, false, true, true},
                           {true, true, true, false}};
    // Each case needs its own window, since popping up changes the very state the next case starts
    // from.
    for (const TCase& c : cases) {
        TfrmChat window;
        Tchatmemo memo(window);
        // Showing and then calling Show(false) leaves the window minimised, whereas a window never
        // shown starts hidden.
        if (c.StartMinimised) {
            memo.Show(true);
            memo.Show(false);
        }
        memo.setAutoPopUp(c.AutoPopUp);
        EXPECT_EQ(window.findChild<QCheckBox*>("chkAutoPopUp")->isChecked(), c.AutoPopUp);

        memo.addLine("hello", "Ann: ", "All", 0);

        const std::string name = std::string(c.StartMinimised ? "minimised" : "hidden") +
                                 (c.AutoPopUp ? ", auto pop-up" : ", no auto pop-up");
        // Qt counts a minimised window as visible, so both flags are needed to tell hidden,
        // minimised and open apart.
        EXPECT_EQ(window.isVisible(), c.Visible) << name;
        EXPECT_EQ(window.isMinimized(), c.Minimised) << name;
    }
}

TEST_F(ChatWindowTest, ShowRestoresAndFocusesTheBoxHideAndShowFalseMinimise) {
    Memo.Show(true);
    Chat->setFocus();
    Memo.Show(false);
    EXPECT_TRUE(Window.isMinimized());

    Memo.Show(true);
    EXPECT_TRUE(Window.isVisible());
    EXPECT_FALSE(Window.isMinimized());
    EXPECT_EQ(Window.focusWidget(), Message);

    Control<QPushButton>("btHide")->click();
    EXPECT_TRUE(Window.isVisible());
    EXPECT_TRUE(Window.isMinimized());
}

TEST_F(ChatWindowTest, TheCloseBoxOnlyMinimisesWhileAGameHoldsTheWindow) {
    for (const bool keptOpen : {true, false}) {
        TfrmChat window;
        window.SetKeptOpen(keptOpen);
        window.ShowChat(true);

        // close() returns whether the window accepted it, so a window that is kept open answers
        // false and ends up minimised.
        EXPECT_EQ(window.close(), !keptOpen) << keptOpen;
        EXPECT_EQ(window.isVisible(), keptOpen) << keptOpen;
        EXPECT_EQ(window.isMinimized(), keptOpen) << keptOpen;
    }
}

// Answers the modal dialog that `open` starts, once it runs.
template <typename TDialog> void AnswerDialog(const std::function<void(TDialog*)>& answer, QAction* open) {
    // The timer is set before the action is triggered, because the trigger does not return until
    // the modal dialog ends; the timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [answer] {
        // The cast gives null when no modal dialog is up or it is of another type, which the
        // assertion reports.
        auto* dialog = qobject_cast<TDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(dialog);
    });
    open->trigger();
}

TEST_F(ChatWindowTest, TheChatMenuChangesItsFontAndBackground) {
    Memo.Show(true);
    QAction* fontItem = Chat->actions().at(0);
    QAction* colorItem = Chat->actions().at(1);
    const QFont chosen(QStringLiteral("DejaVu Sans Mono"), 17);

    AnswerDialog<QFontDialog>(
        [&](QFontDialog* dialog) {
            dialog->setCurrentFont(chosen);
            dialog->accept();
        },
        fontItem);
    AnswerDialog<QColorDialog>(
        [](QColorDialog* dialog) {
            dialog->setCurrentColor(QColor(10, 20, 90));
            dialog->accept();
        },
        colorItem);
    EXPECT_EQ(Chat->font().pointSize(), 17);
    EXPECT_EQ(Chat->palette().color(QPalette::Base), QColor(10, 20, 90));

    // Cancelling both dialogs must leave the values chosen above, not fall back to the original
    // ones.
    AnswerDialog<QFontDialog>([](QFontDialog* dialog) { dialog->reject(); }, fontItem);
    AnswerDialog<QColorDialog>([](QColorDialog* dialog) { dialog->reject(); }, colorItem);
    EXPECT_EQ(Chat->font().pointSize(), 17);
    EXPECT_EQ(Chat->palette().color(QPalette::Base), QColor(10, 20, 90));
}

} // namespace
} // namespace parlor::testing
