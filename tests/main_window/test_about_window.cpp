// The About command and the About window: one instance, loaded afresh after
// it is closed, skinned on each load, and its picture opening the same
// official site as Form1's button, with its own window as owner.

#include "form1_fixture.h"

#include <forms_test_main.h>
#include <recording_shell32.h>

#include <declare/system_loader.h>
#include <module1.h>
#include <navoreth/build_values.h>

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

namespace {

// Every apply-skin call any window's Skin1 received, in order.
struct SkinLog {
    // Both windows' skins write to this one list, so the window name is what separates Form1's
    // entries from Form2's.
    std::vector<std::pair<QString, std::int32_t>> applied;  // window name, handle
};

// The control is its own dispatch object, so a call the program makes on Skin1 lands straight in
// invoke(). It keeps a reference to the log, which must therefore outlive it.
struct LoggingSkin : forms::ActiveXControl, automation::Dispatch {
    LoggingSkin(SkinLog& log, QString window) : log(log), window(std::move(window)) {}
    automation::Dispatch& dispatch() override { return *this; }
    // The id and the kind are ignored: whatever is called counts as applying a skin, and its first
    // argument must be a 32-bit window handle.
    automation::InvokeResult invoke(automation::DispId, automation::InvokeKind,
                                    std::span<const automation::Variant> args) override
    {
        log.applied.emplace_back(window, args[0].i4());
        return automation::InvokeResult::ok();
    }
    SkinLog& log;
    QString window;
};

// Visibility is part of the test because a closed window may still exist for a while; without it a
// closed Form2 could be counted as open.
QList<QWidget*> aboutWindows()
{
    QList<QWidget*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("Form2") && widget->isVisible())
            found << widget;
    return found;
}

// Sends a real press and release to the middle of the widget, which also works for a picture, as a
// label has no click() of its own.
void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

}  // namespace

class TestAboutWindow : public QObject {
    Q_OBJECT
public:
    explicit TestAboutWindow(forms::Runtime& runtime) : fixture_(runtime) {}

private:
    Form1Fixture fixture_;
    SkinLog skins_;
    // Declared before declarations_, which is built from it: members are destroyed in reverse
    // order, so the declarations go before their loader.
    declare::SystemLoader loader_{{RECORDING_SHELL32_FOLDER}};
    std::unique_ptr<Module1::TestDeclarations> declarations_;
    doubles::RecordingShell32* shell_ = nullptr;

    // Returns the handles in the order the skins received them, so back() is the handle of the
    // window loaded last and size() is the number of loads.
    std::vector<std::int32_t> appliedTo(const char* window) const
    {
        std::vector<std::int32_t> handles;
        for (const auto& [name, handle] : skins_.applied)
            if (name == QLatin1String(window))
                handles.push_back(handle);
        return handles;
    }

    // Any value but "mnAbout" goes through Command5. The wait is for exactly one visible window,
    // so it also holds when the window was open already and a test can call this repeatedly.
    void openAbout(const char* how)
    {
        if (QByteArray(how) == "mnAbout")
            fixture_.form().menuItem(QStringLiteral("mnAbout"))->trigger();
        else
            qobject_cast<QAbstractButton*>(fixture_.control("Command5"))->click();
        QTRY_COMPARE(aboutWindows().size(), 1);
    }

private slots:
    void initTestCase()
    {
        declarations_ = std::make_unique<Module1::TestDeclarations>(loader_);
        // Uses the same folder as loader_, so that shell_ reads the records of the library the
        // program's declarations call.
        shell_ = &doubles::recordingShell32At(RECORDING_SHELL32_FOLDER "/libshell32.so");
        // Registered before init() first loads Form1, so that Form1's skin is logged too. The
        // window's name is read once, when the control is created.
        fixture_.runtime().controls().add(doubles::kSkinProgId, [this](const forms::ActiveXSite& site) {
            return std::make_unique<LoggingSkin>(skins_, site.container->window()->objectName());
        });
    }

    // The skin log is emptied before the load, so Form1's own skin call stays in it; the recorded
    // site calls are emptied after it, so a test starts from none.
    void init()
    {
        skins_.applied.clear();
        fixture_.load();
        shell_->shellExecutes.clear();
    }

    // The About window has no parent, so unloading Form1 would not delete it as a child. It is
    // closed first, and the pending events are handled before Form1 goes.
    void cleanup()
    {
        for (QWidget* window : aboutWindows())
            window->close();
        QCoreApplication::processEvents();
        fixture_.unload();
    }

    // Mixes both routes to the window. The window count alone would miss a reload into the same
    // window; the single skin call rules that out.
    void oneInstanceAndOneLoadWhileOpen()
    {
        openAbout("Command5");
        openAbout("Command5");
        openAbout("mnAbout");
        QCOMPARE(aboutWindows().size(), 1);
        QCOMPARE(appliedTo("Form2").size(), 1u);  // one Load
    }

    void closedThenShownAgainLoadsAfresh()
    {
        openAbout("mnAbout");
        QWidget* first = aboutWindows().first();
        const QPoint centred = first->frameGeometry().center();
        // Moves the window off centre before closing it, so a window that merely came back at its
        // last place would fail the final comparison.
        first->move(first->pos() + QPoint(40, 30));
        first->close();
        QCoreApplication::processEvents();
        QVERIFY(aboutWindows().isEmpty());
        openAbout("Command5");
        const auto handles = appliedTo("Form2");
        QCOMPARE(handles.size(), 2u);
        // A reload must bring a new handle: the second one leads to the window now visible, while
        // the first one no longer leads to any.
        QVERIFY(handles[0] != handles[1]);
        QVERIFY(forms::HandleTable::instance().window(handles[1]) == aboutWindows().first());
        QVERIFY(!forms::HandleTable::instance().window(handles[0]));
        QCOMPARE(aboutWindows().first()->frameGeometry().center(), centred);  // centred again
    }

    void aboutWindowAsStored()
    {
        openAbout("Command5");
        QWidget* window = aboutWindows().first();
        QCOMPARE(window->windowTitle(), QString::fromUtf16(u"حول البرنامج"));
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        // The size is taken inside the frame, as the title bar and borders depend on the platform.
        QCOMPARE(window->findChild<QWidget*>(QStringLiteral("clientArea"))->size(), QSize(265, 169));
        const QRect screen = window->screen()->availableGeometry();
        // One pixel of slack covers rounding when the window and the screen differ by an odd
        // number of pixels.
        QVERIFY(qAbs(window->frameGeometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(!window->parentWidget());  // no owner

        // The name must be spelt as it is here, as findChild() returns null for any name it does
        // not find.
        auto* picture = window->findChild<QLabel*>(QStringLiteral("Pictuer1"));
        QVERIFY(picture);
        QCOMPARE(picture->geometry(), QRect(8, 8, 105, 153));
        QCOMPARE(picture->toolTip(), QString::fromUtf16(u"حياك الله وبياك"));
        QCOMPARE(picture->cursor().shape(), Qt::BitmapCursor);
        auto* frame = window->findChild<QGroupBox*>(QStringLiteral("Frame2"));
        QCOMPARE(frame->geometry(), QRect(120, 0, 137, 161));
        QCOMPARE(frame->palette().color(QPalette::WindowText), QColor(0, 64, 0));

        const std::vector<std::pair<const char*, QRect>> labels{
            {"SkinLabel1", {8, 16, 121, 17}}, {"SkinLabel2", {40, 40, 65, 17}}, {"SkinLabel3", {24, 56, 105, 17}},
            {"SkinLabel4", {32, 72, 81, 17}}, {"SkinLabel5", {16, 88, 113, 17}}, {"SkinLabel6", {8, 104, 121, 17}},
            {"SkinLabel7", {8, 128, 121, 17}}, {"SkinLabel8", {8, 144, 121, 17}}};
        // Each place is relative to the label's parent, so the parent is checked first; the
        // numbers mean nothing in another container.
        for (const auto& [name, place] : labels) {
            QWidget* label = window->findChild<QWidget*>(QString::fromLatin1(name));
            QVERIFY2(label && label->parentWidget() == frame, name);
            QCOMPARE(label->geometry(), place);
        }
        QCOMPARE(qobject_cast<QLabel*>(window->findChild<QWidget*>(QStringLiteral("SkinLabel8")))->text(),
                 QString::fromLatin1(build_values::contactAddress));
        QCOMPARE(qobject_cast<QLabel*>(window->findChild<QWidget*>(QStringLiteral("SkinLabel6")))->text(),
                 QString::fromUtf16(u"الموافق: 18/يناير/2008م"));
    }

    void pictureAndOfficialButtonOpenTheSameSite()
    {
        openAbout("Command5");
        QWidget* picture = aboutWindows().first()->findChild<QWidget*>(QStringLiteral("Pictuer1"));
        // ShellExecute reports success with values above 32, so 2 makes each of the four calls
        // below a failed one.
        shell_->shellExecuteResult = 2;  // no browser: the program shows nothing and carries on
        for (int i = 0; i < 3; ++i)
            click(picture);
        qobject_cast<QAbstractButton*>(fixture_.control("Command4"))->click();
        QCOMPARE(shell_->shellExecutes.size(), 4u);
        const std::int32_t form2 = appliedTo("Form2").back();
        const std::string official = "http://" + std::string(build_values::siteOfficialHost) + "/";
        // Calls 0 to 2 come from the picture and carry Form2's handle; call 3 comes from Command4
        // and carries Form1's. The rest of the call must be the same for both.
        for (std::size_t i = 0; i < 4; ++i) {
            const auto& call = shell_->shellExecutes[i];
            QCOMPARE(call.hwnd, i < 3 ? form2 : fixture_.form().hWnd());
            QCOMPARE(call.operation, std::optional<std::string>("open"));
            QCOMPARE(call.file, std::optional<std::string>(official));
            QVERIFY(!call.parameters && !call.directory);
            QCOMPARE(call.showCommand, 1);
        }
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(aboutWindows().size(), 1);
    }

    void siteButtonsOpenTheirSites_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("host");
        QTest::newRow("Command4") << "Command4" << QString::fromLatin1(build_values::siteOfficialHost);
        QTest::newRow("Command7") << "Command7" << QString::fromLatin1(build_values::siteLibraryHost);
        QTest::newRow("Command8") << "Command8" << QString::fromLatin1(build_values::siteSeminaryHost);
    }

    // init() runs before each row, so the single recorded call belongs to this row's button.
    void siteButtonsOpenTheirSites()
    {
        QFETCH(QString, button);
        QFETCH(QString, host);
        qobject_cast<QAbstractButton*>(fixture_.control(button.toLatin1()))->click();
        QCOMPARE(shell_->shellExecutes.size(), 1u);
        QCOMPARE(shell_->shellExecutes[0].hwnd, fixture_.form().hWnd());
        QCOMPARE(QString::fromStdString(*shell_->shellExecutes[0].file), QStringLiteral("http://%1/").arg(host));
    }
};

NAVORETH_FORMS_TEST_MAIN(TestAboutWindow)
#include "test_about_window.moc"
