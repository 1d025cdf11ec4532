/*
 * Holds the shared indicator pointer and a do-nothing object for it to fall back on.
 */
#include "ProgressIndicator.h"

namespace {

class SilentProgress final : public ProgressIndicator
{
public:
    void Start(int, bool, bool) override { }
    void Step() override { }
    void SetPosition(int) override { }
    void Finish() override { }
};

SilentProgress silentProgress;

} // namespace

// A constant address, so the pointer is set before dynamic initialisers run.
ProgressIndicator *ProgressLine = &silentProgress;

void SetProgressLine(ProgressIndicator *indicator)
{
    ProgressLine = indicator ? indicator : &silentProgress;
}
