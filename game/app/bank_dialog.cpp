/*
 * Offers one exchange with the bank through two lists made from the same items, one drawn as what
 * is paid and the other as what is received. Each list has one row per entry of Bank.Items in the
 * same order, so a row number is also an index into that vector, and the delegate draws from the
 * vector rather than from the row's text. Ok hands both chosen rows to the exchange, and the
 * dialog closes with acceptance when that call returns true.
 */
#include "app/bank_dialog.h"

#include "app/resource_images.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

namespace kelvo::app {

namespace {

constexpr int EntryHeight = 28;
constexpr int PayStep = 18;
constexpr int PayLeft = 3;
constexpr int ReceiveLeft = 11;
constexpr int ImageTop = 2;

QListWidget* BankList(const char* name, const std::vector<TBankItem>& items, bool pay, QObject* owner) {
    auto* list = new QListWidget;
    list->setObjectName(QLatin1String(name));
    // The delegate holds a reference to the vector, so the items must outlive the dialog and keep
    // their order while it is open. A view does not take ownership of its delegate; the owner
    // given as parent deletes it.
    list->setItemDelegate(new TBankItemDelegate(items, pay, owner));
    for (const TBankItem& item : items)
        list->addItem(QString::fromLatin1(ResourceNames[item.Kind].data(),
                                          static_cast<qsizetype>(ResourceNames[item.Kind].size())));
    list->setMinimumWidth(120);
    // Tall enough to show each row without scrolling, with 4 pixels over: three items give 3 * 28
    // + 4 = 88.
    list->setFixedHeight(static_cast<int>(items.size()) * EntryHeight + 4);
    return list;
}

// The chosen entry, or -1: only a selection counts as a choice.
int Selected(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.front());
}

} // namespace

void TBankItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const TBankItem& item = Items.at(static_cast<std::size_t>(index.row()));
    const QRect r = option.rect;
    painter->save();
    painter->fillRect(r, option.state & QStyle::State_Selected ? option.palette.highlight()
                                                               : option.palette.base());
    if (Pay) {
        // Cards start 18 pixels apart: a ratio of 4 puts them 3, 21, 39 and 57 pixels from the
        // left edge.
        for (int copy = 0; copy < item.Ratio; ++copy)
            painter->drawPixmap(r.left() + PayLeft + copy * PayStep, r.top() + ImageTop,
                                ResourceImage(item.Kind));
        // What cannot be paid is seen at a glance.
        if (item.Have < item.Ratio) {
            painter->setPen(Qt::white);
            // One white line on every second pixel row: in an entry from 0 to 27 they run from 4
            // to 22.
            for (int y = r.top() + 4; y <= r.bottom() - 4; y += 2)
                painter->drawLine(r.left() + 3, y, r.right() - 3, y);
        }
    } else {
        painter->drawPixmap(r.left() + ReceiveLeft, r.top() + ImageTop, ResourceImage(item.Kind));
    }
    painter->restore();
}

QSize TBankItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {0, EntryHeight};
}

// The lists are built before Bank is bound, so they read the parameter. They have no parent until
// the layout takes them in.
TfrmBank::TfrmBank(TBankExchange& bank, QWidget* parent)
    : QDialog(parent), lstPay(BankList("lstPay", bank.Items, true, this)),
      lstReceive(BankList("lstReceive", bank.Items, false, this)),
      btOk(new QPushButton(QStringLiteral("Ok"))), btCancel(new QPushButton(QStringLiteral("Cancel"))),
      Bank(bank) {
    setWindowTitle(QStringLiteral("Bank"));
    btOk->setObjectName(QStringLiteral("btOk"));
    btCancel->setObjectName(QStringLiteral("btCancel"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Pay")), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Receive")), 0, 1);
    layout->addWidget(lstPay, 1, 0);
    layout->addWidget(lstReceive, 1, 1);
    layout->addWidget(btOk, 2, 0);
    layout->addWidget(btCancel, 2, 1);
    connect(btOk, &QPushButton::clicked, this, &TfrmBank::Confirm);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmBank::Confirm() {
    // A list without a choice passes -1, which the exchange has to handle. On false the dialog
    // stays open with its selections.
    if (Bank.Confirm(Selected(lstPay), Selected(lstReceive)))
        accept();
}

} // namespace kelvo::app
