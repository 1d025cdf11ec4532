#pragma once

#include "TDynSet.h"
#include "TVarSet.h"

#include <QString>

#include <memory>

// Position modes of a search term; a stored mode outside 1..3 behaves as
// SuchModusBeliebig.
constexpr quint8 SuchModusExakt = 1; // "Exakt": the whole text
constexpr quint8 SuchModusAnfang = 2; // "Anfang": the start of the text
constexpr quint8 SuchModusEnde = 3; // "Ende": the end of the text
constexpr quint8 SuchModusBeliebig = 4; // "Beliebig": anywhere

// One search term as a finished search keeps it, so that the quick-info
// grids can highlight its hits in the fields it was searched in. Felder is
// owned by the TSuchInfo the term belongs to.
struct TTextSuche
{
    TVarSet Felder = nullptr; // display field numbers; empty: nothing to highlight
    QString Begriff;
    QString BegriffKlein;
    quint8 Ganz = 0; // "Ganzes Wort"
    quint8 Klein = 0; // "A = a": case is ignored
    quint8 Modus = SuchModusBeliebig;
};

// One kept search of a search tab: two text terms (Art 0) or the recording
// numbers of two keyword or person sets (Art 1 and 2). The owner makes the
// field sets with CreateFieldSetPair; whatever is still held when the record
// goes away is released with it.
struct TSuchInfo
{
    TSuchInfo() = default;
    ~TSuchInfo();
    TSuchInfo(const TSuchInfo &) = delete;
    TSuchInfo &operator=(const TSuchInfo &) = delete;

    qint32 Art = 0; // 0 text terms, 1 keyword sets, 2 person sets
    TTextSuche Suche1;
    TTextSuche Suche2;
    quint8 Menge1Aktiv = 0;
    quint8 Menge2Aktiv = 0;
    // Only the keyword and person records have them; the search window makes them.
    std::unique_ptr<TDynSet> Menge1;
    std::unique_ptr<TDynSet> Menge2;
};

// The lower-cased text that terms and texts are compared in: one character
// for one character (simple case mapping, umlauts included), so that a
// position in the lower-cased text is the same position in the original.
QString LowerCaseForSearch(const QString &text);

// True when the term is found in the text under the options. BegriffKlein
// and TextKlein are the LowerCaseForSearch forms, made once by the caller.
// Every occurrence of the term counts: in mode "Beliebig" a later occurrence
// that has the right case or stands as a whole word is a match even when an
// earlier one is not. An empty term matches nothing.
bool SuchbegriffPasst(const QString &Begriff, const QString &BegriffKlein, const QString &Text,
    const QString &TextKlein, bool Klein, bool Ganz, int Modus);
bool SuchbegriffPasst(const TTextSuche &term, const QString &text, const QString &textKlein);

// The 1-based position of the first occurrence that SuchbegriffPasst accepts,
// 0 when there is none; the highlighting marks the piece found here.
int SearchTermPosition(const QString &Begriff, const QString &BegriffKlein, const QString &Text,
    const QString &TextKlein, bool Klein, bool Ganz, int Modus);
int SearchTermPosition(const TTextSuche &term, const QString &text, const QString &textKlein);
