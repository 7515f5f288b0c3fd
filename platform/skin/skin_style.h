#pragma once
// The widget style of a skinned window: every picture it draws is cut from
// the skin's main image by the regions its settings name and stretched with
// the region's fixed edges kept (nine-slice); check boxes and radio buttons
// come from their cell images. What the skin has no picture for is drawn by
// Qt's Fusion style underneath.

#include "skin_package.h"

#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOption>

#include <memory>

namespace skin {

enum class CaptionGlyph { SystemMenu, Minimize, Maximize, Restore, Close };

struct ButtonLook {
    bool enabled = true;
    bool hovered = false;
    bool pressed = false;
};

class SkinStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit SkinStyle(std::shared_ptr<const SkinPackage> package, QObject* parent = nullptr);

    const SkinSettings& settings() const { return package_->settings; }
    QColor textColor(const QString& element) const { return package_->settings.textColor(element); }
    // The skin's own colours, for windows when its settings apply them.
    QPalette skinPalette(const QPalette& base) const;

    // The named picture stretched over `target`, its fixed edges unstretched.
    void drawRegion(QPainter* painter, const QRect& target, const QString& element) const;
    // The named picture at its own size, centred in `target` (scaled down to fit).
    void drawGlyph(QPainter* painter, const QRect& target, const QString& element, bool enabled = true) const;

    // Window chrome: the frame with the caption bar, the client areas'
    // background, a caption button.
    void drawWindowFrame(QPainter* painter, const QRect& windowRect, bool active) const;
    void drawClientBackground(QPainter* painter, const QRect& target) const;
    void drawCaptionButton(QPainter* painter, const QRect& target, CaptionGlyph glyph, ButtonLook look) const;

    void polish(QWidget* widget) override;
    using QProxyStyle::polish;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;

private:
    void drawCell(QPainter* painter, const QRect& target, const QPixmap& cells, const char* file, int column,
                  int row) const;
    void drawScrollBar(const QStyleOptionSlider& bar, QPainter* painter, const QWidget* widget) const;
    void drawGroupBox(const QStyleOptionGroupBox& box, QPainter* painter, const QWidget* widget) const;
    void drawComboBox(const QStyleOptionComboBox& combo, QPainter* painter, const QWidget* widget) const;
    void drawTitleBar(const QStyleOptionTitleBar& bar, QPainter* painter, const QWidget* widget) const;
    void drawTabShape(const QStyleOptionTab& tab, QPainter* painter) const;
    void drawMenuBarItem(const QStyleOptionMenuItem& item, QPainter* painter) const;
    void drawMenuItem(const QStyleOptionMenuItem& item, QPainter* painter, const QWidget* widget) const;

    std::shared_ptr<const SkinPackage> package_;
    QPixmap main_;
    QPixmap checkBoxes_;
    QPixmap radioButtons_;
};

}  // namespace skin
