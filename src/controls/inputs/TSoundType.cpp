/*
 * Turns a sound type into a beep, sent either to the installed hook with its code or to the
 * application's beep.
 */
#include "TSoundType.h"

#include <QApplication>

namespace {
std::function<void(unsigned)> &beepHook()
{
    static std::function<void(unsigned)> hook;
    return hook;
}
} // namespace

unsigned BeepCode(TSoundType sound)
{
    switch (sound) {
    case TSoundType::sndNone:
        return 0;
    case TSoundType::sndWarning:
        return 0x30;
    case TSoundType::sndError:
        return 0x10;
    case TSoundType::sndInformation:
        return 0x40;
    case TSoundType::sndConfirmation:
        return 0x20;
    }
    return 0;
}

void BeepFor(TSoundType sound)
{
    if (sound == TSoundType::sndNone)
        return;
    // The hook replaces the real beep, and QApplication::beep() sounds alike for all types, so
    // only a hook can tell them apart.
    if (beepHook())
        beepHook()(BeepCode(sound));
    else
        QApplication::beep();
}

void SetBeepHook(std::function<void(unsigned code)> hook)
{
    beepHook() = std::move(hook);
}
