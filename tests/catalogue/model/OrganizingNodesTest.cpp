// What the organizing window's place trees are made of, without widgets:
// node texts, the has-children flags by the model's lists, the drop table,
// and the moves of many media at once.
#include "OpenCatalogueFixture.h"

#include "ChangeHub.h"
#include "MediumDeletion.h"
#include "OrganizingNodes.h"
#include "RecordingEntry.h"
#include "TAufnInfo.h"
#include "TProjektInfo.h"
#include "TSortList.h"
#include "TStandortInfo.h"

#include <functional>

namespace {

// Notes the number of each medium reported as changed, in order of arrival, so a test can check
// both who was announced and that nothing was.
class MediumLog : public TChangeListener
{
public:
    void MediumChanged(TMediumInfo *medium) override { changed.append(medium->Nummer); }
    QList<int> changed;
};

// Two locations and a project beside the default location: the folder 1
// and the cassette 2 stand in the cellar, the DVD 3 on the shelf; the
// cassette and the DVD belong to "Urlaub".
class OrganizingNodesTest : public OpenCatalogueFixture
{
protected:
    void SetUp() override
    {
        OpenCatalogueFixture::SetUp();
        // Listening starts before the objects are made, so the setup's own changes may land in the
        // log; it is emptied at the end.
        SetChangeListener(ChangeListenerSlot::OrganizingWindow, &log);
        keller = AddStandort(QStringLiteral("Keller"));
        regal = AddStandort(QStringLiteral("Regal"));
        urlaub = AddProjekt(QStringLiteral("Urlaub"));
        folder = Medium(MediumKindInternal, 1);
        cassette = Cassette(2, 240);
        dvd = Medium(MediumKindDvd, 3);
        // Puts the internal medium in the cellar directly. The test of the moves needs this start,
        // since MoveMediaToStandort would send it to the pseudo location instead.
        SetMediumStandort(folder, keller);
        SetMediumStandort(cassette, keller);
        SetMediumStandort(dvd, regal);
        SetMediumProjekt(cassette, urlaub);
        SetMediumProjekt(dvd, urlaub);
        // The three entries fill the cassette without gaps, in seconds: 0 to 600, the free area
        // 600 to 1800, then 1800 to 2400.
        first = Recording(cassette, QStringLiteral("Der Hafen"), 0, 600);
        area = Area(cassette, 600, 1200);
        second = Recording(cassette, QStringLiteral("Nachtzug"), 1800, 600);
        onDvd = Recording(dvd, QStringLiteral("Metropolis"), 0, 600);
        log.changed.clear();
    }

    void TearDown() override
    {
        // The log is a member of this fixture, so it is unhooked before the catalogue is freed and
        // before the log itself is destroyed.
        SetChangeListener(ChangeListenerSlot::OrganizingWindow, nullptr);
        OpenCatalogueFixture::TearDown();
    }

    // A node is a level and a record number: 0 for a place, 1 for a medium, 2 for a recording. The
    // pointer must be null or a TStandortInfo, because the cast is unchecked; project nodes are
    // therefore written out by hand. Null gives number 0.
    static TOrgNode Place(const void *place)
    {
        return { 0, place == nullptr ? 0 : static_cast<const TStandortInfo *>(place)->LfdNr };
    }
    static TOrgNode Node(const TMediumInfo *medium) { return { 1, medium->LfdNr }; }
    static TOrgNode Node(const TAufnInfo *recording) { return { 2, recording->LfdNr }; }

    MediumLog log;
    TStandortInfo *keller = nullptr;
    TStandortInfo *regal = nullptr;
    TProjektInfo *urlaub = nullptr;
    // Hides the base fixture's folder path of the same name; the base methods still use their own
    // string.
    TMediumInfo *folder = nullptr;
    TMediumInfo *cassette = nullptr;
    TMediumInfo *dvd = nullptr;
    TAufnInfo *first = nullptr;
    TAufnInfo *area = nullptr;
    TAufnInfo *second = nullptr;
    TAufnInfo *onDvd = nullptr;
};

// Nodes hold numbers instead of pointers, so a node can outlive its object. The test checks texts
// and flags while the objects exist, then deletes a recording and expects its node to lead
// nowhere.
TEST_F(OrganizingNodesTest, NodesNameTheirObjectsAndFindNothingOnceTheyAreGone)
{
    const TOrgNode project { 0, urlaub->LfdNr };
    EXPECT_EQ(PlaceNodeText(TPlaceTree::Locations, Place(keller)), "Keller");
    EXPECT_EQ(PlaceNodeText(TPlaceTree::Projects, project), "Urlaub");
    // Number 0 is a real node in the project tree, the one for media without a project.
    EXPECT_EQ(PlaceNodeText(TPlaceTree::Projects, { 0, 0 }), "(Ohne Projekt)");
    EXPECT_EQ(MediumNodeText(cassette), MediumSummaryText(cassette));
    // The running number on the medium, two places wide.
    EXPECT_EQ(
        RecordingNodeText(second), " " + QString::number(second->LaufNr) + ": " + RecordingListText(second));

    EXPECT_TRUE(ListedInTrees(first));
    EXPECT_FALSE(ListedInTrees(area));
    EXPECT_TRUE(PlaceHasMedia(TPlaceTree::Locations, Place(keller)));
    EXPECT_TRUE(PlaceHasMedia(TPlaceTree::Projects, project));
    EXPECT_TRUE(MediumHasListedRecordings(cassette));

    // A medium whose only recording is a free LongPlay area lists nothing.
    TMediumInfo *empty = Cassette(4, 240);
    Area(empty, 0, 600);
    EXPECT_FALSE(MediumHasListedRecordings(empty));

    // The node is built before the deletion, as its number is read from the recording itself.
    const TOrgNode gone = Node(onDvd);
    DeleteRecording(onDvd);
    EXPECT_EQ(NodeRecording(gone), nullptr);
    EXPECT_FALSE(AcceptsPlaceDrop(TPlaceTree::Locations, gone, Node(cassette)));
    // The DVD held only this recording, so its has-children flag must fall with it.
    EXPECT_FALSE(MediumHasListedRecordings(dvd));
}

TEST_F(OrganizingNodesTest, TheDropTableAcceptsMergesMovesAndCopiesOnly)
{
    // A second recording on the DVD, so that a drop between two recordings of one medium can be
    // tried there as well.
    TAufnInfo *thirdOnDvd = Recording(dvd, QStringLiteral("Nosferatu"), 600, 600);
    const TOrgNode project { 0, urlaub->LfdNr };
    const TOrgNode noProject { 0, 0 };
    struct Case
    {
        const char *name;
        TPlaceTree tree;
        TOrgNode dragged;
        TOrgNode target;
        bool accepted;
    };
    // For a drop on a recording, the target's medium decides: "Der Hafen" from the cassette is
    // accepted on "Metropolis" on the DVD, but not on "Nachtzug", which shares its cassette. The
    // internal medium is refused by a location yet accepted by a project. A default TOrgNode means
    // no node at all, unlike { 0, 0 }, which is a valid target among the projects.
    const Case cases[] = {
        { "location on another", TPlaceTree::Locations, Place(keller), Place(regal), true },
        { "location on itself", TPlaceTree::Locations, Place(keller), Place(keller), false },
        { "location on a medium", TPlaceTree::Locations, Place(keller), Node(dvd), false },
        { "location on a recording", TPlaceTree::Locations, Place(keller), Node(first), false },
        { "medium on another location", TPlaceTree::Locations, Node(cassette), Place(regal), true },
        { "medium on its own location", TPlaceTree::Locations, Node(cassette), Place(keller), false },
        { "medium on a medium", TPlaceTree::Locations, Node(cassette), Node(dvd), false },
        { "medium on a recording", TPlaceTree::Locations, Node(cassette), Node(onDvd), false },
        { "internal medium on a location", TPlaceTree::Locations, Node(folder), Place(regal), false },
        { "internal medium on a project", TPlaceTree::Projects, Node(folder), project, true },
        { "recording on another medium", TPlaceTree::Locations, Node(first), Node(dvd), true },
        { "recording on its own medium", TPlaceTree::Locations, Node(first), Node(cassette), false },
        { "recording on one of another medium", TPlaceTree::Locations, Node(first), Node(onDvd), true },
        { "recording on one of its medium", TPlaceTree::Locations, Node(first), Node(second), false },
        { "recording on a location", TPlaceTree::Locations, Node(first), Place(regal), false },
        { "recording on itself", TPlaceTree::Locations, Node(onDvd), Node(onDvd), false },
        { "recordings of one medium", TPlaceTree::Locations, Node(onDvd), Node(thirdOnDvd), false },
        { "project on another", TPlaceTree::Projects, project, noProject, true },
        { "medium on another project", TPlaceTree::Projects, Node(dvd), { 0, 0 }, true },
        { "medium on its own project", TPlaceTree::Projects, Node(cassette), project, false },
        { "nothing dragged", TPlaceTree::Locations, TOrgNode(), Place(regal), false },
        { "nothing under the mouse", TPlaceTree::Locations, Node(first), TOrgNode(), false },
        { "a location that is no more", TPlaceTree::Locations, { 0, 999 }, Place(regal), false },
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the name tells
    // which row it was.
    for (const Case &c : cases)
        EXPECT_EQ(AcceptsPlaceDrop(c.tree, c.dragged, c.target), c.accepted) << c.name;
}

// Checks a move of several media in three ways: the lists in memory, the listener's log, and the
// tables after reopening.
TEST_F(OrganizingNodesTest, ManyMediaMoveInOneTransactionAndInternalMediaGoToTheirPseudoLocation)
{
    // The folder of an internal data carrier, left in the cellar by an older
    // catalogue, goes where every folder stands.
    MoveMediaToStandort({ folder, cassette }, regal);
    EXPECT_EQ(folder->Standort, StandortInternesMedium());
    EXPECT_EQ(cassette->Standort, regal);
    // Both media have left the cellar, but only the cassette joined the DVD on the shelf, which
    // makes two there.
    EXPECT_EQ(keller->Medien.Count(), 0);
    EXPECT_EQ(regal->Medien.Count(), 2);
    EXPECT_EQ(log.changed, QList<int>({ 1, 2 }));

    // A failure on the second row moves none of them and tells nobody.
    TMediumInfo *more = Cassette(5, 240);
    // Emptied again so that neither the first move nor the new cassette can hide a message from
    // the failing one.
    log.changed.clear();
    // The trigger fires only for the new cassette's row. The DVD comes first in the list and its
    // update is allowed, so the test shows that a write already done is taken back.
    db->connection().exec(
        QStringLiteral("CREATE TEMP TRIGGER fail_second BEFORE UPDATE ON main.\"TVX2-Medien\" "
                       "WHEN NEW.LfdNr = %1 BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
            .arg(more->LfdNr));
    const TStandortInfo *before = more->Standort;
    EXPECT_ANY_THROW(MoveMediaToStandort({ dvd, more }, keller));
    // Has to go before the project move below, which updates the same row.
    db->connection().exec(QStringLiteral("DROP TRIGGER temp.fail_second"));
    EXPECT_EQ(dvd->Standort, regal);
    EXPECT_EQ(more->Standort, before);
    EXPECT_TRUE(log.changed.isEmpty());

    // The DVD is in the project already and must not appear twice; with the cassette from the
    // setup the list becomes 2, 3, 5.
    MoveMediaToProjekt({ dvd, more }, urlaub);
    Reopen();
    // Collects the numbers in list order, so the comparisons below check the order as well as the
    // members.
    const auto numberOf = [](const TSortList &media) {
        QList<int> numbers;
        for (int i = 0; i < media.Count(); ++i)
            numbers.append(media.Item<TMediumInfo>(i)->Nummer);
        return numbers;
    };
    TStandortInfo *regalAgain = StandortByName(QStringLiteral("Regal"));
    // Number 3 still standing here shows that the failed move left nothing in the table either.
    EXPECT_EQ(numberOf(regalAgain->Medien), QList<int>({ 2, 3 }));
    EXPECT_EQ(MediumByNumber(QString(), 1)->Standort, StandortInternesMedium());
    EXPECT_EQ(numberOf(FindProjektByName(QStringLiteral("Urlaub"))->Medien), QList<int>({ 2, 3, 5 }));
}

// A deleted medium leaves its project's list at once, so the project,
// empty now, can go.
TEST_F(OrganizingNodesTest, ADeletedMediumLeavesItsProjectEmptyAndDeletable)
{
    // Takes the cassette out first, so that the DVD is the project's last medium.
    SetMediumProjekt(cassette, OhneProjekt());
    ASSERT_EQ(urlaub->Medien.Count(), 1);
    DeleteMedium(dvd);
    EXPECT_EQ(urlaub->Medien.Count(), 0);
    EXPECT_FALSE(PlaceHasMedia(TPlaceTree::Projects, { 0, urlaub->LfdNr }));
    DeleteProjekt(urlaub);
    Reopen();
    // Looking up a name that no longer exists yields the "no project" object, not null, so this
    // equality shows that the deletion reached the table.
    EXPECT_EQ(FindProjektByName(QStringLiteral("Urlaub")), OhneProjekt());
}

} // namespace
