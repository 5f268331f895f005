/*
 * Draws a vector of signed resource counts as a strip of cards and lets clicks change it. Redraw
 * paints the strip into the pixmap Picture, and paintEvent only copies that to the screen. Left
 * clicks come through the buttons' signal and right clicks through the event filter; a change that
 * is accepted ends in Changed, which redraws and then tells OnChange. Sign chooses which entries
 * are shown and which way a left click counts, while entries of the other sign stay in Values
 * unseen.
 */
#include "app/grond_stof_panel.h"

#include "app/resource_images.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <cstdlib>
#include <stdexcept>

namespace kelvo::app {

namespace {

constexpr int PictureLeft = 56;
constexpr int PictureTop = 7;
constexpr int PictureHeight = 27;
// The usual distance between the left edges of two cards; Redraw narrows it when the cards would
// not fit.
constexpr int CardStep = 18;
constexpr int ButtonTop = 40;
constexpr int ClearWidth = 56;
constexpr int ButtonHeight = 25;
constexpr int KindButtonWidth = 18;
constexpr int TextPointSize = 12;

// An entry of zero has neither sign, so it is skipped in both directions.
bool HasSign(int entry, int sign) {
    return sign > 0 ? entry > 0 : entry < 0;
}

} // namespace

TGrondStofPanel::TGrondStofPanel(QWidget* parent) : QWidget(parent), CaptionLabel(new QLabel(this)) {
    resize(215, 68);
    setMinimumSize(215, 68);
    // The background is filled with the palette's Window colour, which is why that role is made
    // white below.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    CaptionLabel->move(8, 16);
    for (int k = 0; k < ResourceKindCount; ++k) {
        auto* button = new QToolButton(this);
        button->setAutoRaise(true);
        button->setObjectName(k == 0 ? QStringLiteral("btClear") : QStringLiteral("btKind%1").arg(k));
        if (k == 0) {
            button->setText(QStringLiteral("clear"));
            button->setGeometry(width() - ClearWidth - 4, ButtonTop, ClearWidth, ButtonHeight);
            connect(button, &QToolButton::clicked, this, [this] { Clear(); });
        } else {
            button->setIcon(ResourceImage(k));
            button->setIconSize(QSize(ResourceImageWidth - 2, ResourceImageHeight - 2));
            // Kind 1 stands at x = 3, kind 2 at 22, kind 3 at 41: buttons 18 wide with one pixel
            // between them.
            button->setGeometry(3 + 19 * (k - 1), ButtonTop, KindButtonWidth, ButtonHeight);
            // A button's clicked signal does not come for the right mouse button, so its release
            // has to be caught in eventFilter.
            button->installEventFilter(this);
            connect(button, &QToolButton::clicked, this, [this, k] { CountingClick(k); });
        }
        Buttons[static_cast<std::size_t>(k)] = button;
    }
    Picture = QPixmap(width() - 60, PictureHeight);
    Redraw();
}

// The vector is taken as it comes; UpperBound, MinTotal and MaxTotal are tested only when a left
// click counts.
void TGrondStofPanel::SetData(const TResourceCounts& data) {
    Values = data;
    Text.clear();
    Changed();
}

// CountingClick adds Sign straight to an entry, so other values are refused. The caption is
// overwritten too, so a caption of one's own has to be set after the sign.
void TGrondStofPanel::SetSign(int sign) {
    if (sign != 1 && sign != -1)
        throw std::invalid_argument("Sign must be -1 or 1");
    Sign = sign;
    SetCaption(sign > 0 ? QStringLiteral("Offers") : QStringLiteral("Wants"));
    Redraw();
}

void TGrondStofPanel::SetCaption(const QString& caption) {
    CaptionLabel->setText(caption);
    CaptionLabel->adjustSize();
}

void TGrondStofPanel::SetKinds(int kinds) {
    if (kinds == Kinds)
        return;
    Kinds = kinds;
    EnableButtons();
}

void TGrondStofPanel::SetInput(bool enabled) {
    InputEnabled = enabled;
    EnableButtons();
}

// Until the kinds are first set, every button takes clicks.
void TGrondStofPanel::EnableButtons() {
    for (int k = FirstRawMaterial; k <= LastCommodity; ++k) {
        // With Kinds at 1 only the raw materials take clicks, with 2 only the commodities, with 3
        // both. "clear" below follows InputEnabled alone.
        const int bit = k <= LastRawMaterial ? 1 : 2;
        Buttons[static_cast<std::size_t>(k)]->setEnabled(InputEnabled && (Kinds == 0 || (Kinds & bit) != 0));
    }
    Buttons[0]->setEnabled(InputEnabled);
}

void TGrondStofPanel::ShowText(const QString& text) {
    Text = text;
    Redraw();
}

void TGrondStofPanel::Redraw() {
    Picture.fill(Qt::white);
    QPainter painter(&Picture);
    painter.setPen(Qt::black);
    painter.drawRect(Picture.rect().adjusted(0, 0, -1, -1));
    // A text hides the cross, and the cross hides the cards. Crossed is a plain field, so whoever
    // changes it must call Redraw to make it show.
    if (!Text.isEmpty()) {
        QFont font = painter.font();
        font.setPointSize(TextPointSize);
        painter.setFont(font);
        painter.drawText(Picture.rect(), Qt::AlignCenter | Qt::TextSingleLine, Text);
    } else if (Crossed) {
        painter.setPen(QPen(Qt::red, 1));
        const QRect inside = Picture.rect().adjusted(4, 4, -5, -5);
        painter.drawLine(inside.topLeft(), inside.bottomRight());
        painter.drawLine(inside.bottomLeft(), inside.topRight());
    } else {
        int n = 0;
        for (int k = FirstRawMaterial; k <= LastCommodity; ++k)
            if (HasSign(Values[static_cast<std::size_t>(k)], Sign))
                n += std::abs(Values[static_cast<std::size_t>(k)]);
        // At a picture width of 155, eight cards need 144 and keep the step of 18; ten would need
        // 180, so the step becomes 155 / 11 = 14 and the cards overlap.
        const int step = Picture.width() < CardStep * n ? Picture.width() / (n + 1) : CardStep;
        int x = 4;
        for (int k = FirstRawMaterial; k <= LastCommodity; ++k) {
            const int entry = Values[static_cast<std::size_t>(k)];
            if (!HasSign(entry, Sign))
                continue;
            // x runs on from one kind to the next, so the cards form a single row.
            for (int copy = 0; copy < std::abs(entry); ++copy, x += step)
                painter.drawPixmap(x, 3, ResourceImage(k));
        }
    }
    update();
}

void TGrondStofPanel::paintEvent(QPaintEvent*) {
    QPainter(this).drawPixmap(PictureLeft, PictureTop, Picture);
}

void TGrondStofPanel::resizeEvent(QResizeEvent*) {
    // At least one pixel wide, as a painter cannot work on an empty pixmap. The new pixmap has no
    // defined contents until Redraw fills it.
    Picture = QPixmap(std::max(1, width() - 60), PictureHeight);
    Buttons[0]->move(width() - Buttons[0]->width() - 4, ButtonTop);
    Redraw();
}

// The right button's release takes one back.
bool TGrondStofPanel::eventFilter(QObject* watched, QEvent* event) {
    // The type has to be tested before the cast, which holds only for mouse events.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        for (int k = FirstRawMaterial; k <= LastCommodity; ++k)
            if (watched == Buttons[static_cast<std::size_t>(k)] &&
                Buttons[static_cast<std::size_t>(k)]->isEnabled()) {
                UncountingClick(k);
                // True ends the event here, so the button does not see this release.
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

void TGrondStofPanel::CountingClick(int kind) {
    // Works on a copy, so that a refused click leaves Values untouched.
    TResourceCounts next = Values;
    std::int8_t& entry = next[static_cast<std::size_t>(kind)];
    // An entry of the other sign moves towards zero: with Sign 1, -2 becomes -1.
    entry = static_cast<std::int8_t>(entry + Sign);
    // With a bound of 3, a step from 3 to 4 is refused. A negative entry lies below any bound of
    // zero or more, so there the total alone sets the limit.
    if (UpperBound[static_cast<std::size_t>(kind)] < entry)
        return;
    int total = 0;
    // Both signs add up: 2 offered and 3 wanted make 5.
    for (int k = FirstRawMaterial; k <= LastCommodity; ++k)
        total += std::abs(next[static_cast<std::size_t>(k)]);
    if (total < MinTotal || total > MaxTotal)
        return;
    Values = next;
    Changed();
}

void TGrondStofPanel::UncountingClick(int kind) {
    std::int8_t& entry = Values[static_cast<std::size_t>(kind)];
    if (entry == 0)
        return;
    entry = static_cast<std::int8_t>(entry + (Sign > 0 ? -1 : 1));
    Changed();
}

// Entries of the other sign keep their values. Listeners are told even when there was nothing to
// clear.
void TGrondStofPanel::Clear() {
    for (int k = FirstRawMaterial; k <= LastCommodity; ++k)
        if (HasSign(Values[static_cast<std::size_t>(k)], Sign))
            Values[static_cast<std::size_t>(k)] = 0;
    Changed();
}

// SetData ends here as well, so an OnChange handler that binds data to the same panel calls itself
// again unless it guards against that.
void TGrondStofPanel::Changed() {
    Redraw();
    if (OnChange)
        OnChange(Values);
}

} // namespace kelvo::app
