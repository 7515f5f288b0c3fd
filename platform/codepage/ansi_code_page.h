#pragma once
// The system's ANSI code page: what the shell's "A" entry points take text
// in. On Windows it is the system's own (GetACP); here it follows the locale
// (see locale_code_page.h). Conversions go through Qt's codecs, which reach
// ICU for the Windows code pages.

#include <QByteArray>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace codepage {

class AnsiCodePage {
public:
    // A Windows code page number: 1256, 1252, 65001 (UTF-8), ...
    // Falls back to 1252 for a number no codec knows.
    explicit AnsiCodePage(int number);

    // Decided once per run, as the platform's own is.
    static const AnsiCodePage& system();

    int number() const { return number_; }

    // Character by character; a character the code page cannot hold becomes
    // "?". Adds no terminator.
    std::string encode(std::u16string_view text) const;

    // Character by character into a fixed field, stopping before the first
    // character whose bytes no longer fit, so no character is cut in half.
    // Bytes after the last one written are left as they were. Returns the
    // number of bytes written.
    std::size_t encodeInto(std::u16string_view text, std::span<char> field) const;

    std::u16string decode(std::string_view bytes) const;

private:
    template <typename Sink>
    void encodeEach(std::u16string_view text, Sink&& sink) const;

    int number_;
    QByteArray codecName_;
};

}  // namespace codepage
