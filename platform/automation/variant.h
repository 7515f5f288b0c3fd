#pragma once
// A tagged value as the late-bound calls carry it: empty, a 32-bit integer,
// or a Unicode string.

#include <cstdint>
#include <string>
#include <variant>

namespace automation {

enum class VarType : std::uint16_t {
    Empty = 0,  // VT_EMPTY
    I4 = 3,     // VT_I4
    Bstr = 8,   // VT_BSTR
};

class Variant {
public:
    Variant() = default;
    static Variant fromI4(std::int32_t value);
    static Variant fromBstr(std::u16string value);

    VarType type() const;
    // Reading the wrong type is a programming error in a control, so these
    // throw std::bad_variant_access rather than guess.
    std::int32_t i4() const;
    const std::u16string& bstr() const;

    bool operator==(const Variant&) const = default;

private:
    std::variant<std::monostate, std::int32_t, std::u16string> value_;
};

}  // namespace automation
