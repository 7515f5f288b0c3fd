#pragma once
// The late-bound interface every control of the program is called through:
// members are reached by dispatch id and kind, never looked up by name.

#include "status.h"
#include "variant.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

namespace automation {

using DispId = std::int32_t;

enum class InvokeKind : std::uint16_t {
    Method = 1,       // DISPATCH_METHOD
    PropertyGet = 2,  // DISPATCH_PROPERTYGET
    PropertyPut = 4,  // DISPATCH_PROPERTYPUT
};

struct InvokeResult {
    HResult status = S_OK;
    Variant value;            // the result of a method or property get
    std::string description;  // what went wrong, in words, when status failed

    static InvokeResult ok(Variant value = {}) { return {S_OK, std::move(value), {}}; }
    static InvokeResult failure(HResult status, std::string description)
    {
        return {status, {}, std::move(description)};
    }
};

class Dispatch {
public:
    virtual ~Dispatch() = default;
    virtual InvokeResult invoke(DispId id, InvokeKind kind, std::span<const Variant> args) = 0;
};

// Calls a member and turns a failing status into a RuntimeError, so that the
// caller's remaining steps are not made. `source` names the control in the
// error, e.g. "RealAudio1".
Variant call(Dispatch& target, std::string_view source, DispId id, InvokeKind kind,
             std::initializer_list<Variant> args = {});

inline Variant callMethod(Dispatch& target, std::string_view source, DispId id,
                          std::initializer_list<Variant> args = {})
{
    return call(target, source, id, InvokeKind::Method, args);
}

inline void putProperty(Dispatch& target, std::string_view source, DispId id, Variant value)
{
    call(target, source, id, InvokeKind::PropertyPut, {std::move(value)});
}

}  // namespace automation
