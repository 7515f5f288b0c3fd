#pragma once
// A run-time error: a failed call on a window or a control. No handler of the
// program traps it; the forms runtime reports it and ends the program.

#include "status.h"

#include <stdexcept>
#include <string>

namespace automation {

class RuntimeError : public std::runtime_error {
public:
    RuntimeError(HResult status, std::string source, std::string description);

    HResult status() const { return status_; }
    const std::string& source() const { return source_; }
    const std::string& description() const { return description_; }

private:
    HResult status_;
    std::string source_;
    std::string description_;
};

}  // namespace automation
