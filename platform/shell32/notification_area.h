#pragma once
// The program's icons in the desktop's notification area, each named by its
// owner window and its id, as Shell_NotifyIconA adds, changes and removes
// them. Shown through QSystemTrayIcon, so it needs the program's
// QApplication, in this process.

#include "shell32.h"

#include <QPointer>
#include <QSystemTrayIcon>

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace shell32 {

class NotificationArea {
public:
    static NotificationArea& instance();

    // TRUE (1) when done; FALSE (0) for a record that is not the 88-byte
    // form, an owner that is no live window, an unknown icon handle, no
    // notification area on the desktop, adding an icon twice or changing
    // one that is not there.
    std::int32_t notify(std::int32_t message, const NOTIFYICONDATAA* data);

private:
    using Key = std::pair<std::int32_t, std::int32_t>;  // owner window, id

    struct Entry {
        QPointer<QSystemTrayIcon> icon;
        std::optional<std::int32_t> callbackMessage;
    };

    bool add(const Key& key, const NOTIFYICONDATAA& data);
    bool modify(Entry& entry, const NOTIFYICONDATAA& data);
    bool remove(const Key& key);
    void reportActivity(const Key& key, QSystemTrayIcon::ActivationReason reason);

    std::map<Key, Entry> entries_;
};

}  // namespace shell32
