/*
 * Turns the three playback commands into dispatch calls on the player control. Play finds the
 * entry for the combo text, sets its address as the source, and stops and starts the player. A
 * failing call throws, so the steps after it are not made.
 */
#include "playback_commands.h"

#include "catalogue.h"

namespace playback {

namespace {

constexpr std::string_view kPlayer = "RealAudio1";

void setSource(automation::Dispatch& realAudio1, const catalogue::Entry& entry)
{
    const std::string address = catalogue::streamAddress(entry);
    // Widens each char to one UTF-16 unit, which is correct only while addresses are ASCII.
    automation::putProperty(realAudio1, kPlayer, kSource,
                            automation::Variant::fromBstr(std::u16string(address.begin(), address.end())));
}

}  // namespace

void play(automation::Dispatch& realAudio1, std::u16string_view combo1Text)
{
    const catalogue::Entry* entry = catalogue::findByTitle(combo1Text);
    if (!entry)
        return;
    // The first entry has always set its source before stopping; the others stop first.
    if (entry->matchPosition == 1) {
        setSource(realAudio1, *entry);
        automation::callMethod(realAudio1, kPlayer, kStop);
    } else {
        automation::callMethod(realAudio1, kPlayer, kStop);
        setSource(realAudio1, *entry);
    }
    automation::callMethod(realAudio1, kPlayer, kPlay);
}

void pause(automation::Dispatch& realAudio1) { automation::callMethod(realAudio1, kPlayer, kPause); }

void stop(automation::Dispatch& realAudio1) { automation::callMethod(realAudio1, kPlayer, kStop); }

}  // namespace playback
