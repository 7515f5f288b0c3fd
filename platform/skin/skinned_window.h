#pragma once
// A window drawn with a skin: frameless, with the skin's frame and caption
// bar in margins added around its layout (the window grows by as much, so
// its client area keeps its size), and the skin's style on the window, on
// every widget inside it and on every widget added to it later, pop-ups
// included. Lives as a child of the window, and so exactly as long.

#include "skin_style.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

namespace skin {

class CaptionBar;
class EdgeGrip;

class SkinnedWindow : public QObject {
    Q_OBJECT
public:
    // Skins `window`, a top-level widget; a window already skinned keeps
    // its first skin. Returns the window's skinning.
    static SkinnedWindow* apply(QWidget* window, std::shared_ptr<const SkinPackage> package);
    static SkinnedWindow* of(const QWidget* window);

    SkinStyle* style() const { return style_; }
    CaptionBar* caption() const { return caption_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SkinnedWindow(QWidget* window, std::shared_ptr<const SkinPackage> package);
    void adopt(QWidget* widget);
    void placeChrome();
    void paintFrame();
    void paintClientArea(QWidget* clientArea);

    QWidget* window_;
    SkinStyle* style_;
    CaptionBar* caption_ = nullptr;
    std::vector<EdgeGrip*> grips_;
    QPointer<QWidget> clientArea_;
};

}  // namespace skin
