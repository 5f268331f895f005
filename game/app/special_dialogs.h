#pragma once
// The small modal dialogs that ask the player for one decision of the game: resources, a victim,
// the Alchemist's dice, a progress deck, road or ship, and the barbarian attack report. None has a
// close box; each ends through its own buttons.

#include "ports/game_ui.h"

#include <QDialog>

#include <array>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;
class QToolButton;

namespace kelvo::app {

class TGrondStofPanel;

// Escape and the window's close do not end these dialogs: they demand their choice.
class TDemandingDialog : public QDialog {
public:
    TDemandingDialog(QWidget* parent, const QString& caption);
    void reject() override {}
};

// A button caption shows the text as it is: "&" would otherwise mark a shortcut.
QString PlainCaption(const QString& text);

// Exactly request.Count pieces of the offered kinds, each kind bounded by request.Bound.
class TfrmResources : public TDemandingDialog {
    Q_OBJECT
public:
    explicit TfrmResources(const TResourceRequest& request, QWidget* parent = nullptr);

    const TResourceCounts& Selection() const;
    // The pieces chosen so far.
    int Chosen() const;

    QLabel* lbPrompt;
    QLabel* lbStatus;
    TGrondStofPanel* GrondStofPanel;
    QPushButton* btOk;

private:
    void ShowStatus();
    void Finish();

    int Count;
    QString StatusFormat;
};

// One button per candidate, by name; the click is the choice.
class TfrmPickVictim : public TDemandingDialog {
    Q_OBJECT
public:
    // Candidates as (seat, name).
    explicit TfrmPickVictim(const std::vector<std::pair<int, QString>>& candidates,
                            QWidget* parent = nullptr);

    int Chosen = -1;
};

// The Alchemist: both dice set by hand, each 1..6 and wrapping around.
class TfrmSetDice : public TDemandingDialog {
    Q_OBJECT
public:
    explicit TfrmSetDice(QWidget* parent = nullptr);

    std::array<int, 2> Dice{1, 1};

    QLabel* imgDice;
    std::array<QPushButton*, 2> btLess;
    std::array<QPushButton*, 2> btMore;
    QPushButton* btOk;

private:
    void Step(int die, int by);
    void DrawDice();
};

// A saviour among several picks the progress deck to draw from.
class TfrmSelectDevCard : public TDemandingDialog {
    Q_OBJECT
public:
    explicit TfrmSelectDevCard(QWidget* parent = nullptr);

    TDeckKind Chosen = dkNone;

    QToolButton* btScience;
    QToolButton* btTrade;
    QToolButton* btPolitics;
};

// The clicked side takes a road as well as a ship.
class TfrmYouMeanShip : public TDemandingDialog {
    Q_OBJECT
public:
    explicit TfrmYouMeanShip(QWidget* parent = nullptr);

    bool Ship = false;

    QPushButton* btRoad;
    QPushButton* btShip;
};

// What the barbarians did, as it concerns this program's player; `saviours` are names from other
// programs.
class TfrmBarbariansAttack : public TDemandingDialog {
    Q_OBJECT
public:
    TfrmBarbariansAttack(TBarbarianReport report, const QString& saviours, QWidget* parent = nullptr);

    QLabel* imgBarbarians;
    QLabel* lbAction;
    QPushButton* btOk;
};

} // namespace kelvo::app
