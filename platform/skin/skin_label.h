#pragma once
// The skinned label: a line of Unicode text in a stored font.
//
// Its two further settings:
//   setting1  1: once its window is skinned, the text takes the skin's label
//                colour; 0: the text keeps its container's text colour (a
//                frame's colour reaches the labels inside it).
//   setting2  1: transparent, the skinned surface behind shows through;
//             0: the label fills its rectangle with its window colour.
// The text is centred in the rectangle both ways and laid out in its own
// direction (right to left for Arabic, whatever the window's direction);
// text wider than the rectangle is condensed to fit rather than clipped.

#include "label_state.h"

#include <forms/activex.h>

#include <QFont>
#include <QPointer>
#include <QWidget>

namespace skin {

// The stored face mapped to an installed one that writes the stored
// character set; the size kept in device-independent pixels at 96 dpi, so
// that the text keeps the stored layout's heights.
QFont mapLabelFont(const LabelFont& stored);

class SkinLabelWidget : public QWidget {
    Q_OBJECT
public:
    SkinLabelWidget(const LabelState& state, QWidget* parent);
    const QString& caption() const { return caption_; }
    bool usesSkinColor() const { return usesSkinColor_; }
    bool transparent() const { return transparent_; }
    QColor textColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString caption_;
    bool usesSkinColor_;
    bool transparent_;
};

class SkinLabelControl : public forms::ActiveXControl, private automation::Dispatch {
public:
    // Throws forms::CreationError when the state is not a label's.
    explicit SkinLabelControl(const forms::ActiveXSite& site);
    ~SkinLabelControl() override;

    automation::Dispatch& dispatch() override { return *this; }
    QWidget* widget() override { return widget_; }

private:
    automation::InvokeResult invoke(automation::DispId id, automation::InvokeKind kind,
                                    std::span<const automation::Variant> args) override;

    QPointer<SkinLabelWidget> widget_;
};

}  // namespace skin
