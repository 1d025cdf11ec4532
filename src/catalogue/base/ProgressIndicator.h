#pragma once

// The program-wide progress indicator as the catalogue code sees it. The
// widget library installs the real one at start; until then (and in
// headless tools and tests) a silent indicator stands in, so the model
// never depends on widgets.
class ProgressIndicator
{
public:
    virtual ~ProgressIndicator() = default;

    virtual void Start(int count, bool onForm = true, bool processMsgs = true) = 0;
    virtual void Step() = 0;
    virtual void SetPosition(int value) = 0;
    virtual void Finish() = 0;
};

// Never null. Replace it with SetProgressLine; nullptr restores the silent one.
extern ProgressIndicator *ProgressLine;
void SetProgressLine(ProgressIndicator *indicator);
