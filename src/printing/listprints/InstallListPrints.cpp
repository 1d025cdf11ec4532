#include "InstallListPrints.h"

#include "FreeCapacity.h"
#include "FreeCapacityList.h"
#include "LendingSupport.h"
#include "ListViewPrint.h"
#include "TFrmFreieKapazitaet.h"
#include "TFrmPrintOptions.h"
#include "TPrinter.h"

void InstallListPrints()
{
    SetLendingListPrint(PrintListView);
    SetFreeCapacityPrinter([](QWidget *, const std::vector<TFreeStretch> &stretches, int neededMinutes) {
        if (AskPrintOptions())
            PrintFreeCapacityList(ZorPrinter(), stretches, neededMinutes);
    });
}
