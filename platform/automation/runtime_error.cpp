/*
 * Builds the error that a failed control call throws. The message is put together before the
 * strings are moved into the members, so what() and the stored parts agree.
 */
#include "runtime_error.h"

#include <cstdio>

namespace automation {

namespace {
std::string formatMessage(HResult status, const std::string& source, const std::string& description)
{
    char code[16];
    // The cast prints a negative status as eight hex digits, such as 0x80004005.
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(status));
    std::string text = source.empty() ? std::string("Run-time error") : source;
    text += " (" + std::string(code) + ")";
    if (!description.empty())
        text += ": " + description;
    return text;
}
}  // namespace

RuntimeError::RuntimeError(HResult status, std::string source, std::string description)
    : std::runtime_error(formatMessage(status, source, description)),
      status_(status),
      source_(std::move(source)),
      description_(std::move(description))
{
}

}  // namespace automation
