// The model's operations for the user's actions on recordings (save with
// links, scenes and music; copy; move; assign; delete) are one transaction
// each: a failure anywhere leaves the tables and memory as they were and
// tells no window.
#include "OpenCatalogueFixture.h"

#include "ChangeHub.h"
#include "Kopie.h"
#include "RecordingEntry.h"
#include "RecordingSave.h"
#include "TLookupClass.h"
#include "TMusikInfo.h"
#include "TPersPool.h"
#include "TSortList.h"
#include "TStwPool.h"
#include "TSzeneInfo.h"

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// Every notice of the hub, the link hooks and the status line, in order.
class NoticeLog : public TChangeListener, public TChangeShell
{
public:
    void MediumAdded(TMediumInfo *) override { log.push_back("medium added"); }
    void MediumChanged(TMediumInfo *m) override
    {
        log.push_back("medium changed");
        changedMedia.insert(m->Nummer);
    }
    void MediumDeleted(TMediumInfo *) override { log.push_back("medium deleted"); }
    void RecordingAdded(TAufnInfo *r) override { log.push_back("added " + r->Titel.toStdString()); }
    void RecordingChanged(TAufnInfo *r) override { log.push_back("changed " + r->Titel.toStdString()); }
    void RecordingDeleted(TAufnInfo *r) override { log.push_back("deleted " + r->Titel.toStdString()); }
    void UpdateStatus() override { log.push_back("status"); }

    // How often the log holds the notice.
    int Count(const std::string &notice) const { return int(std::count(log.begin(), log.end(), notice)); }

    std::vector<std::string> log;
    std::set<int> changedMedia;
};

class RecordingActionsTest : public OpenCatalogueFixture
{
protected:
    void SetUp() override
    {
        OpenCatalogueFixture::SetUp();
        SetChangeListener(ChangeListenerSlot::MediaWindow, &notices);
        SetChangeShell(&notices);
        StwLinkHook = [this](TPoolRef) { notices.log.push_back("keyword link"); };
        PersLinkHook = [this](TPoolRef) { notices.log.push_back("person link"); };
        category = CategoryByNumber(1);
        // A keyword group with its tables (the built-in one has none yet).
        category->StwGrp1 = AddStwCategory(QStringLiteral("Genres"));
        genres = category->StwGrp1;
        people = category->PersGrp1;
        ASSERT_TRUE(genres && genres->links && people && people->links && category->PersFkt1);
        dvd = Medium(MediumKindDvd, 1);
        other = Medium(MediumKindDvd, 2);
        kept = Recording(dvd, QStringLiteral("Metropolis"), 0, 600);
        AddStwToRecording(genres, genres->pool->FindOrAdd(QStringLiteral("Stummfilm")), kept->LfdNr);
        AddPersToRecording(people, people->pool->FindOrAdd(QStringLiteral("Fritz"), QStringLiteral("Lang")),
            kept->LfdNr, category->PersFkt1->LfdNr);
    }

    void TearDown() override
    {
        StwLinkHook = nullptr;
        PersLinkHook = nullptr;
        SetChangeShell(nullptr);
        SetChangeListener(ChangeListenerSlot::MediaWindow, nullptr);
        ClearSzenenList();
        ClearMusikList();
        OpenCatalogueFixture::TearDown();
    }

    // FailOn for a table of the catalogue named as the table layer names
    // it ("….DB").
    void FailOnTable(QString table, const char *operation)
    {
        if (table.endsWith(QLatin1String(".DB")))
            table.chop(3);
        FailOn(table, operation);
    }

    void StopFailing()
    {
        for (int i = 1; i <= triggers; ++i)
            db->connection().exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.\"fail_%1\"").arg(i));
    }

    // The rows of every table an action writes, to compare before and after.
    std::vector<int> AllRows()
    {
        std::vector<int> rows;
        for (const QString &table : { QStringLiteral("TVX2-Aufnahmen"), QStringLiteral("TVX2-AufnDateien"),
                 QStringLiteral("TVX2-Szenen"), QStringLiteral("TVX2-Musik"),
                 genres->links->Table()->tableName(), people->links->Table()->tableName() })
            rows.push_back(RowCount(table));
        return rows;
    }

    // A new recording of the DVD as the entry window hands it over: the
    // title, one scene, one music title and a keyword.
    TRecordingSave NewRecordingSave(const QString &title)
    {
        TAufnInfo *recording = NewAufnInfo(category);
        recording->Medium = dvd;
        ClearSzenenList();
        ClearMusikList();
        TSzeneInfo *scene = NewSzeneInfo(recording);
        scene->Beschreibung = QStringLiteral("Anfang");
        AddSzeneInfo(scene);
        TMusikInfo *music = NewMusikInfo(recording);
        music->Titel = QStringLiteral("Thema");
        AddMusikInfo(music);
        TRecordingSave save;
        save.recording = recording;
        save.values = *recording;
        save.values.Titel = title;
        save.values.TimeCode = 600;
        save.values.Laenge = 300;
        save.isNew = true;
        save.medium = dvd;
        save.links.push_back({ genres, nullptr, 0, { genres->pool->FindOrAdd(QStringLiteral("Krimi")) } });
        return save;
    }

    NoticeLog notices;
    TKategorie *category = nullptr;
    TStwInfo *genres = nullptr;
    TPersInfo *people = nullptr;
    TMediumInfo *dvd = nullptr;
    TMediumInfo *other = nullptr;
    TAufnInfo *kept = nullptr;
};

using Log = std::vector<std::string>;

// A failure in the last table the save reaches takes back the row, the
// scenes and the music written before it, and memory keeps the unsaved
// recording, its unsaved scene and music, and the lists as they were.
TEST_F(RecordingActionsTest, AFailedSaveOfANewRecordingLeavesEverythingAsItWas)
{
    for (const QString &table : { QStringLiteral("TVX2-Musik"), genres->links->Table()->tableName() }) {
        SCOPED_TRACE(table.toStdString());
        TRecordingSave save = NewRecordingSave(QStringLiteral("Scheitert"));
        const std::vector<int> rows = AllRows();
        const int listed = RecordingsByLfdNr().Count();
        notices.log.clear();
        FailOnTable(table, "INSERT");
        EXPECT_ANY_THROW(SaveRecordingWithLists(save));
        StopFailing();
        EXPECT_EQ(AllRows(), rows);
        EXPECT_EQ(save.recording->LfdNr, -1);
        EXPECT_TRUE(save.recording->Titel.isEmpty()) << "the recording keeps its old values";
        EXPECT_EQ(SzenenByNumber().Item<TSzeneInfo>(0)->LfdNr, -1);
        EXPECT_TRUE(SzenenByNumber().Item<TSzeneInfo>(0)->Geaendert);
        EXPECT_EQ(MusikByNumber().Item<TMusikInfo>(0)->LfdNr, -1);
        EXPECT_EQ(RecordingsByLfdNr().Count(), listed);
        EXPECT_EQ(dvd->AufnListe.Count(), 1);
        EXPECT_EQ(notices.log, Log()) << "nothing was saved, so nobody hears of it";

        // Once the table takes rows again, the same save stores everything.
        SaveRecordingWithLists(save);
        EXPECT_GT(save.recording->LfdNr, 0);
        EXPECT_EQ(dvd->AufnListe.Count(), 2);
        EXPECT_EQ(RowCount(QStringLiteral("TVX2-Szenen"), save.recording->LfdNr), 1);
        EXPECT_EQ(RowCount(QStringLiteral("TVX2-Musik"), save.recording->LfdNr), 1);
        EXPECT_EQ(StwTextsOfRecording(genres, save.recording->LfdNr), "Krimi");
        EXPECT_EQ(notices.log, Log({ "keyword link", "medium changed" }));
        DeleteRecording(save.recording);
    }
}

// A changed recording whose person links fail keeps its old title, links
// and category rows; the old category's links are not lost either.
TEST_F(RecordingActionsTest, AFailedSaveOfAChangedRecordingKeepsItsOldValuesAndLinks)
{
    LoadSzenenList(kept);
    LoadMusikList(kept);
    TRecordingSave save;
    save.recording = kept;
    save.values = *kept;
    save.values.Titel = QStringLiteral("Frau im Mond");
    save.medium = dvd;
    const int harbou = people->pool->FindOrAdd(QStringLiteral("Thea"), QStringLiteral("Harbou"));
    save.links.push_back({ genres, nullptr, 0, {} });
    save.links.push_back({ nullptr, people, category->PersFkt1->LfdNr, { harbou } });
    const std::vector<int> rows = AllRows();
    notices.log.clear();
    FailOnTable(people->links->Table()->tableName(), "INSERT");
    EXPECT_ANY_THROW(SaveRecordingWithLists(save));
    StopFailing();
    EXPECT_EQ(AllRows(), rows);
    EXPECT_EQ(kept->Titel, "Metropolis");
    EXPECT_EQ(StwTextsOfRecording(genres, kept->LfdNr), "Stummfilm");
    EXPECT_EQ(notices.log, Log());
    const int number = kept->LfdNr;
    Reopen();
    EXPECT_EQ(RecordingByLfdNr(number)->Titel, "Metropolis");
}

// The keywords of single scenes stay when the whole recording's keywords
// are rewritten, behind them in their order.
TEST_F(RecordingActionsTest, SavingTheWholeRecordingsKeywordsKeepsThoseOfItsScenes)
{
    const int scene = genres->pool->FindOrAdd(QStringLiteral("Verfolgung"));
    genres->links->Insert(kept->LfdNr, 7, 5, scene);
    const int drama = genres->pool->FindOrAdd(QStringLiteral("Drama"));
    TRecordingSave save;
    save.recording = kept;
    save.values = *kept;
    save.medium = dvd;
    save.links.push_back({ genres, nullptr, 0, { drama } });
    SaveRecordingWithLists(save);
    EXPECT_EQ(
        genres->links->LinksOf(kept->LfdNr), std::vector<PoolLinkEntry>({ { drama, 0 }, { scene, 7 } }));
}

// A failed copy leaves no row and no record, and tells nobody; so does a
// failed move and a failed assignment.
TEST_F(RecordingActionsTest, FailedCopiesMovesAndAssignmentsChangeNothingAndTellNobody)
{
    const QString keywordLinks = genres->links->Table()->tableName();
    const QString personLinks = people->links->Table()->tableName();
    const QString recordings = QStringLiteral("TVX2-Aufnahmen");
    struct Case
    {
        const char *name;
        QString table;
        const char *operation;
        std::function<void()> action;
    };
    const Case cases[] = {
        { "copy", keywordLinks, "INSERT", [&] { KopiereAufnahme(kept, other); } },
        { "copy with links", personLinks, "INSERT", [&] { CopyRecordingWithLinks(kept, other); } },
        { "copy all", personLinks, "INSERT", [&] { CopyAllRecordings(dvd, other); } },
        { "move", recordings, "UPDATE", [&] { MoveRecordingToMedium(dvd, other, kept); } },
        { "assign", recordings, "UPDATE", [&] { AssignRecordingToMedium(kept, other); } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> rows = AllRows();
        const int listed = RecordingsByLfdNr().Count();
        notices.log.clear();
        FailOnTable(c.table, c.operation);
        EXPECT_ANY_THROW(c.action());
        StopFailing();
        EXPECT_EQ(AllRows(), rows);
        EXPECT_EQ(RecordingsByLfdNr().Count(), listed);
        EXPECT_EQ(kept->Medium, dvd);
        EXPECT_EQ(dvd->AufnListe.Count(), 1);
        EXPECT_EQ(other->AufnListe.Count(), 0);
        EXPECT_EQ(notices.log, Log());
    }
}

// A deletion whose last step fails keeps the recording's links and rows,
// keeps it in memory, and no view hears of it; a medium's recordings go
// all or none.
TEST_F(RecordingActionsTest, AFailedDeletionKeepsTheRecordingItsLinksAndTellsNobody)
{
    Recording(dvd, QStringLiteral("Nosferatu"), 600, 600);
    LoadMusikList(kept);
    TMusikInfo *music = NewMusikInfo(kept);
    music->Titel = QStringLiteral("Ouvertüre");
    AddMusikInfo(music);
    SaveMusikList();
    const std::vector<int> rows = AllRows();
    const int listed = RecordingsByLfdNr().Count();
    const struct
    {
        const char *name;
        std::function<void()> action;
    } cases[] = {
        { "one", [&] { DeleteRecording(kept); } },
        { "on its medium", [&] { DeleteRecordingOnMedium(kept); } },
        { "all of the medium", [&] { DeleteRecordingsOfMedium(dvd); } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        notices.log.clear();
        // The links and rows are deleted before the music of the first
        // recording fails, which all of the medium's deletes last.
        FailOnTable(QStringLiteral("TVX2-Musik"), "DELETE");
        EXPECT_ANY_THROW(c.action());
        StopFailing();
        EXPECT_EQ(AllRows(), rows);
        EXPECT_EQ(RecordingsByLfdNr().Count(), listed);
        EXPECT_EQ(dvd->AufnListe.Count(), 2);
        EXPECT_EQ(StwTextsOfRecording(genres, kept->LfdNr), "Stummfilm");
        EXPECT_EQ(notices.log, Log());
    }

    DeleteRecordingsOfMedium(dvd);
    EXPECT_EQ(dvd->AufnListe.Count(), 0);
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-Aufnahmen")), 0);
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-Musik")), 0);
    EXPECT_EQ(notices.log.front(), "deleted Nosferatu") << "the last one first";
}

} // namespace

namespace {

// A recording dropped on a recording of another medium: the target goes only
// with a copy or move that succeeded, in its transaction.
TEST_F(RecordingActionsTest, ReplacingDeletesTheTargetOnlyTogetherWithTheCopyOrMove)
{
    TAufnInfo *target = Recording(other, QStringLiteral("Nosferatu"), 0, 900);
    const QString keywordLinks = genres->links->Table()->tableName();
    struct Case
    {
        const char *name;
        QString table;
        const char *operation;
        std::function<void()> action;
    };
    const Case cases[] = {
        { "copy", keywordLinks, "INSERT", [&] { KopiereAufnahme(kept, other, target); } },
        { "move", QStringLiteral("TVX2-Aufnahmen"), "UPDATE",
            [&] { VerschiebeAufnahme(kept, other, target); } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> rows = AllRows();
        notices.log.clear();
        FailOnTable(c.table, c.operation);
        EXPECT_ANY_THROW(c.action());
        StopFailing();
        EXPECT_EQ(AllRows(), rows);
        EXPECT_EQ(FindRecordingByLfdNr(target->LfdNr), target);
        EXPECT_EQ(other->AufnListe.Count(), 1);
        EXPECT_EQ(kept->Medium, dvd);
        EXPECT_EQ(kept->TimeCode, 0);
        EXPECT_EQ(notices.log, Log());
    }
}

TEST_F(RecordingActionsTest, ACopyReplacingTheLastRecordingStartsWhereTheOneBeforeItEnds)
{
    Recording(other, QStringLiteral("Nosferatu"), 0, 900);
    TAufnInfo *target = Recording(other, QStringLiteral("Faust"), 900, 300);
    const int targetNumber = target->LfdNr;
    const QString keywordLinks = genres->links->Table()->tableName();
    notices.log.clear();
    TAufnInfo *copy = KopiereAufnahme(kept, other, target);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(notices.Count("deleted Faust"), 1);
    EXPECT_EQ(notices.Count("added Metropolis"), 1);
    EXPECT_EQ(notices.log.back(), "medium changed");
    const int copyNumber = copy->LfdNr;
    Reopen();
    EXPECT_EQ(FindRecordingByLfdNr(targetNumber), nullptr);
    TAufnInfo *read = FindRecordingByLfdNr(copyNumber);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->TimeCode, 900);
    EXPECT_EQ(read->Medium->Nummer, 2);
    EXPECT_EQ(read->Medium->AufnListe.Count(), 2);
    // The source stays with its keyword; the copy has it too.
    EXPECT_EQ(RowCount(keywordLinks), 2);
}

// "Verschieben" puts the recording after the target's last one, so nothing
// overlaps even when the entry window that follows is cancelled; both media
// and the recording reach the views.
TEST_F(RecordingActionsTest, MovingPutsTheRecordingAfterTheTargetsLastAndTellsBothMedia)
{
    Recording(other, QStringLiteral("Nosferatu"), 0, 900);
    const int number = kept->LfdNr;
    notices.log.clear();
    notices.changedMedia.clear();
    VerschiebeAufnahme(kept, other);
    EXPECT_EQ(notices.Count("changed Metropolis"), 1);
    EXPECT_EQ(notices.changedMedia, std::set<int>({ 1, 2 }));
    EXPECT_EQ(kept->Medium, other);
    EXPECT_EQ(kept->TimeCode, 900);
    EXPECT_EQ(dvd->AufnListe.Count(), 0);
    EXPECT_EQ(other->AufnListe.Count(), 2);
    Reopen();
    TAufnInfo *read = FindRecordingByLfdNr(number);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Medium->Nummer, 2);
    EXPECT_EQ(read->TimeCode, 900);
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-Aufnahmen")), 2);
}

// Copies of all recordings onto a medium with recordings at the same
// positions: memory and the reopened catalogue list them in one order, each
// copy after the medium's own recording at its position.
TEST_F(RecordingActionsTest, CopiesAtTakenPositionsKeepOneOrderAfterReopening)
{
    Recording(dvd, QStringLiteral("Nosferatu"), 600, 600);
    Recording(other, QStringLiteral("Faust"), 0, 600);
    Recording(other, QStringLiteral("Tartuffe"), 600, 600);
    const auto titles = [](const TMediumInfo *medium) {
        QStringList list;
        for (int i = 0; i < medium->AufnListe.Count(); ++i)
            list.append(medium->AufnListe.Item<TAufnInfo>(i)->Titel);
        return list;
    };
    CopyAllRecordings(dvd, other);
    const QStringList shown = titles(other);
    EXPECT_EQ(shown, (QStringList { "Faust", "Metropolis", "Tartuffe", "Nosferatu" }));
    const int number = other->LfdNr;
    Reopen();
    EXPECT_EQ(titles(MediumByLfdNr(number)), shown);
}

TEST_F(RecordingActionsTest, EveryCopyIsAnnounced)
{
    Recording(dvd, QStringLiteral("Nosferatu"), 600, 600);
    notices.log.clear();
    KopiereAufnahme(kept, other);
    EXPECT_EQ(notices.Count("added Metropolis"), 1);
    EXPECT_EQ(notices.log.back(), "medium changed");
    notices.log.clear();
    CopyAllRecordings(dvd, other);
    EXPECT_EQ(notices.Count("added Metropolis"), 1);
    EXPECT_EQ(notices.Count("added Nosferatu"), 1);
    EXPECT_EQ(notices.log.back(), "medium changed");
}

} // namespace
