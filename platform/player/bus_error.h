#pragma once
// A GStreamer error as the pipeline reported it, and what it means for the
// listener: mapped by GError domain and code and by the HTTP status, never by
// the message text.

#include "playback_error.h"

#include <optional>
#include <string>

namespace player {

enum class ErrorDomain { Core, Library, Resource, Stream, Other };

struct BusError {
    ErrorDomain domain = ErrorDomain::Other;
    int code = 0;              // GstCoreError, GstResourceError, ... of the domain
    unsigned httpStatus = 0;   // from the error's details, 0 when none
    bool fromAudioSink = false;
    std::string message;       // for logs only
};

// What the session learnt of the stream before the error.
struct StreamFacts {
    unsigned httpStatus = 0;       // of the last HTTP response
    bool missingPlugin = false;    // a missing-plugin message came
    std::string missingPackage;    // and the package that would help, "" if none
};

// HTTP statuses of 400 and above as failures; below 100, the transport
// errors that the HTTP library reports in the same field.
std::optional<PlaybackError> errorForHttpStatus(unsigned status);

PlaybackError mapBusError(const BusError& error, const StreamFacts& facts);

}  // namespace player
