#include "skinned_window.h"

#include "window_chrome.h"

#include <QApplication>
#include <QChildEvent>
#include <QWindow>
#include <QPainter>
#include <QShortcut>

namespace skin {

SkinnedWindow* SkinnedWindow::of(const QWidget* window)
{
    return window->findChild<SkinnedWindow*>(QString(), Qt::FindDirectChildrenOnly);
}

SkinnedWindow* SkinnedWindow::apply(QWidget* window, std::shared_ptr<const SkinPackage> package)
{
    if (SkinnedWindow* existing = of(window))
        return existing;
    return new SkinnedWindow(window, std::move(package));
}

SkinnedWindow::SkinnedWindow(QWidget* window, std::shared_ptr<const SkinPackage> package)
    : QObject(window), window_(window), style_(new SkinStyle(std::move(package), this))
{
    setObjectName("skinnedWindow");
    const SkinSettings& s = style_->settings();

    const bool wasVisible = window_->isVisible();
    // The caption's buttons are the skin's now; Qt drops the frameless hint
    // from a window that still asks for frame buttons.
    const Qt::WindowFlags frameButtons =
        Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint |
        Qt::WindowContextHelpButtonHint;
    window_->setWindowFlags((window_->windowFlags() & ~frameButtons) | Qt::FramelessWindowHint);

    // Room for the frame; a window already sized grows so that its client
    // area keeps its size, one not yet sized takes its size from the layout.
    const QMargins frame(s.border, s.caption, s.border, s.border);
    window_->setContentsMargins(window_->contentsMargins() + frame);
    if (window_->testAttribute(Qt::WA_Resized))
        window_->resize(window_->size() + QSize(frame.left() + frame.right(), frame.top() + frame.bottom()));

    caption_ = new CaptionBar(window_, style_);
    for (Qt::Edges edges : {Qt::Edges(Qt::TopEdge), Qt::Edges(Qt::BottomEdge), Qt::Edges(Qt::LeftEdge),
                            Qt::Edges(Qt::RightEdge), Qt::TopEdge | Qt::LeftEdge, Qt::TopEdge | Qt::RightEdge,
                            Qt::BottomEdge | Qt::LeftEdge, Qt::BottomEdge | Qt::RightEdge})
        grips_.push_back(new EdgeGrip(window_, edges));
    // Without a window manager nothing else closes a frameless window from the keyboard.
    auto* closeKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), window_);
    connect(closeKey, &QShortcut::activated, window_, &QWidget::close);
    // Another of the program's windows becoming active dims this one.
    connect(qApp, &QApplication::focusWindowChanged, this, [this] {
        window_->update();
        caption_->update();
    });

    if (!s.windowFont.isEmpty()) {
        QFont font = window_->font();
        font.setFamily(s.windowFont);
        font.setPixelSize(s.windowFontPixels);
        window_->setFont(font);
    }
    if (s.applyColors)
        window_->setPalette(style_->skinPalette(window_->palette()));
    clientArea_ = window_->findChild<QWidget*>("clientArea");
    adopt(window_);
    placeChrome();
    if (wasVisible)
        window_->show();
}

void SkinnedWindow::adopt(QWidget* widget)
{
    QList<QWidget*> widgets = widget->findChildren<QWidget*>();
    widgets.prepend(widget);
    for (QWidget* w : widgets) {
        if (w->style() != style_)
            w->setStyle(style_);
        w->removeEventFilter(this);
        w->installEventFilter(this);
    }
}

void SkinnedWindow::placeChrome()
{
    const SkinSettings& s = style_->settings();
    caption_->place();
    for (EdgeGrip* grip : grips_)
        grip->place(s.border, 2 * s.border);
}

void SkinnedWindow::paintFrame()
{
    QPainter painter(window_);
    style_->drawWindowFrame(&painter, window_->rect(), showsActive(window_));
    if (style_->settings().skinClientAreas)
        style_->drawClientBackground(&painter, window_->contentsRect());
}

// A client area that fills its own background would hide the window's; it
// gets the same background, in the window's coordinates so the two match.
void SkinnedWindow::paintClientArea(QWidget* clientArea)
{
    if (!clientArea->autoFillBackground() || !style_->settings().skinClientAreas)
        return;
    QPainter painter(clientArea);
    const QPoint offset = clientArea->mapTo(window_, QPoint(0, 0));
    style_->drawClientBackground(&painter, window_->contentsRect().translated(-offset));
}

bool SkinnedWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildPolished:
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
            child && child->style() != style_)
            adopt(child);
        break;
    case QEvent::Paint:
        if (watched == window_)
            paintFrame();
        else if (watched == clientArea_)
            paintClientArea(clientArea_);
        break;
    case QEvent::Resize:
        if (watched == window_)
            placeChrome();
        break;
    case QEvent::WindowTitleChange:
    case QEvent::WindowIconChange:
    case QEvent::ActivationChange:
        if (watched == window_) {
            window_->update();
            caption_->update();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace skin
