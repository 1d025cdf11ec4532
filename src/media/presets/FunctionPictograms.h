#pragma once

class TPicChoiseBox;

// A person function keeps its pictogram as its position among the user
// pictograms, counted from 0 (its lookup entry's Data), while a category
// keeps the pictogram's number, counted from 1 with 0 the empty pictogram:
// position p is pictogram number p + 1.
inline int FunctionPositionOf(int pictogramNumber)
{
    return pictogramNumber - 1;
}

// A choice of a function's pictogram: one item per user pictogram, its
// number the position, drawn as that pictogram.
void FillFunctionPictograms(TPicChoiseBox *box);
