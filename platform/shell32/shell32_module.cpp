// The loadable shell library's entry points. Nothing may escape them as an
// exception: their callers only know results.

#include "document_opener.h"
#include "notification_area.h"
#include "shell32.h"

#define SHELL32_EXPORT extern "C" __attribute__((visibility("default")))

SHELL32_EXPORT std::int32_t ShellExecuteA(std::int32_t /*hwnd*/, const char* lpOperation, const char* lpFile,
                                          const char* /*lpParameters*/, const char* lpDirectory,
                                          std::int32_t /*nShowCmd*/) noexcept
{
    try {
        return shell32::openDocument(lpOperation, lpFile, lpDirectory);
    } catch (...) {
        return shell32::SE_ERR_ACCESSDENIED;
    }
}

SHELL32_EXPORT std::int32_t Shell_NotifyIconA(std::int32_t dwMessage, shell32::NOTIFYICONDATAA* lpData) noexcept
{
    try {
        return shell32::NotificationArea::instance().notify(dwMessage, lpData);
    } catch (...) {
        return 0;
    }
}

// The entry points keep the argument forms the program declares.
namespace {
[[maybe_unused]] constexpr shell32::ShellExecuteAFunction* kShellExecuteA = &ShellExecuteA;
[[maybe_unused]] constexpr shell32::Shell_NotifyIconAFunction* kShell_NotifyIconA = &Shell_NotifyIconA;
}  // namespace
