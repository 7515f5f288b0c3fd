// The program under a long run of use, offscreen, with its real player and
// skin: afterwards it still answers at once, holds at most one About window,
// and has not grown in threads, descriptors or memory beyond small bounds.

#include <catalogue.h>
#include <fixture_server.h>
#include <form1.h>
#include <forms_test_main.h>
#include <player_test_support.h>

#include <forms/handles.h>
#include <player/register.h>
#include <skin/register.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Growth allowed over the baseline, not totals. One thread left behind by each play would pass
// this bound after seven plays.
constexpr int kThreadSlack = 6;
constexpr int kDescriptorSlack = 12;
// AddressSanitizer holds freed memory back in quarantine, so resident memory
// grows by design there; LeakSanitizer answers for leaks in that build.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryMeasurable = false;
#else
constexpr bool kMemoryMeasurable = true;
#endif
// 49152 KiB, or 48 MiB. Over the thousand playback clicks that catches a steady leak of about 50
// KiB a click.
constexpr long kMemorySlackKiB = 48 * 1024;

// Resident memory of this process, or 0 when it cannot be read.
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // Files in /proc report a size of 0, so a loop on atEnd() would stop at once; the file is read
    // whole instead. "VmRSS:   51200 kB" loses its six-character label and its padding, and the
    // first word gives 51200.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// The initialisers take the measurements, so declaring a Usage is the act of measuring: where
// `before` and `after` stand in a test decides what they cover.
struct Usage {
    int threads = fixtures::threadCount();
    int descriptors = fixtures::descriptorCount();
    long memoryKiB = residentKiB();
};

// A closed About window may still exist as a hidden widget, so visibility is tested as well as the
// name.
int visibleAboutWindows()
{
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += widget->objectName() == QLatin1String("Form2") && widget->isVisible();
    return count;
}

// Milliseconds the user-interface thread takes to run an event posted to it.
qint64 responseMs()
{
    QElapsedTimer clock;
    clock.start();
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    // Waiting runs the event loop, so work already queued is handled in the same stretch and a
    // backlog lengthens the answer.
    QTest::qWaitFor([&] { return ran; }, 5000);
    // -1 stands for no answer within five seconds; checkSettled fails on it.
    return ran ? clock.elapsed() : -1;
}

}  // namespace

// The tests share one window and one server and run in the order declared. Each takes its own
// baseline, so what an earlier test left behind does not count against a later one.
class TestSoak : public QObject {
    Q_OBJECT
public:
    explicit TestSoak(forms::Runtime& runtime) : runtime_(runtime) {}

private:
    // Borrowed: the runtime must outlive this object and the form built on it.
    forms::Runtime& runtime_;
    std::unique_ptr<fixtures::FixtureServer> server_;
    QTemporaryDir opener_;
    std::unique_ptr<Form1> form1_;

    // Null if the control is not a button. The callers click the result directly, so the name must
    // be that of a button.
    QAbstractButton* button(const char* name) const
    {
        return qobject_cast<QAbstractButton*>(form1_->control(QString::fromLatin1(name)));
    }

    // Compares the present usage with `before`. A failed check returns from this function but not
    // from its caller, so the call belongs at the end of a test.
    void checkSettled(const Usage& before, const char* what)
    {
        // Gives threads and streams that are winding down half a second to finish before they are
        // counted.
        QTest::qWait(500);
        const Usage after;
        const qint64 response = responseMs();
        // Printed ahead of the checks, so all the figures are in the log even when the first check
        // fails.
        qInfo("%s: threads %d -> %d, descriptors %d -> %d, memory %ld -> %ld KiB, answered in %lld ms", what,
              before.threads, after.threads, before.descriptors, after.descriptors, before.memoryKiB, after.memoryKiB,
              qlonglong(response));
        // The limit is 100 ms, scaled by the fixtures' slowdown factor.
        QVERIFY2(response >= 0 && response < 100 * fixtures::kSlowdown, qPrintable(QStringLiteral("%1: answered in %2 ms").arg(what).arg(response)));
        QVERIFY2(after.threads <= before.threads + kThreadSlack,
                 qPrintable(QStringLiteral("%1: threads %2 -> %3").arg(what).arg(before.threads).arg(after.threads)));
        QVERIFY2(after.descriptors <= before.descriptors + kDescriptorSlack,
                 qPrintable(QStringLiteral("%1: descriptors %2 -> %3").arg(what).arg(before.descriptors).arg(after.descriptors)));
        QVERIFY2(!kMemoryMeasurable || after.memoryKiB <= before.memoryKiB + kMemorySlackKiB,
                 qPrintable(QStringLiteral("%1: memory %2 -> %3 KiB").arg(what).arg(before.memoryKiB).arg(after.memoryKiB)));
    }

private slots:
    void initTestCase()
    {
        server_ = std::make_unique<fixtures::FixtureServer>();
        QVERIFY(server_->running());
        server_->becomeProxy();
        // Set before the form and its player exist, as is the PATH below.
        qputenv("NAVORETH_AUDIO_SINK", "fakesink sync=true");
        // The site buttons reach a stand-in for the desktop's opener.
        QVERIFY(opener_.isValid());
        QFile script(opener_.filePath(QStringLiteral("xdg-open")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexit 0\n");
        // Closed first: the text must reach the disk, and Linux refuses to execute a file that is
        // open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The folder goes in front, so a search of PATH meets this script before the desktop's own
        // xdg-open.
        qputenv("PATH", opener_.path().toUtf8() + ':' + qgetenv("PATH"));

        // Both registrations come before the form is built from the same runtime.
        player::registerControl(runtime_.controls());
        skin::registerControls(runtime_.controls());
        form1_ = std::make_unique<Form1>(runtime_);
        form1_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form1_->window()));
    }

    // Takes the form down while the server and the runtime still exist.
    void cleanupTestCase() { form1_.reset(); }

    void thousandPlaybackClicksAcrossEntriesAndFaults()
    {
        auto* combo = qobject_cast<QComboBox*>(form1_->control(QStringLiteral("Combo1")));
        automation::Dispatch& player = form1_->activeX(QStringLiteral("RealAudio1"));
        // Warm up once so that what the first play loads counts as the baseline.
        combo->setCurrentIndex(0);
        button("Command1")->click();
        QTest::qWait(1500);
        button("Command3")->click();
        const Usage before;

        const QStringList faults{QStringLiteral("/fault/hang/3.rm"), QStringLiteral("/fault/500/4.rm"),
                                 QStringLiteral("/fault/stall/5.rm?after=3000"), QStringLiteral("/fault/garbage/6.rm")};
        for (int click = 0; click < 1000; ++click) {
            // Ten clicks make a round: Command1 at 0, 3 and 6, Command2 at 1 and 4, a faulty
            // source at 8, and Command3 at 2, 5, 7 and 9.
            switch (click % 10) {
            case 0:
            case 3:
            case 6:
                // Jumps about the list within 0 to 47: click 3 picks 21, click 6 picks 42, click
                // 10 picks 22. As 7 and 48 share no factor, all 48 positions come up within the
                // first 240 clicks.
                combo->setCurrentIndex((click * 7) % 48);
                button("Command1")->click();
                break;
            case 1:
            case 4:
                button("Command2")->click();
                break;
            case 8: {
                // A source that hangs or fails, set through the control's own interface.
                const std::string address = server_->direct(faults[(click / 10) % faults.size()]).toStdString();
                // Widens the address byte by byte, which is right for ASCII text. The property is
                // set before the method is called.
                automation::putProperty(player, "RealAudio1", 102,
                                        automation::Variant::fromBstr(std::u16string(address.begin(), address.end())));
                automation::callMethod(player, "RealAudio1", 257);
                break;
            }
            default:
                button("Command3")->click();
            }
            // Let some streams get going between bursts of clicks.
            if (click % 50 == 49)
                QTest::qWait(300);
            else
                QCoreApplication::processEvents();
        }
        // Ends as the warm-up did, so both measurements are taken in the same state.
        button("Command3")->click();
        checkSettled(before, "playback");
    }

    void aboutWindowOpenedAndClosedRepeatedly()
    {
        const Usage before;
        for (int round = 0; round < 300; ++round) {
            // The menu item and the button take turns, since both open the window.
            if (round % 2)
                form1_->menuItem(QStringLiteral("mnAbout"))->trigger();
            else
                button("Command5")->click();
            // Checked before events are processed: the window must be up as soon as the click
            // returns. After a round that left it open, the count must still be 1, not 2.
            QCOMPARE(visibleAboutWindows(), 1);
            if (round % 3 != 2) {  // now and then shown again while open
                for (QWidget* widget : QApplication::topLevelWidgets())
                    if (widget->objectName() == QLatin1String("Form2") && widget->isVisible())
                        widget->close();
            }
            QCoreApplication::processEvents();
            // None if it was closed in this round, one if it was left open. The last round, 299,
            // leaves it open, so the final measurement includes it.
            QVERIFY(visibleAboutWindows() <= 1);
        }
        checkSettled(before, "About window");
    }

    void siteButtonsClickedHundredsOfTimes()
    {
        const Usage before;
        for (int click = 0; click < 300; ++click) {
            // Command4, Command7 and Command8 in turn, a hundred clicks each.
            button(click % 3 == 0 ? "Command4" : click % 3 == 1 ? "Command7" : "Command8")->click();
            if (click % 25 == 24)
                QTest::qWait(100);  // the openers exit; nothing waits for them
        }
        // Time for the last openers to exit before anything is counted.
        QTest::qWait(1000);
        checkSettled(before, "site buttons");
    }
};

NAVORETH_FORMS_TEST_MAIN(TestSoak)
#include "test_soak.moc"
