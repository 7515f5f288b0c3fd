// Reading stored window descriptions strictly, and compiling editable ones
// into that stored form.

#include <compile.h>

#include <forms/description.h>
#include <forms/description_error.h>
#include <skin/label_state.h>

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds descriptions in memory and checks either the tree that comes out or the refusal, by
// message and line together. storedProbe wraps the lines a test varies in an otherwise valid form,
// so expected line numbers are found by counting from its fixed head. The refusal tests are
// tables: each _data slot fills rows, and Qt Test runs the slot of the same name once per row. The
// compile test passes the compiler's output back through readStoredForm, so writer and reader are
// held to the same stored form.
QByteArray windows1256(const QString& text) { return QStringEncoder("windows-1256").encode(text); }

// A stored description with one button, its texts in windows-1256.
QByteArray storedProbe(const QByteArray& buttonLines, const QByteArray& extraBlocks = {})
{
    return "Begin Form Probe\n"
           "   Caption = \"" + windows1256(QStringLiteral("مسبار")) + "\"\n"
           "   ClientWidth = 3000\n"
           "   ClientHeight = 1500\n"
           "   Begin CommandButton Command1\n" + buttonLines +
           "   End\n" + extraBlocks +
           "End\n";
}

const QByteArray kPlace = "      Left = 150\n      Top = 300\n      Width = 1200\n      Height = 375\n";

}  // namespace

class TestDescription : public QObject {
    Q_OBJECT
private slots:
    void readsTheStoredForm()
    {
        const QByteArray frx("\x01\x02\x03\x04", 4);
        // Covers what a careless reader would lose: the doubled space in the caption, the doubled
        // quotes that stand for one quote each, and a menu nested in a menu. The player block has
        // no Width or Height on purpose.
        const QByteArray stored = storedProbe(kPlace + "      Caption = \"" + windows1256(QStringLiteral("تشغيل  ـ \"\"x\"\"")) +
                                                  "\"\n      ToolTipText = \"tip\"\n      MousePointer = No\n"
                                                  "      BackColor = &H80000016&\n      ForeColor = &H00004000&\n",
                                              "   Begin ActiveX Player1\n      ProgId = \"Some.Control\"\n"
                                              "      Left = 0\n      Top = 600\n      State = frx 1 2\n   End\n"
                                              "   Begin Menu mnFile\n      Caption = \"" + windows1256(QStringLiteral("ملف")) + "\"\n"
                                              "      Begin Menu mnExit\n         Caption = \"x\"\n         Shortcut = \"Ctrl+E\"\n"
                                              "      End\n   End\n");
        const forms::FormDescription form = forms::readStoredForm(stored, frx, QStringLiteral("Probe.frm"));
        QCOMPARE(form.name, QStringLiteral("Probe"));
        QCOMPARE(form.caption, QStringLiteral("مسبار"));
        QCOMPARE(form.clientTwips, QSize(3000, 1500));
        // The form holds three blocks, but the menu is kept in form.menus, so only the button and
        // the player count as controls.
        QCOMPARE(form.controls.size(), 2u);
        const forms::ControlDescription& button = form.controls[0];
        QCOMPARE(button.caption, QStringLiteral("تشغيل  ـ \"x\""));
        QCOMPARE(button.placeTwips, QPoint(150, 300));
        QCOMPARE(button.sizeTwips, QSize(1200, 375));
        QCOMPARE(button.pointer, forms::MousePointer::No);
        // The top bit of &H80000016& sets the flag and leaves 0x16 as the value; &H00004000& has
        // that bit clear, so the whole number is kept as the colour.
        QCOMPARE(button.backColour, (forms::StoredColour{true, 0x16}));
        QCOMPARE(button.foreColour, (forms::StoredColour{false, 0x004000}));
        const forms::ControlDescription& player = form.controls[1];
        QCOMPARE(player.progId, std::string("Some.Control"));
        // A missing size is accepted for an ActiveX control and stays unset, rather than becoming
        // zero.
        QVERIFY(!player.sizeTwips);
        // "frx 1 2" means offset 1, length 2: of the companion's bytes 01 02 03 04 it takes 02 03.
        QCOMPARE(player.persistedState, QByteArray("\x02\x03", 2));
        QCOMPARE(form.menus.size(), 1u);
        QCOMPARE(form.menus[0].caption, QStringLiteral("ملف"));
        QCOMPARE(form.menus[0].items[0].shortcut, QKeySequence(QStringLiteral("Ctrl+E")));
    }

    void refusesABadDescription_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown control kind")
            << storedProbe(kPlace, "   Begin Buton Command2\n   End\n") << 11 << "unknown control kind 'Buton'";
        QTest::newRow("missing field") << storedProbe("      Left = 150\n      Top = 300\n      Width = 1200\n") << 5
                                       << "CommandButton Command1 lacks its Height";
        QTest::newRow("unknown property") << storedProbe(kPlace + "      Colour = 3\n") << 10
                                          << "CommandButton Command1 has no property Colour";
        QTest::newRow("text that does not decode") << storedProbe(kPlace + "      Caption = \"a\x01b\"\n") << 10
                                                   << "the text of Caption does not decode as windows-1256 text";
        QTest::newRow("button inside a button")
            << storedProbe(kPlace + "      Begin CommandButton Command2\n" + kPlace + "      End\n") << 10
            << "CommandButton Command1 cannot hold CommandButton Command2";
        QTest::newRow("menu inside a frame")
            << storedProbe(kPlace, "   Begin Frame Frame1\n" + kPlace + "      Begin Menu mnFile\n         Caption = \"x\"\n"
                                   "      End\n   End\n") << 16 << "a Menu stands in the Form or in another Menu";
        QTest::newRow("End without Begin") << QByteArray("' nothing\nEnd\n") << 2 << "'End' without a matching 'Begin'";
        QTest::newRow("a second top-level block") << storedProbe(kPlace, "End\n") << 12 << "nothing may follow the End";
        // The error points at the Begin that was left open, not at the end of the input.
        QTest::newRow("block never ended") << QByteArray("Begin Form Probe\n   ClientWidth = 1\n") << 1
                                           << "block Form Probe has no 'End'";
        QTest::newRow("name used twice")
            << storedProbe(kPlace, "   Begin CommandButton Command1\n" + kPlace + "   End\n") << 11
            << "the name Command1 is used twice (first on line 5)";
        QTest::newRow("tab index used twice")
            << storedProbe(kPlace + "      TabIndex = 1\n", "   Begin CommandButton Command2\n" + kPlace + "      TabIndex = 1\n   End\n")
            << 12 << "TabIndex 1 of Command2 is already Command1's";
        // Offset 2 plus length 9 ends at 11, beyond the four companion bytes that
        // refusesABadDescription passes.
        QTest::newRow("state beyond the companion")
            << storedProbe(kPlace, "   Begin ActiveX Player1\n      ProgId = \"P\"\n      Left = 0\n      Top = 0\n"
                                   "      State = frx 2 9\n   End\n") << 15 << "State runs past the end of the binary companion";
        // The last character is the letter O, not a zero.
        QTest::newRow("number running into a word") << storedProbe("      Left = 15O\n") << 6 << "a number runs into a word";
        QTest::newRow("text not closed") << storedProbe(kPlace + "      Caption = \"open\n") << 10
                                         << "a quoted text is not closed on its line";
        QTest::newRow("not one key") << storedProbe(kPlace, "   Begin Menu mnFile\n      Caption = \"x\"\n"
                                                            "      Shortcut = \"Ctrl+Nope\"\n   End\n")
                                     << 13 << "Shortcut \"Ctrl+Nope\" is not one key";
        QTest::newRow("not a form") << QByteArray("Begin Frame Frame1\nEnd\n") << 1 << "a description begins with 'Begin Form <Name>'";
    }

    void refusesABadDescription()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, line);
        QFETCH(QString, message);
        // Only DescriptionError is caught; an exception of another type leaves the slot and does
        // not pass for a refusal. QFAIL covers the case where nothing is thrown.
        try {
            forms::readStoredForm(stored, QByteArray("\x01\x02\x03\x04", 4), QStringLiteral("Probe.frm"));
            QFAIL("the description was read");
        } catch (const forms::DescriptionError& error) {
            QVERIFY2(error.message().contains(message), qPrintable(error.message()));
            QCOMPARE(error.line(), line);
            // what() has to carry the file name given to the reader and the same line as line(),
            // in the form "Probe.frm:11: ".
            QVERIFY(QString::fromUtf8(error.what()).startsWith(QStringLiteral("Probe.frm:%1: ").arg(line)));
        }
    }

    void compilesTextsStatesAndFiles()
    {
        QTemporaryDir resources;
        QVERIFY(resources.isValid());
        QVERIFY(QDir(resources.path()).mkpath(QStringLiteral("skin")));
        QFile skinFile(resources.filePath(QStringLiteral("skin/Test.skin")));
        QVERIFY(skinFile.open(QIODevice::WriteOnly) && skinFile.write("SKIN") == 4);
        // Closing flushes the buffered bytes to disk, so the compiler, which opens the file by its
        // path, finds all four.
        skinFile.close();

        // The source is UTF-8 and uses what only the editable form offers here: a comment after a
        // value, a LabelState block, a State given as hex or as a file, and an underscore that
        // continues a line.
        const QByteArray source = QStringLiteral(
            "' comment\n"
            "Begin Form Probe\n"
            "   Caption = \"نافذة\"  ' the title\n"
            "   ClientWidth = 3000\n"
            "   ClientHeight = 1500\n"
            "   Begin ActiveX Label1\n"
            "      ProgId = \"ACTIVESKINLibCtl.SkinLabel\"\n"
            "      Left = 0\n"
            "      Top = 0\n"
            "      Width = 900\n"
            "      Height = 255\n"
            "      Begin LabelState\n"
            "         Caption = \"حدد الدعاء\"\n"
            "         FontName = \"MS Sans Serif\"\n"
            "         FontSize = 8.25\n"
            "         Charset = 178\n"
            "         Weight = 400\n"
            "         Setting1 = 1\n"
            "         Setting2 = 0\n"
            "      End\n"
            "   End\n"
            "   Begin ActiveX Player1\n"
            "      ProgId = \"P\"\n"
            "      Left = 0\n"
            "      Top = 300\n"
            "      State = hex \"2143 3412\" _\n"
            "                  \"0800\"\n"
            "   End\n"
            "   Begin ActiveX Skin1\n"
            "      ProgId = \"S\"\n"
            "      Left = 0\n"
            "      Top = 600\n"
            "      State = file \"skin/Test.skin\"\n"
            "   End\n"
            "End\n").toUtf8();
        // The resources path is the root against which "skin/Test.skin" is resolved.
        const auto compiled = form_compiler::compile(source, QStringLiteral("Probe.frm.txt"), resources.path(), QStringLiteral("Probe.frx"));
        // The search text includes the quotes, so it matches the whole caption re-encoded from
        // UTF-8 to windows-1256.
        QVERIFY(compiled.frm.contains(windows1256(QStringLiteral("\"نافذة\""))));
        QVERIFY(!compiled.frm.contains("comment"));
        // Of the three states only Skin1's comes from disk; the other two are built from the
        // source itself.
        QCOMPARE(compiled.filesRead.size(), 1);

        const forms::FormDescription form = forms::readStoredForm(compiled.frm, compiled.frx, QStringLiteral("Probe.frm"));
        QCOMPARE(form.caption, QStringLiteral("نافذة"));
        // The LabelState block has become plain persisted bytes by now, so the skin library's own
        // decoder shows whether they were laid out correctly.
        const auto label = skin::decodeLabelState(form.control(QStringLiteral("Label1"))->persistedState);
        QVERIFY(label);
        QCOMPARE(label->caption, QStringLiteral("حدد الدعاء"));
        // The font size is held in hundredths, so 8.25 becomes 825. The three flags do not appear
        // in the source and come out false.
        QCOMPARE(label->font, (skin::LabelFont{QStringLiteral("MS Sans Serif"), 825, 178, 400, false, false, false}));
        QCOMPARE(label->setting1, 1u);
        QCOMPARE(label->setting2, 0u);
        // Spaces inside the hex text are ignored and the continued piece is appended: "2143 3412"
        // and "0800" give the six bytes 21 43 34 12 08 00.
        QCOMPARE(form.control(QStringLiteral("Player1"))->persistedState, QByteArray::fromHex("214334120800"));
        QCOMPARE(form.control(QStringLiteral("Skin1"))->persistedState, QByteArray("SKIN"));
    }

    void compilerRefuses_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");
        // 0xD8 opens a two-byte UTF-8 sequence, but the closing quote follows it instead of a
        // continuation byte.
        QTest::newRow("not UTF-8") << QByteArray("   Caption = \"\xD8\"\n") << 2 << "a text is not valid UTF-8";
        QTest::newRow("not in windows-1256") << QStringLiteral("   Caption = \"گ ی 😀\"\n").toUtf8() << 2
                                             << "cannot be stored in windows-1256";
        QTest::newRow("odd hex") << QByteArray("   Icon = hex \"ABC\"\n") << 2 << "an odd number of hexadecimal digits";
        // The path climbs out of the folder; the next row stays inside it but names a file that
        // does not exist, so the two refusals are told apart.
        QTest::newRow("file outside the resources") << QByteArray("   Icon = file \"../secret\"\n") << 2
                                                    << "must be a path inside the resources folder";
        QTest::newRow("file not there") << QByteArray("   Icon = file \"picture/none-such.ico\"\n") << 2
                                        << "cannot read";
        // What the runtime would refuse is found at the editable line.
        QTest::newRow("runtime rule") << QByteArray("   ' note\n\n   Begin Buton B1\n   End\n") << 4
                                      << "unknown control kind 'Buton'";
    }

    void compilerRefuses()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, line);
        QFETCH(QString, message);
        const QByteArray source = "Begin Form Probe\n" + body + "   ClientWidth = 1\n   ClientHeight = 1\nEnd\n";
        try {
            // The temporary folder serves as the resources root, so "picture/none-such.ico" must
            // not exist below it.
            form_compiler::compile(source, QStringLiteral("Probe.frm.txt"), QDir::tempPath(), QStringLiteral("Probe.frx"));
            QFAIL("the description was compiled");
        } catch (const forms::DescriptionError& error) {
            QVERIFY2(error.message().contains(message), qPrintable(error.message()));
            QCOMPARE(error.line(), line);
        }
    }
};

// Creates only a QCoreApplication, so these tests run without a display and must not create
// widgets.
QTEST_GUILESS_MAIN(TestDescription)
#include "test_description.moc"
