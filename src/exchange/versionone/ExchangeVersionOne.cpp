#include "ExchangeVersionOne.h"

#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "DatenTVX1.h"
#include "ProgramSettings.h"
#include "ShellCommands.h"
#include "TExtDialog.h"
#include "TFrmMenue.h"

#include <exception>

namespace {

int AskConvert(TFrmMenue *form)
{
    TExtDialog dialog(form);
    dialog.setObjectName(QStringLiteral("DlgDBConvert"));
    dialog.Title = QStringLiteral("Daten übernehmen?");
    dialog.DialogType = mtConfirmation;
    dialog.HelpContext = 414;
    dialog.Info = { QStringLiteral("Die Übernahme der Daten aus einer Datenbank von"),
        QStringLiteral("\"Zorva's Tramvex\" der Version %d kann einige Minuten dauern!"), QString(),
        QStringLiteral("Im Laufe der Übernahme kann es sein, dass - je nach Leistungsfähigkeit"),
        QStringLiteral("des verwendeten Rechners - einige Aktion sehr zeitaufwändig sind."),
        QStringLiteral("Daher kann es vorkommen, dass die angezeigten \"Fortschrittsbalken\""),
        QStringLiteral("ggf. für einige Minuten \"einfrieren\". Dieses Verhalten ist aber normal"),
        QStringLiteral("und bedeutet nicht unbedingt, dass das Programm \"abgestürzt\" ist."), QString(),
        QStringLiteral("Soll nun mit der Übernahme der Daten begonnen werden?") };
    dialog.SetBtnSystem({ mbYes, mbNo });
    return dialog.ExecuteFmt({ 1 });
}

void ShowNotEmpty(TFrmMenue *form, const QString &text)
{
    TExtDialog dialog(form);
    dialog.setObjectName(QStringLiteral("MsgConvertNotEmpty"));
    dialog.Title = QStringLiteral("Hinweis!");
    dialog.DialogType = mtInformation;
    dialog.Info = { text };
    dialog.SetBtnSystem({ mbOK });
    dialog.Execute();
}

} // namespace

void AcDBConvertTVX1Execute()
{
    TFrmMenue *form = FrmMenue();
    if (!form || AskConvert(form) != mrYes)
        return;
    std::exception_ptr failure;
    try {
        ImportVersion1Data();
    } catch (const EVersion1TargetNotEmpty &error) {
        ShowNotEmpty(form, error.message());
        return;
    } catch (...) {
        failure = std::current_exception();
    }
    // Also after a failure: the rolled-back tables are read again, so that
    // nothing in memory refers to what the import made.
    const QString folder = CurrentDBFolder;
    const QString name = CurrentDBName;
    const QString tables = CurrentDBTablesFolder;
    form->CloseDatabase(false);
    OpenDatabaseIni(folder, name);
    if (OpenDatabaseFiles(tables) == OpenResultOK) {
        form->UpdateStatus(true);
        form->CheckMediumNumberFormat();
        form->EnableDatabaseActions();
    }
    form->ShowCurrentView();
    if (failure)
        form->AppException(failure);
}

void InstallExchangeVersionOne()
{
    SetCommand(QStringLiteral("AcDBConvertTVX1"), AcDBConvertTVX1Execute);
}
