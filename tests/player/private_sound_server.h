#pragma once
// A PulseAudio server of the caller's own, on a unix socket in a folder of
// its own, with one null sink whose monitor can be recorded.

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace fixtures {

class PrivateSoundServer {
public:
    static constexpr char kSink[] = "navoreth_test";

    ~PrivateSoundServer()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(5000))
            process_.kill();
        process_.waitForFinished(5000);
    }

    // False when there is no PulseAudio here or it would not start.
    bool start()
    {
        if (!folder_.isValid() || QStandardPaths::findExecutable("pulseaudio").isEmpty() ||
            QStandardPaths::findExecutable("pactl").isEmpty())
            return false;
        QFile script(folder_.filePath("server.pa"));
        if (!script.open(QIODevice::WriteOnly))
            return false;
        script.write(QByteArray("load-module module-null-sink sink_name=") + kSink + "\n");
        script.write(("load-module module-native-protocol-unix auth-anonymous=1 socket=" + folder_.filePath("native") +
                      "\n").toUtf8());
        script.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"})
            environment.insert(name, folder_.path());
        environment.insert("PULSE_RUNTIME_PATH", folder_.filePath("runtime"));
        environment.insert("PULSE_STATE_PATH", folder_.filePath("state"));
        process_.setProcessEnvironment(environment);
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start("pulseaudio", {"-n", "-F", script.fileName(), "--exit-idle-time=-1", "--daemonize=no",
                                      "--use-pid-file=no", "--disable-shm=yes", "--log-level=error"});
        const bool answered = QTest::qWaitFor(
            [this] {
                if (process_.state() == QProcess::NotRunning)
                    return true;
                QProcess info;
                info.start("pactl", {"-s", address(), "info"});
                return info.waitForFinished(2000) && info.exitCode() == 0;
            },
            10000);
        return answered && process_.state() == QProcess::Running;
    }

    QString address() const { return "unix:" + folder_.filePath("native"); }
    QString monitor() const { return QString(kSink) + ".monitor"; }
    QString folder() const { return folder_.path(); }

    // What a client of this server needs in its environment. Without a
    // latency asked for, the null sink renders, and so feeds its monitor, in
    // blocks of up to two seconds.
    void addClientEnvironment(QProcessEnvironment& environment) const
    {
        environment.insert("PULSE_SERVER", address());
        environment.insert("PULSE_LATENCY_MSEC", "20");
    }

    void becomeThisProcessesServer() const
    {
        qputenv("PULSE_SERVER", address().toUtf8());
        qputenv("PULSE_LATENCY_MSEC", "20");
    }

private:
    QTemporaryDir folder_;
    QProcess process_;
};

}  // namespace fixtures
