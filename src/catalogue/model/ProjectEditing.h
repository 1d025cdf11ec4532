#pragma once

#include "TPartialDate.h"

#include <QString>

struct TProjektInfo;

// What the project editor of the organizing window stores of a project.
struct TProjektFields
{
    QString Bezeichnung;
    QString Kuerzel;
    TPartialDate Beginn = 0;
    TPartialDate Ende = 0;
    QString Kommentar;
};

// Why project fields cannot be stored; checked before anything is written.
enum class TProjektFieldsFault {
    None,
    EmptyName, // the name is blank
    NameTaken, // another project has that name (in any letter case)
    KuerzelTaken, // another project has that short name (in any letter case)
    PeriodReversed, // an end is set and the begin lies after it
};

// The first fault of the fields for the project (nullptr: a new one).
// "(Ohne Projekt)" never counts as the other project; blank short names
// may repeat.
TProjektFieldsFault CheckProjektFields(const TProjektInfo *project, const TProjektFields &fields);

// "&Übernehmen" of the project editor: creates the project when it is
// nullptr (after the last in rank) and stores the trimmed fields, in one
// transaction. When anything fails, the tables and memory stay as they were
// (a new project is not listed) and the error reaches the caller. The media
// of a renamed project hear of the change. Returns the project stored.
// Fields with a fault are not stored (nullptr is returned).
TProjektInfo *StoreProjektFields(TProjektInfo *project, const TProjektFields &fields);
