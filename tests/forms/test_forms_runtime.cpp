// The forms runtime with a small window of its own: loading and unloading,
// events, window messages, refused descriptions, the message box and the
// end of the message loop.

#include <forms_test_main.h>

#include <forms/description_error.h>
#include <forms/form.h>
#include <forms/handles.h>

#include <automation/runtime_error.h>

#include <QAbstractButton>
#include <QAction>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace {

// The one ActiveX kind of the probe window: a panel that notes, as it goes,
// whether its widget was still there.
class Panel : public forms::ActiveXControl, public automation::Dispatch {
public:
    // The widget is a child of the site's container, so Qt may destroy it before this panel goes.
    // The log is held by reference and must outlive the panel.
    Panel(const forms::ActiveXSite& site, QStringList& log) : widget_(new QWidget(site.container)), log_(log)
    {
        widget_->setGeometry(site.place);
        log_ << QStringLiteral("made with %1").arg(QString::fromLatin1(site.persistedState.toHex()));
    }
    // The QPointer turns null when the widget is destroyed elsewhere, which tells the two orders
    // apart. It also keeps the delete harmless: deleting null does nothing, so a widget already
    // destroyed with its container is not deleted twice.
    ~Panel() override
    {
        log_ << (widget_ ? QStringLiteral("released before its widget") : QStringLiteral("released after its widget"));
        delete widget_.data();
    }
    automation::Dispatch& dispatch() override { return *this; }
    QWidget* widget() override { return widget_; }
    // Accepts each call and ignores its arguments, so nothing the runtime invokes on the panel can
    // fail a test.
    automation::InvokeResult invoke(automation::DispId, automation::InvokeKind, std::span<const automation::Variant>) override
    {
        return automation::InvokeResult::ok();
    }

private:
    QPointer<QWidget> widget_;
    QStringList& log_;
};

class ProbeForm : public forms::Form {
public:
    explicit ProbeForm(forms::Runtime& runtime, const QString& name = QStringLiteral("Probe")) : forms::Form(runtime, name)
    {
        // Handlers are registered before any load and stay with the form object, so a second load
        // raises the same handler and loads reaches 2. The handler reads the window's state while
        // Load is running, because after show() that moment is gone.
        onLoad([this] {
            ++loads;
            hiddenDuringLoad = !window()->isVisible();
            handleDuringLoad = hWnd();
        });
        // Capturing the pointer by value is enough, since it points to a string literal that lives
        // as long as the program.
        for (const char* control : {"Button1", "Picture1", "mnItem"})
            onClick(QString::fromLatin1(control), [this, control] { clicks << QString::fromLatin1(control); });
        onMouseMove([this](const forms::MouseEventArgs& args) { moves.push_back(args); });
    }
    using forms::Form::onClick;

    int loads = 0;
    // Starts as false, so the check also fails if Load never ran.
    bool hiddenDuringLoad = false;
    forms::Handle handleDuringLoad = 0;
    QStringList clicks;
    std::vector<forms::MouseEventArgs> moves;
};

// Answers the next message box by `answer` (a button's text, or "Escape"),
// noting its title and button texts.
struct BoxAnswerer {
    QString answer;
    QString title;
    QStringList buttons;
    QTimer timer;

    // Must be constructed before the message box opens: the box blocks its caller, and this timer
    // fires from the box's own event loop. The lambda holds this, and the connection ends with the
    // timer member.
    explicit BoxAnswerer(QString how) : answer(std::move(how))
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // Until the box is up there is no active modal widget, or it is of another type; the
            // timer then simply tries again 20 ms later.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Stopped before answering, so that one box is answered once. The title and button
            // texts are read first because the answer closes the box.
            timer.stop();
            title = box->windowTitle();
            for (QAbstractButton* button : box->buttons())
                buttons << button->text();
            if (answer == QStringLiteral("Escape")) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            // The text must match a button exactly. With no match nothing is clicked, and since
            // the timer has stopped, the box stays open.
            for (QAbstractButton* button : box->buttons())
                if (button->text() == answer)
                    button->click();
        });
        timer.start();
    }
};

// Qt lists hidden top-level widgets too, so a window left half built and never shown is still
// found.
bool anyTopLevelNamed(const QString& name)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name)
            return true;
    return false;
}

}  // namespace

class TestFormsRuntime : public QObject {
    Q_OBJECT
public:
    explicit TestFormsRuntime(forms::Runtime& runtime) : runtime_(runtime)
    {
        // The factory is added once, but reads refuseState_ each time a control is made, so a test
        // can change the outcome just before it loads a form. It captures this, so the runtime
        // must not create a Test.Panel after this object is gone.
        runtime_.controls().add("Test.Panel", [this](const forms::ActiveXSite& site) -> std::unique_ptr<forms::ActiveXControl> {
            // Thrown before a Panel exists, so a refused state leaves no entry in the log.
            if (refuseState_)
                throw forms::CreationError("not my state");
            return std::make_unique<Panel>(site, log_);
        });
    }

private:
    forms::Runtime& runtime_;
    QStringList log_;
    bool refuseState_ = false;

private slots:
    // Qt Test calls this before each test function and each data row, so log entries and a refusal
    // set by one row do not reach the next.
    void init()
    {
        log_.clear();
        refuseState_ = false;
    }

    void loadsRaisesLoadThenShows()
    {
        ProbeForm probe(runtime_);
        QVERIFY(!probe.isLoaded());
        QVERIFY_THROWS_EXCEPTION(automation::RuntimeError, probe.hWnd());
        probe.show();
        QCOMPARE(probe.loads, 1);
        QVERIFY(probe.hiddenDuringLoad);
        // The handle seen during Load has to remain the window's handle once it is shown.
        QCOMPARE(probe.handleDuringLoad, probe.hWnd());
        QCOMPARE(forms::HandleTable::instance().window(probe.hWnd()), probe.window());
        QVERIFY(probe.window()->isVisible());
        // Comparing the whole list also shows that just one panel was made and none has been
        // released.
        QCOMPARE(log_, QStringList{QStringLiteral("made with cafe")});
        // Shown again while loaded: nothing is built and Load is not raised.
        probe.show();
        QCOMPARE(probe.loads, 1);
    }

    void closingUnloadsAndShowingLoadsAfresh()
    {
        ProbeForm probe(runtime_);
        probe.show();
        // A QPointer, because the window object outlives close() for a while and the test needs to
        // see when it really goes.
        QPointer<QWidget> first = probe.window();
        const forms::Handle firstHandle = probe.hWnd();
        const forms::Handle firstIcon = probe.iconHandle();
        first->close();
        QVERIFY(!probe.isLoaded());
        QVERIFY_THROWS_EXCEPTION(automation::RuntimeError, probe.combo(QStringLiteral("Combo1")));
        // Unloading releases the controls while the window still exists, so the panel finds its
        // widget alive.
        QCOMPARE(log_.last(), QStringLiteral("released before its widget"));
        QVERIFY(!forms::HandleTable::instance().icon(firstIcon));
        // The window is deleted through a deferred delete, which no running event loop would
        // deliver here, so it is delivered by hand. The window handle is checked only after this;
        // the icon's is already invalid right after close().
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        QVERIFY(!forms::HandleTable::instance().window(firstHandle));
        QVERIFY(!forms::HandleTable::instance().postMessage(firstHandle, 0x200, 0, 0));

        probe.show();
        QCOMPARE(probe.loads, 2);
        // A fresh handle means that one kept from the first window cannot reach the second by
        // accident.
        QVERIFY(probe.hWnd() != firstHandle);
        QVERIFY(probe.iconHandle() != firstIcon);
    }

    void eventsReachTheirHandlers()
    {
        ProbeForm probe(runtime_);
        probe.show();
        QWidget* window = probe.window();
        window->activateWindow();
        // The Ctrl+K below is a shortcut, and Qt triggers shortcuts only in an active window.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::mouseClick(probe.control(QStringLiteral("Button1")), Qt::LeftButton);
        QTest::mouseClick(probe.control(QStringLiteral("Picture1")), Qt::LeftButton);
        QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(probe.clicks, (QStringList{"Button1", "Picture1", "mnItem"}));

        // Mouse movement posted to the window's handle is its MouseMove
        // (left button and Shift held, at 3, 7 pixels); other messages are not.
        forms::HandleTable::instance().postMessage(probe.hWnd(), 0x200, 0x1 | 0x4, (7 << 16) | 3);
        forms::HandleTable::instance().postMessage(probe.hWnd(), 0x201, 0, 0);
        // The messages are posted, not sent, so nothing reaches the form until events are
        // processed.
        QCoreApplication::processEvents();
        QCOMPARE(probe.moves.size(), 1u);
        QCOMPARE(probe.moves[0].button, 1);
        QCOMPARE(probe.moves[0].shift, 1);
        // Positions arrive in twips, at 15 to the pixel: 3 pixels give 45, and 7 give 105.
        QCOMPARE(probe.moves[0].x, 45);
        QCOMPARE(probe.moves[0].y, 105);
    }

    void pictureBox()
    {
        ProbeForm probe(runtime_);
        probe.show();
        QWidget* picture = probe.control(QStringLiteral("Picture1"));
        QCOMPARE(picture->geometry(), QRect(100, 10, 80, 60));
        QCOMPARE(picture->toolTip(), QStringLiteral("صورة"));
        // Pixmaps have no comparison by content, so both are converted to images first.
        QCOMPARE(picture->cursor().pixmap().toImage(), runtime_.pointers().cursor(forms::MousePointer::Help)->pixmap().toImage());
        // Tests only the Tab bit, so a policy that also takes focus by click passes.
        QVERIFY(picture->focusPolicy() & Qt::TabFocus);
    }

    void refusedDescriptionLeavesNothing_data()
    {
        // The rows fail at different stages: while a control is made, when its kind is looked up,
        // when handlers are matched to controls, and when the description is opened.
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("refuseState");
        QTest::addColumn<QString>("extraHandler");
        QTest::addColumn<QString>("message");
        QTest::newRow("state refused") << "Probe" << true << "" << "Panel1 (Test.Panel) refused its persisted state: not my state";
        QTest::newRow("kind not installed") << "Absent" << false << "" << "Gadget1 needs the control Test.NotInstalled, which is not installed";
        QTest::newRow("handler for no control") << "Probe" << false << "Button9" << "Probe has no control Button9 for its Click handler";
        QTest::newRow("no description") << "Nowhere" << false << "" << "no stored description at :/forms/Nowhere.frm";
    }

    void refusedDescriptionLeavesNothing()
    {
        QFETCH(QString, form);
        QFETCH(bool, refuseState);
        QFETCH(QString, extraHandler);
        QFETCH(QString, message);
        refuseState_ = refuseState;
        ProbeForm probe(runtime_, form);
        // Registering a handler for an unknown control is accepted here, outside the try block;
        // the refusal comes only when the form loads.
        if (!extraHandler.isEmpty())
            probe.onClick(extraHandler, [] {});
        try {
            probe.show();
            QFAIL("the window was loaded");
        } catch (const forms::DescriptionError& error) {
            QVERIFY2(error.message().contains(message), error.what());
        }
        QVERIFY(!probe.isLoaded());
        QCOMPARE(probe.loads, 0);
        QVERIFY(!anyTopLevelNamed(form));
        // Whatever control was made is gone again.
        QCOMPARE(log_.count(QStringLiteral("made with cafe")), log_.count(QStringLiteral("released after its widget")) +
                                                                   log_.count(QStringLiteral("released before its widget")));
    }

    void messageBox_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<int>("code");
        // The platform's buttons read in Arabic.
        const QString ok = QStringLiteral("حسنًا");
        QTest::newRow("OK") << 0 << ok << QStringList{ok} << 1;
        // With OK as the only button Escape counts as OK and returns 1; where Cancel is present it
        // returns 2.
        QTest::newRow("OK by Escape") << 0 << "Escape" << QStringList{ok} << 1;
        QTest::newRow("Cancel by Escape") << 1 << "Escape" << QStringList{ok, QStringLiteral("ألغِ")} << 2;
    }

    void messageBox()
    {
        QFETCH(int, style);
        QFETCH(QString, answer);
        QFETCH(QStringList, buttons);
        QFETCH(int, code);
        BoxAnswerer answerer(answer);
        // Blocks until answerer closes the box.
        QCOMPARE(runtime_.messageBox(QStringLiteral("نص"), style), code);
        QCOMPARE(answerer.title, QStringLiteral("Navoreth"));
        QCOMPARE(answerer.buttons, buttons);
    }

    void runEndsOnceNoWindowIsLoaded()
    {
        ProbeForm first(runtime_);
        ProbeForm second(runtime_);
        bool secondStillShown = false;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // If the loop fails to end by itself, it is stopped after ten seconds with status 99, so
        // the test fails on the status check instead of hanging.
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        watchdog.start(10000);
        const int status = runtime_.run([&] {
            first.show();
            second.show();
            // The second close is scheduled only from inside the first, so it can run only if the
            // loop survives the closing of one window. secondStillShown is set there and stays
            // false if the loop ended early. Capturing locals by reference works because run()
            // returns only after the loop ends.
            QTimer::singleShot(10, [&] {
                first.window()->close();
                QTimer::singleShot(10, [&] {
                    secondStillShown = second.isLoaded();
                    second.window()->close();
                });
            });
        });
        QCOMPARE(status, 0);
        QVERIFY(secondStillShown);
        QVERIFY(!first.isLoaded() && !second.isLoaded());
    }
};

NAVORETH_FORMS_TEST_MAIN(TestFormsRuntime)
#include "test_forms_runtime.moc"
