#pragma once

#include <functional>

// The beep of the number controls on a range error.
enum class TSoundType { sndNone, sndWarning, sndError, sndInformation, sndConfirmation };

// The system message beep for a sound type; sndNone stays silent. The codes
// are the classic message-beep kinds ($30 exclamation, $10 hand, $40
// asterisk, $20 question), so a test can tell which beep was asked for.
void BeepFor(TSoundType sound);
unsigned BeepCode(TSoundType sound);

// Tests hear the beeps through this hook; an empty function restores the
// real beep.
void SetBeepHook(std::function<void(unsigned code)> hook);
