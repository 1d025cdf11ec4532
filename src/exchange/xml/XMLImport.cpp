/*
 * Reads an XML exchange file into the catalogue in two passes over the same file: a check pass
 * that tests the nesting of the elements, and an import pass that builds and stores the records.
 * RunXMLImport opens the file and runs both passes; Parser forwards each start tag, end tag and
 * text to the one ImportRun that CurrentRun points to. ImportRun tracks the enclosing element on a
 * stack, fills the current medium, recording or category from the texts and hands it to the model
 * at its end tag. The import pass runs in one database transaction, and when it fails the
 * catalogue is loaded again from the tables. The public import functions return true on failure,
 * with the reason in errorText.
 */
#include "XMLImport.h"

#include "BulkInsert.h"
#include "CassetteOccupancy.h"
#include "CatalogueSchema.h"
#include "ChangeHub.h"
#include "Database.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "FileErrors.h"
#include "LookupCaches.h"
#include "MediaModel.h"
#include "MediumDeletion.h"
#include "ModelTables.h"
#include "NewRecordings.h"
#include "ProgressIndicator.h"
#include "RecordingEntry.h"
#include "RecordingTitles.h"
#include "RecordingsModel.h"
#include "TAufnInfo.h"
#include "TAufnOpt.h"
#include "TKategorie.h"
#include "TLookupClass.h"
#include "TMediumInfo.h"
#include "TMusikInfo.h"
#include "TMyTable.h"
#include "TPersPool.h"
#include "TProjektInfo.h"
#include "TStandortInfo.h"
#include "TStwPool.h"
#include "TSzeneInfo.h"
#include "XMLExport.h"
#include "XMLParser.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>
#include <vector>

// Global settings that a run reads while it works, so they have to be set before the import
// starts. Only a file read as "tvx2-medien" obeys them; the other kinds ignore them.
TMediaImportOptions MediaImportOptions;

// Turns the project number of the options into a project, or null when there is none to use: a
// negative number, no project list yet, or a number that no project carries.
TProjektInfo *ImportProject()
{
    const qint32 number = MediaImportOptions.ProjectNr;
    if (number < 0 || !OhneProjekt())
        return nullptr;
    // The lookup may answer with a project of another number, so the number is compared before the
    // result counts as the chosen one.
    TProjektInfo *project = ProjektByLfdNr(number);
    return project && project->LfdNr == number ? project : nullptr;
}

// Like ImportProject, but 0 is a valid choice here and stands for the built-in location without
// assignment. Null means that nothing usable was chosen, and the callers then keep what the medium
// has.
TStandortInfo *ImportLocation()
{
    const qint32 number = MediaImportOptions.LocationNr;
    if (number < 0)
        return nullptr;
    if (number == 0)
        return StandortKeineZuordnung();
    TStandortInfo *location = StandortByLfdNr(number);
    return location && location->LfdNr == number ? location : nullptr;
}

namespace {

// The parser hands over every text in UTF-8, whatever the file's encoding.
QString FromUtf8(const std::string &bytes)
{
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

// The element numbers, in the order they are registered.
enum Element : int {
    // The first three numbers double as the import kind given to RunXMLImport, and rootKind is the
    // number plus one: 1 for the catalogue, 2 for media, 3 for recordings. Moving them changes
    // both.
    XDatenbank,
    XMedien,
    XAufnahmen,
    XKategorien,
    XKategorie,
    XMedienList,
    XMedium,
    XPraefix,
    XNummer,
    XMedienart,
    XTitel,
    XGeschuetzt,
    XProjekt,
    XArt,
    XStandort,
    XMediumK,
    XMediumT,
    XInfos,
    XAnwInfoA,
    // Numbered families name just their first and last member; the members between them get their
    // numbers from the gap. XAnwInfoA is 18, so anwinfoc is 20, and number - XAnwInfoA gives the
    // slot 2.
    XAnwInfoF = XAnwInfoA + 5,
    XAufnahmenList,
    XKassette,
    XExtMedium,
    XDvdCd,
    XIntMedium,
    XLaenge,
    XSystem,
    XHersteller,
    XTyp,
    XVideonorm,
    XTonspur1,
    XTonspur4 = XTonspur1 + 3,
    XLpFaktor,
    XVerzeichnis,
    XBezeichnung,
    XPath,
    XKapazitaet,
    XVerfuegbar,
    XAufnahme,
    XAufnKategorie,
    XIndex,
    XFormat,
    XTimecode,
    XAufnLaenge,
    XVonDatum,
    XBisDatum,
    XKlasse,
    XAufnGeraet,
    XTonInfo,
    XBildInfo,
    XBildQ,
    XTonQ,
    XTonKanalA,
    XTonKanalB,
    XGeneration,
    XInhalt,
    XKommentar,
    XTechInfos,
    XLongPlay,
    XLoeschen,
    XBildInfos,
    XTonInfos,
    XExtraInfos,
    XExtraA,
    XExtraB,
    XExtraC,
    XExtraD,
    XStichworte1,
    XStichworte4 = XStichworte1 + 3,
    XPersonen1,
    XPersonen6 = XPersonen1 + 5,
    XKatAnwender,
    XKatBasis,
    XKatName,
    XKatKurz,
    XKatTitel,
    XKatKlasse,
    XKatExtraC,
    XKatExtraD,
    XKatSKlasse,
    XKatSExtraC,
    XKatSExtraD,
    XKatStwGrp1,
    XKatStwGrp4 = XKatStwGrp1 + 3,
    XKatPersGrp1,
    XKatPersGrp6 = XKatPersGrp1 + 5,
    XKatPersFkt1,
    XKatPersFkt6 = XKatPersFkt1 + 5,
    XSzenen,
    XSzene,
    XBeschreibung,
    XRelPos,
    XMusik,
    XMusikTitel,
    XInterpret,
    XQuelle,
    XGema,
    XPerson,
    XVorname,
    XNachname,
    // Stands for "no known element" in messages. It lies behind the last name and is not
    // registered with the parser.
    XUnbekannt
};
// Pins three numbers spread over the list, so that an element added or removed in the middle stops
// the build until the name table has been checked as well.
static_assert(XPersonen1 == 77 && XKatStwGrp1 == 94 && XNachname == 121);

// Indexed by Element, so the order must match the enum exactly: entry 77 has to be "personen1"
// because XPersonen1 is 77. The size check below catches a missing name but not two swapped ones.
const char *const ElementNames[] = { "tvx2-datenbank", "tvx2-medien", "tvx2-aufnahmen", "kategorien",
    "kategorie", "medien", "medium", "praefix", "nummer", "medienart", "titel", "geschuetzt", "projekt",
    "art", "standort", "medium_k", "medium_t", "infos", "anwinfoa", "anwinfob", "anwinfoc", "anwinfod",
    "anwinfoe", "anwinfof", "aufnahmen", "kassette", "extmedium", "dvdcd", "intmedium", "laenge", "system",
    "hersteller", "typ", "videonorm", "tonspur1", "tonspur2", "tonspur3", "tonspur4", "lpfaktor",
    "verzeichnis", "bezeichnung", "path", "kapazitaet", "verfuegbar", "aufnahme", "aufnkategorie", "index",
    "format", "timecode", "aufnlaenge", "vondatum", "bisdatum", "klasse", "aufngeraet", "ton-info",
    "bild-info", "bild-q", "ton-q", "ton_kanal_a", "ton_kanal_b", "generation", "inhalt", "kommentar",
    "techinfos", "longplay", "loeschen", "bild-infos", "ton-infos", "extra-infos", "extra_a", "extra_b",
    "extra_c", "extra_d", "stichworte1", "stichworte2", "stichworte3", "stichworte4", "personen1",
    "personen2", "personen3", "personen4", "personen5", "personen6", "kat_anwender", "kat_basis", "kat_name",
    "kat_kurz", "kat_titel", "kat_klasse", "kat_extra_c", "kat_extra_d", "kat_sklasse", "kat_sextra_c",
    "kat_sextra_d", "kat_stwgrp1", "kat_stwgrp2", "kat_stwgrp3", "kat_stwgrp4", "kat_persgrp1",
    "kat_persgrp2", "kat_persgrp3", "kat_persgrp4", "kat_persgrp5", "kat_persgrp6", "kat_persfkt1",
    "kat_persfkt2", "kat_persfkt3", "kat_persfkt4", "kat_persfkt5", "kat_persfkt6", "szenen", "szene",
    "beschreibung", "relpos", "musik", "musik-titel", "interpret", "quelle", "gema", "person", "vorname",
    "nachname" };
static_assert(std::size(ElementNames) == XNachname + 1);

// The element types (the current element's context).
enum Type : int {
    // A type says which element encloses the current position, and Text picks the record to fill
    // by it. TPersons1 to TPersons6 must stay consecutive, because Start and End compute them from
    // the slot.
    TTop = 0,
    TCategoryList = 1,
    TCategory = 2,
    TRoot = 3,
    TMedium = 4,
    TCassette = 5,
    TDvdCd = 6,
    TExternal = 7,
    TInternal = 8,
    TRecordingList = 9,
    TRecording = 10,
    TPersons1 = 11,
    TPersons6 = 16,
    TPerson = 17,
    TMusic = 18,
    TMusicTitle = 19,
    TScenes = 20,
    TScene = 21,
    TUserCategory = 22
};

// Raised for a tag in the wrong place. It is a class of its own so that RunPass can turn it into
// an error text with the parser's position text, while other exceptions pass on to RunXMLImport.
class ImportTagError : public Exception
{
public:
    using Exception::Exception;
};

// Declared ahead because the messages below need the tag names, while its definition needs
// ImportRun.
TXMLParser &Parser();

QString NameOf(int element)
{
    return Parser().TagName(element);
}

[[noreturn]] void RaiseStartTagError(int found)
{
    throw ImportTagError(QStringLiteral("Tag <%1> an dieser Stelle nicht erlaubt.").arg(NameOf(found)));
}

[[noreturn]] void RaiseEndTagError(int found, int expected)
{
    throw ImportTagError(
        QStringLiteral("Es wurde der Tag </%1> erwartet, es wurde aber der Tag </%2> gefunden.")
            .arg(NameOf(expected), NameOf(found)));
}

[[noreturn]] void RaiseWrongTag(int found, int expected)
{
    throw ImportTagError(
        QStringLiteral("Es wurde der Identifikations-Tag <%1> erwartet,").arg(NameOf(expected))
        + QLatin1Char('\r') + QStringLiteral("es wurde aber der Tag <%1> gefunden.").arg(NameOf(found)));
}

// The element that opened a type, for the end-tag message.
int OpeningElement(int type)
{
    // Types without an entry, such as the root and the lists, give XUnbekannt. The person groups
    // are computed: type 13 gives 77 + 13 - 11 = 79, which is personen3.
    switch (type) {
    case TMedium:
        return XMedium;
    case TCassette:
        return XKassette;
    case TDvdCd:
        return XDvdCd;
    case TExternal:
        return XExtMedium;
    case TInternal:
        return XIntMedium;
    case TRecording:
        return XAufnahme;
    case TPerson:
        return XPerson;
    case TMusic:
        return XMusik;
    case TMusicTitle:
        return XMusikTitel;
    case TScenes:
        return XSzenen;
    case TScene:
        return XSzene;
    case TUserCategory:
        return XKatAnwender;
    default:
        if (type >= TPersons1 && type <= TPersons6)
            return XPersonen1 + type - TPersons1;
        return XUnbekannt;
    }
}

// Every text other than "ja" in any case counts as no, an empty one included.
bool IsJa(const QString &text)
{
    return text.compare(QLatin1String("ja"), Qt::CaseInsensitive) == 0;
}

// Gives 0 for an empty text, for anything that is not a whole number and for a value outside the
// range of int, so a bad number does not stop the import.
int ToInt(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// The writer's "%.3f" with the decimal comma; a point is read too, and the
// machine's locale never counts.
double ToDecimal(const QString &text)
{
    QString t = text.trimmed();
    // "1,5" becomes "1.5". A text with a thousands point such as "1.234,5" ends up with two
    // points, does not convert and gives 0.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = t.toDouble(&ok);
    // The conversion also accepts words for infinity and not-a-number, which must not reach the
    // integer conversion in ToKilobytes.
    return ok && std::isfinite(value) ? value : 0;
}

// Kilobytes from the writer's size texts ("512 KB", "1,50 MB", "4,38 GB")
// or a plain number of kilobytes; 0 for anything else.
qint32 ToKilobytes(const QString &text)
{
    QString t = text.trimmed();
    double factor = 1;
    if (t.endsWith(QLatin1String("GB"), Qt::CaseInsensitive))
        factor = 1024.0 * 1024.0;
    else if (t.endsWith(QLatin1String("MB"), Qt::CaseInsensitive))
        factor = 1024.0;
    // The unit is cut off after the factor was taken from it; ToDecimal trims the blank left
    // behind. "1,50 MB" becomes 1.5 * 1024 = 1536, and "512 KB" keeps the factor 1 and gives 512.
    if (t.endsWith(QLatin1String("B"), Qt::CaseInsensitive))
        t.chop(2);
    const double value = ToDecimal(t) * factor;
    // Checked before the rounding, since a value beyond the range of qint32 could not be
    // converted. Such a size gives 0, like an unreadable one.
    if (value <= 0 || value > 2147483647.0)
        return 0;
    return qint32(std::lround(value));
}

QStringList Lines(const QString &text)
{
    QString t = text;
    // The pair has to go first: replacing the single carriage return first would turn each CRLF
    // into two line ends and add blank lines. An empty text still gives one empty line, so callers
    // have to expect blanks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

// Joins the bits of the options first to last, both included. RecordingField calls it with 2 to 9,
// 10 to 17 and 18 to 25, so the picture, sound and extra texts work on separate ranges.
quint32 OptionMask(int first, int last)
{
    quint32 mask = 0;
    for (int n = first; n <= last; ++n)
        mask |= AufnOptList[std::size_t(n)].BitMaske;
    return mask;
}

// Adds a missing entry to the lookup list as a side effect, so it belongs in the import pass only.
// Without a list the field is set to null.
TLookupInfo *FindOrAdd(TLookupClass *cache, const QString &name)
{
    return cache ? cache->FindOrAdd(name) : nullptr;
}

// A function-local static, so the question can be installed before the first import. It is empty
// until then, and ApplyNumberRule tests for that.
TImportMediumNumberQuestion &NumberQuestion()
{
    static TImportMediumNumberQuestion question;
    return question;
}

TXMLImportReload &ReloadHooks()
{
    static TXMLImportReload hooks;
    return hooks;
}

// ---------------------------------------------------------------------------

enum class Pass { Check, Import };

// The state of one pass. It owns what it has created until the model takes it over, and the
// destructor frees the rest, so an exception at any tag leaves no stray record. The parser
// callbacks reach it through Start, Text and End.
class ImportRun
{
public:
    ImportRun(TMediumInfo *medium, int kind, Pass pass)
        : importKind(kind)
        , pass(pass)
        , medium(medium)
        , mediumCreated(medium == nullptr)
    { }

    ~ImportRun() { FreePending(); }

    // Handles an opening tag: first the position is checked against the enclosing type, then the
    // record is prepared, then the new type is pushed. Value elements push nothing, so their text
    // arrives under the type of the record they belong to.
    void Start(int number)
    {
        switch (number) {
        case XDatenbank:
        case XMedien:
        case XAufnahmen:
            Allowed(number, type == TTop);
            // The root must match the kind the caller asked for, otherwise a media file could be
            // read as a whole catalogue under the wrong rules.
            if (importKind != number)
                RaiseWrongTag(number, importKind);
            rootKind = number + 1;
            rootSeen = true;
            Push(number == XAufnahmen ? TRecordingList : TRoot);
            return;
        case XMedienList:
            Allowed(number, type == TTop);
            // Media without their root: the rules of the call's own root.
            if (importKind == XAufnahmen)
                RaiseWrongTag(number, importKind);
            rootKind = importKind + 1;
            rootSeen = true;
            Push(TRoot);
            return;
        case XKategorien:
            // Uses the end-tag message, which names the element that is still open instead of just
            // the misplaced tag.
            if (type != TRoot)
                RaiseEndTagError(number, OpeningElement(type));
            Push(TCategoryList);
            return;
        case XKategorie:
            if (type != TCategoryList)
                RaiseEndTagError(number, OpeningElement(type));
            if (pass == Pass::Import)
                NewCategoryRecord();
            Push(TCategory);
            return;
        case XMedium:
            Allowed(number, type == TRoot);
            StartMedium();
            Push(TMedium);
            return;
        case XAufnahmenList:
            Allowed(number, type == TMedium);
            Push(TRecordingList);
            return;
        case XKassette:
        case XDvdCd:
        case XExtMedium:
        case XIntMedium: {
            Allowed(number, type == TMedium);
            const int kind = number == XKassette ? MediumKindCassette
                : number == XDvdCd               ? MediumKindDvd
                : number == XExtMedium           ? MediumKindExternal
                                                 : MediumKindInternal;
            // The kind is set at the opening tag, because the fields inside ask the medium for its
            // cassette, external or internal part and are dropped when it has none.
            if (medium && mediumCreated && medium->MedienArt != kind)
                SetMediumKind(medium, kind);
            Push(number == XKassette       ? TCassette
                    : number == XDvdCd     ? TDvdCd
                    : number == XExtMedium ? TExternal
                                           : TInternal);
            return;
        }
        case XAufnahme:
            Allowed(number, type == TRecordingList);
            StartRecording();
            Push(TRecording);
            return;
        case XKatAnwender:
            Allowed(number, type == TRecording);
            if (pass == Pass::Import)
                NewCategoryRecord();
            Push(TUserCategory);
            return;
        case XSzenen:
            Allowed(number, type == TRecording);
            Push(TScenes);
            // Scenes are gathered in a list that the model keeps, not in this run. It is emptied
            // at the opening tag, or the scenes of an earlier recording would be stored with this
            // one too.
            if (pass == Pass::Import)
                ClearSzenenList();
            return;
        case XSzene:
            Allowed(number, type == TScenes);
            Push(TScene);
            if (pass == Pass::Import)
                scene.reset(NewSzeneInfo(recording));
            return;
        case XMusik:
            Allowed(number, type == TRecording);
            Push(TMusic);
            // Same working-list rule as for the scenes: start empty, collect per title, store at
            // the closing tag.
            if (pass == Pass::Import)
                ClearMusikList();
            return;
        case XMusikTitel:
            Allowed(number, type == TMusic);
            Push(TMusicTitle);
            if (pass == Pass::Import)
                music.reset(NewMusikInfo(recording));
            return;
        case XPerson:
            Allowed(number, type >= TPersons1 && type <= TPersons6);
            // Reset for each person, so that one without a first name does not inherit the name
            // read before.
            firstName.clear();
            lastName.clear();
            Push(TPerson);
            return;
        default:
            if (number >= XPersonen1 && number <= XPersonen6) {
                Allowed(number, type == TRecording);
                const int slot = number - XPersonen1;
                const TKategorie *category = recording ? recording->Kategorie : nullptr;
                // The recording's category decides which person group and which function a slot
                // means. It is read at the opening tag, so aufnkategorie has to come before the
                // personen elements in the file.
                persGroup = category ? category->PersGrp(slot) : nullptr;
                persFkt = category ? category->PersFkt(slot) : nullptr;
                Push(TPersons1 + slot);
            }
            // Any other element is a value and allowed anywhere.
            return;
        }
    }

    // Handles a closing tag: Pop checks that it closes the current type, and the record is then
    // completed in the import pass. Value elements have no entry here and need no check of their
    // own.
    void End(int number)
    {
        switch (number) {
        case XDatenbank:
        case XMedien:
        case XMedienList:
            Pop(number, TRoot);
            return;
        case XAufnahmen:
            Pop(number, TRecordingList);
            return;
        case XKategorien:
            Pop(number, TCategoryList);
            return;
        case XKategorie:
            Pop(number, TCategory);
            if (pass == Pass::Import)
                EndCategory(false);
            return;
        case XKatAnwender:
            Pop(number, TUserCategory);
            if (pass == Pass::Import)
                EndCategory(true);
            return;
        case XMedium:
            Pop(number, TMedium);
            EndMedium();
            return;
        case XAufnahmenList:
            Pop(number, TRecordingList);
            return;
        case XKassette:
            Pop(number, TCassette);
            return;
        case XDvdCd:
            Pop(number, TDvdCd);
            return;
        case XExtMedium:
            Pop(number, TExternal);
            return;
        case XIntMedium:
            Pop(number, TInternal);
            return;
        case XAufnahme:
            EndRecording();
            Pop(number, TRecording);
            return;
        case XPerson:
            Pop(number, TPerson);
            if (pass == Pass::Import)
                EndPerson();
            return;
        case XSzene:
            Pop(number, TScene);
            // Ownership moves from the run to the model's working list; until then the unique_ptr
            // frees a scene that was cut short by an error.
            if (pass == Pass::Import && scene)
                AddSzeneInfo(scene.release());
            return;
        case XSzenen:
            Pop(number, TScenes);
            // The links to the recording need its number, so it is stored before the list. An
            // empty szenen element causes no early write.
            if (pass == Pass::Import && SzenenByNumber().Count() > 0) {
                StoreRecording();
                SaveSzenenList();
            }
            return;
        case XMusikTitel:
            Pop(number, TMusicTitle);
            if (pass == Pass::Import && music)
                AddMusikInfo(music.release());
            return;
        case XMusik:
            Pop(number, TMusic);
            if (pass == Pass::Import && MusikByNumber().Count() > 0) {
                StoreRecording();
                SaveMusikList();
            }
            return;
        default:
            if (number >= XPersonen1 && number <= XPersonen6)
                Pop(number, TPersons1 + number - XPersonen1);
            return;
        }
    }

    void Text(int number, const std::string &bytes)
    {
        // The check pass needs the structure alone. Leaving here also keeps it from adding lookup
        // entries, projects or locations, which the field methods create as they go.
        if (pass != Pass::Import)
            return;
        // The enclosing type comes before the element number, since one number serves several
        // records: XTitel is the title of a medium, a recording or a music title, and XSystem
        // draws on different lists for cassettes, DVDs and external media.
        switch (type) {
        case TCategory:
        case TUserCategory:
            CategoryField(number, FromUtf8(bytes));
            break;
        case TMedium:
            MediumField(number, FromUtf8(bytes));
            break;
        case TCassette:
            CassetteField(number, FromUtf8(bytes));
            break;
        case TDvdCd:
        case TExternal:
            ExtField(number, FromUtf8(bytes), type == TDvdCd);
            break;
        case TInternal:
            if (number == XVerzeichnis && medium && medium->IntMed())
                medium->IntMed()->Verzeichnis = FromUtf8(bytes);
            break;
        case TRecording:
            RecordingField(number, FromUtf8(bytes));
            break;
        case TPerson:
            if (number == XVorname)
                firstName = FromUtf8(bytes);
            else if (number == XNachname)
                lastName = FromUtf8(bytes);
            break;
        case TMusicTitle:
            MusicField(number, FromUtf8(bytes));
            break;
        case TScene:
            SceneField(number, FromUtf8(bytes));
            break;
        default:
            break;
        }
    }

    // The recordings of the pass join the number and title lists at its
    // end, sorted once, so that a large import never inserts into the
    // middle of the title list one by one.
    void EnterRecordings() { EnterRecordingsExcept(nullptr); }

    // The same for all but the recordings of the medium (which are not
    // stored yet).
    void EnterRecordingsExcept(const TMediumInfo *kept)
    {
        std::vector<TAufnInfo *> entered;
        std::vector<TAufnInfo *> keep;
        entered.reserve(unlisted.size());
        for (TAufnInfo *r : unlisted)
            (kept && r->Medium == kept ? keep : entered).push_back(r);
        // The member is cut down before the call. If it still held the entered recordings, the
        // handler below would add them a second time and FreePending would free them twice.
        unlisted = std::move(keep);
        try {
            ::EnterRecordings(entered);
        } catch (...) {
            // None was listed: they are freed with the run.
            unlisted.insert(unlisted.end(), entered.begin(), entered.end());
            throw;
        }
    }

    bool RootSeen() const { return rootSeen; }
    TAufnInfo *LastRecording() const { return lastRecording; }

    // What the import made and no list holds yet: freed on every path.
    void FreePending()
    {
        scene.reset();
        music.reset();
        // The flag tells whether the category still belongs to the run; after EndCategory it
        // belongs to the model or is gone.
        if (categoryOwned) {
            delete category;
            category = nullptr;
            categoryOwned = false;
        }
        // A recording already entered is in unlisted and is freed by the loop below, so only one
        // that was still being read is freed here.
        if (recording && recordingCreated && !recordingEntered) {
            FreeRecordingInfo(recording);
        }
        recording = nullptr;
        // Holds recordings that unlisted or the current recording covers too, so it is emptied
        // without freeing.
        unsaved.clear();
        for (TAufnInfo *r : unlisted) {
            // Taken off the medium before it is freed, so the medium's list keeps no dangling
            // pointer. This matters most for a medium of the caller, which outlives the run.
            DetachRecordingFromMedium(r);
            FreeRecordingInfo(r);
        }
        unlisted.clear();
        // Comes after the recordings, since they refer to it. A medium of the caller or one
        // already inserted stays.
        if (medium && mediumCreated && !mediumInserted)
            FreeMediumInfo(medium);
        medium = nullptr;
    }

private:
    void Allowed(int number, bool allowed)
    {
        if (!allowed)
            RaiseStartTagError(number);
    }

    // The current type is kept in a member and only the enclosing ones are on the stack. Inside a
    // medium of a media file the stack holds TTop and TRoot while type is TMedium.
    void Push(int newType)
    {
        stack.push_back(type);
        type = newType;
    }

    // Checks before it changes anything, so the message can still name the element that is open.
    // After the last closing tag the type is TTop again.
    void Pop(int number, int expected)
    {
        if (type != expected)
            RaiseEndTagError(number, OpeningElement(type));
        type = stack.empty() ? TTop : stack.back();
        if (!stack.empty())
            stack.pop_back();
    }

    // --- categories

    void NewCategoryRecord()
    {
        // A category left unfinished is still owned here and would leak when the pointer is
        // replaced.
        if (categoryOwned)
            delete category;
        category = NewCategory(QString());
        categoryOwned = true;
        basisName.clear();
    }

    void CategoryField(int number, const QString &text)
    {
        if (!category)
            return;
        TKategorie &c = *category;
        switch (number) {
        case XKatBasis:
            // Just the name is kept; it is resolved in EndCategory, because the category's own
            // name may follow later and decides whether it is its own base.
            basisName = text;
            return;
        case XKatName:
            c.Name = text;
            return;
        case XKatKurz:
            c.Kurz = text;
            return;
        case XKatTitel:
            c.LbTitel = text;
            return;
        case XKatKlasse:
            c.LbKlasse = text;
            return;
        case XKatExtraC:
            c.LbExtraC = text;
            return;
        case XKatExtraD:
            c.LbExtraD = text;
            return;
        case XKatSKlasse:
            c.ZeigeKlasse = IsJa(text);
            return;
        case XKatSExtraC:
            c.ZeigeExtraC = IsJa(text);
            return;
        case XKatSExtraD:
            c.ZeigeExtraD = IsJa(text);
            return;
        default:
            // The three families differ only in their lookup, and the distance from the first
            // number is the slot: kat_stwgrp3 is XKatStwGrp1 + 2 and fills slot 2. Missing groups
            // and functions are created.
            if (number >= XKatStwGrp1 && number <= XKatStwGrp4)
                c.StwGrp(number - XKatStwGrp1) = FindOrAddStwCategory(text);
            else if (number >= XKatPersGrp1 && number <= XKatPersGrp6)
                c.PersGrp(number - XKatPersGrp1) = FindOrAddPersCategory(text);
            else if (number >= XKatPersFkt1 && number <= XKatPersFkt6)
                c.PersFkt(number - XKatPersFkt1) = FindOrAdd(PersFktsLookup, text);
            return;
        }
    }

    // Decides what becomes of the category just read. An unknown name is stored as a new category;
    // a known one is overwritten from the category list, while the definition inside a recording
    // leaves the existing category as it is.
    void EndCategory(bool userCategory)
    {
        if (!category)
            return;
        // Takes over the ownership at once, so that the record is freed on each way out,
        // exceptions included, unless it is released to the model below.
        std::unique_ptr<TKategorie> read(category);
        category = nullptr;
        categoryOwned = false;
        if (!basisName.isEmpty()) {
            // A category that is its own base names itself.
            read->Basis = basisName.compare(read->Name, Qt::CaseInsensitive) == 0 ? read.get()
                                                                                  : CategoryByName(basisName);
        }
        TKategorie *existing = CategoryByName(read->Name);
        // CategoryByName answers with the unknown category when there is no such name, not with
        // null.
        if (existing == UnknownCategory()) {
            SaveCategory(read.get());
            read.release();
        } else if (!userCategory) {
            CopyCategory(*read, *existing);
            SaveCategory(existing);
        }
    }

    // --- media

    void StartMedium()
    {
        // With a medium from the caller there is nothing to create. The check pass does create
        // one, which EndMedium frees again.
        if (!mediumCreated)
            return;
        if (medium && !mediumInserted)
            FreeMediumInfo(medium);
        medium = NewMediumInfo(MediumKindUnknown);
        mediumInserted = false;
        // A chosen project or location is set before any field is read, so it also holds for a
        // medium whose file entry names none. MediumField then leaves it alone in the Chosen mode.
        if (rootKind == 2) {
            const TMediaImportOptions &options = MediaImportOptions;
            if (TProjektInfo *project = ImportProject();
                options.ProjectMode == TImportPlaceMode::Chosen && project)
                medium->Projekt = project;
            if (TStandortInfo *location = ImportLocation();
                options.LocationMode == TImportPlaceMode::Chosen && location)
                medium->Standort = location;
        }
    }

    // Media and recordings are stored when something needs their number
    // (a recording its medium's, a link its recording's) and at their end,
    // so each row is written once as a rule.
    void StoreMedium()
    {
        // A negative number marks a record that is not stored yet, so repeated calls write it
        // once.
        if (medium && mediumCreated && medium->LfdNr < 0)
            SaveMedium(medium);
    }

    // May be called as often as a link needs the number; after the first time it returns at once.
    // The medium goes first because the recording's row refers to its number.
    void StoreRecording()
    {
        if (!recording || recording->LfdNr >= 0)
            return;
        StoreMedium();
        SaveRecording(recording, true);
    }

    TStandortInfo *PseudoLocation(const QString &name)
    {
        // The built-in locations are recognised by name before any normal lookup, so importing
        // them does not create ordinary locations of the same name.
        if (name == StandortInternesMedium()->Name)
            return StandortInternesMedium();
        if (name == StandortKeineZuordnung()->Name)
            return StandortKeineZuordnung();
        return nullptr;
    }

    void MediumField(int number, const QString &text)
    {
        if (!medium || !mediumCreated)
            return;
        TMediumInfo &m = *medium;
        switch (number) {
        case XPraefix:
            m.Praefix = text;
            return;
        case XNummer:
            m.Nummer = ToInt(text);
            return;
        case XTitel:
            m.Titel = text;
            return;
        case XGeschuetzt:
            m.Geschuetzt = IsJa(text);
            return;
        case XMediumK:
            m.KlassenTitel = IsJa(text);
            return;
        case XMediumT:
            m.ErsterTitel = IsJa(text);
            return;
        case XInfos:
            m.Infos = text;
            return;
        case XArt:
            m.Art = FindOrAdd(GenArtenLookup, text);
            return;
        case XProjekt: {
            const TMediaImportOptions &options = MediaImportOptions;
            // Three modes for a media file: create a missing project, replace a missing one by the
            // chosen project, or, with Chosen, ignore the text. A catalogue import takes the first
            // way whatever the options say.
            if (rootKind != 2 || options.ProjectMode == TImportPlaceMode::KeepOrCreate) {
                m.Projekt = ProjektByNameOrNew(text);
            } else if (options.ProjectMode == TImportPlaceMode::KeepUnlessMissing) {
                TProjektInfo *project = FindProjektByName(text);
                TProjektInfo *chosen = ImportProject();
                // The lookup gives the "no project" entry for an unknown name. If no project was
                // chosen either, the medium stays with that entry.
                m.Projekt = project == OhneProjekt() && chosen ? chosen : project;
            }
            return;
        }
        case XStandort: {
            const TMediaImportOptions &options = MediaImportOptions;
            if (TStandortInfo *pseudo = PseudoLocation(text)) {
                if (rootKind != 2 || options.LocationMode != TImportPlaceMode::Chosen)
                    m.Standort = pseudo;
            } else if (rootKind != 2 || options.LocationMode == TImportPlaceMode::KeepOrCreate) {
                m.Standort = StandortByNameOrNew(text);
            } else if (options.LocationMode == TImportPlaceMode::KeepUnlessMissing) {
                TStandortInfo *location = StandortByName(text);
                TStandortInfo *chosen = ImportLocation();
                // The default location is the lookup's answer for an unknown name, and the chosen
                // location then takes its place if there is one.
                m.Standort = location == DefaultStandort() && chosen ? chosen : location;
            }
            return;
        }
        default:
            if (number >= XAnwInfoA && number <= XAnwInfoF)
                m.AnwInfo(number - XAnwInfoA)
                    = FindOrAdd(MedAnwInfoLookups[std::size_t(number - XAnwInfoA)], text);
            return;
        }
    }

    void CassetteField(int number, const QString &text)
    {
        TKassettenInfo *k = medium && mediumCreated ? medium->Kassette() : nullptr;
        if (!k)
            return;
        switch (number) {
        case XLaenge:
            k->Laenge = ToInt(text);
            return;
        case XSystem:
            k->System = FindOrAdd(KassSystemeLookup, text);
            return;
        case XHersteller:
            k->Hersteller = FindOrAdd(KassHerstellerLookup, text);
            return;
        case XTyp:
            k->Typ = FindOrAdd(KassTypenLookup, text);
            return;
        case XVideonorm:
            k->Videonorm = FindOrAdd(VideonormenLookup, text);
            return;
        case XLpFaktor:
            k->LPFaktor = float(ToDecimal(text));
            return;
        default:
            if (number >= XTonspur1 && number <= XTonspur4) {
                TLookupInfo *language = FindOrAdd(SprachenLookup, text);
                // The four tracks are separate fields, so a table of their addresses turns the
                // slot into a field: tonspur3 is XTonspur1 + 2 and writes through tracks[2].
                TLookupInfo **tracks[] = { &k->TonSpur1, &k->TonSpur2, &k->TonSpur3, &k->TonSpur4 };
                *tracks[number - XTonspur1] = language;
            }
            return;
        }
    }

    // DVDs and external media share one record but have separate lists for system, maker and type,
    // which the flag selects. Capacity and free space are taken for external media only.
    void ExtField(int number, const QString &text, bool dvd)
    {
        TExtMedInfo *e = medium && mediumCreated ? medium->ExtMed() : nullptr;
        if (!e)
            return;
        switch (number) {
        case XBezeichnung:
            e->Bezeichnung = text;
            return;
        case XSystem:
            e->System = FindOrAdd(dvd ? DvdSystemeLookup : ExtSystemeLookup, text);
            return;
        case XHersteller:
            e->Hersteller = FindOrAdd(dvd ? DvdHerstellerLookup : ExtHerstellerLookup, text);
            return;
        case XTyp:
            e->Typ = FindOrAdd(dvd ? DvdTypenLookup : ExtTypenLookup, text);
            return;
        case XPath:
            e->SubDirPath = text;
            return;
        case XKapazitaet:
            if (!dvd)
                e->Kapazitaet = ToKilobytes(text);
            return;
        case XVerfuegbar:
            if (!dvd)
                e->Verfuegbar = ToKilobytes(text);
            return;
        default:
            return;
        }
    }

    bool NumberTaken(const QString &prefix, int number) const
    {
        return MediumByNumber(prefix, number) != nullptr;
    }

    static int NextNumberOf(const QString &prefix) { return NextImportNumber(prefix); }

    // Settles a clash of numbers before the medium is inserted. Without a medium of the same
    // prefix and number the imported number stays as it is, whatever the mode.
    void ApplyNumberRule()
    {
        TMediumInfo *existing = MediumByNumber(medium->Praefix, medium->Nummer);
        if (!existing)
            return;
        // A catalogue import never makes two media of one number.
        TImportNumberMode mode
            = rootKind == 2 ? MediaImportOptions.NumberMode : TImportNumberMode::ImportedPrefix;
        // Calling an empty std::function would throw, so without an installed question the rule
        // falls back to the next number under the imported prefix.
        if (mode == TImportNumberMode::Ask && !NumberQuestion())
            mode = TImportNumberMode::ImportedPrefix;
        switch (mode) {
        case TImportNumberMode::Ask: {
            QString prefix = medium->Praefix;
            int number = medium->Nummer;
            NumberQuestion()(medium, prefix, number);
            medium->Praefix = prefix;
            medium->Nummer = number;
            // The answer is checked again, as the user can name a number that is also in use. The
            // prefix given is kept and the number is raised to the next one.
            if (NumberTaken(medium->Praefix, medium->Nummer))
                medium->Nummer = NextNumberOf(medium->Praefix);
            return;
        }
        case TImportNumberMode::ChosenPrefix:
            medium->Praefix = MediaImportOptions.Prefix;
            medium->Nummer = NextNumberOf(MediaImportOptions.Prefix);
            return;
        case TImportNumberMode::Replace: {
            // The medium may be one of this file: its recordings join the
            // lists first, so that deleting them finds them there.
            EnterRecordingsExcept(medium);
            // A copy of the list, so that deleting the recordings does not change what the loop
            // walks over.
            const std::vector<TAufnInfo *> recordings = RecordingsOf(existing);
            for (TAufnInfo *r : recordings)
                DeleteRecording(r);
            // Listeners are told and the location lets go of the medium while it still exists;
            // deleting it comes last.
            NotifyMediumDeleted(existing);
            RemoveMediumFromStandort(existing);
            DeleteMedium(existing);
            return;
        }
        case TImportNumberMode::ImportedPrefix:
            medium->Nummer = NextNumberOf(medium->Praefix);
            return;
        }
    }

    void EndMedium()
    {
        if (!mediumCreated || !medium)
            return;
        if (pass == Pass::Check) {
            // In the check pass nothing was stored or listed, so the medium can simply be freed.
            // The pointer is cleared so that the next start tag and FreePending do not free it
            // again.
            FreeMediumInfo(medium);
            medium = nullptr;
            return;
        }
        // A medium without a kind element is taken as a cassette.
        if (medium->MedienArt == MediumKindUnknown)
            SetMediumKind(medium, MediumKindCassette);
        // A folder stands where its computer stands, whatever location the
        // file or the import options name.
        if (medium->MedienArt == MediumKindInternal)
            medium->Standort = StandortInternesMedium();
        // The order counts from here: the number is settled, the medium inserted, the waiting
        // recordings saved with its number, the occupancy worked out from them, and only then are
        // listeners told about the complete medium.
        ApplyNumberRule();
        newMedia.Insert(medium);
        // From here on the medium no longer belongs to the run; if saving its recordings fails,
        // FreePending must leave it alone.
        mediumInserted = true;
        newRecordings.Save(unsaved);
        unsaved.clear();
        UpdateCassetteOccupancy(medium);
        NotifyMediumAdded(medium);
        medium = nullptr;
        mediumInserted = false;
    }

    // --- recordings

    void StartRecording()
    {
        if (recording && recordingCreated && !recordingEntered)
            FreeRecordingInfo(recording);
        // Starts with the unknown category, so keywords and persons that come before aufnkategorie
        // are matched against that category's groups.
        recording = NewAufnInfo(UnknownCategory());
        recordingCreated = true;
        recordingEntered = false;
        recording->Medium = medium;
        // Recordings added to an existing medium go behind what is already there, and
        // RecordingField ignores the position and index of the file. With four entries, one of
        // them a free long-play area, there are three titles and the new index is 4.
        if (rootKind == 3 && medium) {
            recording->TimeCode = MediumEndPosition(medium);
            int titles = 0;
            for (int i = 0; i < medium->AufnListe.Count(); ++i)
                titles += IsFreeLongPlayArea(medium->AufnListe.Item<TAufnInfo>(i)) ? 0 : 1;
            recording->Index = titles + 1;
        }
    }

    void EndRecording()
    {
        if (!recording)
            return;
        if (pass == Pass::Check) {
            FreeRecordingInfo(recording);
            recording = nullptr;
            return;
        }
        // When a link has already forced the medium to be stored, the recording is written
        // directly. The second argument of SaveRecording is true only for one without a number;
        // one stored early is written again with its later fields.
        if (mediumCreated && medium && medium->LfdNr < 0) {
            // Stored with its medium, which then needs one write only.
            unsaved.push_back(recording);
        } else {
            SaveRecording(recording, recording->LfdNr < 0);
        }
        AttachRecordingToMedium(recording, false);
        // Entering it here hands the cleanup over from recording to unlisted. The flag follows
        // directly, so the recording is freed by exactly one of the two.
        unlisted.push_back(recording);
        recordingEntered = true;
        // A created medium counts its occupancy once, at its end.
        if (recording->Medium && !mediumCreated)
            UpdateCassetteOccupancy(recording->Medium);
        lastRecording = recording;
        recording = nullptr;
    }

    void RecordingField(int number, const QString &text)
    {
        if (!recording)
            return;
        TAufnInfo &r = *recording;
        // The times are read with the frame mode known at this moment, so the format element has
        // to come before timecode and aufnlaenge; otherwise they are read with the mode of a new
        // recording.
        const auto mode = TFrameRateMode(r.TimeFormat);
        switch (number) {
        case XAufnKategorie: {
            TKategorie *c = CategoryByNameOrNew(text);
            if (c != UnknownCategory() && c->LfdNr < 0) {
                // A category the file names but never defines is made and
                // stored, so the recording gets a number of a real category.
                c->Basis = DefaultBaseCategory();
                SaveCategory(c);
            }
            r.Kategorie = c;
            // The category numbered 0 marks its recordings as erasable. A later loeschen element
            // still sets or clears the option by its own text.
            if (c->LfdNr == 0)
                SetRecordingOption(&r, AufnOptErasable, true);
            return;
        }
        case XTitel:
            SplitArticle(text, r.Artikel, r.Titel);
            return;
        case XIndex:
            // Recordings added to an existing medium keep the index and position worked out in
            // StartRecording; those of the file describe the medium they came from.
            if (rootKind != 3)
                r.Index = ToInt(text);
            return;
        case XTimecode:
            if (rootKind != 3)
                r.TimeCode = ParseTimeIndex(text, mode, DatabaseSettings.RecordingPositionFormat);
            return;
        case XAufnLaenge:
            r.Laenge = ParseTimeIndex(text, mode, DatabaseSettings.RecordingLengthFormat);
            return;
        case XFormat:
            r.TimeFormat = ToInt(text);
            return;
        case XVonDatum:
            r.VonDatum = ParsePartialDate(text);
            return;
        case XBisDatum:
            r.BisDatum = ParsePartialDate(text);
            return;
        case XGeneration:
            r.Generation = ToInt(text);
            return;
        case XKlasse:
            r.Klasse = FindOrAdd(KlassenLookup, text);
            return;
        case XAufnGeraet:
            r.AufnGeraet = FindOrAdd(AufnGeraeteLookup, text);
            return;
        case XTonInfo:
            r.TonInfo = FindOrAdd(TonInfosLookup, text);
            return;
        case XBildInfo:
            r.BildInfo = FindOrAdd(BildInfosLookup, text);
            return;
        case XBildQ:
            r.BildQualitaet = FindOrAdd(QualitaetBildLookup, text);
            return;
        case XTonQ:
            r.TonQualitaet = FindOrAdd(QualitaetTonLookup, text);
            return;
        case XTonKanalA:
            r.TonKanalA = FindOrAdd(SprachenLookup, text);
            return;
        case XTonKanalB:
            r.TonKanalB = FindOrAdd(SprachenLookup, text);
            return;
        case XInhalt:
            r.Inhalt = text;
            return;
        case XKommentar:
            r.Kommentar = text;
            return;
        case XTechInfos:
            r.TechInfos = text;
            return;
        case XExtraA:
            r.ExtraTextA = text;
            return;
        case XExtraB:
            r.ExtraTextB = text;
            return;
        case XExtraC:
            r.ExtraTextC = text;
            return;
        case XExtraD:
            r.ExtraTextD = text;
            return;
        case XLongPlay:
            SetRecordingOption(&r, AufnOptLongPlay, IsJa(text));
            return;
        case XLoeschen:
            SetRecordingOption(&r, AufnOptErasable, IsJa(text));
            return;
        case XBildInfos:
            AufnOptsFromTexts(Lines(text), OptionMask(2, 9), r.AufnOpts);
            return;
        case XTonInfos:
            AufnOptsFromTexts(Lines(text), OptionMask(10, 17), r.AufnOpts);
            return;
        case XExtraInfos:
            AufnOptsFromTexts(Lines(text), OptionMask(18, 25), r.AufnOpts);
            return;
        default:
            if (number >= XStichworte1 && number <= XStichworte4)
                ImportKeywords(text, number - XStichworte1);
            return;
        }
    }

    // Links each line as a keyword of the group that the recording's category has in this slot.
    // Without a usable group the keywords are dropped.
    void ImportKeywords(const QString &text, int slot)
    {
        TStwInfo *group = recording->Kategorie ? recording->Kategorie->StwGrp(slot) : nullptr;
        if (!group || group->number <= 0 || !group->pool || !group->links)
            return;
        for (const QString &line : Lines(text)) {
            const QString keyword = line.trimmed();
            // Blank lines come from a trailing line end or an empty element. "Berlin", a blank
            // line and " Hafen " give two keywords, Berlin and Hafen.
            if (keyword.isEmpty())
                continue;
            // Inside the loop on purpose: the recording is stored early only when there is a real
            // keyword to link, and from the second one on the call does nothing.
            StoreRecording();
            group->links->Add(recording->LfdNr, group->pool->FindOrAdd(keyword));
        }
    }

    // Links the person read last with the group and function found at the personen start tag. A
    // slot without a usable group, or whose function has no stored number, is skipped, and the
    // recording is then not stored early either.
    void EndPerson()
    {
        if (!recording || !persGroup || persGroup->number <= 0 || !persGroup->pool || !persGroup->links)
            return;
        if (!persFkt || persFkt->LfdNr < 0)
            return;
        StoreRecording();
        const int person = persGroup->pool->FindOrAdd(firstName, lastName);
        persGroup->links->Add(recording->LfdNr, person, persFkt->LfdNr);
    }

    void MusicField(int number, const QString &text)
    {
        if (!music || !recording)
            return;
        // Music titles carry no format of their own; their times are read in the frame mode of the
        // recording, so its format element has to come before musik. SceneField follows the same
        // rule.
        const auto mode = TFrameRateMode(recording->TimeFormat);
        switch (number) {
        case XTitel:
            music->Titel = text;
            return;
        case XRelPos:
            music->TimeCode = ParseTimeIndex(text, mode, DatabaseSettings.RecordingPositionFormat);
            return;
        case XLaenge:
            music->Laenge = ParseTimeIndex(text, mode, DatabaseSettings.RecordingLengthFormat);
            return;
        case XInterpret:
            music->Interpret = text;
            return;
        case XQuelle:
            music->Quelle = text;
            return;
        case XGema:
            music->Gema = IsJa(text);
            return;
        default:
            return;
        }
    }

    void SceneField(int number, const QString &text)
    {
        if (!scene || !recording)
            return;
        const auto mode = TFrameRateMode(recording->TimeFormat);
        switch (number) {
        case XBeschreibung:
            scene->Beschreibung = text;
            return;
        case XRelPos:
            scene->TimeCode = ParseTimeIndex(text, mode, DatabaseSettings.RecordingPositionFormat);
            return;
        case XLaenge:
            scene->Laenge = ParseTimeIndex(text, mode, DatabaseSettings.RecordingLengthFormat);
            return;
        default:
            return;
        }
    }

    const int importKind;
    const Pass pass;
    // The types enclosing the current one, innermost last; the current one is in type.
    std::vector<int> stack;
    int type = TTop;
    // 0 until a root is seen, then 1, 2 or 3 for catalogue, media or recordings. It decides
    // whether the import options apply and whether recordings go to the end of an existing medium.
    int rootKind = 0;
    bool rootSeen = false;

    // The medium being read, or the caller's. For a created one it is null between two medium
    // elements.
    TMediumInfo *medium = nullptr;
    const bool mediumCreated;
    bool mediumInserted = false;
    TAufnInfo *recording = nullptr;
    bool recordingCreated = false;
    bool recordingEntered = false;
    // Finished recordings of the import pass that the number and title lists do not hold yet; the
    // run owns them until EnterRecordings.
    std::vector<TAufnInfo *> unlisted;
    std::vector<TAufnInfo *> unsaved; // of the current medium, in unlisted too
    TNewMedia newMedia;
    TNewRecordings newRecordings;
    TAufnInfo *lastRecording = nullptr;

    TKategorie *category = nullptr;
    bool categoryOwned = false;
    QString basisName;
    // Borrowed from the category of the current recording and set anew at each personen start tag;
    // not owned.
    TPersInfo *persGroup = nullptr;
    TLookupInfo *persFkt = nullptr;
    QString firstName;
    QString lastName;
    std::unique_ptr<TMusikInfo> music;
    std::unique_ptr<TSzeneInfo> scene;
};

// The parser lives as long as the program and its callbacks hold no state, so they find the run
// here. RunPass sets it for one pass, which means that two imports cannot overlap.
ImportRun *CurrentRun = nullptr;

TXMLParser &Parser()
{
    // Built at the first call and kept for all later imports; it is not deleted.
    static TXMLParser *parser = [] {
        // Blocks of 64 KB: the file is read, and the progress moved, a few
        // hundred times for a large catalogue instead of tens of thousands.
        auto *p = new TXMLParser(64 * 1024);
        p->StrictEntities = true;
        // Runs up to and including the last named element, so each tag number equals its Element
        // value and can index ElementNames.
        for (int i = 0; i <= XNachname; ++i)
            p->AddTag(QString::fromLatin1(ElementNames[i]), i);
        p->OnStart = [](int number, const std::string &) { CurrentRun->Start(number); };
        p->OnEnd = [](int number) { CurrentRun->End(number); };
        p->OnText = [](int number, const std::string &text) { CurrentRun->Text(number, text); };
        return p;
    }();
    return *parser;
}

// The program's own and the engine's exceptions carry their message as a QString; for others the
// plain text of the standard exception is converted from the local encoding.
QString ExceptionText(const std::exception &error)
{
    if (const auto *own = dynamic_cast<const Exception *>(&error))
        return own->message();
    if (const auto *engineError = dynamic_cast<const engine::DatabaseError *>(&error))
        return engineError->message();
    return QString::fromLocal8Bit(error.what());
}

// One pass over the file. True when it failed; the error text says why.
bool RunPass(QFile &file, TMediumInfo *medium, int kind, Pass pass, TAufnInfo **recording, QString &errorText)
{
    // Only parser and tag errors become a result here. Anything else, such as a database error,
    // leaves as an exception, and the run frees its pending records on the way.
    TXMLParser &parser = Parser();
    ImportRun run(medium, kind, pass);
    CurrentRun = &run;
    // Declared after the run and thus destroyed before it, so the pointer is already null when the
    // run goes.
    struct Reset
    {
        ~Reset() { CurrentRun = nullptr; }
    } reset;
    try {
        if (parser.Parse(file)) {
            errorText = parser.ErrorText();
            return true;
        }
    } catch (const EXMLParser &error) {
        errorText = parser.ErrorText() + QLatin1Char('\r') + error.message();
        return true;
    } catch (const ImportTagError &error) {
        errorText = parser.ErrorText() + error.message();
        return true;
    }
    // A file can parse without error and yet contain none of the expected roots, since unknown
    // elements raise nothing in Start. Throwing and catching right here reuses the wording of the
    // other wrong-root message.
    if (!run.RootSeen()) {
        try {
            RaiseWrongTag(XUnbekannt, kind);
        } catch (const ImportTagError &error) {
            errorText = parser.ErrorText() + error.message();
        }
        return true;
    }
    // Done once the whole file has been read, and before the transaction is committed. The last
    // recording is handed out afterwards, when the lists hold it.
    if (pass == Pass::Import)
        run.EnterRecordings();
    if (recording)
        *recording = run.LastRecording();
    return false;
}

// Whether the last failed import failed in its import pass.
bool &FailedWhileImporting()
{
    // Kept between calls so that XMLImportFailureLine can be asked after the import has returned;
    // the next import resets it.
    static bool importing = false;
    return importing;
}

// Returns true on failure. Until the import pass starts nothing has been changed, so a file that
// cannot be opened or fails the check needs no rollback and no reload.
bool RunXMLImport(
    const QString &fileName, TMediumInfo *medium, TAufnInfo **recording, QString &errorText, int kind)
{
    errorText.clear();
    FailedWhileImporting() = false;
    QFile file(fileName);
    // Cleared first, so that the cause named below cannot come from an earlier call.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        errorText
            = QStringLiteral("Die Datei kann nicht geöffnet werden: %1.").arg(FileErrorCause(file, errno));
        return true;
    }
    // The progress line counts in int. A file of 3 GB is shown with the maximum of 2147483647
    // instead of a negative size.
    const int size = int(std::min<qint64>(file.size(), std::numeric_limits<int>::max()));
    struct StatusGuard
    {
        // Ends the progress line and hides the popup on each way out, exceptions included.
        ~StatusGuard()
        {
            ProgressLine->Finish();
            HideXMLStatus();
        }
    } status;

    ShowXMLStatus(QStringLiteral("Überprüfung der Datei ..."));
    ProgressLine->Start(size);
    if (RunPass(file, medium, kind, Pass::Check, nullptr, errorText))
        return true;
    ProgressLine->Finish();

    ShowXMLStatus(QStringLiteral("Importieren der Daten ..."));
    ProgressLine->Start(size);
    bool failed = false;
    bool rolledBack = false;
    try {
        engine::Database &database = *ModelTable(TableNames::Medien)->database();
        // Leaving this block without a commit rolls the transaction back. That is why the reload
        // stands behind the block: inside it, the tables would still show the failed import.
        engine::Transaction transaction(database);
        const engine::BulkWriteScope bulk(database);
        try {
            failed = RunPass(file, medium, kind, Pass::Import, recording, errorText);
        } catch (const std::exception &error) {
            errorText = QStringLiteral("Fehler beim Importieren der Daten:") + QLatin1Char('\r')
                + ExceptionText(error);
            failed = true;
        }
        // Writes of a failed pass must not be committed, even though some media may already be
        // complete.
        if (!failed)
            transaction.commit();
        else
            rolledBack = true;
        FailedWhileImporting() = failed;
    } catch (const std::exception &error) {
        // The commit itself failed: the transaction is rolled back.
        errorText
            = QStringLiteral("Fehler beim Importieren der Daten:") + QLatin1Char('\r') + ExceptionText(error);
        failed = true;
        rolledBack = true;
        FailedWhileImporting() = true;
    }
    if (rolledBack) {
        // Memory holds what the tables no longer do: load the catalogue
        // again as the tables stand.
        if (recording)
            *recording = nullptr;
        // The hooks frame the exchange of the whole model: the first runs while the old objects
        // still exist, the second when the new ones are loaded. Either may be missing.
        if (ReloadHooks().before)
            ReloadHooks().before();
        FreeCatalogue();
        LoadCatalogue(true);
        if (ReloadHooks().after)
            ReloadHooks().after();
    }
    return failed;
}

} // namespace

// Picks the heading by the pass that failed, so it has to be asked before the next import starts.
// The "%s" stays in the text for the caller to fill with the file name.
QString XMLImportFailureLine()
{
    return FailedWhileImporting()
        ? QStringLiteral("Beim Importieren der Datei \"%s\" trat folgender Fehler auf:")
        : QStringLiteral("Beim Überprüfen der Datei \"%s\" trat folgender Fehler auf:");
}

// One more than the highest number in use, so gaps are not filled: 3 and 7 give 8, and no media
// give 1. When numbers must be unique over all prefixes, the prefix is ignored and each medium
// counts.
int NextImportNumber(const QString &prefix)
{
    const bool byPrefix = !DatabaseSettings.NumbersUniqueOverPrefixes;
    int highest = 0;
    const TSortList &media = MediaInNumberOrder();
    for (int i = 0; i < media.Count(); ++i) {
        const TMediumInfo *m = media.Item<TMediumInfo>(i);
        if ((!byPrefix || m->Praefix == prefix) && m->Nummer > highest)
            highest = m->Nummer;
    }
    return highest + 1;
}

// Replaces the question asked under the Ask mode; an empty function turns asking off.
void SetImportMediumNumberQuestion(TImportMediumNumberQuestion question)
{
    NumberQuestion() = std::move(question);
}

void SetXMLImportReload(const TXMLImportReload &hooks)
{
    ReloadHooks() = hooks;
}

bool ImportDatenbankXML(const QString &fileName, QString &errorText)
{
    return RunXMLImport(fileName, nullptr, nullptr, errorText, XDatenbank);
}

bool ImportMedienXML(const QString &fileName, QString &errorText)
{
    return RunXMLImport(fileName, nullptr, nullptr, errorText, XMedien);
}

bool ImportAufnahmenXML(
    const QString &fileName, TMediumInfo *medium, TAufnInfo *&recording, QString &errorText)
{
    // Null unless the import succeeds; then it is the last recording of the file, or still null if
    // the file held none.
    recording = nullptr;
    return RunXMLImport(fileName, medium, &recording, errorText, XAufnahmen);
}
