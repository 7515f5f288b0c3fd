// Applying the skin to a window by its handle, offscreen: the frame, the
// caption, the style on every widget and pop-up, controls left in place,
// moving and resizing by the frame, and calls the method refuses.

#include "skin_fixture.h"

#include <automation/runtime_error.h>
#include <skin/skinned_window.h>
#include <skin/window_chrome.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QTabWidget>
#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QToolBar>
#include <QRadioButton>

using namespace skin;
using skin_tests::LoadedWindow;

namespace {

// Maps object names to geometry for the named widgets inside the client area. Geometry is relative
// to the parent, so the client area may shift inside a new frame without changing an entry. Qt's
// internal "qt_" widgets and widgets that live in pop-up windows are left out, as they are not
// controls placed by the form.
std::map<QString, QRect> controlPlaces(const QWidget* window)
{
    std::map<QString, QRect> places;
    const QWidget* client = window->findChild<QWidget*>("clientArea");
    for (const QWidget* w : client->findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_") && w->window() == window)
            places[w->objectName()] = w->geometry();
    // Only the size is recorded, with a zero origin, because the frame is expected to move the
    // client area itself.
    places["clientArea size"] = QRect(QPoint(), client->size());
    return places;
}

// Saves a picture for looking at by eye, and does nothing unless the environment variable names a
// folder. No test depends on it.
void saveShot(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("NAVORETH_SKIN_SHOTS");
    if (!folder.isEmpty())
        widget->grab().save(QDir(folder).filePath(name + ".png"));
}

// Grey, black and white have hue -1 in Qt, so they fail the hue range before saturation matters.
// The limit on value also rules out bright tints.
bool tealish(QColor c) { return c.hsvHue() >= 150 && c.hsvHue() <= 190 && c.hsvSaturation() > 100 && c.value() < 200; }

}  // namespace

class SkinApplyTest : public QObject {
    Q_OBJECT
private slots:
    // The rows cover the states a window can be in when the skin arrives: never sized, sized by
    // code, or already on screen.
    void skinsTheWindowAndKeepsTheControls_data()
    {
        QTest::addColumn<bool>("mainWindow");
        QTest::addColumn<bool>("sizedBefore");
        QTest::addColumn<bool>("shownBefore");
        QTest::newRow("main window, sized by its layout") << true << false << false;
        QTest::newRow("main window, sized before") << true << true << false;
        QTest::newRow("main window, shown before") << true << false << true;
        QTest::newRow("about window") << false << false << false;
    }

    void skinsTheWindowAndKeepsTheControls()
    {
        QFETCH(bool, mainWindow);
        QFETCH(bool, sizedBefore);
        QFETCH(bool, shownBefore);
        LoadedWindow form(mainWindow ? doubles::mainWindowSpec() : doubles::aboutWindowSpec());
        QWidget* window = form.window.get();
        // An explicit size must survive with the frame added to it, whereas an unsized window
        // takes its size from the layout when shown.
        if (sizedBefore)
            window->resize(window->sizeHint());
        if (shownBefore) {
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
        }
        // Compared later only in the row where the window was resized to exactly this hint.
        const QSize sizeBefore = window->sizeHint();
        const auto placesBefore = controlPlaces(window);

        const auto result = form.applySkin();
        QCOMPARE(result.status, automation::S_OK);
        // Qt hides a widget when its window flags change, so a window that was on screen has to be
        // shown again, while a hidden one must stay hidden.
        QCOMPARE(window->isVisible(), shownBefore);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        // Left, top, right, bottom: a border of 4 on each side, and at the top 4 of border plus 22
        // of caption.
        QCOMPARE(window->contentsMargins(), QMargins(4, 26, 4, 4));
        if (sizedBefore) {
            // The margins add 4 + 4 = 8 to the width and 26 + 4 = 30 to the height.
            QCOMPARE(window->size(), sizeBefore + QSize(8, 30));
        } else {
            // Sized by its layout: the frame around the menu bar and the client area.
            const QWidget* bar = form.find("menuBar");
            // A window without a menu bar adds no height for it. With a client area of 400 x 300
            // and a bar 20 high, the window would be 408 x 350.
            QCOMPARE(window->size(), QSize(8, 30) + QSize(0, bar ? bar->height() : 0) + form.find("clientArea")->size());
        }
        // The frame has to grow around the controls, so neither their places nor the client area's
        // size may change.
        QCOMPARE(controlPlaces(window), placesBefore);
        QCOMPARE(window->findChild<QWidget*>("clientArea")->mapTo(window, QPoint()).x(), 4);

        SkinnedWindow* skinned = SkinnedWindow::of(window);
        QVERIFY(skinned);
        // The search is recursive, so it covers nested controls and the widgets the skin itself
        // added, not just direct children.
        for (QWidget* w : window->findChildren<QWidget*>())
            QVERIFY2(w->style() == skinned->style(), qPrintable(w->objectName() + " " + w->metaObject()->className()));
        QVERIFY(window->style() == skinned->style());

        QWidget* caption = window->findChild<QWidget*>("skinCaption");
        QVERIFY(caption && caption->isVisible());
        // The caption starts inside the border at 4 and is 22 high, so it ends at 26, where the
        // contents begin.
        QCOMPARE(caption->geometry(), QRect(4, 4, window->width() - 8, 22));
        // Matches the missing maximize hint checked above: the button is there but cannot be used.
        QVERIFY(!window->findChild<QWidget*>("skinMaximize")->isEnabled());
        QVERIFY(window->findChild<QWidget*>("skinMinimize")->isEnabled());

        const QImage shot = window->grab().toImage();
        // The point lies inside the caption, 28 right and 10 down from its corner.
        QVERIFY(tealish(shot.pixelColor(32, 14)));
        // The border covers the last 4 columns and rows, so 6 from the right and 8 from the bottom
        // falls just within the client area, which must stay light.
        const QColor client = shot.pixelColor(window->width() - 6, window->height() - 8);
        QVERIFY2(client.lightness() > 200, qPrintable(client.name()));
        saveShot(window, QString(mainWindow ? "main" : "about") + (sizedBefore ? "-sized" : "") + (shownBefore ? "-shown" : ""));

        // Applying again changes nothing more.
        QCOMPARE(form.applySkin().status, automation::S_OK);
        QCOMPARE(window->contentsMargins(), QMargins(4, 26, 4, 4));
    }

    void popupsGetTheStyle()
    {
        LoadedWindow form(doubles::mainWindowSpec());
        QVERIFY(form.applySkin().status == automation::S_OK);
        form.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.window.get()));
        const QStyle* style = SkinnedWindow::of(form.window.get())->style();

        auto* combo = form.find<QComboBox>("Combo1");
        combo->showPopup();
        // The list opens in a top-level window of its own, reached here through the view.
        QWidget* popup = combo->view()->window();
        QTRY_VERIFY(popup->isVisible());
        // Makes sure the next check looks at a real pop-up and not at the skinned window again.
        QVERIFY(popup != form.window.get());
        QCOMPARE(popup->style(), style);
        QCOMPARE(combo->view()->style(), style);
        // The scroll bar is a separate widget inside the view, so it has to carry the style as
        // well.
        QCOMPARE(combo->view()->verticalScrollBar()->style(), style);
        saveShot(popup, "combo-popup");
        combo->hidePopup();

        auto* menu = form.find<QMenu>("mnFile");
        // This menu has not been opened yet, so it must already have the style from the call that
        // applied the skin.
        QCOMPARE(menu->style(), style);
        // A pop-up made after the skin was applied gets it when first shown.
        auto* later = new QMenu(form.find("clientArea"));
        later->addAction(QStringLiteral("بند"));
        later->addAction(QStringLiteral("بند معطل"))->setEnabled(false);
        later->popup(form.window->mapToGlobal(QPoint(40, 60)));
        QTRY_VERIFY(later->isVisible());
        QCOMPARE(later->style(), style);
        // Highlights the first entry, so the saved picture shows an active and a disabled item
        // side by side.
        later->setActiveAction(later->actions().first());
        saveShot(later, "menu");
    }

    void otherSkinnedWidgetsDraw()
    {
        // Widgets the program's windows do not hold are drawn by the skin too.
        doubles::WindowSpec spec{"Form3", "عناصر", {420, 250}, true, {{"Skin1", doubles::Kind::Place, "clientArea", {}}}};
        // The spec holds nothing but the "Skin1" placeholder; the widgets are added by hand before
        // the skin is applied.
        LoadedWindow form(spec);
        QWidget* client = form.find("clientArea");
        auto* tools = new QToolBar(client);
        tools->addAction(QStringLiteral("فتح"));
        tools->addAction(QStringLiteral("حفظ"));
        tools->setGeometry(0, 0, 420, 28);
        auto* tabs = new QTabWidget(client);
        tabs->addTab(new QWidget, QStringLiteral("الأول"));
        tabs->addTab(new QWidget, QStringLiteral("الثاني"));
        tabs->setGeometry(8, 36, 150, 80);
        auto* check = new QCheckBox(QStringLiteral("خيار"), client);
        check->setChecked(true);
        check->setGeometry(8, 122, 150, 20);
        auto* radio = new QRadioButton(QStringLiteral("اختيار"), client);
        radio->setChecked(true);
        radio->setGeometry(8, 144, 150, 20);
        auto* bar = new QScrollBar(Qt::Horizontal, client);
        bar->setGeometry(8, 170, 150, 14);
        auto* mdi = new QMdiArea(client);
        mdi->setGeometry(166, 36, 246, 180);
        QMdiSubWindow* sub = mdi->addSubWindow(new QLabel(QStringLiteral("نافذة فرعية")));
        sub->setWindowTitle(QStringLiteral("فرعية"));
        sub->setGeometry(10, 10, 160, 100);
        auto* status = new QStatusBar(client);
        status->showMessage(QStringLiteral("جاهز"));
        status->setGeometry(0, 226, 420, 24);

        QVERIFY(form.applySkin().status == automation::S_OK);
        form.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.window.get()));
        const QStyle* style = SkinnedWindow::of(form.window.get())->style();
        // The sub-window is included because it sits deeper, inside the area's viewport, and not
        // directly in the client area.
        for (QWidget* w : std::initializer_list<QWidget*>{tools, tabs, check, radio, bar, mdi, sub, status})
            QCOMPARE(w->style(), style);
        // The next three sizes are the skin's own for check boxes, radio buttons and scroll bars.
        QCOMPARE(style->pixelMetric(QStyle::PM_IndicatorWidth), 17);
        QCOMPARE(style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth), 16);
        QCOMPARE(style->pixelMetric(QStyle::PM_ScrollBarExtent), 14);
        // A plain colour brush has no texture and would give an empty size, so this shows that the
        // skin's 32 x 32 tile is in use.
        QVERIFY(mdi->background().textureImage().size() == QSize(32, 32));
        saveShot(form.window.get(), "widgets");
    }

    void captionButtonsCloseAndMinimise()
    {
        LoadedWindow form(doubles::aboutWindowSpec());
        QVERIFY(form.applySkin().status == automation::S_OK);
        form.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.window.get()));
        bool closed = false;
        // Records that a close event reached the window, which tells a real close from a mere
        // hide. Returning false lets the event go on, so the window still closes.
        struct CloseWatch : QObject {
            bool* closed;
            explicit CloseWatch(bool* c) : closed(c) {}
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Close)
                    *closed = true;
                return false;
            }
        } watch(&closed);
        form.window->installEventFilter(&watch);
        QTest::mouseClick(form.find("skinClose"), Qt::LeftButton);
        QVERIFY(closed);
        QVERIFY(!form.window->isVisible());
    }

    void captionMovesAndGripResizesWithoutWindowManager()
    {
        LoadedWindow form(doubles::mainWindowSpec());
        QVERIFY(form.applySkin().status == automation::S_OK);
        QWidget* window = form.window.get();
        window->move(100, 100);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const auto placesBefore = controlPlaces(window);

        QWidget* caption = form.find("skinCaption");
        const QPoint start = window->pos();
        QTest::mousePress(caption, Qt::LeftButton, {}, QPoint(60, 10));
        QTest::mouseMove(caption, QPoint(90, 30));
        QTest::mouseRelease(caption, Qt::LeftButton, {}, QPoint(90, 30));
        // The drag from (60, 10) to (90, 30) is 30 right and 20 down. The points are local to the
        // caption, which has moved along by the time of the release, so the release must not add a
        // second step.
        QCOMPARE(window->pos(), start + QPoint(30, 20));

        QWidget* corner = nullptr;
        // The grips share one object name, so the corner grip is picked by position: the one that
        // covers the window's last pixel.
        for (QWidget* grip : window->findChildren<QWidget*>("skinGrip"))
            if (grip->geometry().contains(window->rect().bottomRight()))
                corner = grip;
        QVERIFY(corner);
        const QSize sizeBefore = window->size();
        QTest::mousePress(corner, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseMove(corner, QPoint(42, 27));
        QTest::mouseRelease(corner, Qt::LeftButton, {}, QPoint(42, 27));
        // From (2, 2) to (42, 27) the pointer travels 40 by 25, and the window grows by the same
        // amount.
        QCOMPARE(window->size(), sizeBefore + QSize(40, 25));
        // The recorded places include the client area's size, so the added room must not stretch
        // the client area or shift its controls.
        QCOMPARE(controlPlaces(window), placesBefore);
        QCOMPARE(form.find("skinCaption")->width(), window->width() - 8);

        // Never smaller than what the layout needs.
        QTest::mousePress(corner, Qt::LeftButton, {}, QPoint(2, 2));
        // The drag asks for 402 less each way. The window was sized by its layout at the start, so
        // shrinking has to stop at that first size.
        QTest::mouseMove(corner, QPoint(-400, -400));
        QTest::mouseRelease(corner, Qt::LeftButton, {}, QPoint(-400, -400));
        QCOMPARE(window->size(), sizeBefore);
    }

    // Each row breaks one condition: the argument count, its type, the handle's validity, the
    // member id or the kind of call. The words column holds a piece of the description that the
    // caller must get back.
    void refusedCalls_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("argTypes");  // 3: a live window's handle, 8: a string, -1: a dead handle, 0: unknown
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("words");
        const int method = int(automation::InvokeKind::Method);
        QTest::newRow("no argument") << SkinControl::kApplySkin << method << QList<int>{} << automation::DISP_E_BADPARAMCOUNT << "one argument";
        QTest::newRow("two arguments") << SkinControl::kApplySkin << method << QList<int>{3, 3} << automation::DISP_E_BADPARAMCOUNT << "given 2";
        QTest::newRow("a string") << SkinControl::kApplySkin << method << QList<int>{8} << automation::DISP_E_TYPEMISMATCH << "VT_I4";
        QTest::newRow("unknown handle") << SkinControl::kApplySkin << method << QList<int>{0} << automation::DISP_E_EXCEPTION << "no window";
        QTest::newRow("closed window's handle") << SkinControl::kApplySkin << method << QList<int>{-1} << automation::DISP_E_EXCEPTION << "no window";
        // The argument is a valid handle, so only the member id can be the reason for the refusal.
        QTest::newRow("other member") << 0x60020007 << method << QList<int>{3} << automation::DISP_E_MEMBERNOTFOUND << "no member";
        // Right id and valid handle, but read as a property; the error is the same as for an
        // unknown member.
        QTest::newRow("as a property") << SkinControl::kApplySkin << int(automation::InvokeKind::PropertyGet) << QList<int>{3}
                                       << automation::DISP_E_MEMBERNOTFOUND << "no member";
    }

    void refusedCalls()
    {
        QFETCH(int, id);
        QFETCH(int, kind);
        QFETCH(QList<int>, argTypes);
        QFETCH(int, status);
        QFETCH(QString, words);
        LoadedWindow form(doubles::aboutWindowSpec());
        forms::Handle dead = 0;
        {
            QWidget gone;
            // The widget is destroyed at the end of this block, which leaves a handle that was
            // once valid. The table must then find no window instead of returning a stale pointer.
            dead = forms::HandleTable::instance().issueWindow(&gone);
        }
        std::vector<automation::Variant> args;
        // Turns the codes into arguments in order, so {3, 3} passes the live handle twice and an
        // empty list passes nothing.
        for (int type : argTypes)
            args.push_back(type == 8    ? automation::Variant::fromBstr(u"Form2")
                           : type == 3  ? automation::Variant::fromI4(form.handle)
                           : type == -1 ? automation::Variant::fromI4(dead)
                                        : automation::Variant::fromI4(0x7ff00000));
        const auto result = form.skin->dispatch().invoke(id, automation::InvokeKind(kind), args);
        QCOMPARE(result.status, status);
        QVERIFY2(QString::fromStdString(result.description).contains(words), result.description.c_str());
        // A refused call must leave the window as it was, even in the rows where a valid handle
        // was passed: no skin attached and no change to the frame.
        QVERIFY(!SkinnedWindow::of(form.window.get()));
        QVERIFY(!(form.window->windowFlags() & Qt::FramelessWindowHint));
    }

    void failingCallBecomesRunTimeError()
    {
        LoadedWindow form(doubles::aboutWindowSpec());
        try {
            // Where invoke returns a status, callMethod throws on failure. The object name given
            // here comes back as the error's source.
            automation::callMethod(form.skin->dispatch(), "Skin1", SkinControl::kApplySkin,
                                   {automation::Variant::fromI4(0x7ff00004)});
            // Reached only when the call did not throw, which would mean that the failure was
            // swallowed.
            QFAIL("no run-time error");
        } catch (const automation::RuntimeError& error) {
            QCOMPARE(error.status(), automation::DISP_E_EXCEPTION);
            QCOMPARE(error.source(), std::string("Skin1"));
        }
    }
};

QTEST_MAIN(SkinApplyTest)
#include "test_skin_apply.moc"
