// Shell_NotifyIconA through our shell library, in a real notification area:
// trayer on the test's virtual X server.

#include "start_up_record.h"

#include <module1.h>

#include <forms/handles.h>

#include <QApplication>
#include <QMap>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWidget>

#include <functional>


using Spoil = std::function<void(Module1::NOTIFYICONDATA&)>;
// Lets a data row carry a function that alters the record.
Q_DECLARE_METATYPE(Spoil)
Q_DECLARE_METATYPE(std::vector<std::int32_t>)

namespace {

constexpr int kWait = 20000;  // ms, upper bound for the desktop to react

// A copy of the values of one window message, kept because the event itself does not outlive its
// delivery.
struct Message {
    std::uint32_t message;
    std::uint32_t wParam;
    std::int32_t lParam;
    bool operator==(const Message&) const = default;
};

class MessageLog : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The type is compared first because the cast below is valid only for this kind of event.
        if (event->type() == forms::WindowMessageEvent::eventType()) {
            const auto* message = static_cast<forms::WindowMessageEvent*>(event);
            messages.push_back({message->message, message->wParam, message->lParam});
            // Returning true stops the message here; other events go on to the window as usual.
            return true;
        }
        return false;
    }
    std::vector<Message> messages;
};

// Looks for the icons among the application's children, which works because the shell library runs
// in this same process and the icons it makes belong to the application.
QList<QSystemTrayIcon*> trayIcons() { return qApp->findChildren<QSystemTrayIcon*>(); }

// Where the X server has the icon's window, once the tray host has taken it
// in (its parent is no longer the root window); empty before.
QRect embeddedGeometry()
{
    // The class is private to Qt, so the window can be recognised only by its class name.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // The window Qt shows an icon in on an XEmbed tray.
        if (qstrcmp(window->metaObject()->className(), "QSystemTrayIconSys") != 0)
            continue;
        QProcess info;
        info.start("xwininfo", {"-tree", "-stats", "-id", QString::number(window->winId())});
        // An empty rectangle makes the waiting caller ask again, so a failed run of xwininfo costs
        // only another try.
        if (!info.waitForFinished())
            return {};
        QMap<QByteArray, QByteArray> fields;
        for (const QByteArray& line : info.readAllStandardOutput().split('\n')) {
            // Splits at the first colon, so "Width: 32" becomes the field Width with the value 32.
            // Lines without a colon are passed over.
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                fields[line.left(colon).trimmed()] = line.mid(colon + 1).trimmed();
        }
        // A window whose parent is still the root has not been taken in yet, and its position
        // would mean nothing.
        if (fields.value("Parent window id").contains("(the root window)"))
            return {};
        return {fields.value("Absolute upper-left X").toInt(), fields.value("Absolute upper-left Y").toInt(),
                fields.value("Width").toInt(), fields.value("Height").toInt()};
    }
    return {};
}

// Moves the real pointer and presses the button through the X server, so the events take the same
// way as a user's. The move before the click accounts for the mouse-move message that the test
// expects first.
void click(const QPoint& at, const char* button)
{
    QCOMPARE(QProcess::execute("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click",
                                           button}),
             0);
}

}  // namespace

// The tests build on one another and must run in the order they are declared: first without a tray
// host, then with an icon that stays for the refusals and the clicks, and at last its removal.
class TestNotificationArea : public QObject {
    Q_OBJECT

    QWidget owner;
    MessageLog log;
    QProcess trayHost;
    std::int32_t ownerHandle = 0;
    std::int32_t iconHandle = 0;

    Module1::NOTIFYICONDATA startUpRecord() const { return testing::startUpRecord(ownerHandle, iconHandle); }

private slots:
    void initTestCase()
    {
        const QIcon picture(":/picture/navoreth.ico");
        QVERIFY(!picture.isNull());
        // The record holds 32-bit numbers and not pointers, so the window and the picture are
        // entered in the handle table, where the shell library can look them up.
        ownerHandle = forms::HandleTable::instance().issueWindow(&owner);
        iconHandle = forms::HandleTable::instance().issueIcon(picture);
        owner.installEventFilter(&log);
    }

    void cleanupTestCase()
    {
        trayHost.terminate();
        trayHost.waitForFinished();
    }

    void noNotificationAreaRefusesTheIcon()
    {
        // This holds only before trayer is started, so this test must come ahead of the next.
        QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
        auto record = startUpRecord();
        QCOMPARE(Module1::Shell_NotifyIconA(Module1::NIM_ADD, record), 0);
        QCOMPARE(Module1::Shell_NotifyIconA(Module1::NIM_MODIFY, record), 0);
        // A refused call still converts the record to ANSI and back, and this tip survives that
        // unchanged.
        QVERIFY(record == startUpRecord());
        QVERIFY(trayIcons().isEmpty());
    }

    void iconAppearsWithItsTip()
    {
        trayHost.start("trayer", {"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "32"});
        QVERIFY(trayHost.waitForStarted());
        // A started process is not yet a tray: trayer must first announce itself to the X server,
        // which takes a moment.
        QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), kWait);

        auto record = startUpRecord();
        QCOMPARE(Module1::Shell_NotifyIconA(Module1::NIM_ADD, record), 1);
        QCOMPARE(Module1::Shell_NotifyIconA(Module1::NIM_MODIFY, record), 1);
        // Changing the icon must work on the one just added and not make a second.
        QCOMPARE(trayIcons().size(), 1);
        QSystemTrayIcon* icon = trayIcons().front();
        // The tip ends at the NUL, so the spaces that pad the field do not show.
        QCOMPARE(icon->toolTip(), QString("برنامج Navoreth"));
        QCOMPARE(icon->icon().availableSizes(), QList<QSize>{QSize(100, 150)});
        QVERIFY(icon->isVisible());
        // In the tray, and where Qt says it is.
        QTRY_VERIFY_WITH_TIMEOUT(!embeddedGeometry().isEmpty() && icon->geometry() == embeddedGeometry(), kWait);
    }

    void refusals_data()
    {
        using Record = Module1::NOTIFYICONDATA;
        QTest::addColumn<int>("message");
        QTest::addColumn<Spoil>("spoil");
        QTest::newRow("adding the same icon twice") << 0 << Spoil([](Record&) {});
        // Each row alters a valid record just enough to be refused for the reason it names.
        QTest::newRow("no such window") << 0 << Spoil([](Record& r) { r.hWnd = 0x7FFF0000; });
        // 152 is the size of the UTF-16 record in memory, while the shell expects the 88 of the
        // ANSI form.
        QTest::newRow("the in-memory size") << 0 << Spoil([](Record& r) { r.cbSize = 152; });
        // A new uID is needed here, or the call would be refused as a second adding of icon 1.
        QTest::newRow("no such icon") << 0 << Spoil([](Record& r) { r.uID = 2; r.hIcon = 0x7FFF0004; });
        QTest::newRow("changing an icon never added") << 1 << Spoil([](Record& r) { r.uID = 3; });
        QTest::newRow("removing an icon never added") << 2 << Spoil([](Record& r) { r.uID = 3; });
        QTest::newRow("unknown message") << 7 << Spoil([](Record&) {});
    }

    void refusals()
    {
        QFETCH(int, message);
        QFETCH(Spoil, spoil);
        auto record = startUpRecord();
        spoil(record);
        QCOMPARE(Module1::Shell_NotifyIconA(message, record), 0);
        // A refusal must leave the icon added earlier as it was, with its tip.
        QCOMPARE(trayIcons().size(), 1);
        QCOMPARE(trayIcons().front()->toolTip(), QString("برنامج Navoreth"));
    }

    void mouseOverTheIconReachesTheOwner_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<std::vector<std::int32_t>>("mouseMessages");
        // The expected order is move, button down, button up.
        QTest::newRow("left click") << "1" << std::vector<std::int32_t>{0x200, 0x201, 0x202};
        QTest::newRow("right click") << "3" << std::vector<std::int32_t>{0x200, 0x204, 0x205};
    }

    void mouseOverTheIconReachesTheOwner()
    {
        QFETCH(QString, button);
        QFETCH(std::vector<std::int32_t>, mouseMessages);
        // Drops what earlier rows or a stray pointer movement left, since the comparison below is
        // exact.
        log.messages.clear();
        QSystemTrayIcon* icon = trayIcons().front();
        click(icon->geometry().center(), qPrintable(button));
        // Each message carries the record's uCallbackMessage, 0x200, then its uID, 1, as wParam
        // and the mouse event as lParam. A left press thus arrives as 0x200, 1, 0x201.
        std::vector<Message> expected;
        for (const std::int32_t mouseMessage : mouseMessages)
            expected.push_back({0x200, 1, mouseMessage});
        // Waiting for at least the expected number lets surplus messages end the wait too; the
        // exact comparison then fails on them.
        QTRY_VERIFY_WITH_TIMEOUT(log.messages.size() >= expected.size(), kWait);
        QVERIFY(log.messages == expected);
    }

    void removingTakesTheIconAway()
    {
        auto record = startUpRecord();
        QCOMPARE(Module1::Shell_NotifyIconA(Module1::NIM_DELETE, record), 1);
        // The icon object may go a little after the call has returned, so the test waits for it.
        QTRY_VERIFY_WITH_TIMEOUT(trayIcons().isEmpty(), kWait);
        // The second removal finds no such icon and is refused.
        QCOMPARE(Module1::Shell_NotifyIconA(Module1::NIM_DELETE, record), 0);
    }
};

QTEST_MAIN(TestNotificationArea)
#include "test_notification_area.moc"
