#pragma once
// A fixed-length string field of N UTF-16 code units, as records passed to
// the system hold them: all NUL until first assigned; an assignment places
// the text left-aligned, cuts what does not fit and fills the rest with
// spaces.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace declare {

template <std::size_t N>
class FixedString {
public:
    FixedString& operator=(std::u16string_view text)
    {
        const std::size_t kept = std::min(text.size(), N);
        std::copy_n(text.begin(), kept, units_.begin());
        std::fill(units_.begin() + static_cast<std::ptrdiff_t>(kept), units_.end(), u' ');
        return *this;
    }

    std::u16string_view view() const { return {units_.data(), N}; }
    static constexpr std::size_t size() { return N; }

    bool operator==(const FixedString&) const = default;

private:
    std::array<char16_t, N> units_{};
};

}  // namespace declare
