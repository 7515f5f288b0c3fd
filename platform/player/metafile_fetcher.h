#pragma once
// Fetches a metafile over HTTP(S) through the desktop's proxy: bounded in
// size, in time without data and in redirects, each redirect checked like
// any other address and given its own proxy.

#include "playback_error.h"
#include "relay.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <string>

class QNetworkReply;

namespace player {

struct MetafileLimits {
    qint64 maxBytes = 64 * 1024;
    int maxRedirects = 5;
    std::chrono::milliseconds idleTimeout{10000};  // no data for this long: no answer
    std::chrono::milliseconds totalTimeout{30000};
};

class MetafileFetcher : public QObject {
    Q_OBJECT
public:
    explicit MetafileFetcher(MetafileLimits limits = {}, QObject* parent = nullptr);
    ~MetafileFetcher() override;

    // Starts fetching `url`, abandoning any fetch in progress.
    void fetch(const QUrl& url);
    // Abandons the fetch in progress, closing its connection; no signal follows.
    void cancel();
    bool busy() const { return busy_; }

signals:
    void fetched(const QByteArray& body);
    void failed(const player::PlaybackError& error);

private:
    void lookUpProxyThenRequest(const QUrl& url);
    void request(const QUrl& url, const std::string& proxy);
    void onReadyRead();
    void onFinished();
    void finishWith(const PlaybackError& error);

    const MetafileLimits limits_;
    QNetworkAccessManager network_;
    QPointer<QNetworkReply> reply_;
    Relay relay_;
    QTimer totalDeadline_;
    QByteArray body_;
    quint64 generation_ = 0;
    int redirects_ = 0;
    bool tooLarge_ = false;
    bool busy_ = false;
};

}  // namespace player
