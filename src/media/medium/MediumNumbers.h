#pragma once

#include <QString>

struct TMediumInfo;

// The number rules of the medium dialog, apart from its controls.

// The prefix as the dialog keeps it: trimmed and upper-cased (German).
QString NormalizeMediumPrefix(const QString &text);

// The number to propose for a new medium (TDlgMedien.ProposeNumber): the
// number itself when it is free, else the next free one after the medium
// that holds it; for 0 the next free one after the medium nearest to the
// prefix's end (1 in an empty catalogue).
int ProposeMediumNumber(const QString &prefix, int number);

// The text of the message for a taken number, empty when the number may be
// used. The medium being changed (nullptr for a new one) never counts.
// When numbers are unique over all prefixes, every other medium with the
// number counts, for new and changed media alike: otherwise a changed
// medium could take a number that a medium of another prefix holds, and two
// media would share a number that must be unique.
QString TakenMediumNumberText(const QString &prefix, int number, const TMediumInfo *edited);
