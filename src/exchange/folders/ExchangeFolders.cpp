/*
 * Passes the two folder dialogs to the program as callbacks, so code that calls them needs no
 * knowledge of the dialog classes; each callback forwards to a static Execute.
 */
#include "ExchangeFolders.h"

#include "DatabaseFolderDialogs.h"
#include "TDlgDBSearch.h"
#include "TDlgDBVerzeichnis.h"

void InstallExchangeFolders()
{
    SetDatabaseFolderDialog(
        [](QWidget *owner, TDatabaseFolderMode mode, QString &folder, QString &name, bool &create) {
            return TDlgDBVerzeichnis::Execute(owner, mode, folder, name, create);
        });
    SetDatabaseSearchDialog([](QWidget *owner, QString &name, QString &folder) {
        return TDlgDBSearch::Execute(owner, name, folder);
    });
}
