#pragma once
// What can go wrong with a stream, in the listener's terms, and how the
// panel says it.

#include <QString>

namespace player {

enum class Failure {
    NoSource,           // play with no address set
    RefusedAddress,     // a scheme the player never opens (file:, ftp:, ...)
    MalformedAddress,
    HostNotFound,
    ConnectionRefused,
    NoResponse,         // connected, but nothing came back in time
    NotFound,           // HTTP 404 and the like
    AccessDenied,       // HTTP 401/403 and other refusals
    ServerError,        // HTTP 5xx
    BadResponse,        // the server's answer made no sense
    TooManyRedirects,
    Stalled,            // the stream stopped arriving
    Truncated,          // the stream ended before its first sound
    NotAudio,           // not a stream the player can read
    NoSound,            // a readable stream that held no sound
    MissingPlugin,      // a GStreamer plugin this stream needs is not installed
    UnsupportedCodec,   // no plugin anywhere plays this stream's sound
    MetafileTooLarge,
    MetafileEmpty,      // a metafile with no address the player may open
    AudioOutput,        // the sound device or server refused
    Other,
};

struct PlaybackError {
    Failure failure = Failure::Other;
    int httpStatus = 0;  // when the server answered with one
    QString detail;      // the package to install, or the refused scheme

    bool operator==(const PlaybackError&) const = default;
};

// The error in plain Arabic words for the panel and the call's description.
QString describe(const PlaybackError& error);

// Short English name of a failure, for logs and test output.
const char* failureName(Failure failure);

// Formats a number with the digits the panel uses.
QString panelNumber(qint64 value);

}  // namespace player
