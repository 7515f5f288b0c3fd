// Under a bare X server, with no window manager to ask: real pointer input
// (through the XTEST extension) moves a skinned window by its caption and
// resizes it by its corner, and the skin follows the mouse itself.

#include "skin_fixture.h"

#include <QProcess>
#include <QWindow>

using skin_tests::LoadedWindow;

namespace {

// Presses at `from`, drags through the middle to `to`, releases: screen coordinates.
void dragWithPointer(QPoint from, QPoint to)
{
    const QPoint middle = (from + to) / 2;
    QStringList args = {"mousemove", QString::number(from.x()), QString::number(from.y()), "sleep", "0.1",
                        "mousedown", "1", "sleep", "0.1",
                        "mousemove", QString::number(middle.x()), QString::number(middle.y()), "sleep", "0.1",
                        "mousemove", QString::number(to.x()), QString::number(to.y()), "sleep", "0.1",
                        "mouseup", "1"};
    QProcess xdotool;
    xdotool.start("xdotool", args);
    QVERIFY2(xdotool.waitForStarted(), "xdotool is missing");
    QTRY_VERIFY_WITH_TIMEOUT(xdotool.state() == QProcess::NotRunning, 10000);
    QCOMPARE(xdotool.exitCode(), 0);
}

}  // namespace

class SkinMoveX11Test : public QObject {
    Q_OBJECT
private slots:
    void movesAndResizesWithoutWindowManager()
    {
        LoadedWindow form(doubles::mainWindowSpec());
        QCOMPARE(form.applySkin().status, automation::S_OK);
        QWidget* window = form.window.get();
        window->move(200, 150);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_COMPARE(window->pos(), QPoint(200, 150));
        QVERIFY2(!window->windowHandle()->startSystemMove(), "a window manager answered; this test needs none");

        QWidget* caption = form.find("skinCaption");
        const QPoint grab = caption->mapToGlobal(QPoint(60, 10));
        dragWithPointer(grab, grab + QPoint(40, 25));
        QTRY_COMPARE(window->pos(), QPoint(240, 175));

        const QSize size = window->size();
        const QSize client = form.find("clientArea")->size();
        const QPoint combo = form.find("Combo1")->mapTo(window, QPoint());
        const QPoint corner = window->mapToGlobal(QPoint(window->width() - 3, window->height() - 3));
        dragWithPointer(corner, corner + QPoint(30, 20));
        QTRY_COMPARE(window->size(), size + QSize(30, 20));
        QCOMPARE(window->pos(), QPoint(240, 175));
        QCOMPARE(form.find("clientArea")->size(), client);
        QCOMPARE(form.find("Combo1")->mapTo(window, QPoint()), combo);
    }
};

QTEST_MAIN(SkinMoveX11Test)
#include "test_skin_move_x11.moc"
