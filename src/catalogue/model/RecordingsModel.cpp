#include "RecordingsModel.h"

#include "AutoBackupSettings.h"
#include "BulkInsert.h"
#include "CassetteOccupancy.h"
#include "CatalogueSchema.h"
#include "Collation.h"
#include "Database.h"
#include "DatabaseSettings.h"
#include "DeletionCounters.h"
#include "EConvertError.h"
#include "LookupCaches.h"
#include "MediaModel.h"
#include "ModelTables.h"
#include "NewRecordings.h"
#include "ProgressIndicator.h"
#include "RecordingRowReader.h"
#include "RecordingTitles.h"
#include "StringHelpers.h"
#include "TKategorie.h"
#include "TLookupClass.h"
#include "TMediumInfo.h"
#include "TMyTable.h"
#include "TPersPool.h"
#include "TSortList.h"
#include "TStwPool.h"
#include "TableWrites.h"

#include <QStringMatcher>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

namespace {

void ListDisplayName(const void *item, QString &text)
{
    text = RecordingListText(static_cast<const TAufnInfo *>(item));
}

// Bumped by every change of the title list or of a title made through the
// model, so the quick search knows when its lowered copy is stale.
quint64 titlesGeneration = 0;

struct RecordingLists
{
    TSortList byNumber { CompareByLfdNr<TAufnInfo>, true, DeleteRecord<TAufnInfo>, ListDisplayName };
    TSortList byTitle { CompareRecordingTitles, false, nullptr, ListDisplayName };
    TSortList orphans { CompareByLfdNr<TAufnInfo>, true, DeleteRecord<TAufnInfo>, ListDisplayName };
    // The title list while the reader still sorts it after loading: its
    // recordings (by sequence of reading) and which of them it lists. It is
    // filled on first use, so nobody ever sees it half built.
    std::unique_ptr<RecordingRowReader> titleSorter;
    std::vector<TAufnInfo *> read;
    std::vector<bool> listed;
};

// The reader started while the rest of the catalogue loads.
std::unique_ptr<RecordingRowReader> &StartedReader()
{
    static std::unique_ptr<RecordingRowReader> reader;
    return reader;
}

void FinishTitleList(RecordingLists &lists)
{
    if (!lists.titleSorter)
        return;
    ++titlesGeneration;
    const std::unique_ptr<RecordingRowReader> sorter = std::move(lists.titleSorter);
    std::vector<TAufnInfo *> read = std::move(lists.read);
    std::vector<bool> listed = std::move(lists.listed);
    const std::vector<std::uint32_t> order = sorter->titleOrder();
    const bool empty = lists.byTitle.Count() == 0;
    for (const std::uint32_t sequence : order) {
        if (!listed[sequence])
            continue;
        if (empty)
            lists.byTitle.Insert(lists.byTitle.Count(), read[sequence]);
        else
            lists.byTitle.Add(read[sequence]);
    }
}

std::unique_ptr<RecordingLists> &Lists()
{
    static std::unique_ptr<RecordingLists> lists;
    return lists;
}

RecordingLists &ListsOrEmpty()
{
    // Callers may look before a database was opened: they see empty lists.
    if (!Lists())
        Lists() = std::make_unique<RecordingLists>();
    return *Lists();
}

std::unique_ptr<TAufnInfo> &Unknown()
{
    static std::unique_ptr<TAufnInfo> unknown;
    return unknown;
}

// The positions of the columns the model reads and writes.
struct RecordingFields
{
    explicit RecordingFields(const TMyTable &table)
    {
        const auto field
            = [&](const char *name) { return table.FieldIndex(QString::fromLatin1(name), true); };
        LfdNr = field("LfdNr");
        MediumNr = field("MediumNr");
        Index = field("Index");
        TimeFormat = field("TimeFormat");
        TimeCode = field("TimeCode");
        Laenge = field("Laenge");
        VonDatum = field("VonDatum");
        BisDatum = field("BisDatum");
        Titel = field("Titel");
        Kategorie = field("Kategorie");
        Klasse = field("Klasse");
        AufnGeraet = field("AufnGeraet");
        AufnOpts = field("AufnOpts");
        TonInfo = field("TonInfo");
        BildInfo = field("BildInfo");
        BildQualitaet = field("BildQualitaet");
        TonQualitaet = field("TonQualitaet");
        TonKanalA = field("TonKanalA");
        TonKanalB = field("TonKanalB");
        Generation = field("Generation");
        ExtraTextA = field("ExtraTextA");
        ExtraTextB = field("ExtraTextB");
        ExtraTextC = field("ExtraTextC");
        ExtraTextD = field("ExtraTextD");
        TechInfos = field("TechInfos");
        Inhalt = field("Inhalt");
        Kommentar = field("Kommentar");
    }

    int LfdNr, MediumNr, Index, TimeFormat, TimeCode, Laenge, VonDatum, BisDatum, Titel, Kategorie, Klasse,
        AufnGeraet, AufnOpts, TonInfo, BildInfo, BildQualitaet, TonQualitaet, TonKanalA, TonKanalB,
        Generation, ExtraTextA, ExtraTextB, ExtraTextC, ExtraTextD, TechInfos, Inhalt, Kommentar;
};

struct FileFields
{
    explicit FileFields(const TMyTable &table)
        : AufnNr(table.FieldIndex(QStringLiteral("AufnNr"), true))
        , Dateiname(table.FieldIndex(QStringLiteral("Dateiname"), true))
        , Groesse(table.FieldIndex(QStringLiteral("Groesse"), true))
    { }
    int AufnNr, Dateiname, Groesse;
};

// The positions resolved once per open of the table (by name they cost a
// search through the fields on every save). A copy, small as it is, stays
// valid whatever other table is asked for meanwhile.
template<class Fields> Fields FieldsOf(const TMyTable &table)
{
    struct Resolved
    {
        const TMyTable *table = nullptr;
        std::uint64_t serial = 0;
        std::optional<Fields> fields;
    };
    thread_local Resolved resolved;
    if (!resolved.fields || resolved.table != &table || resolved.serial != table.openSerial()) {
        resolved.fields.reset();
        resolved.fields.emplace(table);
        resolved.table = &table;
        resolved.serial = table.openSerial();
    }
    return *resolved.fields;
}

bool KeepsFiles(const TMediumInfo *medium)
{
    return medium && (medium->MedienArt == MediumKindInternal || medium->MedienArt == MediumKindExternal);
}

// "Groesse" is a 32-bit column; sizes travel through it as unsigned 32-bit
// numbers, which no earlier catalogue ever stored negative.
qint64 SizeFromColumn(qint64 stored)
{
    return stored < 0 ? stored + (qint64(1) << 32) : stored;
}

qint32 SizeToColumn(qint64 size)
{
    if (size < 0 || size > qint64(std::numeric_limits<quint32>::max()))
        throw EConvertError(QStringLiteral("Die Dateigröße %1 KB kann nicht gespeichert werden!").arg(size));
    return qint32(quint32(size));
}

int EntryNumber(const TLookupInfo *entry)
{
    return entry ? entry->LfdNr : -1;
}

// Loading looks up the same few numbers over and over (most recordings
// carry the none entry); each cache's last answer is kept for the next row.
template<class Result, class Find> class LastLookup
{
public:
    explicit LastLookup(Find find)
        : m_find(find)
    { }
    Result *operator()(int number)
    {
        if (!m_known || number != m_number) {
            m_result = m_find(number);
            m_number = number;
            m_known = true;
        }
        return m_result;
    }

private:
    Find m_find;
    Result *m_result = nullptr;
    int m_number = 0;
    bool m_known = false;
};

auto EntryLookup(TLookupClass *cache)
{
    const auto find = [cache](int number) { return LookupByNumber(cache, number); };
    return LastLookup<TLookupInfo, decltype(find)>(find);
}

auto CategoryLookup()
{
    const auto find = [](int number) { return CategoryByNumber(number); };
    return LastLookup<TKategorie, decltype(find)>(find);
}

// What both loaders resolve for every row: the category and the eight
// lookups by their numbers, and the row's medium, of which the last is kept
// (recordings of one medium usually follow each other).
class RowResolver
{
public:
    // Klasse, AufnGeraet, TonInfo, BildInfo, BildQualitaet, TonQualitaet,
    // TonKanalA, TonKanalB.
    void SetLookups(TAufnInfo &r, int category, const qint32 (&numbers)[8])
    {
        r.Kategorie = m_category(category);
        r.Klasse = m_klasse(numbers[0]);
        r.AufnGeraet = m_geraet(numbers[1]);
        r.TonInfo = m_tonInfo(numbers[2]);
        r.BildInfo = m_bildInfo(numbers[3]);
        r.BildQualitaet = m_bildQualitaet(numbers[4]);
        r.TonQualitaet = m_tonQualitaet(numbers[5]);
        r.TonKanalA = m_kanalA(numbers[6]);
        r.TonKanalB = m_kanalB(numbers[7]);
    }
    // The medium of that number; nullptr when there is none, and the
    // recording is an orphan.
    TMediumInfo *Medium(int number)
    {
        if (number != m_mediumNumber || !m_medium) {
            m_medium = MediumByLfdNr(number);
            m_mediumNumber = number;
        }
        return m_medium && m_medium != m_pseudo && m_medium->LfdNr == number ? m_medium : nullptr;
    }
    TMediumInfo *Pseudo() const { return m_pseudo; }

private:
    decltype(CategoryLookup()) m_category = CategoryLookup();
    decltype(EntryLookup(nullptr)) m_klasse = EntryLookup(KlassenLookup);
    decltype(EntryLookup(nullptr)) m_geraet = EntryLookup(AufnGeraeteLookup);
    decltype(EntryLookup(nullptr)) m_tonInfo = EntryLookup(TonInfosLookup);
    decltype(EntryLookup(nullptr)) m_bildInfo = EntryLookup(BildInfosLookup);
    decltype(EntryLookup(nullptr)) m_bildQualitaet = EntryLookup(QualitaetBildLookup);
    decltype(EntryLookup(nullptr)) m_tonQualitaet = EntryLookup(QualitaetTonLookup);
    decltype(EntryLookup(nullptr)) m_kanalA = EntryLookup(SprachenLookup);
    decltype(EntryLookup(nullptr)) m_kanalB = EntryLookup(SprachenLookup);
    TMediumInfo *m_pseudo = PseudoMedium();
    TMediumInfo *m_medium = nullptr;
    int m_mediumNumber = std::numeric_limits<int>::min();
};

void SetNoneEntries(TAufnInfo *recording)
{
    recording->Klasse = NoneEntryOf(KlassenLookup);
    recording->AufnGeraet = NoneEntryOf(AufnGeraeteLookup);
    recording->TonInfo = NoneEntryOf(TonInfosLookup);
    recording->BildInfo = NoneEntryOf(BildInfosLookup);
    recording->BildQualitaet = NoneEntryOf(QualitaetBildLookup);
    recording->TonQualitaet = NoneEntryOf(QualitaetTonLookup);
    recording->TonKanalA = NoneEntryOf(SprachenLookup);
    recording->TonKanalB = NoneEntryOf(SprachenLookup);
}

// Into a table object being edited or appended, or into a bulk insert.
template<typename Row> void WriteRecordingRow(Row &table, const RecordingFields &f, const TAufnInfo *r)
{
    table.setValue(f.MediumNr, r->Medium ? r->Medium->LfdNr : -1);
    table.setValue(f.Index, r->Index);
    table.setValue(f.TimeFormat, r->TimeFormat);
    table.setValue(f.TimeCode, r->TimeCode);
    table.setValue(f.Laenge, r->Laenge);
    table.setValue(f.VonDatum, r->VonDatum);
    table.setValue(f.BisDatum, r->BisDatum);
    table.setValue(f.Kategorie, r->Kategorie ? r->Kategorie->LfdNr : -1);
    table.setValue(f.Titel, JoinTitle(r->Artikel, r->Titel, false));
    table.setValue(f.Klasse, EntryNumber(r->Klasse));
    table.setValue(f.AufnOpts, qint32(r->AufnOpts));
    table.setValue(f.AufnGeraet, EntryNumber(r->AufnGeraet));
    table.setValue(f.TonInfo, EntryNumber(r->TonInfo));
    table.setValue(f.BildInfo, EntryNumber(r->BildInfo));
    table.setValue(f.BildQualitaet, EntryNumber(r->BildQualitaet));
    table.setValue(f.TonQualitaet, EntryNumber(r->TonQualitaet));
    table.setValue(f.TonKanalA, EntryNumber(r->TonKanalA));
    table.setValue(f.TonKanalB, EntryNumber(r->TonKanalB));
    table.setValue(f.Generation, r->Generation);
    table.setValue(f.ExtraTextA, r->ExtraTextA);
    table.setValue(f.ExtraTextB, r->ExtraTextB);
    table.setValue(f.ExtraTextC, r->ExtraTextC);
    table.setValue(f.ExtraTextD, r->ExtraTextD);
    table.setValue(f.TechInfos, r->TechInfos);
    table.setValue(f.Inhalt, r->Inhalt);
    table.setValue(f.Kommentar, r->Kommentar);
}

// Edits or appends the recording's file row.
void WriteFileRow(TMyTable &files, const FileFields &f, int number, const QString &fileName, qint32 stored)
{
    const bool exists = files.findKey({ number });
    PostRow(files, [&] {
        if (exists) {
            files.edit();
        } else {
            files.append();
            files.setValue(f.AufnNr, number);
        }
        files.setValue(f.Dateiname, fileName);
        files.setValue(f.Groesse, stored);
    });
}

QString LowerTitle(const TAufnInfo *r)
{
    return JoinTitle(r->Artikel, r->Titel, false).toLower();
}

} // namespace

TSortList &RecordingsByLfdNr()
{
    return ListsOrEmpty().byNumber;
}

TSortList &RecordingsByTitle()
{
    RecordingLists &lists = ListsOrEmpty();
    FinishTitleList(lists);
    return lists.byTitle;
}

TSortList &OrphanRecordings()
{
    return ListsOrEmpty().orphans;
}

TAufnInfo *UnknownRecording()
{
    return Unknown().get();
}

TAufnInfo *NewAufnInfo(TKategorie *category)
{
    auto *recording = new TAufnInfo;
    recording->Kategorie = category;
    SetNoneEntries(recording);
    return recording;
}

void FreeRecordingInfo(TAufnInfo *&recording)
{
    delete recording;
    recording = nullptr;
}

void CreateRecordingLists()
{
    if (!Unknown()) {
        Unknown() = std::make_unique<TAufnInfo>();
        Unknown()->Titel = QStringLiteral("?? Aufnahme unbekannt!");
    }
    // The placeholder outlives databases; its references follow the open one.
    Unknown()->Kategorie = UnknownCategory();
    Unknown()->Medium = PseudoMedium();
    SetNoneEntries(Unknown().get());
    Lists() = std::make_unique<RecordingLists>();
}

void ReleaseTitleSearchIndex();

void FreeRecordingLists()
{
    ++titlesGeneration;
    ReleaseTitleSearchIndex();
    StartedReader().reset();
    if (!Lists())
        return;
    Lists()->titleSorter.reset();
    // The media outlive their recordings for a moment while a database
    // closes; their lists must not point at freed records meanwhile.
    const TSortList &media = MediaByLfdNr();
    for (int i = 0; i < media.Count(); ++i)
        media.Item<TMediumInfo>(i)->AufnListe.Clear();
    Lists()->byTitle.Clear();
    Lists()->orphans.Clear();
    Lists()->byNumber.Clear();
    Lists().reset();
}

namespace {

// The rows as the table object reads them: within a transaction, whose
// rows no other connection sees.
// A loaded recording joins the number list (rows come in number order, so
// at its end) and its medium's list; a medium whose list it may leave out of
// order is remembered, to be sorted once when all are read.
void ListLoadedRecording(
    RecordingLists &lists, TAufnInfo *recording, TMediumInfo *medium, std::vector<TMediumInfo *> &touched)
{
    const int count = lists.byNumber.Count();
    if (count == 0 || lists.byNumber.Item<TAufnInfo>(count - 1)->LfdNr < recording->LfdNr)
        lists.byNumber.Insert(count, recording);
    else
        lists.byNumber.Add(recording);
    if (medium->AufnListe.Sorted()) {
        medium->AufnListe.SetSorted(false);
        touched.push_back(medium);
    }
    medium->AufnListe.Add(recording);
}

void LoadRecordingsByCursor()
{
    RecordingLists &lists = ListsOrEmpty();
    TMyTable *table = ModelTableByKey(TableNames::Aufnahmen);
    TMyTable *files = ModelTableByKey(TableNames::AufnDateien);
    const RecordingFields f = FieldsOf<RecordingFields>(*table);
    const FileFields ff = FieldsOf<FileFields>(*files);

    ProgressLine->Start(int(table->recordCount()));

    // No list is kept sorted row by row: the list by number takes the rows
    // in their (number) order, the title list and the media's lists are
    // sorted once at the end, and each medium's occupancy is computed once,
    // without telling the views.
    lists.orphans.SetSorted(false);
    std::vector<TAufnInfo *> listed;
    listed.reserve(size_t(std::max<qint64>(0, table->recordCount())));
    std::vector<TMediumInfo *> touched;

    // Both tables are read in number order, the file rows alongside.
    files->first();
    RowResolver resolve;

    const auto finish = [&] {
        // Opened without a status window (the version-1 takeover), the
        // run's line would otherwise stay drawn on the window.
        ProgressLine->Finish();
        lists.orphans.SetSorted(true);
        FillInTitleOrder(lists.byTitle, listed);
        for (TMediumInfo *m : touched) {
            m->AufnListe.SetSorted(true);
            ComputeCassetteOccupancy(m);
        }
    };

    try {
        for (table->first(); !table->eof(); table->next()) {
            ProgressLine->Step();
            auto r = std::make_unique<TAufnInfo>();
            SplitArticle(table->asString(f.Titel), r->Artikel, r->Titel);
            r->LfdNr = qint32(table->asInteger(f.LfdNr));
            r->Index = qint32(table->asInteger(f.Index));
            r->TimeFormat = qint32(table->asInteger(f.TimeFormat));
            r->TimeCode = table->asFloat(f.TimeCode);
            r->Laenge = table->asFloat(f.Laenge);
            r->VonDatum = TPartialDate(table->asInteger(f.VonDatum));
            r->BisDatum = TPartialDate(table->asInteger(f.BisDatum));
            const qint32 lookups[8]
                = { qint32(table->asInteger(f.Klasse)), qint32(table->asInteger(f.AufnGeraet)),
                      qint32(table->asInteger(f.TonInfo)), qint32(table->asInteger(f.BildInfo)),
                      qint32(table->asInteger(f.BildQualitaet)), qint32(table->asInteger(f.TonQualitaet)),
                      qint32(table->asInteger(f.TonKanalA)), qint32(table->asInteger(f.TonKanalB)) };
            resolve.SetLookups(*r, int(table->asInteger(f.Kategorie)), lookups);
            r->AufnOpts = quint32(table->asInteger(f.AufnOpts));
            r->Generation = qint32(table->asInteger(f.Generation));
            r->ExtraTextA = table->asString(f.ExtraTextA);
            r->ExtraTextB = table->asString(f.ExtraTextB);
            r->ExtraTextC = table->asString(f.ExtraTextC);
            r->ExtraTextD = table->asString(f.ExtraTextD);
            r->TechInfos = table->asString(f.TechInfos);
            r->Inhalt = table->asString(f.Inhalt);
            r->Kommentar = table->asString(f.Kommentar);

            TMediumInfo *medium = resolve.Medium(int(table->asInteger(f.MediumNr)));
            if (medium && KeepsFiles(medium)) {
                while (!files->eof() && files->asInteger(ff.AufnNr) < r->LfdNr)
                    files->next();
                if (!files->eof() && files->asInteger(ff.AufnNr) == r->LfdNr) {
                    r->Dateiname = files->asString(ff.Dateiname);
                    r->Groesse = SizeFromColumn(files->asInteger(ff.Groesse));
                }
            }

            if (!medium) {
                r->Medium = resolve.Pseudo();
                lists.orphans.Add(r.release());
                continue;
            }
            r->Medium = medium;
            TAufnInfo *recording = r.release();
            listed.push_back(recording);
            ListLoadedRecording(lists, recording, medium, touched);
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

} // namespace

void StartReadingRecordings()
{
    // Started early (StartReadingRecordingsEarly): it waits for the articles.
    if (RecordingRowReader *reader = StartedReader().get()) {
        reader->GiveArticles(PaddedArticles());
        return;
    }
    // Whatever keeps the reader from starting is for LoadRecordings to
    // meet and report, as it always did.
    try {
        TMyTable *table = ModelTableByKey(TableNames::Aufnahmen);
        if (table->database()->transactionDepth() > 0)
            return;
        StartedReader() = std::make_unique<RecordingRowReader>(
            *table->database(), PaddedArticles(), DatabaseSettings.TitleSort);
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const std::exception &) {
        StartedReader().reset();
    }
}

void StartReadingRecordingsEarly(engine::Database &database)
{
    StartedReader().reset();
    if (database.transactionDepth() > 0)
        return;
    try {
        StartedReader() = std::make_unique<RecordingRowReader>(database, DatabaseSettings.TitleSort);
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const std::exception &) {
        // StartReadingRecordings tries again where it always did.
        StartedReader().reset();
    }
}

void StopReadingRecordings()
{
    StartedReader().reset();
}

void LoadRecordings()
{
    ++titlesGeneration;
    TMyTable *table = ModelTableByKey(TableNames::Aufnahmen);
    ModelTableByKey(TableNames::AufnDateien);
    std::unique_ptr<RecordingRowReader> reader = std::move(StartedReader());
    if (table->database()->transactionDepth() > 0)
        reader.reset();
    else if (!reader) {
        try {
            reader = std::make_unique<RecordingRowReader>(
                *table->database(), PaddedArticles(), DatabaseSettings.TitleSort);
        } catch (const std::system_error &) {
            // No thread to be had: the table object reads them.
        }
    }
    if (!reader) {
        LoadRecordingsByCursor();
        return;
    }

    RecordingLists &lists = ListsOrEmpty();
    FinishTitleList(lists);
    ProgressLine->Start(int(table->recordCount()));

    // No list is kept sorted row by row: the list by number takes the rows
    // in their (number) order, the title list is sorted by the reader, the
    // media's lists only when their rows did not come in their order, and
    // each medium's occupancy is computed once, without telling the views.
    lists.orphans.SetSorted(false);
    std::vector<TAufnInfo *> read;
    std::vector<bool> listed;
    std::vector<TMediumInfo *> touched;
    RowResolver resolve;

    const auto finish = [&](bool complete) {
        ProgressLine->Finish();
        lists.orphans.SetSorted(true);
        for (TMediumInfo *m : touched) {
            // Rows in number order are usually in position order too.
            const TSortList &list = m->AufnListe;
            bool ordered = true;
            for (int i = 1; ordered && i < list.Count(); ++i)
                ordered = CompareRecordingPositions(list.Items(i - 1), list.Items(i), 0) < 0;
            if (ordered)
                m->AufnListe.MarkSorted();
            else
                m->AufnListe.SetSorted(true);
            ComputeCassetteOccupancy(m);
        }
        if (complete) {
            lists.titleSorter = std::move(reader);
            lists.read = std::move(read);
            lists.listed = std::move(listed);
        }
    };

    std::vector<LoadedRecording> rows;
    try {
        while (reader->take(rows)) {
            for (LoadedRecording &row : rows) {
                ProgressLine->Step();
                std::unique_ptr<TAufnInfo> r(row.recording);
                row.recording = nullptr;
                resolve.SetLookups(*r, row.kategorie, row.lookups);
                TMediumInfo *medium = resolve.Medium(row.mediumNr);
                const bool known = medium != nullptr;
                if (known && KeepsFiles(medium) && row.hasFile) {
                    r->Groesse = SizeFromColumn(r->Groesse);
                } else if (row.hasFile) {
                    r->Dateiname.clear();
                    r->Groesse = 0;
                }
                read.push_back(r.get());
                listed.push_back(known);
                if (!known) {
                    r->Medium = resolve.Pseudo();
                    lists.orphans.Add(r.release());
                    continue;
                }
                r->Medium = medium;
                ListLoadedRecording(lists, r.release(), medium, touched);
            }
            rows.clear();
        }
    } catch (...) {
        for (LoadedRecording &row : rows)
            delete row.recording;
        finish(false);
        throw;
    }
    finish(true);
}

void SaveRecording(TAufnInfo *recording, bool isNew)
{
    TMyTable *table = ModelTableByKey(TableNames::Aufnahmen);
    TMyTable *files = ModelTableByKey(TableNames::AufnDateien);
    const RecordingFields f = FieldsOf<RecordingFields>(*table);
    const FileFields ff = FieldsOf<FileFields>(*files);

    const bool keepsFiles = KeepsFiles(recording->Medium);
    // A size the column cannot hold fails before anything is written.
    const qint32 size = keepsFiles ? SizeToColumn(recording->Groesse) : 0;
    int number = recording->LfdNr;
    try {
        engine::Transaction transaction(*table->database());
        if (isNew || number == -1 || !table->findKey({ number }))
            isNew = true;
        PostRow(table, [&] {
            if (isNew)
                table->append();
            else
                table->edit();
            WriteRecordingRow(*table, f, recording);
        });
        if (isNew)
            number = int(table->asInteger(f.LfdNr));

        if (keepsFiles) {
            WriteFileRow(*files, ff, number, recording->Dateiname, size);
        } else if (files->findKey({ number })) {
            files->remove();
        }
        transaction.commit();
    } catch (...) {
        CancelPendingRow(table);
        CancelPendingRow(files);
        throw;
    }
    recording->LfdNr = number;
    ++titlesGeneration;
    if (!keepsFiles) {
        recording->Dateiname.clear();
        recording->Groesse = 0;
    }
}

TNewRecordings::TNewRecordings() = default;
TNewRecordings::~TNewRecordings() = default;

void TNewRecordings::Save(const std::vector<TAufnInfo *> &recordings)
{
    if (recordings.empty())
        return;
    TMyTable *table = ModelTableByKey(TableNames::Aufnahmen);
    TMyTable *files = ModelTableByKey(TableNames::AufnDateien);
    const RecordingFields f = FieldsOf<RecordingFields>(*table);
    const FileFields ff = FieldsOf<FileFields>(*files);
    if (!m_rows || m_serial != table->openSerial()) {
        m_rows.reset();
        m_rows = std::make_unique<engine::BulkInsert>(*table);
        m_serial = table->openSerial();
    }
    if (!m_fileRows || m_fileSerial != files->openSerial()) {
        m_fileRows.reset();
        m_fileRows = std::make_unique<engine::BulkInsert>(*files);
        m_fileSerial = files->openSerial();
        m_fileRowsKnown = false;
    }
    std::vector<int> numbers;
    numbers.reserve(recordings.size());
    try {
        engine::Transaction transaction(*table->database());
        // A new number lies above every number ever given (they are never
        // given twice), so one above every number the file rows named when
        // the writer began has no file row: its row is appended without
        // looking, and only a number at or below it is looked up.
        if (!m_fileRowsKnown) {
            m_highestFileRow = -1;
            if (!files->isEmpty()) {
                files->last();
                m_highestFileRow = files->asInteger(ff.AufnNr);
            }
            m_fileRowsKnown = true;
        }
        const std::int64_t highestFileRow = m_highestFileRow;
        // A size the column cannot hold fails before any row is written.
        std::vector<qint32> sizes;
        sizes.reserve(recordings.size());
        for (const TAufnInfo *recording : recordings)
            sizes.push_back(KeepsFiles(recording->Medium) ? SizeToColumn(recording->Groesse) : 0);
        for (const TAufnInfo *recording : recordings) {
            WriteRecordingRow(*m_rows, f, recording);
            m_rows->queue();
        }
        const std::vector<std::int64_t> identities = m_rows->flush();
        for (std::size_t i = 0; i < recordings.size(); ++i) {
            const int number = int(identities[i]);
            if (number > highestFileRow) {
                if (KeepsFiles(recordings[i]->Medium)) {
                    m_fileRows->setValue(ff.AufnNr, number);
                    m_fileRows->setValue(ff.Dateiname, recordings[i]->Dateiname);
                    m_fileRows->setValue(ff.Groesse, sizes[i]);
                    m_fileRows->queue();
                }
            } else if (KeepsFiles(recordings[i]->Medium)) {
                WriteFileRow(*files, ff, number, recordings[i]->Dateiname, sizes[i]);
            } else if (files->findKey({ number })) {
                files->remove();
            }
            numbers.push_back(number);
        }
        m_fileRows->flush();
        transaction.commit();
    } catch (...) {
        // Nothing of these recordings may reach the next Save.
        m_rows->discard();
        m_fileRows->discard();
        CancelPendingRow(files);
        throw;
    }
    for (std::size_t i = 0; i < recordings.size(); ++i) {
        TAufnInfo *recording = recordings[i];
        recording->LfdNr = numbers[i];
        if (!KeepsFiles(recording->Medium)) {
            recording->Dateiname.clear();
            recording->Groesse = 0;
        }
    }
    ++titlesGeneration;
}

int RecordingFieldIndex(const QString &fieldName)
{
    return ModelTable(TableNames::Aufnahmen)->FieldIndex(fieldName, true);
}

int UpdateRecordingFields(int number, const QList<int> &fields, const QVariantList &values)
{
    if (number == -1)
        return -1;
    TMyTable *table = ModelTableByKey(TableNames::Aufnahmen);
    const RecordingFields f = FieldsOf<RecordingFields>(*table);
    if (!table->findKey({ number }))
        return -1;
    PostRow(table, [&] {
        table->edit();
        const qsizetype count = std::min(fields.size(), values.size());
        for (qsizetype i = 0; i < count; ++i)
            table->setValue(fields[i], values[i]);
    });
    return int(table->asInteger(f.LfdNr));
}

namespace {

// The rows of a table with an "IdxAufnTime" index (music titles, scenes)
// that belong to the recording.
void DeleteRowsOfRecording(const QString &tableName, int recording)
{
    TMyTable *table = ModelTable(tableName);
    table->setIndexName(QStringLiteral("IdxAufnTime"));
    table->setRange({ recording }, { recording });
    try {
        table->first();
        while (!table->eof())
            table->remove();
    } catch (...) {
        table->cancelRange();
        table->setIndexName(QString());
        throw;
    }
    table->cancelRange();
    table->setIndexName(QString());
}

} // namespace

void DeleteScenesAndMusicRows(int recordingNumber)
{
    DeleteRowsOfRecording(QString(TableNames::Musik), recordingNumber);
    DeleteRowsOfRecording(QString(TableNames::Szenen), recordingNumber);
}

bool DeleteRecordingRows(const TAufnInfo *recording)
{
    if (recording->LfdNr == -1)
        return false;
    TMyTable *table = ModelTableByKey(TableNames::Aufnahmen);
    TMyTable *files = ModelTableByKey(TableNames::AufnDateien);
    engine::Transaction transaction(*table->database());
    bool deleted = false;
    if (table->findKey({ recording->LfdNr })) {
        table->remove();
        deleted = true;
    }
    if (files->findKey({ recording->LfdNr }))
        files->remove();
    // Left behind, they would belong to no recording, or to a later one
    // that got the number again: its scenes and music, and its links in
    // every group, not only in those its category names now.
    DeleteScenesAndMusicRows(recording->LfdNr);
    if (recording->LfdNr > 0) {
        DeletePersLinksOfRecordingEverywhere(recording->LfdNr);
        DeleteStwLinksOfRecordingEverywhere(recording->LfdNr);
    }
    transaction.commit();
    return deleted;
}

void ForgetRecording(TAufnInfo *recording)
{
    ++titlesGeneration;
    DetachRecordingFromMedium(recording);
    RecordingLists &lists = ListsOrEmpty();
    FinishTitleList(lists);
    lists.byTitle.Remove(recording);
    if (lists.byNumber.IndexOf(recording) >= 0)
        lists.byNumber.Remove(recording); // frees it
    else if (lists.orphans.IndexOf(recording) >= 0)
        lists.orphans.Remove(recording);
    else
        delete recording;
}

namespace {

// TSortList::Add, with a shortcut for an item that comes after the last
// one: where Add's search would end anyway, at one comparison instead of a
// search (new recordings, and imports entered in order, come last).
void AddInOrder(TSortList &list, TAufnInfo *recording)
{
    const int count = list.Count();
    if (list.Sorted() && (count == 0 || list.Compare(list.Items(count - 1), recording) < 0))
        list.Insert(count, recording);
    else
        list.Add(recording);
}

} // namespace

void EnterRecording(TAufnInfo *recording)
{
    ++titlesGeneration;
    RecordingLists &lists = ListsOrEmpty();
    FinishTitleList(lists);
    AddInOrder(lists.byNumber, recording);
    try {
        AddInOrder(lists.byTitle, recording);
    } catch (...) {
        lists.byNumber.Extract(recording);
        throw;
    }
}

void EnterRecordings(const std::vector<TAufnInfo *> &recordings)
{
    if (recordings.empty())
        return;
    ++titlesGeneration;
    RecordingLists &lists = ListsOrEmpty();
    FinishTitleList(lists);
    // Recordings in title order come in no order of numbers: entered one by
    // one, each would move the rest of the number list. In number order
    // after the last listed they are appended; equal numbers keep their
    // sequence, as one by one.
    std::vector<TAufnInfo *> numbered(recordings);
    std::stable_sort(numbered.begin(), numbered.end(),
        [](const TAufnInfo *a, const TAufnInfo *b) { return a->LfdNr < b->LfdNr; });
    bool increasing = true;
    for (std::size_t i = 1; i < numbered.size() && increasing; ++i)
        increasing = numbered[i - 1]->LfdNr < numbered[i]->LfdNr;
    std::size_t inNumbers = 0;
    std::size_t inTitles = 0;
    try {
        if (increasing) {
            for (; inNumbers < numbered.size(); ++inNumbers)
                AddInOrder(lists.byNumber, numbered[inNumbers]);
        } else {
            for (; inNumbers < recordings.size(); ++inNumbers)
                AddInOrder(lists.byNumber, recordings[inNumbers]);
        }
        // Sorted once, as loading sorts them: each title's key is made once
        // instead of for every comparison.
        inTitles = recordings.size();
        FillInTitleOrder(lists.byTitle, recordings);
    } catch (...) {
        // None of them stays listed: the caller still owns them all.
        const std::vector<TAufnInfo *> &entered = increasing ? numbered : recordings;
        for (std::size_t i = 0; i < inNumbers; ++i)
            lists.byNumber.Extract(entered[i]);
        for (std::size_t i = 0; i < inTitles; ++i)
            lists.byTitle.Extract(recordings[i]);
        throw;
    }
}

void DeleteRecordingRow(TAufnInfo *recording)
{
    if (!recording || recording == UnknownRecording())
        return;
    const bool deleted = DeleteRecordingRows(recording);
    if (deleted)
        CountDeletedRecording();
    TMediumInfo *medium = recording->Medium;
    ForgetRecording(recording);
    if (medium && medium != PseudoMedium())
        UpdateCassetteOccupancy(medium);
}

void AttachRecordingToMedium(TAufnInfo *recording, bool resort)
{
    if (!recording->Medium)
        return;
    recording->Medium->AufnListe.Add(recording);
    if (resort)
        ResortMediumRecordings(recording->Medium);
}

void DetachRecordingFromMedium(TAufnInfo *recording)
{
    if (recording->Medium)
        recording->Medium->AufnListe.Remove(recording);
}

void MoveRecordingToMedium(TMediumInfo *oldMedium, TMediumInfo *newMedium, TAufnInfo *recording)
{
    if (recording->LfdNr != -1) {
        TMyTable *table = ModelTable(TableNames::Aufnahmen);
        const RecordingFields f = FieldsOf<RecordingFields>(*table);
        UpdateRecordingFields(recording->LfdNr, { f.MediumNr }, { newMedium ? newMedium->LfdNr : -1 });
    }
    DetachRecordingFromMedium(recording);
    if (oldMedium) {
        if (oldMedium != recording->Medium)
            oldMedium->AufnListe.Remove(recording);
        ResortMediumRecordings(oldMedium);
    }
    recording->Medium = newMedium;
    AttachRecordingToMedium(recording, false);
    if (newMedium)
        ResortMediumRecordings(newMedium);
}

TAufnInfo *CopyRecordingToMedium(TAufnInfo *recording, TMediumInfo *medium)
{
    if (!recording || recording->LfdNr == -1)
        return nullptr;
    TMyTable *table = ModelTableByKey(TableNames::Aufnahmen);
    TMyTable *files = ModelTableByKey(TableNames::AufnDateien);
    const RecordingFields f = FieldsOf<RecordingFields>(*table);
    const FileFields ff = FieldsOf<FileFields>(*files);
    if (!table->findKey({ recording->LfdNr }))
        return nullptr;

    int number = -1;
    try {
        engine::Transaction transaction(*table->database());
        number = table->DuplicateRecord(-1);
        if (!table->findKey({ number }))
            throw EDatabaseError(QStringLiteral("Die kopierte Aufnahme wurde nicht gefunden!"));
        PostRow(table, [&] {
            table->edit();
            table->setValue(f.MediumNr, medium ? medium->LfdNr : -1);
        });
        if (KeepsFiles(medium))
            WriteFileRow(*files, ff, number, recording->Dateiname, SizeToColumn(recording->Groesse));
        transaction.commit();
    } catch (...) {
        CancelPendingRow(table);
        CancelPendingRow(files);
        throw;
    }
    return CopyAufnInfo(recording, medium, number);
}

TAufnInfo *CopyAufnInfo(TAufnInfo *recording, TMediumInfo *medium, int newNumber)
{
    auto *copy = new TAufnInfo(*recording);
    copy->LfdNr = newNumber;
    copy->Medium = medium;
    copy->LaufNr = 0;
    if (!KeepsFiles(medium)) {
        copy->Dateiname.clear();
        copy->Groesse = 0;
    }
    EnterRecording(copy);
    // The views are not told: a copy is made inside its operation's
    // transaction, which tells them once it has committed.
    AttachRecordingToMedium(copy, false);
    if (medium) {
        medium->AufnListe.Resort();
        ComputeCassetteOccupancy(medium);
    }
    CountNewRecording();
    return copy;
}

TAufnInfo *FindRecordingByLfdNr(int number)
{
    if (!Lists())
        return nullptr;
    TAufnInfo key;
    key.LfdNr = number;
    int index = 0;
    return Lists()->byNumber.Find(&key, index) ? Lists()->byNumber.Item<TAufnInfo>(index) : nullptr;
}

TAufnInfo *RecordingByLfdNr(int number)
{
    if (TAufnInfo *recording = FindRecordingByLfdNr(number))
        return recording;
    return UnknownRecording();
}

QString ReadRecordingText(int field, int number)
{
    TMyTable *table = ModelTableByKey(TableNames::Aufnahmen);
    if (number == -1 || !table->findKey({ number }))
        return QString();
    return table->asString(field);
}

QString ReadInhalt(int number)
{
    return ReadRecordingText(RecordingFieldIndex(QStringLiteral("Inhalt")), number);
}

QString ReadKommentar(int number)
{
    return ReadRecordingText(RecordingFieldIndex(QStringLiteral("Kommentar")), number);
}

QString ReadTechInfos(int number)
{
    return ReadRecordingText(RecordingFieldIndex(QStringLiteral("TechInfos")), number);
}

void ReplaceKlasseInRecordings(TLookupInfo *oldClass, TLookupInfo *newClass)
{
    TSortList &all = RecordingsByLfdNr();
    std::vector<TAufnInfo *> changed;
    for (int i = 0; i < all.Count(); ++i) {
        auto *r = all.Item<TAufnInfo>(i);
        if (r->Klasse == oldClass)
            changed.push_back(r);
    }
    if (changed.empty())
        return;
    TMyTable *table = ModelTableByKey(TableNames::Aufnahmen);
    const RecordingFields f = FieldsOf<RecordingFields>(*table);
    try {
        engine::Transaction transaction(*table->database());
        for (const TAufnInfo *r : changed) {
            if (r->LfdNr == -1 || !table->findKey({ r->LfdNr }))
                continue;
            PostRow(table, [&] {
                table->edit();
                table->setValue(f.Klasse, EntryNumber(newClass));
            });
        }
        transaction.commit();
    } catch (...) {
        CancelPendingRow(table);
        throw;
    }
    for (TAufnInfo *r : changed)
        r->Klasse = newClass;
}

bool KlasseIsUsed(const TLookupInfo *classEntry)
{
    const TSortList &all = RecordingsByLfdNr();
    for (int i = 0; i < all.Count(); ++i) {
        if (all.Item<TAufnInfo>(i)->Klasse == classEntry)
            return true;
    }
    return false;
}

namespace {

// The lowered titles in title order, each ended by a NUL, so that one
// search over a single buffer finds every hit: per keystroke that costs a
// scan of the buffer instead of lowering 100,000 titles. Free LongPlay
// areas are left out, since they are never hits.
struct TitleSearchIndex
{
    quint64 generation = ~quint64(0);
    const void *lists = nullptr;
    int count = -1;
    QString text;
    std::vector<qsizetype> starts;
    std::vector<TAufnInfo *> entries;
};

TitleSearchIndex &SearchIndex()
{
    static TitleSearchIndex index;
    return index;
}

const TitleSearchIndex &CurrentSearchIndex()
{
    TitleSearchIndex &index = SearchIndex();
    const TSortList &titles = RecordingsByTitle();
    if (index.generation == titlesGeneration && index.lists == Lists().get() && index.count == titles.Count())
        return index;
    index.text.clear();
    index.starts.clear();
    index.entries.clear();
    index.text.reserve(qsizetype(titles.Count()) * 32);
    index.starts.reserve(size_t(titles.Count()) + 1);
    index.entries.reserve(size_t(titles.Count()));
    // The titles joined as JoinTitle joins them, lower-cased at once; only
    // when a character lowers to more than one (the entries would move)
    // is each title lowered by itself.
    for (int i = 0; i < titles.Count(); ++i) {
        auto *r = titles.Item<TAufnInfo>(i);
        if (IsFreeLongPlayArea(r))
            continue;
        index.starts.push_back(index.text.size());
        index.entries.push_back(r);
        if (!r->Artikel.isEmpty()) {
            index.text.append(r->Artikel);
            index.text.append(QLatin1Char(' '));
        }
        index.text.append(r->Titel);
        index.text.append(QChar(0));
    }
    const qsizetype joined = index.text.size();
    index.text = std::move(index.text).toLower();
    if (index.text.size() != joined) {
        index.text.clear();
        for (size_t i = 0; i < index.entries.size(); ++i) {
            index.starts[i] = index.text.size();
            index.text.append(LowerTitle(index.entries[i]));
            index.text.append(QChar(0));
        }
    }
    index.starts.push_back(index.text.size());
    index.generation = titlesGeneration;
    index.lists = Lists().get();
    index.count = titles.Count();
    return index;
}

} // namespace

// The quick search's copy of the titles goes with the lists it copies.
void ReleaseTitleSearchIndex()
{
    TitleSearchIndex &index = SearchIndex();
    index = TitleSearchIndex {};
}

void TitlesChanged()
{
    ++titlesGeneration;
}

void QuickSearchTitles(const QString &text, TSortList &list)
{
    list.Clear();
    const QString wanted = text.toLower();
    if (wanted.contains(QChar(0)))
        return;
    const TitleSearchIndex &index = CurrentSearchIndex();
    const qsizetype entries = qsizetype(index.entries.size());
    if (wanted.isEmpty()) {
        for (TAufnInfo *r : index.entries)
            list.Add(r);
        return;
    }
    const QStringMatcher matcher(wanted);
    const QStringView buffer(index.text);
    const QStringView needle(wanted);
    const QChar first = wanted.front();
    // Short texts: the first character is found with the vector search and
    // the rest compared (a skip table gains nothing on two or three
    // characters); longer ones go to the matcher.
    const bool shortText = wanted.size() < 8;
    const auto find = [&](qsizetype from) -> qsizetype {
        if (!shortText)
            return matcher.indexIn(buffer, from);
        for (;;) {
            const qsizetype at = buffer.indexOf(first, from);
            if (at < 0)
                return at;
            // The buffer ends with a NUL, which no text holds: the
            // comparison stops there at the latest.
            qsizetype k = 1;
            while (k < needle.size() && buffer[at + k] == needle[k])
                ++k;
            if (k == needle.size())
                return at;
            from = at + 1;
        }
    };
    qsizetype entry = 0;
    qsizetype from = 0;
    while (entry < entries) {
        const qsizetype at = find(from);
        if (at < 0)
            break;
        // The entry holding the hit (a hit never spans two, as no title
        // holds the NUL between them): mostly the next few, so the search
        // gallops forward before it halves.
        qsizetype step = 1;
        qsizetype low = entry;
        while (low + step < entries && index.starts[size_t(low + step)] <= at) {
            low += step;
            step *= 2;
        }
        const auto next = std::upper_bound(
            index.starts.begin() + low + 1, index.starts.begin() + std::min(low + step, entries) + 1, at);
        entry = qsizetype(next - index.starts.begin()) - 1;
        list.Add(index.entries[size_t(entry)]);
        ++entry;
        from = index.starts[size_t(entry)];
    }
}

bool FindRecordingsByTitle(const QString &text, TSortList &list)
{
    list.Clear();
    const TSortList &titles = RecordingsByTitle();
    for (int i = 0; i < titles.Count(); ++i) {
        auto *r = titles.Item<TAufnInfo>(i);
        if (engine::compareGerman(ToSingleLine(JoinTitle(r->Artikel, r->Titel, false)), text) == 0)
            list.Add(r);
    }
    return list.Count() > 0;
}

void ResplitArticles()
{
    ++titlesGeneration;
    TSortList &titles = RecordingsByTitle();
    titles.SetSorted(false);
    try {
        const TSortList &all = RecordingsByLfdNr();
        for (int i = 0; i < all.Count(); ++i) {
            auto *r = all.Item<TAufnInfo>(i);
            const QString whole = JoinTitle(r->Artikel, r->Titel, false);
            SplitArticle(whole, r->Artikel, r->Titel);
        }
    } catch (...) {
        titles.SetSorted(true);
        throw;
    }
    titles.SetSorted(true);
}
