#include "form_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>
#include <QVBoxLayout>

namespace forms {

FormWindow::FormWindow()
{
    // Made here, not in the initialiser list: adding a child already sends
    // this window events, which read the members.
    clientArea_ = new QWidget(this);
    clientArea_->setObjectName(QStringLiteral("clientArea"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window may be made smaller than its client area; the controls then
    // keep their places and are cut off, as nothing lays them out again.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    // All room beyond the menu bar goes to the client area's cell, whose
    // widget stays in its top-left corner.
    layout->addWidget(clientArea_, 1, Qt::AlignLeft | Qt::AlignTop);
}

FormWindow::~FormWindow() { releaseActiveXControls(); }

void FormWindow::releaseActiveXControls() { activeXControls.clear(); }

void FormWindow::passShortcutsThrough(std::vector<QKeySequence> shortcuts)
{
    shortcuts_ = std::move(shortcuts);
    if (shortcuts_.empty())
        return;
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void FormWindow::centreOnScreen()
{
    centrePending_ = true;
    moveFrameToCentre();
}

void FormWindow::moveFrameToCentre()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame(QPoint(), frameGeometry().size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

bool FormWindow::event(QEvent* event)
{
    if (centrePending_ && (event->type() == QEvent::Show || event->type() == QEvent::Move) && windowHandle() &&
        !windowHandle()->frameMargins().isNull()) {
        centrePending_ = false;
        moveFrameToCentre();
    }
    if (event->type() == WindowMessageEvent::eventType()) {
        if (messageReceived)
            messageReceived(static_cast<const WindowMessageEvent&>(*event));
        return true;
    }
    return QWidget::event(event);
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (closed)
        closed();
}

void FormWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && refuseMaximising_ && (windowState() & Qt::WindowMaximized))
        setWindowState(windowState() & ~Qt::WindowMaximized);
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (const QKeySequence& shortcut : shortcuts_) {
            if (shortcut == pressed) {
                // Declined and not delivered: the shortcut map then fires the item.
                event->ignore();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace forms
