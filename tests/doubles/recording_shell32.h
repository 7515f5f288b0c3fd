#pragma once
// A stand-in shell library, built as a loadable module named like ours, that
// records what reaches its two entry points. Its record is reached through
// recordingShell32(), looked up in the loaded module.

#include <array>
#include <cstdint>
#include <dlfcn.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace doubles {

struct RecordedShellExecute {
    std::int32_t hwnd;
    std::optional<std::string> operation;  // nullopt: a null pointer arrived
    std::optional<std::string> file;
    std::optional<std::string> parameters;
    std::optional<std::string> directory;
    std::int32_t showCommand;
};

struct RecordedNotifyIcon {
    std::int32_t message;
    std::array<unsigned char, 88> bytes;  // the record as the shell received it
};

struct RecordingShell32 {
    std::vector<RecordedShellExecute> shellExecutes;
    std::vector<RecordedNotifyIcon> notifyIcons;
    std::int32_t shellExecuteResult = 42;
    std::int32_t notifyIconResult = 1;
};

using RecordingShell32Function = RecordingShell32&();

// The record of the module at `path`, loading it if the program has not yet.
inline RecordingShell32& recordingShell32At(const std::string& path)
{
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        throw std::runtime_error(dlerror());
    auto* record = reinterpret_cast<RecordingShell32Function*>(dlsym(module, "recordingShell32"));
    if (!record)
        throw std::runtime_error("not a recording shell module: " + path);
    return record();
}

}  // namespace doubles
