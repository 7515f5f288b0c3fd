#include "notification_area.h"

#include <codepage/ansi_code_page.h>
#include <forms/handles.h>

#include <QApplication>

#include <algorithm>
#include <memory>
#include <initializer_list>
#include <vector>

namespace shell32 {

namespace {

constexpr std::int32_t FALSE = 0;
constexpr std::int32_t TRUE = 1;

// Mouse messages the owner receives as the callback's lParam.
constexpr std::int32_t WM_MOUSEMOVE = 0x200;
constexpr std::int32_t WM_LBUTTONDOWN = 0x201;
constexpr std::int32_t WM_LBUTTONUP = 0x202;
constexpr std::int32_t WM_LBUTTONDBLCLK = 0x203;
constexpr std::int32_t WM_RBUTTONDOWN = 0x204;
constexpr std::int32_t WM_RBUTTONUP = 0x205;
constexpr std::int32_t WM_MBUTTONDOWN = 0x207;
constexpr std::int32_t WM_MBUTTONUP = 0x208;

// What the owner hears for each kind of activity: the pointer arriving over
// the icon, then its buttons.
std::vector<std::int32_t> mouseMessagesFor(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP};
    case QSystemTrayIcon::DoubleClick:
        return {WM_MOUSEMOVE, WM_LBUTTONDBLCLK, WM_LBUTTONUP};
    case QSystemTrayIcon::Context:
        return {WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_RBUTTONUP};
    case QSystemTrayIcon::MiddleClick:
        return {WM_MOUSEMOVE, WM_MBUTTONDOWN, WM_MBUTTONUP};
    case QSystemTrayIcon::Unknown:
        break;
    }
    return {WM_MOUSEMOVE};
}

// The tip as the shell shows it: up to its first NUL.
QString tipText(const NOTIFYICONDATAA& data)
{
    const char* end = std::find(std::begin(data.szTip), std::end(data.szTip), '\0');
    const std::u16string text =
        codepage::AnsiCodePage::system().decode({data.szTip, static_cast<std::size_t>(end - data.szTip)});
    return QString::fromStdU16String(text);
}

}  // namespace

NotificationArea& NotificationArea::instance()
{
    static NotificationArea area;
    return area;
}

std::int32_t NotificationArea::notify(std::int32_t message, const NOTIFYICONDATAA* data)
{
    if (!data || data->cbSize != static_cast<std::int32_t>(sizeof(NOTIFYICONDATAA)))
        return FALSE;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return FALSE;
    if (!forms::HandleTable::instance().window(data->hWnd))
        return FALSE;
    const Key key{data->hWnd, data->uID};
    const auto found = entries_.find(key);
    // An icon whose owner's application went away is gone as well.
    const bool present = found != entries_.end() && found->second.icon;
    switch (message) {
    case NIM_ADD:
        return !present && add(key, *data) ? TRUE : FALSE;
    case NIM_MODIFY:
        return present && modify(found->second, *data) ? TRUE : FALSE;
    case NIM_DELETE:
        return present && remove(key) ? TRUE : FALSE;
    default:
        return FALSE;
    }
}

bool NotificationArea::add(const Key& key, const NOTIFYICONDATAA& data)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    auto icon = std::make_unique<QSystemTrayIcon>();
    Entry entry{icon.get(), std::nullopt};
    if (!modify(entry, data))
        return false;
    QObject::connect(icon.get(), &QSystemTrayIcon::activated, icon.get(),
                     [this, key](QSystemTrayIcon::ActivationReason reason) { reportActivity(key, reason); });
    // Owned by the application rather than the owner window: an icon stays
    // in the notification area until it is removed or the program ends.
    icon.release()->setParent(QCoreApplication::instance());
    entries_[key] = std::move(entry);
    return true;
}

bool NotificationArea::modify(Entry& entry, const NOTIFYICONDATAA& data)
{
    std::optional<QIcon> icon;
    if (data.uFlags & NIF_ICON) {
        icon = forms::HandleTable::instance().icon(data.hIcon);
        if (!icon)
            return false;
    }
    if (icon)
        entry.icon->setIcon(*icon);
    if (data.uFlags & NIF_TIP)
        entry.icon->setToolTip(tipText(data));
    if (data.uFlags & NIF_MESSAGE)
        entry.callbackMessage = data.uCallbackMessage;
    // An icon with no picture yet holds its place but shows nothing.
    if (!entry.icon->icon().isNull())
        entry.icon->show();
    return true;
}

bool NotificationArea::remove(const Key& key)
{
    const auto found = entries_.find(key);
    found->second.icon->hide();
    found->second.icon->deleteLater();
    entries_.erase(found);
    return true;
}

void NotificationArea::reportActivity(const Key& key, QSystemTrayIcon::ActivationReason reason)
{
    const auto found = entries_.find(key);
    if (found == entries_.end() || !found->second.callbackMessage)
        return;
    const auto [owner, id] = key;
    for (const std::int32_t mouseMessage : mouseMessagesFor(reason))
        forms::HandleTable::instance().postMessage(owner, static_cast<std::uint32_t>(*found->second.callbackMessage),
                                                   static_cast<std::uint32_t>(id), mouseMessage);
}

}  // namespace shell32
