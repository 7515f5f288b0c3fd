#pragma once
// The streaming player control as a form hosts it: a panel at its place on
// the form, and the late-bound interface the program calls.
//   102  source, property put, one VT_BSTR: the stream address
//   201  pause, method: pauses, or resumes when paused
//   202  stop, method
//   257  play, method: plays the source from its beginning
// Every call returns at once; only play fails, and only when the player
// cannot work at all (GStreamer or a plugin every stream needs is missing).

#include "player_engine.h"

#include <automation/dispatch.h>
#include <forms/activex.h>

#include <QPointer>

#include <memory>

namespace player {

class PlayerPanel;

inline constexpr automation::DispId kSourceId = 102;
inline constexpr automation::DispId kPauseId = 201;
inline constexpr automation::DispId kStopId = 202;
inline constexpr automation::DispId kPlayId = 257;

class PlayerControl final : public forms::ActiveXControl, public automation::Dispatch {
public:
    // Throws forms::CreationError when the persisted state is not the player's
    // or does not fit the site's place.
    PlayerControl(const forms::ActiveXSite& site, EngineSettings settings = {});
    ~PlayerControl() override;

    automation::Dispatch& dispatch() override { return *this; }
    QWidget* widget() override;
    automation::InvokeResult invoke(automation::DispId id, automation::InvokeKind kind,
                                    std::span<const automation::Variant> args) override;

    PlayerEngine& engine() { return *engine_; }
    PlayerPanel* panel() const;

private:
    std::unique_ptr<PlayerEngine> engine_;
    QPointer<PlayerPanel> panel_;
};

}  // namespace player
