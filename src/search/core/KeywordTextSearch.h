#pragma once

#include "TextSearch.h"

#include <QStringList>

class TDynSet;

// The search of the extended keyword dialog: every keyword text of the
// chosen keyword groups (in the groups' list order, each pool from its
// first row) that the term matches. The term is matched as the text search
// matches, so "A = a" folds umlauts too ("ä" finds "Äpfel"). A text found
// in several groups is given once.
QStringList FindKeywordTexts(const TextSearchTerm &term, const TDynSet &groups);
