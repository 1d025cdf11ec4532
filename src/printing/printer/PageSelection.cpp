#include "PageSelection.h"

int PageCounter = 0;
int FromPage = 0;
int ToPage = 0;
bool OddPages = true;
bool EvenPages = true;
bool PageSelected = false;

bool PageInRange()
{
    const int first = FromPage > 0 ? FromPage : 1;
    // An open range has no last page; a fixed one would cut off long lists.
    return PageCounter >= first && (ToPage <= 0 || PageCounter <= ToPage);
}

bool PageIsSelected(bool reset)
{
    if (reset)
        PageCounter = 1;
    else
        ++PageCounter;
    if (!PageInRange())
        PageSelected = false;
    else if (OddPages && EvenPages)
        PageSelected = true;
    else
        PageSelected = (OddPages && PageCounter % 2 == 1) || (EvenPages && PageCounter % 2 == 0);
    return PageSelected;
}

bool PagesPastRange()
{
    return ToPage > 0 && PageCounter > ToPage;
}
