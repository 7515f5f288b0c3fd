#pragma once
// The recitation catalogue: 48 fixed entries, each joining the title shown in
// Combo1 to the stream that Play hands to the player.

#include <span>
#include <string>
#include <string_view>

namespace catalogue {

enum class StreamHost { First, Second };

struct Entry {
    std::u16string_view title;
    StreamHost host;
    std::string_view streamPath;
    int listPosition;   // place in Combo1's list, 1 at the top
    int matchPosition;  // place in the order Play compares titles
};

// All entries, in list order.
std::span<const Entry> entries();

// The entry whose title equals `text` code unit for code unit, or nullptr.
const Entry* findByTitle(std::u16string_view text);

std::string_view hostName(StreamHost host);

// "http://" + host + path.
std::string streamAddress(const Entry& entry);

}  // namespace catalogue
