#pragma once
// Stand-ins for the player and skin control kinds, for windows built in
// tests: each records the site it was created on and every call it gets.

#include "recording_dispatch.h"

#include <forms/activex.h>
#include <skin/label_state.h>

#include <QFrame>
#include <QLabel>
#include <QPointer>

#include <memory>
#include <optional>

namespace doubles {

inline constexpr char kPlayerProgId[] = "RealAudioObjectsCtl.RealAudio";
inline constexpr char kSkinProgId[] = "ACTIVESKINLibCtl.Skin";
inline constexpr char kSkinLabelProgId[] = "ACTIVESKINLibCtl.SkinLabel";

// The calls a control double received, with the site it was made on.
class SiteRecordingDispatch : public RecordingDispatch {
public:
    QString name;
    QString containerName;
    QRect place;
    QByteArray persistedState;
    QString toolTip;
};

class ControlDouble : public forms::ActiveXControl {
public:
    ControlDouble(const forms::ActiveXSite& site, QWidget* widget) : widget_(widget)
    {
        calls.name = site.name;
        calls.containerName = site.container->objectName();
        calls.place = site.place;
        calls.persistedState = site.persistedState;
        calls.toolTip = site.toolTip;
        if (widget) {
            widget->setObjectName(site.name);
            widget->setGeometry(site.place);
            widget->setToolTip(site.toolTip);
        }
    }
    ~ControlDouble() override { delete widget_.data(); }

    automation::Dispatch& dispatch() override { return calls; }
    QWidget* widget() override { return widget_; }

    SiteRecordingDispatch calls;

private:
    QPointer<QWidget> widget_;
};

// Registers the doubles for the player, the skin and the skinned label. The
// player fails its n-th call (1-based) when `playerFailsAtCall` is given.
inline void registerControlDoubles(forms::ActiveXRegistry& registry,
                                   std::optional<std::size_t> playerFailsAtCall = std::nullopt)
{
    registry.add(kPlayerProgId, [playerFailsAtCall](const forms::ActiveXSite& site) {
        auto* panel = new QFrame(site.container);
        panel->setAutoFillBackground(true);
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Window, Qt::black);
        panel->setPalette(palette);
        auto control = std::make_unique<ControlDouble>(site, panel);
        control->calls.failAtCall = playerFailsAtCall;
        return control;
    });
    registry.add(kSkinLabelProgId, [](const forms::ActiveXSite& site) {
        const auto state = skin::decodeLabelState(site.persistedState);
        if (!state)
            throw forms::CreationError(site.name.toStdString() + " holds no label state");
        auto* label = new QLabel(state->caption, site.container);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return std::make_unique<ControlDouble>(site, label);
    });
    registry.add(kSkinProgId, [](const forms::ActiveXSite& site) { return std::make_unique<ControlDouble>(site, nullptr); });
}

}  // namespace doubles
