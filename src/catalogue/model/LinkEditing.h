#pragma once

#include "StringHelpers.h"

#include <QList>

// The changes of keyword and person links that the organizing window makes,
// one operation per user action. Each writes in one transaction (a failure
// leaves every link as it was), and only after the commit tells the link
// hook of the entry and the change hub of every recording it changed.
// Positions: -2 at the end, -1 at the front of the recording's links of
// that group (or function), else directly after that entry's link.

// False, and nothing written, when the recording has the keyword already,
// or either is unknown.
bool LinkKeyword(TPoolRef ref, int recording, int position);
// The picked keywords at the end, those it lacks, in one transaction; the
// number linked.
int LinkKeywords(const QList<TPoolRef> &refs, int recording);
bool UnlinkKeyword(TPoolRef ref, int recording);
bool MoveKeyword(TPoolRef ref, int recording, int position);
// Deletes the keyword with all its links.
void DeleteKeyword(TPoolRef ref);

// Persons are linked per function (a number of the person functions).
bool LinkPerson(TPoolRef ref, int recording, int fkt, int position);
int LinkPersons(const QList<TPoolRef> &refs, int recording, int fkt);
bool UnlinkPerson(TPoolRef ref, int recording, int fkt);
bool MovePerson(TPoolRef ref, int recording, int fkt, int position);
// The person's links in the old function go over to the new one, after its
// last person there; a person the new function holds already keeps that
// one link. False when the person is not linked in the old function.
bool ChangePersonFunction(TPoolRef ref, int recording, int oldFkt, int newFkt);
void DeletePerson(TPoolRef ref);
// Every link of the first person goes to the second (of the same
// category), and the first person is deleted.
void MergePerson(TPoolRef from, TPoolRef to);
