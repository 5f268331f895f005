// The dialogs of the barbarian attack: the report every program shows and the progress-deck choice
// of a saviour among several.

#include "app/qt_game_ui.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvo::app {

namespace {

QString ReportText(TBarbarianReport report, const QString& saviours) {
    switch (report) {
    case TBarbarianReport::LoseCity:
        return QStringLiteral("You have to change a city of yours into a settlement.");
    case TBarbarianReport::Unharmed:
        return QStringLiteral("They did not harm you.");
    case TBarbarianReport::NoCity:
        return QStringLiteral("They found no city to plunder.");
    case TBarbarianReport::OwnSaviour:
        return QStringLiteral("You are the saviour of Kelvo, and receive one Victory Point!");
    case TBarbarianReport::OtherSaviour:
        return saviours + QStringLiteral(" is the saviour of Kelvo, and receives one Victory Point");
    case TBarbarianReport::SeveralSaviours:
        return saviours + QStringLiteral(" are the saviours of Kelvo, and receive one developmentcard each.");
    }
    return {};
}

// The choice cannot be left without picking a deck: Escape and the close button do nothing.
class TDeckDialog : public QDialog {
public:
    explicit TDeckDialog(QWidget* owner) : QDialog(owner) {
        setWindowTitle(QStringLiteral("Select developmentcard"));
        setWindowFlag(Qt::WindowCloseButtonHint, false);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("You are one of the saviours of Kelvo!")));
        layout->addWidget(new QLabel(QStringLiteral("You may choose a developmentcard")));
        auto* buttons = new QHBoxLayout;
        for (const auto& [name, deck] : {std::pair{"Science", dkScience}, std::pair{"Trade", dkTrade},
                                         std::pair{"Politics", dkPolitics}}) {
            auto* button = new QPushButton(QString::fromLatin1(name));
            button->setToolTip(button->text());
            connect(button, &QPushButton::clicked, this, [this, deck = deck] {
                Chosen = deck;
                accept();
            });
            buttons->addWidget(button);
        }
        layout->addLayout(buttons);
    }
    void reject() override {}

    TDeckKind Chosen = dkScience;
};

} // namespace

void TQtGameUi::ReportBarbarianAttack(TBarbarianReport report, const std::string& saviours) {
    QMessageBox box(report == TBarbarianReport::LoseCity || report == TBarbarianReport::Unharmed
                        ? QMessageBox::Warning
                        : QMessageBox::Information,
                    QStringLiteral("Barbarians attack"),
                    QStringLiteral("The barbarians attacked Kelvo\n\n") +
                        ReportText(report, QString::fromStdString(saviours)),
                    QMessageBox::NoButton, Owner());
    // Names come from other players' programs and are never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.addButton(QStringLiteral("Ok"), QMessageBox::AcceptRole);
    box.exec();
}

TDeckKind TQtGameUi::ChooseProgressDeck() {
    TDeckDialog dialog(Owner());
    dialog.exec();
    return dialog.Chosen;
}

} // namespace kelvo::app
