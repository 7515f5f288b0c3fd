#pragma once
// The parts of a skinned window's frame that take the mouse: the caption bar
// with its buttons, and the grips along the edges. They are the window's own
// children, laid in the margins the skin gives the window, outside its layout.

#include "skin_style.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

class QMenu;

namespace skin {

// Whether a window's frame shows it active: it is, or no other window of
// the program is (a bare X server, with no window manager, gives focus to
// none).
bool showsActive(const QWidget* window);

// Moving or resizing a frameless window with the mouse: the window manager
// is asked first, and when none answers the window follows the mouse itself.
class WindowDrag {
public:
    // No edges: a move.
    void begin(QWidget* window, Qt::Edges edges, const QPointF& globalPosition);
    void follow(const QPointF& globalPosition);
    void end() { window_ = nullptr; }
    bool followsMouse() const { return window_ && manual_; }

private:
    QPointer<QWidget> window_;
    Qt::Edges edges_;
    QPointF start_;
    QRect startGeometry_;  // the frame's for a move, the window's own for a resize
    bool manual_ = false;
};

// A part of the frame that moves (no edges) or resizes the window while the
// left button drags it.
class FrameDragArea : public QWidget {
    Q_OBJECT
public:
    FrameDragArea(QWidget* window, Qt::Edges edges);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    QPointer<QWidget> window_;

private:
    Qt::Edges edges_;
    WindowDrag drag_;
};

class CaptionButton : public QAbstractButton {
    Q_OBJECT
public:
    CaptionButton(const SkinStyle* skin, CaptionGlyph glyph, QWidget* parent);
    CaptionGlyph glyph() const { return glyph_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<const SkinStyle> skin_;
    CaptionGlyph glyph_;
};

class CaptionBar : public FrameDragArea {
    Q_OBJECT
public:
    CaptionBar(QWidget* window, const SkinStyle* skin);
    void place();  // fills the window's top margin
    void showSystemMenu(const QPoint& globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;  // the right button opens the system menu

private:
    QRect titleRect() const;

    QPointer<const SkinStyle> skin_;
    CaptionButton* systemMenuButton_;
    CaptionButton* minimizeButton_;
    CaptionButton* maximizeButton_;
    CaptionButton* closeButton_;
    QMenu* systemMenu_ = nullptr;
};

// An invisible strip or corner of the window's border that resizes it.
class EdgeGrip : public FrameDragArea {
    Q_OBJECT
public:
    EdgeGrip(QWidget* window, Qt::Edges edges);
    void place(int border, int corner);

private:
    Qt::Edges edges_;
};

}  // namespace skin
