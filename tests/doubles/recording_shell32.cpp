// The recording shell module (see recording_shell32.h). Built without
// Shell_NotifyIconA as well, for a library that lacks a routine.

#include "recording_shell32.h"

#include <shell32/shell32.h>

#include <cstring>

// Both exports append a copy of their arguments to one record shared by the whole module, then
// return the result stored there. A test therefore sets a result before the call and reads the
// calls after it.
#define RECORDING_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::optional<std::string> copied(const char* text)
{
    // The text is copied because the caller's pointer may die after the call; null stays distinct
    // from an empty text.
    return text ? std::optional<std::string>(text) : std::nullopt;
}

}  // namespace

RECORDING_EXPORT doubles::RecordingShell32& recordingShell32()
{
    static doubles::RecordingShell32 record;
    return record;
}

RECORDING_EXPORT std::int32_t ShellExecuteA(std::int32_t hwnd, const char* lpOperation, const char* lpFile,
                                            const char* lpParameters, const char* lpDirectory, std::int32_t nShowCmd)
{
    auto& record = recordingShell32();
    record.shellExecutes.push_back(
        {hwnd, copied(lpOperation), copied(lpFile), copied(lpParameters), copied(lpDirectory), nShowCmd});
    return record.shellExecuteResult;
}

#ifndef RECORDING_SHELL32_WITHOUT_NOTIFY_ICON
RECORDING_EXPORT std::int32_t Shell_NotifyIconA(std::int32_t dwMessage, shell32::NOTIFYICONDATAA* lpData)
{
    auto& record = recordingShell32();
    doubles::RecordedNotifyIcon call{dwMessage, {}};
    // Copies 88 bytes unconditionally, so lpData must be non-null and point to at least that many.
    std::memcpy(call.bytes.data(), lpData, call.bytes.size());
    record.notifyIcons.push_back(call);
    return record.notifyIconResult;
}
#endif
