/*
 * Turns typed text into an address to open or the reason it is refused, and recognises RealAudio
 * and RealMedia resources by path ending or content type. Nothing is fetched: the checks work on
 * the text alone, and the path tests ignore both case and whatever query follows the path.
 */
#include "stream_address.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <string>

namespace player {

AddressCheck checkAddress(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {{}, PlaybackError{Failure::NoSource}};
    QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || scheme.isEmpty())
        return {{}, PlaybackError{Failure::MalformedAddress}};
    if (scheme != u"http" && scheme != u"https" && scheme != u"rtsp" && scheme != u"pnm")
        return {{}, PlaybackError{Failure::RefusedAddress, 0, scheme}};
    if (url.host().isEmpty())
        return {{}, PlaybackError{Failure::MalformedAddress}};
    // Only these two schemes lose query and fragment: a pnm path a.rm?start=5 comes out as rtsp
    // with the path a.rm, while http and https keep theirs.
    if (scheme == u"rtsp" || scheme == u"pnm") {
        // pnm servers speak RTSP on the same host and path as well; GStreamer's
        // pnm source only posts a redirect that playbin never follows.
        url.setScheme(QStringLiteral("rtsp"));
        url.setQuery(QString());
        url.setFragment(QString());
    }
    return {url, std::nullopt};
}

bool isMetafilePath(const QUrl& url) { return url.path().endsWith(u".ram", Qt::CaseInsensitive); }

bool isRealMediaPath(const QUrl& url) { return url.path().endsWith(u".rm", Qt::CaseInsensitive); }

bool isMetafileContentType(std::string_view contentType)
{
    // Without a semicolon find gives npos and substr keeps the whole value.
    std::string type(contentType.substr(0, contentType.find(';')));
    type.erase(std::remove_if(type.begin(), type.end(), [](unsigned char c) { return std::isspace(c); }),
               type.end());
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    return type == "audio/x-pn-realaudio" || type == "audio/vnd.rn-realaudio";
}

}  // namespace player
