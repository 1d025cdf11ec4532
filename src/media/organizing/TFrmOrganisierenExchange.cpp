// XML export and import of media and recordings from the organizing
// window's lists and trees, and the label and inlay queues of the media
// list.
#include "EventGuard.h"
#include "TFrmOrganisieren.h"

#include "FileRoutines.h"
#include "MediaModel.h"
#include "OrganizingCalls.h"
#include "OrganizingMenus.h"
#include "OrganizingQuestion.h"
#include "RecordingsModel.h"
#include "TAufnInfo.h"
#include "TDlgImport.h"
#include "TFrmMenue.h"
#include "TLayoutInfo.h"
#include "TMediumInfo.h"
#include "TPlaceTreeView.h"
#include "TProjektInfo.h"
#include "TSortList.h"
#include "TSortListView.h"
#include "TStandortInfo.h"
#include "XMLImport.h"

#include <QMenu>

namespace {

// One filter for the export and import dialogs alike, with XML files as the first choice.
const QString &XmlFilter()
{
    static const QString filter
        = QStringLiteral("XML-Dateien (*.xml);;Textdateien (*.txt);;Alle Dateien (*)");
    return filter;
}

// A recording under the pseudo medium counts as having none. It also accepts nullptr, so the
// result of a search by number can be passed in directly.
bool HasRealMedium(const TAufnInfo *recording)
{
    return recording && recording->Medium && recording->Medium != PseudoMedium();
}

void ImportFailed(QWidget *owner, const QString &file, const QString &error)
{
    // The values fill the %s places in order, the error text last, on a line of its own.
    Ask(owner, "MsgImportError", QStringLiteral("Fehler!"), mtError,
        { XMLImportFailureLine(), QString(), QStringLiteral("%s"), QString(),
            QStringLiteral("Es wurden keine Daten importiert!") },
        { mbOK }, { file, error });
}

TMediumInfo *MediumNumbered(qint32 number)
{
    TMediumInfo *medium = MediumByLfdNr(number);
    // The number is compared again, so callers get exactly the medium they asked for or nullptr.
    return medium && medium->LfdNr == number ? medium : nullptr;
}

// Copies the pointers, not the media: the result keeps its length and order when the list changes,
// but the records still belong to the model.
QList<TMediumInfo *> MediaOf(const TSortList &list)
{
    QList<TMediumInfo *> media;
    for (int i = 0; i < list.Count(); ++i)
        media.append(list.Item<TMediumInfo>(i));
    return media;
}

} // namespace

void TFrmOrganisieren::ExportMediumToFile(TMediumInfo *medium)
{
    // The export functions are slots that may be empty. The menus disable their items then, and
    // this test covers calls from elsewhere.
    if (!medium || !OrganizingCalls().exportMediumXml)
        return;
    // The suggested name carries the medium's number text: "12" gives "Medium-12.xml". An empty
    // result means that no file was chosen, and nothing is written.
    const QString file
        = AskOrganizingFile(this, true, QStringLiteral("Daten des ausgewählten Mediums exportieren ..."),
            QStringLiteral("Medium-") + MediumNumberText(medium) + QStringLiteral(".xml"), XmlFilter());
    if (!file.isEmpty())
        OrganizingCalls().exportMediumXml(medium, file);
}

void TFrmOrganisieren::ExportMediaToFile(const QList<TMediumInfo *> &media, const QString &name)
{
    if (media.isEmpty() || !OrganizingCalls().exportMediaXml)
        return;
    // The caption shows how many media go out, while the caller supplies the file name without its
    // ending: "Medien" becomes "Medien.xml".
    const QString file = AskOrganizingFile(this, true,
        QStringLiteral("Daten der %1 ausgewählten Medien exportieren ...").arg(media.count()),
        name + QStringLiteral(".xml"), XmlFilter());
    if (!file.isEmpty())
        OrganizingCalls().exportMediaXml(media, file);
}

void TFrmOrganisieren::ExportRecordingToFile(TAufnInfo *recording)
{
    // A real medium is required because the suggested name is built from it: number text "12" and
    // LaufNr 3 give "Titel-12-3.xml". A recording that was not found, passed as nullptr, ends here
    // as well.
    if (!HasRealMedium(recording) || !OrganizingCalls().exportRecordingXml)
        return;
    const QString file
        = AskOrganizingFile(this, true, QStringLiteral("Daten des ausgewählten Titels exportieren ..."),
            QStringLiteral("Titel-%1-%2.xml").arg(MediumNumberText(recording->Medium)).arg(recording->LaufNr),
            XmlFilter());
    if (!file.isEmpty())
        OrganizingCalls().exportRecordingXml(recording, file);
}

void TFrmOrganisieren::ImportMediaFromFile(TProjektInfo *project, TStandortInfo *location)
{
    if (!OrganizingCalls().importMediaXml)
        return;
    const QString file = AskOrganizingFile(
        this, false, QStringLiteral("Medien-Daten importieren ..."), QString(), XmlFilter());
    // The options are asked for once a file is chosen. project and location, either of which may
    // be nullptr, go no further than AskImportOptions; the import call itself gets just the file.
    if (file.isEmpty() || !AskImportOptions(this, project, location))
        return;
    QString error;
    if (!OrganizingCalls().importMediaXml(file, error)) {
        ImportFailed(this, file, error);
        return;
    }
    // The status is updated after a successful import only, and only if the main window exists.
    if (TFrmMenue *menu = FrmMenue())
        menu->UpdateStatus(true);
}

void TFrmOrganisieren::ImportRecordingIntoMedium(TMediumInfo *medium)
{
    if (!medium || !OrganizingCalls().importRecordingXml)
        return;
    // The number is taken before the file dialog, because the pointer may not be valid any more
    // when the dialog closes.
    const qint32 number = medium->LfdNr;
    const QString file = AskOrganizingFile(
        this, false, QStringLiteral("Einzelne Aufnahme importieren ..."), QString(), XmlFilter());
    // A failed import loads the catalogue again: the medium is looked up anew.
    if (file.isEmpty() || !(medium = MediumNumbered(number)))
        return;
    QString error;
    TAufnInfo *recording = OrganizingCalls().importRecordingXml(file, medium, error);
    // nullptr means failure, with the reason in error. The medium pointer must not be used from
    // here on, since the catalogue may have been loaded anew.
    if (!recording) {
        ImportFailed(this, file, error);
        return;
    }
    if (TFrmMenue *menu = FrmMenue()) {
        menu->ShowRecordingQuickInfo(recording, nullptr);
        menu->UpdateStatus(true);
    }
    // The new recording goes straight on to RecordingChange as itself, not as a copy, after the
    // main window has been brought up to date.
    RecordingChange(recording, false);
}

void TFrmOrganisieren::QueueSelectedMedia(bool inlays)
{
    const int count = LVKassetten->GetSelCount();
    // A single medium is handed to the main window, and the summary below is not shown for it.
    // Several media are queued here one by one and reported together.
    if (count == 1) {
        auto *medium = static_cast<TMediumInfo *>(LVKassetten->GetSelItem(0));
        if (TFrmMenue *menu = FrmMenue())
            inlays ? menu->QueueInlayPrint(medium, true) : menu->QueueLabelPrint(medium, true);
        return;
    }
    int queued = 0;
    for (int i = 0; i < count; ++i) {
        auto *medium = static_cast<TMediumInfo *>(LVKassetten->GetSelItem(i));
        // Media of other kinds are passed over without a message, so a mixed selection can be
        // queued as it is.
        const TKassettenInfo *cassette
            = medium->MedienArt == MediumKindCassette ? medium->Kassette() : nullptr;
        if (!cassette)
            continue;
        const TLayoutInfo *layout = inlays ? QueueMediumForInlay(cassette->EinlegerNr, medium->LfdNr)
                                           : QueueMediumForLabel(cassette->EtikettNr, medium->LfdNr);
        // Only media for which a layout came back are counted. With three selected, one of them no
        // cassette and one answered with NoLayout, the count is 1.
        if (layout != NoLayout)
            ++queued;
    }
    // One has its own singular wording. Zero uses the plural form, "Es wurden 0 Einleger", so the
    // user also learns that nothing was queued.
    const QString what = inlays ? (queued == 1 ? QStringLiteral("Es wurde ein Einleger")
                                               : QStringLiteral("Es wurden %1 Einleger").arg(queued))
                                : (queued == 1 ? QStringLiteral("Es wurde ein Etikett")
                                               : QStringLiteral("Es wurden %1 Etiketten").arg(queued));
    TExtDialog dialog(this);
    dialog.setObjectName(QStringLiteral("DlgEinEtiDruck"));
    dialog.Title = inlays ? QStringLiteral("Einleger \"drucken\"") : QStringLiteral("Etiketten \"drucken\"");
    dialog.DialogType = mtInformation;
    // ExecuteFmt fills the two places in order: two labels give "Es wurden 2 Etiketten" and "zum
    // Etiketten-Drucken vorgemerkt."
    dialog.Info = { QStringLiteral("%s "), QStringLiteral("zum %s-Drucken vorgemerkt.") };
    dialog.SetBtnSystem({ mbOK });
    dialog.ModulSound = false;
    dialog.Sound = false;
    dialog.ExecuteFmt({ what, inlays ? QStringLiteral("Einleger") : QStringLiteral("Etiketten") });
}

// The menus' exchange items ---------------------------------------------

void TFrmOrganisieren::addRecordingExchangeItems(QMenu *menu, qint32 recordingNumber, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QStringLiteral("MI_AufnExportieren"));
    action->setEnabled(
        HasRealMedium(FindRecordingByLfdNr(recordingNumber)) && OrganizingCalls().exportRecordingXml);
    // The action holds the number and searches when triggered. If the recording has gone by then,
    // ExportRecordingToFile gets nullptr and does nothing.
    Connect(action, &QAction::triggered, this,
        [this, recordingNumber] { ExportRecordingToFile(FindRecordingByLfdNr(recordingNumber)); });
}

void TFrmOrganisieren::addMediaListExchangeItems(QMenu *menu)
{
    const int count = LVKassetten->GetSelCount();
    auto *current = static_cast<TMediumInfo *>(LVKassetten->GetSelectedItem());
    // Kept for the title import below, which must find its medium again when the command runs; -1
    // stands for no current medium.
    const qint32 number = current ? current->LfdNr : -1;
    const bool shell = FrmMenue() != nullptr;
    const auto add = [&](const char *name, const QString &caption, bool enabled, std::function<void()> run) {
        AddMenuCommand(menu, this, name, caption, enabled, std::move(run));
    };
    menu->addSeparator();
    const bool several = count > 1;
    // Only cassettes get labels and inlays: a single medium of another kind
    // is not offered them (several are, and the cassettes among them are
    // queued).
    const bool labels
        = shell && (several || (count == 1 && current && current->MedienArt == MediumKindCassette));
    add("MI_KLEtikett",
        several ? QStringLiteral("&Etiketten \"drucken\"") : QStringLiteral("&Etikett \"drucken\""), labels,
        [this] { QueueSelectedMedia(false); });
    add("MI_KLEinleger", QStringLiteral("E&inleger \"drucken\""), labels,
        [this] { QueueSelectedMedia(true); });
    menu->addSeparator();
    // Both export functions must be present, because the command decides between them when it
    // runs, by the number of media selected at that moment.
    add("MI_KLExportieren",
        several ? QStringLiteral("Ausgewählte Medien e&xportieren") : QStringLiteral("Medium e&xportieren"),
        count > 0 && OrganizingCalls().exportMediumXml && OrganizingCalls().exportMediaXml, [this] {
            QList<TMediumInfo *> media;
            for (int i = 0; i < LVKassetten->GetSelCount(); ++i)
                media.append(static_cast<TMediumInfo *>(LVKassetten->GetSelItem(i)));
            if (media.count() == 1)
                ExportMediumToFile(media.first());
            else
                ExportMediaToFile(media, QStringLiteral("Medien"));
        });
    // From the media list there is no project or location to pass on, unlike from the place trees.
    add("MI_KLImportieren", QStringLiteral("Medien &importieren"), bool(OrganizingCalls().importMediaXml),
        [this] { ImportMediaFromFile(nullptr, nullptr); });
    // Titles go into one medium, so exactly one must be selected. If it has gone when the command
    // runs, MediumNumbered yields nullptr and the import ends at once.
    add("MI_KLTitelImportieren", QStringLiteral("&Titel importieren ..."),
        count == 1 && OrganizingCalls().importRecordingXml,
        [this, number] { ImportRecordingIntoMedium(MediumNumbered(number)); });
}

void TFrmOrganisieren::addMediumExchangeItems(QMenu *menu, const TOrgNode &node)
{
    menu->addSeparator();
    // The node is captured by value and resolved when the command runs. Both commands accept
    // nullptr, so a medium that has gone needs no test here.
    AddMenuCommand(menu, this, "MI_StdKassExportieren", QStringLiteral("Medium e&xportieren"),
        bool(OrganizingCalls().exportMediumXml), [this, node] { ExportMediumToFile(NodeMedium(node)); });
    AddMenuCommand(menu, this, "MI_StdTitelImportieren", QStringLiteral("Titel &importieren ..."),
        bool(OrganizingCalls().importRecordingXml),
        [this, node] { ImportRecordingIntoMedium(NodeMedium(node)); });
}

void TFrmOrganisieren::addPlaceExchangeItems(QMenu *menu, TPlaceTreeView *tree, const TOrgNode &node)
{
    // Level 0 is the place itself, a location or a project. Nodes below it get no items and no
    // separator.
    if (node.level != 0)
        return;
    // One method serves both trees. The commands capture this flag and the node, and need no
    // pointer to the tree when they run.
    const bool locations = tree->Kind() == TPlaceTree::Locations;
    menu->addSeparator();
    AddMenuCommand(menu, this, locations ? "MI_Standort_Exportieren" : "MI_Projekte_Exportieren",
        QStringLiteral("Alle Medien exportieren ..."),
        PlaceHasMedia(tree->Kind(), node) && OrganizingCalls().exportMediaXml, [this, locations, node] {
            // A copy of the place's list: the export may change the lists.
            if (locations) {
                // The place is looked up when the command runs, and one that has gone exports
                // nothing. Its name, made valid as a file name, is the suggestion, to which
                // ExportMediaToFile adds the ending.
                if (TStandortInfo *location = NodeStandort(node))
                    ExportMediaToFile(MediaOf(location->Medien), MakeValidFileName(location->Name));
            } else if (TProjektInfo *project = NodeProjekt(node)) {
                ExportMediaToFile(MediaOf(project->Medien), MakeValidFileName(project->Bezeichnung));
            }
        });
    AddMenuCommand(menu, this, locations ? "MI_Standort_Importieren" : "MI_Projekte_Importieren",
        QStringLiteral("Medien importieren ..."), bool(OrganizingCalls().importMediaXml),
        [this, locations, node] {
            // The place goes into the parameter of its kind, the other stays nullptr. If the place
            // is not found, both are nullptr, and the import runs as it does from the media list.
            if (locations)
                ImportMediaFromFile(nullptr, NodeStandort(node));
            else
                ImportMediaFromFile(NodeProjekt(node), nullptr);
        });
}
