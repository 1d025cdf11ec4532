#pragma once

#include "ListKeys.h"
#include "TFont.h"
#include "TVarSet.h"

#include <QString>

#include <array>
#include <vector>

class TPrinter;

// The primary orders of a multi-line list ("Sortiert nach "), in the order
// of their radio items and of the pages holding their secondary choices.
enum TMultiLineOrder {
    moNumbers,
    moTitles,
    moCategories,
    moClasses,
    moProjects,
    moDates,
    moNorms,
    moKinds,
};

// What a multi-line list prints and how it is sorted.
struct TMultiLineListOptions
{
    TMultiLineOrder Primary = moNumbers;
    // The chosen item of each order's own page: for numbers 0 "nach
    // Positionen", 1 "nach Titeln"; for titles the letter mode (0 "normal
    // weiter", 1 "Trennlinie", 2 "Lücke", 3 "neue Seite"); for the others
    // the secondary order their captions name.
    std::array<int, 8> PageItem { 0, 1, 1, 0, 0, 0, 0, 0 };
    bool AlphaSort = false;
    double MarginLeft = 0;
    double MarginRight = 0;
    int PersonLimit = 0; // 0: all
    int KeywordLimit = 0;
    bool PersonWrap = false;
    bool KeywordWrap = false;
    TVarSet Fields = nullptr; // the checked information fields
    TFont LabelFont { QStringLiteral("Times New Roman"), 10, 0, 0 };
    TFont ValueFont { QStringLiteral("Arial"), 10, 0, 0 };
    QString FromNumber;
    QString ToNumber;
};

// The two sort keys and the letter mode (-1: none) of the options.
void MultiLineSortKeys(const TMultiLineListOptions &options, int &primary, int &secondary, int &letterMode);
// "Liste " and the captions of the two keys.
QString MultiLineListTitle(const TMultiLineListOptions &options);
// The first letter of the recording's display title, upper-cased.
QString TitleLetter(const TAufnInfo *recording);

// Sorts the rows and prints them as blocks on the printer, within the page
// selection; the job is begun and ended here.
void PrintMultiLineList(TPrinter &printer, std::vector<TListRow> &rows, const TMultiLineListOptions &options);
