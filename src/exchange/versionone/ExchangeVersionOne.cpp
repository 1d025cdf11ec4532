/*
 * Carries out the menu command that takes over version-1 data. AcDBConvertTVX1Execute makes sure a
 * source folder is known, asks for confirmation, runs ImportVersion1Data and then closes and
 * reopens the database, so that the program shows what the tables now hold. The folder comes from
 * the global Version1Folder or, when that is empty, from a replaceable question function.
 */
#include "ExchangeVersionOne.h"

#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "DatenTVX1.h"
#include "ProgramFolders.h"
#include "ProgramSettings.h"
#include "ShellCommands.h"
#include "StringHelpers.h"
#include "TExtDialog.h"
#include "TFrmMenue.h"
#include "Version1Table.h"

#include <QDir>
#include <QFileDialog>

#include <exception>

namespace {

QString AskDesktopFolder(QWidget *owner, const QString &title, const QString &startFolder)
{
    return QFileDialog::getExistingDirectory(owner, title, startFolder);
}

// Holds the question for the whole program; returning a reference lets SetVersion1FolderQuestion
// replace what KnowVersion1Folder calls.
TVersion1FolderQuestion &FolderQuestion()
{
    static TVersion1FolderQuestion question = AskDesktopFolder;
    return question;
}

// The tables a takeover cannot do without.
bool HoldsVersion1Data(const QString &folder)
{
    // Looks just for the two files, in upper or lower case; their contents are checked when the
    // import opens them.
    return TVersion1Table::Exists(folder, QStringLiteral("TVX_Kassetten"))
        && TVersion1Table::Exists(folder, QStringLiteral("TVX_Aufnahme"));
}

// No version-1 installation on this system names its folder: the user does,
// once, and the folder is kept as an installation would have kept it.
bool KnowVersion1Folder(TFrmMenue *form)
{
    // A known folder is not checked again; if its tables are gone, the import fails with the table
    // error.
    if (!Version1Folder.isEmpty())
        return true;
    const QString chosen
        = FolderQuestion()(form, QStringLiteral("Datenordner von Version 1 auswählen"), GetDocumentsFolder());
    if (chosen.isEmpty())
        return false;
    // cleanPath drops doubled and trailing slashes, then one is put back: "/data/video//" becomes
    // "/data/video/".
    const QString folder = WithTrailingSlash(QDir::cleanPath(chosen));
    if (!HoldsVersion1Data(folder)) {
        TExtDialog dialog(form);
        dialog.setObjectName(QStringLiteral("MsgNoVersion1Data"));
        dialog.Title = QStringLiteral("Hinweis!");
        dialog.DialogType = mtInformation;
        dialog.Info = { QStringLiteral("Im Ordner \"%s\""),
            QStringLiteral("liegen keine Daten von \"Zorva's Tramvex\" der Version 1."), QString(),
            QStringLiteral("Wählen Sie bitte den Ordner, der die Tabellen"),
            QStringLiteral("\"TVX_Kassetten.DB\" und \"TVX_Aufnahme.DB\" enthält.") };
        dialog.SetBtnSystem({ mbOK });
        dialog.ExecuteFmt({ QDir::toNativeSeparators(QDir::cleanPath(chosen)) });
        return false;
    }
    // Reached only after the check, so a wrong choice is not kept and the next call asks again.
    RememberVersion1Folder(folder);
    return true;
}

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
    // The 1 fills the %d in the text.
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
    // Evaluated from left to right, so the confirmation is not asked while the folder is unknown.
    if (!form || !KnowVersion1Folder(form) || AskConvert(form) != mrYes)
        return;
    // A failure is held back until the database has been reopened, and reported last.
    std::exception_ptr failure;
    try {
        ImportVersion1Data();
    } catch (const EVersion1TargetNotEmpty &error) {
        // The import refused before writing anything, so the database can stay open as it is.
        ShowNotEmpty(form, error.message());
        return;
    } catch (...) {
        failure = std::current_exception();
    }
    // Also after a failure: the rolled-back tables are read again, so that
    // nothing in memory refers to what the import made.
    const QString folder = CurrentDBFolder;
    // Copied before CloseDatabase, so that reopening does not depend on what closing does to the
    // globals.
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

// An empty function brings the desktop's folder dialog back.
void SetVersion1FolderQuestion(TVersion1FolderQuestion question)
{
    FolderQuestion() = question ? std::move(question) : TVersion1FolderQuestion(AskDesktopFolder);
}

void InstallExchangeVersionOne()
{
    SetCommand(QStringLiteral("AcDBConvertTVX1"), AcDBConvertTVX1Execute);
}
