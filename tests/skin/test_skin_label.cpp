// The skinned label: its font mapped to an installed Arabic face, its
// caption shaped with joined letters, centred in its direction, its colour
// and background as its settings select, and no focus.

#include "skin_fixture.h"

#include <skin/skinned_window.h>

#include <QFontInfo>
#include <QGroupBox>
#include <QRawFont>
#include <QTextLayout>

using namespace skin;

namespace {

// What inkOf measures: the smallest rectangle around the drawn pixels, in image coordinates, and
// how many there are. With nothing drawn, the rectangle stays null and the count 0.
struct Ink {
    QRect bounds;
    int pixels = 0;
};

// Where the label drew something other than its background.
Ink inkOf(const QImage& image, QColor background)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != background) {
                // Uniting with a null rectangle gives the other one, so the first pixel found sets
                // the bounds and later ones only widen them.
                ink.bounds |= QRect(x, y, 1, 1);
                ++ink.pixels;
            }
    return ink;
}

}  // namespace

class SkinLabelTest : public QObject {
    Q_OBJECT
private slots:
    void storedFontMapsToDejaVuSans_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("weight");
        QTest::addColumn<QString>("family");
        QTest::newRow("the stored face") << "MS Sans Serif" << 400 << "DejaVu Sans";
        QTest::newRow("bold") << "MS Sans Serif" << 700 << "DejaVu Sans";
        QTest::newRow("an installed Arabic face is kept") << "DejaVu Sans" << 400 << "DejaVu Sans";
        QTest::newRow("another face not installed") << "Tahoma" << 400 << "DejaVu Sans";
    }

    void storedFontMapsToDejaVuSans()
    {
        QFETCH(QString, face);
        QFETCH(int, weight);
        QFETCH(QString, family);
        const QFont font = mapLabelFont({face, 825, 178, std::uint32_t(weight), false, false, false});
        const QFontInfo info(font);
        QCOMPARE(info.family(), family);
        QCOMPARE(info.pixelSize(), 11);  // 8.25 pt at 96 dpi
        // 600 is the limit for bold, so of the weights in the rows 700 is bold and 400 is not.
        QCOMPARE(info.bold(), weight >= 600);
        // The face keeps the stored line within a 17-pixel label.
        QVERIFY(QFontMetrics(font).height() <= 17);
    }

    void captionLettersJoin()
    {
        const QString word = QStringLiteral("برمجة");
        const QFont font = mapLabelFont(skin_tests::labelState(word).font);
        // This looks up one glyph per character without shaping, so it gives the unjoined forms to
        // compare with.
        const QList<quint32> isolated = QRawFont::fromFont(font).glyphIndexesForString(word);
        QTextLayout layout(word, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QList<quint32> shaped;
        // A line can come back as several glyph runs, so they are put together before counting.
        for (const QGlyphRun& run : layout.glyphRuns())
            shaped += run.glyphIndexes();
        // Equal counts show that no letters merged into a ligature, so a glyph still stands for
        // one letter.
        QCOMPARE(shaped.size(), isolated.size());
        // Every letter but the last, which joins only on one side, takes a
        // joining form instead of its isolated one.
        int joined = 0;
        for (quint32 glyph : shaped)
            joined += isolated.contains(glyph) ? 0 : 1;
        // The word has five letters, so at least four glyphs must differ from the unjoined ones.
        QVERIFY2(joined >= word.size() - 1, qPrintable(QString::number(joined)));
        // U+200C, the zero width non-joiner, keeps neighbouring letters from joining. The same
        // word with it between the letters must come out wider.
        QVERIFY(QFontMetricsF(font).horizontalAdvance(word) < QFontMetricsF(font).horizontalAdvance(
                                                                   QStringList(word.split(QString())).join(QChar(0x200C))));
    }

    void labelTakesItsPlaceAndNoFocus()
    {
        QWidget container;
        const QRect place(8, 16, 281, 17);
        auto site = skin_tests::site("SkinLabel2", &container, place,
                                     encodeLabelState(skin_tests::labelState(QStringLiteral("حدد الدعاء"))));
        // Set before the control is built, because the label takes its properties from the site on
        // construction.
        site.toolTip = QStringLiteral("تلميح");
        SkinLabelControl control(site);
        auto* label = qobject_cast<SkinLabelWidget*>(control.widget());
        QVERIFY(label);
        QCOMPARE(label->parentWidget(), &container);
        QCOMPARE(label->geometry(), place);
        QCOMPARE(label->objectName(), QString("SkinLabel2"));
        QCOMPARE(label->caption(), QStringLiteral("حدد الدعاء"));
        QCOMPARE(label->toolTip(), QStringLiteral("تلميح"));
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        // Four bytes are too few for a label state, so construction must throw and not leave a
        // half-made label.
        QVERIFY_THROWS_EXCEPTION(forms::CreationError,
                                 SkinLabelControl(skin_tests::site("SkinLabel2", &container, place, "SKLB")));
    }

    void captionCentredInItsRectangle_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("width");
        QTest::newRow("Arabic") << QStringLiteral("حدد الدعاء ثم اختر تشغيل") << 169;
        QTest::newRow("Arabic with a Latin word") << QStringLiteral("برنامج: Navoreth") << 121;
        QTest::newRow("Latin") << QStringLiteral("Ostravel") << 81;
        QTest::newRow("wider than its label") << QStringLiteral("الشيخ Odrimel Kelvarin") << 105;
    }

    void captionCentredInItsRectangle()
    {
        QFETCH(QString, caption);
        QFETCH(int, width);
        QWidget container;
        // A known white background lets anything that is not white count as ink.
        container.setPalette(QPalette(Qt::white));
        container.setAutoFillBackground(true);
        container.resize(300, 40);
        // First setting 0 takes the text colour from the container, and second setting 1 leaves
        // the background transparent.
        SkinLabelControl control(skin_tests::site("SkinLabel", &container, {10, 10, width, 17},
                                                  encodeLabelState(skin_tests::labelState(caption, 0, 1))));
        const Ink ink = inkOf(control.widget()->grab().toImage(), Qt::white);
        // Rules out a blank or nearly blank label before its margins are measured.
        QVERIFY(ink.pixels > 20);
        const int left = ink.bounds.left();
        // right() is the last inked column itself, hence the extra 1. In a label 169 wide with ink
        // from 10 to 157, the margins are 10 and 169 - 1 - 157 = 11, well within the 3 allowed.
        const int right = width - 1 - ink.bounds.right();
        QVERIFY2(std::abs(left - right) <= 3, qPrintable(QString("%1 | %2").arg(left).arg(right)));
        // The label is 17 high, rows 0 to 16, so the top row must stay free of ink.
        QVERIFY(ink.bounds.top() >= 1 && ink.bounds.bottom() <= 16);
        if (QFontMetrics(control.widget()->font()).horizontalAdvance(caption) > width)
            QVERIFY(ink.bounds.width() >= width - 4);  // condensed to the label's width, not cut
    }

    void settingsSelectColourAndBackground()
    {
        skin_tests::LoadedWindow form(doubles::aboutWindowSpec());
        auto* frame = form.find<QGroupBox>("Frame2");
        QPalette green = frame->palette();
        green.setColor(QPalette::WindowText, QColor(0, 64, 0));
        // Qt passes a parent's palette on to its children, so a label that does not use the skin's
        // colour should pick up this green.
        frame->setPalette(green);
        auto* title = form.find<SkinLabelWidget>("SkinLabel1");  // first setting 1
        auto* credit = form.find<SkinLabelWidget>("SkinLabel2");  // first setting 0
        QVERIFY(title->usesSkinColor() && !credit->usesSkinColor());
        QVERIFY(title->transparent() && credit->transparent());
        QCOMPARE(credit->textColor(), QColor(0, 64, 0));

        QCOMPARE(form.applySkin().status, automation::S_OK);
        // Only the label that asks for the skin's colour changes when the skin is applied; the
        // other keeps the frame's green.
        QCOMPARE(title->textColor(), SkinnedWindow::of(form.window.get())->style()->textColor("label"));
        QCOMPARE(credit->textColor(), QColor(0, 64, 0));

        QWidget container;
        container.setPalette(QPalette(Qt::red));
        // Second setting 0 makes the label fill its own background.
        SkinLabelControl opaque(skin_tests::site("SkinLabel", &container, {0, 0, 40, 17},
                                                 encodeLabelState(skin_tests::labelState("x", 0, 0))));
        // The corner pixel is clear of the centred "x", so it shows the fill and not the text.
        QCOMPARE(opaque.widget()->grab().toImage().pixelColor(1, 1), container.palette().color(QPalette::Window));
    }
};

QTEST_MAIN(SkinLabelTest)
#include "test_skin_label.moc"
