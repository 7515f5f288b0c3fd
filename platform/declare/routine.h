#pragma once
// A declared external routine: bound by name at its first call, the address
// kept for every later call.

#include "loader.h"

#include <string>

namespace declare {

template <typename Function>
class Routine;

template <typename Result, typename... Arguments>
class Routine<Result(Arguments...)> {
public:
    using Pointer = Result (*)(Arguments...);

    Routine(std::string library, std::string name, Loader& loader)
        : library_(std::move(library)), name_(std::move(name)), loader_(loader)
    {
    }

    Result operator()(Arguments... arguments)
    {
        // A failed binding throws and leaves the address empty.
        if (!bound_)
            bound_ = reinterpret_cast<Pointer>(loader_.bind(library_, name_));
        return bound_(arguments...);
    }

    bool isBound() const { return bound_ != nullptr; }
    const std::string& name() const { return name_; }

private:
    std::string library_;
    std::string name_;
    Loader& loader_;
    Pointer bound_ = nullptr;
};

}  // namespace declare
