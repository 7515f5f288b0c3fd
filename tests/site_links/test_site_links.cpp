/*
 * Checks the links to the sites: an address is the root of a host name fixed at build time, and
 * opening a site makes one call to the shell. The addresses are compared as text. The opens run
 * against a recording shell32 library loaded from a test folder, whose list of calls is cleared,
 * filled by three opens and then read back.
 */
#include <site_links.h>

#include <declare/system_loader.h>
#include <module1.h>
#include <navoreth/build_values.h>
#include <recording_shell32.h>

#include <QTest>

using site_links::Site;

class TestSiteLinks : public QObject {
    Q_OBJECT
private slots:
    void addressesAreHostRoots_data()
    {
        // The site travels as an int, which a test data column can hold without registering the
        // enum, and is cast back in the test.
        QTest::addColumn<int>("site");
        QTest::addColumn<QString>("expected");
        QTest::newRow("official") << int(Site::Official)
                                  << QStringLiteral("http://%1/").arg(build_values::siteOfficialHost);
        QTest::newRow("library") << int(Site::Library) << QStringLiteral("http://%1/").arg(build_values::siteLibraryHost);
        QTest::newRow("seminary") << int(Site::Seminary)
                                  << QStringLiteral("http://%1/").arg(build_values::siteSeminaryHost);
    }

    void addressesAreHostRoots()
    {
        QFETCH(int, site);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdU16String(site_links::address(Site(site))), expected);
    }

    void eachOpenIsOneShellCallWithNullExtras()
    {
        declare::SystemLoader loader({RECORDING_SHELL32_FOLDER});
        Module1::TestDeclarations declarations(loader);
        auto& shell = doubles::recordingShell32At(RECORDING_SHELL32_FOLDER "/libshell32.so");
        // Starts from an empty list, so the count of 3 below covers just these opens.
        shell.shellExecutes.clear();
        shell.shellExecuteResult = 2;  // the shell failing changes nothing for the caller
        site_links::open(0x1234, Site::Official);
        site_links::open(0x5678, Site::Official);
        site_links::open(0x1234, Site::Seminary);
        QCOMPARE(shell.shellExecutes.size(), 3u);
        const std::string official = "http://" + std::string(build_values::siteOfficialHost) + "/";
        for (const auto& call : shell.shellExecutes) {
            QCOMPARE(call.operation, std::optional<std::string>("open"));
            QVERIFY(!call.parameters && !call.directory);  // null pointers, not empty strings
            // 1 is the value of SW_SHOWNORMAL.
            QCOMPARE(call.showCommand, 1);
        }
        QCOMPARE(shell.shellExecutes[0].hwnd, 0x1234);
        QCOMPARE(shell.shellExecutes[1].hwnd, 0x5678);
        QCOMPARE(shell.shellExecutes[0].file, std::optional<std::string>(official));
        // The same site opened from two owner windows gives the same address; only the window
        // handle differs.
        QCOMPARE(shell.shellExecutes[1].file, shell.shellExecutes[0].file);
        QCOMPARE(shell.shellExecutes[2].file,
                 std::optional<std::string>("http://" + std::string(build_values::siteSeminaryHost) + "/"));
    }
};

QTEST_GUILESS_MAIN(TestSiteLinks)
#include "test_site_links.moc"
