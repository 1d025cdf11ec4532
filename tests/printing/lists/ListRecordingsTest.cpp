/*
 * Checks which rows CollectListRecordings returns for a range of media, a set of filters and a
 * kind of list, and in what order, comparing them as plain titles. The filters start from
 * AllFilters and are then narrowed, so a missing title can be traced to the box that was changed.
 * The last test turns to the boxes themselves: which one is empty and which words describe it in a
 * warning.
 */
#include "ListCatalogueFixture.h"

#include "TKategorie.h"

namespace {

using ListRecordingsTest = ListCatalogueFixture;

TEST_F(ListRecordingsTest, EachBoxFiltersItsOwnValue)
{
    struct Case
    {
        const char *what;
        std::function<void(TListFilters &)> change;
        QStringList titles;
    };
    // Clearing first matters: the set comes from AllFilters already full, and adding alone would
    // filter nothing out.
    const auto only = [](TDynSet &set, std::initializer_list<int> values) {
        set.Clear();
        for (int v : values)
            set.Include(v);
    };
    const Case cases[] = {
        { "all", [](TListFilters &) {}, { "Boot", "Alien", "Zorro", "Casablanca", "Brazil", "Heimat" } },
        { "category 2 only", [&](TListFilters &f) { only(f.Categories, { 2 }); }, { "Casablanca" } },
        { "class Krimi", [&](TListFilters &f) { only(f.Classes, { krimi->LfdNr }); }, { "Boot", "Zorro" } },
        { "project Urlaub", [&](TListFilters &f) { only(f.Projects, { urlaub->LfdNr }); }, { "Zorro" } },
        // The folder passes the location set without being asked.
        { "location Keller", [&](TListFilters &f) { only(f.Locations, { keller->LfdNr }); },
            { "Boot", "Alien", "Heimat" } },
        // Only cassettes have a video norm.
        { "norm PAL", [&](TListFilters &f) { only(f.Norms, { pal->LfdNr }); },
            { "Boot", "Alien", "Brazil", "Heimat" } },
        { "kinds DVD and folder",
            [](TListFilters &f) {
                // Kinds is a bit mask and not a set, so the two kinds are joined with OR.
                f.Kinds = MediumKindBit(MediumKindDvd) | MediumKindBit(MediumKindInternal);
            },
            { "Brazil", "Heimat" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, or the narrowing of one case would carry over to the next.
        TListFilters filters = AllFilters();
        c.change(filters);
        EXPECT_EQ(Titles(CollectListRecordings(k1, intern, filters, lkNormal)), c.titles);
    }
}

TEST_F(ListRecordingsTest, RangesInNumberOrder)
{
    EXPECT_EQ(Titles(CollectListRecordings(k2, k3, AllFilters(), lkNormal)),
        QStringList({ "Zorro", "Casablanca" }));
    // Cassette 3 up to cassette 2 is an empty range, not a swapped one; a null start gives no rows
    // either.
    EXPECT_TRUE(CollectListRecordings(k3, k2, AllFilters(), lkNormal).empty());
    EXPECT_TRUE(CollectListRecordings(nullptr, k2, AllFilters(), lkNormal).empty());
}

TEST_F(ListRecordingsTest, SceneAndMusicRowsInTimeOrderPerRecording)
{
    EXPECT_EQ(Titles(CollectListRecordings(k1, intern, AllFilters(), lkScenes)),
        QStringList({ "Abfahrt", "Tauchfahrt", "Wasserbomben" }));
    const std::vector<TListRow> music = CollectListRecordings(k1, intern, AllFilters(), lkMusic);
    EXPECT_EQ(Titles(music), QStringList({ "Vorspann", "Marsch" }));
    ASSERT_EQ(music.size(), 2u);
    EXPECT_EQ(music[0].Recording, boot);
    // A recording filtered out takes its scenes with it.
    TListFilters filters = AllFilters();
    // Alien, which has all three scenes, is classed Doku, so Krimi alone leaves no scene row.
    filters.Classes.Clear();
    filters.Classes.Include(krimi->LfdNr);
    EXPECT_TRUE(CollectListRecordings(k1, intern, filters, lkScenes).empty());
}

TEST(ListFilterWarning, FirstEmptyBoxAndItsWords)
{
    struct Case
    {
        TListFilterBox box;
        // plural and article hold endings, not words: Kategorie takes n in the plural, and the
        // masculine Standort takes en.
        const char *name, *plural, *article;
    };
    const Case cases[]
        = { { lfCategories, "Kategorie", "n", "e" }, { lfClasses, "Klassifizierung", "en", "e" },
              { lfDevices, "Aufn.-Gerät", "e", "" }, { lfNorms, "Videonorm", "en", "e" },
              { lfLocations, "Standort", "e", "en" }, { lfProjects, "Projekt", "e", "" } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TListFilters filters;
        // The array must stand in the order of the TListFilterBox values, since int(c.box) is its
        // index. For box value 2 the two loops below fill 3 to 5 and then 0 to 1, which leaves
        // Devices empty.
        TDynSet *sets[] = { &filters.Categories, &filters.Classes, &filters.Devices, &filters.Norms,
            &filters.Locations, &filters.Projects };
        for (int i = 0; i < 6; ++i)
            if (i > int(c.box))
                sets[i]->Include(1);
        // Every box before the empty one has a choice too.
        for (int i = 0; i < int(c.box); ++i)
            sets[i]->Include(1);
        EXPECT_EQ(FirstEmptyFilter(filters), c.box);
        QString name, plural, article;
        FilterWarningParts(c.box, name, plural, article);
        EXPECT_EQ(name, QString::fromUtf8(c.name));
        EXPECT_EQ(plural, QString::fromUtf8(c.plural));
        EXPECT_EQ(article, QString::fromUtf8(c.article));
    }
    TListFilters full;
    // An entry with number 0 counts as a choice too.
    for (TDynSet *set :
        { &full.Categories, &full.Classes, &full.Devices, &full.Norms, &full.Locations, &full.Projects })
        set->Include(0);
    EXPECT_EQ(FirstEmptyFilter(full), lfNone);
}

} // namespace
