/*
 * Builds the frameless start window from a rendered SVG picture with four flat buttons laid over
 * it. The window starts nothing itself: three buttons and the context menu just emit signals for
 * their owner to answer. The Exit button calls close, so it passes through closeEvent like every
 * other way of closing, where MayClose can still refuse before Closing is sent.
 */
#include "app/main_menu.h"

#include "app/artwork.h"
#include "app/help.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSvgRenderer>

namespace kelvo::app {

namespace {
constexpr int MenuButtonLeft = 40;
constexpr int MenuButtonTop = 150;
constexpr int MenuButtonWidth = 220;
constexpr int MenuButtonHeight = 34;
constexpr int MenuButtonGap = 10;

// The pixmap is made in device pixels and then told its ratio, so the painter still works in the
// drawing's own units. A drawing of 600 x 400 at ratio 2 gives 1200 x 800 pixels, yet it is
// painted into 0..600 by 0..400 and stays sharp.
QPixmap Background(qreal pixelRatio) {
    RegisterArtwork();
    QSvgRenderer svg(QStringLiteral(":/menu_background.svg"));
    const QSize size = svg.defaultSize();
    QPixmap picture(size * pixelRatio);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    svg.render(&painter, QRectF(QPointF(0, 0), size));
    return picture;
}

QPushButton* MenuButton(const QString& caption, const char* name, int row, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    QFont font = button->font();
    font.setBold(true);
    font.setPointSize(13);
    button->setFont(font);
    // Flat, yellow on the picture; a faint panel under the pointer shows which one is meant.
    button->setStyleSheet(
        QStringLiteral("QPushButton { color: #ffe000; background: transparent; border: none; "
                       "text-align: left; padding-left: 6px; }"
                       "QPushButton:hover { background: rgba(255, 255, 255, 40); }"
                       "QPushButton:focus { background: rgba(255, 255, 255, 25); }"
                       "QPushButton:disabled { color: #b0a060; }"));
    // Each row lies 34 + 10 = 44 below the one before, so row 3 starts at 150 + 3 * 44 = 282.
    button->setGeometry(MenuButtonLeft, MenuButtonTop + row * (MenuButtonHeight + MenuButtonGap),
                        MenuButtonWidth, MenuButtonHeight);
    return button;
}
} // namespace

TfrmMain::TfrmMain(QString helpPage, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint), Image1(new QLabel(this)), lbVersion(new QLabel(this)),
      btHost(MenuButton(QStringLiteral("Host a network game"), "btHost", 0, this)),
      btJoin(MenuButton(QStringLiteral("Join a network game"), "btJoin", 1, this)),
      btEditor(MenuButton(QStringLiteral("Map editor"), "btEditor", 2, this)),
      btExit(MenuButton(QStringLiteral("Exit"), "btExit", 3, this)), HelpPage(std::move(helpPage)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tolvaren"));
    setPalette(QPalette(Qt::white));
    setAutoFillBackground(true);

    Image1->setObjectName(QStringLiteral("Image1"));
    const QPixmap picture = Background(devicePixelRatioF());
    Image1->setPixmap(picture);
    const QSize size = picture.deviceIndependentSize().toSize();
    // The picture starts one pixel outside the window and the window is two pixels smaller each
    // way, which cuts off its outermost pixel on all four sides: 600 x 400 shows as 598 x 398.
    Image1->setGeometry(-1, -1, size.width(), size.height());
    Image1->lower();
    setFixedSize(size - QSize(2, 2));

    lbVersion->setObjectName(QStringLiteral("lbVersion"));
    lbVersion->setText(QLatin1String(VersionText));
    lbVersion->setStyleSheet(QStringLiteral("color: white; font-weight: bold; background: transparent;"));
    lbVersion->move(4, 2);
    lbVersion->adjustSize();

    // Centring uses rect(), so the fixed size must be set before this. The available geometry
    // leaves out taskbars and the like; without a screen the window stays where the system puts
    // it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    connect(btHost, &QPushButton::clicked, this, &TfrmMain::HostRequested);
    connect(btJoin, &QPushButton::clicked, this, &TfrmMain::JoinRequested);
    connect(btEditor, &QPushButton::clicked, this, &TfrmMain::EditorRequested);
    connect(btExit, &QPushButton::clicked, this, &QWidget::close);
    AddHelpKey(this, HelpPage);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // MayClose is optional: the first test keeps an unset function from being called, which would
    // throw. Closing is sent only after the answer, so a refused close never announces the
    // program's end.
    if (MayClose && !MayClose()) {
        event->ignore();
        return;
    }
    emit Closing();
    event->accept();
}

} // namespace kelvo::app

namespace kelvo::app {

// The options are otherwise reached only from a game; players want their sounds before one.
void TfrmMain::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    const QAction* options = menu.addAction(QStringLiteral("Options..."));
    // exec blocks until the menu is gone and returns null when it is dismissed, which never equals
    // the options action.
    if (menu.exec(event->globalPos()) == options)
        emit OptionsRequested();
}

} // namespace kelvo::app
