#pragma once
// The game rules dialog: editable in the map editor, read-only in a game.

#include "editor/rules_form.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace kelvo::app {

class TfrmGameRules : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGameRules(QWidget* parent = nullptr);

    void ShowRules(const TGameRules& rules);
    // Magic and the reserved bytes keep their values.
    void ReadRules(TGameRules& rules) const;
    // The panel of controls is inert; "Ok" and "Cancel" stay usable. A read-only view also closes
    // when it loses the focus, as it is only looked at.
    void SetReadOnly(bool readOnly);
    // The view of a running game beside the board: no "Ok", "Cancel" becomes "Close".
    void MakeViewOnly();

    // Shows `rules` modally; on "Ok" they are changed.
    static bool RunRules(TGameRules& rules, bool readOnly, QWidget* parent);

    QWidget* Panel;
    QLineEdit* edtDescription;
    std::array<QCheckBox*, RuleSwitches.size()> Switches{};
    std::array<QSpinBox*, RuleCounts.size()> Counts{};
    QPushButton* btOk;
    QPushButton* btCancel;

protected:
    void changeEvent(QEvent* event) override;

private:
    QSpinBox* Count(const char* control) const;

    bool ReadOnly = false;
};

} // namespace kelvo::app
