#pragma once

#include <QList>
#include <QString>

struct TPersInfo;

// The sound code of a name that the person search compares: up to four
// letters, "0" for an empty name. Two names sound alike when their codes
// are equal.
QString PhonetischerCode(const QString &name);

// How an entered name is compared with a stored one: 0 not at all,
// 1 "Exakte Übereinstimmung", 2 "Lautmäßige Übereinstimmung",
// 3 "nur Wortanfang" (the items of "Nachname: " and "Vorname: ").
inline constexpr int PersonModeNone = 0;
inline constexpr int PersonModeExact = 1;
inline constexpr int PersonModeSound = 2;
inline constexpr int PersonModePrefix = 3;

struct TPersonQuery
{
    QString Nachname;
    QString Vorname;
    int NachnameMode = PersonModeNone;
    int VornameMode = PersonModeNone;
    bool Oder = false; // "Vor- ODER Nachname"
};

struct TPersonHit
{
    int Number = 0; // the person's pool number
    QString Nachname;
    QString Vorname;
    bool operator==(const TPersonHit &) const = default;
};

// Whether one stored name passes the query. The codes of the entered names
// are made by the caller once per search.
bool PersonPasses(const TPersonQuery &query, const QString &codeNachname, const QString &codeVorname,
    const QString &nachname, const QString &vorname);

// The persons of the group's pool that pass, in pool order. Exact last and
// first name with "UND" read the name index's range (which ignores case);
// everything else scans the pool with the progress indicator.
QList<TPersonHit> FindPersons(TPersInfo *group, const TPersonQuery &query);
