/*
 * Connects the XML export and import with the program's commands, windows and messages.
 * InstallExchangeXml registers the two database commands and hands the status popup, the reload of
 * the views, the number question and the calls for single media and recordings to the modules that
 * use them. Both database commands ask for a file through a replaceable question and stop at an
 * empty answer. After a successful database import the registered hooks run first, then the main
 * window is refreshed, and the closing message comes last.
 */
#include "XmlCommands.h"

#include "MediaWindowCalls.h"

#include "FileDialogFolder.h"
#include "OrganizingCalls.h"
#include "ProgramSettings.h"
#include "ShellCommands.h"
#include "TDlgImpMediumNr.h"
#include "TExtDialog.h"
#include "TFrmMenue.h"
#include "TFrmOrganisieren.h"
#include "TFrmStatus.h"
#include "TView.h"
#include "XMLExport.h"
#include "XMLImport.h"

#include <QFileDialog>
#include <QFileInfo>

#include <array>

namespace {

const QString XmlFilter = QStringLiteral("XML-Dateien (*.xml);;Textdateien (*.txt);;Alle Dateien (*)");

// Gives an empty string when the user cancels, which the callers take as a request to do nothing.
QString AskDesktop(bool save, const QString &title, const QString &fileName)
{
    // The proposed name carries the folder to start in.
    const QFileInfo proposed(fileName);
    // A proposal "/x/y/db.xml" starts in "/x/y" with db.xml selected; "/x/y/" starts in the same
    // folder and, having no file name, selects nothing.
    QFileDialog dialog(FrmMenue(), title, proposed.absolutePath(), XmlFilter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Added to a name typed without a suffix.
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setLabelText(
        QFileDialog::Accept, save ? QStringLiteral("&Exportieren") : QStringLiteral("&Importieren"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("&Abbrechen"));
    if (!proposed.fileName().isEmpty())
        dialog.selectFile(proposed.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// Holds a callable question from the start, and SetXmlFileQuestion keeps it so; the commands
// therefore call it without a test.
TXmlFileQuestion &FileQuestion()
{
    static TXmlFileQuestion question = AskDesktop;
    return question;
}

// The values replace the "%s" places of the lines in order. Without values the lines are shown
// unformatted.
void ShowMessage(const char *name, const QString &title, TMsgDlgType type, const QStringList &lines,
    const QVariantList &values)
{
    TExtDialog dialog(FrmMenue());
    dialog.setObjectName(QString::fromLatin1(name));
    dialog.Title = title;
    dialog.DialogType = type;
    dialog.Info = lines;
    dialog.SetBtnSystem({ mbOK });
    if (values.isEmpty())
        dialog.Execute();
    else
        dialog.ExecuteFmt(values);
}

// One hook for each slot, with the slot's value as index; a further slot needs a larger array.
std::array<TCatalogueImported, 2> &CatalogueImportedHooks()
{
    static std::array<TCatalogueImported, 2> hooks;
    return hooks;
}

void TellViews(bool opened)
{
    TFrmMenue *form = FrmMenue();
    if (!form)
        return;
    // Views are numbered from 1, and a number without a view is passed over.
    for (int number = 1; number <= ViewCount; ++number) {
        if (TView *view = form->View(number))
            opened ? view->DatabaseOpened() : view->DatabaseClosed();
    }
    // Follows the loop, so every view knows of the opened database before the current one is
    // shown.
    if (opened) {
        form->UpdateStatus(true);
        form->ShowCurrentView();
    }
}

} // namespace

void SetCatalogueImportedHook(CatalogueImportedSlot slot, TCatalogueImported hook)
{
    // Replaces the hook that held this slot and leaves the other slot alone.
    CatalogueImportedHooks()[size_t(slot)] = std::move(hook);
}

void SetCatalogueImportedHook(TCatalogueImported hook)
{
    SetCatalogueImportedHook(CatalogueImportedSlot::PresetsWindow, std::move(hook));
}

void SetXmlFileQuestion(TXmlFileQuestion question)
{
    // An empty question brings the desktop dialog back.
    FileQuestion() = question ? std::move(question) : TXmlFileQuestion(AskDesktop);
}

void AcDBExportierenExecute()
{
    const QString file = FileQuestion()(true, QStringLiteral("Komplette Datenbank exportieren ..."),
        FileDialogFolder() + CurrentDBName + QStringLiteral(".xml"));
    if (file.isEmpty())
        return;
    // Done before the export, so the folder is remembered whatever becomes of it.
    RememberFileDialogFolder(file);
    ExportDatenbankXML(file);
}

void AcDBImportierenExecute()
{
    const QString file
        = FileQuestion()(false, QStringLiteral("Komplette Datenbank importieren ..."), FileDialogFolder());
    if (file.isEmpty())
        return;
    RememberFileDialogFolder(file);
    QString error;
    // True means failure: the message shows the file and the reason, and neither the hooks nor the
    // refresh run.
    if (ImportDatenbankXML(file, error)) {
        ShowMessage("MsgImportError", QStringLiteral("Fehler!"), mtError,
            { XMLImportFailureLine(), QString(), QStringLiteral("%s"), QString(),
                QStringLiteral("Es wurden keine Daten importiert!") },
            { file, error });
        return;
    }
    // Runs in slot order, passing over empty slots.
    for (const TCatalogueImported &hook : CatalogueImportedHooks())
        if (hook)
            hook();
    if (TFrmMenue *form = FrmMenue()) {
        form->UpdateStatus(true);
        form->ShowCurrentView();
    }
    ShowMessage("MsgImportOK", QStringLiteral("Fertig!"), mtInformation,
        { QStringLiteral("Der Import der Daten wurde erfolgreich beendet!") }, {});
}

void InstallExchangeXml()
{
    SetCommand(QStringLiteral("AcDBExportieren"), AcDBExportierenExecute);
    SetCommand(QStringLiteral("AcDBImportieren"), AcDBImportierenExecute);
    // Two callbacks, the first to show a text and the second to hide it. The popup is looked up at
    // each call, so nothing happens while there is none.
    SetXMLStatusPopup({ [](const QString &text) {
                           if (TFrmStatus *popup = FrmStatus())
                               popup->ShowStatus(text);
                       },
        [] {
            if (TFrmStatus *popup = FrmStatus())
                popup->HideStatus();
        } });
    // The first callback tells the views that the database closes, the second that it is open
    // again.
    SetXMLImportReload({ [] { TellViews(false); }, [] { TellViews(true); } });
    // Made for each medium that asks, centred on the main window.
    SetImportMediumNumberQuestion([](TMediumInfo *medium, QString &prefix, int &number) {
        TDlgImpMediumNr dialog(FrmMenue());
        dialog.AskNewNumber(medium, prefix, number);
    });
    // The media window's export and import of single recordings.
    TMediaWindowCalls media;
    media.exportRecordingXml
        = [](TAufnInfo *recording, const QString &file) { ExportAufnahmeXML(recording, file); };
    media.importRecordingsXml = [](const QString &file, TMediumInfo *medium, QString &error) -> TAufnInfo * {
        TAufnInfo *recording = nullptr;
        // The import reports a failure with true.
        if (ImportAufnahmenXML(file, medium, recording, error))
            return nullptr;
        // Null when the import succeeded but set no recording.
        return recording;
    };
    SetMediaWindowCalls(media);
    // The organizing window's exchange of media and recordings.
    TOrganizingCalls organizing;
    organizing.exportMediumXml
        = [](TMediumInfo *medium, const QString &file) { ExportMediumXML(medium, file); };
    organizing.exportMediaXml
        = [](const QList<TMediumInfo *> &list, const QString &file) { ExportMedienXML(list, file); };
    // The organizing window shares the two recording calls with the media window, so a change to
    // them affects both.
    organizing.exportRecordingXml = media.exportRecordingXml;
    // Negated, so that true stands for success here, unlike the result of the import itself.
    organizing.importMediaXml
        = [](const QString &file, QString &error) { return !ImportMedienXML(file, error); };
    organizing.importRecordingXml = media.importRecordingsXml;
    SetOrganizingCalls(organizing);
    // An imported catalogue replaces every record the window shows.
    SetCatalogueImportedHook(CatalogueImportedSlot::OrganizingWindow, [] {
        // Looked up when the hook runs, not at installation, so a window made later is still
        // reached.
        if (TFrmOrganisieren *window = FrmOrganisieren())
            window->CatalogueReloaded();
    });
}
