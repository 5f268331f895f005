/*
 * Builds a form from the tables RuleSwitches and RuleCounts, one check box or number field for
 * each entry, and carries a set of rules into it and back out. Both directions go through
 * TRulesFormValues, whose arrays follow the tables index by index, so the order of the tables ties
 * captions, controls and values together. RunRules is the modal path: it locks or unlocks the
 * form, fills it, runs it, and reads it back only after "Ok" on an editable form. MakeViewOnly
 * turns the same dialog into a view that deletes itself.
 */
#include "app/game_rules_dialog.h"

#include "app/wire_text.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>

namespace kelvo::app {

namespace {
constexpr int IndentPixels = 20;

// A number typed beyond the bounds is taken, and brought to the nearest bound when editing ends.
class TBoundedSpinBox : public QSpinBox {
public:
    TBoundedSpinBox() { setCorrectionMode(CorrectToNearestValue); }

    QValidator::State validate(QString& text, int& position) const override {
        bool number = false;
        const int value = text.toInt(&number);
        // QSpinBox may refuse a keystroke that leads out of the range; Intermediate lets the
        // number stand until fixup corrects it. With a range of 2 to 6, a typed 15 stays while
        // editing and then becomes 6.
        if (number && (value < minimum() || value > maximum()))
            return QValidator::Intermediate;
        return QSpinBox::validate(text, position);
    }
    void fixup(QString& text) const override {
        bool number = false;
        const int value = text.toInt(&number);
        if (number)
            text = QString::number(std::clamp(value, minimum(), maximum()));
    }
};
} // namespace

// The controls start without a parent; the layouts of Panel and of the dialog adopt them, so they
// are deleted with the dialog.
TfrmGameRules::TfrmGameRules(QWidget* parent)
    : QDialog(parent), Panel(new QWidget), edtDescription(new QLineEdit),
      btOk(new QPushButton(QStringLiteral("Ok"))), btCancel(new QPushButton(QStringLiteral("Cancel"))) {
    setObjectName(QStringLiteral("frmGameRules"));
    setWindowTitle(QStringLiteral("Game rules"));
    // RunRules keeps its dialog in a local variable and still reads it after it has closed, so
    // closing must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    edtDescription->setObjectName(QStringLiteral("edtDescription"));
    edtDescription->setMaxLength(DescriptionCapacity);
    edtDescription->setMinimumWidth(220);

    auto* switches = new QVBoxLayout;
    for (std::size_t i = 0; i < RuleSwitches.size(); ++i) {
        // A lone "&" would mark a shortcut key instead of showing.
        auto* box = new QCheckBox(
            QString::fromLatin1(RuleSwitches[i].Caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
        box->setObjectName(QLatin1String(RuleSwitches[i].Control));
        Switches[i] = box;
        if (RuleSwitches[i].Indented) {
            auto* row = new QHBoxLayout;
            row->addSpacing(IndentPixels);
            row->addWidget(box);
            switches->addLayout(row);
        } else {
            switches->addWidget(box);
        }
    }
    auto* counts = new QFormLayout;
    counts->addRow(QStringLiteral("Description"), edtDescription);
    // Counts[i] belongs to RuleCounts[i]; Count and the copying loops below rely on the shared
    // index.
    for (std::size_t i = 0; i < RuleCounts.size(); ++i) {
        auto* field = new TBoundedSpinBox;
        field->setObjectName(QLatin1String(RuleCounts[i].Control));
        field->setRange(RuleCounts[i].Min, RuleCounts[i].Max);
        Counts[i] = field;
        counts->addRow(QString::fromLatin1(RuleCounts[i].Caption), field);
    }
    // The fewest players never exceed the most.
    connect(Count("edtMaxPlayers"), &QSpinBox::valueChanged, Count("edtMinPlayers"), &QSpinBox::setMaximum);

    // Everything editable lies on Panel and the two buttons lie outside it, so disabling Panel
    // locks the rules and leaves the buttons alive.
    auto* columns = new QHBoxLayout(Panel);
    columns->addLayout(switches);
    columns->addLayout(counts);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel);
    layout->addLayout(buttons);
    btOk->setDefault(true);
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Compares the names as text, not as pointers. The callers use the result unchecked, so the names
// they pass must stand in RuleCounts.
QSpinBox* TfrmGameRules::Count(const char* control) const {
    for (std::size_t i = 0; i < RuleCounts.size(); ++i)
        if (std::string_view(RuleCounts[i].Control) == control)
            return Counts[i];
    return nullptr;
}

void TfrmGameRules::ShowRules(const TGameRules& rules) {
    // The qualifier is needed: inside the class the bare name would find this method, not the free
    // function.
    const TRulesFormValues values = kelvo::ShowRules(rules);
    edtDescription->setText(FromWire(values.Description));
    for (std::size_t i = 0; i < Switches.size(); ++i)
        Switches[i]->setChecked(values.Switches[i]);
    // The most first, so that the fewest find their bound.
    Count("edtMinPlayers")->setMaximum(RuleCounts.back().Max);
    // setValue clamps to the field's present range, and a change of "edtMaxPlayers" moves the
    // upper bound of "edtMinPlayers" through the constructor's connection, so the order of the
    // entries matters here.
    for (std::size_t i = 0; i < Counts.size(); ++i)
        Counts[i]->setValue(values.Counts[i]);
}

void TfrmGameRules::ReadRules(TGameRules& rules) const {
    TRulesFormValues values;
    values.Description = ToWire(edtDescription->text());
    for (std::size_t i = 0; i < Switches.size(); ++i)
        values.Switches[i] = Switches[i]->isChecked();
    for (std::size_t i = 0; i < Counts.size(); ++i)
        values.Counts[i] = Counts[i]->value();
    kelvo::ReadRules(values, rules);
}

void TfrmGameRules::SetReadOnly(bool readOnly) {
    ReadOnly = readOnly;
    Panel->setEnabled(!readOnly);
}

// The dialog deletes itself on closing from here on, so it must have been created with new and
// must not be used afterwards.
void TfrmGameRules::MakeViewOnly() {
    SetReadOnly(true);
    btOk->hide();
    btCancel->setText(QStringLiteral("Close"));
    setAttribute(Qt::WA_DeleteOnClose);
}

// Only the view from the menu closes when the player looks away: an editable dialog keeps the
// player's edits, and the rules shown as a game opens wait until the player closes them.
void TfrmGameRules::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The event comes on gaining the focus as well as on losing it; isActiveWindow tells the two
    // apart. The test for a modal dialog spares the one RunRules is executing, and the test for
    // visibility one that is already hidden.
    if (event->type() == QEvent::ActivationChange && ReadOnly && !isModal() && isVisible() &&
        !isActiveWindow())
        reject();
}

bool TfrmGameRules::RunRules(TGameRules& rules, bool readOnly, QWidget* parent) {
    TfrmGameRules dialog(parent);
    dialog.SetReadOnly(readOnly);
    dialog.ShowRules(rules);
    // True means that `rules` were written. A read-only showing gives false even when it was
    // closed with "Ok".
    if (dialog.exec() != Accepted || readOnly)
        return false;
    dialog.ReadRules(rules);
    return true;
}

} // namespace kelvo::app
