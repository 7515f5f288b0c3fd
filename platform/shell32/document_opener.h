#pragma once
// ShellExecuteA's "open" of an address or file: handed to the desktop's
// opener (xdg-open), started detached with the address as one argument of
// its own, never through a shell, and not waited for.

#include <cstdint>

namespace shell32 {

// Above 32 when the opener was started; ERROR_FILE_NOT_FOUND for no file or
// no opener, SE_ERR_NOASSOC for a verb other than "open", SE_ERR_ACCESSDENIED
// when the opener could not be started. `parameters` are for programs, not
// documents, and are not passed on.
std::int32_t openDocument(const char* operation, const char* file, const char* directory);

}  // namespace shell32
