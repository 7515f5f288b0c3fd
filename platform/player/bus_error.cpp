/*
 * Turns a pipeline error into a failure by fixed precedence: the audio sink, then the HTTP status,
 * then a missing plugin, then the GError domain and code. The first step that matches returns, so
 * the order decides which reason is given when several apply.
 */
#include "bus_error.h"

#include <gst/gst.h>

namespace player {

std::optional<PlaybackError> errorForHttpStatus(unsigned status)
{
    // libsoup 2 reports failures below the HTTP layer as status codes < 100.
    enum : unsigned { CantResolve = 2, CantResolveProxy = 3, CantConnect = 4, CantConnectProxy = 5,
                      SslFailed = 6, IoError = 7, Malformed = 8 };
    const int code = static_cast<int>(status);
    switch (status) {
    case 0: return std::nullopt;
    case CantResolve:
    case CantResolveProxy: return PlaybackError{Failure::HostNotFound};
    case CantConnect:
    case CantConnectProxy:
    case SslFailed: return PlaybackError{Failure::ConnectionRefused};
    case IoError: return PlaybackError{Failure::Stalled};
    case Malformed: return PlaybackError{Failure::BadResponse};
    default: break;
    }
    // Statuses from 9 to 399 are no failure: a 200 gives nullopt, and mapBusError goes on to its
    // other evidence.
    if (status < 400)
        return std::nullopt;
    if (status == 404 || status == 410)
        return PlaybackError{Failure::NotFound, code};
    if (status >= 500)
        return PlaybackError{Failure::ServerError, code};
    // What remains is 400 to 499 without 404 and 410, such as 401 or 403; the status travels along
    // as the code.
    return PlaybackError{Failure::AccessDenied, code};
}

PlaybackError mapBusError(const BusError& error, const StreamFacts& facts)
{
    if (error.fromAudioSink)
        return {Failure::AudioOutput};
    // The error's own status wins, and 0 falls back to the last response of the stream. With 0 in
    // the error and 404 in the facts, the result is NotFound with code 404.
    if (auto http = errorForHttpStatus(error.httpStatus ? error.httpStatus : facts.httpStatus))
        return *http;
    // A missing plugin shows itself in three ways: an earlier message noted in the facts, a core
    // error or a stream error. Each is enough alone, but a package can be named only from the
    // facts.
    if (facts.missingPlugin || (error.domain == ErrorDomain::Core && error.code == GST_CORE_ERROR_MISSING_PLUGIN) ||
        (error.domain == ErrorDomain::Stream && error.code == GST_STREAM_ERROR_CODEC_NOT_FOUND)) {
        if (facts.missingPackage.empty())
            return {Failure::UnsupportedCodec};
        return {Failure::MissingPlugin, 0, QString::fromStdString(facts.missingPackage)};
    }
    switch (error.domain) {
    case ErrorDomain::Resource:
        switch (error.code) {
        case GST_RESOURCE_ERROR_NOT_FOUND: return {Failure::NotFound};
        case GST_RESOURCE_ERROR_NOT_AUTHORIZED: return {Failure::AccessDenied};
        case GST_RESOURCE_ERROR_OPEN_READ:
        case GST_RESOURCE_ERROR_OPEN_READ_WRITE: return {Failure::ConnectionRefused};
        case GST_RESOURCE_ERROR_READ: return {Failure::Stalled};
        default: return {Failure::Other};
        }
    case ErrorDomain::Stream:
        switch (error.code) {
        case GST_STREAM_ERROR_TYPE_NOT_FOUND:
        case GST_STREAM_ERROR_WRONG_TYPE:
        case GST_STREAM_ERROR_DEMUX:
        case GST_STREAM_ERROR_FORMAT:
        case GST_STREAM_ERROR_DECODE: return {Failure::NotAudio};
        default: return {Failure::Other};
        }
    default: return {Failure::Other};
    }
}

}  // namespace player
