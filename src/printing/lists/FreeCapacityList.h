#pragma once

#include <QString>

#include <vector>

class TPrinter;
struct TFreeStretch;

// The printed list of the free stretches on cassettes ("Freie Kapazitäten
// / Leerstellen"), in device pixels: one row per stretch, 1.5 lines apart,
// a page ending when another row follows and fewer than three lines are
// left.

// The pages the rows take, counted as they are laid out.
int FreeCapacityPageCount(int stretches, int lineHeight, int firstRowTop, int printBottom);
// Prints within the page selection; the job is begun and ended here.
void PrintFreeCapacityList(TPrinter &printer, const std::vector<TFreeStretch> &stretches, int neededMinutes);
