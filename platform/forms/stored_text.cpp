/*
 * Converts window texts between stored bytes and QString. Both directions first make sure that the
 * codec exists, then convert, then share one test for control characters. A missing codec throws,
 * while a text that cannot be converted gives nullopt.
 */
#include "stored_text.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <stdexcept>

namespace forms {

void requireStoredCodePage()
{
    if (!QStringDecoder(kStoredCodePage).isValid() || !QStringEncoder(kStoredCodePage).isValid())
        throw std::runtime_error("Qt on this machine has no windows-1256 code page (it needs ICU); "
                                 "window texts cannot be read");
}

std::optional<char16_t> firstControlCharacter(const QString& text)
{
    // Tab and line breaks (0x09, 0x0A, 0x0D) count as control characters too, so a text of several
    // lines is refused.
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return c.unicode();
    return std::nullopt;
}

std::optional<QString> decodeStoredText(QByteArrayView bytes)
{
    requireStoredCodePage();
    QStringDecoder decoder(kStoredCodePage, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    // The code page has no byte for U+FFFD, so finding it means that some byte did not convert.
    if (decoder.hasError() || text.contains(QChar::ReplacementCharacter) || firstControlCharacter(text))
        return std::nullopt;
    return text;
}

std::optional<QByteArray> encodeStoredText(const QString& text)
{
    requireStoredCodePage();
    QStringEncoder encoder(kStoredCodePage, QStringEncoder::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError() || firstControlCharacter(text))
        return std::nullopt;
    return bytes;
}

}  // namespace forms
