#pragma once

#include "TSortList.h"

#include <QString>
#include <QtGlobal>

#include <memory>

struct TAufnInfo;
struct TLookupInfo;
struct TProjektInfo;
struct TStandortInfo;
struct TVerlInfo;

// The kinds of media, stored as one byte in "MedienArt".
inline constexpr quint8 MediumKindUnknown = 0; // never stored by the program
inline constexpr quint8 MediumKindInternal = 1; // a folder of an internal data carrier
inline constexpr quint8 MediumKindCassette = 2;
inline constexpr quint8 MediumKindDvd = 3; // DVD or CD
inline constexpr quint8 MediumKindExternal = 4; // an external data carrier
inline constexpr quint8 MediumKindPseudo = 5; // the pseudo medium that stands for no medium

// "int.DT", "Kass.", "DVD", "ext.DT"; "???" for kind 0; empty for kind 5
// and anything else.
QString MediumKindShortText(int kind);
// "interner DT", "Kassette", "DVD/CD", "externer DT"; "???" for kind 0.
QString MediumKindLongText(int kind);

// The details of a medium that depend on its kind.
struct TMediumDetails
{
    // Which of the three detail records this is, so that asking a medium
    // for its details costs a comparison: a search pass asks it eight times
    // for each of a hundred thousand recordings.
    enum class Form : quint8 { Cassette, External, Internal };
    explicit TMediumDetails(Form form)
        : DetailForm(form)
    { }
    virtual ~TMediumDetails() = default;
    Form DetailForm;
};

// A video cassette ("TVX2-Kassetten"). Lengths are seconds in memory and
// whole minutes in the table.
struct TKassettenInfo : TMediumDetails
{
    TKassettenInfo()
        : TMediumDetails(Form::Cassette)
    { }
    qint32 Laenge = 0; // nominal length
    TLookupInfo *System = nullptr;
    TLookupInfo *Hersteller = nullptr;
    TLookupInfo *Typ = nullptr;
    TLookupInfo *Videonorm = nullptr;
    TLookupInfo *TonSpur1 = nullptr;
    TLookupInfo *TonSpur2 = nullptr;
    TLookupInfo *TonSpur3 = nullptr;
    TLookupInfo *TonSpur4 = nullptr;
    float LPFaktor = 2.0f;
    qint32 EtikettNr = 0; // -1 when the row was missing at load
    qint32 EinlegerNr = 0; // -1 when the row was missing at load
    // Occupancy, computed from the recordings; whole seconds.
    qint32 BandBelegt = 0;
    qint32 Spielzeit = 0;
    qint32 ZeitBelegt = 0;
    qint32 BandRest = 0;
    qint32 MaxFrei = 0;
};

// A DVD/CD or an external data carrier ("TVX2-ExtMedien"); its lookup
// entries come from the caches of its own kind.
struct TExtMedInfo : TMediumDetails
{
    TExtMedInfo()
        : TMediumDetails(Form::External)
    { }
    QString Bezeichnung;
    TLookupInfo *System = nullptr;
    TLookupInfo *Hersteller = nullptr;
    TLookupInfo *Typ = nullptr;
    QString LastDrive;
    QString SubDirPath;
    qint32 Kapazitaet = 0; // KB
    qint32 Verfuegbar = 0; // KB
};

// An internal data carrier: a folder ("TVX2-IntMedien").
struct TIntMedInfo : TMediumDetails
{
    TIntMedInfo()
        : TMediumDetails(Form::Internal)
    { }
    QString Verzeichnis;
};

// One medium in memory, in the field order of "TVX2-Medien", with its
// recordings (not owned) and the details of its kind (owned).
struct TMediumInfo
{
    TMediumInfo();
    ~TMediumInfo();
    TMediumInfo(const TMediumInfo &) = delete;
    TMediumInfo &operator=(const TMediumInfo &) = delete;

    qint32 LfdNr = -1; // -1 until first stored
    quint8 MedienArt = MediumKindUnknown;
    QString Praefix;
    qint32 Nummer = 0;
    QString Titel;
    bool Geschuetzt = false;
    TProjektInfo *Projekt = nullptr;
    TLookupInfo *Art = nullptr; // generation kind
    TStandortInfo *Standort = nullptr;
    qint32 SymbolQu = 0; // 1: the pictogram of the first recording's category
    qint32 SymbolNr = 0;
    bool KlassenTitel = false;
    bool ErsterTitel = false;
    QString Infos;
    TVerlInfo *Ausleihe = nullptr; // the open lending, set by the lending data
    TSortList AufnListe; // recordings by position, then Index
    TLookupInfo *AnwInfoA = nullptr;
    TLookupInfo *AnwInfoB = nullptr;
    TLookupInfo *AnwInfoC = nullptr;
    TLookupInfo *AnwInfoD = nullptr;
    TLookupInfo *AnwInfoE = nullptr;
    TLookupInfo *AnwInfoF = nullptr;
    std::unique_ptr<TMediumDetails> Details;

    // The user info field i (0 = A … 5 = F).
    TLookupInfo *&AnwInfo(int i);

    // The details when the medium has that kind; nullptr otherwise.
    TKassettenInfo *Kassette() const;
    TExtMedInfo *ExtMed() const;
    TIntMedInfo *IntMed() const;
};

// The order of a medium's recordings: by position, positions less than half
// a second apart counting as equal, then by Index, then by number.
int CompareRecordingPositions(const void *a, const void *b, intptr_t);
