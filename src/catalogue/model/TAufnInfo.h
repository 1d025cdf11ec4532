#pragma once

#include "TPartialDate.h"

#include <QString>
#include <QtGlobal>

struct TKategorie;
struct TLookupInfo;
struct TMediumInfo;

// One recording (title) in memory, with the fields of the recordings table
// "TVX2-Aufnahmen". The recordings model fills and stores it; a medium
// lists its recordings in position order. A catalogue keeps a hundred
// thousand of them: the fields are laid out without gaps.
struct TAufnInfo
{
    qint32 LfdNr = -1; // -1 until first stored
    qint32 Index = 0; // order among recordings at the same position
    TMediumInfo *Medium = nullptr;
    qint32 LaufNr = 0; // running number on the medium, computed
    qint32 TimeFormat = 0; // the frame-rate mode of its positions
    double TimeCode = 0; // position on the medium, seconds
    double Laenge = 0; // playing length, seconds
    TPartialDate VonDatum = 0;
    TPartialDate BisDatum = 0;
    QString Titel; // without its leading article
    QString Artikel; // the article split off the stored title
    TKategorie *Kategorie = nullptr; // category 0: a free LongPlay area
    TLookupInfo *Klasse = nullptr;
    TLookupInfo *AufnGeraet = nullptr;
    TLookupInfo *TonInfo = nullptr;
    TLookupInfo *BildInfo = nullptr;
    TLookupInfo *BildQualitaet = nullptr;
    TLookupInfo *TonQualitaet = nullptr;
    TLookupInfo *TonKanalA = nullptr;
    TLookupInfo *TonKanalB = nullptr;
    quint32 AufnOpts = 0;
    qint32 Generation = 0;
    QString ExtraTextA;
    QString ExtraTextB;
    QString ExtraTextC;
    QString ExtraTextD;
    QString TechInfos;
    QString Inhalt;
    QString Kommentar;
    QString Dateiname; // only on media of kinds 1 and 4 ("TVX2-AufnDateien")
    // File size in KB, only on media of kinds 1 and 4. 64 bits wide so that no
    // size is cut in memory; the table keeps it as described at SaveRecording.
    qint64 Groesse = 0;
};

// The title alone when there is no article; else the article, a blank and
// the title, or with articleLast the title, ", " and the article.
QString JoinTitle(const QString &article, const QString &title, bool articleLast);
