// Form1's start-up as the shell and the skin see it: the tray record added
// and modified, then the skin applied to the window, then the 48 titles.
// The shell is a recording stand-in module bound through Module1's own path.

#include "form1_fixture.h"

#include <catalogue.h>
#include <forms_test_main.h>
#include <recording_shell32.h>

#include <declare/system_loader.h>
#include <forms/handles.h>
#include <module1.h>

#include <QStringEncoder>
#include <QtEndian>

namespace {

// A skin double that notes, when it is applied, how far start-up had come.
struct SkinProbe : doubles::RecordingDispatch {
    // Must be set before the first invoke, since calling an empty std::function throws.
    std::function<void()> onCall;
    automation::InvokeResult invoke(automation::DispId id, automation::InvokeKind kind,
                                    std::span<const automation::Variant> args) override
    {
        // Runs before the base class records the call, so the hook sees start-up exactly as it
        // stood when the skin was reached.
        onCall();
        return RecordingDispatch::invoke(id, kind, args);
    }
};

struct SkinProbeControl : forms::ActiveXControl {
    SkinProbe probe;
    automation::Dispatch& dispatch() override { return probe; }
};

// The offset counts bytes and is not checked; the last one that still leaves four bytes of the 88
// is 84.
std::int32_t field(const std::array<unsigned char, 88>& bytes, int offset)
{
    return qFromLittleEndian<std::int32_t>(bytes.data() + offset);
}

}  // namespace

class TestForm1Startup : public QObject {
    Q_OBJECT
public:
    explicit TestForm1Startup(forms::Runtime& runtime) : fixture_(runtime) {}

private:
    Form1Fixture fixture_;
    // Declared before declarations_, which is built from it, so that it is also destroyed after
    // it.
    declare::SystemLoader loader_{{RECORDING_SHELL32_FOLDER}};
    std::unique_ptr<Module1::TestDeclarations> declarations_;
    // Not owned. It points at the recorder found through the library's path in initTestCase().
    doubles::RecordingShell32* shell_ = nullptr;
    struct Snapshot {
        std::size_t shellCalls;
        int listEntries;
    };
    // Gains one entry for each call made on the skin, so its size also tells how often the skin
    // was called.
    std::vector<Snapshot> atSkin_;

private slots:
    void initTestCase()
    {
        declarations_ = std::make_unique<Module1::TestDeclarations>(loader_);
        // The path has to lead to the same library that the loader's folder does, or the tests
        // would read a recorder that Module1 never writes to.
        shell_ = &doubles::recordingShell32At(RECORDING_SHELL32_FOLDER "/libshell32.so");
        // Registered once, ahead of the first load. The factory builds a fresh probe whenever a
        // control is created, and all probes report into atSkin_.
        fixture_.runtime().controls().add(doubles::kSkinProgId, [this](const forms::ActiveXSite&) {
            auto control = std::make_unique<SkinProbeControl>();
            control->probe.onCall = [this] {
                atSkin_.push_back({shell_->notifyIcons.size(), fixture_.combo1()->count()});
            };
            return control;
        });
    }

    void init()
    {
        // The recorder lives through the whole run, so calls left by an earlier test would spoil
        // the counts of this one. The result goes back to 1 because one test sets it to 0.
        shell_->notifyIcons.clear();
        shell_->notifyIconResult = 1;
        atSkin_.clear();
    }

    void cleanup() { fixture_.unload(); }

    void startUpRunsInOrder()
    {
        fixture_.load();
        const Form1& form = fixture_.form();

        QCOMPARE(shell_->notifyIcons.size(), 2u);
        QCOMPARE(shell_->notifyIcons[0].message, 0);  // add
        QCOMPARE(shell_->notifyIcons[1].message, 1);  // modify
        QCOMPARE(atSkin_.size(), 1u);
        QCOMPARE(atSkin_[0].shellCalls, 2u);  // after both shell calls
        QCOMPARE(atSkin_[0].listEntries, 0);  // before the list is filled
        auto& skin = dynamic_cast<SkinProbe&>(form.activeX(QStringLiteral("Skin1")));
        QCOMPARE(skin.calls.size(), 1u);
        QCOMPARE(skin.calls[0].id, 0x60020006);
        // The skin receives a single argument, the window's handle as a 32-bit integer.
        QVERIFY(skin.calls[0].args == std::vector{automation::Variant::fromI4(form.hWnd())});

        QComboBox* combo = fixture_.combo1();
        QCOMPARE(combo->count(), 48);
        for (int i = 0; i < 48; ++i)
            QCOMPARE(combo->itemText(i).toStdU16String(), std::u16string(catalogue::entries()[i].title));
        // No row is chosen, yet the box shows text: it comes from the edit line, not from the
        // list, so filling the list must not select anything.
        QCOMPARE(combo->currentIndex(), -1);
        QVERIFY(combo->currentText().startsWith(QStringLiteral("   ")));
    }

    void theShellGetsTheRecordsAnsiForm()
    {
        fixture_.load();
        const Form1& form = fixture_.form();
        // This test runs with an Arabic locale: every character of the tip is one byte.
        const QByteArray tip = QStringEncoder("windows-1256").encode(QString::fromUtf16(u"برنامج Navoreth"));
        // Both the add and the modify must carry the same complete record.
        for (const auto& call : shell_->notifyIcons) {
            const auto& bytes = call.bytes;
            // Six 32-bit fields fill bytes 0 to 23 and the tip fills 24 to 87, which gives the 88
            // stated in the first field.
            QCOMPARE(field(bytes, 0), 88);
            QCOMPARE(field(bytes, 4), form.hWnd());
            QCOMPARE(field(bytes, 8), 1);
            QCOMPARE(field(bytes, 12), 7);
            QCOMPARE(field(bytes, 16), 0x200);
            QCOMPARE(field(bytes, 20), form.iconHandle());
            QVERIFY(forms::HandleTable::instance().icon(form.iconHandle()).has_value());
            // Built with an explicit length because the tip holds a zero byte in the middle.
            const QByteArray sent(reinterpret_cast<const char*>(bytes.data()) + 24, 64);
            // The tip is 15 bytes, then one zero byte, then 64 - 15 - 1 = 48 spaces: the rest of
            // the field is padded with blanks, not zeros.
            QCOMPARE(sent, tip + QByteArray(1, '\0') + QByteArray(64 - tip.size() - 1, ' '));
        }
        // Back from the shell, the record holds what it was given.
        const auto& record = Module1::trayRecord;
        QCOMPARE(record.hWnd, form.hWnd());
        // The explicit 16 takes in the terminating zero, which a plain literal would drop from the
        // view.
        QCOMPARE(record.szTip.view().substr(0, 16), std::u16string_view(u"برنامج Navoreth\0", 16));
        // From index 16 on there is nothing but spaces, so the search finds no other character.
        QCOMPARE(record.szTip.view().find_first_not_of(u' ', 16), std::u16string_view::npos);
    }

    void aRefusingShellChangesNothing()
    {
        shell_->notifyIconResult = 0;
        fixture_.load();
        // The modify is still sent after the add was refused.
        QCOMPARE(shell_->notifyIcons.size(), 2u);
        QCOMPARE(atSkin_.size(), 1u);
        QCOMPARE(fixture_.combo1()->count(), 48);
        QVERIFY(fixture_.window()->isVisible());
        QVERIFY(!QApplication::activeModalWidget());
    }

    void trayActivityAndClosingSendNothingToTheShell()
    {
        fixture_.load();
        const auto owner = fixture_.form().hWnd();
        // Uses the message number 0x200 and the id 1 that the record gave the shell at offsets 16
        // and 8, as a tray icon would when the mouse moves over it or clicks it.
        for (const std::int32_t mouse : {0x200, 0x201, 0x202, 0x203, 0x204, 0x205})
            QVERIFY(forms::HandleTable::instance().postMessage(owner, 0x200, 1, mouse));
        // Posted messages are only delivered once the event loop runs, so the checks below would
        // prove nothing without this.
        QCoreApplication::processEvents();
        QCOMPARE(fixture_.combo1()->count(), 48);
        QVERIFY(fixture_.window()->isVisible() && !QApplication::activeModalWidget());
        fixture_.window()->close();
        QCoreApplication::processEvents();
        QCOMPARE(shell_->notifyIcons.size(), 2u);  // no delete, ever
    }
};

NAVORETH_FORMS_TEST_MAIN(TestForm1Startup)
#include "test_form1_startup.moc"
