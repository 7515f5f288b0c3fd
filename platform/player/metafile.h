#pragma once
// Reading a RealAudio metafile (.ram): a list of stream addresses, one a line.

#include <QByteArrayView>
#include <QStringList>
#include <QUrl>

#include <vector>

namespace player {

struct Metafile {
    std::vector<QUrl> addresses;  // in order, as the player opens them
    QStringList refusedSchemes;   // addresses left out, by scheme
};

// Lines are trimmed; blank lines and lines starting with '#' are skipped; a
// "--stop--" line ends the list. Each address goes through checkAddress.
Metafile readMetafile(QByteArrayView text);

}  // namespace player
