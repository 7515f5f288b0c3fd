/*
 * Builds the filled tray record that the shell tests pass to Shell_NotifyIconA and compare with
 * afterwards.
 */
#pragma once
// The tray record as the main window's start-up fills it.

#include <module1.h>

#include <string_view>

namespace testing {

// The length 16 counts six letters, a space, eight letters and the NUL, which would otherwise be
// lost.
inline constexpr std::u16string_view kStartUpTip{u"برنامج Navoreth\0", 16};

inline Module1::NOTIFYICONDATA startUpRecord(std::int32_t owner, std::int32_t icon,
                                             std::u16string_view tip = kStartUpTip)
{
    Module1::NOTIFYICONDATA record;
    record.cbSize = 88;
    record.hWnd = owner;
    record.uID = 1;
    record.uFlags = Module1::NIF_MESSAGE | Module1::NIF_ICON | Module1::NIF_TIP;
    record.uCallbackMessage = Module1::WM_MOUSEMOVE;
    record.hIcon = icon;
    record.szTip = tip;
    return record;
}

}  // namespace testing
