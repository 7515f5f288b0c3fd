#pragma once
// The control's persisted state, as the window description stores it
// (91 bytes, integers 32-bit little-endian):
//   0  magic 0x12344321      4  format (8)
//   8  width, HIMETRIC      12  height, HIMETRIC
//  16  serial (12345679)    20  five zeros
//  40  1                    44  nine zeros
//  80  length n of the text 84  n bytes of ASCII: the background colour, "#RRGGBB"

#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QSize>

#include <stdexcept>

namespace player {

inline constexpr quint32 kPersistedStateMagic = 0x12344321;

struct PersistedState {
    QSize himetric;  // the control's size in hundredths of a millimetre
    QColor background;
};

class PersistedStateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// HIMETRIC units for a length in device-independent pixels (15 twips each),
// rounded to the nearest unit.
int himetricFromPixels(int pixels);

// Reads and checks the state against the control's place; throws
// PersistedStateError when it is short, not ours, or sized for another place.
PersistedState readPersistedState(QByteArrayView bytes, QSize placeInPixels);

// The state a control of `placeInPixels` stores, for description compilers and tests.
QByteArray writePersistedState(QSize placeInPixels, const QString& background = QStringLiteral("#000000"));

}  // namespace player
