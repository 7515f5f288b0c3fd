#pragma once
// A declared external routine: bound by name at its first call, the address
// kept for every later call.

#include "loader.h"

#include <string>
#include <utility>

namespace declare {

// `Function` is the routine's function type, calling convention included.
template <typename Function>
class Routine {
public:
    Routine(std::string library, std::string name, Loader& loader)
        : library_(std::move(library)), name_(std::move(name)), loader_(loader)
    {
    }

    template <typename... Arguments>
    auto operator()(Arguments&&... arguments)
    {
        // A failed binding throws and leaves the address empty.
        if (!bound_)
            bound_ = reinterpret_cast<Function*>(loader_.bind(library_, name_));
        return bound_(std::forward<Arguments>(arguments)...);
    }

    bool isBound() const { return bound_ != nullptr; }
    const std::string& name() const { return name_; }

private:
    std::string library_;
    std::string name_;
    Loader& loader_;
    Function* bound_ = nullptr;
};

}  // namespace declare
