#include "ListCatalogueFixture.h"

#include "TFilterBox.h"
#include "TListFilterGroup.h"
#include "TMyMemIniFile.h"

#include <QMenu>

namespace {

using TListFilterGroupTest = ListCatalogueFixture;

QStringList Selected(const TFilterBox *box)
{
    QStringList names;
    for (int i = 0; i < box->count(); ++i)
        if (box->IsSelected(i))
            names << box->item(i)->text();
    return names;
}

// A project added before the chosen one, or one deleted, leaves the stored
// choice on the same project.
TEST_F(TListFilterGroupTest, StoredProjectsStayOnTheirProjects)
{
    TListFilterGroup group;
    group.Fill();
    ASSERT_GE(group.FBProjekte->count(), 2);
    group.FBProjekte->SelectAll(false);
    group.FBProjekte->SetSelected(group.FBProjekte->IndexOfObject(urlaub), true);
    TMyMemIniFile ini(temp.file("filters.ini"));
    group.SaveSelections(ini, QStringLiteral("MZL"));

    AddProjekt(QStringLiteral("Aaa Anfang"));
    group.Fill();
    group.LoadSelections(ini, QStringLiteral("MZL"));
    EXPECT_EQ(Selected(group.FBProjekte), QStringList({ "Urlaub" }));
    const TListFilters filters = group.Filters();
    EXPECT_EQ(filters.Projects.Count(), 1);
    EXPECT_TRUE(filters.Projects.Contains(urlaub->LfdNr));
    // The filters pass the recordings of that project only.
    EXPECT_EQ(Titles(CollectListRecordings(k1, intern, filters, lkNormal)), QStringList({ "Zorro" }));
}

// The catalogue's first location, "<keine Zuordnung>", and the media
// without any location are one entry for the user.
TEST_F(TListFilterGroupTest, NoLocationIsListedOnceAndStandsForMediaWithoutOne)
{
    RemoveMediumFromStandort(k3);
    ASSERT_EQ(k3->Standort, StandortKeineZuordnung());
    TListFilterGroup group;
    group.Fill();
    QStringList none;
    for (int i = 0; i < group.FBStandorte->count(); ++i)
        if (group.FBStandorte->item(i)->text().compare(
                QStringLiteral("<keine Zuordnung>"), Qt::CaseInsensitive)
            == 0)
            none << group.FBStandorte->item(i)->text();
    EXPECT_EQ(none, QStringList({ "<keine Zuordnung>" }));

    group.FBStandorte->SelectAll(false);
    group.FBStandorte->SetSelected(group.FBStandorte->IndexOfObject(StandortByLfdNr(1)), true);
    // Zorro at the first location, Casablanca without one; internal media
    // pass whatever their location.
    EXPECT_EQ(Titles(CollectListRecordings(k1, intern, group.Filters(), lkNormal)),
        QStringList({ "Zorro", "Casablanca", "Brazil", "Heimat" }));
    group.FBStandorte->SelectAll(false);
    group.FBStandorte->SetSelected(group.FBStandorte->IndexOfObject(keller), true);
    EXPECT_EQ(Titles(CollectListRecordings(k1, intern, group.Filters(), lkNormal)),
        QStringList({ "Boot", "Alien", "Heimat" }));
}

TEST_F(TListFilterGroupTest, EveryEntryChosenAfterFillingAndTheMenuActsOnItsBox)
{
    TListFilterGroup group;
    group.Fill();
    const TListFilters filters = group.Filters();
    EXPECT_EQ(FirstEmptyFilter(filters), lfNone);
    // Everything of the catalogue passes, recordings without class too.
    EXPECT_EQ(CollectListRecordings(k1, intern, filters, lkNormal).size(), 6u);
    const QList<QAction *> actions = group.PMFilterBoxen->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), "&Alle auswählen");
    EXPECT_EQ(actions[1]->text(), "&Keine auswählen");
    EXPECT_EQ(actions[2]->text(), "Auswahl &umkehren");
    emit group.FBKlassen->customContextMenuRequested(QPoint(1, 1));
    group.PMFilterBoxen->close();
    actions[1]->trigger();
    EXPECT_TRUE(Selected(group.FBKlassen).isEmpty());
    EXPECT_EQ(FirstEmptyFilter(group.Filters()), lfClasses);
    actions[2]->trigger();
    EXPECT_EQ(Selected(group.FBKlassen).size(), group.FBKlassen->count());
    EXPECT_FALSE(Selected(group.FBKategorien).isEmpty());
}

} // namespace
