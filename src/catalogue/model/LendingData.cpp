/*
 * Keeps borrowers and lendings in memory beside their two tables and links each lent medium to its
 * lending through Ausleihe. The lists by number own the records; the borrowers by name and the
 * open lendings only refer to them, so a record must leave those first. The media have to be
 * loaded before LoadLendingData, which reads the borrowers ahead of the lendings that refer to
 * them. Saving writes the row first and changes records, lists and media references only once that
 * has succeeded.
 */
#include "LendingData.h"

#include "CatalogueSchema.h"
#include "Collation.h"
#include "Database.h"
#include "MediaModel.h"
#include "ModelTables.h"
#include "TMediumInfo.h"
#include "TMyTable.h"
#include "TSortList.h"
#include "TableWrites.h"

#include <QLocale>

#include <array>
#include <optional>

namespace {

int CompareBorrowerItems(const void *a, const void *b, intptr_t)
{
    return CompareBorrowers(static_cast<const TVerlPerson *>(a), static_cast<const TVerlPerson *>(b));
}

void BorrowerItemName(const void *item, QString &text)
{
    text = BorrowerDisplayName(static_cast<const TVerlPerson *>(item));
}

// A lending without a medium counts as -1, both in the order of the open list and in the MediumNr
// column.
int MediumNumberOf(const TVerlInfo *lending)
{
    return lending->Medium ? lending->Medium->LfdNr : -1;
}

int CompareLendingMedia(const void *a, const void *b, intptr_t)
{
    return CompareThreeWay(
        MediumNumberOf(static_cast<const TVerlInfo *>(a)), MediumNumberOf(static_cast<const TVerlInfo *>(b)));
}

// The twelve texts of a borrower in the order of the table's columns.
constexpr std::array<const char *, 12> BorrowerTextFields { "Nachname", "Vorname", "Titel", "Firma",
    "Strasse", "Land", "PLZ", "Ort", "TelPrivat", "TelDienst", "EMail", "Kommentar" };

// Pointers to the members in the same order as BorrowerTextFields, since loading and saving pair
// the two by index: entry 6 is PLZ in both. A change to one needs the same change in the other.
// The pointers are valid only as long as the record is.
std::array<QString *, 12> BorrowerTexts(TVerlPerson *p)
{
    return { &p->Nachname, &p->Vorname, &p->Titel, &p->Firma, &p->Strasse, &p->Land, &p->PLZ, &p->Ort,
        &p->TelPrivat, &p->TelDienst, &p->EMail, &p->Kommentar };
}

// Column positions looked up by name once per operation, so that the loops over rows and fields
// need no further lookups.
struct BorrowerFields
{
    explicit BorrowerFields(const TMyTable *table)
        : lfdNr(table->FieldIndex(QStringLiteral("LfdNr"), true))
    {
        for (std::size_t i = 0; i < texts.size(); ++i)
            texts[i] = table->FieldIndex(QString::fromLatin1(BorrowerTextFields[i]), true);
    }
    int lfdNr;
    std::array<int, 12> texts {};
};

// Must stay in step with LendingDates below, which is paired with it by index: entry 2 is Mahn1 in
// both, entry 6 Rueckgabe.
constexpr std::array<const char *, 7> LendingDateFields { "Von", "Bis", "Mahn1", "Verl1", "Mahn2", "Verl2",
    "Rueckgabe" };

std::array<double *, 7> LendingDates(TVerlInfo *l)
{
    return { &l->Von, &l->Bis, &l->Mahn1, &l->Verl1, &l->Mahn2, &l->Verl2, &l->Rueckgabe };
}

struct LendingFields
{
    explicit LendingFields(const TMyTable *table)
        : lfdNr(table->FieldIndex(QStringLiteral("LfdNr"), true))
        , mediumNr(table->FieldIndex(QStringLiteral("MediumNr"), true))
        , ausleiher(table->FieldIndex(QStringLiteral("Ausleiher"), true))
        , status(table->FieldIndex(QStringLiteral("Status"), true))
    {
        for (std::size_t i = 0; i < dates.size(); ++i)
            dates[i] = table->FieldIndex(QString::fromLatin1(LendingDateFields[i]), true);
    }
    int lfdNr;
    int mediumNr;
    int ausleiher;
    int status;
    std::array<int, 7> dates {};
};

// Edits the row of the number, or appends one; true when appended.
bool EditOrAppend(TMyTable *table, int number)
{
    UsePrimaryIndex(table);
    // A negative number means not stored yet. A number whose row has gone also leads to an append,
    // and the record then gets a new number. Either way the table is left in the middle of a
    // change, which the caller has to finish with PostRow.
    if (number >= 0 && table->findKey({ number })) {
        table->edit();
        return false;
    }
    table->append();
    return true;
}

bool DeleteRowOf(TMyTable *table, int number)
{
    UsePrimaryIndex(table);
    // A record never stored, or one whose row has already gone, is no error: nothing is removed
    // and the result is false.
    if (number < 0 || !table->findKey({ number }))
        return false;
    table->remove();
    return true;
}

QString DateText(double days)
{
    // 0 stands for no date and shows as empty text. Otherwise the text has two-digit day and
    // month, such as 01.03.2024.
    if (days == 0)
        return QString();
    return QLocale(QLocale::German, QLocale::Germany)
        .toString(engine::Table::fromDays(days).date(), QStringLiteral("dd.MM.yyyy"));
}

const TVerlInfo *OpenLendingOf(const TMediumInfo *medium)
{
    // Only the status LendingLent counts as open, so a returned lending yields nullptr even if the
    // medium still refers to it.
    if (!medium || !medium->Ausleihe || medium->Ausleihe->Status != LendingLent)
        return nullptr;
    return medium->Ausleihe;
}

// The member pointer picks the date, so the six public date texts share this one check for an open
// lending.
QString OpenLendingDate(const TMediumInfo *medium, double TVerlInfo::*date)
{
    const TVerlInfo *lending = OpenLendingOf(medium);
    return lending ? DateText(lending->*date) : QString();
}

} // namespace

TSortList &BorrowersByNumber()
{
    // This list owns the borrowers: DeleteRecord frees a record when it is removed or the list is
    // cleared.
    static TSortList list(CompareByLfdNr<TVerlPerson>, true, DeleteRecord<TVerlPerson>, BorrowerItemName);
    return list;
}

TSortList &BorrowersByName()
{
    // No delete function here, as the records belong to the list by number.
    static TSortList list(CompareBorrowerItems, false, nullptr, BorrowerItemName);
    return list;
}

TSortList &LendingsByNumber()
{
    static TSortList list(CompareByLfdNr<TVerlInfo>, true, DeleteRecord<TVerlInfo>);
    return list;
}

TSortList &OpenLendings()
{
    // Ordered by medium number and without a delete function; the lendings belong to
    // LendingsByNumber.
    static TSortList list(CompareLendingMedia, false);
    return list;
}

// One shared record that means "no borrower" and is recognised by its address. It belongs to no
// list, and the functions that save or delete a borrower turn it away.
TVerlPerson *DefaultBorrower()
{
    static TVerlPerson borrower;
    return &borrower;
}

void LoadLendingData()
{
    TMyTable *borrowers = ModelTable(TableNames::VerlPersonen);
    TMyTable *lendings = ModelTable(TableNames::VerlInfos);
    const BorrowerFields bf(borrowers);
    const LendingFields lf(lendings);

    // Makes a second load possible: the old records and the media's references to them go before
    // new ones are created.
    ClearLendingLists();

    TSortList &byNumber = BorrowersByNumber();
    TSortList &byName = BorrowersByName();
    // Sorting is off while the rows come in, so that the order is established once at the end
    // rather than at every Add.
    byNumber.SetSorted(false);
    byName.SetSorted(false);
    UsePrimaryIndex(borrowers);
    for (borrowers->first(); !borrowers->eof(); borrowers->next()) {
        auto *borrower = new TVerlPerson;
        borrower->LfdNr = int(borrowers->asInteger(bf.lfdNr));
        const auto texts = BorrowerTexts(borrower);
        for (std::size_t i = 0; i < texts.size(); ++i)
            *texts[i] = borrowers->asString(bf.texts[i]);
        byNumber.Add(borrower);
        byName.Add(borrower);
    }
    // The number order has to be back before the lendings are read, because each of them looks up
    // its borrower in this list.
    byNumber.SetSorted(true);
    byName.SetSorted(true);

    TSortList &all = LendingsByNumber();
    TSortList &open = OpenLendings();
    all.SetSorted(false);
    open.SetSorted(false);
    // The rows of deleted media go as one change rather than one commit each;
    // a catalogue without such rows (the usual case) opens no write
    // transaction at all.
    std::optional<engine::Transaction> transaction;
    UsePrimaryIndex(lendings);
    lendings->first();
    while (!lendings->eof()) {
        // Needs the media in memory. A row whose medium is unknown, or resolves to the pseudo
        // medium, is deleted from the table instead of loaded.
        TMediumInfo *medium = MediumByLfdNr(int(lendings->asInteger(lf.mediumNr)));
        if (!medium || medium == PseudoMedium()) {
            // Opened at the first such row and kept for the later ones. If an exception ends the
            // loop, the commit below is not reached.
            if (!transaction)
                transaction.emplace(*lendings->database());
            lendings->remove(); // the cursor moves on to the next row
            continue;
        }
        auto *lending = new TVerlInfo;
        lending->LfdNr = int(lendings->asInteger(lf.lfdNr));
        lending->Medium = medium;
        // A number without a borrower gives DefaultBorrower, so a loaded lending never has a null
        // Ausleiher.
        lending->Ausleiher = BorrowerByNumber(int(lendings->asInteger(lf.ausleiher)));
        lending->Status = quint8(lendings->asInteger(lf.status));
        const auto dates = LendingDates(lending);
        for (std::size_t i = 0; i < dates.size(); ++i)
            *dates[i] = lendings->asFloat(lf.dates[i]);
        all.Add(lending);
        // Returned lendings stay in the full list only; neither the open list nor the medium
        // refers to them.
        if (lending->Status == LendingLent) {
            open.Add(lending);
            medium->Ausleihe = lending; // of several open rows, the last one read wins
        }
        lendings->next();
    }
    if (transaction)
        transaction->commit();
    all.SetSorted(true);
    open.SetSorted(true);
}

void ClearLendingLists()
{
    // The media may be freed already (closing frees them first): clear the
    // references through the media that still exist, never through the
    // lendings.
    const TSortList &media = MediaByLfdNr();
    for (int i = 0; i < media.Count(); ++i)
        media.Item<TMediumInfo>(i)->Ausleihe = nullptr;
    // The lists that only refer to records are emptied before the ones that free them: open
    // lendings before all lendings, names before numbers.
    OpenLendings().Clear();
    LendingsByNumber().Clear();
    BorrowersByName().Clear();
    BorrowersByNumber().Clear();
}

int CompareBorrowers(const TVerlPerson *a, const TVerlPerson *b)
{
    // Surname, then first name, then town, each compared by German rules. Two different borrowers
    // who agree in all three compare as equal.
    if (int c = engine::compareGerman(a->Nachname, b->Nachname))
        return c;
    if (int c = engine::compareGerman(a->Vorname, b->Vorname))
        return c;
    return engine::compareGerman(a->Ort, b->Ort);
}

QString BorrowerDisplayName(const TVerlPerson *borrower)
{
    if (!borrower)
        return QString();
    // Nachname "Beispiel", Titel "Dr.", Vorname "Eva" and Ort "Ulm" give "Beispiel, Dr. Eva
    // (Ulm)". With a Firma, that stands in square brackets and the town is left out. The comma is
    // there even when both names are empty.
    QString text = borrower->Nachname + QStringLiteral(", ");
    if (!borrower->Titel.isEmpty())
        text += borrower->Titel + QLatin1Char(' ');
    text += borrower->Vorname;
    if (!borrower->Firma.isEmpty())
        text += QStringLiteral(" [") + borrower->Firma + QLatin1Char(']');
    else if (!borrower->Ort.isEmpty())
        text += QStringLiteral(" (") + borrower->Ort + QLatin1Char(')');
    return text;
}

QString BorrowerDisplayNameOrEmpty(const TVerlPerson *borrower)
{
    // DefaultBorrower has no name to show and would otherwise appear as a bare comma.
    if (!borrower || borrower == DefaultBorrower())
        return QString();
    return BorrowerDisplayName(borrower);
}

QString MediumBorrowerText(const TMediumInfo *medium, bool emptyWhenNotLent)
{
    const TVerlInfo *lending = OpenLendingOf(medium);
    // The flag matters only for a medium that is not lent; one lent to a missing borrower gives
    // empty text either way.
    if (!lending)
        return emptyWhenNotLent ? QString() : QStringLiteral("<nicht verliehen>");
    // A borrower that no longer exists shows as nobody rather than as ", ".
    return BorrowerDisplayNameOrEmpty(lending->Ausleiher);
}

QString MediumLentFromText(const TMediumInfo *medium)
{
    return OpenLendingDate(medium, &TVerlInfo::Von);
}

QString MediumLentUntilText(const TMediumInfo *medium)
{
    return OpenLendingDate(medium, &TVerlInfo::Bis);
}

QString MediumReminder1Text(const TMediumInfo *medium)
{
    return OpenLendingDate(medium, &TVerlInfo::Mahn1);
}

QString MediumExtended1Text(const TMediumInfo *medium)
{
    return OpenLendingDate(medium, &TVerlInfo::Verl1);
}

QString MediumReminder2Text(const TMediumInfo *medium)
{
    return OpenLendingDate(medium, &TVerlInfo::Mahn2);
}

QString MediumExtended2Text(const TMediumInfo *medium)
{
    return OpenLendingDate(medium, &TVerlInfo::Verl2);
}

TVerlPerson *NewBorrower()
{
    // The new record is in no list yet; SaveBorrower enters it once its row is stored.
    return new TVerlPerson;
}

TVerlInfo *NewLending()
{
    // Starts with DefaultBorrower so that Ausleiher is not null. The record joins the lists only
    // when it is stored.
    auto *lending = new TVerlInfo;
    lending->Ausleiher = DefaultBorrower();
    return lending;
}

TVerlPerson *BorrowerByNumber(int number)
{
    // Never returns nullptr, so callers that need to know whether the borrower exists must compare
    // with DefaultBorrower().
    TVerlPerson *borrower = FindByLfdNr<TVerlPerson>(BorrowersByNumber(), number);
    return borrower ? borrower : DefaultBorrower();
}

bool BorrowerHasOpenLending(const TVerlPerson *borrower)
{
    // The open list is ordered by medium, not by borrower, hence the walk through all of it.
    const TSortList &open = OpenLendings();
    for (int i = 0; i < open.Count(); ++i) {
        if (open.Item<TVerlInfo>(i)->Ausleiher == borrower)
            return true;
    }
    return false;
}

bool SaveBorrower(TVerlPerson *borrower)
{
    // Takes the record's own current values as the new ones. The result has the same meaning as in
    // the other overload: true only when a row was appended.
    return borrower ? SaveBorrower(borrower, *borrower) : false;
}

bool SaveBorrower(TVerlPerson *borrower, const TVerlPerson &values)
{
    if (!borrower || borrower == DefaultBorrower())
        return false;
    // A copy: `values` may be the record itself.
    TVerlPerson stored = values;
    TMyTable *table = ModelTable(TableNames::VerlPersonen);
    const BorrowerFields fields(table);
    // Remembered because an appended row brings its own number, which is read back from the table
    // after the post.
    const bool appended = EditOrAppend(table, borrower->LfdNr);
    // If this throws, the record and both lists still hold the old values.
    PostRow(table, [&] {
        const auto texts = BorrowerTexts(&stored);
        for (std::size_t i = 0; i < texts.size(); ++i)
            table->setValue(fields.texts[i], *texts[i]);
    });
    // Stored: only now does the record take the values.
    stored.LfdNr = appended ? int(table->asInteger(fields.lfdNr)) : borrower->LfdNr;
    // True for a new borrower, and also for a stored one whose row had gone: number 5 may come
    // back as 12, and the list by number is then out of order.
    const bool renumbered = stored.LfdNr != borrower->LfdNr;
    *borrower = std::move(stored);
    TSortList &byNumber = BorrowersByNumber();
    TSortList &byName = BorrowersByName();
    // Also when the row had gone: the record takes the number it is stored
    // under, and the number order is kept.
    if (renumbered && byNumber.IndexOf(borrower) >= 0)
        byNumber.Resort();
    // A borrower already in the lists is not entered twice, so the same calls serve new and
    // existing records.
    byNumber.AddUnique(borrower);
    byName.AddUnique(borrower);
    // Surname, first name or town may have changed while the record stood in the list.
    byName.Resort();
    return appended;
}

namespace {

// Writes one lending's row; its number afterwards (a new one when appended).
int WriteLendingRow(TMyTable *table, const LendingFields &fields, int number, const TVerlInfo &values)
{
    // A copy, because LendingDates hands out pointers to members that can be written to.
    TVerlInfo row = values;
    const bool appended = EditOrAppend(table, number);
    PostRow(table, [&] {
        table->setValue(fields.mediumNr, MediumNumberOf(&row));
        // A null borrower is stored as -1.
        table->setValue(fields.ausleiher, row.Ausleiher ? row.Ausleiher->LfdNr : -1);
        table->setValue(fields.status, int(row.Status));
        const auto dates = LendingDates(&row);
        for (std::size_t i = 0; i < dates.size(); ++i)
            table->setValue(fields.dates[i], *dates[i]);
    });
    return appended ? int(table->asInteger(fields.lfdNr)) : number;
}

// A stored lending's values into its record, its lists and the media's
// references: the lending's medium refers to it while it is lent; a medium
// that referred to it and no longer is its medium, or whose lending was
// returned, refers to none.
void TakeStoredLending(TVerlInfo *lending, const TVerlInfo &values, int number)
{
    TSortList &all = LendingsByNumber();
    TSortList &open = OpenLendings();
    // Read before the record is overwritten, since afterwards the former medium could no longer be
    // found from it.
    TMediumInfo *previous = lending->Medium;
    const bool renumbered = number != lending->LfdNr;
    // The open list is in the media's order: out before the medium changes.
    open.Remove(lending);
    *lending = values;
    lending->LfdNr = number;
    if (renumbered && all.IndexOf(lending) >= 0)
        all.Resort();
    all.AddUnique(lending);
    if (lending->Status == LendingLent)
        open.AddUnique(lending);
    // If the lending moves from medium 3 to medium 8, medium 3 loses its reference here and medium
    // 8 gains it below. The comparison with lending leaves a reference to some other lending
    // alone.
    if (previous && previous->Ausleihe == lending
        && (previous != lending->Medium || lending->Status != LendingLent))
        previous->Ausleihe = nullptr;
    if (TMediumInfo *medium = lending->Medium) {
        // A lent lending takes over the medium's reference even if another one held it; a returned
        // lending clears only its own.
        if (lending->Status == LendingLent)
            medium->Ausleihe = lending;
        else if (medium->Ausleihe == lending)
            medium->Ausleihe = nullptr;
    }
}

} // namespace

bool SaveLending(TVerlInfo *lending)
{
    if (!lending)
        return false;
    // StoreLendings overwrites the number in the record, so the old one has to be kept for the
    // result: true when a row was appended, be it for a new lending or because the old row had
    // gone.
    const int before = lending->LfdNr;
    StoreLendings({ { lending, *lending } });
    return before < 0 || lending->LfdNr != before;
}

void StoreLendings(const QList<TLendingChange> &changes)
{
    if (changes.isEmpty())
        return;
    TMyTable *table = ModelTable(TableNames::VerlInfos);
    const LendingFields fields(table);
    // The number at index i belongs to the change at index i; the loop after the commit depends on
    // that.
    QList<int> numbers;
    {
        // All rows go in together. If one write fails, no record has been changed yet, as memory
        // follows only after the commit.
        engine::Transaction transaction(*table->database());
        for (const TLendingChange &change : changes)
            numbers.append(WriteLendingRow(table, fields, change.lending->LfdNr, change.values));
        transaction.commit();
    }
    for (qsizetype i = 0; i < changes.size(); ++i)
        TakeStoredLending(changes[i].lending, changes[i].values, numbers[i]);
}

TLendingChange ReturnedLending(TVerlInfo *lending, double moment)
{
    // Works on a copy of the lending: neither the record nor the table changes until the result is
    // passed to StoreLendings.
    TLendingChange change { lending, *lending };
    change.values.Status = LendingReturned;
    change.values.Rueckgabe = moment;
    return change;
}

namespace {

// A lending whose row is gone leaves its medium and its lists, which frees it.
void DropLending(TVerlInfo *lending)
{
    if (lending->Medium && lending->Medium->Ausleihe == lending)
        lending->Medium->Ausleihe = nullptr;
    // The open list goes first, because removal from LendingsByNumber frees the record.
    OpenLendings().Remove(lending);
    LendingsByNumber().Remove(lending);
}

} // namespace

void DeleteBorrower(TVerlPerson *borrower)
{
    if (!borrower || borrower == DefaultBorrower())
        return;
    // The rows of this borrower's lendings keep the old number; at the next load it finds no
    // borrower and leads to DefaultBorrower again.
    DeleteRowOf(ModelTable(TableNames::VerlPersonen), borrower->LfdNr);
    // Lendings left behind by the caller must not point at a freed record.
    const TSortList &all = LendingsByNumber();
    for (int i = 0; i < all.Count(); ++i) {
        TVerlInfo *lending = all.Item<TVerlInfo>(i);
        if (lending->Ausleiher == borrower)
            lending->Ausleiher = DefaultBorrower();
    }
    // Off the name list first, as removal from the list by number frees the borrower.
    BorrowersByName().Remove(borrower);
    BorrowersByNumber().Remove(borrower);
}

void DeleteBorrowerWithLendings(TVerlPerson *borrower)
{
    if (!borrower || borrower == DefaultBorrower())
        return;
    // Collected beforehand because DropLending removes entries from the very list walked here.
    QList<TVerlInfo *> own;
    const TSortList &all = LendingsByNumber();
    for (int i = 0; i < all.Count(); ++i) {
        auto *lending = all.Item<TVerlInfo>(i);
        if (lending->Ausleiher == borrower)
            own.append(lending);
    }
    {
        TMyTable *lendings = ModelTable(TableNames::VerlInfos);
        // The lendings' rows and the borrower's row go together or not at all; the records are
        // dropped only after the commit.
        engine::Transaction transaction(*lendings->database());
        for (const TVerlInfo *lending : own)
            DeleteRowOf(lendings, lending->LfdNr);
        DeleteRowOf(ModelTable(TableNames::VerlPersonen), borrower->LfdNr);
        transaction.commit();
    }
    for (TVerlInfo *lending : own)
        DropLending(lending);
    BorrowersByName().Remove(borrower);
    BorrowersByNumber().Remove(borrower);
}

void DeleteLending(TVerlInfo *lending)
{
    if (!lending)
        return;
    DeleteRowOf(ModelTable(TableNames::VerlInfos), lending->LfdNr);
    DropLending(lending);
}

// Deals with the table alone; DropLendingsOfMedium does the same for the records in memory.
void DeleteLendingRowsOfMedium(int mediumLfdNr)
{
    if (mediumLfdNr < 0)
        return;
    TMyTable *table = ModelTable(TableNames::VerlInfos);
    const int mediumField = table->FieldIndex(QStringLiteral("MediumNr"), true);
    UsePrimaryIndex(table);
    table->first();
    while (!table->eof()) {
        // The cursor stands on the following row after a removal, so calling next() there as well
        // would skip a row.
        if (table->asInteger(mediumField) == mediumLfdNr)
            table->remove();
        else
            table->next();
    }
}

void DropLendingsOfMedium(const TMediumInfo *medium)
{
    if (!medium)
        return;
    TSortList &all = LendingsByNumber();
    TSortList &open = OpenLendings();
    // Runs backwards so that deleting entry i does not shift the entries still to be visited.
    for (int i = all.Count() - 1; i >= 0; --i) {
        auto *lending = all.Item<TVerlInfo>(i);
        if (lending->Medium != medium)
            continue;
        // The open list must let go of the lending before Delete frees it. Removing one that was
        // already returned has no effect there.
        open.Remove(lending);
        all.Delete(i);
    }
}
