#pragma once
// Module1: the program's declarations of the two shell routines it calls,
// ShellExecuteA and Shell_NotifyIconA of "shell32.dll", and the tray record.

#include <declare/ansi_string.h>
#include <declare/fixed_string.h>
#include <declare/loader.h>
#include <declare/routine.h>
#include <shell32/shell32.h>

#include <cstdint>
#include <string_view>

namespace Module1 {

using shell32::NIF_ICON;
using shell32::NIF_MESSAGE;
using shell32::NIF_TIP;
using shell32::NIM_ADD;
using shell32::NIM_DELETE;
using shell32::NIM_MODIFY;
using shell32::SW_SHOWNORMAL;
inline constexpr std::int32_t WM_MOUSEMOVE = 0x200;

// The tray record in memory: the shell's NOTIFYICONDATA with a tip of 64
// UTF-16 code units. Shell_NotifyIconA hands the shell its 88-byte ANSI form.
struct NOTIFYICONDATA {
    std::int32_t cbSize = 0;
    std::int32_t hWnd = 0;
    std::int32_t uID = 0;
    std::int32_t uFlags = 0;
    std::int32_t uCallbackMessage = 0;
    std::int32_t hIcon = 0;
    declare::FixedString<64> szTip;

    bool operator==(const NOTIFYICONDATA&) const = default;
};
static_assert(sizeof(NOTIFYICONDATA) == 152);

// The one public variable: zero, with a tip of 64 NULs, until it is filled.
inline NOTIFYICONDATA trayRecord;

// The declared routines and their bound addresses, empty until each one's
// first call. The program's own set binds through the platform's loader.
class Declarations {
public:
    explicit Declarations(declare::Loader& loader);

    std::int32_t ShellExecuteA(std::int32_t hwnd, std::u16string_view lpOperation, std::u16string_view lpFile,
                               declare::NullableString lpParameters, declare::NullableString lpDirectory,
                               std::int32_t nShowCmd);

    // Passes the record's ANSI form and afterwards takes back what the shell
    // was given.
    std::int32_t Shell_NotifyIconA(std::int32_t dwMessage, NOTIFYICONDATA& lpData);

    bool isShellExecuteABound() const { return shellExecuteA_.isBound(); }
    bool isShell_NotifyIconABound() const { return shellNotifyIconA_.isBound(); }

private:
    declare::Routine<shell32::ShellExecuteAFunction> shellExecuteA_;
    declare::Routine<shell32::Shell_NotifyIconAFunction> shellNotifyIconA_;
};

// The calls the program makes, through the program's declarations (or a
// test's, while a TestDeclarations lives). A routine that cannot be bound
// throws automation::RuntimeError.
std::int32_t ShellExecuteA(std::int32_t hwnd, std::u16string_view lpOperation, std::u16string_view lpFile,
                           declare::NullableString lpParameters, declare::NullableString lpDirectory,
                           std::int32_t nShowCmd);
std::int32_t Shell_NotifyIconA(std::int32_t dwMessage, NOTIFYICONDATA& lpData);

// For tests: routes the program's calls through declarations of its own,
// bound through `loader`, for as long as it lives.
class TestDeclarations {
public:
    explicit TestDeclarations(declare::Loader& loader);
    ~TestDeclarations();
    TestDeclarations(const TestDeclarations&) = delete;
    TestDeclarations& operator=(const TestDeclarations&) = delete;

    Declarations& declarations() { return declarations_; }

private:
    Declarations declarations_;
    Declarations* replaced_;
};

}  // namespace Module1
