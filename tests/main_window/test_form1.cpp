// Form1 built from its stored description, offscreen, with doubles for the
// player and skin controls.

#include "form1_fixture.h"

#include <catalogue.h>
#include <forms_test_main.h>

#include <forms/description.h>
#include <forms/handles.h>
#include <skin/label_state.h>

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QToolTip>
#include <QtEndian>

using automation::InvokeKind;
using automation::Variant;
using doubles::RecordedCall;

namespace {

// The three leading spaces belong to the text: it is compared exactly with the combo's text and
// searched for byte by byte in the stored form.
const QString kPrompt = QStringLiteral("   أخي المؤمن: من هنا اختر الدعاء أو الزيارة التي تريد");

// Positions count from 1 and the catalogue from 0, so sourceCall(3) takes entries()[2]. The
// address is widened one char at a time, which is right only while it is plain ASCII.
RecordedCall sourceCall(int listPosition)
{
    const std::string address = catalogue::streamAddress(catalogue::entries()[listPosition - 1]);
    return {102, InvokeKind::PropertyPut, {Variant::fromBstr(std::u16string(address.begin(), address.end()))}};
}
// Stop, play and pause are methods without arguments, while the source is set as a property with
// one. Starting any title but the first therefore gives 202, 102, 257.
const RecordedCall kStop{202, InvokeKind::Method, {}};
const RecordedCall kPlay{257, InvokeKind::Method, {}};
const RecordedCall kPause{201, InvokeKind::Method, {}};

// Takes a position counted from 1, as sourceCall() does, so the combo's row i shows title(i + 1).
QString title(int listPosition) { return QString::fromStdU16String(std::u16string(catalogue::entries()[listPosition - 1].title)); }

// Usual means that the control sets no pointer of its own; Help and No stand for the pictures the
// runtime draws for those two pointers.
enum class Pointer { Usual, Help, No };

}  // namespace

// Lets the enum be a column type in a QTest data table. The macro has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Pointer)

class TestForm1 : public QObject {
    Q_OBJECT
public:
    explicit TestForm1(forms::Runtime& runtime) : fixture_(runtime) {}

private:
    Form1Fixture fixture_;

private slots:
    // Waits until the window is really on screen, as the tests go on to check visibility, grab
    // pictures and send mouse clicks. If the wait fails, the test itself is not run.
    void init()
    {
        fixture_.load();
        QVERIFY(QTest::qWaitForWindowExposed(fixture_.window()));
    }
    void cleanup() { fixture_.unload(); }

    void windowProperties()
    {
        QWidget* window = fixture_.window();
        QCOMPARE(window->objectName(), QStringLiteral("Form1"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Navoreth"));
        QCOMPARE(window->layoutDirection(), Qt::LeftToRight);
        const Qt::WindowFlags flags = window->windowFlags();
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!window->windowIcon().isNull());

        auto* menuBar = window->findChild<QMenuBar*>(QStringLiteral("menuBar"));
        auto* clientArea = window->findChild<QWidget*>(QStringLiteral("clientArea"));
        QVERIFY(menuBar && clientArea);
        QCOMPARE(menuBar->geometry().topLeft(), QPoint(0, 0));
        // The menu bar's height depends on the style, so the client area's top is derived from it
        // instead of being a fixed number.
        QCOMPARE(clientArea->geometry(), QRect(0, menuBar->height(), 321, 273));

        // Centred on its screen when first shown.
        const QRect area = window->screen()->availableGeometry();
        // Retried because the window system may place the window a little after it is shown. One
        // pixel of slack covers the rounding of odd differences.
        QTRY_VERIFY2(qAbs(window->frameGeometry().center().x() - area.center().x()) <= 1, "not centred across");
        QTRY_VERIFY2(qAbs(window->frameGeometry().center().y() - area.center().y()) <= 1, "not centred down");

        // Its handles name it.
        QCOMPARE(forms::HandleTable::instance().window(fixture_.form().hWnd()), window);
        QVERIFY(forms::HandleTable::instance().icon(fixture_.form().iconHandle()).has_value());
    }

    // Places are in pixels within the named container. The two frames share one row: Frame1 covers
    // rows 0 to 216 (height 217) and Frame2 starts at row 216.
    void controlPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QRect>("place");
        const auto row = [](const char* name, const char* container, int x, int y, int w, int h) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(container) << QRect(x, y, w, h);
        };
        row("Frame2", "clientArea", 8, 216, 305, 49);
        row("Command5", "Frame2", 248, 16, 49, 25);
        row("Command4", "Frame2", 192, 16, 49, 25);
        row("Command7", "Frame2", 136, 16, 49, 25);
        row("Command8", "Frame2", 80, 16, 49, 25);
        row("Command6", "Frame2", 8, 16, 41, 25);
        row("Frame1", "clientArea", 8, 0, 305, 217);
        row("SkinLabel2", "Frame1", 8, 16, 281, 17);
        row("Command3", "Frame1", 48, 104, 65, 25);
        row("Command2", "Frame1", 120, 104, 65, 25);
        row("Command1", "Frame1", 192, 104, 65, 25);
        row("Combo1", "Frame1", 16, 72, 273, 21);
        row("RealAudio1", "Frame1", 8, 136, 289, 65);
        row("SkinLabel1", "Frame1", 72, 48, 169, 17);
    }

    void controlPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QString, container);
        QFETCH(QRect, place);
        QWidget* widget = fixture_.control(name.toLatin1());
        QVERIFY(widget);
        // Checked before the place, as geometry() is relative to the parent and the same numbers
        // elsewhere would mean another spot.
        QCOMPARE(widget->parentWidget()->objectName(), container);
        QCOMPARE(widget->geometry(), place);
        QVERIFY(widget->isVisible());
    }

    // The order of children is also the stacking order in Qt, later siblings being drawn on top.
    // With Frame2 before Frame1, Frame1 covers the row of pixels they share.
    void storedOrderAndNesting()
    {
        const auto namesOf = [](QWidget* parent) {
            QStringList names;
            // Leaves out children that are not widgets and unnamed helper widgets, so that only
            // named controls are compared.
            for (QObject* child : parent->children())
                if (child->isWidgetType() && !child->objectName().isEmpty())
                    names << child->objectName();
            return names;
        };
        QCOMPARE(namesOf(fixture_.window()->findChild<QWidget*>(QStringLiteral("clientArea"))),
                 QStringList({"Frame2", "Frame1"}));
        QCOMPARE(namesOf(fixture_.control("Frame2")), QStringList({"Command5", "Command4", "Command7", "Command8", "Command6"}));
        QCOMPARE(namesOf(fixture_.control("Frame1")),
                 QStringList({"SkinLabel2", "Command3", "Command2", "Command1", "Combo1", "RealAudio1", "SkinLabel1"}));
        // The skin control is stored with a place alone and shows nothing.
        const auto& skin1 = fixture_.activeX("Skin1");
        QCOMPARE(skin1.containerName, QStringLiteral("Frame1"));
        QCOMPARE(skin1.place.topLeft(), QPoint(0, 40));
        QVERIFY(skin1.place.size().isEmpty());
        QVERIFY(!fixture_.control("Skin1"));
    }

    void texts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        const auto row = [](const char* name, const char* text) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(text);
        };
        row("Command1", "تشغيل");
        row("Command2", "إيقاف مؤقت");
        row("Command3", "إيقاف");
        row("Command4", "الرسمي");
        row("Command5", "نبذة");
        row("Command6", "خروج");
        row("Command7", "المكتبة");
        row("Command8", "الحوزة");
        row("Frame1", "");
        row("Frame2", "");
        row("SkinLabel1", "حدد الدعاء ثم اختر تشغيل");
        row("SkinLabel2", "يحتوي على مجموعة كبيرة من Navoreth على الإنترنت");
        row("mnFile", "ملف");
        row("mnExit", "خروج");
        row("mnHelp", "نبذة");
        row("mnAbout", "حول البرنامج");
    }

    void texts()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        // The name alone decides what is checked: a menu item first, then a button, then a frame.
        // Whatever is left must be a skinned label, because the branch at the end decodes its
        // state.
        if (QAction* item = fixture_.form().menuItem(name)) {
            QCOMPARE(item->text(), text);
        } else if (auto* button = qobject_cast<QPushButton*>(fixture_.control(name.toLatin1()))) {
            QCOMPARE(button->text(), text);
        } else if (auto* frame = qobject_cast<QGroupBox*>(fixture_.control(name.toLatin1()))) {
            QCOMPARE(frame->title(), text);
        } else {
            // A skinned label's caption travels, with its font, in its state.
            const auto state = skin::decodeLabelState(fixture_.activeX(name.toLatin1()).persistedState);
            QVERIFY(state);
            QCOMPARE(state->caption, text);
            QCOMPARE(state->font, (skin::LabelFont{QStringLiteral("MS Sans Serif"), 825, 178, 400, false, false, false}));
            QCOMPARE(state->setting1, 1u);
            QCOMPARE(state->setting2, 1u);
        }
    }

    // The stored form holds the texts in windows-1256, and they decode to
    // exactly what the window shows.
    void storedTextsAreWindows1256()
    {
        QFile stored(QStringLiteral(":/forms/Form1.frm"));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        const QByteArray bytes = stored.readAll();
        QStringEncoder windows1256("windows-1256");
        QVERIFY(bytes.contains(QByteArray(windows1256.encode(kPrompt))));
        QVERIFY(bytes.contains(QByteArray(windows1256.encode(QStringLiteral("Kelvarin يقول: رافقتك السلامة")))));
        // Shows that the file is not UTF-8: the word has five letters, which take five bytes in
        // windows-1256 but ten in UTF-8.
        QVERIFY(!bytes.contains(QStringLiteral("تشغيل").toUtf8()));

        QFile companion(QStringLiteral(":/forms/Form1.frx"));
        QVERIFY(companion.open(QIODevice::ReadOnly));
        // The form's text refers to binary data kept in the companion file, so both are needed to
        // read the description.
        const forms::FormDescription description = forms::readStoredForm(bytes, companion.readAll(), QStringLiteral("Form1.frm"));
        QCOMPARE(description.tag, QStringLiteral("B"));
        // The 14 controls listed in controlPlaces_data() and Skin1, which has no widget. The menu
        // items are not in this count.
        QCOMPARE(description.controls.size(), 15u);
        QCOMPARE(description.control(QStringLiteral("Combo1"))->caption, kPrompt);
    }

    void playerState()
    {
        // Every byte not set below must be zero. The text at offset 84 is 7 bytes long and so ends
        // the block exactly: 84 + 7 = 91.
        QByteArray expected(91, '\0');
        // Writes the lowest byte first whatever the machine, so 0x12344321 at offset 0 becomes the
        // bytes 21 43 34 12.
        const auto put = [&](int offset, quint32 value) { qToLittleEndian(value, expected.data() + offset); };
        put(0, 0x12344321);
        put(4, 8);
        put(8, 7646);
        put(12, 1720);
        put(16, 0x00BC614F);
        put(40, 1);
        put(80, 7);
        expected.replace(84, 7, "#000000");
        const auto& player = fixture_.activeX("RealAudio1");
        // Compared as spaced hex so that a failure prints readable bytes and shows the offset that
        // differs.
        QCOMPARE(player.persistedState.toHex(' '), expected.toHex(' '));
        QCOMPARE(player.containerName, QStringLiteral("Frame1"));
    }

    void toolTipsAndPointers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<Pointer>("pointer");
        const auto row = [](const char* name, const char* toolTip, Pointer pointer) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(toolTip) << pointer;
        };
        row("Command1", "", Pointer::Usual);
        row("Command2", "", Pointer::Usual);
        row("Command3", "", Pointer::Usual);
        row("Command4", "لا تبخل علينا بزيارتك", Pointer::Help);
        row("Command5", "حول البرنامج والمبرمج", Pointer::Help);
        row("Command6", "Kelvarin يقول: رافقتك السلامة", Pointer::No);
        row("Command7", "الكتاب خير جليس", Pointer::Help);
        row("Command8", "طلب العلم فريضة", Pointer::Help);
        row("Combo1", "", Pointer::Usual);
        row("RealAudio1", "وإذا سألك عبادى عنى فإنى قريب اجيب دعوة الداع إذا دعان", Pointer::Usual);
        row("SkinLabel1", "", Pointer::Usual);
        row("SkinLabel2", "", Pointer::Usual);
        row("Frame1", "", Pointer::Usual);
        row("Frame2", "", Pointer::Usual);
    }

    void toolTipsAndPointers()
    {
        QFETCH(QString, name);
        QFETCH(QString, toolTip);
        QFETCH(Pointer, pointer);
        QWidget* widget = fixture_.control(name.toLatin1());
        QVERIFY(widget);

        // The mouse resting over the control's middle (away from any child
        // control, for the frames) asks for a tooltip.
        QToolTip::hideText();
        // The tooltip of the row before may take a moment to vanish, and it would pass for this
        // control's own if the test did not wait.
        QTRY_VERIFY(!QToolTip::isVisible());
        // For a frame the spot is near the lower left corner: Frame2, 49 high, gives (2, 46),
        // while its buttons start at x = 8 and end above y = 41.
        const QPoint spot = widget->inherits("QGroupBox") ? QPoint(2, widget->height() - 3) : widget->rect().center();
        // The event goes to the innermost widget under the spot, such as the combo's edit field,
        // as it would with a real mouse. Qt passes it on to the parents when that widget has no
        // tooltip.
        QWidget* under = widget->childAt(spot) ? widget->childAt(spot) : widget;
        const QPoint local = under->mapFrom(widget, spot);
        QHelpEvent help(QEvent::ToolTip, local, under->mapToGlobal(local));
        QApplication::sendEvent(under, &help);
        if (toolTip.isEmpty()) {
            QVERIFY(!QToolTip::isVisible() || QToolTip::text().isEmpty());
        } else {
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), toolTip);
        }

        if (pointer == Pointer::Usual) {
            // Without this attribute a widget shows its parent's pointer, so checking the shape
            // alone would not prove that none was set.
            QVERIFY(!widget->testAttribute(Qt::WA_SetCursor));
            return;
        }
        // The expected pointer comes from the runtime itself. Since every picture pointer has the
        // shape BitmapCursor, the image and the hot spot are what tell Help from No.
        const auto drawn = fixture_.runtime().pointers().cursor(pointer == Pointer::Help ? forms::MousePointer::Help
                                                                                         : forms::MousePointer::No);
        QCOMPARE(widget->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(widget->cursor().pixmap().toImage(), drawn->pixmap().toImage());
        QCOMPARE(widget->cursor().hotSpot(), drawn->hotSpot());
    }

    void tabOrder()
    {
        QWidget* window = fixture_.window();
        // Only an active window has a focus widget; without this, focusWidget() could be null and
        // the Tab keys would have no target.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // The focus starts in the first control of the tab order that takes it.
        QCOMPARE(fixture_.controlHolding(QApplication::focusWidget()), QStringLiteral("Combo1"));
        // The frames, and here the doubles' labels and panel, take no focus.
        const QStringList expected{"Command1", "Command2", "Command3", "Command6", "Command8",
                                   "Command7", "Command4", "Command5", "Combo1"};
        QStringList visited;
        for (int i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << fixture_.controlHolding(QApplication::focusWidget());
        }
        QCOMPARE(visited, expected);
    }

    void promptShownRightToLeftMatchingNoEntry()
    {
        QComboBox* combo = fixture_.combo1();
        QVERIFY(combo->isEditable());
        QCOMPARE(combo->currentText(), kPrompt);
        // The text is shown although no entry is current. Play depends on this: the prompt must
        // not pass for a chosen title.
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(combo->findText(kPrompt, Qt::MatchExactly), -1);
        QCOMPARE(combo->layoutDirection(), Qt::RightToLeft);
        // The list holds the 48 titles in list order, as added by Load.
        QCOMPARE(combo->count(), 48);
        for (int i = 0; i < 48; ++i)
            QCOMPARE(combo->itemText(i), title(i + 1));

        // Drawn on the light 3D colour, the prompt starting at the right.
        QLineEdit* edit = combo->lineEdit();
        const QImage image = edit->grab().toImage();
        const QColor light = edit->palette().color(QPalette::Midlight);
        QCOMPARE(combo->palette().color(QPalette::Base), combo->palette().color(QPalette::Midlight));
        QCOMPARE(image.pixelColor(image.width() - 2, 1).rgb(), light.rgb());
        // Columns are visited from left to right, so the last one with a pixel darker than 100
        // remains; -1 means that nothing was drawn and fails the check.
        int rightmostInk = -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (qGray(image.pixel(x, y)) < 100)
                    rightmostInk = x;
        // The prompt's leading spaces keep the ink off the very edge, so the last quarter is
        // enough: in a field 240 pixels wide, ink must appear beyond x = 180.
        QVERIFY2(rightmostInk > image.width() * 3 / 4, "the prompt does not start at the right");
    }

    // The recorded calls are cleared between steps, so each comparison covers the latest clicks
    // alone and also catches a call too many.
    void playPauseStopReachThePlayer()
    {
        QComboBox* combo = fixture_.combo1();
        auto& player = fixture_.activeX("RealAudio1");
        const auto click = [&](const char* button) { QTest::mouseClick(fixture_.control(button), Qt::LeftButton); };

        // At start-up the prompt matches nothing.
        click("Command1");
        QVERIFY(player.calls.empty());

        // Pause and Stop call the player whatever it holds.
        click("Command2");
        click("Command2");
        click("Command3");
        QVERIFY(player.calls == (std::vector{kPause, kPause, kStop}));
        player.calls.clear();

        // The first title sets its source before stopping; the others stop first.
        combo->setCurrentIndex(0);
        click("Command1");
        QVERIFY(player.calls == (std::vector{sourceCall(1), kStop, kPlay}));
        player.calls.clear();

        // A typed title counts as chosen; one space short of it matches nothing.
        Form1Fixture::typeInto(combo->lineEdit(), title(3));
        click("Command1");
        QVERIFY(player.calls == (std::vector{kStop, sourceCall(3), kPlay}));
        player.calls.clear();
        Form1Fixture::typeInto(combo->lineEdit(), QString(title(3)).replace(QStringLiteral("  ـ"), QStringLiteral(" ـ")));
        // replace() returns the text unchanged when the two spaces are not found; this makes sure
        // that the typed text really differs before the click is judged.
        QVERIFY(combo->currentText() != title(3));
        click("Command1");
        QVERIFY(player.calls.empty());
        // Typing added nothing to the list.
        QCOMPARE(combo->count(), 48);
    }

    // In the combo, neither key may reach a default or cancel button. On the focused Command2,
    // Return pauses once and Escape adds nothing, so two keys leave one call.
    void enterPressesOnlyTheFocusedButton()
    {
        QWidget* window = fixture_.window();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto& player = fixture_.activeX("RealAudio1");
        QTest::keyClick(fixture_.combo1(), Qt::Key_Return);
        QTest::keyClick(fixture_.combo1(), Qt::Key_Escape);
        QVERIFY(player.calls.empty());
        fixture_.control("Command2")->setFocus();
        QTest::keyClick(fixture_.control("Command2"), Qt::Key_Return);
        QTest::keyClick(fixture_.control("Command2"), Qt::Key_Escape);
        QVERIFY(player.calls == std::vector{kPause});
    }

    void menuShortcutsFireWhileTheComboHasFocus()
    {
        QWidget* window = fixture_.window();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QComboBox* combo = fixture_.combo1();
        QLineEdit* edit = combo->lineEdit();
        edit->setFocus();
        // The edit field hands its focus to the combo that owns it, so the combo is the one
        // reported although the edit was asked to take it.
        QTRY_COMPARE(QApplication::focusWidget(), combo);
        for (const auto& [item, key] : {std::pair{"mnExit", Qt::Key_E}, std::pair{"mnAbout", Qt::Key_H}}) {
            QAction* action = fixture_.form().menuItem(QString::fromLatin1(item));
            QVERIFY(action);
            QCOMPARE(action->shortcut(), QKeySequence(Qt::ControlModifier | key));
            // Only the shortcut's route is tested here: Exit ends the process,
            // so its handler is tested in test_exit_and_about.
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            // Created after the disconnect, which drops every receiver of the signal and would
            // have removed the spy as well.
            QSignalSpy triggered(action, &QAction::triggered);
            QTest::keyClick(edit, key, Qt::ControlModifier);
            QCOMPARE(triggered.count(), 1);
        }
        QCOMPARE(edit->text(), kPrompt);  // the edit field took neither key
    }

    void resizingKeepsEveryControlInPlace()
    {
        QWidget* window = fixture_.window();
        QList<QWidget*> widgets{window->findChild<QWidget*>(QStringLiteral("clientArea"))};
        // The search also finds Qt's own inner widgets. Only those that the form returns under
        // their own name are kept.
        for (QWidget* widget : window->findChildren<QWidget*>())
            if (fixture_.form().control(widget->objectName()) == widget)
                widgets << widget;
        QCOMPARE(widgets.size(), 15);  // the client area and the 14 controls that show a widget
        // Places are relative to the parent, which is why the client area is in the list: if it
        // moved, the controls in it would still report the same numbers.
        const auto places = [&] {
            QList<QRect> rects;
            for (QWidget* widget : widgets)
                rects << widget->geometry();
            return rects;
        };
        const QList<QRect> stored = places();
        // The client area is 321 by 273: the first size is larger both ways, the second smaller
        // both ways, the third wider but lower. Reaching 120 by 90 also shows that the window sets
        // no larger minimum.
        for (const QSize size : {QSize(640, 520), QSize(120, 90), QSize(400, 200)}) {
            window->resize(size);
            QTRY_COMPARE(window->size(), size);
            QCoreApplication::processEvents();
            QCOMPARE(places(), stored);
        }
    }
};

NAVORETH_FORMS_TEST_MAIN(TestForm1)
#include "test_form1.moc"
