#include <codepage/ansi_code_page.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// The tray record's tip in and out of the ANSI code pages the program meets:
// Arabic, Western and UTF-8. The first byte picks the code page.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const codepage::AnsiCodePage pages[] = {codepage::AnsiCodePage(1256), codepage::AnsiCodePage(1252),
                                                   codepage::AnsiCodePage(65001)};
    const auto& page = pages[data[0] % 3];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::u16string text = page.decode(bytes);
    // Windows-1256 gives every byte a character, so its bytes survive the trip.
    if (page.number() == 1256 && page.encode(text) != bytes)
        std::abort();

    std::array<char, 64 + 8> field{};
    field.fill('\x55');
    const std::size_t written = page.encodeInto(text, std::span<char>(field.data(), 64));
    if (written > 64)
        std::abort();
    for (std::size_t i = 64; i < field.size(); ++i)
        if (field[i] != '\x55')
            std::abort();

    // UTF-16 read as such, lone surrogates included.
    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * 2);
    if (page.encodeInto(units, std::span<char>(field.data(), 64)) > 64)
        std::abort();
    (void)page.encode(units);
    return 0;
}
