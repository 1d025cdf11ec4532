/*
 * Connects the main window's commands, the check for automatic backups and the database handling
 * of a restore to the backup dialog. FrmMenue is asked for at each call and may give null, so the
 * handlers work without that window too.
 */
#include "InstallExchangeBackup.h"

#include "BackupSeams.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "ProgramSettings.h"
#include "ShellCommands.h"
#include "TDlgBackup.h"
#include "TFrmMenue.h"

void InstallExchangeBackup()
{
    SetCommand(QStringLiteral("AcDBAutoBackup"), [] { TDlgBackup::Execute(0, 1); });
    SetCommand(QStringLiteral("AcDBBackup"), [] { TDlgBackup::Execute(1, 1); });
    SetCommand(QStringLiteral("AcDBRestore"), [] {
        // Only an accepted restore refreshes the status and the view; a cancelled one leaves both
        // alone.
        if (TDlgBackup::Execute(2, 1)) {
            if (TFrmMenue *form = FrmMenue()) {
                form->UpdateStatus(true);
                form->ShowCurrentView();
            }
        }
    });
    SetBackupCheck(
        [](QWidget *owner, const QSet<int> &moments) { TDlgBackup::CheckAutomaticBackup(owner, moments); });
    SetRestoreDatabaseHandlers(
        [] {
            if (TFrmMenue *form = FrmMenue())
                form->CloseDatabase(false);
            else
                CloseDatabaseFiles();
        },
        [](const QString &folder, const QString &name) {
            // An installed open handler does the whole job. Otherwise the steps below run in this
            // order, and the actions are enabled only once the tables are open.
            if (TOpenDatabaseHandler open = OpenDatabaseHandler()) {
                open(folder, name);
                return;
            }
            // Without the database commands the main window's own way.
            SetCurrentDatabase(folder, name);
            OpenDatabaseIni(folder, name);
            if (OpenDatabaseFiles(CurrentDBTablesFolder) != OpenResultOK) {
                CloseDatabaseFiles();
                return;
            }
            if (TFrmMenue *form = FrmMenue()) {
                form->EnableDatabaseActions();
                form->UpdateStatus(true);
            }
        });
}
