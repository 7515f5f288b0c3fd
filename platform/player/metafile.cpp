/*
 * Splits the metafile into lines and lets checkAddress decide which become addresses, keeping
 * their order.
 */
#include "metafile.h"

#include "stream_address.h"

#include <QRegularExpression>
#include <QString>

namespace player {

Metafile readMetafile(QByteArrayView text)
{
    Metafile metafile;
    // CR LF comes first in the pattern so that the pair counts as one break.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = QString::fromUtf8(text).split(lineBreak);
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line == u"--stop--")
            break;
        const AddressCheck check = checkAddress(line);
        // A line refused for another reason than its scheme is dropped without a trace.
        if (!check.error)
            metafile.addresses.push_back(check.url);
        else if (check.error->failure == Failure::RefusedAddress)
            metafile.refusedSchemes << check.error->detail;
    }
    return metafile;
}

}  // namespace player
