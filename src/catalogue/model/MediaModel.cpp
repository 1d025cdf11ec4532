/*
 * Keeps the media of the open catalogue in memory and in step with their table rows. LoadMedia
 * reads the rows into two shared lists: one by row number, which owns the records, and one in
 * number order, which look-ups by number, neighbours and ranges use. A medium also stands in the
 * lists of its project and location. Inserts and moves write the rows in a transaction first and
 * change those lists afterwards, while ChangeMedium alters the record first and puts it back on
 * failure. Removing a medium takes two calls, DeleteMediumRows for the rows and ForgetMedium for
 * the memory.
 */
#include "MediaModel.h"

#include "BulkInsert.h"
#include "CassetteOccupancy.h"
#include "CatalogueSchema.h"
#include "ChangeHub.h"
#include "Collation.h"
#include "Database.h"
#include "DatabaseSettings.h"
#include "DeletionCounters.h"
#include "LookupCaches.h"
#include "MediumDetails.h"
#include "MediumPlaceAccess.h"
#include "ModelTables.h"
#include "ProgressIndicator.h"
#include "StringHelpers.h"
#include "TAufnInfo.h"
#include "TKategorie.h"
#include "TLookupClass.h"
#include "TMyTable.h"
#include "TProjektInfo.h"
#include "TStandortInfo.h"
#include "TableWrites.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>

// Points into the list by row number and owns nothing. It is nullptr while the catalogue holds no
// media, after FreeMedia, and after ForgetMedium has freed the medium it named, so users have to
// test it.
TMediumInfo *CurrentMedium = nullptr;

namespace {

// The medium-number options of the open database ("Medien-Nummern").
bool PrefixesOn()
{
    return DatabaseSettings.Prefix;
}

QString Separator()
{
    return DatabaseSettings.Separator;
}

int DigitCount()
{
    return DatabaseSettings.Digits;
}

bool LeadingZeros()
{
    return DatabaseSettings.LeadingZeros;
}

bool UniqueOverPrefixes()
{
    return DatabaseSettings.NumbersUniqueOverPrefixes;
}

// Prefixes are ordered case-sensitively in the German order, whatever the
// machine's locale says.
int ComparePrefixes(const QString &a, const QString &b)
{
    // Built once, on the first comparison, because sorting calls this for every pair and setting
    // up a collator is costly.
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::German, QLocale::Germany));
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    return collator.compare(a, b);
}

// The difference is taken in 64 bits and then clamped, since an int subtraction could overflow and
// turn the sign round. With a = 2147483647 and b = -1 the difference is 2147483648, which is
// clamped to 2147483647 and stays positive.
int CompareNumbers(qint64 a, qint64 b)
{
    const qint64 d = a - b;
    return int(std::clamp<qint64>(d, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void MediumListName(const void *item, QString &text)
{
    text = MediumNumberText(static_cast<const TMediumInfo *>(item));
}

// The owner of the records: it is given DeleteRecord, so clearing it frees the media. A medium
// that is to outlive its place here has to be taken out with Extract.
TSortList &byLfdNr()
{
    static TSortList list(CompareByLfdNr<TMediumInfo>, true, DeleteRecord<TMediumInfo>, MediumListName);
    return list;
}

// Holds the same pointers as byLfdNr but gets no delete function, so a record is freed once only.
// It has to be emptied before the owning list is, or it would hold freed media for a while.
TSortList &inNumberOrder()
{
    static TSortList list(CompareMediumNumberItems, false, nullptr, MediumListName);
    return list;
}

QStringList &prefixes()
{
    static QStringList list;
    return list;
}

// Set as soon as one medium with a non-blank prefix is loaded or stored. Removing media does not
// reset it; LoadMedia does.
bool prefixesExist = false;
int digitsRequired = 0;
// Stands in for a medium that was not found. It is in neither list, so FreeMedia deletes it by
// itself.
TMediumInfo *pseudoMedium = nullptr;

// Hands out a reference to the pointer field, so that whoever holds this accessor can set a
// medium's location as well as read it.
TStandortInfo *&StandortOf(TMediumInfo *medium)
{
    return medium->Standort;
}

TProjektInfo *&ProjektOf(TMediumInfo *medium)
{
    return medium->Projekt;
}

// The location and project lists keep media through these.
void EnsurePlaceAccess()
{
    // A filled compareNumbers marks the accessors as installed, which makes repeated calls cheap
    // and harmless.
    if (CurrentMediumPlaceAccess().compareNumbers)
        return;
    MediumPlaceAccess access;
    access.standortOf = StandortOf;
    access.projektOf = ProjektOf;
    access.compareNumbers = CompareMediumNumberItems;
    SetMediumPlaceAccess(access);
}

// Runs EnsurePlaceAccess during static initialisation; the comma expression merely gives the
// constant a value. The order of such initialisers between source files is not fixed, so the
// functions that need the accessors call EnsurePlaceAccess again themselves.
const bool placeAccessInstalled = (EnsurePlaceAccess(), true);

// Lookup fields store -1 for a missing entry, whereas WriteMediumRow stores 0 for a missing
// project or location.
int Number(const TLookupInfo *entry)
{
    return entry ? entry->LfdNr : -1;
}

TLookupInfo *Entry(TLookupClass *cache, qint64 number)
{
    return LookupByNumber(cache, int(number));
}

// The field positions of the media table, looked up by name once so that reading and writing rows
// need no name search per value. They hold for one opening of the table only.
struct MediaFields
{
    explicit MediaFields(const TMyTable *t)
        : lfdNr(RequiredField(t, "LfdNr"))
        , medienArt(RequiredField(t, "MedienArt"))
        , praefix(RequiredField(t, "Praefix"))
        , nummer(RequiredField(t, "Nummer"))
        , titel(RequiredField(t, "Titel"))
        , geschuetzt(RequiredField(t, "Geschuetzt"))
        , projekt(RequiredField(t, "Projekt"))
        , art(RequiredField(t, "Art"))
        , standort(RequiredField(t, "Standort"))
        , symbolQu(RequiredField(t, "SymbolQu"))
        , symbolNr(RequiredField(t, "SymbolNr"))
        , klassenTitel(RequiredField(t, "KlassenTitel"))
        , ersterTitel(RequiredField(t, "ErsterTitel"))
        , infos(RequiredField(t, "Infos"))
        , anwInfo { RequiredField(t, "AnwInfoA"), RequiredField(t, "AnwInfoB"), RequiredField(t, "AnwInfoC"),
            RequiredField(t, "AnwInfoD"), RequiredField(t, "AnwInfoE"), RequiredField(t, "AnwInfoF") }
    { }
    int lfdNr, medienArt, praefix, nummer, titel, geschuetzt, projekt, art, standort, symbolQu, symbolNr,
        klassenTitel, ersterTitel, infos;
    // Index 0 to 5 stands for the columns AnwInfoA to AnwInfoF, the same order as
    // TMediumInfo::AnwInfo(i) and MedAnwInfoLookups[i]. All three have to keep it, or values land
    // in the wrong group.
    std::array<int, 6> anwInfo;
};

// Resolved once per open of the table: an import saves thousands of media.
MediaFields MediaFieldsOf(const TMyTable *table)
{
    thread_local const TMyTable *resolvedTable = nullptr;
    thread_local std::uint64_t resolvedSerial = 0;
    thread_local std::optional<MediaFields> resolved;
    // The pointer alone is not enough: the same table object can be closed and opened again, which
    // changes its serial and may change the field positions.
    if (!resolved || resolvedTable != table || resolvedSerial != table->openSerial()) {
        // Emptied before the new look-up, so that a field that cannot be resolved leaves no old
        // positions behind and the next call tries again.
        resolved.reset();
        resolved.emplace(table);
        resolvedTable = table;
        resolvedSerial = table->openSerial();
    }
    return *resolved;
}

// The values of the medium's row, for the table object and for the bulk
// writer of an import alike.
template<class Row> void WriteMediumRow(Row &row, const MediaFields &f, TMediumInfo *medium)
{
    // The row number is not among the values written. The table assigns it, and the callers take
    // it over after the row is stored.
    row.setValue(f.medienArt, int(medium->MedienArt));
    row.setValue(f.praefix, medium->Praefix);
    row.setValue(f.nummer, medium->Nummer);
    row.setValue(f.titel, medium->Titel);
    row.setValue(f.geschuetzt, medium->Geschuetzt);
    row.setValue(f.projekt, medium->Projekt ? medium->Projekt->LfdNr : 0);
    row.setValue(f.art, Number(medium->Art));
    row.setValue(f.standort, medium->Standort ? medium->Standort->LfdNr : 0);
    row.setValue(f.symbolQu, medium->SymbolQu);
    row.setValue(f.symbolNr, medium->SymbolNr);
    row.setValue(f.klassenTitel, medium->KlassenTitel);
    row.setValue(f.ersterTitel, medium->ErsterTitel);
    row.setValue(f.infos, medium->Infos);
    for (int i = 0; i < 6; ++i)
        row.setValue(f.anwInfo[i], Number(medium->AnwInfo(i)));
}

TMediumInfo *FindByLfdNr(int lfdNr)
{
    return ::FindByLfdNr<TMediumInfo>(byLfdNr(), lfdNr);
}

// The first index whose medium sorts after the probe.
int UpperBound(const TMediumInfo &probe)
{
    const TSortList &list = inNumberOrder();
    int low = 0;
    int high = list.Count();
    while (low < high) {
        const int mid = (low + high) / 2;
        if (CompareMediumNumbers(list.Item<TMediumInfo>(mid), &probe) <= 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

bool SamePrefix(const TMediumInfo *a, const TMediumInfo *b)
{
    return ComparePrefixes(a->Praefix, b->Praefix) == 0;
}

QString RecordingLine(const TAufnInfo *recording)
{
    return ToSingleLine(JoinTitle(recording->Artikel, recording->Titel, false));
}

// Writes a single column and leaves the rest of the row alone. A medium without a row is passed
// over silently: the caller still changes the record, and the value reaches the table when the
// medium is saved.
void WriteMediumColumn(TMediumInfo *medium, const char *fieldName, int value)
{
    if (medium->LfdNr < 0)
        return;
    TMyTable *table = ModelTable(TableNames::Medien);
    const int field = RequiredField(table, fieldName);
    UsePrimaryIndex(table);
    if (!table->findKey({ medium->LfdNr }))
        return;
    table->edit();
    PostRow(table, [&] { table->setValue(field, value); });
}

void AddPrefix(const QString &prefix)
{
    QStringList &list = prefixes();
    const auto position
        = std::lower_bound(list.begin(), list.end(), prefix, [](const QString &a, const QString &b) {
              // The collation may call two different spellings equal. The plain comparison then
              // decides, so that the order is total and the look-up lands exactly on an existing
              // prefix; without it the test below could miss one and enter it twice.
              const int c = engine::compareGerman(a, b);
              return c != 0 ? c < 0 : a < b;
          });
    if (position == list.end() || *position != prefix)
        list.insert(position, prefix);
}

} // namespace

TSortList &MediaByLfdNr()
{
    return byLfdNr();
}

TSortList &MediaInNumberOrder()
{
    return inNumberOrder();
}

const QStringList &MediumPrefixes()
{
    return prefixes();
}

void AddMediumPrefix(const QString &prefix)
{
    // Blank prefixes are kept out here only. Loading and storing media call AddPrefix directly, so
    // the list can hold the empty prefix of media without one.
    if (!prefix.trimmed().isEmpty())
        AddPrefix(prefix);
}

bool MediumPrefixesExist()
{
    return prefixesExist;
}

int MediumDigitsRequired()
{
    return digitsRequired;
}

TMediumInfo *PseudoMedium()
{
    if (!pseudoMedium)
        CreatePseudoMedium();
    return pseudoMedium;
}

void CreatePseudoMedium()
{
    if (pseudoMedium)
        return;
    pseudoMedium = new TMediumInfo;
    pseudoMedium->MedienArt = MediumKindPseudo;
}

TMediumKinds MediumKindSet(std::initializer_list<int> kinds)
{
    TMediumKinds set = 0;
    for (int kind : kinds) {
        // Kinds outside 0 to 7 are left out of the set instead of being turned into a bit.
        if (kind >= 0 && kind < 8)
            set |= MediumKindBit(kind);
    }
    return set;
}

// Gives a record with default project, location and lookup entries and the details that fit its
// kind. It belongs to the caller until it is stored: the project and location are only pointed to,
// and their lists do not hold the medium before EnterStoredMedium.
TMediumInfo *NewMediumInfo(int kind)
{
    EnsurePlaceAccess();
    auto *medium = new TMediumInfo;
    medium->MedienArt = quint8(kind);
    medium->Projekt = OhneProjekt();
    medium->Standort = DefaultStandort();
    medium->Art = NoneEntryOf(GenArtenLookup);
    for (int i = 0; i < 6; ++i)
        medium->AnwInfo(i) = NoneEntryOf(MedAnwInfoLookups[i]);
    medium->Details = NewMediumDetails(kind);
    return medium;
}

void FreeMediumInfo(TMediumInfo *medium)
{
    // No exception gets out of freeing, so ForgetMedium always reaches the line that clears the
    // caller's pointer.
    try {
        delete medium;
    } catch (...) { }
}

void LoadMedia()
{
    EnsurePlaceAccess();
    TMyTable *table = ModelTable(TableNames::Medien);
    const MediaFields fields(table);
    MediumDetailsReader details;

    // Dropped before the lists are cleared, because clearing the owning list frees the medium it
    // points to.
    CurrentMedium = nullptr;
    TSortList &all = byLfdNr();
    TSortList &ordered = inNumberOrder();
    all.Clear();
    ordered.Clear();
    prefixesExist = false;
    prefixes().clear();
    // Sorting is off while the rows come in and is done once at the end. Sorted insertion would
    // search and shift for every medium. Until the lists are sorted again, binary searches in them
    // must not be used.
    all.SetSorted(false);
    ordered.SetSorted(false);
    SetStandortMediaSorted(false);
    SetProjektMediaSorted(false);

    int largest = 0;

    UsePrimaryIndex(table);
    for (table->first(); !table->eof(); table->next()) {
        // The kind has to be known first, since it decides which details object the record gets
        // and details.Read fills later.
        TMediumInfo *medium = NewMediumInfo(int(table->asInteger(fields.medienArt)));
        medium->LfdNr = int(table->asInteger(fields.lfdNr));
        medium->Nummer = int(table->asInteger(fields.nummer));
        medium->Praefix = table->asString(fields.praefix);
        medium->Titel = table->asString(fields.titel);
        medium->Geschuetzt = table->asBoolean(fields.geschuetzt);
        medium->Projekt = ProjektOfMedium(int(table->asInteger(fields.projekt)), medium);
        medium->Art = Entry(GenArtenLookup, table->asInteger(fields.art));
        for (int i = 0; i < 6; ++i)
            medium->AnwInfo(i) = Entry(MedAnwInfoLookups[i], table->asInteger(fields.anwInfo[i]));
        medium->Standort = StandortByLfdNr(int(table->asInteger(fields.standort)));
        medium->SymbolQu = int(table->asInteger(fields.symbolQu));
        // A negative symbol number in the row becomes 0.
        medium->SymbolNr = std::max(0, int(table->asInteger(fields.symbolNr)));
        medium->KlassenTitel = table->asBoolean(fields.klassenTitel);
        medium->ErsterTitel = table->asBoolean(fields.ersterTitel);
        medium->Infos = table->asString(fields.infos);

        // Comes after the row number and kind are set, since a details row belongs to a medium by
        // these two.
        details.Read(medium);

        if (medium->Standort)
            medium->Standort->Medien.Add(medium);
        AddPrefix(medium->Praefix);
        if (!medium->Praefix.trimmed().isEmpty())
            prefixesExist = true;
        largest = std::max(largest, medium->Nummer);
        all.Add(medium);
        ordered.Add(medium);
        // The views hear of the loaded catalogue as a whole, not per medium.
        ComputeCassetteOccupancy(medium);
    }

    all.SetSorted(true);
    ordered.SetSorted(true);
    SetStandortMediaSorted(true);
    SetProjektMediaSorted(true);

    if (ordered.Count() > 0) {
        const int stored = DatabaseIni
            ? DatabaseIni->ReadInteger(QStringLiteral("Status"), QStringLiteral("Kassette"), -1)
            : -1;
        // MediumByLfdNr answers an unknown number, such as the default -1, with the pseudo medium.
        // That is no real choice, so the first medium in number order is taken instead. In an
        // empty catalogue the current medium stays nullptr.
        CurrentMedium = MediumByLfdNr(stored);
        if (CurrentMedium == PseudoMedium())
            CurrentMedium = ordered.Item<TMediumInfo>(0);
    }
    // The digits the largest number needs: 250 gives 3, and everything from 1000 on gives 4.
    if (largest > 999)
        digitsRequired = 4;
    else if (largest > 99)
        digitsRequired = 3;
    else if (largest > 9)
        digitsRequired = 2;
    ProgressLine->Step();
}

void FreeMedia()
{
    // Remembers the row number that LoadMedia reads back, so it has to be written while the medium
    // still exists.
    if (CurrentMedium && DatabaseIni)
        DatabaseIni->WriteInteger(QStringLiteral("Status"), QStringLiteral("Kassette"), CurrentMedium->LfdNr);
    CurrentMedium = nullptr;
    inNumberOrder().Clear();
    byLfdNr().Clear();
    delete pseudoMedium;
    pseudoMedium = nullptr;
}

// Writes only the media row and returns true when a new one was appended. It opens no transaction
// of its own and does not undo the number it assigns; SaveMedium does both.
bool SaveMediumRow(TMediumInfo *medium)
{
    TMyTable *table = ModelTable(TableNames::Medien);
    const MediaFields f = MediaFieldsOf(table);
    UsePrimaryIndex(table);
    // A new medium has a negative number and is appended. So is one whose stored number no longer
    // finds a row.
    const bool appended = !(medium->LfdNr >= 0 && table->findKey({ medium->LfdNr }));
    if (appended)
        table->append();
    else
        table->edit();
    PostRow(table, [&] { WriteMediumRow(*table, f, medium); });
    if (appended) {
        // Also for a medium whose row had gone: its details, lendings and
        // recordings must name the row it is stored under now.
        const int old = medium->LfdNr;
        medium->LfdNr = int(table->asInteger(f.lfdNr));
        // A new key breaks the order of the list by row number, which later binary searches rely
        // on. A medium that was never stored had a negative number and needs no sorting here.
        if (old >= 0 && byLfdNr().IndexOf(medium) >= 0)
            byLfdNr().Resort();
    }
    return appended;
}

// Stores the media row and the details row together and returns whether the media row was new. The
// row comes first because the details are stored under its number.
bool SaveMedium(TMediumInfo *medium)
{
    const int oldLfdNr = medium->LfdNr;
    TMyTable *table = ModelTable(TableNames::Medien);
    try {
        // Declared inside the try block, so on an exception it is destroyed, and thereby rolled
        // back, before the handler puts the old number back.
        engine::Transaction transaction(*table->database());
        const bool appended = SaveMediumRow(medium);
        SaveMediumDetails(medium);
        transaction.commit();
        return appended;
    } catch (...) {
        // The rows are rolled back; so is the number the medium was given.
        if (medium->LfdNr != oldLfdNr) {
            medium->LfdNr = oldLfdNr;
            if (byLfdNr().IndexOf(medium) >= 0)
                byLfdNr().Resort();
        }
        throw;
    }
}

namespace {

// Enters a medium just stored into both lists, its prefix into the known
// prefixes and the medium into its places' lists. A medium that had no row
// before is in no place's list yet: it is added without searching them,
// which an import of thousands of media in one place would do for each.
void EnterStoredMedium(TMediumInfo *medium, bool hadNoRow)
{
    // Binary look-ups: a bulk import inserts thousands of media.
    if (FindByLfdNr(medium->LfdNr) != medium)
        byLfdNr().Add(medium);
    if (MediumNumberOrderIndex(medium) < 0)
        inNumberOrder().Add(medium);
    // The prefix boxes offer it at once, as after loading.
    AddPrefix(medium->Praefix);
    if (!medium->Praefix.trimmed().isEmpty())
        prefixesExist = true;
    // Either place may be missing. The null entry is then skipped and the medium enters only the
    // list it has.
    for (TSortList *places : { medium->Projekt ? &medium->Projekt->Medien : nullptr,
             medium->Standort ? &medium->Standort->Medien : nullptr }) {
        if (!places)
            continue;
        if (hadNoRow)
            places->Add(medium);
        else
            places->AddUnique(medium);
    }
}

} // namespace

// Stores a medium and makes it known to the lists. If saving throws, the lists have not been
// touched and the record still belongs to the caller. Passing false makes the place lists check
// for the medium first, since it may have had a row before and stand in them already.
void InsertMedium(TMediumInfo *medium)
{
    EnsurePlaceAccess();
    SaveMedium(medium);
    EnterStoredMedium(medium, false);
}

TNewMedia::TNewMedia()
    : m_details(std::make_unique<TNewMediumDetails>())
{ }

// Defined here because destroying the unique_ptr members needs the complete types of the bulk
// writer and the details writer.
TNewMedia::~TNewMedia() = default;

// The fast way for many new media: the prepared writers are kept between calls, and each medium is
// still stored in a transaction of its own, so one failure leaves the earlier ones in place.
void TNewMedia::Insert(TMediumInfo *medium)
{
    // The bulk writer can only append. A medium that already has a number may have a row to
    // update, so it takes the ordinary way.
    if (medium->LfdNr >= 0) {
        InsertMedium(medium);
        return;
    }
    EnsurePlaceAccess();
    TMyTable *table = ModelTable(TableNames::Medien);
    // The writer is tied to one opening of the table. After a reopening it is dropped before its
    // successor is made on the same table.
    if (!m_rows || m_serial != table->openSerial()) {
        m_rows.reset();
        m_rows = std::make_unique<engine::BulkInsert>(*table);
        m_serial = table->openSerial();
    }
    const MediaFields f = MediaFieldsOf(table);
    const int oldLfdNr = medium->LfdNr;
    {
        engine::Transaction transaction(*table->database());
        try {
            WriteMediumRow(*m_rows, f, medium);
        } catch (...) {
            // Drops the values set so far, so that they do not get into the row of the next
            // medium.
            m_rows->discard();
            throw;
        }
        // The number must be in the record before the details are saved, as they are stored under
        // it.
        medium->LfdNr = int(m_rows->insert());
        try {
            m_details->Save(medium);
            transaction.commit();
        } catch (...) {
            // The rows are rolled back; so is the number the medium was given.
            medium->LfdNr = oldLfdNr;
            throw;
        }
    }
    // Reached only after the commit; on any exception the medium enters no list.
    EnterStoredMedium(medium, true);
}

// Removes the rows only; the record and the lists stay until ForgetMedium. The result tells
// whether a media row was there: it is false for a medium that was never stored and for one whose
// row had already gone.
bool DeleteMediumRows(TMediumInfo *medium)
{
    if (!medium || medium->LfdNr < 0)
        return false;
    TMyTable *table = ModelTable(TableNames::Medien);
    engine::Transaction transaction(*table->database());
    // The kind selects which details row is removed, so MedienArt must still be the kind the
    // medium was stored with.
    DeleteMediumDetailsRow(medium->MedienArt, medium->LfdNr);
    UsePrimaryIndex(table);
    bool rowDeleted = false;
    if (table->findKey({ medium->LfdNr })) {
        table->remove();
        rowDeleted = true;
    }
    transaction.commit();
    return rowDeleted;
}

// Takes the medium out of the lists that hold it and frees it. It touches no rows, and the
// caller's pointer is nullptr afterwards; other copies of the pointer must no longer be used.
void ForgetMedium(TMediumInfo *&medium)
{
    if (!medium)
        return;
    // The caller takes the medium out of its places first; a list that still
    // holds it must not keep a freed medium.
    if (medium->Standort)
        medium->Standort->Medien.Extract(medium);
    if (medium->Projekt)
        medium->Projekt->Medien.Extract(medium);
    if (CurrentMedium == medium)
        CurrentMedium = nullptr;
    // Both lists let go of the medium before it is freed. Extract hands it back without deleting
    // it, so the owning list does not free it a second time.
    inNumberOrder().Extract(medium);
    byLfdNr().Extract(medium);
    FreeMediumInfo(medium);
    medium = nullptr;
}

// Replaces the details by fresh ones of the new kind; the old values are lost, and nothing is
// written for the new kind. It opens no transaction, so a caller that needs the removal and the
// later save to succeed together has to provide one, as ChangeMedium does. If the kind is
// unchanged, the details are kept.
void SetMediumKind(TMediumInfo *medium, int kind)
{
    if (!medium || medium->MedienArt == kind)
        return;
    // Has to happen while MedienArt still names the old kind, because that kind tells which
    // details row is meant.
    if (medium->LfdNr >= 0 && medium->Details)
        DeleteMediumDetailsRow(medium->MedienArt, medium->LfdNr);
    medium->Details = NewMediumDetails(kind);
    medium->MedienArt = quint8(kind);
}

namespace {

// Copies the whole derived object. The base type alone would lose the fields of the particular
// form, so DetailForm picks the class to copy. A medium without details gives nullptr.
std::unique_ptr<TMediumDetails> CopyOfDetails(const TMediumDetails *details)
{
    if (!details)
        return nullptr;
    switch (details->DetailForm) {
    case TMediumDetails::Form::Cassette:
        return std::make_unique<TKassettenInfo>(static_cast<const TKassettenInfo &>(*details));
    case TMediumDetails::Form::External:
        return std::make_unique<TExtMedInfo>(static_cast<const TExtMedInfo &>(*details));
    case TMediumDetails::Form::Internal:
        return std::make_unique<TIntMedInfo>(static_cast<const TIntMedInfo &>(*details));
    }
    return nullptr;
}

// What a change may touch of a medium's record, to put back when its rows
// could not be written.
struct MediumValues
{
    explicit MediumValues(const TMediumInfo *m)
        : MedienArt(m->MedienArt)
        , Praefix(m->Praefix)
        , Nummer(m->Nummer)
        , Titel(m->Titel)
        , Geschuetzt(m->Geschuetzt)
        , Projekt(m->Projekt)
        , Art(m->Art)
        , Standort(m->Standort)
        , SymbolQu(m->SymbolQu)
        , SymbolNr(m->SymbolNr)
        , KlassenTitel(m->KlassenTitel)
        , ErsterTitel(m->ErsterTitel)
        , Infos(m->Infos)
        , AnwInfo { m->AnwInfoA, m->AnwInfoB, m->AnwInfoC, m->AnwInfoD, m->AnwInfoE, m->AnwInfoF }
        , Details(CopyOfDetails(m->Details.get()))
    { }
    // Can be used once only, as it moves the saved details back into the medium.
    void PutBack(TMediumInfo *m)
    {
        // The place lists are corrected while the record still names the place it was moved to,
        // the same order as in SetMediumProjekt. The plain assignments follow afterwards.
        if (m->Projekt != Projekt)
            MoveMediumToProjekt(m, Projekt);
        if (m->Standort != Standort)
            MoveMediumToStandort(m, Standort);
        m->MedienArt = MedienArt;
        m->Praefix = Praefix;
        m->Nummer = Nummer;
        m->Titel = Titel;
        m->Geschuetzt = Geschuetzt;
        m->Projekt = Projekt;
        m->Art = Art;
        m->Standort = Standort;
        m->SymbolQu = SymbolQu;
        m->SymbolNr = SymbolNr;
        m->KlassenTitel = KlassenTitel;
        m->ErsterTitel = ErsterTitel;
        m->Infos = Infos;
        for (int i = 0; i < 6; ++i)
            m->AnwInfo(i) = AnwInfo[std::size_t(i)];
        m->Details = std::move(Details);
    }

    quint8 MedienArt;
    QString Praefix;
    qint32 Nummer;
    QString Titel;
    bool Geschuetzt;
    TProjektInfo *Projekt;
    TLookupInfo *Art;
    TStandortInfo *Standort;
    qint32 SymbolQu;
    qint32 SymbolNr;
    bool KlassenTitel;
    bool ErsterTitel;
    QString Infos;
    std::array<TLookupInfo *, 6> AnwInfo;
    std::unique_ptr<TMediumDetails> Details;
};

} // namespace

// Changes kind and values of a medium as one step. The callback runs inside the transaction, after
// the new details exist, so it can fill them. It should change only what MediumValues remembers,
// because nothing else is put back when it throws or the save fails.
void ChangeMedium(TMediumInfo *medium, int kind, const std::function<void(TMediumInfo *)> &apply)
{
    // Taken before anything changes, as SetMediumKind already throws away the old details.
    MediumValues before(medium);
    try {
        engine::Transaction transaction(*ModelTable(TableNames::Medien)->database());
        // The old kind's details row goes in the same transaction as the
        // new rows come.
        SetMediumKind(medium, kind);
        apply(medium);
        SaveMedium(medium);
        transaction.commit();
    } catch (...) {
        before.PutBack(medium);
        throw;
    }
    // Outside the try block: once the rows are committed, an exception from a listener must not
    // put the old values back into memory.
    NotifyMediumChanged(medium);
}

void SetMediumProjekt(TMediumInfo *medium, TProjektInfo *project)
{
    if (!medium)
        return;
    EnsurePlaceAccess();
    // The row first: when it cannot be written, memory stays as it was.
    WriteMediumColumn(medium, "Projekt", project ? project->LfdNr : 0);
    // Called before the field is set, so that the record still names the project it leaves.
    MoveMediumToProjekt(medium, project);
    medium->Projekt = project;
    NotifyMediumChanged(medium);
}

void SetMediumStandort(TMediumInfo *medium, TStandortInfo *location)
{
    if (!medium)
        return;
    EnsurePlaceAccess();
    // Written before memory changes, as in SetMediumProjekt; 0 is stored for no location.
    WriteMediumColumn(medium, "Standort", location ? location->LfdNr : 0);
    MoveMediumToStandort(medium, location);
    medium->Standort = location;
    NotifyMediumChanged(medium);
}

namespace {

// Each medium's column in one transaction; only after its commit do the
// media change places in memory and the views hear of it. `placeOf` names
// each medium's new place.
template<typename Place, typename PlaceOf, typename Move>
void MoveMediaTo(const QList<TMediumInfo *> &media, PlaceOf placeOf, const char *fieldName, Move move)
{
    // Nothing to move means no transaction and no notification. Otherwise the entries must not be
    // null, as each is used directly.
    if (media.isEmpty())
        return;
    EnsurePlaceAccess();
    {
        engine::Transaction transaction(*ModelTable(TableNames::Medien)->database());
        for (TMediumInfo *medium : media) {
            // Asked here for the row and again below for the move, so the answer may not depend on
            // anything the move changes. The location version looks only at the medium's kind.
            Place *place = placeOf(medium);
            WriteMediumColumn(medium, fieldName, place ? place->LfdNr : 0);
        }
        transaction.commit();
    }
    for (TMediumInfo *medium : media)
        move(medium, placeOf(medium));
    // A loop of its own, so that a view that hears of the first medium already finds all the
    // others in their new places.
    for (TMediumInfo *medium : media)
        NotifyMediumChanged(medium);
}

} // namespace

void MoveMediaToProjekt(const QList<TMediumInfo *> &media, TProjektInfo *project)
{
    MoveMediaTo<TProjektInfo>(
        media, [project](TMediumInfo *) { return project; }, "Projekt",
        [](TMediumInfo *medium, TProjektInfo *place) {
            MoveMediumToProjekt(medium, place);
            medium->Projekt = place;
        });
}

void MoveMediaToStandort(const QList<TMediumInfo *> &media, TStandortInfo *location)
{
    // A folder of an internal data carrier stands where its computer stands:
    // whatever the target, it goes to "(internes Medium)". Catalogues made
    // while one could be given a real location still hold such media; they
    // leave that location with the others, so that it can be emptied.
    TStandortInfo *internal = StandortInternesMedium();
    QList<TMediumInfo *> moving;
    // Drops null entries and internal media that already stand where they belong, which saves them
    // a write and a notification. With a cassette and a correctly placed internal medium in the
    // list, only the cassette is moved.
    for (TMediumInfo *medium : media)
        if (medium && (medium->MedienArt != MediumKindInternal || medium->Standort != internal))
            moving.append(medium);
    MoveMediaTo<TStandortInfo>(
        moving,
        [location, internal](
            TMediumInfo *medium) { return medium->MedienArt == MediumKindInternal ? internal : location; },
        "Standort",
        [](TMediumInfo *medium, TStandortInfo *place) {
            MoveMediumToStandort(medium, place);
            medium->Standort = place;
        });
}

void DeleteStandortWithInternalMedia(TStandortInfo *location)
{
    if (!location)
        return;
    // Its internal media go first, each to where it belongs, so that no
    // medium is left pointing at the location that goes.
    QList<TMediumInfo *> internal;
    // Collected first, because moving a medium takes it out of the very list this loop walks.
    for (int i = 0; i < location->Medien.Count(); ++i) {
        auto *medium = location->Medien.Item<TMediumInfo>(i);
        if (medium->MedienArt == MediumKindInternal)
            internal.append(medium);
    }
    MoveMediaToStandort(internal, StandortInternesMedium());
    DeleteStandort(location);
}

// Never returns nullptr: an unknown number gives the pseudo medium, so callers that need a real
// one compare with PseudoMedium(). MediumByNumber, in contrast, returns nullptr.
TMediumInfo *MediumByLfdNr(int lfdNr)
{
    TMediumInfo *medium = FindByLfdNr(lfdNr);
    return medium ? medium : PseudoMedium();
}

TMediumInfo *MediumByNumber(const QString &prefix, int number)
{
    TMediumInfo probe;
    // With prefixes switched off the given prefix is ignored and the search uses an empty one.
    probe.Praefix = PrefixesOn() ? prefix : QString();
    probe.Nummer = number;
    const TSortList &list = inNumberOrder();
    int index = 0;
    if (list.Find(&probe, index))
        return list.Item<TMediumInfo>(index);
    return nullptr;
}

// Index of the medium at or nearest before the wanted number, or -1 in an empty list. Positions
// beyond either end give the first or the last medium. The number itself need not exist, so this
// suits input that is still being typed.
int MediumPositionOf(const QString &prefix, int number)
{
    const TSortList &list = inNumberOrder();
    const int count = list.Count();
    if (count == 0)
        return -1;
    if (count == 1)
        return 0;
    TMediumInfo probe;
    probe.Praefix = prefix;
    probe.Nummer = number;
    const int after = UpperBound(probe);
    if (after == 0)
        return 0;
    if (after == count)
        return count - 1;
    // With A1, A5, B3 and a search for B1, the first medium after it is B3 at index 2, so i is 1,
    // which is A5. Its prefix differs and that of B3 fits, so 2 is returned. When numbers are
    // unique over all prefixes there are no such groups and i stands.
    const int i = after - 1;
    // A number between two prefixes belongs to the group of its own prefix.
    if (!UniqueOverPrefixes() && !SamePrefix(list.Item<TMediumInfo>(i), &probe)
        && SamePrefix(list.Item<TMediumInfo>(after), &probe))
        return after;
    return i;
}

TMediumInfo *NearestMedium(const QString &prefix, int number)
{
    const int index = MediumPositionOf(prefix, number);
    return index < 0 ? nullptr : inNumberOrder().Item<TMediumInfo>(index);
}

TMediumInfo *FirstMedium()
{
    const TSortList &list = inNumberOrder();
    return list.Count() > 0 ? list.Item<TMediumInfo>(0) : nullptr;
}

TMediumInfo *LastMedium()
{
    const TSortList &list = inNumberOrder();
    return list.Count() > 0 ? list.Item<TMediumInfo>(list.Count() - 1) : nullptr;
}

int MediumNumberOrderIndex(const TMediumInfo *medium)
{
    if (!medium)
        return -1;
    const TSortList &list = inNumberOrder();
    // While the list is unsorted, as during loading, a binary search would give wrong answers, so
    // the pointer is searched one by one.
    if (!list.Sorted())
        return list.IndexOf(medium);
    // Find stops at whichever of equal numbers it meets first; the medium is
    // somewhere among them.
    int index = 0;
    if (!list.Find(medium, index))
        return -1;
    // Goes back to the first medium with an equal number; the loop below then compares pointers up
    // to the last. If Find stops at the second of three equal media, all three are still looked
    // at.
    while (index > 0 && CompareMediumNumbers(list.Item<TMediumInfo>(index - 1), medium) == 0)
        --index;
    for (int i = index; i < list.Count() && CompareMediumNumbers(list.Item<TMediumInfo>(i), medium) == 0;
         ++i) {
        if (list.Items(i) == medium)
            return i;
    }
    return -1;
}

TMediumInfo *NextMedium(TMediumInfo *medium)
{
    const int index = MediumNumberOrderIndex(medium);
    const TSortList &list = inNumberOrder();
    // At the end of the list, and for a medium that is not in it, the medium itself comes back, so
    // callers detect the end by comparing.
    if (index < 0 || index + 1 >= list.Count())
        return medium;
    return list.Item<TMediumInfo>(index + 1);
}

TMediumInfo *PreviousMedium(TMediumInfo *medium)
{
    const int index = MediumNumberOrderIndex(medium);
    // Covers both the first medium (0) and one not in the list (-1).
    if (index <= 0)
        return medium;
    return inNumberOrder().Item<TMediumInfo>(index - 1);
}

// The order of the number list. With prefixes counting, A5 comes before B1; with numbers unique
// over prefixes only the number counts, so B1 comes before A5, and A5 and B5 are equal. Changing
// that option therefore makes the existing order invalid until the list is sorted again.
int CompareMediumNumbers(const TMediumInfo *a, const TMediumInfo *b)
{
    if (!UniqueOverPrefixes()) {
        if (const int c = ComparePrefixes(a->Praefix, b->Praefix))
            return c;
    }
    return CompareNumbers(a->Nummer, b->Nummer);
}

int CompareMediumNumberItems(const void *a, const void *b, intptr_t)
{
    return CompareMediumNumbers(static_cast<const TMediumInfo *>(a), static_cast<const TMediumInfo *>(b));
}

// With prefix A, separator "-", three digits and leading zeros, number 7 becomes "A-007", or
// "A007" without the separator. With prefixes switched off, or for an empty prefix, both prefix
// and separator are left out.
QString FormatMediumNumber(const QString &prefix, int number, bool withSeparator)
{
    QString text;
    if (PrefixesOn() && !prefix.isEmpty()) {
        text = prefix;
        if (withSeparator)
            text += Separator();
    }
    text += LeadingZeros() ? ZeroPad(number, DigitCount()) : QString::number(number);
    return text;
}

QString MediumNumberText(const TMediumInfo *medium)
{
    return medium ? FormatMediumNumber(medium->Praefix, medium->Nummer, true) : QString();
}

QString PrefixFromNumberText(const QString &text)
{
    const QString separator = Separator();
    if (!PrefixesOn() || separator.isEmpty())
        return QString();
    // The first separator decides: "A-007" gives "A", and a prefix that itself contains the
    // separator is cut short, so "A-B-7" gives "A" too. Text without a separator has no prefix.
    const qsizetype position = text.indexOf(separator);
    return position < 0 ? QString() : text.left(position);
}

// Finds the first gap after the medium's number, within its prefix group when prefixes count. For
// 3, 4, 4, 7 and the medium 3, the candidate starts at 4, the first 4 raises it to 5, the second
// is passed over, and 7 ends the search with 5.
int NextFreeMediumNumber(const TMediumInfo *medium)
{
    const TSortList &list = inNumberOrder();
    // An empty catalogue starts at 1.
    if (list.Count() == 0 || !medium)
        return 1;
    const int index = MediumNumberOrderIndex(medium);
    // A medium that is not in the list does not occupy its number yet, so that number is offered
    // unchanged.
    if (index < 0)
        return medium->Nummer;
    const bool byPrefix = !UniqueOverPrefixes();
    int candidate = medium->Nummer + 1;
    for (int i = index + 1; i < list.Count(); ++i) {
        const TMediumInfo *next = list.Item<TMediumInfo>(i);
        if (byPrefix && !SamePrefix(next, medium))
            break;
        // A number held twice (prefixes that no longer count) is passed over,
        // so that the answer is never a number that exists.
        if (next->Nummer < candidate)
            continue;
        if (next->Nummer != candidate)
            break;
        ++candidate;
    }
    return candidate;
}

// Tells whether some number needs more digits than given: for 2 digits the limit is 99, so a
// medium 100 gives true. Widths other than 1 to 3 count as wide enough for any number.
bool MediumNumberExceeds(int digits)
{
    int limit = 0;
    switch (digits) {
    case 1:
        limit = 9;
        break;
    case 2:
        limit = 99;
        break;
    case 3:
        limit = 999;
        break;
    default:
        return false;
    }
    const TSortList &list = byLfdNr();
    for (int i = 0; i < list.Count(); ++i) {
        if (list.Item<TMediumInfo>(i)->Nummer > limit)
            return true;
    }
    return false;
}

bool MediumPrefixLongerThan(int length)
{
    const TSortList &list = byLfdNr();
    for (int i = 0; i < list.Count(); ++i) {
        if (list.Item<TMediumInfo>(i)->Praefix.size() > length)
            return true;
    }
    return false;
}

bool MediumKindUsed(int kind)
{
    const TSortList &list = byLfdNr();
    for (int i = 0; i < list.Count(); ++i) {
        if (list.Item<TMediumInfo>(i)->MedienArt == kind)
            return true;
    }
    return false;
}

TAufnInfo *FirstRealRecording(const TMediumInfo *medium)
{
    if (!medium)
        return nullptr;
    for (int i = 0; i < medium->AufnListe.Count(); ++i) {
        auto *recording = medium->AufnListe.Item<TAufnInfo>(i);
        // Entries that only mark a free long-play area are no recordings and must not supply a
        // title.
        if (!IsFreeLongPlayArea(recording))
            return recording;
    }
    return nullptr;
}

QString MediumTitleText(const TMediumInfo *medium)
{
    if (!medium)
        return QString();
    if (medium->KlassenTitel || medium->ErsterTitel) {
        if (const TAufnInfo *first = FirstRealRecording(medium)) {
            // The class name goes before the first recording's title when both options are set. If
            // the recording has no class or the none entry, the next option is tried, and at last
            // the medium's own title.
            if (medium->KlassenTitel && first->Klasse && first->Klasse != NoneEntryOf(KlassenLookup))
                return first->Klasse->Name;
            if (medium->ErsterTitel)
                return RecordingLine(first);
        }
    }
    return ToSingleLine(medium->Titel);
}

int MediumSymbolNr(const TMediumInfo *medium)
{
    if (!medium)
        return 0;
    // Source 1 takes the picture of the first recording's category. Without recordings the source
    // falls back to 0, the medium's own symbol, which also keeps the access to entry 0 below
    // within the list.
    int source = medium->SymbolQu;
    if (source > 0 && medium->AufnListe.Count() == 0)
        source = 0;
    if (source == 1) {
        const auto *first = medium->AufnListe.Item<TAufnInfo>(0);
        return first->Kategorie ? first->Kategorie->PicNr : 0;
    }
    return std::max(0, medium->SymbolNr);
}

QString MediumSummaryText(const TMediumInfo *medium)
{
    if (!medium)
        return QString();
    const QString number = MediumNumberText(medium);
    const QString title = MediumTitleText(medium);
    if (const TKassettenInfo *k = medium->Kassette()) {
        // The three values are filled in by one call, so a percent sign in the number text is not
        // taken for a placeholder. Both times are divided by 60: with 5400 occupied of 10800, B
        // and F each show 90.
        QString text = QStringLiteral("%1 [B:%2 | F:%3")
                           .arg(number, ZeroPad(k->ZeitBelegt / 60, 3),
                               ZeroPad((k->Spielzeit - k->ZeitBelegt) / 60, 3));
        if (!title.isEmpty())
            text += QStringLiteral(" | ") + title;
        return text + QLatin1Char(']');
    }
    if (title.isEmpty())
        return number;
    return number + QStringLiteral(" [") + title + QLatin1Char(']');
}

QString MediumContentsText(const TMediumInfo *medium)
{
    QStringList lines;
    if (medium) {
        for (int i = 0; i < medium->AufnListe.Count(); ++i) {
            const auto *recording = medium->AufnListe.Item<TAufnInfo>(i);
            // The title is filled in last, so a "%1" within it stays as it is.
            if (!IsFreeLongPlayArea(recording))
                lines.append(QStringLiteral("%1: %2").arg(recording->LaufNr).arg(RecordingLine(recording)));
        }
    }
    // A null medium and one that holds nothing but free areas both give the placeholder text.
    return lines.isEmpty() ? QStringLiteral("(leer)") : lines.join(QLatin1Char('\r'));
}

// Enters the recording into the list of the medium it already names; one without a medium is
// ignored. There is no check for duplicates here, so it should be called once per recording.
void AddRecordingToMediumList(TAufnInfo *recording)
{
    if (recording && recording->Medium)
        recording->Medium->AufnListe.Add(recording);
}

int CountMediaInRange(const TMediumInfo *from, const TMediumInfo *to, TMediumKinds kinds)
{
    if (!from || !to)
        return 0;
    const int start = MediumNumberOrderIndex(from);
    const int end = MediumNumberOrderIndex(to);
    if (start < 0 || end < 0)
        return 0;
    // With every kind wanted, the two positions are enough and the list need not be walked:
    // positions 3 and 7 give 5 media, both ends included.
    if (kinds == AllMediumKinds)
        return std::abs(end - start) + 1;
    if (end < start)
        return 0;
    const TSortList &list = inNumberOrder();
    int count = 0;
    for (int i = start; i <= end; ++i) {
        if (kinds & MediumKindBit(list.Item<TMediumInfo>(i)->MedienArt))
            ++count;
    }
    return count;
}

// Adds up the entries of the media from one end to the other, both included. Free long-play areas
// count as well, as the list's length is taken. A missing end, or ends in reverse order, give 0.
int CountTitlesInRange(const TMediumInfo *from, const TMediumInfo *to, TMediumKinds kinds)
{
    if (!from || !to)
        return 0;
    const int start = MediumNumberOrderIndex(from);
    const int end = MediumNumberOrderIndex(to);
    if (start < 0 || end < 0 || end < start)
        return 0;
    const TSortList &list = inNumberOrder();
    int count = 0;
    for (int i = start; i <= end; ++i) {
        const auto *medium = list.Item<TMediumInfo>(i);
        if (kinds & MediumKindBit(medium->MedienArt))
            count += medium->AufnListe.Count();
    }
    return count;
}

// Returns -1 for no medium, a value that stored media do not have, as their numbers start at 0 or
// above.
int MediumKeyOf(const TMediumInfo *medium)
{
    return medium ? medium->LfdNr : -1;
}

QString MediumNumberTextByLfdNr(int lfdNr, TMediumInfo **medium)
{
    // An unknown number gives the pseudo medium, so the out parameter, when asked for, is always
    // set to a usable record and the text is that medium's number.
    TMediumInfo *found = MediumByLfdNr(lfdNr);
    if (medium)
        *medium = found;
    return MediumNumberText(found);
}
