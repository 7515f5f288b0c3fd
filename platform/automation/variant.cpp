/*
 * Builds tagged values and reads them back; which alternative the std::variant holds is the only
 * record of the type.
 */
#include "variant.h"

namespace automation {

Variant Variant::fromI4(std::int32_t value)
{
    Variant v;
    v.value_ = value;
    return v;
}

Variant Variant::fromBstr(std::u16string value)
{
    Variant v;
    v.value_ = std::move(value);
    return v;
}

VarType Variant::type() const
{
    // The index follows the declaration order of the alternatives, so reordering them would
    // mislabel values.
    switch (value_.index()) {
    case 1: return VarType::I4;
    case 2: return VarType::Bstr;
    default: return VarType::Empty;
    }
}

std::int32_t Variant::i4() const { return std::get<std::int32_t>(value_); }

const std::u16string& Variant::bstr() const { return std::get<std::u16string>(value_); }

}  // namespace automation
