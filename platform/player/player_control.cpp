/*
 * Joins a PlayerEngine to a PlayerPanel and exposes the engine through numbered calls. The
 * constructor reads the persisted state, then creates both and connects them: status flows from
 * engine to panel, and the panel's first showing triggers the engine's warm-up. invoke checks the
 * member, the kind of call and the arguments before it touches the engine. Failures during
 * playback reach the user through the panel's status, not through a call's result.
 */
#include "player_control.h"

#include "persisted_state.h"
#include "player_panel.h"

namespace player {

using automation::InvokeKind;
using automation::InvokeResult;
using automation::VarType;

PlayerControl::PlayerControl(const forms::ActiveXSite& site, EngineSettings settings)
{
    PersistedState state;
    try {
        // Read before the engine and panel exist, so a bad state throws with nothing to undo. The
        // control's name is put in front of the message to tell which one failed.
        state = readPersistedState(site.persistedState, site.place.size());
    } catch (const PersistedStateError& error) {
        throw forms::CreationError(site.name.toStdString() + ": " + error.what());
    }
    engine_ = std::make_unique<PlayerEngine>(std::move(settings));
    panel_ = new PlayerPanel(state.background, site.container);
    panel_->setObjectName(site.name);
    panel_->setGeometry(site.place);
    panel_->setToolTip(site.toolTip);
    // Shown by hand because statusChanged only announces later changes.
    panel_->showStatus(engine_->status());
    panel_->show();
    QObject::connect(engine_.get(), &PlayerEngine::statusChanged, panel_, &PlayerPanel::showStatus);
    // Loading the decoders costs tens of milliseconds: do it once the
    // window is up, off the user-interface thread.
    QObject::connect(panel_, &PlayerPanel::firstShown, engine_.get(), &PlayerEngine::warmUp);
}

PlayerControl::~PlayerControl()
{
    // The engine goes first, so nothing it emits can reach a deleted panel. The QPointer is null
    // if the container has already deleted the panel, and deleting null does nothing.
    engine_.reset();
    delete panel_.data();
}

QWidget* PlayerControl::widget() { return panel_; }

PlayerPanel* PlayerControl::panel() const { return panel_; }

InvokeResult PlayerControl::invoke(automation::DispId id, InvokeKind kind, std::span<const automation::Variant> args)
{
    if (id == kSourceId && kind == InvokeKind::PropertyPut) {
        if (args.size() != 1)
            return InvokeResult::failure(automation::DISP_E_BADPARAMCOUNT, "the source takes one address");
        if (args[0].type() != VarType::Bstr)
            return InvokeResult::failure(automation::DISP_E_TYPEMISMATCH, "the source is a string");
        const std::u16string& address = args[0].bstr();
        // Only stores the address; a stream already playing carries on until the next play.
        engine_->setSource(QString::fromUtf16(address.data(), static_cast<qsizetype>(address.size())));
        return InvokeResult::ok();
    }
    if (id == kSourceId && kind == InvokeKind::PropertyGet) {
        if (!args.empty())
            return InvokeResult::failure(automation::DISP_E_BADPARAMCOUNT, "the source takes no argument");
        return InvokeResult::ok(automation::Variant::fromBstr(engine_->source().toStdU16String()));
    }
    // The kind has to match too: reading 201 as a property is refused just like an unknown number.
    if ((id != kPauseId && id != kStopId && id != kPlayId) || kind != InvokeKind::Method)
        return InvokeResult::failure(automation::DISP_E_MEMBERNOTFOUND, "the player has no such member");
    if (!args.empty())
        return InvokeResult::failure(automation::DISP_E_BADPARAMCOUNT, "this method takes no argument");
    switch (id) {
    case kPauseId: engine_->pause(); break;
    case kStopId: engine_->stop(); break;
    // Only play can get here, since the check above let three ids through. An unusable
    // installation is returned to the caller; a bad address or a network error is not.
    default: {
        const QString reason = engine_->unusableReason();
        if (!reason.isEmpty())
            return InvokeResult::failure(automation::E_FAIL, reason.toStdString());
        engine_->play();
    }
    }
    return InvokeResult::ok();
}

}  // namespace player
