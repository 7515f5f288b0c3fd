// A failing control call: the program shows the run-time error box, makes
// none of the handler's remaining calls, and ends with a non-zero status.

#include <QProcess>
#include <QTest>

// The error ends the program, so it runs as a separate process and is judged by its exit code and
// its output.
class TestRuntimeError : public QObject {
    Q_OBJECT
private slots:
    void failingCallShowsTheErrorBoxAndEndsTheProgram_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("callsMade");
        // The ids are listed in call order and include the refused one. With --fail-at 2 the
        // second call, 102, is refused, and the play call that would follow is missing from the
        // list.
        QTest::newRow("pause refused") << QStringList{"--fail-at", "1", "--click", "Command2"} << "201";
        QTest::newRow("play: source refused, no play after it") << QStringList{"--fail-at", "2", "--choose", "2", "--click", "Command1"} << "202 102";
    }

    void failingCallShowsTheErrorBoxAndEndsTheProgram()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, callsMade);
        QProcess program;
        program.start(QStringLiteral(FORM1_WITH_DOUBLES), arguments);
        QVERIFY(program.waitForFinished(60000));
        const QString output = QString::fromUtf8(program.readAllStandardOutput());
        const QString errors = QString::fromUtf8(program.readAllStandardError());
        // An exit code means something only after a normal exit, so a crash is ruled out first.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QVERIFY2(output.contains(QStringLiteral("title: Navoreth\n")), qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("RealAudio1 (0x80004005): refused by the test")), qPrintable(output));
        // The newline closes the list: a further call, as in "202 102 257", would not match.
        QVERIFY2(output.contains(QStringLiteral("calls: ") + callsMade + '\n'), qPrintable(output));
        QVERIFY2(errors.contains(QStringLiteral("run-time error")), qPrintable(errors));
    }
};

QTEST_GUILESS_MAIN(TestRuntimeError)
#include "test_runtime_error.moc"
