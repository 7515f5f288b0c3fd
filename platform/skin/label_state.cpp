/*
 * Writes a label's state to bytes and reads it back, with both directions relying on the same
 * fixed field order. The reader moves a cursor through the bytes and answers nullopt instead of
 * reading past the end. A new or moved field must change in the encoder and the decoder together,
 * or every later field is read from the wrong place.
 */
#include "label_state.h"

#include <QtEndian>

#include <cstring>

namespace skin {

namespace {

constexpr char kMagic[4] = {'S', 'K', 'L', 'B'};
constexpr std::uint32_t kVersion = 1;
// Captions and font names longer than this are not a label's.
constexpr std::uint32_t kMaxText = 4096;

enum FontFlag : std::uint32_t { Italic = 1, Underline = 2, StrikeOut = 4 };

void putU32(QByteArray& out, std::uint32_t value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// The length counts UTF-16 units, not bytes: a two-letter caption takes 4 + 2 * 2 = 8 bytes.
void putText(QByteArray& out, const QString& text)
{
    putU32(out, static_cast<std::uint32_t>(text.size()));
    for (QChar unit : text) {
        char bytes[2];
        qToLittleEndian(unit.unicode(), bytes);
        out.append(bytes, 2);
    }
}

class Reader {
public:
    explicit Reader(const QByteArray& bytes) : bytes_(bytes) {}

    std::optional<std::uint32_t> u32()
    {
        if (bytes_.size() - at_ < 4)
            return std::nullopt;
        const auto value = qFromLittleEndian<std::uint32_t>(bytes_.constData() + at_);
        at_ += 4;
        return value;
    }

    std::optional<QString> text()
    {
        const auto length = u32();
        // Compares in whole units: 7 bytes left hold 3, so a length of 3 passes and 4 fails. Both
        // tests come before the string is allocated, so a corrupt length cannot ask for a huge
        // one.
        if (!length || *length > kMaxText || (bytes_.size() - at_) / 2 < qsizetype(*length))
            return std::nullopt;
        QString result(qsizetype(*length), Qt::Uninitialized);
        for (std::uint32_t i = 0; i < *length; ++i)
            result[i] = QChar(qFromLittleEndian<std::uint16_t>(bytes_.constData() + at_ + 2 * i));
        at_ += 2 * qsizetype(*length);
        return result;
    }

    // Must be the first read, since it tests the start of the bytes and sets the cursor to 4.
    bool expectMagic()
    {
        if (bytes_.size() < 4 || std::memcmp(bytes_.constData(), kMagic, 4) != 0)
            return false;
        at_ = 4;
        return true;
    }

    bool atEnd() const { return at_ == bytes_.size(); }

private:
    // A reference, so the bytes must outlive the reader.
    const QByteArray& bytes_;
    qsizetype at_ = 0;
};

}  // namespace

QByteArray encodeLabelState(const LabelState& state)
{
    QByteArray out(kMagic, 4);
    putU32(out, kVersion);
    putU32(out, state.setting1);
    putU32(out, state.setting2);
    putText(out, state.font.name);
    putU32(out, state.font.sizeCentiPoints);
    putU32(out, state.font.charset);
    putU32(out, state.font.weight);
    putU32(out, (state.font.italic ? Italic : 0u) | (state.font.underline ? Underline : 0u) |
                    (state.font.strikeOut ? StrikeOut : 0u));
    putText(out, state.caption);
    return out;
}

std::optional<LabelState> decodeLabelState(const QByteArray& bytes)
{
    Reader in(bytes);
    // An empty optional is unequal to kVersion, so bytes that end before the version are refused
    // too.
    if (!in.expectMagic() || in.u32() != kVersion)
        return std::nullopt;
    LabelState state;
    const auto setting1 = in.u32();
    const auto setting2 = in.u32();
    const auto fontName = in.text();
    const auto size = in.u32();
    const auto charset = in.u32();
    const auto weight = in.u32();
    const auto flags = in.u32();
    const auto caption = in.text();
    // The reads above carry on after a failure; the field that failed stays empty, and this one
    // test rejects the whole state.
    if (!setting1 || !setting2 || !fontName || !size || !charset || !weight || !flags || !caption || !in.atEnd())
        return std::nullopt;
    // Unknown bits are refused: 5 is italic and struck out, 8 is no label's.
    if (*flags & ~std::uint32_t(Italic | Underline | StrikeOut))
        return std::nullopt;
    state.setting1 = *setting1;
    state.setting2 = *setting2;
    state.font = {*fontName, *size, *charset, *weight, (*flags & Italic) != 0, (*flags & Underline) != 0,
                  (*flags & StrikeOut) != 0};
    state.caption = *caption;
    return state;
}

}  // namespace skin
