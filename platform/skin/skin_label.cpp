/*
 * Paints a stored caption as one centred line and wraps that widget as a control for the forms
 * runtime. The control decodes the persisted state before it creates the widget, so a bad state
 * leaves no widget behind. The font is mapped once, at construction, but the colour is looked up
 * at each paint, so a skin applied later shows after a repaint. The control has no dispatch
 * members, and every invoke fails.
 */
#include "skin_label.h"

#include "skin_style.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace skin {

namespace {

constexpr std::uint32_t kArabicCharset = 178;
// The faces the stored layouts were made with are not installed here; this
// one is, writes Arabic, and keeps their line heights.
const QString kFallbackFace = QStringLiteral("DejaVu Sans");

// An installed family is enough for any character set but Arabic, which the family must also
// support.
bool writes(const QString& family, std::uint32_t charset)
{
    if (!QFontDatabase::hasFamily(family))
        return false;
    return charset != kArabicCharset || QFontDatabase::writingSystems(family).contains(QFontDatabase::Arabic);
}

}  // namespace

QFont mapLabelFont(const LabelFont& stored)
{
    QFont font(writes(stored.name, stored.charset) ? stored.name : kFallbackFace);
    // Hundredths of a point become pixels at 96 dpi, with 72 points to the inch: 825 is 8.25
    // points, and 8.25 * 96 / 72 = 11 pixels. The lower bound of 1 is there because Qt does not
    // accept a pixel size of 0.
    font.setPixelSize(std::max(1, int(std::lround(stored.sizeCentiPoints / 100.0 * 96.0 / 72.0))));
    font.setWeight(QFont::Weight(std::clamp<int>(int(stored.weight), 100, 900)));
    font.setItalic(stored.italic);
    font.setUnderline(stored.underline);
    font.setStrikeOut(stored.strikeOut);
    return font;
}

SkinLabelWidget::SkinLabelWidget(const LabelState& state, QWidget* parent)
    : QWidget(parent), caption_(state.caption), usesSkinColor_(state.setting1 != 0), transparent_(state.setting2 != 0)
{
    setFont(mapLabelFont(state.font));
    setFocusPolicy(Qt::NoFocus);
    // The attribute promises Qt that paintEvent covers the whole rectangle, which is true only
    // when it fills the background.
    setAttribute(Qt::WA_OpaquePaintEvent, !transparent_);
}

QColor SkinLabelWidget::textColor() const
{
    // Until the widget's style is a SkinStyle, the setting has no effect and the palette colour
    // below is used.
    if (usesSkinColor_)
        if (const auto* skin = qobject_cast<const SkinStyle*>(style()))
            return skin->textColor("label");
    return palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole());
}

void SkinLabelWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!transparent_)
        painter.fillRect(rect(), palette().window());
    painter.setPen(textColor());
    painter.setFont(font());
    QTextOption option(Qt::AlignCenter);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(caption_.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    QRectF box = rect();
    const qreal natural = QFontMetricsF(font()).horizontalAdvance(caption_);
    // Text 200 wide in a box of 100 is drawn at a horizontal scale of 0.5. The box is widened to
    // 200 because it is now measured in scaled units, so it still covers the same 100 pixels and
    // the centring holds.
    if (natural > box.width()) {
        painter.scale(box.width() / natural, 1.0);
        box.setWidth(natural);
    }
    painter.drawText(box, caption_, option);
}

void SkinLabelWidget::changeEvent(QEvent* event)
{
    // Either change can alter what textColor() returns, so the caption is painted again.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

SkinLabelControl::SkinLabelControl(const forms::ActiveXSite& site)
{
    const auto state = decodeLabelState(site.persistedState);
    if (!state)
        throw forms::CreationError(site.name.toStdString() + ": the persisted state is not a skinned label's");
    widget_ = new SkinLabelWidget(*state, site.container);
    widget_->setObjectName(site.name);
    widget_->setGeometry(site.place);
    widget_->setToolTip(site.toolTip);
    widget_->show();
}

SkinLabelControl::~SkinLabelControl()
{
    // The window may already have destroyed the label with itself.
    delete widget_.data();
}

automation::InvokeResult SkinLabelControl::invoke(automation::DispId id, automation::InvokeKind,
                                                  std::span<const automation::Variant>)
{
    return automation::InvokeResult::failure(automation::DISP_E_MEMBERNOTFOUND,
                                             "the skinned label has no member with dispatch id " + std::to_string(id));
}

}  // namespace skin
