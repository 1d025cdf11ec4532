/*
 * Fills an open catalogue in SetUp and keeps pointers to what it created, so that tests can name
 * the expected hits directly. Locations, a project and the lookup entries come first, then the
 * media that refer to them, then the recordings on those media and one free area. Values are
 * spread unevenly on purpose of comparison: alpha and its cassette carry nearly everything, gamma
 * and delta almost nothing. Tests in several files count on these exact values, so a change here
 * shifts their expected results.
 */
#pragma once

// A small catalogue with media of all four kinds and recordings that differ
// in every value a search filter or a statistics chart looks at.

#include "OpenCatalogueFixture.h"

#include "LookupCaches.h"
#include "TLookupClass.h"
#include "TProjektInfo.h"
#include "TStandortInfo.h"

class SearchCatalogueFixture : public OpenCatalogueFixture
{
protected:
    void SetUp() override
    {
        OpenCatalogueFixture::SetUp();
        // The entries must exist before the media and recordings below, which store pointers to
        // them.
        keller = AddStandort(QStringLiteral("Keller"));
        regal = AddStandort(QStringLiteral("Regal"));
        projekt = AddProjekt(QStringLiteral("Urlaub"));
        krimi = KlassenLookup->Add(QStringLiteral("Krimi"));
        doku = KlassenLookup->Add(QStringLiteral("Doku"));
        recorder = AufnGeraeteLookup->Add(QStringLiteral("Recorder"));
        deutsch = SprachenLookup->Add(QStringLiteral("Deutsch"));
        englisch = SprachenLookup->Add(QStringLiteral("Englisch"));
        breit = BildInfosLookup->Add(QStringLiteral("16:9"));
        bildGut = QualitaetBildLookup->Add(QStringLiteral("gut"));
        stereo = TonInfosLookup->Add(QStringLiteral("Stereo"));
        // "gut" is entered in two separate lists, so picture and sound quality have an entry each
        // under the same text.
        tonGut = QualitaetTonLookup->Add(QStringLiteral("gut"));
        original = GenArtenLookup->Add(QStringLiteral("Original"));
        vhs = KassSystemeLookup->Add(QStringLiteral("VHS"));
        basf = KassHerstellerLookup->Add(QStringLiteral("BASF"));
        e180 = KassTypenLookup->Add(QStringLiteral("E-180"));
        pal = VideonormenLookup->Add(QStringLiteral("PAL"));
        usb = ExtSystemeLookup->Add(QStringLiteral("USB"));
        wd = ExtHerstellerLookup->Add(QStringLiteral("WD"));
        hdd = ExtTypenLookup->Add(QStringLiteral("HDD"));
        dvdr = DvdSystemeLookup->Add(QStringLiteral("DVD-R"));
        sony = DvdHerstellerLookup->Add(QStringLiteral("Sony"));
        gb47 = DvdTypenLookup->Add(QStringLiteral("4,7 GB"));

        kassette = Cassette(1, 240);
        TKassettenInfo *k = kassette->Kassette();
        k->System = vhs;
        k->Hersteller = basf;
        k->Typ = e180;
        k->Videonorm = pal;
        kassette->Art = original;
        // Location and project are set through the move functions, unlike the plain fields above,
        // and the medium is saved after the last change.
        MoveMediumToStandort(kassette, keller);
        MoveMediumToProjekt(kassette, projekt);
        SaveMedium(kassette);

        dvd = Medium(MediumKindDvd, 2);
        dvd->ExtMed()->System = dvdr;
        dvd->ExtMed()->Hersteller = sony;
        dvd->ExtMed()->Typ = gb47;
        // The DVD gets a location but no project, so a filter for media without a project has
        // something to find.
        MoveMediumToStandort(dvd, regal);
        SaveMedium(dvd);

        // The underscore is needed because extern is a C++ keyword. This medium has neither
        // location nor project.
        extern_ = Medium(MediumKindExternal, 3);
        extern_->ExtMed()->System = usb;
        extern_->ExtMed()->Hersteller = wd;
        extern_->ExtMed()->Typ = hdd;
        SaveMedium(extern_);

        // The internal medium gets no values, which makes it a hit for the none entry of the media
        // filters.
        intern = Medium(MediumKindInternal, 4);

        // The article is split off on creation: the filter tests expect the title "Alpha". The
        // last argument is the category number.
        alpha = Recording(kassette, QStringLiteral("Der Alpha"), 0, 3600, 0, 1);
        alpha->Klasse = krimi;
        alpha->AufnGeraet = recorder;
        alpha->TonKanalA = deutsch;
        alpha->TonKanalB = englisch;
        alpha->BildInfo = breit;
        alpha->BildQualitaet = bildGut;
        alpha->TonInfo = stereo;
        alpha->TonQualitaet = tonGut;
        // Day 0 leaves the day open, so this date means May 1990. Alpha has no BisDatum, unlike
        // beta.
        alpha->VonDatum = MakePartialDate(1990, 5, 0);
        SaveRecording(alpha, false);

        // The one LongPlay recording. Its English sound is on channel A while alpha has it on
        // channel B, so a language filter must look at both channels to find the two.
        beta = Recording(dvd, QStringLiteral("Beta"), 0, 1800, LongPlay, 2);
        beta->Klasse = doku;
        beta->TonKanalA = englisch;
        beta->VonDatum = MakePartialDate(2001, 3, 15);
        beta->BisDatum = MakePartialDate(2001, 4, 0);
        SaveRecording(beta, false);

        // Gamma and delta get no class, lookup values or dates, so they stand for recordings
        // without a value.
        gamma = Recording(extern_, QStringLiteral("Gamma"), 0, 600, 0, 1);
        delta = Recording(intern, QStringLiteral("Delta"), 0, 600, 0, 3);
        // The area begins at 3600, where alpha ends (0 + 3600). It is a TAufnInfo like the
        // recordings, but searches must not report it.
        area = Area(kassette, 3600, 1800);
    }

    // The pointers are null until SetUp has run, and this class frees none of them itself.
    TStandortInfo *keller = nullptr;
    TStandortInfo *regal = nullptr;
    TProjektInfo *projekt = nullptr;
    TLookupInfo *krimi = nullptr, *doku = nullptr, *recorder = nullptr, *deutsch = nullptr,
                *englisch = nullptr;
    TLookupInfo *breit = nullptr, *bildGut = nullptr, *stereo = nullptr, *tonGut = nullptr,
                *original = nullptr;
    TLookupInfo *vhs = nullptr, *basf = nullptr, *e180 = nullptr, *pal = nullptr;
    TLookupInfo *usb = nullptr, *wd = nullptr, *hdd = nullptr, *dvdr = nullptr, *sony = nullptr,
                *gb47 = nullptr;
    TMediumInfo *kassette = nullptr, *dvd = nullptr, *extern_ = nullptr, *intern = nullptr;
    TAufnInfo *alpha = nullptr, *beta = nullptr, *gamma = nullptr, *delta = nullptr, *area = nullptr;
};
