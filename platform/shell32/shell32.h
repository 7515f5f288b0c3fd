#pragma once
// The two entry points of our shell library, in the argument forms of the
// shell's 32-bit ANSI routines: handles and integers are 32-bit, strings
// are NUL-terminated in the system's ANSI code page. On Windows these are
// the system's own, which a 32-bit program calls the standard-call way.

#include <cstdint>

#ifdef _WIN32
#define SHELL32_CALL __stdcall
#else
#define SHELL32_CALL
#endif

namespace shell32 {

// The first version of the shell's NOTIFYICONDATAA (its
// NOTIFYICONDATAA_V1_SIZE is 88): nothing follows the tip.
struct NOTIFYICONDATAA {
    std::int32_t cbSize;
    std::int32_t hWnd;
    std::int32_t uID;
    std::int32_t uFlags;
    std::int32_t uCallbackMessage;
    std::int32_t hIcon;
    char szTip[64];
};
static_assert(sizeof(NOTIFYICONDATAA) == 88);

inline constexpr std::int32_t NIM_ADD = 0;
inline constexpr std::int32_t NIM_MODIFY = 1;
inline constexpr std::int32_t NIM_DELETE = 2;

inline constexpr std::int32_t NIF_MESSAGE = 1;
inline constexpr std::int32_t NIF_ICON = 2;
inline constexpr std::int32_t NIF_TIP = 4;

inline constexpr std::int32_t SW_SHOWNORMAL = 1;

// ShellExecuteA's results: above 32 is success, 32 or below an error code.
inline constexpr std::int32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr std::int32_t SE_ERR_ACCESSDENIED = 5;
inline constexpr std::int32_t SE_ERR_NOASSOC = 31;

using ShellExecuteAFunction = std::int32_t SHELL32_CALL(std::int32_t hwnd, const char* lpOperation, const char* lpFile,
                                           const char* lpParameters, const char* lpDirectory,
                                           std::int32_t nShowCmd);
using Shell_NotifyIconAFunction = std::int32_t SHELL32_CALL(std::int32_t dwMessage, NOTIFYICONDATAA* lpData);

}  // namespace shell32
