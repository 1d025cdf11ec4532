/*
 * Keeps the print layouts for inlays and labels, and the queues of media waiting to be printed
 * under each layout. Lists by number and by name mirror the two layout tables, while the queue
 * rows are read from their tables on demand. Loading a layout copies its row into the shared
 * format variables, and saving writes those variables back to the row remembered as loaded or to a
 * new one. PageFormat serves both kinds, so loading a layout of one kind replaces the page values
 * of the other. OpenLayoutTables sets the table prefix and LoadLayoutLists then fills the lists,
 * which the look-ups and queue routines rely on.
 */
#include "TLayoutInfo.h"

#include "Collation.h"
#include "Database.h"
#include "DatabaseSettings.h"
#include "ModelTables.h"
#include "ProgressIndicator.h"
#include "TMyTable.h"
#include "TSortList.h"
#include "TableWrites.h"

#include <array>

namespace {
// Look-ups answer with the address of this record instead of nullptr, and callers compare against
// that address. It is not on the heap, so it must never enter a list that owns its records.
TLayoutInfo noLayout { -1, QStringLiteral("<nicht angegeben>") };
} // namespace

TLayoutInfo *const NoLayout = &noLayout;

// Go through the accessor functions below rather than these variables: closing the database clears
// them, and only the accessors open the tables again.
TMyTable *LabelQueueTable = nullptr;
TMyTable *InlayQueueTable = nullptr;
TMyTable *InlayLayoutTable = nullptr;
TMyTable *LabelLayoutTable = nullptr;

TLayoutInfo *CurrentInlayLayout = NoLayout;
TLayoutInfo *CurrentLabelLayout = NoLayout;

// The row that a save without append will edit; -1 means that no layout is loaded and such a save
// is refused.
int LoadedInlayLayoutNr = -1;
int LoadedLabelLayoutNr = -1;
QString InlayLayoutName;
QString LabelLayoutName;
TPageFormat PageFormat;
TInlayFormat InlayFormat;
TLabelFormat BackLabelFormat;
TLabelFormat TopLabelFormat;
// Positions of the "Optionen" fields, valid once LoadLayoutLists has looked them up.
int InlayOptionsField = -1;
int LabelOptionsField = -1;

namespace {

// Every table name is built from this prefix at each access, so "TVX2" and "-Etiketten" give
// "TVX2-Etiketten". Changing it redirects the later accesses.
QString &tablePrefix()
{
    static QString prefix = QStringLiteral("TVX2");
    return prefix;
}

QString TableName(const char *suffix)
{
    return tablePrefix() + QLatin1String(suffix);
}

// The registered table, opened again when closing the database freed it
// (which clears the variable).
TMyTable *Table(TMyTable *&variable, const char *suffix)
{
    WatchTableVariable(variable);
    variable = SharedModelTable(TableName(suffix));
    // The searches and ranges in this code pass primary key values, the layout number first and
    // then the medium number for a queue, so they depend on this index.
    UsePrimaryIndex(variable);
    return variable;
}

TMyTable *LabelQueue()
{
    return Table(LabelQueueTable, "-Etiketten");
}
TMyTable *InlayQueue()
{
    return Table(InlayQueueTable, "-Einleger");
}
TMyTable *InlayLayouts()
{
    return Table(InlayLayoutTable, "-EinLayouts");
}
TMyTable *LabelLayouts()
{
    return Table(LabelLayoutTable, "-EtiLayouts");
}

int CompareLayoutNames(const void *a, const void *b, intptr_t)
{
    return engine::compareGerman(
        static_cast<const TLayoutInfo *>(a)->Name, static_cast<const TLayoutInfo *>(b)->Name);
}

void LayoutName(const void *item, QString &text)
{
    text = static_cast<const TLayoutInfo *>(item)->Name;
}

// The page fields stand at the same positions in both layout tables.
struct PageFields
{
    explicit PageFields(const TMyTable *t)
        : lfdNr(RequiredField(t, "LfdNr"))
        , name(RequiredField(t, "Name"))
        , seitenFormat(RequiredField(t, "SeitenFormat"))
        , seitenBreite(RequiredField(t, "SeitenBreite"))
        , seitenHoehe(RequiredField(t, "SeitenHoehe"))
        , orientierung(RequiredField(t, "Orientierung"))
    { }
    int lfdNr, name, seitenFormat, seitenBreite, seitenHoehe, orientierung;
};

// A field and where its value lives in memory.
template<class T> struct Binding
{
    const char *field;
    T *value;
};

// Loading and saving both walk this list, so an entry added here is read and written alike. The
// array size must equal the number of entries: a larger one would leave null pointers at the end,
// which both loops would follow.
std::array<Binding<int>, 16> InlayIntegers()
{
    TInlayFormat &f = InlayFormat;
    return { { { "Hoehe", &f.Hoehe }, { "BreiteA", &f.BreiteA }, { "BreiteB", &f.BreiteB },
        { "BreiteC", &f.BreiteC }, { "MinderungB", &f.MinderungB }, { "MinderungC", &f.MinderungC },
        { "Drehung", &f.Drehung }, { "TextDrehungA", &f.TextDrehungA }, { "TextDrehungB", &f.TextDrehungB },
        { "TextDrehungC", &f.TextDrehungC }, { "RandOben", &f.RandOben }, { "RandLinks", &f.RandLinks },
        { "Reihen", &f.Reihen }, { "Spalten", &f.Spalten }, { "SpAbst", &f.SpAbst },
        { "ReiAbst", &f.ReiAbst } } };
}

std::array<Binding<bool>, 3> InlayFlags()
{
    TInlayFormat &f = InlayFormat;
    return { { { "Schnittmarken", &f.SchnittMarken }, { "Knickmarken", &f.KnickMarken },
        { "Knicklinien", &f.KnickLinien } } };
}

// The eleven fields of one label kind, named with its prefix ("R_", "O_").
struct LabelFields
{
    // Pairs each field position with the address of its value, so Read and Write cannot disagree
    // about which belongs to which. With the prefix "R_" the name "Hoehe" is looked up as
    // "R_Hoehe". The format must outlive this object, which keeps only pointers to it.
    LabelFields(const TMyTable *t, const QString &prefix, TLabelFormat &format)
    {
        const auto field
            = [&](const char *name) { return t->FieldIndex(prefix + QLatin1String(name), true); };
        integers = { { { field("Hoehe"), &format.Hoehe }, { field("Breite"), &format.Breite },
            { field("RandOben"), &format.RandOben }, { field("RandLinks"), &format.RandLinks },
            { field("Spalten"), &format.Spalten }, { field("SpAbst"), &format.SpAbst },
            { field("Reihen"), &format.Reihen }, { field("ReiAbst"), &format.ReiAbst },
            { field("HGruppe"), &format.HGruppe }, { field("VGruppe"), &format.VGruppe } } };
        gedreht = field("Gedreht");
        this->format = &format;
    }
    std::array<std::pair<int, int *>, 10> integers {};
    int gedreht = -1;
    TLabelFormat *format = nullptr;

    void Read(const TMyTable *t) const
    {
        for (const auto &[index, value] : integers)
            *value = int(t->asInteger(index));
        format->Gedreht = t->asBoolean(gedreht);
    }
    void Write(TMyTable *t) const
    {
        for (const auto &[index, value] : integers)
            t->setValue(index, *value);
        t->setValue(gedreht, format->Gedreht);
    }
};

// Leaves PageFormat.Typ alone; the label routines read and write that field themselves.
void ReadPage(const TMyTable *t, const PageFields &f)
{
    PageFormat.SeitenFormat = int(t->asInteger(f.seitenFormat));
    PageFormat.SeitenBreite = int(t->asInteger(f.seitenBreite));
    PageFormat.SeitenHoehe = int(t->asInteger(f.seitenHoehe));
    PageFormat.Orientierung = int(t->asInteger(f.orientierung));
}

// The name is a parameter because each kind keeps its own name variable. The number is not written
// here: the save routines read it from the row after posting.
void WritePage(TMyTable *t, const PageFields &f, const QString &name)
{
    t->setValue(f.name, name);
    t->setValue(f.seitenFormat, PageFormat.SeitenFormat);
    t->setValue(f.seitenBreite, PageFormat.SeitenBreite);
    t->setValue(f.seitenHoehe, PageFormat.SeitenHoehe);
    t->setValue(f.orientierung, PageFormat.Orientierung);
}

// A plain scan, which works whatever order the list is in; the result is never nullptr.
TLayoutInfo *ByNumber(const TSortList &list, int number)
{
    for (int i = 0; i < list.Count(); ++i) {
        auto *info = list.Item<TLayoutInfo>(i);
        if (info->LfdNr == number)
            return info;
    }
    return NoLayout;
}

// Both lists get the same record, which belongs to the list by number.
TLayoutInfo *AddInfo(TSortList &byNumber, TSortList &byName, int number, const QString &name)
{
    auto *info = new TLayoutInfo { number, name };
    byNumber.Add(info);
    byName.Add(info);
    return info;
}

// Adds to whatever the lists already hold, so they have to be emptied first or the layouts would
// appear twice.
void LoadList(
    TMyTable *table, TSortList &byNumber, TSortList &byName, TLayoutInfo *&current, const QString &section)
{
    const PageFields fields(table);
    // Sorting stays off while the rows come in, so that the lists are ordered once at the end and
    // not at every Add.
    byNumber.SetSorted(false);
    byName.SetSorted(false);
    for (table->first(); !table->eof(); table->next())
        AddInfo(byNumber, byName, int(table->asInteger(fields.lfdNr)), table->asString(fields.name));
    byNumber.SetSorted(true);
    byName.SetSorted(true);
    current = ByNumber(byNumber, ReadLayoutNumber(section));
    // When the stored number matches no layout, the first in number order becomes current. With
    // layouts 2 and 5 and a stored 7, that is layout 2; with an empty table it stays NoLayout.
    if (current == NoLayout && byNumber.Count() > 0)
        current = byNumber.Item<TLayoutInfo>(0);
}

// The queue rows of one layout; the range leaves the cursor as it found it.
void DeleteQueueRows(TMyTable *queue, int layoutNr)
{
    // Only the first key field is given, so the range covers the layout's rows for all media.
    queue->setRange({ layoutNr }, { layoutNr });
    try {
        queue->first();
        // There is no next() here because remove() leaves the cursor on the following row.
        while (!queue->eof())
            queue->remove();
    } catch (...) {
        // The table is shared, so a range left behind on an error would hide the other layouts'
        // rows from later users.
        queue->cancelRange();
        throw;
    }
    queue->cancelRange();
}

void DeleteLayout(TLayoutInfo *info, TMyTable *queue, TMyTable *layouts, int &loadedNr, TSortList &byNumber,
    TSortList &byName, TLayoutInfo *&current)
{
    if (!info)
        return;
    {
        // The layout and its queue rows go together or not at all.
        engine::Transaction transaction(*layouts->database());
        // For NoLayout this deletes the rows queued under -1; the test for a number of at least 0
        // then keeps the layout table untouched.
        DeleteQueueRows(queue, info->LfdNr);
        if (info->LfdNr >= 0 && layouts->findKey({ info->LfdNr }))
            layouts->remove();
        transaction.commit();
    }
    // Memory changes only after the commit, so an error above leaves the lists as they were. The
    // loaded number is dropped whichever layout was deleted, and a save without append returns -1
    // until another load or an appending save.
    loadedNr = -1;
    // NoLayout is in neither list and must not be freed.
    if (info == NoLayout)
        return;
    // Cleared before the record goes, or the current pointer would be left dangling.
    if (current == info)
        current = NoLayout;
    // The owning list comes last, so that the list by name never holds a freed record.
    byName.Remove(info);
    byNumber.Remove(info);
}

// Answers with the layout the medium is queued under, or NoLayout when nothing was queued.
TLayoutInfo *Queue(TMyTable *queue, TLayoutInfo *layout, int mediumNr)
{
    // A row under no layout would be shown and printed by nothing.
    if (layout == NoLayout)
        return layout;
    const int layoutField = RequiredField(queue, "LayoutNr");
    const int mediumField = RequiredField(queue, "KassNr");
    // Layout and medium together form the key, so queueing the same medium twice keeps a single
    // row.
    if (!queue->findKey({ layout->LfdNr, mediumNr })) {
        queue->append();
        PostRow(queue, [&] {
            queue->setValue(layoutField, layout->LfdNr);
            queue->setValue(mediumField, mediumNr);
        });
    }
    return layout;
}

// The medium number is only the second key field and a medium may wait under several layouts, so
// the whole queue is walked.
void RemoveFromQueue(TMyTable *queue, int mediumNr)
{
    const int mediumField = RequiredField(queue, "KassNr");
    queue->first();
    while (!queue->eof()) {
        // The cursor moves on by itself after a removal; calling next() as well would skip a row.
        if (queue->asInteger(mediumField) == mediumNr)
            queue->remove();
        else
            queue->next();
    }
}

} // namespace

// Owns the layout records: taking one out of this list or clearing it deletes the record.
TSortList &InlayLayoutsByNumber()
{
    static TSortList list(CompareByLfdNr<TLayoutInfo>, true, DeleteRecord<TLayoutInfo>, LayoutName);
    return list;
}

TSortList &LabelLayoutsByNumber()
{
    static TSortList list(CompareByLfdNr<TLayoutInfo>, true, DeleteRecord<TLayoutInfo>, LayoutName);
    return list;
}

// Has no delete function because it shows the records owned by the list by number. Empty it before
// that list.
TSortList &InlayLayoutsByName()
{
    static TSortList list(CompareLayoutNames, false, nullptr, LayoutName);
    return list;
}

TSortList &LabelLayoutsByName()
{
    static TSortList list(CompareLayoutNames, false, nullptr, LayoutName);
    return list;
}

// The prefix has to be set first, since each of the four calls builds its table name from it.
void OpenLayoutTables(const QString &prefix)
{
    tablePrefix() = prefix;
    LabelQueue();
    InlayQueue();
    InlayLayouts();
    LabelLayouts();
}

void LoadLayoutLists(bool)
{
    // Emptied whether or not the caller says it reloads: a second database
    // must not find the layouts of the first in the lists.
    InlayLayoutsByName().Clear();
    LabelLayoutsByName().Clear();
    // The lists by number own the records and are therefore cleared after the lists by name.
    InlayLayoutsByNumber().Clear();
    LabelLayoutsByNumber().Clear();
    // The old records are gone by now, so the current pointers must not keep their addresses while
    // the lists are reloaded.
    CurrentInlayLayout = NoLayout;
    CurrentLabelLayout = NoLayout;

    InlayOptionsField = RequiredField(InlayLayouts(), "Optionen");
    LabelOptionsField = RequiredField(LabelLayouts(), "Optionen");
    LoadInlayLayoutList();
    LoadLabelLayoutList();
    ProgressLine->Step();
}

// The settings section names where the number of the current inlay layout is kept.
void LoadInlayLayoutList()
{
    LoadList(InlayLayouts(), InlayLayoutsByNumber(), InlayLayoutsByName(), CurrentInlayLayout,
        QStringLiteral("Drucken\\Einleger"));
}

void LoadLabelLayoutList()
{
    LoadList(LabelLayouts(), LabelLayoutsByNumber(), LabelLayoutsByName(), CurrentLabelLayout,
        QStringLiteral("Drucken\\Etiketten"));
}

// Sets the current pointers aside before the records they point to are freed, and closes the
// tables last. The next accessor call opens a table again.
void FreeLayoutLists()
{
    CurrentInlayLayout = NoLayout;
    CurrentLabelLayout = NoLayout;
    // A number kept beyond this point could let a save without append edit the row of the same
    // number in another database.
    LoadedInlayLayoutNr = -1;
    LoadedLabelLayoutNr = -1;
    InlayLayoutsByName().Clear();
    LabelLayoutsByName().Clear();
    InlayLayoutsByNumber().Clear();
    LabelLayoutsByNumber().Clear();
    for (TMyTable **table : { &LabelQueueTable, &InlayQueueTable, &InlayLayoutTable, &LabelLayoutTable })
        CloseTable(*table);
}

TLayoutInfo *InlayLayoutByNumber(int number)
{
    return ByNumber(InlayLayoutsByNumber(), number);
}

TLayoutInfo *LabelLayoutByNumber(int number)
{
    return ByNumber(LabelLayoutsByNumber(), number);
}

// Changes only the lists in memory. The row itself is written by SaveInlayLayout, which returns
// its number.
TLayoutInfo *AddInlayLayoutInfo(int number, const QString &name)
{
    return AddInfo(InlayLayoutsByNumber(), InlayLayoutsByName(), number, name);
}

TLayoutInfo *AddLabelLayoutInfo(int number, const QString &name)
{
    return AddInfo(LabelLayoutsByNumber(), LabelLayoutsByName(), number, name);
}

// When the row is missing it returns false before anything is assigned, so the previously loaded
// layout stays in the format variables.
bool LoadInlayLayout(int number)
{
    TMyTable *table = InlayLayouts();
    const PageFields page(table);
    if (!table->findKey({ number }))
        return false;
    LoadedInlayLayoutNr = number;
    InlayLayoutName = table->asString(page.name);
    ReadPage(table, page);
    for (const auto &binding : InlayIntegers())
        *binding.value = int(table->asInteger(RequiredField(table, binding.field)));
    for (const auto &binding : InlayFlags())
        *binding.value = table->asBoolean(RequiredField(table, binding.field));
    return true;
}

bool LoadLabelLayout(int number)
{
    TMyTable *table = LabelLayouts();
    const PageFields page(table);
    // Only looks up positions and stores addresses; the values are copied by Read further down,
    // once the row has been found.
    const LabelFields back(table, QStringLiteral("R_"), BackLabelFormat);
    const LabelFields top(table, QStringLiteral("O_"), TopLabelFormat);
    const int typ = RequiredField(table, "Typ");
    if (!table->findKey({ number }))
        return false;
    LoadedLabelLayoutNr = number;
    LabelLayoutName = table->asString(page.name);
    ReadPage(table, page);
    PageFormat.Typ = int(table->asInteger(typ));
    back.Read(table);
    top.Read(table);
    return true;
}

// With append a new row is created from the format variables, otherwise the loaded row is edited.
// Returns -1, with nothing written, when no layout is loaded or its row has gone.
int SaveInlayLayout(bool append)
{
    TMyTable *table = InlayLayouts();
    const PageFields page(table);
    if (append)
        table->append();
    else if (LoadedInlayLayoutNr >= 0 && table->findKey({ LoadedInlayLayoutNr }))
        table->edit();
    else
        return -1;
    PostRow(table, [&] {
        WritePage(table, page, InlayLayoutName);
        for (const auto &binding : InlayIntegers())
            table->setValue(RequiredField(table, binding.field), *binding.value);
        for (const auto &binding : InlayFlags())
            table->setValue(RequiredField(table, binding.field), *binding.value);
    });
    // The row's number is read back after posting, which is how a new row's number becomes known.
    // If layout 3 was loaded and the appended row got 8, the next save without append edits 8.
    LoadedInlayLayoutNr = int(table->asInteger(page.lfdNr));
    return LoadedInlayLayoutNr;
}

int SaveLabelLayout(bool append)
{
    TMyTable *table = LabelLayouts();
    const PageFields page(table);
    const LabelFields back(table, QStringLiteral("R_"), BackLabelFormat);
    const LabelFields top(table, QStringLiteral("O_"), TopLabelFormat);
    const int typ = RequiredField(table, "Typ");
    if (append)
        table->append();
    else if (LoadedLabelLayoutNr >= 0 && table->findKey({ LoadedLabelLayoutNr }))
        table->edit();
    else
        return -1;
    // Writes the page, the type and both label formats into one row, so the four belong together
    // and are posted at once.
    PostRow(table, [&] {
        WritePage(table, page, LabelLayoutName);
        table->setValue(typ, PageFormat.Typ);
        back.Write(table);
        top.Write(table);
    });
    LoadedLabelLayoutNr = int(table->asInteger(page.lfdNr));
    return LoadedLabelLayoutNr;
}

// The record is freed on success, so the caller's pointer must not be used afterwards, unless it
// was NoLayout.
void DeleteInlayLayout(TLayoutInfo *info)
{
    DeleteLayout(info, InlayQueue(), InlayLayouts(), LoadedInlayLayoutNr, InlayLayoutsByNumber(),
        InlayLayoutsByName(), CurrentInlayLayout);
}

void DeleteLabelLayout(TLayoutInfo *info)
{
    DeleteLayout(info, LabelQueue(), LabelLayouts(), LoadedLabelLayoutNr, LabelLayoutsByNumber(),
        LabelLayoutsByName(), CurrentLabelLayout);
}

// An unknown number falls back to the current layout. If 9 is asked for and 5 is current, the
// medium is queued under 5 and layout 5 is returned; without a current layout nothing is queued.
TLayoutInfo *QueueMediumForInlay(int layoutNr, int mediumNr)
{
    TLayoutInfo *layout = InlayLayoutByNumber(layoutNr);
    if (layout == NoLayout)
        layout = CurrentInlayLayout;
    return Queue(InlayQueue(), layout, mediumNr);
}

TLayoutInfo *QueueMediumForLabel(int layoutNr, int mediumNr)
{
    TLayoutInfo *layout = LabelLayoutByNumber(layoutNr);
    if (layout == NoLayout)
        layout = CurrentLabelLayout;
    return Queue(LabelQueue(), layout, mediumNr);
}

void RemoveMediumFromPrintQueues(int mediumNr)
{
    TMyTable *labels = LabelQueue();
    TMyTable *inlays = InlayQueue();
    // One transaction spans both queues, so a medium is not left in one after an error in the
    // other.
    engine::Transaction transaction(*labels->database());
    RemoveFromQueue(labels, mediumNr);
    RemoveFromQueue(inlays, mediumNr);
    transaction.commit();
}

namespace {

TMyTable *QueueOf(bool inlays)
{
    return inlays ? InlayQueue() : LabelQueue();
}

// Asks the lists in memory, not the layout tables, so they must be loaded before this is used.
bool LayoutKnown(bool inlays, int layoutNr)
{
    return (inlays ? InlayLayoutByNumber(layoutNr) : LabelLayoutByNumber(layoutNr)) != NoLayout;
}

} // namespace

// Returns a copy of the numbers, so callers may change the queue while going through them.
std::vector<int> QueuedMedia(bool inlays, int layoutNr)
{
    TMyTable *queue = QueueOf(inlays);
    const int mediumField = RequiredField(queue, "KassNr");
    std::vector<int> media;
    queue->setRange({ layoutNr }, { layoutNr });
    for (queue->first(); !queue->eof(); queue->next())
        media.push_back(int(queue->asInteger(mediumField)));
    queue->cancelRange();
    return media;
}

int QueueRowCount(bool inlays, int layoutNr)
{
    return int(QueuedMedia(inlays, layoutNr).size());
}

// Unlike the routines for a single medium, an unknown layout is refused with 0 and not replaced by
// the current one. The result counts new rows only: for media 4, 4 and 9 with 9 already queued it
// is 1.
int QueueMediaForLayout(bool inlays, int layoutNr, const std::vector<int> &mediumNrs)
{
    if (!LayoutKnown(inlays, layoutNr))
        return 0;
    TMyTable *queue = QueueOf(inlays);
    const int layoutField = RequiredField(queue, "LayoutNr");
    const int mediumField = RequiredField(queue, "KassNr");
    engine::Transaction transaction(*queue->database());
    int added = 0;
    for (int mediumNr : mediumNrs) {
        if (queue->findKey({ layoutNr, mediumNr }))
            continue;
        queue->append();
        PostRow(queue, [&] {
            queue->setValue(layoutField, layoutNr);
            queue->setValue(mediumField, mediumNr);
        });
        ++added;
    }
    transaction.commit();
    return added;
}

// Media that are not queued are passed over. The layout is not checked, so rows under a number
// without a layout can be removed too.
void RemoveQueueRows(bool inlays, int layoutNr, const std::vector<int> &mediumNrs)
{
    TMyTable *queue = QueueOf(inlays);
    engine::Transaction transaction(*queue->database());
    for (int mediumNr : mediumNrs)
        if (queue->findKey({ layoutNr, mediumNr }))
            queue->remove();
    transaction.commit();
}

// The numbers are collected completely before the first row is deleted, so no deletion happens
// inside the range.
void ClearLayoutQueue(bool inlays, int layoutNr)
{
    RemoveQueueRows(inlays, layoutNr, QueuedMedia(inlays, layoutNr));
}

// Moves queue rows whose layout is not in the lists to the given layout. Returns how many rows
// were moved, not counting those dropped because their medium already waited there.
int AdoptUnknownQueueRows(bool inlays, int layoutNr)
{
    if (!LayoutKnown(inlays, layoutNr))
        return 0;
    TMyTable *queue = QueueOf(inlays);
    const int layoutField = RequiredField(queue, "LayoutNr");
    const int mediumField = RequiredField(queue, "KassNr");
    // Gathered first and changed afterwards, because removing and appending rows would move the
    // cursor of the walk.
    std::vector<std::pair<int, int>> strays;
    for (queue->first(); !queue->eof(); queue->next()) {
        const int layout = int(queue->asInteger(layoutField));
        if (!LayoutKnown(inlays, layout))
            strays.emplace_back(layout, int(queue->asInteger(mediumField)));
    }
    if (strays.empty())
        return 0;
    engine::Transaction transaction(*queue->database());
    int adopted = 0;
    for (const auto &stray : strays) {
        // Named locals, not a structured binding: clang 14 cannot capture those.
        const int layout = stray.first;
        const int mediumNr = stray.second;
        // This has to be asked before the next search, which puts the cursor on the stray row that
        // remove() then deletes.
        const bool there = queue->findKey({ layoutNr, mediumNr });
        if (!queue->findKey({ layout, mediumNr }))
            continue;
        queue->remove();
        // The medium already waits under the target, so the stray row is only dropped. With target
        // 2 and strays (8, 4) and (9, 4), the first becomes (2, 4), the second just disappears,
        // and the result is 1.
        if (there)
            continue;
        queue->append();
        PostRow(queue, [&] {
            queue->setValue(layoutField, layoutNr);
            queue->setValue(mediumField, mediumNr);
        });
        ++adopted;
    }
    transaction.commit();
    return adopted;
}
