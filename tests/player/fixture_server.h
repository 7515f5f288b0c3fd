#pragma once
// Runs the fixture stream server (tools/fixture_server) for one test process
// and follows what it reports on its standard output.

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

namespace fixtures {

class FixtureServer {
public:
    FixtureServer()
    {
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] { readLines(); });
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(NAVORETH_PYTHON),
                       {QStringLiteral(NAVORETH_FIXTURE_SERVER), QStringLiteral("--catalogue"),
                        QStringLiteral(NAVORETH_FIXTURE_CATALOGUE), QStringLiteral("--media"),
                        QStringLiteral(NAVORETH_FIXTURE_MEDIA)});
        static_cast<void>(QTest::qWaitFor([this] { return refusedPort_ != 0 || process_.state() == QProcess::NotRunning; }, 15000));
    }

    ~FixtureServer()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }

    bool running() const { return refusedPort_ != 0 && process_.state() == QProcess::Running; }
    quint16 port() const { return port_; }
    quint16 refusedPort() const { return refusedPort_; }
    QString proxy() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
    QString direct(const QString& path) const { return proxy() + path; }

    // Routes every host but the loopback through this server, as the desktop's
    // proxy settings would.
    void becomeProxy() const
    {
        qputenv("http_proxy", proxy().toUtf8());
        qputenv("no_proxy", "127.0.0.1,localhost");
    }

    // Waits for a line matching `pattern` after line number `from`; returns
    // the match (empty when none came within `timeoutMs`).
    QRegularExpressionMatch waitForLine(const QRegularExpression& pattern, int timeoutMs, qsizetype from = 0)
    {
        QRegularExpressionMatch found;
        static_cast<void>(QTest::qWaitFor(
            [&] {
                for (qsizetype i = from; i < lines_.size(); ++i)
                    if (auto match = pattern.match(lines_[i]); match.hasMatch()) {
                        found = match;
                        return true;
                    }
                return false;
            },
            timeoutMs));
        return found;
    }

    qsizetype lineCount() const { return lines_.size(); }

private:
    void readLines()
    {
        while (process_.canReadLine()) {
            const QString line = QString::fromUtf8(process_.readLine()).trimmed();
            if (line.startsWith(u"PORT "))
                port_ = line.mid(5).toUShort();
            else if (line.startsWith(u"REFUSED "))
                refusedPort_ = line.mid(8).toUShort();
            lines_ << line;
        }
    }

    QProcess process_;
    QStringList lines_;
    quint16 port_ = 0;
    quint16 refusedPort_ = 0;
};

}  // namespace fixtures
