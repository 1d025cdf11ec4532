/*
 * Offers six multiple-choice boxes that narrow a list, and turns their selections into a
 * TListFilters. Fill puts in entries that point to the objects of the lookup caches and sorted
 * lists, and gives the boxes a callback that yields an object's LfdNr. LoadSelections goes the
 * other way, through the callback that finds the entry for a number. The order is therefore Fill,
 * then LoadSelections, then Filters or SaveSelections. One popup menu serves all six boxes and
 * acts on the one it was last opened for.
 */
#include "TListFilterGroup.h"

#include "EventGuard.h"
#include "LookupCaches.h"
#include "TFilterBox.h"
#include "TKategorie.h"
#include "TLookupClass.h"
#include "TProjektInfo.h"
#include "TSortList.h"
#include "TStandortInfo.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenu>

namespace {

// The cache's none entry, when it has one, comes first in the box, ahead of the numbered items.
// Without a cache the box stays empty. The entries keep pointers to the cache's objects, so the
// cache must live as long as they are used.
void fillLookups(TFilterBox *box, TLookupClass *cache)
{
    box->clear();
    if (!cache)
        return;
    if (TLookupInfo *none = cache->NoneEntry())
        box->AddItem(none->Name, none);
    for (int i = 0; i < cache->Count(); ++i)
        box->AddItem(cache->Items(i)->Name, cache->Items(i));
    box->OnGetSelItem
        = [](TFilterBox *, void *ptr, int &nr) { nr = ptr ? static_cast<TLookupInfo *>(ptr)->LfdNr : -1; };
}

void invert(TFilterBox *box)
{
    for (int i = 0; i < box->count(); ++i)
        box->SetSelected(i, !box->IsSelected(i));
}

} // namespace

TListFilterGroup::TListFilterGroup(QWidget *parent)
    : QGroupBox(QStringLiteral("Filter / Einschränkungen: "), parent)
{
    setObjectName(QStringLiteral("GBFilter"));
    auto *grid = new QGridLayout(this);
    FBKategorien = box("FBKategorien", QStringLiteral("Kategorien:"), 1);
    FBKlassen = box("FBKlassen", QStringLiteral("Klassifizierungen:"), 2);
    FBAufnGeraete = box("FBAufnGeraete", QStringLiteral("Aufn.-Geräte:"), 3);
    FBProjekte = box("FBProjekte", QStringLiteral("Projekte:"), 4);
    FBVideonormen = box("FBVideonormen", QStringLiteral("V-Normen:"), 5);
    FBStandorte = box("FBStandorte", QStringLiteral("Standorte:"), 6);
    int column = 0;
    for (TFilterBox *b : { FBKategorien, FBKlassen, FBAufnGeraete, FBProjekte, FBVideonormen, FBStandorte }) {
        auto *label = new QLabel(b->property("caption").toString(), this);
        label->setBuddy(b);
        grid->addWidget(label, 0, column);
        grid->addWidget(b, 1, column);
        ++column;
    }
    PMFilterBoxen = new QMenu(this);
    PMFilterBoxen->setObjectName(QStringLiteral("PMFilterBoxen"));
    PMFilterBoxen->addAction(QStringLiteral("&Alle auswählen"), this, Guarded([this] {
        // The menu is shared, so m_popupBox names its target. It is null until a box has asked for
        // the menu, and an action triggered before that does nothing.
        if (m_popupBox)
            m_popupBox->SelectAll(true);
    }));
    PMFilterBoxen->addAction(QStringLiteral("&Keine auswählen"), this, Guarded([this] {
        if (m_popupBox)
            m_popupBox->SelectAll(false);
    }));
    PMFilterBoxen->addAction(QStringLiteral("Auswahl &umkehren"), this, Guarded([this] {
        if (m_popupBox)
            invert(m_popupBox);
    }));
}

TFilterBox *TListFilterGroup::box(const char *name, const QString &label, int tag)
{
    auto *b = new TFilterBox(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setProperty("caption", label);
    b->setProperty("Tag", tag);
    // A stored number selects the entry that carries it, wherever it stands.
    b->OnSetSelItem = [](TFilterBox *sender, int nr, void *&ptr) {
        // The search stops at the first entry with the number. A number that no entry carries any
        // more, such as that of a deleted project, leaves ptr null.
        ptr = nullptr;
        for (int i = 0; i < sender->count() && !ptr; ++i)
            if (sender->ItemNumber(i) == nr)
                ptr = sender->ItemObject(i);
    };
    b->setContextMenuPolicy(Qt::CustomContextMenu);
    Connect(b, &QWidget::customContextMenuRequested, this, [this, b](const QPoint &at) {
        // The target is noted before the menu opens, since the actions read it. The position comes
        // in viewport coordinates, hence the mapping through the viewport and not the box itself.
        m_popupBox = b;
        PMFilterBoxen->popup(b->viewport()->mapToGlobal(at));
    });
    return b;
}

void TListFilterGroup::Fill()
{
    FBKategorien->clear();
    const TSortList &categories = CategoriesByRank();
    for (int i = 0; i < categories.Count(); ++i) {
        TKategorie *category = categories.Item<TKategorie>(i);
        // Categories numbered 0 or below are left out of the choice.
        if (category->LfdNr > 0)
            FBKategorien->AddItem(category->Name, category);
    }
    FBKategorien->OnGetSelItem
        = [](TFilterBox *, void *ptr, int &nr) { nr = ptr ? static_cast<TKategorie *>(ptr)->LfdNr : -1; };
    fillLookups(FBKlassen, KlassenLookup);
    fillLookups(FBAufnGeraete, AufnGeraeteLookup);
    fillLookups(FBVideonormen, VideonormenLookup);

    FBProjekte->clear();
    for (int i = 0; i < ProjekteByName.Count(); ++i) {
        TProjektInfo *project = ProjekteByName.Item<TProjektInfo>(i);
        FBProjekte->AddItem(project->Bezeichnung, project);
    }
    // Projects and locations answer 0 for an entry without an object, where categories and lookups
    // answer -1.
    FBProjekte->OnGetSelItem
        = [](TFilterBox *, void *ptr, int &nr) { nr = ptr ? static_cast<TProjektInfo *>(ptr)->LfdNr : 0; };
    FBStandorte->clear();
    for (int i = 0; i < StandorteByName.Count(); ++i) {
        TStandortInfo *location = StandorteByName.Item<TStandortInfo>(i);
        FBStandorte->AddItem(location->Name, location);
    }
    // One entry for media without a location and the location of that
    // name, the listed location's when there is one.
    if (!StandortStandingForKeineZuordnung())
        FBStandorte->AddItem(StandortKeineZuordnung()->Name, StandortKeineZuordnung());
    FBStandorte->OnGetSelItem
        = [](TFilterBox *, void *ptr, int &nr) { nr = ptr ? static_cast<TStandortInfo *>(ptr)->LfdNr : 0; };
    // Everything starts out selected, so a newly filled group excludes none of its entries. This
    // also discards the previous selection, which is why a stored one has to be loaded after Fill.
    for (TFilterBox *b : { FBKategorien, FBKlassen, FBAufnGeraete, FBProjekte, FBVideonormen, FBStandorte })
        b->SelectAll(true);
}

TListFilters TListFilterGroup::Filters() const
{
    TListFilters filters;
    FBKategorien->GetSelection(filters.Categories);
    FBKlassen->GetSelection(filters.Classes);
    FBAufnGeraete->GetSelection(filters.Devices);
    FBProjekte->GetSelection(filters.Projects);
    FBVideonormen->GetSelection(filters.Norms);
    FBStandorte->GetSelection(filters.Locations);
    // Runs on the location numbers just collected, because media without a location and the
    // location standing for them share a single entry in the box. TListFilters::Kinds is not set
    // here; the tab adds it.
    IncludeKeineZuordnung(filters.Locations);
    return filters;
}

void TListFilterGroup::LoadSelections(const TMyMemIniFile &ini, const QString &prefix)
{
    for (TFilterBox *b : { FBKategorien, FBKlassen, FBAufnGeraete, FBProjekte, FBVideonormen, FBStandorte })
        b->LoadSelection(ini, prefix);
}

void TListFilterGroup::SaveSelections(TMyMemIniFile &ini, const QString &prefix) const
{
    for (TFilterBox *b : { FBKategorien, FBKlassen, FBAufnGeraete, FBProjekte, FBVideonormen, FBStandorte })
        b->SaveSelection(ini, prefix);
}
