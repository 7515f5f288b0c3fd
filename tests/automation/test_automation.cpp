/*
 * Checks how a late-bound call travels: callMethod and putProperty hand an id, a kind and Variant
 * arguments to a Dispatch, and the status that comes back decides between a returned value and a
 * RuntimeError. A RecordingDispatch is the target where the recorded calls or a refusal matter; a
 * local Dispatch answers where a particular status is needed. Each slot that makes calls builds
 * its own target.
 */
#include <automation/dispatch.h>
#include <automation/runtime_error.h>
#include <recording_dispatch.h>

#include <QTest>

using namespace automation;

class TestAutomation : public QObject {
    Q_OBJECT
private slots:
    void variantTypes()
    {
        QCOMPARE(static_cast<int>(Variant().type()), 0);
        QCOMPARE(static_cast<int>(Variant::fromI4(-7).type()), 3);
        QCOMPARE(static_cast<int>(Variant::fromBstr(u"نص").type()), 8);
        QCOMPARE(Variant::fromI4(-7).i4(), -7);
        QVERIFY(Variant::fromBstr(u"نص").bstr() == u"نص");
        // Reading a Variant as the wrong type throws; the integer is not turned into text.
        QVERIFY_THROWS_EXCEPTION(std::bad_variant_access, Variant::fromI4(1).bstr());
    }

    void callPassesIdKindAndArguments()
    {
        doubles::RecordingDispatch target;
        putProperty(target, "RealAudio1", 102, Variant::fromBstr(u"http://h/p.ram"));
        callMethod(target, "Skin1", 0x60020006, {Variant::fromI4(42)});
        callMethod(target, "RealAudio1", 257);
        QCOMPARE(target.calls.size(), 3u);
        // The extra parentheses keep the macro from splitting its argument at the commas inside
        // the braces.
        QVERIFY((target.calls[0] == doubles::RecordedCall{102, InvokeKind::PropertyPut, {Variant::fromBstr(u"http://h/p.ram")}}));
        QVERIFY((target.calls[1] == doubles::RecordedCall{0x60020006, InvokeKind::Method, {Variant::fromI4(42)}}));
        QVERIFY((target.calls[2] == doubles::RecordedCall{257, InvokeKind::Method, {}}));
    }

    void failingStatusBecomesRuntimeError()
    {
        doubles::RecordingDispatch target;
        target.failAtCall = 1;
        try {
            callMethod(target, "RealAudio1", 202);
            // Reached only when callMethod returns normally, so a missing exception fails the
            // test.
            QFAIL("no run-time error");
        } catch (const RuntimeError& error) {
            QCOMPARE(error.status(), E_FAIL);
            QCOMPARE(error.source(), std::string("RealAudio1"));
            QCOMPARE(error.description(), std::string("refused by the test"));
            QVERIFY(std::string(error.what()).find("0x80004005") != std::string::npos);
        }
    }

    void successCodesAboveZeroAreNotFailures()
    {
        // S_FALSE and other non-negative statuses report success.
        struct Answer : Dispatch {
            InvokeResult invoke(DispId, InvokeKind, std::span<const Variant>) override
            {
                // Status 1 is above zero, so the 5 must come back to the caller instead of an
                // exception.
                return {1, Variant::fromI4(5), {}};
            }
        } target;
        QCOMPARE(callMethod(target, "x", 1).i4(), 5);
    }
};

QTEST_APPLESS_MAIN(TestAutomation)
#include "test_automation.moc"
