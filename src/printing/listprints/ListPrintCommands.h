#pragma once

#include "ListRecordings.h"

class QWidget;
struct TContentsOptions;
struct TMultiLineListOptions;
struct TSingleLineListOptions;

// The print buttons of the three list tabs: the questions and checks
// before a job ("Druckoptionen" first, then an empty filter box, an empty
// list, no room on the page, a long list), then the print on the printer
// object. Each
// returns true when a job ran.

// "MsgFilter" for the first empty box; true when every box has a choice.
bool CheckListFilters(QWidget *owner, const TListFilters &filters);

bool RunSingleLineList(QWidget *owner, const TMediumInfo *from, const TMediumInfo *to,
    const TListFilters &filters, const TSingleLineListOptions &options);
bool RunMultiLineList(QWidget *owner, const TMediumInfo *from, const TMediumInfo *to,
    const TListFilters &filters, const TMultiLineListOptions &options);
bool RunContents(
    QWidget *owner, const TMediumInfo *from, const TMediumInfo *to, const TContentsOptions &options);
