/*
 * Checks the program picture at two levels: the raw little-endian bytes of the icon file on disk,
 * and the image that Qt decodes from the copy held as a resource. A byte-for-byte comparison ties
 * the two together, so the header checks made on the file hold for the resource that Qt reads as
 * well.
 */
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTest>
#include <QtEndian>

namespace {

template <typename T>
T at(const QByteArray& bytes, qsizetype offset)
{
    // The offset is not checked here, so the caller must know that the bytes reach at least offset
    // + sizeof(T).
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestProgramPicture : public QObject {
    Q_OBJECT
private slots:
    void qtReadsIcons() { QVERIFY(QImageReader::supportedImageFormats().contains("ico")); }

    void fileAndResourceHoldTheSamePicture()
    {
        const QByteArray file = readAll(PROGRAM_PICTURE_FILE);
        // A failed read gives an empty array, so without this check two missing pictures would
        // compare equal.
        QVERIFY(!file.isEmpty());
        QCOMPARE(readAll(":/picture/navoreth.ico"), file);
    }

    // One image of 100 x 150 at 24 bits: the directory entry, and the bitmap
    // header whose height counts the mask rows too.
    void singleImage24Bit()
    {
        const QByteArray ico = readAll(PROGRAM_PICTURE_FILE);
        // 6 bytes of directory header, one 16-byte entry and a 40-byte bitmap header make 62.
        QVERIFY(ico.size() >= 62);
        QCOMPARE(at<quint16>(ico, 2), quint16(1));  // icon
        QCOMPARE(at<quint16>(ico, 4), quint16(1));  // one image
        QCOMPARE(quint8(ico[6]), quint8(100));
        QCOMPARE(quint8(ico[7]), quint8(150));
        QCOMPARE(at<quint16>(ico, 12), quint16(24));
        const auto offset = at<quint32>(ico, 18);
        // The image data runs to the very end of the file, with nothing after it.
        QCOMPARE(offset + at<quint32>(ico, 14), quint32(ico.size()));
        QCOMPARE(at<qint32>(ico, offset + 4), 100);
        QCOMPARE(at<qint32>(ico, offset + 8), 300);
        QCOMPARE(at<quint16>(ico, offset + 14), quint16(24));
        QCOMPARE(at<quint32>(ico, offset + 16), 0u);  // uncompressed
    }

    void qtReadsItBackOpaque()
    {
        QImageReader reader(":/picture/navoreth.ico");
        QCOMPARE(reader.imageCount(), 1);
        const QImage image = reader.read();
        QCOMPARE(image.size(), QSize(100, 150));
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < argb.height(); ++y)
            for (int x = 0; x < argb.width(); ++x)
                QCOMPARE(qAlpha(argb.pixel(x, y)), 255);
        // A picture, not a flat fill.
        QVERIFY(argb.pixel(50, 10) != argb.pixel(50, 120));
    }
};

QTEST_MAIN(TestProgramPicture)
#include "test_program_picture.moc"
