#pragma once
// Finding a routine of a loadable library by name, for routines the program
// declares and binds at their first call.

#include <string_view>

namespace declare {

class Loader {
public:
    virtual ~Loader() = default;

    // The address of `routine` in `library` (a Windows library name such as
    // "shell32.dll"). Throws automation::RuntimeError when the library cannot
    // be loaded or has no such routine.
    virtual void* bind(std::string_view library, std::string_view routine) = 0;
};

}  // namespace declare
