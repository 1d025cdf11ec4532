// The entry points of the model with the windows' parts stood in for, and
// the order in which the change hub tells the views.

#include "EntryFixture.h"

#include "TAufnOpt.h"
#include "TPersPool.h"
#include "TStwPool.h"

namespace {

class RecordingEntryTest : public EntryFixture
{
};

TEST_F(RecordingEntryTest, NewRecordingTellsTheViewsInOrder)
{
    TMediumInfo *cassette = MediumOfKind(MediumKindCassette);
    ASSERT_NE(cassette, nullptr);
    cassette->Titel = "K";
    double givenStart = -2, givenLength = -2;
    TRecordingEntryWindows windows;
    windows.addRecording = [&](TMediumInfo *medium, bool, double start, double length) {
        givenStart = start;
        givenLength = length;
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr) << "the hourglass shows while the window works";
        TAufnInfo *r = AddStored(medium, 1, MediumEndPosition(medium), 600, "Neu");
        // Drops what AddStored itself may have logged, leaving the notifications NewRecording
        // sends after the window returns.
        log.clear();
        return r;
    };
    SetRecordingEntryWindows(windows);

    TAufnInfo *recording = NewRecording(cassette, -1, -1, false);
    ASSERT_NE(recording, nullptr);
    EXPECT_EQ(givenStart, -1);
    EXPECT_EQ(givenLength, -1);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // A round goes to media, organizing and search in that order. The added recording comes first,
    // then the status line, then two rounds for the changed medium; comparing the joined text
    // makes a dropped, extra or reordered call fail.
    EXPECT_EQ(Joined(log),
        Joined({ "media added Neu", "organizing added Neu", "search added Neu", "status",
            "media medium changed K", "organizing medium changed K", "search medium changed K",
            "media medium changed K", "organizing medium changed K", "search medium changed K" }));
}

TEST_F(RecordingEntryTest, CancelledNewRecordingTellsNobodyAndWritesNothing)
{
    TMediumInfo *cassette = MediumOfKind(MediumKindCassette);
    const auto rows = RawTable("TVX2-Aufnahmen")->recordCount();
    TRecordingEntryWindows windows;
    windows.addRecording = [](TMediumInfo *, bool, double, double) -> TAufnInfo * { return nullptr; };
    SetRecordingEntryWindows(windows);
    EXPECT_EQ(NewRecording(cassette, 10, 20, true), nullptr);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(RawTable("TVX2-Aufnahmen")->recordCount(), rows);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Without an entry window nothing happens at all.
    ClearRecordingEntryWindows();
    EXPECT_EQ(NewRecording(cassette, -1, -1, false), nullptr);
    EXPECT_FALSE(EditRecording(cassette->AufnListe.Item<TAufnInfo>(0), false));
    TAufnInfo *shown = cassette->AufnListe.Item<TAufnInfo>(0);
    EXPECT_EQ(ShowRecordingInfo(shown), 0);
    EXPECT_TRUE(log.isEmpty());
}

// A new recording over a free LongPlay area splits it; a new free area
// leaves the others alone.
TEST_F(RecordingEntryTest, FreeLongPlayAreasAreSplitOnlyByOrdinaryRecordings)
{
    TMediumInfo *cassette = MediumOfKind(MediumKindCassette);
    // Covers 5000 to 7000; category 0 makes AddStored mark it as LongPlay.
    TAufnInfo *area = AddStored(cassette, 0, 5000, 2000, FreeLongPlayAreaTitle());
    int category = 0;
    double start = 0, length = 0;
    TRecordingEntryWindows windows;
    // Ignores the passed times and reads category, start and length from the test, which must
    // therefore be set before a call to NewRecording.
    windows.addRecording = [&](TMediumInfo *medium, bool, double, double) {
        return AddStored(medium, category, start, length, category ? "Mitten" : FreeLongPlayAreaTitle());
    };
    SetRecordingEntryWindows(windows);

    category = 0;
    start = 5500;
    length = 500;
    // The new area runs from 5500 to 6000, inside the old one, which keeps its start and length.
    ASSERT_NE(NewRecording(cassette, 5500, 500, true), nullptr);
    EXPECT_EQ(area->TimeCode, 5000);
    EXPECT_EQ(area->Laenge, 2000) << "a new free area does not touch the others";

    category = 1;
    start = 6000;
    length = 200;
    // 6000 to 6200 lies inside 5000 to 7000: 6000 - 5000 = 1000 remain in front and 7000 - 6200 =
    // 800 behind. The area added above ends at 6000 and so touches the recording without
    // overlapping it.
    TAufnInfo *middle = NewRecording(cassette, 6000, 200, false);
    ASSERT_NE(middle, nullptr);
    QList<QPair<double, double>> freeAreas;
    for (TAufnInfo *r : RecordingsOf(cassette))
        if (IsFreeLongPlayArea(r) && r->TimeCode >= 5000)
            freeAreas.append({ r->TimeCode, r->Laenge });
    // Looks for the two pieces rather than comparing the whole list, since the area from 5500 may
    // be in it as well.
    EXPECT_TRUE(freeAreas.contains(QPair<double, double>(5000, 1000))) << "the area in front of it";
    EXPECT_TRUE(freeAreas.contains(QPair<double, double>(6200, 800))) << "the area behind it";
}

TEST_F(RecordingEntryTest, EditRecordingTellsTheViewsAndTheQuickInfo)
{
    TAufnInfo *recording = MediumOfKind(MediumKindDvd)->AufnListe.Item<TAufnInfo>(0);
    recording->Titel = "Alt";
    bool save = true;
    bool copyFlag = false;
    TRecordingEntryWindows windows;
    windows.changeRecording = [&](TAufnInfo *, bool copy) {
        copyFlag = copy;
        return save;
    };
    windows.showRecordingQuickInfo = [&](TAufnInfo *r) { log.append("quick info " + r->Titel); };
    SetRecordingEntryWindows(windows);

    EXPECT_TRUE(EditRecording(recording, true));
    EXPECT_TRUE(copyFlag);
    // The quick info shares the log with the views, which pins it after them; the refused edit
    // below reaches neither.
    EXPECT_EQ(Joined(log),
        Joined({ "media changed Alt", "organizing changed Alt", "search changed Alt", "quick info Alt" }));
    log.clear();
    save = false;
    EXPECT_FALSE(EditRecording(recording, false));
    EXPECT_TRUE(log.isEmpty());
}

// Deleting: the quick-search hits lose the recording before any view hears
// of it; then the links, the row, the occupancy and the status line.
TEST_F(RecordingEntryTest, DeleteRecordingRemovesHitsLinksAndRowInOrder)
{
    TMediumInfo *cassette = MediumOfKind(MediumKindCassette);
    cassette->Titel = "K";
    TAufnInfo *recording = AddStored(cassette, 1, 8000, 100, "Weg");
    TAufnInfo *other = cassette->AufnListe.Item<TAufnInfo>(0);
    const int number = recording->LfdNr;
    TStwInfo *keywords = CategoryByNumber(1)->StwGrp1;
    TPersInfo *persons = CategoryByNumber(1)->PersGrp1;
    AddStwToRecording(keywords, keywords->pool->FindOrAdd("Krimi"), number);
    AddPersToRecording(
        persons, persons->pool->FindOrAdd("Heinz", "Rühmann"), number, CategoryByNumber(1)->PersFkt1->LfdNr);
    // Proves that the links exist first; otherwise the zero counts after the deletion would mean
    // nothing.
    ASSERT_EQ(CountRows("TVX2-Stw_L0001", "AufnNr", number), 1);
    ASSERT_EQ(CountRows("TVX2-Pers_L0001", "AufnNr", number), 1);
    // One hit of two must go, giving "hits 1" as the first log entry, while other stays.
    shell.hits = { other, recording };
    const int before = cassette->AufnListe.Count();
    log.clear();

    DeleteRecording(recording);
    EXPECT_EQ(Joined(log),
        Joined({ "hits 1", "media deleted Weg", "organizing deleted Weg", "search deleted Weg",
            // Deleting the row recomputes the occupancy, then the entry point
            // once more.
            "media medium changed K", "organizing medium changed K", "search medium changed K",
            "media medium changed K", "organizing medium changed K", "search medium changed K", "status" }));
    EXPECT_EQ(shell.hits, QList<TAufnInfo *>({ other }));
    EXPECT_EQ(CountRows("TVX2-Stw_L0001", "AufnNr", number), 0);
    EXPECT_EQ(CountRows("TVX2-Pers_L0001", "AufnNr", number), 0);
    EXPECT_EQ(CountRows("TVX2-Aufnahmen", "LfdNr", number), 0);
    EXPECT_EQ(FindRecordingByLfdNr(number), nullptr);
    EXPECT_EQ(cassette->AufnListe.Count(), before - 1);
}

// A recording never stored deletes no link rows (not even rows that carry
// its number -1) but still leaves the model and reaches the views.
TEST_F(RecordingEntryTest, DeleteNeverStoredRecordingTouchesNoLinks)
{
    TMediumInfo *dvd = MediumOfKind(MediumKindDvd);
    TAufnInfo *recording = NewAufnInfo(CategoryByNumber(1));
    recording->Medium = dvd;
    recording->Titel = "Entwurf";
    // EnterRecording and AttachRecordingToMedium run without SaveRecording, so the recording is in
    // the model while the table holds no row for it.
    EnterRecording(recording);
    AttachRecordingToMedium(recording, true);
    {
        // Plants a link row numbered -1 that a delete by number would catch; the inner block
        // releases the table handle before DeleteRecording runs.
        auto links = RawTable("TVX2-Stw_L0001");
        links->append();
        links->setValue(links->FieldIndex("AufnNr", true), -1);
        links->setValue(links->FieldIndex("ID", true), 1);
        links->post();
    }
    const int count = dvd->AufnListe.Count();
    DeleteRecording(recording);
    EXPECT_EQ(CountRows("TVX2-Stw_L0001", "AufnNr", -1), 1);
    EXPECT_EQ(dvd->AufnListe.Count(), count - 1);
    EXPECT_TRUE(log.contains("media deleted Entwurf"));
    EXPECT_TRUE(log.contains("search deleted Entwurf"));
}

TEST_F(RecordingEntryTest, ShowRecordingInfoReportsAChangeOnceMore)
{
    TMediumInfo *dvd = MediumOfKind(MediumKindDvd);
    TAufnInfo *first = dvd->AufnListe.Item<TAufnInfo>(0);
    TAufnInfo *second = dvd->AufnListe.Item<TAufnInfo>(1);
    first->Titel = "Eins";
    second->Titel = "Zwei";
    quint8 code = 0;
    TAufnInfo *lastShown = nullptr;
    TRecordingEntryWindows windows;
    // Plays the view: it moves the caller's pointer to the recording shown last and answers the
    // code set for the case.
    windows.runRecordingInfo = [&](TAufnInfo *&r) {
        r = lastShown;
        return code;
    };
    SetRecordingEntryWindows(windows);

    struct Case
    {
        quint8 code;
        TAufnInfo *shownLast;
        QStringList expected;
    };
    // Code 1 alone sends a change, and it names Zwei, the recording the view ended on, not Eins,
    // which was passed in; 0, 2 and 3 leave the log empty.
    const Case cases[] = {
        { 0, first, {} },
        { 1, second, { "media changed Zwei", "organizing changed Zwei", "search changed Zwei" } },
        { 2, second, {} },
        { 3, second, {} },
    };
    for (const Case &c : cases) {
        log.clear();
        code = c.code;
        lastShown = c.shownLast;
        // Starts at first in each case, so that ending on second proves the new pointer reaches
        // the caller, also for codes that notify nobody.
        TAufnInfo *variable = first;
        EXPECT_EQ(ShowRecordingInfo(variable), c.code);
        EXPECT_EQ(variable, c.shownLast) << "code " << int(c.code);
        EXPECT_EQ(Joined(log), Joined(c.expected)) << "code " << int(c.code);
    }
}

} // namespace
