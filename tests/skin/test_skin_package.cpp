// The skin package as built: its settings and images, and the refusal of
// bytes that are not a usable package.

#include "skin_fixture.h"

#include <skin/register.h>
#include <skin/skin_package.h>

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

using namespace skin;

namespace {

// Unpacks the package, swaps the data of the entry called `name` and packs it again. With no such
// entry the package comes back as it was, so a misspelt name in a bad-package row shows up as "a
// bad package was accepted".
QByteArray replaceEntry(const QByteArray& package, const QString& name, const QByteArray& data)
{
    auto entries = decodePackage(package);
    for (auto& entry : entries)
        if (entry.name == name)
            entry.data = data;
    return encodePackage(entries);
}

// Yields an empty array when no entry has that name.
QByteArray entryData(const QByteArray& package, const QString& name)
{
    for (const auto& entry : decodePackage(package))
        if (entry.name == name)
            return entry.data;
    return {};
}

// A plain text replacement inside the settings entry: `from` must match the stored text to the
// byte, spaces included, or nothing changes.
QByteArray editedSettings(const QByteArray& package, const QByteArray& from, const QByteArray& to)
{
    QByteArray settings = entryData(package, kSettingsEntry);
    settings.replace(from, to);
    return replaceEntry(package, kSettingsEntry, settings);
}

// The format has to be named because a QBuffer has no file suffix for QImageWriter to go by.
QByteArray imageBytes(const QImage& image, const char* format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return buffer.data();
}

}  // namespace

class SkinPackageTest : public QObject {
    Q_OBJECT
private slots:
    void builtPackageHoldsWebII()
    {
        // The raw bytes are kept beside the parsed package for the round trip at the end.
        // Unpacking and repacking must give back the same bytes, otherwise the edited packages of
        // the other tests could differ from the built one in more than the edit.
        const QByteArray bytes = skin_tests::packageBytes();
        const SkinPackage package = SkinPackage::parse(bytes);
        QCOMPARE(package.settings.name, QString("Web-II"));
        QCOMPARE(package.settings.application, QString("Standard Skin"));
        QVERIFY(package.settings.author.isEmpty());
        QVERIFY(package.settings.description.isEmpty());
        QCOMPARE(package.settings.hue, 0);
        QCOMPARE(package.settings.applyColors, false);
        QCOMPARE(package.settings.skinClientAreas, true);
        QCOMPARE(package.images.size(), size_t(3));
        QCOMPARE(encodePackage(decodePackage(bytes)), bytes);
    }

    void imagesReadBackByQt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("web.bmp") << "web.bmp" << QSize(295, 168);
        QTest::newRow("checkboxes.tga") << "checkboxes.tga" << QSize(51, 34);
        QTest::newRow("radiobuttons.tga") << "radiobuttons.tga" << QSize(64, 32);
    }

    void imagesReadBackByQt()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        const QByteArray data = entryData(skin_tests::packageBytes(), name);
        // A TGA of the newer kind ends in an 18-byte signature whose last byte is NUL, hence the
        // explicit length. In a BMP the info header follows the 14-byte file header and opens with
        // its own size, little-endian: 0x7c is 124.
        if (name.endsWith(".tga"))
            QVERIFY(data.endsWith(QByteArray("TRUEVISION-XFILE.\0", 18)));
        else
            QCOMPARE(data.mid(14, 4), QByteArray("\x7c\0\0\0", 4));  // a version 5 header
        QBuffer buffer;
        buffer.setData(data);
        // The format comes from the suffix, so "web.bmp" gives "bmp". TGA has no signature at its
        // start to be recognised by, and a buffer has no file name to help.
        QImageReader reader(&buffer, name.section('.', -1).toLatin1());
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), size);
        QCOMPARE(image.depth(), 32);
        QVERIFY(image.hasAlphaChannel());
        // The alpha is real: the images hold clear and opaque pixels both.
        bool clear = false, opaque = false;
        const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) {
                clear |= qAlpha(plain.pixel(x, y)) == 0;
                opaque |= qAlpha(plain.pixel(x, y)) == 255;
            }
        QVERIFY(clear && opaque);
    }

    // `reason` is a piece of the expected error message, so a package refused for some other fault
    // still fails its row.
    void badPackagesRefused_data()
    {
        const QByteArray good = skin_tests::packageBytes();
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty") << QByteArray() << "empty";
        // Four bytes are swapped for four others and the rest is kept, so the sizes still hold and
        // the magic alone is wrong.
        QTest::newRow("wrong magic") << QByteArray("PK\3\4").append(good.mid(4)) << "magic";
        QTest::newRow("truncated in the header") << good.left(10) << "ends inside";
        QTest::newRow("truncated in an image") << good.left(good.size() / 2) << "ends inside";
        QTest::newRow("last byte missing") << good.chopped(1) << "ends inside";
        QTest::newRow("trailing byte") << QByteArray(good).append('x') << "after its last entry";
        // Byte 4 is the first one after the four magic bytes.
        QTest::newRow("wrong version") << QByteArray(good).replace(4, 1, "\x02") << "version";
        // The picture is a readable BMP of 100 x 60 where 295 x 168 is expected. Its pixels are
        // left unset, since the size is what gets it refused.
        QTest::newRow("image of the wrong size")
            << replaceEntry(good, "web.bmp", imageBytes(QImage(100, 60, QImage::Format_ARGB32), "bmp")) << "web.bmp is 100 x 60";
        QTest::newRow("image that is no image")
            << replaceEntry(good, "radiobuttons.tga", QByteArray(300, '\x7f')) << "radiobuttons.tga cannot be read";
        // Here the image stays as built and the settings change; the message reports the image's
        // real size, 51 x 34, not the 54 x 34 claimed.
        QTest::newRow("size unlike the settings") << editedSettings(good, "checkboxes.tga = 51 34", "checkboxes.tga = 54 34")
                                                  << "checkboxes.tga is 51 x 34";
        // The four numbers are x, y, width and height. A width of 320 is more than even the widest
        // image has, 295.
        QTest::newRow("region outside the image")
            << editedSettings(good, "client.background = 96 0 32 60", "client.background = 96 0 320 60") << "outside";
        // Renaming the key makes the expected one disappear while the line stays well formed.
        QTest::newRow("region missing") << editedSettings(good, "button.hover =", "button.hovering =") << "button.hover is missing";
        QTest::newRow("setting missing") << editedSettings(good, "skinClientAreas = true", "") << "skinClientAreas is missing";
        QTest::newRow("hue out of range") << editedSettings(good, "hue = 0", "hue = 400") << "hue";
    }

    void badPackagesRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        try {
            SkinPackage::parse(bytes);
            QFAIL("a bad package was accepted");
        } catch (const SkinFormatError& error) {
            // An exception of another type is not caught here and fails the test as well. On a
            // mismatch the whole message is printed.
            QVERIFY2(QString::fromUtf8(error.what()).contains(reason), error.what());
        }
    }

    void skinControlRefusesBadStateAndShowsNothing()
    {
        QWidget container;
        // The refusal has to come from the constructor, as a forms::CreationError rather than the
        // parser's own SkinFormatError.
        QVERIFY_THROWS_EXCEPTION(forms::CreationError,
                                 SkinControl(skin_tests::site("Skin1", &container, {0, 40, 0, 0}, "not a skin")));
        // With good state the control is made, yet it has no widget and adds no child to its
        // container.
        SkinControl control(skin_tests::site("Skin1", &container, {0, 40, 0, 0}, skin_tests::packageBytes()));
        QVERIFY(control.widget() == nullptr);
        QVERIFY(container.children().isEmpty());

        forms::ActiveXRegistry registry;
        registerControls(registry);
        // The registry hands out a pointer to a factory, which is checked before it is called
        // below.
        const auto* makeSkin = registry.find("ACTIVESKINLibCtl.Skin");
        QVERIFY(makeSkin && registry.find("ACTIVESKINLibCtl.SkinLabel"));
        // The new control is a temporary that dies at the end of this statement, so the cast
        // pointer is tested for null and not kept.
        QVERIFY(dynamic_cast<SkinControl*>(
            (*makeSkin)(skin_tests::site("Skin1", &container, {0, 40, 0, 0}, skin_tests::packageBytes())).get()));
    }

    void hueTurnsTheImages()
    {
        const QByteArray good = skin_tests::packageBytes();
        const SkinPackage plain = SkinPackage::parse(good);
        const SkinPackage turned = SkinPackage::parse(editedSettings(good, "hue = 0", "hue = 120"));
        // A point 20 right and 10 down inside the active caption. The place found in the plain
        // package serves for both, as the edit touches the hue alone.
        const QPoint caption = plain.settings.region("frame.active").rect.topLeft() + QPoint(20, 10);
        const int before = QColor(plain.image(kMainImage).pixel(caption)).hsvHue();
        const int after = QColor(turned.image(kMainImage).pixel(caption)).hsvHue();
        // Hues wrap at 360: 210 becomes 330, and 250 becomes 10. Two degrees are allowed for
        // rounding to 8-bit channels. A grey pixel has hue -1 and would fail here, 119 against -1,
        // so the sampled point must be coloured.
        QVERIFY(std::abs((before + 120) % 360 - after) <= 2);
    }
};

QTEST_MAIN(SkinPackageTest)
#include "test_skin_package.moc"
