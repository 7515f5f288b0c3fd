/*
 * Fetches in hops: a pool thread finds the proxy, the relay brings the answer back, a request
 * runs, and onFinished either starts the next hop for a redirect or ends the fetch. The redirect
 * count and the total deadline span all hops, while the body and the idle timeout belong to one.
 * The generation number ties a proxy answer to the fetch that asked for it. A fetch ends in one
 * signal, fetched or failed, unless it is cancelled.
 */
#include "metafile_fetcher.h"

#include "bus_error.h"
#include "proxy.h"
#include "stream_address.h"

#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThreadPool>

namespace player {

namespace {

QNetworkProxy networkProxy(const std::string& proxy)
{
    // An empty proxy means a direct connection, and a proxy address without a port gets port 80.
    if (proxy.empty())
        return QNetworkProxy(QNetworkProxy::NoProxy);
    const QUrl url(QString::fromStdString(proxy));
    return QNetworkProxy(QNetworkProxy::HttpProxy, url.host(), static_cast<quint16>(url.port(80)),
                         url.userName(), url.password());
}

PlaybackError errorForNetwork(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::SslHandshakeFailedError: return {Failure::ConnectionRefused};
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyNotFoundError: return {Failure::HostNotFound};
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::OperationCanceledError:  // the transfer timeout
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProxyConnectionClosedError: return {Failure::NoResponse};
    case QNetworkReply::ProtocolFailure: return {Failure::BadResponse};
    default: return {Failure::Other};
    }
}

}  // namespace

MetafileFetcher::MetafileFetcher(MetafileLimits limits, QObject* parent)
    : QObject(parent), limits_(limits), relay_(this)
{
    // If Qt followed redirects itself, the address check and the proxy lookup for each new address
    // would be skipped.
    network_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    totalDeadline_.setSingleShot(true);
    connect(&totalDeadline_, &QTimer::timeout, this, [this] { finishWith({Failure::NoResponse}); });
}

MetafileFetcher::~MetafileFetcher()
{
    // A pool task may still be running here. It uses `this` only inside the function it posts, so
    // the relay is detached before the members go.
    relay_.detach();
    cancel();
}

void MetafileFetcher::fetch(const QUrl& url)
{
    cancel();
    busy_ = true;
    redirects_ = 0;
    totalDeadline_.start(limits_.totalTimeout);
    lookUpProxyThenRequest(url);
}

void MetafileFetcher::cancel()
{
    // Makes pending proxy answers stale: a lookup begun under 4 finds 5 here and starts no
    // request.
    ++generation_;
    busy_ = false;
    totalDeadline_.stop();
    if (reply_) {
        // abort() emits finished during the call, so without disconnecting first onFinished would
        // report a failure for a cancelled fetch.
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
    reply_ = nullptr;
}

void MetafileFetcher::lookUpProxyThenRequest(const QUrl& url)
{
    // The resolver may consult a PAC script or the desktop's settings, which
    // can take a while: ask it on a pool thread.
    const quint64 generation = generation_;
    QThreadPool::globalInstance()->start([relay = relay_, url, generation, this] {
        const std::string proxy = proxyFor(url.toString(QUrl::FullyEncoded).toStdString());
        relay.post([this, url, proxy, generation] {
            if (generation == generation_)
                request(url, proxy);
        });
    });
}

void MetafileFetcher::request(const QUrl& url, const std::string& proxy)
{
    body_.clear();
    tooLarge_ = false;
    network_.setProxy(networkProxy(proxy));
    QNetworkRequest request(url);
    request.setTransferTimeout(static_cast<int>(limits_.idleTimeout.count()));
    reply_ = network_.get(request);
    connect(reply_, &QNetworkReply::readyRead, this, &MetafileFetcher::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &MetafileFetcher::onFinished);
}

void MetafileFetcher::onReadyRead()
{
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    // Counts what is held plus what is waiting, and also trusts an announced length to refuse
    // early. At the default limit 65536 bytes pass and 65537 do not.
    if (body_.size() + reply_->bytesAvailable() > limits_.maxBytes ||
        (length.isValid() && length.toLongLong() > limits_.maxBytes)) {
        // Set before abort(), which runs onFinished at once; there the flag tells this abort from
        // a transfer timeout.
        tooLarge_ = true;
        reply_->abort();
        return;
    }
    body_ += reply_->readAll();
}

void MetafileFetcher::onFinished()
{
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    // Deletion is deferred because the reply is still emitting the signal that led here.
    reply->deleteLater();
    if (tooLarge_)
        return finishWith({Failure::MetafileTooLarge});
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300 && status < 400) {
        const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (location.isEmpty())
            return finishWith({Failure::BadResponse});
        // With the default limit of 5, the fifth redirect is followed and the sixth fails.
        if (++redirects_ > limits_.maxRedirects)
            return finishWith({Failure::TooManyRedirects});
        // The location may be relative, so it is resolved against the address just fetched.
        const AddressCheck next = checkAddress(reply->url().resolved(location).toString());
        if (next.error)
            return finishWith(*next.error);
        const QString scheme = next.url.scheme();
        if (scheme != u"http" && scheme != u"https")
            return finishWith({Failure::RefusedAddress, 0, scheme});
        return lookUpProxyThenRequest(next.url);
    }
    // Asked before the network error, since Qt sets one for HTTP failures too and the status says
    // more. Without a response the status is 0, and the network error decides.
    if (auto httpError = errorForHttpStatus(static_cast<unsigned>(status)))
        return finishWith(*httpError);
    if (reply->error() != QNetworkReply::NoError)
        return finishWith(errorForNetwork(reply->error()));
    body_ += reply->readAll();
    if (body_.size() > limits_.maxBytes)
        return finishWith({Failure::MetafileTooLarge});
    // The state is settled before the signal, so a slot may start the next fetch.
    busy_ = false;
    totalDeadline_.stop();
    emit fetched(body_);
}

void MetafileFetcher::finishWith(const PlaybackError& error)
{
    cancel();
    emit failed(error);
}

}  // namespace player
