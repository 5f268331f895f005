#pragma once
// The "Bank" dialog: what the local player can pay on the left, what it can receive on the right;
// one exchange per "Ok".

#include "engine/trade.h"

#include <QDialog>
#include <QStyledItemDelegate>

class QListWidget;
class QPushButton;

namespace kelvo::app {

// Draws a bank entry: a "Pay" entry as Ratio cards, hatched when the holding falls short of it, a
// "Receive" entry as one card.
class TBankItemDelegate : public QStyledItemDelegate {
public:
    TBankItemDelegate(const std::vector<TBankItem>& items, bool pay, QObject* parent)
        : QStyledItemDelegate(parent), Items(items), Pay(pay) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const std::vector<TBankItem>& Items;
    bool Pay;
};

class TfrmBank : public QDialog {
    Q_OBJECT
public:
    TfrmBank(TBankExchange& bank, QWidget* parent = nullptr);

    QListWidget* lstPay;
    QListWidget* lstReceive;
    QPushButton* btOk;
    QPushButton* btCancel;

private:
    void Confirm();

    TBankExchange& Bank;
};

} // namespace kelvo::app
