#pragma once

#include "BlendFill.h"
#include "LayoutLineItems.h"
#include "TColor.h"

#include <QRect>
#include <QString>

#include <vector>

class QPainter;
struct TAufnInfo;
struct TMediumInfo;
struct TPrintDesign;

// The drawings of one cassette label or inlay area on any painter whose
// unit is 0.01 mm: the printer's page and the design previews use the same
// code. q is the quarter turn of the label's text (0 upright, 1 reading
// downwards, 2 upside down, 3 reading upwards). The label rectangle is the
// outline; the background rectangle is where the background may reach.
// Without a medium only the background and the cut lines are drawn.

// The top label and inlay area A: header lines, then the recordings as
// lines or blocks.
void DrawTopLabel(QPainter &painter, const TMediumInfo *medium, bool roundCorners, bool useColour, int q,
    const QRect &background, const QRect &label, const TPrintDesign &design);
// The back (spine) label and inlay areas B and C: medium infos at the two
// ends, a title, the recordings in up to three columns.
void DrawBackLabel(QPainter &painter, const TMediumInfo *medium, bool roundCorners, bool useColour, int q,
    const QRect &background, const QRect &label, const TPrintDesign &design);

// One recording in the line rectangle (turned frame); the rectangle's top
// moves below what was drawn.
void DrawRecordingLine(QPainter &painter, const std::vector<const TLayoutLineItem *> &items,
    const TAufnInfo *recording, int q, bool variable, bool blocked, bool centred, int lineHeight,
    QRect &line);
// A text with symbol pairs (SymbolText.h) in the device rectangle; align 0
// left, 1 right, 2 centred.
void DrawSymbolText(
    QPainter &painter, const QRect &rect, const QString &text, bool ellipsis, int align, int q);
// The background blend; "vertikal" and "horizontal" follow the label's turn.
void FillLabelBackground(QPainter &painter, const QRect &clip, const QRect &fill, int q, TBlendFillType type,
    TColor color1, TColor color2);

// The text of a line item of the kind (0 title ... 8 generation).
QString RecordingItemText(int kind, const TAufnInfo *recording);
// Joins a further item text: after a blank behind ".", else after ", ".
void AppendItemText(QString &text, const QString &item);
// The norm and length text of a cassette's header ("PAL - 240").
QString CassetteNormLengthText(const TMediumInfo *medium, bool norm, bool length);
