#pragma once

#include "LayoutEditing.h"

#include <QPoint>
#include <QSize>
#include <QString>

class QPainter;
class TPrinter;

// The sheet of a label or inlay layout as the layout dialog draws it, in
// 0.01 mm from the paper's corner: every label as a rounded outline, every
// inlay area as a rectangle with its name, the inlay marks. The dialog's
// preview and its test page share it.

// The outlines with "Text" in each label (the preview), or with the kind's
// name and "#n [column.row]" (the test page).
void DrawLayoutSheet(QPainter &painter, bool inlays, const TLayoutValues &values, bool testPage);

// The distance a measurement input of the dialog stands for (its tag 1 to
// 24), between two points on one line; a gap is drawn as a spacing.
struct TLayoutDimension
{
    QPoint From;
    QPoint To;
    bool Spacing = false;
    bool operator==(const TLayoutDimension &) const = default;
};
TLayoutDimension LayoutDimension(int tag, const TLayoutValues &values);
// The red measure with its arrows; nothing when the points coincide.
void DrawLayoutDimension(QPainter &painter, const TLayoutDimension &dimension);

// The page's size in 0.01 mm as it lies (exchanged when turned).
QSize LayoutPageSize(const TPageFormat &page);

// Prints one test page of the layout on the printer ("Testdruck -
// Etiketten-Layout" or "Testdruck - Einleger-Layout"); printer errors pass
// on.
void PrintLayoutTestPage(TPrinter &printer, bool inlays, const TLayoutValues &values);
