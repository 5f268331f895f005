/*
 * Renders SVG pictures from the compiled-in resources into images at one device scale and keeps
 * the listed ones for reuse. A picture request goes through List, which on first use renders a
 * whole list with the names, count and cell size from ShapeOf, and trims tiles to their hexagon.
 * Pawn builds on Picture: it tints a body image, draws the listed details over it and stores the
 * result by piece and colour. The constructor registers the resources, which must happen before
 * the first rendering.
 */
#include "app/artwork.h"

#include "model/vocabulary.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

// The artwork lives in a static library, whose resources are not registered by themselves.
static void RegisterResources() {
    // The macro declares a function of the global namespace, so this wrapper has to stay outside
    // kelvo::app.
    Q_INIT_RESOURCE(assets);
}

namespace kelvo::app {

void RegisterArtwork() {
    static const bool registered = (RegisterResources(), true);
    (void)registered;
}

namespace {

struct TListShape {
    const char* Prefix;
    int Count;
    QSize Cell;
};

TListShape ShapeOf(TPictureList list) {
    switch (list) {
    case TPictureList::Tiles:
        return {"tile", 10, {56, 68}};
    case TPictureList::Harbors:
        return {"harbor", 7, {24, 24}};
    case TPictureList::Pawns:
        return {"pawn", PawnCount, {24, 24}};
    case TPictureList::Dice:
        return {"dice", 19, {32, 32}};
    case TPictureList::Resources:
        return {"resource", 18, {16, 22}};
    case TPictureList::Metropolis:
        return {"metropolis", 3, {32, 32}};
    case TPictureList::Levels:
        return {"level", 6, {12, 12}};
    case TPictureList::DevelopmentCards:
        return {"card_1", 5, {64, 88}};
    case TPictureList::PoliticsCards:
        return {"card_2", 9, {64, 88}};
    case TPictureList::TradeCards:
        return {"card_3", 6, {64, 88}};
    case TPictureList::ScienceCards:
        return {"card_4", 10, {64, 88}};
    }
    // Reached only by a value outside the enumeration; the zero count makes its list empty.
    return {"", 0, {}};
}

// Null when the artwork has no such picture.
QImage Rendered(const QString& name, QSizeF size, qreal scale) {
    const QString path = QStringLiteral(":/art/%1.svg").arg(name);
    if (!QFile::exists(path))
        return {};
    QSvgRenderer svg(path);
    // The image is sized in device pixels but painted in logical ones: a 56 x 68 tile at scale 1.5
    // becomes 84 x 102. The ratio must be set before the painter is opened.
    QImage image((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter, QRectF(QPointF(0, 0), size));
    return image;
}

// A tile picture is its hexagon: whatever the artwork draws beyond it would lie on the neighbours.
// (The SVG profile that Qt reads has no clipping paths.)
void CutToHexagon(QImage& picture) {
    if (picture.isNull())
        return;
    QPainterPath outside;
    outside.addRect(QRectF(QPointF(0, 0), picture.deviceIndependentSize()));
    // Under the path's default odd-even rule the hexagon is a hole in the rectangle, so the fill
    // covers only the corners. Its points assume the 56 x 68 cell of the tiles list.
    outside.addPolygon(QPolygonF({{28, 0}, {56, 17}, {56, 51}, {28, 68}, {0, 51}, {0, 17}, {28, 0}}));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // This mode erases by the source's alpha, so the fill colour doesn't matter as long as it is
    // opaque.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.fillPath(outside, Qt::black);
}

QColor PawnColour(int colorIndex) {
    if (colorIndex < 0 || colorIndex >= PlayerColorCount)
        return Qt::black;
    const TColor c = PlayerColors[static_cast<std::size_t>(colorIndex)];
    return {c.Red, c.Green, c.Blue};
}

} // namespace

TArtwork::TArtwork(qreal scale) : DeviceScale(scale) {
    RegisterArtwork();
}

const std::vector<QImage>& TArtwork::List(TPictureList list) const {
    auto found = Lists.find(list);
    if (found != Lists.end())
        return found->second;
    const TListShape shape = ShapeOf(list);
    std::vector<QImage> pictures;
    // A missing picture is stored as a null image, so later indexes keep their places.
    for (int index = 0; index < shape.Count; ++index)
        pictures.push_back(Rendered(QStringLiteral("%1_%2").arg(QLatin1String(shape.Prefix)).arg(index),
                                    shape.Cell, DeviceScale));
    if (list == TPictureList::Tiles)
        for (QImage& picture : pictures)
            CutToHexagon(picture);
    // Map entries don't move on later insertions, so references handed out stay valid as long as
    // this object lives.
    return Lists.emplace(list, std::move(pictures)).first->second;
}

const QImage& TArtwork::Picture(TPictureList list, int index) const {
    static const QImage none;
    const std::vector<QImage>& pictures = List(list);
    return index >= 0 && index < static_cast<int>(pictures.size()) ? pictures[static_cast<std::size_t>(index)]
                                                                   : none;
}

const QImage& TArtwork::Pawn(int index, int colorIndex) const {
    // A non-null result also proves that the index is within the first dimension of Pawns.
    const QImage& details = Picture(TPictureList::Pawns, index);
    if (details.isNull())
        return details;
    // Every index outside the palette shares the slot after the last colour, which is drawn black.
    const int colour = colorIndex >= 0 && colorIndex < PlayerColorCount ? colorIndex : PlayerColorCount;
    QImage& pawn = Pawns[static_cast<std::size_t>(index)][static_cast<std::size_t>(colour)];
    if (pawn.isNull()) {
        pawn = Rendered(QStringLiteral("pawn_%1_body").arg(index), ShapeOf(TPictureList::Pawns).Cell,
                        DeviceScale);
        if (pawn.isNull()) {
            // Without a body the details go on a blank image, which also fills the slot so the
            // lookup isn't repeated.
            pawn = QImage(details.size(), QImage::Format_ARGB32_Premultiplied);
            pawn.fill(Qt::transparent);
        } else {
            pawn = Recoloured(pawn, PawnColour(colorIndex));
        }
        pawn.setDevicePixelRatio(DeviceScale);
        QPainter painter(&pawn);
        painter.drawImage(QPointF(0, 0), details);
    }
    return pawn;
}

// Nothing is cached here: each call renders anew.
QImage TArtwork::Single(TPicture picture) const {
    switch (picture) {
    case TPicture::BarbarianTrack:
        return Rendered(QStringLiteral("barbarian_track"), {130, 32}, DeviceScale);
    case TPicture::GameOver:
        return Rendered(QStringLiteral("game_over"), {297, 169}, DeviceScale);
    case TPicture::BarbariansDefeated:
        return Rendered(QStringLiteral("barbarians_0"), {144, 128}, DeviceScale);
    case TPicture::BarbariansWin:
        return Rendered(QStringLiteral("barbarians_1"), {144, 128}, DeviceScale);
    case TPicture::ProgramIcon:
        return Rendered(QStringLiteral("program_icon"), {64, 64}, DeviceScale);
    }
    return {};
}

QImage Recoloured(const QImage& shading, QColor colour) {
    QImage image = shading.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int r = colour.red();
    const int g = colour.green();
    const int b = colour.blue();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            // Premultiplied channels may not exceed alpha, and scaling by at most 255/255 keeps
            // that true. With red 200, a grey of 128 gives 128 * 200 / 255 = 100.
            line[x] = qRgba(qRed(p) * r / 255, qGreen(p) * g / 255, qBlue(p) * b / 255, qAlpha(p));
        }
    }
    return image;
}

} // namespace kelvo::app
