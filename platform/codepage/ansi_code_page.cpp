/*
 * Converts between UTF-16 text and the bytes of one Windows code page through Qt's codecs. The
 * constructor fixes the codec name, and the conversions build their encoder or decoder from that
 * name. Both encoding methods share one loop, which hands the bytes of one character at a time to
 * a callback. They differ in the callback: one appends the bytes, the other ends the loop once its
 * field is full.
 */
#include "ansi_code_page.h"

#include "locale_code_page.h"

#include <QStringDecoder>
#include <QStringEncoder>

#ifdef _WIN32
#include <windows.h>
#endif

namespace codepage {

namespace {

QByteArray codecNameFor(int number)
{
    if (number == kUtf8)
        return "UTF-8";
    return "windows-" + QByteArray::number(number);
}

int systemCodePageNumber()
{
#ifdef _WIN32
    return static_cast<int>(GetACP());
#else
    return codePageForLocale(characterTypeLocale());
#endif
}

// Length in code units of the character starting at text[0]: two for a
// surrogate pair, one for anything else (a lone surrogate included).
std::size_t characterLength(std::u16string_view text)
{
    return text.size() >= 2 && QChar::isHighSurrogate(text[0]) && QChar::isLowSurrogate(text[1]) ? 2 : 1;
}

}  // namespace

AnsiCodePage::AnsiCodePage(int number) : number_(number), codecName_(codecNameFor(number))
{
    // Number and name are replaced together, so number() reports the code page that the
    // conversions use.
    if (!QStringEncoder(codecName_.constData()).isValid()) {
        number_ = kWesternEuropean;
        codecName_ = codecNameFor(number_);
    }
}

const AnsiCodePage& AnsiCodePage::system()
{
    // The locale is read at the first call; later changes to the environment have no effect.
    static const AnsiCodePage codePage(systemCodePageNumber());
    return codePage;
}

template <typename Sink>
void AnsiCodePage::encodeEach(std::u16string_view text, Sink&& sink) const
{
    // One encoder per character, so that a refused character leaves no state
    // behind and is replaced on its own.
    while (!text.empty()) {
        const std::size_t length = characterLength(text);
        const QStringView character(text.data(), static_cast<qsizetype>(length));
        text.remove_prefix(length);
        QByteArray bytes;
        // A lone surrogate never reaches the encoder; its bytes stay empty and it goes out as "?".
        if (!QChar::isSurrogate(character.front().unicode()) || length == 2) {
            QStringEncoder encoder(codecName_.constData(), QStringConverter::Flag::Stateless);
            bytes = encoder.encode(character);
            if (encoder.hasError() || bytes.isEmpty())
                bytes.clear();
        }
        if (!sink(bytes.isEmpty() ? QByteArrayView("?") : QByteArrayView(bytes)))
            return;
    }
}

std::string AnsiCodePage::encode(std::u16string_view text) const
{
    std::string result;
    encodeEach(text, [&](QByteArrayView bytes) {
        result.append(bytes.data(), static_cast<std::size_t>(bytes.size()));
        return true;
    });
    return result;
}

std::size_t AnsiCodePage::encodeInto(std::u16string_view text, std::span<char> field) const
{
    std::size_t used = 0;
    encodeEach(text, [&](QByteArrayView bytes) {
        const auto size = static_cast<std::size_t>(bytes.size());
        // `used` never exceeds the field's size, so the subtraction cannot wrap. With 3 of 4 bytes
        // used, a two-byte character is refused and 3 is returned.
        if (size > field.size() - used)
            return false;
        std::copy(bytes.begin(), bytes.end(), field.begin() + static_cast<std::ptrdiff_t>(used));
        used += size;
        return true;
    });
    return used;
}

std::u16string AnsiCodePage::decode(std::string_view bytes) const
{
    QStringDecoder decoder(codecName_.constData(), QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // The explicit length keeps NUL characters inside the text.
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

}  // namespace codepage
