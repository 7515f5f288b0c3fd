/*
 * Gives windows and icons integer handles and turns a handle back into its object. One counter
 * feeds both kinds, so a window and an icon never share a number. postMessage resolves a window
 * handle and queues a WindowMessageEvent, which FormWindow::event passes to its messageReceived
 * callback.
 */
#include "handles.h"

#include <QCoreApplication>

namespace forms {

QEvent::Type WindowMessageEvent::eventType()
{
    // Qt assigns the number at run time, so it is registered once, on first use, and kept.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

WindowMessageEvent::WindowMessageEvent(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam)
    : QEvent(eventType()), message(message), wParam(wParam), lParam(lParam)
{
}

HandleTable& HandleTable::instance()
{
    static HandleTable table;
    return table;
}

// The first handle issued is 0x00010004.
Handle HandleTable::next()
{
    // Steps of four, as the platform's handles go; wrapping would take a
    // billion windows in one run.
    last_ += 4;
    return last_;
}

Handle HandleTable::issueWindow(QWidget* window)
{
    const Handle handle = next();
    windows_[handle] = window;
    QObject::connect(window, &QObject::destroyed, [this, handle] { windows_.erase(handle); });
    return handle;
}

QWidget* HandleTable::window(Handle handle) const
{
    const auto found = windows_.find(handle);
    return found == windows_.end() ? nullptr : found->second.data();
}

Handle HandleTable::issueIcon(const QIcon& icon)
{
    const Handle handle = next();
    icons_[handle] = icon;
    return handle;
}

std::optional<QIcon> HandleTable::icon(Handle handle) const
{
    const auto found = icons_.find(handle);
    if (found == icons_.end())
        return std::nullopt;
    return found->second;
}

void HandleTable::releaseIcon(Handle handle) { icons_.erase(handle); }

bool HandleTable::postMessage(Handle handle, std::uint32_t message, std::uint32_t wParam, std::int32_t lParam)
{
    QWidget* target = window(handle);
    if (!target)
        return false;
    // Qt's event queue takes ownership, so the event must come from new.
    QCoreApplication::postEvent(target, new WindowMessageEvent(message, wParam, lParam));
    return true;
}

}  // namespace forms
