#pragma once
// String arguments of the system's "A" routines: the program's Unicode text
// as a temporary NUL-terminated copy in the system's ANSI code page, alive
// for the call, or a null pointer where the routine takes "no string".

#include <codepage/ansi_code_page.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace declare {

// Text or no text at all; `nullptr` is not the same as "".
class NullableString {
public:
    NullableString(std::nullptr_t) {}
    NullableString(std::u16string_view text) : text_(text) {}
    NullableString(const char16_t* text)
    {
        if (text)
            text_ = text;
    }

    const std::optional<std::u16string_view>& text() const { return text_; }

private:
    std::optional<std::u16string_view> text_;
};

class AnsiString {
public:
    explicit AnsiString(const NullableString& text,
                        const codepage::AnsiCodePage& codePage = codepage::AnsiCodePage::system())
    {
        if (text.text())
            bytes_ = codePage.encode(*text.text());
    }

    AnsiString(const AnsiString&) = delete;
    AnsiString& operator=(const AnsiString&) = delete;

    // The copy's address, NUL-terminated, or nullptr for no string.
    const char* get() const { return bytes_ ? bytes_->c_str() : nullptr; }

private:
    std::optional<std::string> bytes_;
};

}  // namespace declare
