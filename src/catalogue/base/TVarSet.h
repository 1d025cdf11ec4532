#pragma once

#include "EDynSetError.h"

#include <QList>
#include <QtGlobal>

class QIODevice;

// A variable-size bit set of small unsigned numbers (0 to at most 2039) for
// sets of field and column numbers. The set is a heap block: byte 0 holds
// the number n of data bytes (1 to 255), bytes 1..n the bits; element e is
// bit e mod 8 of data byte e div 8. nullptr is a valid "no set" for the
// read-only routines (VarSetContains, VarSetIsEmpty, VarSetHigh); the
// others raise EDynSetError for it.
//
// Stream form: each element in ascending order as a 16-bit little-endian
// number, then the terminator FF FF ({0, 7, 215} is 00 00 07 00 D7 00 FF FF).
using TVarSet = quint8 *;

constexpr int VarSetMaxElement = 2039;

int VarSetByteCount(int capacity);
// A capacity above 2039 is taken as 2039 (a negative one as 0).
TVarSet VarSetCreate(int capacity);
void VarSetFree(TVarSet &set);
// The highest element the set can hold; 0 for nullptr.
int VarSetHigh(TVarSet set);
void VarSetClear(TVarSet set);
void VarSetInclude(TVarSet set, quint16 element);
// Checks every element first: one out of range changes nothing.
void VarSetIncludeArray(TVarSet set, const QList<quint16> &elements);
void VarSetAssign(TVarSet set, const QList<quint16> &elements);
// An element beyond the data bytes is ignored.
void VarSetExclude(TVarSet set, quint16 element);
bool VarSetContains(quint16 element, TVarSet set);
bool VarSetContainsAny(TVarSet set, const QList<quint16> &elements);
// target := a and b over the bytes all three have; the target's other bytes become 0.
void VarSetIntersection(TVarSet target, TVarSet a, TVarSet b);
bool VarSetIsEmpty(TVarSet set);
// Compares only the bytes both sets have.
bool VarSetDisjoint(TVarSet a, TVarSet b);
void VarSetSaveToStream(TVarSet set, QIODevice &stream);
// Clears the set, then includes every number up to the terminator or the end
// of the stream; an element out of range raises, the ones before it stay.
void VarSetLoadFromStream(TVarSet set, QIODevice &stream);
