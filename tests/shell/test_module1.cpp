/*
 * Checks the declared routines Shell_NotifyIconA and ShellExecuteA: what reaches the library, what
 * comes back, when each routine is bound and which error a failed binding raises. Calls go through
 * a loader, which may lead to the real shell library, a recording one, a partial one or an empty
 * folder. The recording library keeps the calls it receives, and the tests read them through the
 * shell pointer. That pointer is set once in initTestCase, and init() empties the records before
 * each test and each data row.
 */
#include <counting_loader.h>
#include <recording_shell32.h>

#include "start_up_record.h"

#include <module1.h>

#include <automation/runtime_error.h>
#include <codepage/ansi_code_page.h>
#include <declare/system_loader.h>

#include <QTemporaryDir>
#include <QTest>

#include <cstring>

using namespace std::literals;

Q_DECLARE_METATYPE(std::u16string)
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(declare::Loader*)

namespace {

constexpr std::int32_t kOwner = 0x00010004;
constexpr std::int32_t kIcon = 0x00010008;
using testing::kStartUpTip;

// The tip field as an assignment leaves it: text, then spaces to 64.
std::u16string tipField(std::u16string_view text)
{
    declare::FixedString<64> field;
    field = text;
    return std::u16string(field.view());
}

// Builds the expected tip bytes the way the field is padded, with spaces and not NULs. Input
// longer than 64 bytes would be cut.
std::string spacedTo64(std::string bytes)
{
    bytes.resize(64, ' ');
    return bytes;
}

template <typename String>
String repeated(const String& part, int times)
{
    String result;
    for (int i = 0; i < times; ++i)
        result += part;
    return result;
}

// Copies with memcpy because the byte array promises no alignment for a 32-bit read. The value
// comes out right only on a little-endian machine.
std::int32_t fieldAt(const std::array<unsigned char, 88>& bytes, std::size_t offset)
{
    std::int32_t value;  // little-endian, as the shell reads it
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// Chooses the expected column: 1256 takes the Arabic one, and anything else is compared with the
// UTF-8 one.
bool onArabicSystem() { return codepage::AnsiCodePage::system().number() == 1256; }

// This is the folder that recordingLoader searches, so the records read by the tests belong to the
// library that the calls go into.
const std::string kRecordingModule = RECORDING_SHELL32_FOLDER "/libshell32.so";

}  // namespace

class TestModule1 : public QObject {
    Q_OBJECT

    declare::SystemLoader recordingLoader{{RECORDING_SHELL32_FOLDER}};
    doubles::RecordingShell32* shell = nullptr;

private slots:
    // Before anything else has touched it.
    void trayRecordIsZeroUntilFilled()
    {
        // Six 4-byte fields make 24 bytes, and 64 UTF-16 units make 128, together 152. The ANSI
        // form has one byte for each tip position, 24 + 64 = 88, which is what cbSize states.
        static_assert(sizeof(Module1::trayRecord) == 152);
        QVERIFY(Module1::trayRecord == Module1::NOTIFYICONDATA{});
        QVERIFY(Module1::trayRecord.szTip.view() == std::u16string(64, u'\0'));
    }

    void initTestCase()
    {
        // The run must name its code page in the environment, since the expected bytes depend on
        // it. An unset variable reads as 0 and fails here.
        QCOMPARE(codepage::AnsiCodePage::system().number(), qEnvironmentVariableIntValue("EXPECTED_ANSI_CODE_PAGE"));
        shell = &doubles::recordingShell32At(kRecordingModule);
    }

    // Clears both the recorded calls and the prepared results; otherwise the checks for exactly
    // one call would count those of earlier rows.
    void init() { *shell = {}; }

    void tipAssignmentPadsWithSpaces()
    {
        Module1::NOTIFYICONDATA record;
        record.szTip = kStartUpTip;
        // The NUL is kept as an ordinary character, and the padding follows it: 16 + 48 = 64.
        QVERIFY(record.szTip.view() == u"برنامج Navoreth\0"s + std::u16string(48, u' '));
    }

    // What the shell receives, byte for byte, and what the record holds
    // after the call, on this system's code page.
    void notifyIconAnsiForm_data()
    {
        QTest::addColumn<std::u16string>("tip");
        QTest::addColumn<std::string>("bytes1256");
        QTest::addColumn<std::string>("bytesUtf8");
        QTest::addColumn<std::u16string>("after1256");
        QTest::addColumn<std::u16string>("afterUtf8");

        const std::string arabic1256 = "\xC8\xD1\xE4\xC7\xE3\xCC";
        const std::string arabicUtf8 = "\xD8\xA8\xD8\xB1\xD9\x86\xD8\xA7\xD9\x85\xD8\xAC";
        const std::u16string startUp = tipField(kStartUpTip);
        QTest::newRow("start-up tip: text, one NUL, spaces")
            << startUp << spacedTo64(arabic1256 + " Navoreth" + '\0') << spacedTo64(arabicUtf8 + " Navoreth" + '\0')
            << startUp << startUp;

        // The literal is split after the escape because b is a hexadecimal digit and would be read
        // as part of it.
        const std::u16string outside = tipField(u"a\xD800" u"b\0"sv);
        // The record is filled again from the converted bytes, so the lone surrogate comes back as
        // a question mark.
        const std::u16string questioned = tipField(u"a?b\0"sv);
        QTest::newRow("a character no code page holds")
            << outside << spacedTo64("a?b"s + '\0') << spacedTo64("a?b"s + '\0') << questioned << questioned;

        // 81 bytes in UTF-8: cut after the last whole letter, leaving the
        // last byte as the zeroed buffer had it.
        const std::u16string longTip = tipField(u"N" + repeated(u"ب"s, 40) + u'\0');
        // In 1256 the text takes 1 + 40 + 1 = 42 bytes and fits. In UTF-8, N and 31 letters take 1
        // + 62 = 63 bytes, and a further letter would need two more. Decoding gives 33 characters
        // with the NUL, and spaces fill the field up to 64.
        QTest::newRow("longer than 64 bytes in UTF-8")
            << longTip << spacedTo64("N" + repeated("\xC8"s, 40) + '\0') << "N" + repeated("\xD8\xA8"s, 31) + '\0'
            << longTip << tipField(u"N" + repeated(u"ب"s, 31) + u'\0');
    }

    void notifyIconAnsiForm()
    {
        QFETCH(std::u16string, tip);
        QFETCH(std::string, bytes1256);
        QFETCH(std::string, bytesUtf8);
        QFETCH(std::u16string, after1256);
        QFETCH(std::u16string, afterUtf8);
        // While this object lives, the free functions in Module1 go to the recording library.
        Module1::TestDeclarations declarations(recordingLoader);
        Module1::NOTIFYICONDATA& record = Module1::trayRecord;
        record = testing::startUpRecord(kOwner, kIcon, tip);
        QCOMPARE(record.szTip.view().size(), 64u);

        shell->notifyIconResult = 0;  // refused: the record goes back all the same
        QCOMPARE(Module1::Shell_NotifyIconA(Module1::NIM_ADD, record), 0);

        QCOMPARE(shell->notifyIcons.size(), 1u);
        const auto& call = shell->notifyIcons.front();
        QCOMPARE(call.message, Module1::NIM_ADD);
        QCOMPARE(fieldAt(call.bytes, 0), 88);
        QCOMPARE(fieldAt(call.bytes, 4), kOwner);
        QCOMPARE(fieldAt(call.bytes, 8), 1);
        // The flags for message, icon and tip together make 7.
        QCOMPARE(fieldAt(call.bytes, 12), 7);
        QCOMPARE(fieldAt(call.bytes, 16), 0x200);
        QCOMPARE(fieldAt(call.bytes, 20), kIcon);
        // The tip follows six 4-byte fields, so it starts at byte 24 and ends at 88.
        const std::string tipBytes(reinterpret_cast<const char*>(call.bytes.data()) + 24, 64);
        QCOMPARE(tipBytes, onArabicSystem() ? bytes1256 : bytesUtf8);

        QVERIFY(record == testing::startUpRecord(kOwner, kIcon, onArabicSystem() ? after1256 : afterUtf8));
        // The global record outlives the row, so it is put back to zero.
        record = {};
    }

    void bindsEachRoutineAtItsOwnFirstCall_data()
    {
        QTest::addColumn<declare::Loader*>("loader");
        // The cast makes the value's type exactly that of the column; a SystemLoader pointer would
        // be a different metatype.
        QTest::newRow("our shell library") << static_cast<declare::Loader*>(&declare::SystemLoader::standard());
        QTest::newRow("recording shell library") << static_cast<declare::Loader*>(&recordingLoader);
    }

    void bindsEachRoutineAtItsOwnFirstCall()
    {
        QFETCH(declare::Loader*, loader);
        doubles::CountingLoader counting(*loader);
        Module1::Declarations declarations(counting);
        QVERIFY(!declarations.isShell_NotifyIconABound());
        QVERIFY(!declarations.isShellExecuteABound());

        Module1::NOTIFYICONDATA record;
        record.cbSize = 88;
        declarations.Shell_NotifyIconA(Module1::NIM_MODIFY, record);
        declarations.Shell_NotifyIconA(Module1::NIM_MODIFY, record);
        // Two calls but one binding: the routine is looked up at the first call and kept. The
        // other routine has not been asked for yet.
        QCOMPARE(counting.bindings, (std::map<std::string, int>{{"Shell_NotifyIconA", 1}}));
        QVERIFY(declarations.isShell_NotifyIconABound());
        QVERIFY(!declarations.isShellExecuteABound());

        // A verb our library has no handler for, so nothing is opened.
        for (int call = 0; call < 3; ++call)
            declarations.ShellExecuteA(kOwner, u"print", u"http://www.navoreth.invalid/", nullptr, nullptr,
                                       Module1::SW_SHOWNORMAL);
        // Three more calls add one binding for ShellExecuteA and leave the earlier count at 1.
        QCOMPARE(counting.bindings, (std::map<std::string, int>{{"Shell_NotifyIconA", 1}, {"ShellExecuteA", 1}}));
        QVERIFY(declarations.isShellExecuteABound());
    }

    void missingLibraryIsRunTimeError()
    {
        QTemporaryDir empty;
        // The only folder to search is empty, so the library can't be found.
        declare::SystemLoader nowhere({empty.path().toStdString()});
        doubles::CountingLoader counting(nowhere);
        Module1::Declarations declarations(counting);
        Module1::NOTIFYICONDATA record;
        for (int attempt = 1; attempt <= 2; ++attempt) {
            try {
                declarations.ShellExecuteA(kOwner, u"open", u"http://www.navoreth.invalid/", nullptr, nullptr,
                                           Module1::SW_SHOWNORMAL);
                QFAIL("bound a routine of a library that is not there");
            } catch (const automation::RuntimeError& error) {
                // The low word 0x35 is 53, the error for the missing library; a missing routine
                // gives 0x1C5, or 453, in the next test.
                QCOMPARE(static_cast<std::uint32_t>(error.status()), 0x800A0035u);
                QVERIFY(error.description().find("shell32.dll") != std::string::npos);
            }
            // The other routine fails in the same way, as both are declared in the same library.
            QVERIFY_THROWS_EXCEPTION(automation::RuntimeError,
                                     declarations.Shell_NotifyIconA(Module1::NIM_ADD, record));
        }
        // Nothing was bound, so every call tried again.
        QCOMPARE(counting.count("ShellExecuteA"), 2);
        QVERIFY(!declarations.isShellExecuteABound());
    }

    void missingRoutineIsRunTimeError()
    {
        // This library has ShellExecuteA, which returns 42, but no Shell_NotifyIconA.
        declare::SystemLoader partial({PARTIAL_SHELL32_FOLDER});
        Module1::Declarations declarations(partial);
        Module1::NOTIFYICONDATA record;
        try {
            declarations.Shell_NotifyIconA(Module1::NIM_ADD, record);
            QFAIL("bound a routine the library lacks");
        } catch (const automation::RuntimeError& error) {
            QCOMPARE(static_cast<std::uint32_t>(error.status()), 0x800A01C5u);
            QVERIFY(error.description().find("Shell_NotifyIconA") != std::string::npos);
        }
        // The other routine is bound on its own.
        QCOMPARE(declarations.ShellExecuteA(kOwner, u"open", u"http://www.navoreth.invalid/", nullptr, nullptr,
                                            Module1::SW_SHOWNORMAL),
                 42);
    }

    void shellExecuteArguments_data()
    {
        QTest::addColumn<bool>("absent");
        QTest::newRow("no parameters, no directory: null pointers") << true;
        QTest::newRow("empty strings stay strings") << false;
    }

    void shellExecuteArguments()
    {
        QFETCH(bool, absent);
        Module1::TestDeclarations declarations(recordingLoader);
        shell->shellExecuteResult = 2;
        // A null pointer and an empty string are different arguments to the shell, and the
        // conversion to ANSI must keep them apart.
        const declare::NullableString none = absent ? declare::NullableString(nullptr) : declare::NullableString(u"");
        QCOMPARE(Module1::ShellExecuteA(kOwner, u"open", u"http://www.navoreth.invalid/", none, none,
                                        Module1::SW_SHOWNORMAL),
                 2);
        QCOMPARE(shell->shellExecutes.size(), 1u);
        const auto& call = shell->shellExecutes.front();
        QCOMPARE(call.hwnd, kOwner);
        QCOMPARE(call.operation, std::optional("open"s));
        QCOMPARE(call.file, std::optional("http://www.navoreth.invalid/"s));
        // The recording library notes a null pointer as an empty optional and an empty string as
        // an optional holding one.
        const std::optional<std::string> expected = absent ? std::nullopt : std::optional(""s);
        QCOMPARE(call.parameters, expected);
        QCOMPARE(call.directory, expected);
        QCOMPARE(call.showCommand, 1);
    }
};

QTEST_GUILESS_MAIN(TestModule1)
#include "test_module1.moc"
