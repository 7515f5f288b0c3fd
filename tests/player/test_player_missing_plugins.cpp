// With GStreamer plugins taken out of this process's registry one by one:
// a plugin a stream needs is named on the panel with its Debian package; a
// plugin every stream needs makes the play call itself fail.

#include "fixture_server.h"
#include "player_test_support.h"

#include <player/gstreamer_runtime.h>
#include <player/persisted_state.h>
#include <player/player_control.h>
#include <player/player_panel.h>
#include <player/register.h>

#include <gst/gst.h>

#include <QApplication>

using automation::InvokeKind;
using automation::Variant;
using player::PlayerState;

// Plugins are taken out and never put back, so the tests build on each other: Qt Test runs them in
// the order declared, and the plugin every stream needs has to go last. All of them use the one
// control.
class TestPlayerMissingPlugins : public QObject {
    Q_OBJECT

    fixtures::FixtureServer server_;
    // Declared before control_, so it is still alive when the control placed on it is destroyed.
    QWidget frame_;
    std::unique_ptr<forms::ActiveXControl> control_;

    // Usable only after initTestCase has set control_. A control of another type would throw
    // std::bad_cast.
    player::PlayerControl& player() { return dynamic_cast<player::PlayerControl&>(*control_); }

    // Returns false when the plugin is not in the registry, whether never installed or already
    // removed, so each name works once per process.
    static bool removePlugin(const char* name)
    {
        GstPlugin* plugin = gst_registry_find_plugin(gst_registry_get(), name);
        if (!plugin)
            return false;
        gst_registry_remove_plugin(gst_registry_get(), plugin);
        // The lookup returned a reference of its own, which is released here whatever the registry
        // has dropped.
        gst_object_unref(plugin);
        return true;
    }

    // Goes through the control's dispatch interface as a host would: put the source, then call
    // Play. Only the result of Play is returned.
    automation::InvokeResult playEntry(int position)
    {
        const std::vector<Variant> source{Variant::fromBstr(fixtures::catalogueAddress(position).toStdU16String())};
        control_->dispatch().invoke(player::kSourceId, InvokeKind::PropertyPut, source);
        return control_->dispatch().invoke(player::kPlayId, InvokeKind::Method, {});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(server_.running());
        server_.becomeProxy();
        // Set before GStreamer and the control start, so it is in place whenever either reads it.
        qputenv("NAVORETH_AUDIO_SINK", "fakesink sync=true");
        QVERIFY(player::ensureGStreamer());
        forms::ActiveXRegistry registry;
        player::registerControl(registry);
        // One size serves both the place and the stored state, because a state written for another
        // size is refused.
        const QRect place(8, 136, 289, 65);
        control_ = (*registry.find(player::kProgId))(
            {"RealAudio1", &frame_, place, player::writePersistedState(place.size()), {}});
    }

    void missingPluginOfTheStreamIsNamedWithItsPackage_data()
    {
        QTest::addColumn<QString>("plugin");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("package");
        QTest::newRow("14.4 decoder") << "libav" << 2 << "gstreamer1.0-libav";
        QTest::newRow("RealMedia demuxer") << "realmedia" << 1 << "gstreamer1.0-plugins-ugly";
    }

    void missingPluginOfTheStreamIsNamedWithItsPackage()
    {
        QFETCH(QString, plugin);
        QFETCH(int, position);
        QFETCH(QString, package);
        QVERIFY(removePlugin(plugin.toLatin1()));
        // The play call itself succeeds; the lack only shows once the stream is examined, and
        // arrives later as a status.
        QCOMPARE(playEntry(position).status, automation::S_OK);
        QVERIFY2(fixtures::waitForState(player().engine(), PlayerState::Failed, 10000),
                 fixtures::describeStatus(player().engine().status()));
        QCOMPARE(player().engine().status().error->failure, player::Failure::MissingPlugin);
        QVERIFY(player().panel()->statusText().endsWith(package));
    }

    // Here the error comes back from the call at once, with the package in its description, and no
    // state has to be awaited.
    void missingPluginOfEveryStreamFailsThePlayCall()
    {
        QVERIFY(removePlugin("soup"));
        const automation::InvokeResult result = playEntry(3);
        QCOMPARE(result.status, automation::E_FAIL);
        QVERIFY2(QString::fromStdString(result.description).contains(u"gstreamer1.0-plugins-good"),
                 result.description.c_str());
        // Pause and Stop still answer: there is nothing for them to fail at.
        QCOMPARE(control_->dispatch().invoke(player::kStopId, InvokeKind::Method, {}).status, automation::S_OK);
        QCOMPARE(control_->dispatch().invoke(player::kPauseId, InvokeKind::Method, {}).status, automation::S_OK);
    }
};

// A full QApplication is needed because the test object holds a QWidget; it is created before the
// object.
QTEST_MAIN(TestPlayerMissingPlugins)
#include "test_player_missing_plugins.moc"
