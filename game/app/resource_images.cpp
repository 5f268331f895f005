/*
 * Paints the card pictures at the first call of ResourceImage and hands out copies from then on.
 * The kind itself is the index into the tables, so place 0 stays unused.
 */
#include "app/resource_images.h"

#include "model/vocabulary.h"

#include <QPainter>

#include <array>

namespace kelvo::app {

namespace {

// The colour of each kind's card face, grain to coins.
constexpr std::array<QRgb, ResourceKindCount> Faces{0,        0xe8c547, 0xb5502f, 0x2e7d32, 0xa5d6a7,
                                                    0x78909c, 0xf5f0dc, 0x7e57c2, 0xffb300};

QPixmap DrawCard(int kind) {
    QPixmap card(ResourceImageWidth, ResourceImageHeight);
    card.fill(Qt::transparent);
    QPainter painter(&card);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(Faces[static_cast<std::size_t>(kind)]));
    // The half-pixel inset centres the 1-pixel pen on whole pixels: at width 16 the sides run at
    // 0.5 and 15.5, filling columns 0 and 15.
    painter.drawRoundedRect(QRectF(0.5, 0.5, ResourceImageWidth - 1, ResourceImageHeight - 1), 2, 2);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    const std::string_view name = ResourceNames[static_cast<std::size_t>(kind)];
    painter.drawText(card.rect(), Qt::AlignCenter, QString(QChar::fromLatin1(name.front())).toUpper());
    return card;
}

} // namespace

QPixmap ResourceImage(int kind) {
    // Built inside the function because a QPixmap needs the running GUI application, which does
    // not exist yet while globals are initialised.
    static const std::array<QPixmap, ResourceKindCount> images = [] {
        std::array<QPixmap, ResourceKindCount> all;
        for (int k = FirstRawMaterial; k <= LastCommodity; ++k)
            all[static_cast<std::size_t>(k)] = DrawCard(k);
        return all;
    }();
    return kind >= FirstRawMaterial && kind <= LastCommodity ? images[static_cast<std::size_t>(kind)]
                                                             : QPixmap();
}

} // namespace kelvo::app
