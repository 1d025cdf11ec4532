/*
 * Offers the user pictograms for a person function in a choice box, leaving it empty while no
 * pictogram set is loaded.
 */
#include "FunctionPictograms.h"

#include "ComboObjectStrings.h"
#include "TDMPiktogramme.h"
#include "TPicChoiseBox.h"

#include <cstdint>

void FillFunctionPictograms(TPicChoiseBox *box)
{
    ComboObjectStrings items(box->Items());
    items.Clear();
    if (!DMPiktogramme)
        return;
    // The empty pictogram 0 is not offered: 5 pictograms give positions 0 to 3.
    const int userPictograms = DMPiktogramme->PictogramCount() - 1;
    for (int position = 0; position < userPictograms; ++position)
        items.AddObject(QString::number(position), reinterpret_cast<void *>(intptr_t(position)));
    box->ImageList = &DMPiktogramme->ILPiktogramme;
    // Position 0 is pictogram number 1.
    box->PicSystem = TDMPiktogramme::ImageIndexOf(1);
}
