/*
 * Checks the fields of a project and stores them so that the row and the object in memory change
 * together or not at all. Both entry points trim the fields first, so that what is checked is also
 * what is stored. Storing repeats the check, writes within a transaction, puts the old values back
 * if anything throws, and tells the media of a new name only after the commit.
 */
#include "ProjectEditing.h"

#include "CatalogueSchema.h"
#include "ChangeHub.h"
#include "Collation.h"
#include "Database.h"
#include "ModelTables.h"
#include "TMediumInfo.h"
#include "TMyTable.h"
#include "TProjektInfo.h"
#include "TSortList.h"

#include <vector>

namespace {

TProjektFields Trimmed(const TProjektFields &fields)
{
    TProjektFields t = fields;
    t.Bezeichnung = fields.Bezeichnung.trimmed();
    t.Kuerzel = fields.Kuerzel.trimmed();
    return t;
}

// For a new project the second argument is nullptr, so any project found except the one from
// OhneProjekt counts as another.
bool IsOther(const TProjektInfo *found, const TProjektInfo *project)
{
    return found && found != OhneProjekt() && found != project;
}

} // namespace

TProjektFieldsFault CheckProjektFields(const TProjektInfo *project, const TProjektFields &fields)
{
    const TProjektFields t = Trimmed(fields);
    if (t.Bezeichnung.isEmpty())
        return TProjektFieldsFault::EmptyName;
    if (IsOther(FindProjektByName(t.Bezeichnung), project))
        return TProjektFieldsFault::NameTaken;
    if (!t.Kuerzel.isEmpty()) {
        // ProjektByKuerzel gives the first one only, which may be the
        // project itself while another one shares its short name.
        for (int i = 0; i < ProjekteByNr.Count(); ++i) {
            const TProjektInfo *other = ProjekteByNr.Item<TProjektInfo>(i);
            if (IsOther(other, project) && engine::compareGerman(other->Kuerzel, t.Kuerzel) == 0)
                return TProjektFieldsFault::KuerzelTaken;
        }
    }
    // An end of 0 means that none is set, so a begin alone is never reversed.
    if (t.Ende > 0 && PartialDateAfter(t.Beginn, t.Ende))
        return TProjektFieldsFault::PeriodReversed;
    return TProjektFieldsFault::None;
}

TProjektInfo *StoreProjektFields(TProjektInfo *project, const TProjektFields &fields)
{
    if (project == OhneProjekt() || CheckProjektFields(project, fields) != TProjektFieldsFault::None)
        return nullptr;
    const TProjektFields t = Trimmed(fields);
    TProjektFields before;
    bool renamed = true;
    if (project) {
        before
            = { project->Bezeichnung, project->Kuerzel, project->Beginn, project->Ende, project->Kommentar };
        renamed = before.Bezeichnung != t.Bezeichnung;
    }
    TProjektInfo *created = nullptr;
    // Captures by reference, because created gets its value only later, inside the try block. If
    // AddProjekt itself throws, both pointers are still null and nothing is done here.
    const auto restore = [&] {
        if (created) {
            // Its row went with the transaction; only the lists hold it.
            DeleteProjekt(created);
        } else if (project) {
            project->Bezeichnung = before.Bezeichnung;
            project->Kuerzel = before.Kuerzel;
            project->Beginn = before.Beginn;
            project->Ende = before.Ende;
            project->Kommentar = before.Kommentar;
            // The name is the sort key of this list, so the list must be put in order again once
            // the old name is back.
            ProjekteByName.Resort();
        }
    };
    try {
        // Declared inside the try block, so that an exception ends the transaction before the
        // handler runs restore.
        engine::Transaction transaction(*ModelTable(TableNames::Projekte)->database());
        if (!project)
            project = created = AddProjekt(t.Bezeichnung);
        project->Bezeichnung = t.Bezeichnung;
        project->Kuerzel = t.Kuerzel;
        project->Beginn = t.Beginn;
        project->Ende = t.Ende;
        project->Kommentar = t.Kommentar;
        SaveProjekt(project);
        transaction.commit();
    } catch (...) {
        restore();
        throw;
    }
    if (renamed && !created) {
        // The media are copied out first, so that a listener that changes the project's list
        // cannot upset the walk.
        std::vector<TMediumInfo *> media;
        for (int i = 0; i < project->Medien.Count(); ++i)
            media.push_back(project->Medien.Item<TMediumInfo>(i));
        for (TMediumInfo *medium : media)
            NotifyMediumChanged(medium);
    }
    return project;
}
