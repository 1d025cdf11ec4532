#pragma once

#include "TVarSet.h"

#include <QFont>
#include <QRect>
#include <QString>

#include <vector>

class QPainter;
class TPrinter;

// The frame of a list or contents page, in 0.01 mm with y downward: the
// area between the top (15 mm into the printable page) and the bottom limit
// (10 mm above its end), narrowed by the margins; the text edges 2 mm
// inside; the line height L of the lists.
struct TListPage
{
    int Top = 0;
    int Bottom = 0;
    int Left = 0;
    int Right = 0;
    int InnerLeft = 0;
    int InnerRight = 0;
    int Centre = 0;
    int L = 0;
};

// A copy of the font with its em height in 0.01 mm, as the pages draw it.
QFont ListFont(const QFont &font);
QFont ListFontStyled(const QFont &font, bool bold, int points = 0);
// Measured with the font made for the page (ListFont).
int ListTextWidth(const QFont &listFont, const QString &text);
int ListTextHeight(const QFont &listFont);

// The frame on the printer's page (the printer in 0.01 mm) or in a
// preview's page rectangle (logical units); the line height is the smaller
// text height of the label and the value font. Sets the print frame of the
// page footer.
TListPage SetupListPage(
    TPrinter &printer, double rightMM, double leftMM, const QFont &label, const QFont &value);
TListPage SetupPreviewListPage(
    const QRect &pageUnits, double rightMM, double leftMM, const QFont &label, const QFont &value);
// Whether a line and a column fit at all; margins of a narrow page or a
// large font can leave no room.
bool ListPageHasRoom(const TListPage &page);

// What the header of a list page shows.
struct TListHeader
{
    QString Title;
    QString FromNumber;
    QString ToNumber;
    int Page = 1;
    // " [A - C]" after the title, when set.
    bool LetterRange = false;
    QString FirstLetter;
    QString LastLetter;
    // The column heads of a single-line list: caption, width (-1 none),
    // alignment (0 left, 1 right, 2 centred); x advances by the width and
    // the gap.
    struct Head
    {
        QString Caption;
        int Width = -1;
        int Align = 0;
    };
    std::vector<Head> Heads;
    int Gap = 0;
};

// The header of the page just filled: the rule at the top (one line lower
// with heads), the range and "Seite n", the title, the date, the heads.
void PrintListHeader(QPainter &painter, const TListPage &page, const TListHeader &header, const QFont &label);
// The page footer; with a legend, the abbreviations of the chosen fields
// (TC, L, LP, AG, TQ, TI, BQ, BI) below the print area, on as many lines
// as they need.
void PrintListPageHeader(QPainter &painter, const TListPage &page, bool legend, TVarSet fields,
    const QFont &label, const QFont &value);
// The legend line's entries, abbreviation and text, for the chosen fields.
std::vector<std::pair<QString, QString>> LegendEntries(TVarSet fields);
// The entries as they fill lines of the width (0.01 mm), in the legend's
// bold and regular list fonts: an entry that would run past the width
// starts a further line.
std::vector<std::vector<std::pair<QString, QString>>> LegendLines(
    TVarSet fields, int width, const QFont &bold, const QFont &regular);
// The print area ends higher by the legend's further lines, so that a
// legend of several lines and the footer under it stay on the page.
void ReserveLegendLines(TListPage &page, TVarSet fields, const QFont &label, const QFont &value);
// A frame with round top corners of the radius and a square bottom.
void DrawTitleFrame(QPainter &painter, int left, int top, int right, int bottom, int radius);
