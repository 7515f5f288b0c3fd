#pragma once
// Which stream addresses the player opens, and in what form: http, https and
// rtsp as given; pnm as rtsp on the same host and path; nothing else, so that
// no address from the network makes the player open a local file.

#include "playback_error.h"

#include <QUrl>

#include <optional>
#include <string_view>

namespace player {

struct AddressCheck {
    QUrl url;                            // what to open, when accepted
    std::optional<PlaybackError> error;  // why not, otherwise
};

// `text` trimmed; parameters after '?' are dropped from rtsp and pnm addresses.
AddressCheck checkAddress(const QString& text);

// A RealAudio metafile by its name: the path ends in ".ram".
bool isMetafilePath(const QUrl& url);

// A RealAudio metafile by its HTTP Content-Type.
bool isMetafileContentType(std::string_view contentType);

// A RealMedia file by its name: the path ends in ".rm".
bool isRealMediaPath(const QUrl& url);

}  // namespace player
