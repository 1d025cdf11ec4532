// The keyword and person trees of the organizing window without widgets:
// what their nodes list and say, the drop table, and the link changes with
// their transaction, hooks and change notices.
#include "OpenCatalogueFixture.h"

#include "ChangeHub.h"
#include "LinkEditing.h"
#include "TAufnInfo.h"
#include "TDynSet.h"
#include "TKategorie.h"
#include "TLinkNode.h"
#include "TPersPool.h"
#include "TStwPool.h"

namespace {

// Function numbers as the person links store them. Regie and Darsteller belong to person group 1,
// Musik to group 2, which is why the drop table expects Musik alone when Herrmann is dropped on
// the film.
constexpr int Regie = 1;
constexpr int Darsteller = 2;
constexpr int Musik = 3;
// Names come back with a no-break space between their parts, so the expected texts are built with
// it; a plain blank would match none of them.
const QString Nbsp = QString(QChar(0xA0));

// Keeps one number per notice, in order and with repeats, so a test can tell one notice from two.
// It stores the number, not the pointer, and so never touches a recording that was deleted later.
class RecordingLog : public TChangeListener
{
public:
    void RecordingChanged(TAufnInfo *recording) override { changed.append(recording->LfdNr); }
    QList<int> changed;
};

// "Spielfilm" (the film) names the keyword groups "Themen" and "Orte",
// "Serie" only "Orte", "Reportage" (the report) only the moderators'
// person group. Hitchcock directs and acts in the film, Kelly acts.
class LinkNodesTest : public OpenCatalogueFixture
{
protected:
    // The order matters: groups go into the categories before entries are linked, and the listener
    // and hooks are set last. So the links made here leave log and hooks empty, and a test sees
    // only what it causes itself.
    void SetUp() override
    {
        OpenCatalogueFixture::SetUp();
        themen = AddStwCategory(QStringLiteral("Themen"));
        orte = AddStwCategory(QStringLiteral("Orte"));
        TKategorie *spielfilm = CategoryByNumber(1);
        // StwGrp hands out the slot itself, so a group is assigned through the call; SaveCategory
        // then writes the category.
        spielfilm->StwGrp(0) = themen;
        spielfilm->StwGrp(1) = orte;
        SaveCategory(spielfilm);
        CategoryByNumber(2)->StwGrp(0) = orte;
        SaveCategory(CategoryByNumber(2));
        // A TPoolRef joins the group's number and the entry's number within that group's pool.
        // PoolRefCategory and PoolRefEntry take it apart again, so one value names an entry across
        // all groups.
        krimi = MakePoolRef(themen->number, themen->pool->FindOrAdd(QStringLiteral("Krimi")));
        liebe = MakePoolRef(themen->number, themen->pool->FindOrAdd(QStringLiteral("Liebe")));
        berlin = MakePoolRef(orte->number, orte->pool->FindOrAdd(QStringLiteral("Berlin")));
        TPersInfo *actors = PersCategoryByNumber(1);
        hitchcock
            = MakePoolRef(1, actors->pool->FindOrAdd(QStringLiteral("Alfred"), QStringLiteral("Hitchcock")));
        kelly = MakePoolRef(1, actors->pool->FindOrAdd(QStringLiteral("Grace"), QStringLiteral("Kelly")));
        herrmann = MakePoolRef(2,
            PersCategoryByNumber(2)->pool->FindOrAdd(QStringLiteral("Bernard"), QStringLiteral("Herrmann")));
        TMediumInfo *cassette = Cassette(1, 240);
        // The arguments after the title are start, length, the LongPlay mark and the category
        // number. The three recordings lie end to end from 0 to 1800 and the free area follows at
        // 1800.
        film = Recording(cassette, QStringLiteral("Das Fenster zum Hof"), 0, 600, 0, 1)->LfdNr;
        serie = Recording(cassette, QStringLiteral("Tatort"), 600, 600, 0, 2)->LfdNr;
        report = Recording(cassette, QStringLiteral("Weltspiegel"), 1200, 600, 0, 3)->LfdNr;
        Area(cassette, 1800, 600);
        // Position -2 appends at the end of the list; -1 would put the link in front, and an entry
        // number right after that entry.
        LinkKeyword(krimi, film, -2);
        LinkKeyword(berlin, film, -2);
        LinkKeyword(berlin, serie, -2);
        LinkPerson(hitchcock, film, Regie, -2);
        LinkPerson(hitchcock, film, Darsteller, -2);
        LinkPerson(kelly, film, Darsteller, -2);
        SetChangeListener(ChangeListenerSlot::OrganizingWindow, &log);
        // Both hooks feed one list, so a test reads keyword and person calls in the order they
        // came. They capture this and must not outlive the fixture object.
        StwLinkHook = [this](TPoolRef ref) { hooks.append(ref); };
        PersLinkHook = [this](TPoolRef ref) { hooks.append(ref); };
    }

    // Hooks and listener point into this object, which goes away after each test. They are taken
    // out before the base class closes the catalogue, so nothing calls into them during or after
    // that.
    void TearDown() override
    {
        StwLinkHook = nullptr;
        PersLinkHook = nullptr;
        SetChangeListener(ChangeListenerSlot::OrganizingWindow, nullptr);
        OpenCatalogueFixture::TearDown();
    }

    // Every node of a tree with its text, indented by level.
    static QStringList Tree(TLinkPage page, TLinkSide side, const TLinkFilters &filters = {})
    {
        QStringList lines;
        // A std::function because the lambda calls itself by name. The filters go along on each
        // level, as groups, functions and recordings can be hidden below a node that shows.
        std::function<void(const TLinkNode &, int)> walk = [&](const TLinkNode &node, int depth) {
            lines.append(QString(depth * 2, QLatin1Char(' ')) + LinkNodeText(page, side, node));
            for (const TLinkNode &child : LinkChildNodes(page, side, node, filters))
                walk(child, depth + 1);
        };
        QList<TLinkNode> top = LinkTopNodes(page, side, filters);
        for (const TLinkNode &node : top)
            walk(node, 0);
        return lines;
    }

    // Names in link order, last name first. The group is looked up by number on each call, so this
    // also works after Reopen, where a pointer kept from SetUp might not.
    static QStringList Persons(int recording, int fkt, int group = 1)
    {
        TPersInfo *category = PersCategoryByNumber(group);
        QStringList names;
        for (const PoolLinkEntry &link : category->links->LinksOf(recording, fkt))
            names.append(category->pool->NameOf(link.entry, true));
        return names;
    }
    // Reads the group "Themen" only: Berlin, which the film also has, is in "Orte" and never shows
    // up in these lists.
    QStringList Keywords(int recording) const
    {
        QStringList texts;
        for (const PoolLinkEntry &link : themen->links->LinksOf(recording))
            texts.append(themen->pool->TextOf(link.entry));
        return texts;
    }

    // A recording at the top of the right tree: no entry, group or function. The node's fields are
    // kind, recording, entry, group and function, in that order.
    TLinkNode Rec(int recording) const { return { TLinkKind::Recording, recording, 0, 0, 0 }; }
    // Without a recording this is an entry at the top of the left tree; with one it is the entry
    // below that recording in the right tree.
    static TLinkNode Entry(TPoolRef ref, int recording = 0, int fkt = 0)
    {
        return { TLinkKind::Entry, recording, ref, PoolRefCategory(ref), fkt };
    }
    // A group or function below a recording in the right tree. The left tree's function node
    // carries the person instead of a recording and is written out where the drop table needs it.
    static TLinkNode Group(int recording, int category, int fkt = 0)
    {
        return { TLinkKind::Group, recording, 0, category, fkt };
    }
    // A recording below an entry in the left tree. The entry it carries sets it apart from Rec,
    // and the drop rules treat the two differently.
    static TLinkNode LeftRec(TPoolRef ref, int recording, int fkt = 0)
    {
        return { TLinkKind::Recording, recording, ref, PoolRefCategory(ref), fkt };
    }

    TStwInfo *themen = nullptr;
    TStwInfo *orte = nullptr;
    TPoolRef krimi = 0, liebe = 0, berlin = 0, hitchcock = 0, kelly = 0, herrmann = 0;
    int film = 0, serie = 0, report = 0;
    RecordingLog log;
    QList<TPoolRef> hooks;
};

TEST_F(LinkNodesTest, TreesListBothSidesWithoutFreeAreas)
{
    // Entries unsorted (the tree sorts them), recordings in title order;
    // the free LongPlay area never shows.
    EXPECT_EQ(Tree(TLinkPage::Keywords, TLinkSide::Left),
        (QStringList { "Krimi [aus Themen]", "  Das Fenster zum Hof", "Liebe [aus Themen]",
            "Berlin [aus Orte]", "  Das Fenster zum Hof", "  Tatort" }));
    // One filter object serves both trees. With both switches on, Weltspiegel, which has no link,
    // leaves the right tree, and Herrmann, whom nothing uses, leaves the left one.
    TLinkFilters linked;
    linked.onlyLinkedRecordings = true;
    linked.onlyUsedEntries = true;
    EXPECT_EQ(Tree(TLinkPage::Keywords, TLinkSide::Right, linked),
        (QStringList { "Das Fenster zum Hof", "  Themen", "    Krimi", "  Orte", "    Berlin", "Tatort",
            "  Orte", "    Berlin" }));
    // The eight lines above plus "Weltspiegel". Its category names no keyword group, so no group
    // line follows below it.
    EXPECT_EQ(Tree(TLinkPage::Keywords, TLinkSide::Right).size(), 9); // the report, without links
    // The left tree gives last names first and the right tree first names first. Hitchcock has two
    // links to the film, so it appears once under each of his functions.
    EXPECT_EQ(Tree(TLinkPage::Persons, TLinkSide::Left, linked),
        (QStringList { "Hitchcock," + Nbsp + "Alfred", "  Regie", "    Das Fenster zum Hof", "  Darsteller",
            "    Das Fenster zum Hof", "Kelly," + Nbsp + "Grace", "  Darsteller",
            "    Das Fenster zum Hof" }));
    EXPECT_EQ(Tree(TLinkPage::Persons, TLinkSide::Right, linked),
        (QStringList { "Das Fenster zum Hof", "  Regie", "    Alfred" + Nbsp + "Hitchcock", "  Darsteller",
            "    Alfred" + Nbsp + "Hitchcock", "    Grace" + Nbsp + "Kelly" }));

    // Filters: a group, a category, a function.
    TDynSet only;
    // TLinkFilters holds only a pointer to the set, so the set has to live as long as the filters
    // are used. Tatort stays below Berlin, while "Themen" with both its keywords goes.
    only.Include(orte->number);
    TLinkFilters groups;
    groups.groups = &only;
    EXPECT_EQ(Tree(TLinkPage::Keywords, TLinkSide::Left, groups),
        (QStringList { "Berlin [aus Orte]", "  Das Fenster zum Hof", "  Tatort" }));
    TDynSet series;
    series.Include(2);
    TLinkFilters categories;
    categories.categories = &series;
    EXPECT_EQ(Tree(TLinkPage::Keywords, TLinkSide::Right, categories),
        (QStringList { "Tatort", "  Orte", "    Berlin" }));
    TDynSet directors;
    directors.Include(Regie);
    // On the person page the groups filter holds function numbers, not group numbers. The copy
    // keeps both switches of linked, so the film stays only through its link as Regie.
    TLinkFilters functions = linked;
    functions.groups = &directors;
    EXPECT_EQ(Tree(TLinkPage::Persons, TLinkSide::Right, functions),
        (QStringList { "Das Fenster zum Hof", "  Regie", "    Alfred" + Nbsp + "Hitchcock" }));
    // The left tree shows a used person only with a link in a chosen function.
    EXPECT_TRUE(LinkEntryShown(TLinkPage::Persons, hitchcock, functions));
    // Kelly is in use, but only as Darsteller, so a filter on Regie hides her.
    EXPECT_FALSE(LinkEntryShown(TLinkPage::Persons, kelly, functions));
}

TEST_F(LinkNodesTest, ExpandingDropsLinksOfRecordingsThatWent)
{
    // Written straight into the link table, past LinkKeyword, for a recording number that does not
    // exist. Krimi then counts two uses: the film and this stray one.
    themen->links->Insert(9999, 0, 5, PoolRefEntry(krimi));
    EXPECT_EQ(StwRefUseCount(krimi), 2);
    // Listing the children is what removes the stray link: one recording is listed, and the use
    // count falls from 2 to 1 without any further call.
    EXPECT_EQ(LinkChildNodes(TLinkPage::Keywords, TLinkSide::Left, Entry(krimi), {}).size(), 1);
    EXPECT_EQ(StwRefUseCount(krimi), 1);
    // An entry whose last link went stays until refilled; it then lists nothing.
    UnlinkKeyword(krimi, film);
    EXPECT_FALSE(LinkNodeHasChildren(TLinkPage::Keywords, TLinkSide::Left, Entry(krimi)));
    EXPECT_TRUE(LinkChildNodes(TLinkPage::Keywords, TLinkSide::Left, Entry(krimi), {}).isEmpty());
}

// PlanLinkDrop only has to say what a drop would do. The cases all count on the links of SetUp:
// were the first one carried out, Liebe would already be linked and the later "keyword onto a
// recording" would give Nothing instead of Link.
TEST_F(LinkNodesTest, DropTableOfBothPages)
{
    struct Case
    {
        const char *name;
        TLinkPage page;
        TLinkSide from;
        TLinkNode dragged;
        TLinkSide to;
        TLinkNode onto;
        TLinkDrop::Action action;
        // These defaults describe a drop that appends and names no function. A person drop with
        // function 0 leaves the choice open and lists the candidates in functions.
        int fkt = 0;
        int position = -2;
        QList<int> functions = {};
    };
    const auto K = TLinkPage::Keywords;
    const auto P = TLinkPage::Persons;
    const auto L = TLinkSide::Left;
    const auto R = TLinkSide::Right;
    const int actors = 1;
    // Refused means the target cannot take the node, Nothing that the link is there already or the
    // place would not change. The film's category names both keyword groups, so Liebe can go onto
    // it; that of Tatort names only "Orte", so it refuses Liebe. Kelly is offered Regie and
    // Darsteller although she already acts in the film, and Herrmann is asked even with Musik as
    // the only choice.
    const Case cases[] = {
        { "recording onto a keyword of its groups", K, R, Rec(film), L, Entry(liebe), TLinkDrop::Link },
        { "recording onto a keyword it has", K, R, Rec(film), L, Entry(krimi), TLinkDrop::Nothing },
        { "recording onto a keyword of another group", K, R, Rec(serie), L, Entry(liebe),
            TLinkDrop::Refused },
        { "recording onto a recording", K, R, Rec(film), L, LeftRec(krimi, film), TLinkDrop::Refused },
        { "keyword onto a recording", K, L, Entry(liebe), R, Rec(film), TLinkDrop::Link },
        { "keyword onto its group: the front", K, L, Entry(liebe), R, Group(film, themen->number),
            TLinkDrop::Link, 0, -1 },
        { "keyword onto a keyword: after it", K, L, Entry(liebe), R, Entry(krimi, film), TLinkDrop::Link, 0,
            PoolRefEntry(krimi) },
        { "keyword onto another group", K, L, Entry(liebe), R, Group(film, orte->number),
            TLinkDrop::Refused },
        { "keyword onto a recording without its group", K, L, Entry(liebe), R, Rec(serie),
            TLinkDrop::Refused },
        { "keyword it has, onto the recording", K, L, Entry(berlin), R, Rec(serie), TLinkDrop::Nothing },
        { "left recording dragged", K, L, LeftRec(krimi, film), R, Rec(film), TLinkDrop::Refused },
        { "right keyword onto its group", K, R, Entry(berlin, film), R, Group(film, orte->number),
            TLinkDrop::Move, 0, -1 },
        { "right keyword onto another group", K, R, Entry(krimi, film), R, Group(film, orte->number),
            TLinkDrop::Refused },
        { "right keyword onto its recording", K, R, Entry(krimi, film), R, Rec(film), TLinkDrop::Nothing },
        { "right keyword onto another recording", K, R, Entry(krimi, film), R, Rec(serie),
            TLinkDrop::Refused },
        { "recording onto a person: asks", P, R, Rec(film), L, Entry(kelly), TLinkDrop::Link, 0, -2,
            { Regie, Darsteller } },
        { "recording onto a person's function", P, R, Rec(film), L,
            { TLinkKind::Group, 0, kelly, actors, Regie }, TLinkDrop::Link, Regie },
        { "recording onto a function the person has", P, R, Rec(film), L,
            { TLinkKind::Group, 0, kelly, actors, Darsteller }, TLinkDrop::Nothing, Darsteller },
        { "recording onto a person of no group of its category", P, R, Rec(report), L, Entry(kelly),
            TLinkDrop::Refused },
        { "person of the other group onto a recording", P, L, Entry(herrmann), R, Rec(film), TLinkDrop::Link,
            0, -2, { Musik } },
        { "person onto a function: the front", P, L, Entry(kelly), R, Group(film, actors, Regie),
            TLinkDrop::Link, Regie, -1 },
        { "person onto a person: after it", P, L, Entry(kelly), R, Entry(hitchcock, film, Regie),
            TLinkDrop::Link, Regie, PoolRefEntry(hitchcock) },
        { "person onto another category's function", P, L, Entry(kelly), R, Group(film, 2, Musik),
            TLinkDrop::Refused },
        { "right person onto its function's front", P, R, Entry(kelly, film, Darsteller), R,
            Group(film, actors, Darsteller), TLinkDrop::Move, Darsteller, -1 },
        { "right person onto another function", P, R, Entry(kelly, film, Darsteller), R,
            Group(film, actors, Regie), TLinkDrop::Refused },
        { "right person onto its recording: asks", P, R, Entry(kelly, film, Darsteller), R, Rec(film),
            TLinkDrop::Link, 0, -2, { Regie, Darsteller } },
    };
    for (const Case &c : cases) {
        // The checks below share their lines over all cases; the name in the trace tells which one
        // failed.
        SCOPED_TRACE(c.name);
        const TLinkDrop drop = PlanLinkDrop(c.page, c.from, c.dragged, c.to, c.onto);
        EXPECT_EQ(drop.action, c.action);
        // Function, position and choices count only for a drop that does something. For the others
        // they are not compared, even where a case fills them in, as "recording onto a function
        // the person has" does.
        if (c.action != TLinkDrop::Link && c.action != TLinkDrop::Move)
            continue;
        EXPECT_EQ(drop.fkt, c.fkt);
        EXPECT_EQ(drop.position, c.position);
        EXPECT_EQ(drop.functions, c.functions);
    }
}

TEST_F(LinkNodesTest, LinkChangesTellHookAndHubOnceAfterTheirWrite)
{
    // Position -1 puts Liebe before Krimi, which was linked in SetUp.
    EXPECT_TRUE(LinkKeyword(liebe, film, -1));
    EXPECT_EQ(Keywords(film), (QStringList { "Liebe", "Krimi" }));
    // A second link of the same keyword is refused with false and causes neither a hook call nor a
    // notice, as the two lists below show.
    EXPECT_FALSE(LinkKeyword(liebe, film, -2));
    EXPECT_TRUE(MoveKeyword(liebe, film, PoolRefEntry(krimi)));
    EXPECT_EQ(Keywords(film), (QStringList { "Krimi", "Liebe" }));
    // Only the new link reaches the hook; the move does not. The hub hears of both, hence the film
    // twice in its log.
    EXPECT_EQ(hooks, (QList<TPoolRef> { liebe }));
    EXPECT_EQ(log.changed, (QList<int> { film, film }));

    // Several picked at once: one write, one notice.
    UnlinkKeyword(liebe, film);
    UnlinkKeyword(krimi, film);
    log.changed.clear();
    // Krimi is named twice but linked once, so the count is 2. The order is that of the first
    // mention.
    EXPECT_EQ(LinkKeywords({ krimi, liebe, krimi }, film), 2);
    EXPECT_EQ(Keywords(film), (QStringList { "Krimi", "Liebe" }));
    EXPECT_EQ(log.changed, (QList<int> { film }));
}

TEST_F(LinkNodesTest, ChangingAFunctionKeepsOneLinkAndFailsWhole)
{
    // Kelly also directs: her acting goes over to directing.
    EXPECT_TRUE(LinkPerson(kelly, film, Regie, -2));
    // Kelly now holds both functions. Moving Darsteller to Regie must not leave two Regie links,
    // so the old link goes and the existing one stays; it still counts as a change.
    EXPECT_TRUE(ChangePersonFunction(kelly, film, Darsteller, Regie));
    EXPECT_EQ(
        Persons(film, Regie), (QStringList { "Hitchcock," + Nbsp + "Alfred", "Kelly," + Nbsp + "Grace" }));
    EXPECT_EQ(Persons(film, Darsteller), (QStringList { "Hitchcock," + Nbsp + "Alfred" }));
    // Her Darsteller link is gone, so there is nothing left to change.
    EXPECT_FALSE(ChangePersonFunction(kelly, film, Darsteller, Regie));
    EXPECT_FALSE(LinkPerson(kelly, film, Regie, -2));

    // A failing delete leaves the new function's link unwritten.
    hooks.clear();
    log.changed.clear();
    // From here on a DELETE on the link table of person group 1 fails, and with it the step that
    // takes away the old function.
    FailOn(PersLinkTableName(1), "DELETE");
    EXPECT_ANY_THROW(ChangePersonFunction(hitchcock, film, Darsteller, Musik));
    EXPECT_TRUE(Persons(film, Musik).isEmpty());
    EXPECT_EQ(Persons(film, Darsteller), (QStringList { "Hitchcock," + Nbsp + "Alfred" }));
    // Hook and hub are told only once the write has succeeded; a failed change stays silent.
    EXPECT_TRUE(hooks.isEmpty());
    EXPECT_TRUE(log.changed.isEmpty());
    // The checks above read the links in memory. After reopening they come from the file, where
    // Hitchcock must still have both links, Regie and Darsteller.
    Reopen();
    EXPECT_EQ(PersRefUseCount(hitchcock), 2);
}

// Two persons picked at once where one holds the function already: only
// the other is linked, and that is what the file keeps.
TEST_F(LinkNodesTest, LinkingSeveralAddsOnlyThoseTheFunctionLacks)
{
    hooks.clear();
    log.changed.clear();
    // Hitchcock directs the film already, so only Kelly counts. The hook runs for her alone, and
    // the film gets a single notice.
    EXPECT_EQ(LinkPersons({ hitchcock, kelly }, film, Regie), 1);
    EXPECT_EQ(hooks, (QList<TPoolRef> { kelly }));
    EXPECT_EQ(log.changed, (QList<int> { film }));
    Reopen();
    EXPECT_EQ(
        Persons(film, Regie), (QStringList { "Hitchcock," + Nbsp + "Alfred", "Kelly," + Nbsp + "Grace" }));
}

// A merge whose link update the file refuses leaves every link and both
// persons as they were: nothing waits on the link table for its next read
// or for closing, and the merge tried again does all of it.
TEST_F(LinkNodesTest, AMergeTheFileRefusesLeavesEveryLinkAsItWas)
{
    // With this link the merge meets both situations: in Tatort Kelly's link passes to Hitchcock,
    // while in the film he acts already and hers must disappear instead of doubling.
    LinkPerson(kelly, serie, Darsteller, -2);
    const QStringList both { "Hitchcock," + Nbsp + "Alfred", "Kelly," + Nbsp + "Grace" };
    FailOn(PersLinkTableName(1), "UPDATE");
    EXPECT_ANY_THROW(MergePerson(kelly, hitchcock));
    // Removes the failure set up by FailOn, found by its number, so that the second merge can go
    // through.
    db->connection().exec(QStringLiteral("DROP TRIGGER temp.\"fail_%1\"").arg(triggers));
    // Checked twice, first in memory and then after reopening. A change left waiting on the link
    // table would show up in one of the two.
    EXPECT_EQ(Persons(serie, Darsteller), (QStringList { "Kelly," + Nbsp + "Grace" }));
    Reopen();
    EXPECT_EQ(Persons(serie, Darsteller), (QStringList { "Kelly," + Nbsp + "Grace" }));
    EXPECT_EQ(Persons(film, Darsteller), both);
    EXPECT_EQ(PersRefUseCount(kelly), 2);
    EXPECT_EQ(PersRefUseCount(hitchcock), 2);

    MergePerson(kelly, hitchcock);
    Reopen();
    EXPECT_EQ(Persons(serie, Darsteller), (QStringList { "Hitchcock," + Nbsp + "Alfred" }));
    EXPECT_EQ(Persons(film, Darsteller), (QStringList { "Hitchcock," + Nbsp + "Alfred" }));
    // Three links: Regie and Darsteller in the film, Darsteller in Tatort. Kelly's two would make
    // four, but the one in the film fell together with his.
    EXPECT_EQ(PersRefUseCount(hitchcock), 3);
    EXPECT_EQ(PersRefUseCount(kelly), 0);
}

TEST_F(LinkNodesTest, DeletingAndMergingTellEveryRecordingOnce)
{
    LinkPerson(kelly, serie, Darsteller, -2);
    log.changed.clear();
    // Berlin is linked to the film and to Tatort, so both get a notice although neither was named
    // in the call.
    DeleteKeyword(berlin);
    EXPECT_EQ(orte->pool->FindText(QStringLiteral("Berlin")), -1);
    EXPECT_EQ(log.changed, (QList<int> { film, serie }));
    log.changed.clear();
    MergePerson(kelly, hitchcock);
    EXPECT_EQ(PersRefUseCount(hitchcock), 3);
    EXPECT_EQ(PersRefUseCount(kelly), 0);
    EXPECT_EQ(log.changed, (QList<int> { film, serie }));
    log.changed.clear();
    // Hitchcock now has three links in two recordings. The film loses two of them at once and is
    // still reported only once.
    DeletePerson(hitchcock);
    EXPECT_EQ(PersCategoryByNumber(1)->links->CountOfRecording(film), 0);
    EXPECT_EQ(log.changed, (QList<int> { film, serie }));
}

} // namespace
