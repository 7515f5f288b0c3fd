#pragma once
// Which Debian package holds a GStreamer element or plays a kind of stream,
// so that a missing plugin can be named with what to install.

#include <string_view>

namespace player {

// The package of an element factory, or "" when unknown.
std::string_view packageForElement(std::string_view factoryName);

// The package for a missing-plugin request: `kind` is GStreamer's
// ("decoder", "encoder", "urisource", "urisink", "element") and `what` the
// caps' media type, the URI scheme or the element name. "" when no package
// in the distribution would help.
std::string_view packageForMissing(std::string_view kind, std::string_view what);

}  // namespace player
