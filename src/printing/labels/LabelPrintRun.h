#pragma once

#include "TLayoutInfo.h"

#include <functional>
#include <vector>

class TPrinter;
struct TMediumInfo;
struct TPrintDesign;

// The print runs of label sheets and inlay pages through the printer
// object, without widgets: the window asks its questions before and after
// and hands in what to print.

// Whether the printer gets background blends: not for a device that prints
// exactly two colours (no colour mode, or grey scale chosen). PDF output is
// in colour.
bool PrinterPrintsColour(TPrinter &printer);

struct TLabelRun
{
    TPageFormat Page;
    TLabelFormat Back;
    TLabelFormat Top;
    const TPrintDesign *BackDesign = nullptr;
    const TPrintDesign *TopDesign = nullptr;
    QString Title; // the job's name
    // The media in print order and how many of them to print.
    std::vector<TMediumInfo *> Media;
    int Count = 0;
    // The first place used on the first sheet (0 = its first label).
    int Start = 0;
    bool Colour = true;
    // Called after each place (also a skipped one); false stops the run,
    // which then ends with an aborted job.
    std::function<bool()> Step;
};

// Prints the sheets; the number of media printed, or -1 when the run was
// stopped (the job is then aborted).
int PrintLabelRun(TPrinter &printer, const TLabelRun &run);

struct TInlayRun
{
    TInlayFormat Format;
    const TPrintDesign *DesignA = nullptr;
    const TPrintDesign *DesignB = nullptr;
    const TPrintDesign *DesignC = nullptr;
    QString Title;
    std::vector<TMediumInfo *> Media;
    int Count = 0;
    bool Colour = true;
    std::function<bool()> Step;
};

int PrintInlayRun(TPrinter &printer, const TInlayRun &run);
// The cut marks, fold marks and fold lines of one inlay page.
class QPainter;
void DrawInlayPageMarks(QPainter &painter, const TInlayFormat &format);
