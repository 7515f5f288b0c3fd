// Form1 under a real window manager (openbox on Xvfb): what only a window
// manager shows of the window's frame, buttons and resizing.

#include "form1_fixture.h"

#include <forms_test_main.h>

#include <forms/handles.h>

#include <QProcess>
#include <QScreen>
#include <QWindow>

namespace {

// The command's output; fails the test when it does not run cleanly.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished() also returns false when the program could not be started, so a missing
    // tool ends here too. qFatal() aborts the whole test program, not just the current test.
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qFatal("%s %s failed", qPrintable(program), qPrintable(arguments.join(' ')));
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The native window id in decimal, the form in which it is handed to xprop and xdotool.
QString windowId(QWidget* window) { return QString::number(window->winId()); }

}  // namespace

class TestForm1WindowManager : public QObject {
    Q_OBJECT
public:
    explicit TestForm1WindowManager(forms::Runtime& runtime) : fixture_(runtime) {}

private:
    Form1Fixture fixture_;

    // Lists the client area first, then the form's controls, each relative to its parent. Two
    // results are compared entry by entry, so the order counts as well as the rectangles.
    QList<QRect> controlPlaces() const
    {
        QList<QRect> places{fixture_.window()->findChild<QWidget*>(QStringLiteral("clientArea"))->geometry()};
        // The search goes through all descendants, including helper widgets. Only a widget that
        // the form itself returns for that name counts as a control.
        for (QWidget* widget : fixture_.window()->findChildren<QWidget*>())
            if (fixture_.form().control(widget->objectName()) == widget)
                places << widget->geometry();
        return places;
    }

private slots:
    void init()
    {
        fixture_.load();
        QWidget* window = fixture_.window();
        // The frame margins stay empty until the window is mapped and the window manager has
        // framed it, so the tests start only after both waits.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Framed by the window manager.
        QTRY_VERIFY(!window->windowHandle()->frameMargins().isNull());
    }
    void cleanup() { fixture_.unload(); }

    void centredWithItsFrame()
    {
        QWidget* window = fixture_.window();
        const QRect area = window->screen()->availableGeometry();
        // The whole frame is centred, not just the client area, which would sit off by half the
        // title bar. One pixel is allowed because centres are rounded to whole pixels, and the
        // check is repeated because moves arrive asynchronously.
        QTRY_VERIFY2(qAbs(window->frameGeometry().center().x() - area.center().x()) <= 1, "not centred across");
        QTRY_VERIFY2(qAbs(window->frameGeometry().center().y() - area.center().y()) <= 1, "not centred down");
        QCOMPARE(window->findChild<QWidget*>(QStringLiteral("clientArea"))->size(), QSize(321, 273));
    }

    void sizableAndMinimisableButNotMaximisable()
    {
        QWidget* window = fixture_.window();
        // The window manager writes this property itself, so it shows what it grants and not
        // merely what the window asked for.
        const QString actions = run(QStringLiteral("xprop"), {QStringLiteral("-id"), windowId(window),
                                                              QStringLiteral("_NET_WM_ALLOWED_ACTIONS")});
        QVERIFY2(actions.contains(QStringLiteral("_NET_WM_ACTION_RESIZE")), qPrintable(actions));
        QVERIFY2(actions.contains(QStringLiteral("_NET_WM_ACTION_MINIMIZE")), qPrintable(actions));
        QVERIFY2(actions.contains(QStringLiteral("_NET_WM_ACTION_CLOSE")), qPrintable(actions));
        // The frame shows no maximise button, but openbox still maximises on
        // a double click on the title bar; the window comes straight back.
        const QSize size = window->size();
        // The middle of the title bar: with a frame at (100, 50), 329 wide, and a top margin of
        // 20, this gives (264, 60).
        const QPoint titleBar = window->frameGeometry().topLeft() +
                                QPoint(window->frameGeometry().width() / 2, window->windowHandle()->frameMargins().top() / 2);
        // Both clicks go out in one command, so that no process start separates them and they
        // count as a double click.
        run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(titleBar.x()),
                                         QString::number(titleBar.y()), QStringLiteral("click"),
                                         QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("1")});
        // Gives the maximise time to arrive. The window is not maximised beforehand, so the next
        // check could otherwise pass too early.
        QTest::qWait(500);
        QTRY_VERIFY(!(window->windowState() & Qt::WindowMaximized));
        QTRY_COMPARE(window->size(), size);
    }

    void resizedByTheWindowManagerKeepsEveryControlInPlace()
    {
        QWidget* window = fixture_.window();
        const QList<QRect> stored = controlPlaces();
        // One size is larger and one smaller than the 321 by 273 client area, so both stretching
        // and squeezing would show.
        for (const QSize size : {QSize(700, 560), QSize(160, 120)}) {
            run(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), windowId(window), QString::number(size.width()),
                                             QString::number(size.height())});
            QTRY_COMPARE(window->size(), size);
            // Lets events that follow the resize run first, so that a late layout change would
            // still be caught.
            QCoreApplication::processEvents();
            QCOMPARE(controlPlaces(), stored);
        }
    }

    // The window manager's close (Alt+F4) unloads the window and runs no
    // handler of the program: no box appears.
    void closingByTheWindowManagerUnloads()
    {
        QWidget* window = fixture_.window();
        // The key press goes to whichever window has the focus, so this one must be active before
        // Alt+F4 is sent.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Taken before the close, so that the old number can still be looked up once the form is
        // unloaded.
        const forms::Handle handle = fixture_.form().hWnd();
        run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+F4")});
        QTRY_VERIFY(!fixture_.form().isLoaded());
        QTRY_VERIFY(!forms::HandleTable::instance().window(handle));
        QVERIFY(!QApplication::activeModalWidget());
    }
};

NAVORETH_FORMS_TEST_MAIN(TestForm1WindowManager)
#include "test_form1_wm.moc"
