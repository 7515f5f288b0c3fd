// ShellExecuteA through our shell library, against a real opener: a
// recording xdg-open placed first on PATH.

#include <module1.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr std::int32_t kOwner = 0x00010004;
constexpr int kWait = 20000;  // ms, upper bound for the opener to run

// Writes one file per argument and the argument count, then waits for the
// test to let it go (or to go away), so the test can see the call return
// while the opener runs.
const char kRecordingOpener[] = R"(#!/bin/sh
dir=$(dirname "$0")
i=0
for argument in "$@"; do
  i=$((i + 1))
  printf '%s' "$argument" > "$dir/argument.$i"
done
printf '%s' "$#" > "$dir/count.tmp" && mv "$dir/count.tmp" "$dir/count"
n=0
while [ -d "$dir" ] && [ ! -e "$dir/release" ] && [ $n -lt 200 ]; do sleep 0.1; n=$((n + 1)); done
)";

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Swaps PATH for the whole process, so that lookups and child processes see the new value. The
// destructor puts the old one back even when a failed check returns from the test early.
class PathOverride {
public:
    explicit PathOverride(const QString& path) : saved_(qgetenv("PATH")) { qputenv("PATH", path.toLocal8Bit()); }
    ~PathOverride() { qputenv("PATH", saved_); }

private:
    QByteArray saved_;
};

std::int32_t open(const QString& address)
{
    return Module1::ShellExecuteA(kOwner, u"open", address.toStdU16String(), nullptr, nullptr,
                                  Module1::SW_SHOWNORMAL);
}

}  // namespace

class TestShellExecute : public QObject {
    Q_OBJECT
private slots:
    void addressReachesOpenerUnchanged_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("plain") << "http://www.navoreth.invalid/";
        QTest::newRow("semicolon") << "http://h.invalid/;touch PWNED";
        QTest::newRow("command substitution") << "http://h.invalid/$(touch PWNED)";
        QTest::newRow("backticks") << "http://h.invalid/`touch PWNED`";
        QTest::newRow("quotes") << "http://h.invalid/'\"';touch PWNED;'\"'";
        QTest::newRow("spaces") << "http://h.invalid/a b  c";
        QTest::newRow("ampersand") << "http://h.invalid/?a=1&touch PWNED&b=2";
        QTest::newRow("pipe") << "http://h.invalid/|touch PWNED";
        QTest::newRow("newline") << "http://h.invalid/\ntouch PWNED";
        // An address that a program could take for an option instead of an operand.
        QTest::newRow("leading dash") << "-touch PWNED";
    }

    void addressReachesOpenerUnchanged()
    {
        QFETCH(QString, address);
        QTemporaryDir bin;
        QVERIFY(bin.isValid());
        QFile opener(bin.filePath("xdg-open"));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write(kRecordingOpener);
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The recorder's folder comes first, so it wins over an installed xdg-open. The system
        // folders stay because the script itself calls dirname, mv and sleep.
        PathOverride path(bin.path() + ":/usr/bin:/bin");
        QDir::setCurrent(bin.path());  // where a smuggled command would leave its mark

        // Returns while the opener is still running.
        QVERIFY(open(address) > 32);
        // The script creates this file by renaming it into place after the argument files are
        // written, so once it exists they are complete.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(bin.filePath("count")), kWait);
        QVERIFY(!QFile::exists(bin.filePath("release")));
        // The empty file ends the opener's wait loop. If a check above returns first, the removed
        // temporary folder ends it, or else the limit of 200 sleeps of 0.1 s, about 20 s.
        QFile(bin.filePath("release")).open(QIODevice::WriteOnly);

        QCOMPARE(readAll(bin.filePath("count")), QByteArray("1"));
        // The script prints the argument without adding a newline, so the row with a newline
        // inside can be compared exactly.
        QCOMPARE(QString::fromUtf8(readAll(bin.filePath("argument.1"))), address);
        QVERIFY(!QFile::exists(bin.filePath("PWNED")));
        // Steps out of the temporary folder before its destructor deletes it.
        QDir::setCurrent(QDir::tempPath());
    }

    // ShellExecute reports success with values above 32. Of the failures here, 2 means that the
    // file was not found and 31 that nothing is associated with the verb.
    void errors_data()
    {
        QTest::addColumn<bool>("openerPresent");
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("result");
        QTest::newRow("no opener") << false << "open" << "http://www.navoreth.invalid/" << 2;
        QTest::newRow("verb without association") << true << "print" << "http://www.navoreth.invalid/" << 31;
        QTest::newRow("no file") << true << "open" << "" << 2;
    }

    void errors()
    {
        QFETCH(bool, openerPresent);
        QFETCH(QString, verb);
        QFETCH(QString, file);
        QFETCH(int, result);
        QTemporaryDir bin;
        if (openerPresent) {
            QFile opener(bin.filePath("xdg-open"));
            QVERIFY(opener.open(QIODevice::WriteOnly));
            // A stub that would succeed, so in the rows that have it the error must come from the
            // verb or the empty file name.
            opener.write("#!/bin/sh\n");
            opener.close();
            opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // Only the temporary folder is searched, so an xdg-open installed on the machine cannot
        // rescue the "no opener" row.
        PathOverride path(bin.path());
        QCOMPARE(Module1::ShellExecuteA(kOwner, verb.toStdU16String(), file.toStdU16String(), nullptr, nullptr,
                                        Module1::SW_SHOWNORMAL),
                 result);
    }
};

QTEST_GUILESS_MAIN(TestShellExecute)
#include "test_shell_execute.moc"
