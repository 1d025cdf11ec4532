// Every operation of the model that writes several tables, failed at each
// table it writes (a trigger refusing the k-th of them) and on a full disk
// (a file-size limit in a forked child): the failure reaches the caller in
// German, the tables and memory are as before, the file is as before once
// the catalogue is closed, and the same step tried again ends as a run
// without the failure.
#include "OpenCatalogueFixture.h"

#include "FullDisk.h"
#include "Kopie.h"
#include "LayoutEditing.h"
#include "LinkEditing.h"
#include "LookupCaches.h"
#include "LookupDeletion.h"
#include "MediumDeletion.h"
#include "ProjectEditing.h"
#include "RecordingEntry.h"
#include "RecordingSave.h"
#include "TLayoutInfo.h"
#include "TLookupClass.h"
#include "TMusikInfo.h"
#include "TPersPool.h"
#include "TProjektInfo.h"
#include "TSortList.h"
#include "TStandortInfo.h"
#include "TStwPool.h"
#include "TSzeneInfo.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int Regie = 1;
constexpr int Darsteller = 2;

// What the user reads of a failure: the message without the engine's detail.
std::string MessageOf(const std::exception &error);

// A catalogue with what every step below needs, built alike in each fresh
// database, so that numbers name the same things in every run.
class FailedOperationsTest : public OpenCatalogueFixture
{
public:
    void Arrange()
    {
        themen = AddStwCategory(QStringLiteral("Themen"));
        TKategorie *spielfilm = CategoryByNumber(1);
        spielfilm->StwGrp(0) = themen;
        SaveCategory(spielfilm);
        krimi = MakePoolRef(themen->number, themen->pool->FindOrAdd(QStringLiteral("Krimi")));
        liebe = MakePoolRef(themen->number, themen->pool->FindOrAdd(QStringLiteral("Liebe")));
        TPersInfo *actors = PersCategoryByNumber(1);
        hitchcock
            = MakePoolRef(1, actors->pool->FindOrAdd(QStringLiteral("Alfred"), QStringLiteral("Hitchcock")));
        kelly = MakePoolRef(1, actors->pool->FindOrAdd(QStringLiteral("Grace"), QStringLiteral("Kelly")));
        alt = SprachenLookup->Add(QStringLiteral("Altsprache"))->LfdNr;
        neu = SprachenLookup->Add(QStringLiteral("Neusprache"))->LfdNr;
        keller = AddStandort(QStringLiteral("Keller"))->LfdNr;
        archiv = StoreProjektFields(nullptr,
            { QStringLiteral("Archiv"), QStringLiteral("Arc"), 0, 0,
                {} })->LfdNr;
        TMediumInfo *first = Cassette(1, 240);
        first->Kassette()->TonSpur3 = SprachenLookup->ByNumber(alt);
        SaveMedium(first);
        TMediumInfo *second = Cassette(2, 240);
        m1 = first->LfdNr;
        m2 = second->LfdNr;
        TMediumInfo *empty = Cassette(3, 240);
        MoveMediumToStandort(empty, StandortByLfdNr(keller));
        QueueMediumForLabel(LabelLayoutsByName().Item<TLayoutInfo>(0)->LfdNr, empty->LfdNr);
        m3 = empty->LfdNr;
        TAufnInfo *f = Recording(first, QStringLiteral("Das Fenster zum Hof"), 0, 600, 0, 1);
        f->TonKanalB = SprachenLookup->ByNumber(alt);
        SaveRecording(f, false);
        film = f->LfdNr;
        serie = Recording(first, QStringLiteral("Vertigo"), 600, 600, 0, 1)->LfdNr;
        // At the same positions as the first medium's: a copy of all ties.
        Recording(second, QStringLiteral("Psycho"), 0, 600, 0, 1);
        Recording(second, QStringLiteral("Rebecca"), 600, 600, 0, 1);
        LinkKeyword(krimi, film, -2);
        LinkPerson(hitchcock, film, Regie, -2);
        LinkPerson(hitchcock, film, Darsteller, -2);
        LinkPerson(kelly, film, Darsteller, -2);
        LinkPerson(kelly, serie, Darsteller, -2);
    }

    // A new, empty catalogue in a folder of its own, arranged and opened
    // again, so that memory is what loading gives.
    void Fresh()
    {
        FreeCatalogue();
        CloseAllTables();
        db.reset();
        CreateAndOpen(temp.path() + QStringLiteral("/DB%1").arg(++fresh));
        OpenLayoutTables(QString(CatalogueTablePrefix));
        LoadCatalogue(false);
        triggers = 0;
        Arrange();
        Reopen();
    }

    // Closes and loads the catalogue, as opening it again does.
    void Reopen()
    {
        FreeCatalogue();
        CloseAllTables();
        OpenLayoutTables(QString(CatalogueTablePrefix));
        LoadCatalogue(false);
        themen = krimi ? StwCategoryByNumber(PoolRefCategory(krimi)) : nullptr;
    }

    // Every row of every table, as the file holds it.
    QStringList Dump()
    {
        QStringList rows;
        engine::sqlite::Statement tables(db->connection(),
            QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT GLOB "
                           "'tvx_*' ORDER BY name"));
        QStringList names;
        while (tables.step()) {
            const std::string_view name = tables.columnBytes(0);
            names.append(QString::fromUtf8(name.data(), qsizetype(name.size())));
        }
        tables.reset();
        for (const QString &name : names) {
            engine::sqlite::Statement select(
                db->connection(), QStringLiteral("SELECT * FROM main.%1").arg(engine::sqlite::quoted(name)));
            while (select.step()) {
                QString row = name + QLatin1Char(':');
                for (int i = 0; i < select.columnCount(); ++i) {
                    const std::string_view bytes = select.columnBytes(i);
                    row += QLatin1Char('|')
                        + QString::fromLatin1(QByteArray(bytes.data(), qsizetype(bytes.size())).toHex());
                }
                // Pictures and the like, by their hash: a difference shows all the same.
                if (row.size() > 160)
                    row = row.left(80) + QLatin1Char('#')
                        + QString::fromLatin1(
                            QCryptographicHash::hash(row.toUtf8(), QCryptographicHash::Sha1).toHex());
                rows.append(row);
            }
        }
        return rows;
    }

    // What the views show of the loaded catalogue.
    QStringList Memory()
    {
        QStringList lines;
        const TSortList &media = MediaInNumberOrder();
        for (int i = 0; i < media.Count(); ++i) {
            const TMediumInfo *m = media.Item<TMediumInfo>(i);
            QString line
                = QStringLiteral("M %1 %2 [%3] S%4 P%5 T%6:")
                      .arg(m->LfdNr)
                      .arg(m->Nummer)
                      .arg(m->Titel)
                      .arg(m->Standort ? m->Standort->LfdNr : -2)
                      .arg(m->Projekt ? m->Projekt->LfdNr : -2)
                      .arg(m->Kassette() && m->Kassette()->TonSpur3 ? m->Kassette()->TonSpur3->LfdNr : -2);
            for (int k = 0; k < m->AufnListe.Count(); ++k)
                line += QStringLiteral(" %1").arg(m->AufnListe.Item<TAufnInfo>(k)->LfdNr);
            lines.append(line);
        }
        // In number order: the title list leaves the order of equal titles open.
        const TSortList &titles = RecordingsByLfdNr();
        TPersInfo *actors = PersCategoryByNumber(1);
        for (int i = 0; i < titles.Count(); ++i) {
            const TAufnInfo *r = titles.Item<TAufnInfo>(i);
            QString line = QStringLiteral("R %1 [%2] M%3 %4 %5 %6 L%7 [%8]")
                               .arg(r->LfdNr)
                               .arg(r->Titel)
                               .arg(r->Medium ? r->Medium->LfdNr : -2)
                               .arg(r->Index)
                               .arg(r->TimeCode)
                               .arg(r->Laenge)
                               .arg(r->TonKanalB ? r->TonKanalB->LfdNr : -2)
                               .arg(r->Kommentar);
            for (int fkt : { Regie, Darsteller }) {
                line += QStringLiteral(" F%1:").arg(fkt);
                for (const PoolLinkEntry &link : actors->links->LinksOf(r->LfdNr, fkt))
                    line += actors->pool->NameOf(link.entry, true) + QLatin1Char(';');
            }
            if (themen)
                line += QStringLiteral(" K:") + StwTextsOfRecording(themen, r->LfdNr);
            lines.append(line);
        }
        for (const TPoolRef person : { hitchcock, kelly })
            lines.append(QStringLiteral("P %1 [%2] %3")
                             .arg(person)
                             .arg(actors->pool->NameOf(PoolRefEntry(person), true))
                             .arg(PersRefUseCount(person)));
        if (themen)
            lines.append(QStringLiteral("K [%1] [%2]")
                             .arg(themen->pool->TextOf(PoolRefEntry(krimi)),
                                 themen->pool->TextOf(PoolRefEntry(liebe))));
        for (int i = 0; i < SprachenLookup->Count(); ++i)
            lines.append(QStringLiteral("S %1 %2")
                             .arg(SprachenLookup->Items(i)->LfdNr)
                             .arg(SprachenLookup->Items(i)->Name));
        if (TStandortInfo *s = StandortByLfdNr(keller))
            lines.append(QStringLiteral("O %1 %2").arg(s->Name).arg(s->Medien.Count()));
        if (TProjektInfo *p = ProjektByLfdNr(archiv))
            lines.append(QStringLiteral("J %1 %2 %3 %4")
                             .arg(p->Bezeichnung, p->Kuerzel, p->Kommentar)
                             .arg(p->Medien.Count()));
        const TSortList &layouts = LabelLayoutsByName();
        for (int i = 0; i < layouts.Count(); ++i)
            lines.append(QStringLiteral("E %1").arg(layouts.Item<TLayoutInfo>(i)->Name));
        return lines;
    }

    // Triggers on every table that refuse the k-th table the step writes,
    // each kind of write (insert, update, delete) counted on its own, so
    // that an update after a delete in one table fails too; they also count
    // what was written.
    void RefuseTable(int k)
    {
        db->connection().exec("CREATE TEMP TABLE IF NOT EXISTS written (name TEXT PRIMARY KEY)");
        db->connection().exec("DELETE FROM temp.written");
        QStringList names;
        {
            engine::sqlite::Statement tables(db->connection(),
                QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT GLOB "
                               "'sqlite_*' AND name NOT GLOB 'tvx_*'"));
            while (tables.step()) {
                const std::string_view name = tables.columnBytes(0);
                names.append(QString::fromUtf8(name.data(), qsizetype(name.size())));
            }
        }
        int n = 0;
        for (const QString &name : names) {
            for (const char *operation : { "INSERT", "UPDATE", "DELETE" }) {
                QString literal = name;
                literal.replace(QLatin1Char('\''), QStringLiteral("''"));
                db->connection().exec(
                    QStringLiteral("CREATE TEMP TRIGGER \"refuse_%1\" BEFORE %2 ON main.%3 BEGIN "
                                   "INSERT OR IGNORE INTO written VALUES ('%4 %2'); "
                                   "SELECT RAISE(ABORT, 'refused') WHERE (SELECT count(*) FROM "
                                   "written) >= %5; END")
                        .arg(++n)
                        .arg(QLatin1String(operation), engine::sqlite::quoted(name), literal)
                        .arg(k));
            }
        }
        refusing = n;
    }

    // Puts every cursor's statements at rest (rolling back an empty
    // transaction does), so that this process holds no lock on the file
    // that a forked child would then wait for.
    void RestStatements()
    {
        db->begin();
        db->rollback();
    }

    // Runs the step's work in a child whose files may not grow past limit;
    // the child then closes everything, so that the file is what the
    // failure left.
    testsupport::FullDiskRun RunStepOnFullDisk(rlim_t limit, const std::function<std::string()> &work)
    {
        RestStatements();
        return testsupport::RunOnFullDisk(limit, work, [this] {
            FreeCatalogue();
            CloseAllTables();
            return std::string();
        });
    }

    // A failed step's message, and whether it left the tables or memory
    // otherwise than they were.
    std::string FailureReport(const std::exception &error, const QStringList &rows, const QStringList &memory)
    {
        std::string report = MessageOf(error);
        if (Dump() != rows)
            report += " (tables changed)";
        if (Memory() != memory)
            report += " (memory changed)";
        return report;
    }

    static constexpr std::string_view FullDiskText
        = "kann nicht geschrieben werden: der Datenträger ist voll.";

    // The tables written since RefuseTable, and the triggers gone.
    int StopRefusing()
    {
        for (int i = 1; i <= refusing; ++i)
            db->connection().exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.\"refuse_%1\"").arg(i));
        refusing = 0;
        engine::sqlite::Statement count(
            db->connection(), QStringLiteral("SELECT count(*) FROM temp.written"));
        const int n = count.step() ? int(count.columnInt(0)) : 0;
        return n;
    }

    TStwInfo *themen = nullptr;
    TPoolRef krimi = 0, liebe = 0, hitchcock = 0, kelly = 0;
    int alt = 0, neu = 0, keller = 0, archiv = 0, m1 = 0, m2 = 0, m3 = 0, film = 0, serie = 0;
    int fresh = 0;
    int refusing = 0;
};

// The cause's detail as well, for a failure the test did not expect.
std::string Detail(const std::exception &error)
{
    if (const auto *engineError = dynamic_cast<const engine::EngineError *>(&error))
        return engineError->detail().toStdString();
    return {};
}

// The lines only one of the two holds, marked "-" (only before) and "+".
QStringList Difference(const QStringList &before, const QStringList &after)
{
    QStringList lines;
    for (const QString &line : before) {
        if (!after.contains(line))
            lines.append(QStringLiteral("- ") + line);
    }
    for (const QString &line : after) {
        if (!before.contains(line))
            lines.append(QStringLiteral("+ ") + line);
    }
    if (lines.isEmpty() && before != after)
        lines.append(QStringLiteral("(the same lines in another order)"));
    return lines;
}

struct Step
{
    const char *name;
    std::function<void(FailedOperationsTest &)> run;
};

void PrintTo(const Step &step, std::ostream *os)
{
    *os << step.name;
}

std::string MessageOf(const std::exception &error)
{
    if (const auto *database = dynamic_cast<const engine::DatabaseError *>(&error))
        return database->message().toStdString();
    if (const auto *own = dynamic_cast<const Exception *>(&error))
        return own->message().toStdString();
    return error.what();
}

TRecordingSave FilmSave(FailedOperationsTest &f)
{
    TAufnInfo *r = RecordingByLfdNr(f.film);
    TRecordingSave save;
    save.recording = r;
    save.values = *r;
    save.values.Titel = QStringLiteral("Das Fenster zum Garten");
    save.values.Kommentar = QStringLiteral("neu");
    save.medium = r->Medium;
    save.links.push_back({ f.themen, nullptr, 0, { PoolRefEntry(f.liebe), PoolRefEntry(f.krimi) } });
    save.links.push_back({ nullptr, PersCategoryByNumber(1), Darsteller, { PoolRefEntry(f.kelly) } });
    return save;
}

const Step steps[] = {
    { "merge a person", [](FailedOperationsTest &f) { MergePerson(f.kelly, f.hitchcock); } },
    { "delete a person", [](FailedOperationsTest &f) { DeletePerson(f.kelly); } },
    { "delete a keyword", [](FailedOperationsTest &f) { DeleteKeyword(f.krimi); } },
    { "change a person's function",
        [](FailedOperationsTest &f) { ChangePersonFunction(f.kelly, f.film, Darsteller, Regie); } },
    { "move a person", [](FailedOperationsTest &f) { MovePerson(f.kelly, f.film, Darsteller, -1); } },
    { "delete a language, re-pointing its uses",
        [](FailedOperationsTest &f) {
            DeleteSpracheEntry(SprachenLookup->ByNumber(f.alt), SprachenLookup->ByNumber(f.neu));
        } },
    { "move media to a location",
        [](FailedOperationsTest &f) {
            MoveMediaToStandort({ MediumByLfdNr(f.m1), MediumByLfdNr(f.m2) }, StandortByLfdNr(f.keller));
        } },
    { "move media to a project",
        [](FailedOperationsTest &f) {
            MoveMediaToProjekt({ MediumByLfdNr(f.m1), MediumByLfdNr(f.m2) }, ProjektByLfdNr(f.archiv));
        } },
    { "move a recording",
        [](FailedOperationsTest &f) { VerschiebeAufnahme(RecordingByLfdNr(f.serie), MediumByLfdNr(f.m2)); } },
    { "copy a recording",
        [](FailedOperationsTest &f) { KopiereAufnahme(RecordingByLfdNr(f.film), MediumByLfdNr(f.m2)); } },
    { "copy all recordings",
        [](FailedOperationsTest &f) { CopyAllRecordings(MediumByLfdNr(f.m1), MediumByLfdNr(f.m2)); } },
    // Deleting a medium with its recordings: the recordings go first, then,
    // asked again, the medium.
    { "delete the recordings of a medium",
        [](FailedOperationsTest &f) { DeleteRecordingsOfMedium(MediumByLfdNr(f.m1)); } },
    { "delete a medium",
        [](FailedOperationsTest &f) {
            TMediumInfo *medium = MediumByLfdNr(f.m3);
            DeleteMedium(medium);
        } },
    { "save a recording with its lists",
        [](FailedOperationsTest &f) { SaveRecordingWithLists(FilmSave(f)); } },
    { "save a medium",
        [](FailedOperationsTest &f) {
            // The medium window's values, taken back when the save fails.
            TMediumInfo *medium = MediumByLfdNr(f.m1);
            const QString title = medium->Titel;
            TLookupInfo *track = medium->Kassette()->TonSpur3;
            medium->Titel = QStringLiteral("Umbenannt");
            medium->Kassette()->TonSpur3 = SprachenLookup->ByNumber(f.neu);
            try {
                SaveMedium(medium);
            } catch (...) {
                medium->Titel = title;
                medium->Kassette()->TonSpur3 = track;
                throw;
            }
        } },
    { "save a recording",
        [](FailedOperationsTest &f) {
            TAufnInfo *r = RecordingByLfdNr(f.film);
            const QString before = r->Kommentar;
            r->Kommentar = QStringLiteral("geändert");
            try {
                SaveRecording(r, false);
            } catch (...) {
                r->Kommentar = before;
                throw;
            }
        } },
    { "store a layout",
        [](FailedOperationsTest &) {
            LoadLabelLayout(LabelLayoutsByName().Item<TLayoutInfo>(0)->LfdNr);
            TLayoutValues values = LoadedLayoutValues(false);
            values.Name = QStringLiteral("Neues Etikett");
            StoreLayout(false, values, true);
        } },
    { "store a project",
        [](FailedOperationsTest &f) {
            StoreProjektFields(ProjektByLfdNr(f.archiv),
                { QStringLiteral("Archiv alt"), QStringLiteral("Alt"), 0, 0, QStringLiteral("Kommentar") });
        } },
};

class FailedOperationCases : public FailedOperationsTest, public ::testing::WithParamInterface<Step>
{
};

std::string StepName(const ::testing::TestParamInfo<Step> &info)
{
    std::string name;
    bool upper = true;
    for (const char *c = info.param.name; *c; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) {
            name += upper ? char(std::toupper(static_cast<unsigned char>(*c))) : *c;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

} // namespace

TEST_P(FailedOperationCases, ARefusalAtAnyTableChangesNothingAndTheRetryCompletes)
{
    const Step &step = GetParam();
    // The run without a failure, and the tables it writes.
    Fresh();
    try {
        RefuseTable(1000);
        step.run(*this);
    } catch (const std::exception &error) {
        FAIL() << MessageOf(error) << " " << Detail(error);
    }
    const int written = StopRefusing();
    ASSERT_GT(written, 0);
    const QStringList filed = Dump();
    const QStringList shown = Memory();
    Reopen();
    EXPECT_EQ(Difference(shown, Memory()), QStringList())
        << "memory and the file hold the same after the step";

    for (int k = 1; k <= written; ++k) {
        SCOPED_TRACE(k);
        Fresh();
        const QStringList rows = Dump();
        const QStringList memory = Memory();
        RefuseTable(k);
        try {
            step.run(*this);
            ADD_FAILURE() << "the refused step passed";
        } catch (const std::exception &error) {
            const std::string message = MessageOf(error);
            EXPECT_NE(message.find("die Datenbank hat die Änderung abgewiesen."), std::string::npos)
                << message << " " << Detail(error);
        }
        StopRefusing();
        EXPECT_EQ(Difference(rows, Dump()), QStringList());
        EXPECT_EQ(Difference(memory, Memory()), QStringList());
        Reopen();
        EXPECT_EQ(Difference(rows, Dump()), QStringList()) << "closing wrote what was refused";
        EXPECT_EQ(Difference(memory, Memory()), QStringList());
        step.run(*this);
        EXPECT_EQ(Difference(filed, Dump()), QStringList());
        EXPECT_EQ(Difference(shown, Memory()), QStringList());
    }
}

TEST_P(FailedOperationCases, AFullDiskChangesNothingAndTheRetryCompletes)
{
    const Step &step = GetParam();
    Fresh();
    step.run(*this);
    const QStringList filed = Dump();
    const QStringList shown = Memory();

    Fresh();
    const QStringList rows = Dump();
    const QStringList memory = Memory();
    const testsupport::FullDiskRun run = RunStepOnFullDisk(0, [&]() -> std::string {
        try {
            step.run(*this);
            return "no failure";
        } catch (const std::exception &error) {
            return FailureReport(error, rows, memory);
        }
    });
    EXPECT_TRUE(run.ended);
    EXPECT_TRUE(run.report.size() > FullDiskText.size() && run.report.ends_with(FullDiskText)) << run.report;
    Reopen();
    EXPECT_EQ(Difference(rows, Dump()), QStringList()) << "closing wrote what the full disk refused";
    EXPECT_EQ(Difference(memory, Memory()), QStringList());
    step.run(*this);
    EXPECT_EQ(Difference(filed, Dump()), QStringList());
    EXPECT_EQ(Difference(shown, Memory()), QStringList());
}

// A file that may not grow (a disk that fills up while the journal still
// fits): the step that needs a new page fails at its commit, when SQLite may
// already have rolled the transaction back on its own; one that needs none
// goes through. Either way the tables, memory and the file agree with one of
// the two runs.
TEST_P(FailedOperationCases, AFileThatCannotGrowFailsWholeOrNotAtAll)
{
    const Step &step = GetParam();
    Fresh();
    step.run(*this);
    const QStringList filed = Dump();
    const QStringList shown = Memory();

    Fresh();
    const QStringList rows = Dump();
    const QStringList memory = Memory();
    const auto size = rlim_t(QFileInfo(engine::Database::catalogueFile(folder)).size());
    const testsupport::FullDiskRun run = RunStepOnFullDisk(size, [&]() -> std::string {
        try {
            step.run(*this);
            if (Dump() != filed)
                return "passed, tables unlike a run without the limit";
            if (Memory() != shown)
                return "passed, memory unlike a run without the limit";
            return "passed";
        } catch (const std::exception &error) {
            return FailureReport(error, rows, memory);
        }
    });
    EXPECT_TRUE(run.ended);
    Reopen();
    if (run.report == "passed") {
        EXPECT_EQ(Difference(filed, Dump()), QStringList());
        EXPECT_EQ(Difference(shown, Memory()), QStringList());
        return;
    }
    EXPECT_TRUE(run.report.size() > FullDiskText.size() && run.report.ends_with(FullDiskText)) << run.report;
    EXPECT_EQ(Difference(rows, Dump()), QStringList());
    EXPECT_EQ(Difference(memory, Memory()), QStringList());
    step.run(*this);
    EXPECT_EQ(Difference(filed, Dump()), QStringList());
    EXPECT_EQ(Difference(shown, Memory()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Steps, FailedOperationCases, ::testing::ValuesIn(steps), StepName);

// What the user reads when a save fails for want of room or for a file that
// cannot be written: each cause in its own words.
TEST_F(FailedOperationsTest, AFullDiskAndAReadOnlyCatalogueSayWhy)
{
    Fresh();
    const auto rename = [this] {
        TMediumInfo *medium = MediumByLfdNr(m1);
        medium->Titel = QStringLiteral("Umbenannt");
        SaveMedium(medium);
    };
    RestStatements();
    const testsupport::FullDiskRun run = testsupport::RunOnFullDisk(0, [&]() -> std::string {
        try {
            rename();
            return "no failure";
        } catch (const std::exception &error) {
            return MessageOf(error);
        }
    });
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(
        run.report, "Tabelle \"TVX2-Medien.DB\" kann nicht geschrieben werden: der Datenträger ist voll.");

    FreeCatalogue();
    CloseAllTables();
    db.reset();
    ASSERT_TRUE(
        QFile::setPermissions(engine::Database::catalogueFile(folder), QFile::ReadOwner | QFile::ReadGroup));
    db = engine::Database::open(folder);
    ASSERT_TRUE(db->isReadOnly());
    OpenLayoutTables(QString(CatalogueTablePrefix));
    LoadCatalogue(false);
    try {
        rename();
        ADD_FAILURE() << "a read-only catalogue was written";
    } catch (const std::exception &error) {
        EXPECT_EQ(MessageOf(error),
            "Tabelle \"TVX2-Medien.DB\" kann nicht geändert werden: die Datei ist schreibgeschützt.");
    }
}
