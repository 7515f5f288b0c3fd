#pragma once
// The persisted state of a skinned label: its Unicode caption, its font and
// two further settings, in the label's own little-endian binary form.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace skin {

struct LabelFont {
    QString name;                 // e.g. "MS Sans Serif"
    std::uint32_t sizeCentiPoints = 825;
    std::uint32_t charset = 178;  // Arabic
    std::uint32_t weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const LabelFont&) const = default;
};

struct LabelState {
    QString caption;
    LabelFont font;
    std::uint32_t setting1 = 0;
    std::uint32_t setting2 = 0;
    bool operator==(const LabelState&) const = default;
};

QByteArray encodeLabelState(const LabelState& state);
// nullopt when the bytes are not a label's state (wrong magic or version,
// truncated, trailing bytes, or a length that runs past the end).
std::optional<LabelState> decodeLabelState(const QByteArray& bytes);

}  // namespace skin
