#pragma once
// Window and icon handles: 32-bit integers that name a live window or icon,
// as the platform's own handles do. The table is process-wide because a
// handle crosses into loadable modules (the shell library) as a bare integer.

#include <QEvent>
#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <map>
#include <optional>

namespace forms {

using Handle = std::int32_t;

// A window message delivered to a window through its handle (for instance the
// notification-area icon's callback message).
class WindowMessageEvent : public QEvent {
public:
    static QEvent::Type eventType();
    WindowMessageEvent(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam);
    std::uint32_t message;
    std::uint32_t wParam;
    std::int32_t lParam;
};

class HandleTable {
public:
    static HandleTable& instance();

    // A fresh handle for the window, never one issued before in this run;
    // it stops resolving when the window is destroyed.
    Handle issueWindow(QWidget* window);
    QWidget* window(Handle handle) const;

    Handle issueIcon(const QIcon& icon);
    std::optional<QIcon> icon(Handle handle) const;
    void releaseIcon(Handle handle);

    // Queues a WindowMessageEvent for the window on the user-interface thread.
    // False when the handle names no live window.
    bool postMessage(Handle window, std::uint32_t message, std::uint32_t wParam, std::int32_t lParam);

private:
    HandleTable() = default;
    Handle next();

    Handle last_ = 0x00010000;
    std::map<Handle, QPointer<QWidget>> windows_;
    std::map<Handle, QIcon> icons_;
};

}  // namespace forms
