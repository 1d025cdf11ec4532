// Deleting a lookup entry re-points every reference of its list to the
// replacement and deletes the row, as one transaction; the tables are read
// back after the catalogue was opened again.
#include "OpenCatalogueFixture.h"

#include "ChangeHub.h"
#include "LookupCaches.h"
#include "LookupDeletion.h"
#include "TLookupClass.h"
#include "TPersPool.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Counts the change notices that reach the media window's slot, so a test can tell whether a
// deletion reported anything. Assigning {} zeroes both counts and leaves the object at the address
// the hub was given, so it needs no new registration.
class NoticeCount : public TChangeListener
{
public:
    void MediumChanged(TMediumInfo *) override { ++media; }
    void RecordingChanged(TAufnInfo *) override { ++recordings; }
    int media = 0;
    int recordings = 0;
};

// Names one stored column for Naming. It holds bare pointers and owns nothing, so text built at
// run time must be kept alive by the caller for as long as the Column is used.
struct Column
{
    const char *table;
    const char *field;
};

class LookupDeletionTest : public OpenCatalogueFixture
{
protected:
    // The base opens the catalogue first, and the listener is registered on top of that.
    void SetUp() override
    {
        OpenCatalogueFixture::SetUp();
        SetChangeListener(ChangeListenerSlot::MediaWindow, &notices);
    }
    // The link hook may hold references to locals of the test body, which are already gone here,
    // and the listener is a member of this object. Both are therefore detached before the base
    // closes the catalogue and could trigger a call through them.
    void TearDown() override
    {
        PersLinkHook = nullptr;
        SetChangeListener(ChangeListenerSlot::MediaWindow, nullptr);
        OpenCatalogueFixture::TearDown();
    }

    // Rows whose field holds the number, over all the columns.
    int Naming(const std::vector<Column> &columns, int number)
    {
        // The count is per column, not per row: a recording that holds the number in both sound
        // channels adds 2 when both columns are listed.
        int count = 0;
        for (const Column &column : columns) {
            // The rows are read through a table object of their own, so the result shows what is
            // stored and not what the model holds in memory. The object is released at the end of
            // each pass.
            std::unique_ptr<TMyTable> t(
                OpenDBTable(QLatin1String(column.table), QString(), true, false, true));
            t->open();
            const int field = t->FieldIndex(QLatin1String(column.field), true);
            for (t->first(); !t->eof(); t->next()) {
                if (t->asInteger(field) == number)
                    ++count;
            }
        }
        return count;
    }

    // Points one lookup field of a recording at the entry and stores the recording. It returns the
    // same recording so that calls can be nested to set a second field on it.
    TAufnInfo *Use(TAufnInfo *r, TLookupInfo *TAufnInfo::*member, TLookupInfo *entry)
    {
        r->*member = entry;
        SaveRecording(r, false);
        return r;
    }

    // Removes the temporary triggers fail_1 up to the current counter. The counter is not set back
    // here, so a later call runs over earlier numbers again, and IF EXISTS lets those pass.
    void StopFailing()
    {
        for (int i = 1; i <= triggers; ++i)
            db->connection().exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.\"fail_%1\"").arg(i));
    }

    // Registered by address in SetUp, so it has to be a member that lives until TearDown has
    // cleared the slot.
    NoticeCount notices;
};

// One row per list: the cache, the columns that name its entries, and how
// a fixture names an entry (each call adds one or more references).
struct ListCase
{
    // Appears in the failure trace and in the names of the two entries the test creates.
    const char *name;
    // A function rather than a pointer, because the list is asked for again after the catalogue
    // was reopened.
    std::function<TLookupClass *()> cache;
    std::vector<Column> columns;
    // Takes the base type because LookupDeletionCases is declared further down. The functions in
    // the table cast down to it, so they must be called with an object of that class.
    std::function<void(LookupDeletionTest &, TLookupInfo *)> use;
    // Receives the entry to delete and then its replacement, which gives the deletions that need
    // an extra index the same shape as the others.
    std::function<void(TLookupInfo *, TLookupInfo *)> remove;
};

} // namespace

// Supplies the media and recordings that the table's functions attach entries to, and holds the
// table itself.
class LookupDeletionCases : public LookupDeletionTest
{
public:
    // Counts up before use, so the first medium gets number 1. The run over all lists reaches 48,
    // well below the 900 of the shared disc.
    TMediumInfo *MediumOf(int kind) { return Medium(kind, ++number); }
    TAufnInfo *RecordingOn(const char *title) { return Recording(dvd(), QLatin1String(title)); }
    // Creates the disc for the recordings on first use and hands out the same one afterwards. The
    // pointer must be cleared when the catalogue is reopened, or recordings would be attached to
    // an object of the closed one.
    TMediumInfo *dvd()
    {
        if (!holder)
            holder = Medium(MediumKindDvd, 900);
        return holder;
    }
    int number = 0;
    TMediumInfo *holder = nullptr;

    static std::vector<ListCase> Cases();
};

std::vector<ListCase> LookupDeletionCases::Cases()
{
    using F = LookupDeletionTest;
    // Builds a function that stores a new cassette naming the entry in the given field. The field
    // is captured by value because the function outlives this call.
    auto cassette = [](TLookupInfo *TKassettenInfo::*member) {
        return [member](F &f, TLookupInfo *e) {
            TMediumInfo *m = static_cast<LookupDeletionCases &>(f).MediumOf(MediumKindCassette);
            m->Kassette()->*member = e;
            SaveMedium(m);
        };
    };
    // DVDs and external disks keep their details in the same table and columns, so the kind passed
    // here is what ties a reference to the DVD list or to the external one.
    auto carrier = [](int kind, TLookupInfo *TExtMedInfo::*member) {
        return [kind, member](F &f, TLookupInfo *e) {
            TMediumInfo *m = static_cast<LookupDeletionCases &>(f).MediumOf(kind);
            m->ExtMed()->*member = e;
            SaveMedium(m);
        };
    };
    // Each call of the built function adds a further recording on the shared disc, so two calls
    // give two references.
    auto recording = [](TLookupInfo *TAufnInfo::*member) {
        return [member](F &f, TLookupInfo *e) {
            auto &c = static_cast<LookupDeletionCases &>(f);
            c.Use(c.RecordingOn("Titel"), member, e);
        };
    };
    return {
        { "Videonorm", [] { return VideonormenLookup; }, { { "TVX2-Kassetten", "Videonorm" } },
            cassette(&TKassettenInfo::Videonorm), DeleteVideonormEntry },
        { "GenArt", [] { return GenArtenLookup; }, { { "TVX2-Medien", "Art" } },
            [](F &f, TLookupInfo *e) {
                // Media of every kind name the generation kind.
                for (int kind : { MediumKindInternal, MediumKindCassette, MediumKindExternal }) {
                    // One call stores three media and so makes three references; the two calls for
                    // the old entry give 6.
                    TMediumInfo *m = static_cast<LookupDeletionCases &>(f).MediumOf(kind);
                    m->Art = e;
                    SaveMedium(m);
                }
            },
            DeleteGenArtEntry },
        { "KassSystem", [] { return KassSystemeLookup; }, { { "TVX2-Kassetten", "System" } },
            cassette(&TKassettenInfo::System), DeleteKassSystemEntry },
        { "KassHersteller", [] { return KassHerstellerLookup; }, { { "TVX2-Kassetten", "Hersteller" } },
            cassette(&TKassettenInfo::Hersteller), DeleteKassHerstellerEntry },
        { "KassTyp", [] { return KassTypenLookup; }, { { "TVX2-Kassetten", "Typ" } },
            cassette(&TKassettenInfo::Typ), DeleteKassTypEntry },
        { "DvdSystem", [] { return DvdSystemeLookup; }, { { "TVX2-ExtMedien", "System" } },
            carrier(MediumKindDvd, &TExtMedInfo::System), DeleteDvdSystemEntry },
        { "DvdHersteller", [] { return DvdHerstellerLookup; }, { { "TVX2-ExtMedien", "Hersteller" } },
            carrier(MediumKindDvd, &TExtMedInfo::Hersteller), DeleteDvdHerstellerEntry },
        { "DvdTyp", [] { return DvdTypenLookup; }, { { "TVX2-ExtMedien", "Typ" } },
            carrier(MediumKindDvd, &TExtMedInfo::Typ), DeleteDvdTypEntry },
        { "ExtSystem", [] { return ExtSystemeLookup; }, { { "TVX2-ExtMedien", "System" } },
            carrier(MediumKindExternal, &TExtMedInfo::System), DeleteExtSystemEntry },
        { "ExtHersteller", [] { return ExtHerstellerLookup; }, { { "TVX2-ExtMedien", "Hersteller" } },
            carrier(MediumKindExternal, &TExtMedInfo::Hersteller), DeleteExtHerstellerEntry },
        { "ExtTyp", [] { return ExtTypenLookup; }, { { "TVX2-ExtMedien", "Typ" } },
            carrier(MediumKindExternal, &TExtMedInfo::Typ), DeleteExtTypEntry },
        { "AnwInfoA", [] { return MedAnwInfoLookups[0]; }, { { "TVX2-Medien", "AnwInfoA" } },
            [](F &f, TLookupInfo *e) {
                // The field and the index must belong together: index 0 goes with AnwInfoA, and
                // index 5 in the next row with AnwInfoF.
                TMediumInfo *m = static_cast<LookupDeletionCases &>(f).MediumOf(MediumKindInternal);
                m->AnwInfoA = e;
                SaveMedium(m);
            },
            [](TLookupInfo *e, TLookupInfo *r) { DeleteMedAnwInfoEntry(0, e, r); } },
        { "AnwInfoF", [] { return MedAnwInfoLookups[5]; }, { { "TVX2-Medien", "AnwInfoF" } },
            [](F &f, TLookupInfo *e) {
                TMediumInfo *m = static_cast<LookupDeletionCases &>(f).MediumOf(MediumKindCassette);
                m->AnwInfoF = e;
                SaveMedium(m);
            },
            [](TLookupInfo *e, TLookupInfo *r) { DeleteMedAnwInfoEntry(5, e, r); } },
        { "BildQualitaet", [] { return QualitaetBildLookup; }, { { "TVX2-Aufnahmen", "BildQualitaet" } },
            recording(&TAufnInfo::BildQualitaet), DeleteBildQualitaetEntry },
        { "TonQualitaet", [] { return QualitaetTonLookup; }, { { "TVX2-Aufnahmen", "TonQualitaet" } },
            recording(&TAufnInfo::TonQualitaet), DeleteTonQualitaetEntry },
        { "AufnGeraet", [] { return AufnGeraeteLookup; }, { { "TVX2-Aufnahmen", "AufnGeraet" } },
            recording(&TAufnInfo::AufnGeraet), DeleteAufnGeraetEntry },
        { "Klasse", [] { return KlassenLookup; }, { { "TVX2-Aufnahmen", "Klasse" } },
            recording(&TAufnInfo::Klasse), DeleteKlasseEntry },
        { "Sprache", [] { return SprachenLookup; },
            { { "TVX2-Aufnahmen", "TonKanalA" }, { "TVX2-Aufnahmen", "TonKanalB" },
                { "TVX2-Kassetten", "TonSpur1" }, { "TVX2-Kassetten", "TonSpur2" },
                { "TVX2-Kassetten", "TonSpur3" }, { "TVX2-Kassetten", "TonSpur4" } },
            [](F &f, TLookupInfo *e) {
                // One call makes five references: one from the first recording, two from the
                // second and two from the cassette. TonSpur1 and TonSpur3 are listed as columns
                // but stay without the entry here.
                auto &c = static_cast<LookupDeletionCases &>(f);
                // Each channel counts by itself, also both on one recording.
                c.Use(c.RecordingOn("A"), &TAufnInfo::TonKanalA, e);
                // The inner call stores the recording with the first channel and returns it, and
                // the outer call stores the same recording again with the second.
                c.Use(c.Use(c.RecordingOn("AB"), &TAufnInfo::TonKanalA, e), &TAufnInfo::TonKanalB, e);
                TMediumInfo *m = c.MediumOf(MediumKindCassette);
                m->Kassette()->TonSpur2 = e;
                m->Kassette()->TonSpur4 = e;
                SaveMedium(m);
            },
            DeleteSpracheEntry },
        { "BildInfo", [] { return BildInfosLookup; }, { { "TVX2-Aufnahmen", "BildInfo" } },
            recording(&TAufnInfo::BildInfo), DeleteBildInfoEntry },
        { "TonInfo", [] { return TonInfosLookup; }, { { "TVX2-Aufnahmen", "TonInfo" } },
            recording(&TAufnInfo::TonInfo), DeleteTonInfoEntry },
    };
}

// Runs one scenario for each list: two uses of the old entry, one of the replacement, then the
// deletion. The result is checked in the tables at once and again after reopening.
TEST_F(LookupDeletionCases, EveryListMovesItsReferencesToTheReplacementAndLosesTheEntry)
{
    for (const ListCase &c : Cases()) {
        SCOPED_TRACE(c.name);
        TLookupClass *cache = c.cache();
        ASSERT_NE(cache, nullptr);
        TLookupInfo *old = cache->Add(QStringLiteral("Alt %1").arg(QLatin1String(c.name)));
        TLookupInfo *kept = cache->Add(QStringLiteral("Neu %1").arg(QLatin1String(c.name)));
        // The numbers are copied now because the deletion frees the old entry and Reopen replaces
        // the remaining objects.
        const int oldNr = old->LfdNr;
        const int keptNr = kept->LfdNr;
        c.use(*this, old);
        c.use(*this, old);
        // The replacement gets a reference of its own, so the test also shows that references it
        // already had are kept.
        c.use(*this, kept);
        const int naming = Naming(c.columns, oldNr);
        // Counted beforehand because a number can already stand in the column. The DVD and
        // external lists share columns, and rows left by an earlier case count as well where the
        // numbers coincide.
        const int keptBefore = Naming(c.columns, keptNr);
        // Without a reference to move, the comparisons after the deletion would hold even if it
        // did nothing.
        ASSERT_GT(naming, 0);
        // Storing the fixtures may have raised notices too; from here the counts belong to the
        // deletion.
        notices = {};

        c.remove(old, kept);

        EXPECT_EQ(Naming(c.columns, oldNr), 0);
        // For the languages, two uses of the old entry give 10 references and one use of the
        // replacement gives 5, so 15 must name the replacement afterwards.
        EXPECT_EQ(Naming(c.columns, keptNr), keptBefore + naming);
        EXPECT_GT(notices.media + notices.recordings, 0);
        Reopen();
        // The disc belonged to the catalogue that was just closed; the next case creates a new
        // holder.
        holder = nullptr;
        cache = c.cache();
        // ByNumber answers the none entry for a number it does not know, so this is how a missing
        // row shows.
        EXPECT_EQ(cache->ByNumber(oldNr), cache->NoneEntry());
        EXPECT_EQ(cache->ByNumber(keptNr)->Name, QStringLiteral("Neu %1").arg(QLatin1String(c.name)));
        EXPECT_EQ(Naming(c.columns, oldNr), 0);
    }
}

// With a null replacement the references are set to the none entry, which is stored as -1.
TEST_F(LookupDeletionCases, WithoutReplacementTheReferencesNameNothing)
{
    TLookupInfo *old = SprachenLookup->Add(QStringLiteral("Klingonisch"));
    const int oldNr = old->LfdNr;
    const std::vector<Column> columns { { "TVX2-Aufnahmen", "TonKanalA" }, { "TVX2-Kassetten", "TonSpur1" } };
    TMediumInfo *m = MediumOf(MediumKindCassette);
    m->Kassette()->TonSpur1 = old;
    SaveMedium(m);
    TAufnInfo *r = Use(RecordingOn("Star Trek"), &TAufnInfo::TonKanalA, old);
    // Rows without a language also hold -1, so the test checks the increase of 2, one for the
    // cassette and one for the recording, and not an absolute count.
    const int noneBefore = Naming(columns, -1);

    DeleteSpracheEntry(old, nullptr);

    // These two look at the objects in memory, without reopening: the deletion has to change them
    // along with the rows.
    EXPECT_EQ(m->Kassette()->TonSpur1, SprachenLookup->NoneEntry());
    EXPECT_EQ(r->TonKanalA, SprachenLookup->NoneEntry());
    EXPECT_EQ(Naming(columns, oldNr), 0);
    EXPECT_EQ(Naming(columns, -1), noneBefore + 2);
}

// Deleting from the DVD list must change discs only, although the cassette list has an entry with
// the same name.
TEST_F(LookupDeletionCases, AKindsOwnListLeavesTheOtherKindsAlone)
{
    // Same name in the DVD and the cassette list: two entries.
    TLookupInfo *dvdSystem = DvdSystemeLookup->Add(QStringLiteral("Blu-ray"));
    TLookupInfo *cassetteSystem = KassSystemeLookup->Add(QStringLiteral("Blu-ray"));
    TMediumInfo *disc = MediumOf(MediumKindDvd);
    disc->ExtMed()->System = dvdSystem;
    SaveMedium(disc);
    TMediumInfo *tape = MediumOf(MediumKindCassette);
    tape->Kassette()->System = cassetteSystem;
    SaveMedium(tape);

    DeleteDvdSystemEntry(dvdSystem, nullptr);

    EXPECT_EQ(disc->ExtMed()->System, DvdSystemeLookup->NoneEntry());
    EXPECT_EQ(tape->Kassette()->System, cassetteSystem);
    // Read from the table as well, since the pointer in memory could be right while the stored
    // number was changed.
    EXPECT_EQ(Naming({ { "TVX2-Kassetten", "System" } }, cassetteSystem->LfdNr), 1);
}

// This deletion takes no replacement. The number is kept because the entry's pointer is not usable
// afterwards, and the lookup is repeated after reopening to show that the row is gone too.
TEST_F(LookupDeletionCases, AStandardLengthIsDeletedWithoutTouchingAnything)
{
    TLookupInfo *length = KassLaengenLookup->Add(QStringLiteral("300"));
    const int number = length->LfdNr;
    DeleteStdLaengeEntry(length);
    EXPECT_EQ(KassLaengenLookup->ByNumber(number), KassLaengenLookup->NoneEntry());
    Reopen();
    EXPECT_EQ(KassLaengenLookup->ByNumber(number), KassLaengenLookup->NoneEntry());
}

// A person function is named in two places: in the fields of a category and in the links between
// persons and recordings, which each person group keeps in a table of its own. The test fills two
// groups so that both tables have to be handled.
TEST_F(LookupDeletionCases, APersonFunctionMovesInCategoriesAndEveryLinkTable)
{
    TKategorie *category = CategoryByNumber(1);
    TPersInfo *people = category->PersGrp1;
    ASSERT_TRUE(people && people->links);
    TPersInfo *others = AddPersCategory(QStringLiteral("Technik"));
    ASSERT_TRUE(others && others->links);
    TLookupInfo *old = PersFktsLookup->Add(QStringLiteral("Beleuchter"));
    TLookupInfo *kept = PersFktsLookup->Add(QStringLiteral("Licht"));
    category->PersFkt3 = old;
    SaveCategory(category);
    TAufnInfo *a = RecordingOn("A");
    TAufnInfo *b = RecordingOn("B");
    const int anna = people->pool->FindOrAdd(QStringLiteral("Anna"), QStringLiteral("Licht"));
    const int bert = people->pool->FindOrAdd(QStringLiteral("Bert"), QStringLiteral("Lampe"));
    const int carl = others->pool->FindOrAdd(QStringLiteral("Carl"), QStringLiteral("Kabel"));
    // Three links use the old function: Anna and Bert on the first recording, Carl on the second.
    // Anna already has the new function on the first recording, so moving her link would make a
    // duplicate.
    AddPersToRecording(people, anna, a->LfdNr, old->LfdNr);
    AddPersToRecording(people, bert, a->LfdNr, old->LfdNr);
    AddPersToRecording(people, anna, a->LfdNr, kept->LfdNr); // already in the new function
    AddPersToRecording(others, carl, b->LfdNr, old->LfdNr);
    const int oldNr = old->LfdNr;
    const int keptNr = kept->LfdNr;
    const int aNr = a->LfdNr;
    const int bNr = b->LfdNr;
    std::vector<TPoolRef> told;
    // Set after the links were made, so it gathers just what the deletion reports. It refers to a
    // local vector, which is why TearDown clears the hook.
    PersLinkHook = [&](TPoolRef ref) { told.push_back(ref); };

    DeletePersFktEntry(old, kept);

    EXPECT_EQ(category->PersFkt3, kept);
    // One report for each of the three links that stood in the old function, including Anna's,
    // which ends up merged.
    EXPECT_EQ(told.size(), 3u);
    // Two links changed on the first recording but it is reported once, and the second recording
    // adds the other notice. The counts are not reset in this test, so adding the links must not
    // have raised such notices either.
    EXPECT_EQ(notices.recordings, 2);
    Reopen();
    category = CategoryByNumber(1);
    EXPECT_EQ(category->PersFkt3, PersFktsLookup->ByNumber(keptNr));
    people = category->PersGrp1;
    others = PersCategoryByName(QStringLiteral("Technik"));
    // The arrays keep the table names alive for the Column objects, which store only pointers into
    // them.
    const QByteArray peopleLinks = people->links->Table()->tableName().toUtf8();
    const QByteArray otherLinks = others->links->Table()->tableName().toUtf8();
    EXPECT_EQ(Naming({ { peopleLinks.constData(), "Fkt" }, { otherLinks.constData(), "Fkt" } }, oldNr), 0);
    // Anna stays once in the new function, after her; Bert follows.
    const std::vector<PoolLinkEntry> expected { { anna, 0 }, { bert, 0 } };
    // Two entries instead of three: Anna's moved link has merged with the one she had. The person
    // numbers taken before reopening still apply, since they are the stored ones.
    EXPECT_EQ(people->links->LinksOf(aNr, keptNr), expected);
    const std::vector<PoolLinkEntry> carlOnly { { carl, 0 } };
    EXPECT_EQ(others->links->LinksOf(bNr, keptNr), carlOnly);
}

// A link without a function is not kept: the row is removed, unlike the language references, which
// stay and name nothing. The category's field does fall back to the none entry.
TEST_F(LookupDeletionCases, APersonFunctionDeletedWithoutReplacementTakesItsLinks)
{
    TKategorie *category = CategoryByNumber(1);
    TPersInfo *people = category->PersGrp1;
    TLookupInfo *old = PersFktsLookup->Add(QStringLiteral("Souffleur"));
    category->PersFkt2 = old;
    SaveCategory(category);
    TAufnInfo *a = RecordingOn("A");
    const int anna = people->pool->FindOrAdd(QStringLiteral("Anna"), QStringLiteral("Flüster"));
    AddPersToRecording(people, anna, a->LfdNr, old->LfdNr);
    // Taken after the link was added, so exactly that one row must be missing after the deletion.
    const int before = RowCount(people->links->Table()->tableName());

    DeletePersFktEntry(old, nullptr);

    EXPECT_EQ(category->PersFkt2, PersFktsLookup->NoneEntry());
    EXPECT_EQ(RowCount(people->links->Table()->tableName()), before - 1);
}

// A failure at any step (the media, the recordings, the links, the entry's
// own row) takes back every write and leaves memory as it was.
TEST_F(LookupDeletionCases, AFailureAnywhereChangesNothing)
{
    // The three failures hit different stages: the cassettes, the recordings and finally the
    // entry's own row, when the reference updates have already been made and must be taken back.
    for (const auto &[table, operation] :
        std::vector<std::pair<const char *, const char *>> {
            { "TVX2-Kassetten", "UPDATE" }, { "TVX2-Aufnahmen", "UPDATE" }, { "TVX2-Sprachen", "DELETE" } }) {
        SCOPED_TRACE(table);
        // The table name makes the two entries distinct in each round, as the entries of earlier
        // rounds remain.
        TLookupInfo *old = SprachenLookup->Add(QStringLiteral("Alt %1").arg(QLatin1String(table)));
        TLookupInfo *kept = SprachenLookup->Add(QStringLiteral("Neu %1").arg(QLatin1String(table)));
        TMediumInfo *m = MediumOf(MediumKindCassette);
        m->Kassette()->TonSpur3 = old;
        SaveMedium(m);
        TAufnInfo *r = Use(RecordingOn("Titel"), &TAufnInfo::TonKanalB, old);
        const std::vector<Column> columns { { "TVX2-Kassetten", "TonSpur3" },
            { "TVX2-Aufnahmen", "TonKanalB" } };
        // Cleared after the saves, because the check below demands that a failed deletion reports
        // nothing at all.
        notices = {};
        FailOn(QLatin1String(table), operation);

        // A deletion that went through has freed the entry the checks read.
        ASSERT_ANY_THROW(DeleteSpracheEntry(old, kept));
        // A trigger left behind would make the next round fail at the earlier table again instead
        // of at its own.
        StopFailing();

        // One reference in each of the two columns still holds the old number.
        EXPECT_EQ(Naming(columns, old->LfdNr), 2);
        EXPECT_EQ(m->Kassette()->TonSpur3, old);
        EXPECT_EQ(r->TonKanalB, old);
        EXPECT_EQ(SprachenLookup->ByNumber(old->LfdNr), old);
        EXPECT_EQ(notices.media + notices.recordings, 0);
    }
    // The same for person functions: the category's field must be taken back when deleting the
    // function's own row fails.
    TKategorie *category = CategoryByNumber(1);
    TLookupInfo *old = PersFktsLookup->Add(QStringLiteral("Statist"));
    category->PersFkt4 = old;
    SaveCategory(category);
    FailOn(QStringLiteral("TVX2-Pers_Fkts"), "DELETE");
    ASSERT_ANY_THROW(DeletePersFktEntry(old, nullptr));
    StopFailing();
    EXPECT_EQ(category->PersFkt4, old);
    // Reopening shows that the category's row and the function's row were both kept, not just the
    // pointer in memory.
    Reopen();
    EXPECT_EQ(CategoryByNumber(1)->PersFkt4->Name, QStringLiteral("Statist"));
}
