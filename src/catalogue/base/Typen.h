#pragma once

#include "TVarSet.h"

// Capacity of a set of recording display-field numbers (elements 0..215).
constexpr int FieldSetCapacity = 208;

// Recording columns whose choice for a list print brings the "Aufn.-Daten:"
// line (102, 103, 106, 130) and the "Techn.-Daten:" line (110 to 117, 131).
// Made before main runs and freed after it ends.
extern const TVarSet RecordingDataFieldSet;
extern const TVarSet TechnicalDataFieldSet;

// The field-number sets of both terms of a search record (its
// Suche1.Felder and Suche2.Felder).
template<class SearchRecord> void CreateFieldSetPair(SearchRecord &info)
{
    info.Suche1.Felder = VarSetCreate(FieldSetCapacity);
    info.Suche2.Felder = VarSetCreate(FieldSetCapacity);
}

template<class SearchRecord> void FreeFieldSetPair(SearchRecord &info)
{
    VarSetFree(info.Suche1.Felder);
    VarSetFree(info.Suche2.Felder);
}
