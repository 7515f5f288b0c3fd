// The player's parts that need no stream: its persisted state, which
// addresses it opens, metafile reading, error mapping and the panel's words.

#include <player/bus_error.h>
#include <player/metafile.h>
#include <player/persisted_state.h>
#include <player/player_panel.h>
#include <player/plugin_packages.h>
#include <player/stream_address.h>

#include <gst/gst.h>

#include <QTest>
#include <QtEndian>

using player::BusError;
using player::ErrorDomain;
using player::Failure;
using player::PlaybackError;

// Lets addColumn and QFETCH carry these types through QVariant.
Q_DECLARE_METATYPE(player::Failure)
Q_DECLARE_METATYPE(player::PlayerStatus)

namespace {

constexpr QSize kPlace(289, 65);  // RealAudio1's place on Form1, in pixels at 96 dpi

// Works on its own copy, so the caller's bytes stay as they were. The four bytes from offset must
// lie inside the array, as nothing checks it.
QByteArray withWord(QByteArray bytes, int offset, quint32 value)
{
    qToLittleEndian(value, bytes.data() + offset);
    return bytes;
}

// As strings the addresses compare directly with the expected lists, and a mismatch prints
// readably.
QStringList urls(const std::vector<QUrl>& addresses)
{
    QStringList list;
    for (const QUrl& url : addresses)
        list << url.toString();
    return list;
}

}  // namespace

// The tests share no state and each calls the player's plain functions directly, so they can run
// alone or in any order.
class TestPlayerParts : public QObject {
    Q_OBJECT
private slots:
    // Pins the layout byte by byte before reading it back, because a writer and reader that were
    // wrong in the same way would still agree with each other.
    void storedStateIsTheNinetyOneBytesOfTheForm()
    {
        const QByteArray state = player::writePersistedState(kPlace);
        QCOMPARE(state.size(), 91);
        // The place's width, 289 pixels, in hundredths of a millimetre: 289 × 15 = 4335 twips, and
        // 4335 × 2540 / 1440 = 7646.46. The height follows the same way, from 65 to 1720.
        QCOMPARE(qFromLittleEndian<quint32>(state.constData() + 8), 7646u);
        QCOMPARE(qFromLittleEndian<quint32>(state.constData() + 12), 1720u);
        QCOMPARE(qFromLittleEndian<quint32>(state.constData() + 16), 12345679u);
        // The colour is text and fills the end of the state: offset 84 plus seven characters makes
        // the 91 bytes.
        QCOMPARE(state.mid(84), QByteArray("#000000"));
        const player::PersistedState read = player::readPersistedState(state, kPlace);
        QCOMPARE(read.himetric, QSize(7646, 1720));
        QCOMPARE(read.background, QColor(Qt::black));
    }

    // Each row spoils a single thing in a state that is otherwise good, so a refusal can only come
    // from that.
    void refusesAStateThatIsNotItsOwn_data()
    {
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<QSize>("place");
        const QByteArray good = player::writePersistedState(kPlace);
        QTest::newRow("empty") << QByteArray() << kPlace;
        // Ends before the colour text at offset 84 begins; the next row loses just its last
        // character.
        QTest::newRow("short") << good.left(80) << kPlace;
        QTest::newRow("text cut off") << good.left(90) << kPlace;
        QTest::newRow("wrong mark") << withWord(good, 0, 0x43211234) << kPlace;
        // One unit too many is enough: the stored size must match the place exactly, with no
        // tolerance.
        QTest::newRow("width of another place") << withWord(good, 8, 7647) << kPlace;
        QTest::newRow("height of another place") << withWord(good, 12, 1719) << kPlace;
        // The state is untouched, but 290 pixels come to 4350 twips, or 7673 after rounding, and
        // the state says 7646.
        QTest::newRow("placed elsewhere in another size") << good << QSize(290, 65);
        // The length is right and only the last digit is not hexadecimal, so the colour must be
        // parsed and not merely measured.
        QTest::newRow("no colour") << player::writePersistedState(kPlace, "#00000g") << kPlace;
    }

    void refusesAStateThatIsNotItsOwn()
    {
        QFETCH(QByteArray, state);
        QFETCH(QSize, place);
        // Only PersistedStateError counts; another kind of exception fails the row.
        QVERIFY_THROWS_EXCEPTION(player::PersistedStateError, player::readPersistedState(state, place));
    }

    // A pixel is 15 twips at 96 dpi (1440 / 96), and a twip is 2540 / 1440 of a unit. The second
    // row tells rounding from cutting off, which would give 1719.
    void himetricRoundsTwipsToTheNearestUnit_data()
    {
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("himetric");
        QTest::newRow("4335 twips") << 289 << 7646;  // 7646.46
        QTest::newRow("975 twips") << 65 << 1720;    // 1719.79
        QTest::newRow("one pixel") << 1 << 26;       // 26.46
    }

    void himetricRoundsTwipsToTheNearestUnit()
    {
        QFETCH(int, pixels);
        QFETCH(int, himetric);
        QCOMPARE(player::himetricFromPixels(pixels), himetric);
    }

    // In the rows that open, Failure::Other only fills the column; it is not compared.
    void opensOnlyNetworkStreams_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("opened");  // empty when refused
        QTest::addColumn<Failure>("failure");
        QTest::newRow("http") << "http://a.invalid/x/1.ram" << "http://a.invalid/x/1.ram" << Failure::Other;
        QTest::newRow("http keeps its query") << "http://a.invalid/1.rm?x=1" << "http://a.invalid/1.rm?x=1" << Failure::Other;
        // Spaces and a carriage return around the address are trimmed, as they may cling to a line
        // taken from a file.
        QTest::newRow("https, trimmed") << "  https://a.invalid/1.rm \r" << "https://a.invalid/1.rm" << Failure::Other;
        // The query is dropped for rtsp, whereas the http row above keeps its own.
        QTest::newRow("rtsp drops parameters") << "rtsp://a.invalid/1.rm?start=3" << "rtsp://a.invalid/1.rm" << Failure::Other;
        // Only the scheme changes and the query goes; host, port and path are carried over.
        QTest::newRow("pnm becomes rtsp") << "pnm://a.invalid:7070/d/1.rm?title=x" << "rtsp://a.invalid:7070/d/1.rm" << Failure::Other;
        QTest::newRow("PNM in capitals") << "PNM://a.invalid/1.rm" << "rtsp://a.invalid/1.rm" << Failure::Other;
        QTest::newRow("file") << "file:///etc/passwd" << "" << Failure::RefusedAddress;
        QTest::newRow("ftp") << "ftp://a.invalid/1.rm" << "" << Failure::RefusedAddress;
        QTest::newRow("script") << "javascript:alert(1)" << "" << Failure::RefusedAddress;
        // Without a scheme there is nothing to refuse by name, so this counts as malformed. The
        // three rows above have a well-formed scheme that is not allowed.
        QTest::newRow("no scheme") << "/etc/passwd" << "" << Failure::MalformedAddress;
        QTest::newRow("no host") << "http:///1.rm" << "" << Failure::MalformedAddress;
        // Trimming leaves nothing, which counts as no source at all and not as a malformed
        // address.
        QTest::newRow("empty") << "   " << "" << Failure::NoSource;
    }

    void opensOnlyNetworkStreams()
    {
        QFETCH(QString, address);
        QFETCH(QString, opened);
        QFETCH(Failure, failure);
        const player::AddressCheck check = player::checkAddress(address);
        QCOMPARE(check.url.toString(), opened);
        // An address is either opened or has an error, never both and never neither.
        QCOMPARE(check.error.has_value(), opened.isEmpty());
        if (check.error)
            QCOMPARE(check.error->failure, failure);
    }

    // The refused column lists the schemes of the entries left out, in the order met. A refused
    // entry does not stop the reading of those after it.
    void readsAMetafileLineByLine_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<QStringList>("refused");
        QTest::newRow("one address") << QByteArray("http://a.invalid/1.rm\n") << QStringList{"http://a.invalid/1.rm"} << QStringList{};
        // A # hides the whole line even when an address follows it, and the last line counts
        // although no line end closes it.
        QTest::newRow("comments, blanks, CRLF, spaces")
            << QByteArray("# list\r\n\r\n  http://a.invalid/1.rm  \r\n#http://a.invalid/2.rm\r\nhttp://a.invalid/3.rm")
            << QStringList{"http://a.invalid/1.rm", "http://a.invalid/3.rm"} << QStringList{};
        // Whatever follows the stop line is ignored, even a valid address.
        QTest::newRow("stop line ends the list")
            << QByteArray("http://a.invalid/1.rm\n--stop--\nhttp://a.invalid/2.rm\n")
            << QStringList{"http://a.invalid/1.rm"} << QStringList{};
        QTest::newRow("pnm and rtsp lose their parameters")
            << QByteArray("pnm://a.invalid/1.rm?t=1\nrtsp://a.invalid/2.rm?t=2\n")
            << QStringList{"rtsp://a.invalid/1.rm", "rtsp://a.invalid/2.rm"} << QStringList{};
        QTest::newRow("refused schemes are left out")
            << QByteArray("file:///etc/passwd\nhttp://a.invalid/1.rm\nsmb://a.invalid/x\n")
            << QStringList{"http://a.invalid/1.rm"} << QStringList{"file", "smb"};
        // A lone carriage return ends a line too; otherwise both addresses would run together into
        // one.
        QTest::newRow("old Mac line ends") << QByteArray("http://a.invalid/1.rm\rhttp://a.invalid/2.rm\r")
                                           << QStringList{"http://a.invalid/1.rm", "http://a.invalid/2.rm"} << QStringList{};
        QTest::newRow("nothing") << QByteArray("\n# only a comment\n") << QStringList{} << QStringList{};
    }

    void readsAMetafileLineByLine()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, addresses);
        QFETCH(QStringList, refused);
        const player::Metafile metafile = player::readMetafile(text);
        QCOMPARE(urls(metafile.addresses), addresses);
        QCOMPARE(metafile.refusedSchemes, refused);
    }

    // Case does not matter in the file extension or in the content type, and parameters after the
    // semicolon are ignored. The RealMedia type itself is a stream, not a list, and must not be
    // taken for one.
    void knowsAMetafileByItsNameOrType()
    {
        QVERIFY(player::isMetafilePath(QUrl("http://a.invalid/x/7.RAM")));
        QVERIFY(!player::isMetafilePath(QUrl("http://a.invalid/x/7.rm")));
        QVERIFY(player::isMetafileContentType("audio/x-pn-realaudio"));
        QVERIFY(player::isMetafileContentType("Audio/VND.RN-RealAudio; charset=ascii"));
        QVERIFY(!player::isMetafileContentType("application/vnd.rn-realmedia"));
        QVERIFY(!player::isMetafileContentType(""));
    }

    // Shows which fact decides when several are present: the HTTP status can outweigh the code,
    // and an error from the sink is set apart from one of the stream.
    void mapsErrorsByDomainCodeAndStatus_data()
    {
        QTest::addColumn<int>("domain");
        QTest::addColumn<int>("code");
        QTest::addColumn<unsigned>("httpStatus");
        QTest::addColumn<bool>("fromSink");
        QTest::addColumn<QString>("missingPackage");
        QTest::addColumn<Failure>("failure");
        // The columns are plain integers, so the domains are converted here and turned back into
        // ErrorDomain in the test.
        const int resource = int(ErrorDomain::Resource), stream = int(ErrorDomain::Stream), core = int(ErrorDomain::Core);
        QTest::newRow("404") << resource << int(GST_RESOURCE_ERROR_NOT_FOUND) << 404u << false << "" << Failure::NotFound;
        QTest::newRow("403") << resource << int(GST_RESOURCE_ERROR_NOT_AUTHORIZED) << 403u << false << "" << Failure::AccessDenied;
        QTest::newRow("503") << resource << int(GST_RESOURCE_ERROR_READ) << 503u << false << "" << Failure::ServerError;
        // Carries the same domain and code as the 404 row; only the status separates a missing
        // recording from an unknown host.
        QTest::newRow("name not resolved") << resource << int(GST_RESOURCE_ERROR_NOT_FOUND) << 2u << false << "" << Failure::HostNotFound;
        QTest::newRow("connection refused") << resource << int(GST_RESOURCE_ERROR_OPEN_READ) << 4u << false << "" << Failure::ConnectionRefused;
        QTest::newRow("connection lost") << resource << int(GST_RESOURCE_ERROR_READ) << 7u << false << "" << Failure::Stalled;
        // With a status of 0 there is no HTTP answer to go by, so the error code alone decides.
        QTest::newRow("rtsp refused") << resource << int(GST_RESOURCE_ERROR_OPEN_READ_WRITE) << 0u << false << "" << Failure::ConnectionRefused;
        // Status 200 means the server did its part, so the error is judged by its stream code.
        QTest::newRow("unknown type") << stream << int(GST_STREAM_ERROR_TYPE_NOT_FOUND) << 200u << false << "" << Failure::NotAudio;
        QTest::newRow("missing decoder") << core << int(GST_CORE_ERROR_MISSING_PLUGIN) << 200u << false << "gstreamer1.0-libav" << Failure::MissingPlugin;
        QTest::newRow("no decoder anywhere") << stream << int(GST_STREAM_ERROR_CODEC_NOT_FOUND) << 200u << false << "" << Failure::UnsupportedCodec;
        // fromSink is what makes this the listener's sound output and not a connection that could
        // not be opened.
        QTest::newRow("sound device") << resource << int(GST_RESOURCE_ERROR_OPEN_WRITE) << 0u << true << "" << Failure::AudioOutput;
        QTest::newRow("anything else") << int(ErrorDomain::Library) << int(GST_LIBRARY_ERROR_INIT) << 0u << false << "" << Failure::Other;
    }

    void mapsErrorsByDomainCodeAndStatus()
    {
        QFETCH(int, domain);
        QFETCH(int, code);
        QFETCH(unsigned, httpStatus);
        QFETCH(bool, fromSink);
        QFETCH(QString, missingPackage);
        QFETCH(Failure, failure);
        // Every row has the same text, so no result can depend on the wording of a message.
        const BusError error{ErrorDomain(domain), code, httpStatus, fromSink, "whatever the text says"};
        player::StreamFacts facts;
        // The core row sets this and names a package, giving MissingPlugin. The row for a codec
        // found nowhere has neither, so it stays false and the result is UnsupportedCodec.
        facts.missingPlugin = domain == int(ErrorDomain::Core) || !missingPackage.isEmpty();
        facts.missingPackage = missingPackage.toStdString();
        const PlaybackError mapped = player::mapBusError(error, facts);
        QCOMPARE(mapped.failure, failure);
        // The detail is checked only here, where it carries the package name that the panel shows.
        if (failure == Failure::MissingPlugin)
            QCOMPARE(mapped.detail, missingPackage);
    }

    // The answer depends on the kind of thing missing together with its detail: two decoders lead
    // to different packages, while an rtsp source and an http source element lead to the same one.
    void namesThePackageForAMissingPlugin()
    {
        QCOMPARE(player::packageForMissing("decoder", "audio/x-pn-realaudio"), "gstreamer1.0-libav");
        QCOMPARE(player::packageForMissing("decoder", "application/vnd.rn-realmedia"), "gstreamer1.0-plugins-ugly");
        QCOMPARE(player::packageForMissing("urisource", "rtsp"), "gstreamer1.0-plugins-good");
        QCOMPARE(player::packageForMissing("element", "souphttpsrc"), "gstreamer1.0-plugins-good");
        QCOMPARE(player::packageForMissing("decoder", "video/x-unknown-fourcc"), "");
    }

    // Numbers must appear in Arabic-Indic digits, while a package name keeps its Latin letters so
    // that it can be typed as shown.
    void panelSpeaksArabic_data()
    {
        QTest::addColumn<player::PlayerStatus>("status");
        QTest::addColumn<QString>("line");
        using player::PlayerState;
        // The second value is the buffering percentage, shown as ٤٥٪.
        player::PlayerStatus buffering{PlayerState::Buffering, 45};
        player::PlayerStatus playing{PlayerState::Playing};
        // 83 000 ms is 1 minute 23 seconds, shown as ٠١:٢٣; the duration of 300 000 ms becomes
        // ٠٥:٠٠.
        playing.position = std::chrono::milliseconds(83'000);
        playing.duration = std::chrono::milliseconds(300'000);
        // A copy differing only in its state, so both lines must show the same times.
        player::PlayerStatus paused = playing;
        paused.state = PlayerState::Paused;
        player::PlayerStatus missing{PlayerState::Failed};
        missing.error = PlaybackError{Failure::MissingPlugin, 0, "gstreamer1.0-libav"};
        player::PlayerStatus notFound{PlayerState::Failed};
        // For this failure the HTTP status is part of the line, in brackets and in Arabic digits.
        notFound.error = PlaybackError{Failure::NotFound, 404};
        QTest::newRow("stopped") << player::PlayerStatus{} << "متوقف";
        QTest::newRow("connecting") << player::PlayerStatus{PlayerState::Connecting} << "جارٍ الاتصال…";
        QTest::newRow("buffering") << buffering << "جارٍ التخزين المؤقت ٤٥٪";
        QTest::newRow("playing") << playing << "جارٍ التشغيل ٠١:٢٣ / ٠٥:٠٠";
        QTest::newRow("paused") << paused << "متوقف مؤقتاً ٠١:٢٣ / ٠٥:٠٠";
        QTest::newRow("missing plugin") << missing << "ينقص مكوّن لتشغيل هذا البث: ثبّت الحزمة gstreamer1.0-libav";
        QTest::newRow("not found") << notFound << "التسجيل غير موجود على الخادم (٤٠٤)";
    }

    void panelSpeaksArabic()
    {
        QFETCH(player::PlayerStatus, status);
        QFETCH(QString, line);
        QCOMPARE(player::statusLine(status), line);
    }

    // The title is built up step by step on one status: nothing known gives an empty line, then
    // the place in the list appears, then the stream's own title replaces it.
    void panelTitlesTheStreamOrItsPlaceInTheList()
    {
        player::PlayerStatus status{player::PlayerState::Playing};
        QCOMPARE(player::titleLine(status), QString());
        status.entry = 2;
        status.entries = 3;
        QCOMPARE(player::titleLine(status), QStringLiteral("المقطع ٢ من ٣"));
        // The entry is still 2 of 3 here, so this shows that a title takes precedence over the
        // place.
        status.title = QStringLiteral("دعاء كميل");
        QCOMPARE(player::titleLine(status), QStringLiteral("دعاء كميل"));
    }
};

// No widget is created; the panel's wording comes from free functions, so a core application is
// enough.
QTEST_GUILESS_MAIN(TestPlayerParts)
#include "test_player_parts.moc"
