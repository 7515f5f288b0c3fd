// The Exit command in a real process: the farewell box, shown once with an
// OK button alone, and the end of the program however the box is closed,
// from whatever state.

#include <QProcess>
#include <QTest>

class TestExitCommand : public QObject {
    Q_OBJECT
private slots:
    void farewellThenTheEnd_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("playerCalls");
        QTest::newRow("Exit button, OK") << "click:Command6" << "ok" << "";
        QTest::newRow("File > Exit, Enter") << "click:mnExit" << "enter" << "";
        QTest::newRow("Ctrl+E in the list, Escape") << "ctrl:e" << "escape" << "";
        QTest::newRow("About open, close box") << "click:Command5,click:Command6" << "close" << "";
        QTest::newRow("while playing") << "click:Command1,click:Command6" << "ok" << "202 102 257";
        QTest::newRow("after pause") << "click:Command1,click:Command2,click:mnExit" << "ok" << "202 102 257 201";
    }

    void farewellThenTheEnd()
    {
        QFETCH(QString, steps);
        QFETCH(QString, answer);
        QFETCH(QString, playerCalls);
        QProcess program;
        program.start(QStringLiteral(FORM1_WITH_DOUBLES),
                      {"--choose", "2", "--steps", steps, "--answer", answer});
        QVERIFY(program.waitForFinished(60000));
        const QString output = QString::fromUtf8(program.readAllStandardOutput());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(output.count(QStringLiteral("box: ")), 1);
        QVERIFY2(output.contains(QStringLiteral("box: 1 buttons\n")), qPrintable(output));
        QVERIFY2(output.contains(QString::fromUtf16(u"title: مكتبة Kelvarin للمعلومات الدينية\n")), qPrintable(output));
        QVERIFY2(output.contains(QString::fromUtf16(u"text: Kelvarin يتمنى لكم الفائدة ويسألكم الدعاء\n")),
                 qPrintable(output));
        // The player got nothing from Exit: what it had when the box showed is all it got.
        QVERIFY2(output.contains(QStringLiteral("calls: ") + playerCalls + '\n'), qPrintable(output));
    }

    void closingTheMainWindowLeavesTheAboutWindowRunning()
    {
        QProcess program;
        program.start(QStringLiteral(FORM1_WITH_DOUBLES), {"--steps", "click:Command5,close:Form1"});
        QVERIFY(!program.waitForFinished(1500));  // the About window still holds the program
        QCOMPARE(program.state(), QProcess::Running);
        program.kill();
        program.waitForFinished();

        program.start(QStringLiteral(FORM1_WITH_DOUBLES), {"--steps", "click:Command5,close:Form1,close:Form2"});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(!program.readAllStandardOutput().contains("box: "));  // no farewell on closing
    }
};

QTEST_GUILESS_MAIN(TestExitCommand)
#include "test_exit_command.moc"
