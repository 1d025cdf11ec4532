#include "MediumDeletion.h"

#include "CatalogueSchema.h"
#include "Database.h"
#include "DeletionCounters.h"
#include "LendingData.h"
#include "MediaModel.h"
#include "ModelTables.h"
#include "TLayoutInfo.h"
#include "TMediumInfo.h"
#include "TMyTable.h"

void DeleteMedium(TMediumInfo *&medium)
{
    if (!medium)
        return;
    bool rowDeleted = false;
    {
        engine::Transaction transaction(*ModelTable(TableNames::Medien)->database());
        if (medium->LfdNr >= 0) {
            // The queues take media of every kind, so every kind leaves them:
            // a row left behind would print a label for no medium.
            RemoveMediumFromPrintQueues(medium->LfdNr);
            // Lendings of a deleted medium would be dropped at the next
            // open; they go now, so that no lending points at a freed medium.
            DeleteLendingRowsOfMedium(medium->LfdNr);
            rowDeleted = DeleteMediumRows(medium);
        }
        transaction.commit();
    }
    if (rowDeleted)
        CountDeletedMedium();
    DropLendingsOfMedium(medium);
    ForgetMedium(medium);
}
