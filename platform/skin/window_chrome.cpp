/*
 * Turns mouse presses on a skinned window's border into moves and resizes, and paints the caption
 * with its buttons. A press on the caption bar or an edge grip goes through shared press, move and
 * release handlers into a WindowDrag, which offers the gesture to the platform and, if that
 * declines, recomputes the geometry from values captured at the press. Title, font and icon are
 * read from the window at each paint, so a change to them needs only a repaint. Positions are
 * worked out from the window's current size, so both place() methods have to run again after a
 * resize.
 */
#include "window_chrome.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <algorithm>

namespace skin {

namespace {

constexpr int kIconSize = 16;
constexpr int kButtonGap = 2;
constexpr int kCaptionInset = 4;  // keeps the buttons clear of the corner grips

}  // namespace

bool showsActive(const QWidget* window)
{
    return window->isActiveWindow() || !QApplication::activeWindow();
}

void WindowDrag::begin(QWidget* window, Qt::Edges edges, const QPointF& globalPosition)
{
    window_ = window;
    edges_ = edges;
    start_ = globalPosition;
    // move() positions the frame while setGeometry() sets the area inside it, so each start value
    // is in the terms of the call follow() will make.
    startGeometry_ = edges ? window->geometry() : window->frameGeometry();
    QWindow* handle = window->windowHandle();
    // Once the platform has accepted the gesture, follow() has to stay idle, or two parties would
    // move the window at once.
    const bool managed = handle && (edges ? handle->startSystemResize(edges) : handle->startSystemMove());
    manual_ = !managed;
}

void WindowDrag::follow(const QPointF& globalPosition)
{
    if (!followsMouse())
        return;
    // Measured from the press, not from the last event, so a pointer that overshoots a size limit
    // and returns meets the edge again where it left it.
    const QPoint delta = (globalPosition - start_).toPoint();
    if (!edges_) {
        window_->move(startGeometry_.topLeft() + delta);
        return;
    }
    const QSize minimum = window_->minimumSize().expandedTo(window_->minimumSizeHint());
    const QSize maximum = window_->maximumSize();
    QRect g = startGeometry_;
    // QRect::right() is left + width - 1, hence the + 1. With x 100, width 300 and minimum 200,
    // right() is 399 and left may reach 400 - 200 = 200; a drag of 150 asks for 250 and gets 200,
    // and the right edge stays put.
    if (edges_ & Qt::LeftEdge)
        g.setLeft(std::clamp(g.left() + delta.x(), g.right() + 1 - maximum.width(), g.right() + 1 - minimum.width()));
    if (edges_ & Qt::RightEdge)
        g.setWidth(std::clamp(g.width() + delta.x(), minimum.width(), maximum.width()));
    if (edges_ & Qt::TopEdge)
        g.setTop(std::clamp(g.top() + delta.y(), g.bottom() + 1 - maximum.height(), g.bottom() + 1 - minimum.height()));
    if (edges_ & Qt::BottomEdge)
        g.setHeight(std::clamp(g.height() + delta.y(), minimum.height(), maximum.height()));
    window_->setGeometry(g);
}

FrameDragArea::FrameDragArea(QWidget* window, Qt::Edges edges) : QWidget(window), window_(window), edges_(edges)
{
    // No background is filled here, so the frame painted by the window shows through.
    setAttribute(Qt::WA_NoSystemBackground);
}

void FrameDragArea::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        drag_.begin(window_, edges_, event->globalPosition());
}

void FrameDragArea::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        drag_.follow(event->globalPosition());
}

// begin() sets every field of the drag afresh, so a release that never arrives leaves nothing
// stale for the next press.
void FrameDragArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        drag_.end();
}

CaptionButton::CaptionButton(const SkinStyle* skin, CaptionGlyph glyph, QWidget* parent)
    : QAbstractButton(parent), skin_(skin), glyph_(glyph)
{
    setFocusPolicy(Qt::NoFocus);
    // Hover repaints the button as the pointer enters and leaves, which the underMouse() look in
    // paintEvent() depends on.
    setAttribute(Qt::WA_Hover);
    const int side = skin->settings().captionButton;
    setFixedSize(side, side);
}

QSize CaptionButton::sizeHint() const { return size(); }

void CaptionButton::paintEvent(QPaintEvent*)
{
    // Style and button both hang below the same window, and the style may be destroyed first; the
    // pointer is then null.
    if (!skin_)
        return;
    QPainter painter(this);
    skin_->drawCaptionButton(&painter, rect(), glyph_, {isEnabled(), underMouse(), isDown()});
    if (glyph_ == CaptionGlyph::SystemMenu) {
        QRect icon(0, 0, kIconSize, kIconSize);
        icon.moveCenter(rect().center());
        window()->windowIcon().paint(&painter, icon);
    }
}

// The empty edges make a drag on the bar a move. The buttons are children of the bar and take
// their own left presses, so pressing one starts no drag.
CaptionBar::CaptionBar(QWidget* window, const SkinStyle* skin)
    : FrameDragArea(window, {}),
      skin_(skin),
      systemMenuButton_(new CaptionButton(skin, CaptionGlyph::SystemMenu, this)),
      minimizeButton_(new CaptionButton(skin, CaptionGlyph::Minimize, this)),
      maximizeButton_(new CaptionButton(skin, CaptionGlyph::Maximize, this)),
      closeButton_(new CaptionButton(skin, CaptionGlyph::Close, this))
{
    setObjectName("skinCaption");
    systemMenuButton_->setObjectName("skinSystemMenu");
    minimizeButton_->setObjectName("skinMinimize");
    maximizeButton_->setObjectName("skinMaximize");
    closeButton_->setObjectName("skinClose");
    // The windows cannot be maximised; the button shows so, as the platform's does.
    maximizeButton_->setEnabled(false);
    connect(minimizeButton_, &QAbstractButton::clicked, this, [this] { window_->showMinimized(); });
    connect(closeButton_, &QAbstractButton::clicked, this, [this] { window_->close(); });
    connect(systemMenuButton_, &QAbstractButton::pressed, this,
            [this] { showSystemMenu(systemMenuButton_->mapToGlobal(systemMenuButton_->rect().bottomLeft())); });
}

// With border 4, caption 30, button side 20 and window width 300, the bar is 292 by 26 at (4, 4)
// and the buttons sit at y 3. The close button lands at x 268, then each further one 22 to the
// left, at 246 and 224.
void CaptionBar::place()
{
    const SkinSettings& s = skin_->settings();
    setGeometry(s.border, s.border, window_->width() - 2 * s.border, s.caption - s.border);
    const int side = s.captionButton;
    const int top = (height() - side) / 2;
    int right = width() - kCaptionInset;
    for (CaptionButton* button : {closeButton_, maximizeButton_, minimizeButton_}) {
        button->move(right - side, top);
        right -= side + kButtonGap;
    }
    systemMenuButton_->move(kCaptionInset, top);
    update();
}

// Relies on place() having positioned the buttons. In a window too narrow for any title the width
// becomes 0 instead of negative.
QRect CaptionBar::titleRect() const
{
    const int left = systemMenuButton_->geometry().right() + 6;
    const int right = minimizeButton_->geometry().left() - 6;
    return QRect(left, 0, std::max(0, right - left), height());
}

void CaptionBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QFont font = window_->font();
    font.setBold(true);
    // pixelSize() is -1 for a font sized in points; adding one would give 0, which is no valid
    // pixel size.
    if (font.pixelSize() > 0)
        font.setPixelSize(font.pixelSize() + 1);
    painter.setFont(font);
    painter.setPen(skin_->textColor(showsActive(window_) ? "caption" : "caption.inactive"));
    const QRect title = titleRect();
    const QString text = painter.fontMetrics().elidedText(window_->windowTitle(), Qt::ElideRight, title.width());
    // A title in either script sits in the middle of the bar.
    QTextOption option(Qt::AlignCenter);
    // The direction comes from the title itself, so mixed runs and punctuation do not depend on
    // the application's layout direction.
    option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    painter.drawText(QRectF(title), text, option);
}

void CaptionBar::showSystemMenu(const QPoint& globalPosition)
{
    // Built on first use and then kept: popup() returns while the menu is still open, so a local
    // menu would be gone too early.
    if (!systemMenu_) {
        systemMenu_ = new QMenu(this);
        systemMenu_->setObjectName("skinSystemMenuPopup");
        systemMenu_->addAction(QStringLiteral("تصغير"), window_, &QWidget::showMinimized);
        systemMenu_->addAction(QStringLiteral("تكبير"))->setEnabled(false);
        systemMenu_->addSeparator();
        QAction* close = systemMenu_->addAction(QStringLiteral("إغلاق"), window_, &QWidget::close);
        close->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
        close->setShortcutContext(Qt::WidgetShortcut);  // shown; the frame's own shortcut fires it
    }
    systemMenu_->popup(globalPosition);
}

void CaptionBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        showSystemMenu(event->globalPosition().toPoint());
    else
        FrameDragArea::mousePressEvent(event);
}

EdgeGrip::EdgeGrip(QWidget* window, Qt::Edges edges) : FrameDragArea(window, edges), edges_(edges)
{
    setObjectName("skinGrip");
    const bool diagonal = (edges & (Qt::LeftEdge | Qt::RightEdge)) && (edges & (Qt::TopEdge | Qt::BottomEdge));
    if (diagonal) {
        // These two corners move along the line from top left to bottom right, the other two along
        // the opposite one.
        const bool falling = edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge);
        setCursor(falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
    } else {
        setCursor((edges & (Qt::LeftEdge | Qt::RightEdge)) ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    }
}

// Corners are squares and strips fill the gaps between them. For a 300 by 200 window with border 4
// and corner 8, the top strip is 284 by 4 at (8, 0) and the bottom right corner is 8 by 8 at (292,
// 192).
void EdgeGrip::place(int border, int corner)
{
    const int w = window_->width();
    const int h = window_->height();
    const bool horizontal = edges_ & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges_ & (Qt::TopEdge | Qt::BottomEdge);
    const int width = horizontal ? (vertical ? corner : border) : w - 2 * corner;
    const int height = vertical ? (horizontal ? corner : border) : h - 2 * corner;
    const int x = (edges_ & Qt::LeftEdge) ? 0 : (edges_ & Qt::RightEdge) ? w - width : corner;
    const int y = (edges_ & Qt::TopEdge) ? 0 : (edges_ & Qt::BottomEdge) ? h - height : corner;
    setGeometry(x, y, width, height);
    // A corner larger than the border reaches over the caption bar, so it has to be stacked above
    // the bar to get the press.
    raise();
}

}  // namespace skin
