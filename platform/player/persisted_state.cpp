/*
 * Reads and writes the control's stored state: a fixed part of 84 bytes, then the colour text.
 * Reading checks the length before it touches any field, then the mark, the text length, the size
 * and the colour, and throws at the first mismatch. Both directions compute the size with
 * himetricFromPixels, so a written state matches its own place exactly.
 */
#include "persisted_state.h"

#include <QtEndian>

#include <cmath>
#include <string>

namespace player {

namespace {

constexpr qsizetype kTextLengthOffset = 80;
constexpr qsizetype kTextOffset = 84;

// Does no bounds check: the four bytes from `offset` must lie within `bytes`.
quint32 readWord(QByteArrayView bytes, qsizetype offset)
{
    return qFromLittleEndian<quint32>(bytes.data() + offset);
}

void writeWord(QByteArray& bytes, qsizetype offset, quint32 value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

}  // namespace

int himetricFromPixels(int pixels)
{
    // An inch is 1440 twips or 2540 HIMETRIC units: 100 pixels are 1500 twips, or 2645.83 units,
    // rounded to 2646.
    const double twips = pixels * 15.0;
    return static_cast<int>(std::lround(twips * 2540.0 / 1440.0));
}

PersistedState readPersistedState(QByteArrayView bytes, QSize placeInPixels)
{
    if (bytes.size() < kTextOffset)
        throw PersistedStateError("player state is " + std::to_string(bytes.size()) +
                                  " bytes, shorter than its fixed part of 84");
    if (readWord(bytes, 0) != kPersistedStateMagic)
        throw PersistedStateError("player state does not start with the player's mark 0x12344321");
    const quint32 textLength = readWord(bytes, kTextLengthOffset);
    // The first check keeps this subtraction from going below zero. A state of 91 bytes leaves 7,
    // just enough for "#RRGGBB"; bytes beyond the named length are ignored.
    if (textLength > static_cast<quint32>(bytes.size() - kTextOffset))
        throw PersistedStateError("player state names a colour text longer than the bytes that follow");

    const QSize stored(static_cast<int>(readWord(bytes, 8)), static_cast<int>(readWord(bytes, 12)));
    const QSize expected(himetricFromPixels(placeInPixels.width()), himetricFromPixels(placeInPixels.height()));
    // The comparison has no tolerance, so a state that differs by a single unit is refused.
    if (stored != expected)
        throw PersistedStateError("player state is sized " + std::to_string(stored.width()) + "x" +
                                  std::to_string(stored.height()) + " HIMETRIC, its place " +
                                  std::to_string(expected.width()) + "x" + std::to_string(expected.height()));

    const auto text = QString::fromLatin1(bytes.sliced(kTextOffset, textLength));
    // An empty text is valid and stands for black; any other text must be a colour that QColor
    // knows.
    const QColor background = text.isEmpty() ? QColor(Qt::black) : QColor::fromString(text);
    if (!background.isValid())
        throw PersistedStateError("player state names no colour: \"" + text.toStdString() + "\"");
    return {stored, background};
}

QByteArray writePersistedState(QSize placeInPixels, const QString& background)
{
    const QByteArray text = background.toLatin1();
    // Filled with zeros, so the fields not written below are stored as 0.
    QByteArray bytes(kTextOffset + text.size(), '\0');
    writeWord(bytes, 0, kPersistedStateMagic);
    writeWord(bytes, 4, 8);
    writeWord(bytes, 8, static_cast<quint32>(himetricFromPixels(placeInPixels.width())));
    writeWord(bytes, 12, static_cast<quint32>(himetricFromPixels(placeInPixels.height())));
    writeWord(bytes, 16, 12345679);
    writeWord(bytes, 40, 1);
    writeWord(bytes, kTextLengthOffset, static_cast<quint32>(text.size()));
    bytes.replace(kTextOffset, text.size(), text);
    return bytes;
}

}  // namespace player
