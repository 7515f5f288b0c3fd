// The control as the form hosts it: created through the registry from its
// site, called late-bound, showing what it does in its panel.

#include "fixture_server.h"
#include "player_test_support.h"

#include <player/persisted_state.h>
#include <player/player_control.h>
#include <player/player_panel.h>
#include <player/register.h>

#include <QApplication>
#include <QWidget>

using automation::InvokeKind;
using automation::Variant;
using player::PlayerState;

// Lets an InvokeKind travel through a test data column, which stores its values as QVariant. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(automation::InvokeKind)

namespace {

// The size, 289 by 65, matters twice: it places the panel, and it must match the size stored in
// the persisted state.
constexpr QRect kPlace(8, 136, 289, 65);
const QString kToolTip = QStringLiteral("وإذا سألك عبادى عنى فإنى قريب اجيب دعوة الداع إذا دعان");

Variant text(const QString& value) { return Variant::fromBstr(value.toStdU16String()); }

}  // namespace

// The tests share one server, registry and parent frame, but each creates its own control, so no
// playback state carries over between them.
class TestPlayerControl : public QObject {
    Q_OBJECT

    fixtures::FixtureServer server_;
    forms::ActiveXRegistry registry_;
    QWidget frame_;

    // Goes through the registry by program id, as a form would. Returns null when nothing is
    // registered under that id; a state the control does not accept makes the factory throw
    // instead.
    std::unique_ptr<forms::ActiveXControl> create(const QByteArray& state, QRect place = kPlace)
    {
        const forms::ActiveXFactory* factory = registry_.find(player::kProgId);
        if (!factory)
            return nullptr;
        return (*factory)(forms::ActiveXSite{"RealAudio1", &frame_, place, state, kToolTip});
    }

    static player::PlayerControl& asPlayer(forms::ActiveXControl& control)
    {
        // Casting to a reference throws when the control is of another type, so no null check is
        // needed.
        return dynamic_cast<player::PlayerControl&>(control);
    }

    static automation::HResult call(forms::ActiveXControl& control, automation::DispId id, InvokeKind kind,
                                    std::vector<Variant> args = {})
    {
        // Keeps only the status; a test that needs the error's description calls invoke() itself.
        return control.dispatch().invoke(id, kind, args).status;
    }

private slots:
    void initTestCase()
    {
        // Comes first because the proxy address contains the port, which is known only once the
        // server has reported it.
        QVERIFY(server_.running());
        server_.becomeProxy();
        // Needs no sound device, yet sync=true still consumes the sound at playing speed, so
        // playback takes real time. Set before any control exists.
        qputenv("NAVORETH_AUDIO_SINK", "fakesink sync=true");
        player::registerControl(registry_);
        // Large enough to hold kPlace, which ends at 8 + 289 = 297 across and 136 + 65 = 201 down.
        frame_.resize(305, 217);
    }

    void sitsAtItsPlaceWithItsTooltip()
    {
        // Written for the same size as the place, which the control insists on.
        const auto control = create(player::writePersistedState(kPlace.size()));
        QVERIFY(control);
        QWidget* panel = control->widget();
        QVERIFY(panel);
        QCOMPARE(panel->parentWidget(), &frame_);
        QCOMPARE(panel->geometry(), kPlace);
        QCOMPARE(panel->toolTip(), kToolTip);
        QCOMPARE(panel->objectName(), QStringLiteral("RealAudio1"));
        QCOMPARE(asPlayer(*control).panel()->statusText(), QStringLiteral("متوقف"));
    }

    void refusesAStateThatIsNotItsOwn_data()
    {
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<QRect>("place");
        QTest::newRow("empty") << QByteArray() << kPlace;
        QTest::newRow("another control's") << QByteArray(91, 'x') << kPlace;
        // A valid state written for a width of 289 is offered a place 300 wide, so only the
        // mismatch can be the reason for the refusal.
        QTest::newRow("sized for another place") << player::writePersistedState(kPlace.size()) << QRect(8, 136, 300, 65);
    }

    void refusesAStateThatIsNotItsOwn()
    {
        QFETCH(QByteArray, state);
        QFETCH(QRect, place);
        QVERIFY_THROWS_EXCEPTION(forms::CreationError, create(state, place));
        // A refused creation must not leave a half-built panel behind in the parent frame.
        QVERIFY(frame_.findChildren<player::PlayerPanel*>().isEmpty());
    }

    void answersCallsByIdKindAndArguments_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<InvokeKind>("kind");
        QTest::addColumn<int>("arguments");  // 0 none, 1 a string, 2 an integer, 3 two strings
        QTest::addColumn<automation::HResult>("status");
        // The rows cover the source property (102) and the methods pause (201), stop (202) and
        // play (257).
        const auto put = InvokeKind::PropertyPut, method = InvokeKind::Method;
        QTest::newRow("source, a string") << 102 << put << 1 << automation::S_OK;
        QTest::newRow("source, no argument") << 102 << put << 0 << automation::DISP_E_BADPARAMCOUNT;
        QTest::newRow("source, two arguments") << 102 << put << 3 << automation::DISP_E_BADPARAMCOUNT;
        QTest::newRow("source, an integer") << 102 << put << 2 << automation::DISP_E_TYPEMISMATCH;
        // The argument would be right for the property, but the id is looked up together with the
        // kind, so the member counts as not found.
        QTest::newRow("source as a method") << 102 << method << 1 << automation::DISP_E_MEMBERNOTFOUND;
        QTest::newRow("pause") << 201 << method << 0 << automation::S_OK;
        QTest::newRow("stop") << 202 << method << 0 << automation::S_OK;
        QTest::newRow("pause with an argument") << 201 << method << 1 << automation::DISP_E_BADPARAMCOUNT;
        QTest::newRow("play with an argument") << 257 << method << 2 << automation::DISP_E_BADPARAMCOUNT;
        // The kind is judged before the number of arguments: stop takes none, yet the one passed
        // here does not lead to a parameter count error.
        QTest::newRow("stop as a property") << 202 << put << 1 << automation::DISP_E_MEMBERNOTFOUND;
        QTest::newRow("unknown member") << 999 << method << 0 << automation::DISP_E_MEMBERNOTFOUND;
    }

    void answersCallsByIdKindAndArguments()
    {
        QFETCH(int, id);
        QFETCH(InvokeKind, kind);
        QFETCH(int, arguments);
        QFETCH(automation::HResult, status);
        const auto control = create(player::writePersistedState(kPlace.size()));
        // Indexed by the arguments column, so the order here must follow the numbering given
        // there.
        const std::vector<std::vector<Variant>> argumentSets{
            {}, {text("http://a.invalid/1.rm")}, {Variant::fromI4(7)}, {text("a"), text("b")}};
        const automation::InvokeResult result = control->dispatch().invoke(id, kind, argumentSets[arguments]);
        QCOMPARE(result.status, status);
        // A description comes with every failure and never with a success.
        QCOMPARE(automation::failed(result.status), !result.description.empty());
        // No row gets play through with valid arguments, and setting a source, pausing or stopping
        // must not start anything, so the player stays stopped in all of them.
        QCOMPARE(asPlayer(*control).engine().status().state, PlayerState::Stopped);
    }

    void playsPausesAndStopsThroughItsCalls()
    {
        const auto control = create(player::writePersistedState(kPlace.size()));
        player::PlayerControl& player = asPlayer(*control);
        const player::PlayerPanel* panel = player.panel();
        // Started before the calls, so that the time they block this thread is measured.
        fixtures::UiHeartbeat heartbeat;
        // Stopping a player that has not played yet is no error.
        QCOMPARE(call(*control, 202, InvokeKind::Method), automation::S_OK);
        QCOMPARE(call(*control, 102, InvokeKind::PropertyPut, {text(fixtures::catalogueAddress(21))}), automation::S_OK);
        QCOMPARE(call(*control, 257, InvokeKind::Method), automation::S_OK);
        // The event loop has not run since the heartbeat began, so this gap covers all three calls
        // together. Connecting to the stream inside one of them would count against the bound.
        QVERIFY(heartbeat.longestGapMs() < fixtures::kUiGapBoundMs);  // the calls return at once

        QVERIFY(fixtures::waitForState(player.engine(), PlayerState::Playing, 15000));
        // The panel is given its own wait, since its text may follow the engine's state a little
        // later.
        QVERIFY(QTest::qWaitFor([&] { return panel->statusText().startsWith(u"جارٍ التشغيل"); }, 2000));
        QCOMPARE(panel->titleText(), fixtures::catalogueTitle(21));

        // The same call pauses and resumes: the first shows in the panel at once, while the second
        // needs a wait until the stream plays again.
        QCOMPARE(call(*control, 201, InvokeKind::Method), automation::S_OK);
        QVERIFY(panel->statusText().startsWith(u"متوقف مؤقتاً"));
        QCOMPARE(call(*control, 201, InvokeKind::Method), automation::S_OK);
        QVERIFY(fixtures::waitForState(player.engine(), PlayerState::Playing, 15000));

        QCOMPARE(call(*control, 202, InvokeKind::Method), automation::S_OK);
        // Read without a wait, so stopping must have updated the panel before the call returned.
        QCOMPARE(panel->statusText(), QStringLiteral("متوقف"));

        // A broken stream is the panel's news, never a failed call.
        QCOMPARE(call(*control, 102, InvokeKind::PropertyPut, {text(server_.direct("/fault/404/1.rm"))}), automation::S_OK);
        // Succeeds although the server will answer with an error, because play only begins the
        // work. The failure arrives later and is waited for in the panel's text.
        QCOMPARE(call(*control, 257, InvokeKind::Method), automation::S_OK);
        QVERIFY(QTest::qWaitFor([&] { return panel->statusText() == u"التسجيل غير موجود على الخادم (٤٠٤)"; }, 10000));
    }

    void panelIsDrawnOnTheStoredColour()
    {
        const auto control = create(player::writePersistedState(kPlace.size(), "#102030"));
        // Renders the widget into an image without showing it, so no visible window is needed.
        const QImage image = control->widget()->grab().toImage();
        QCOMPARE(image.size(), kPlace.size());
        // A point close to the corner, where the background shows: #102030 splits into 0x10, 0x20
        // and 0x30.
        QCOMPARE(image.pixelColor(2, 2), QColor(0x10, 0x20, 0x30));
    }
};

QTEST_MAIN(TestPlayerControl)
#include "test_player_control.moc"
