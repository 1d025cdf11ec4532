/*
 * Opens the test catalogue and fills it with the same media, recordings, scenes and music titles
 * before each test, so that the orders and page counts the list tests expect hold. SetUp resets
 * the page selection, then creates lookups before media and media before recordings, as the later
 * ones refer to the earlier. Tests reach the objects through the member pointers, start from
 * AllFilters to choose rows, compare rows through Titles, and call PdfFile before a print to
 * direct the printer object to a file.
 */
#pragma once

// A small catalogue for the list prints: three cassettes, a DVD and an
// internal folder with recordings that differ in class, project, location
// and title, scenes and music titles on one recording, and a printer
// object that prints into PDF files.

#include "OpenCatalogueFixture.h"

#include "FakePrinters.h"
#include "ListRecordings.h"
#include "LookupCaches.h"
#include "MediumPlaceAccess.h"
#include "PageSelection.h"
#include "PdfReader.h"
#include "TLookupClass.h"
#include "TMusikInfo.h"
#include "TProjektInfo.h"
#include "TStandortInfo.h"
#include "TSzeneInfo.h"

class ListCatalogueFixture : public OpenCatalogueFixture
{
protected:
    void SetUp() override
    {
        OpenCatalogueFixture::SetUp();
        // Zero for both means no page limit, so whole documents are printed until a test sets a
        // range.
        FromPage = ToPage = 0;
        OddPages = EvenPages = true;
        keller = AddStandort(QStringLiteral("Keller"));
        urlaub = AddProjekt(QStringLiteral("Urlaub"));
        krimi = KlassenLookup->Add(QStringLiteral("Krimi"));
        doku = KlassenLookup->Add(QStringLiteral("Doku"));
        pal = VideonormenLookup->Add(QStringLiteral("PAL"));

        k1 = Cassette(1, 240);
        // k1 is the one cassette with a norm, so a filter for PAL drops the recordings on
        // cassettes 2 and 3.
        k1->Kassette()->Videonorm = pal;
        MoveMediumToStandort(k1, keller);
        SaveMedium(k1);
        k2 = Cassette(2, 240);
        MoveMediumToProjekt(k2, urlaub);
        SaveMedium(k2);
        k3 = Cassette(3, 240);
        dvd = Medium(MediumKindDvd, 4);
        intern = Medium(MediumKindInternal, 5);

        boot = Recording(k1, QStringLiteral("Das Boot"), 0, 3600);
        boot->Klasse = krimi;
        SaveRecording(boot, false);
        alien = Recording(k1, QStringLiteral("Alien"), 3600, 1800);
        alien->Klasse = doku;
        SaveRecording(alien, false);
        // The area starts where Alien ends, 3600 + 1800 = 5400, and gives no row of its own in the
        // lists.
        area = Area(k1, 5400, 1800);
        zorro = Recording(k2, QStringLiteral("Zorro"), 0, 600);
        zorro->Klasse = krimi;
        SaveRecording(zorro, false);
        casablanca = Recording(k3, QStringLiteral("Casablanca"), 0, 6000, 0, 2);
        brazil = Recording(dvd, QStringLiteral("Brazil"), 0, 6000);
        heimat = Recording(intern, QStringLiteral("Heimat"), 0, 600);

        // Added in the order 600, 60, 1200, so a list in time order shows that its rows were
        // sorted and not taken as entered.
        for (const auto &[time, text] :
            { std::pair { 600.0, "Tauchfahrt" }, { 60.0, "Abfahrt" }, { 1200.0, "Wasserbomben" } }) {
            TSzeneInfo *scene = NewSzeneInfo(alien);
            scene->TimeCode = time;
            scene->Laenge = 60;
            scene->Beschreibung = QString::fromUtf8(text);
            AddSzeneInfo(scene);
        }
        SaveSzenenList();
        ClearSzenenList();
        for (const auto &[time, text] : { std::pair { 300.0, "Marsch" }, { 30.0, "Vorspann" } }) {
            TMusikInfo *title = NewMusikInfo(boot);
            title->TimeCode = time;
            title->Laenge = 90;
            title->Titel = QString::fromUtf8(text);
            title->Gema = time > 100;
            AddMusikInfo(title);
        }
        SaveMusikList();
        ClearMusikList();
    }

    void TearDown() override
    {
        // The selection outlives the fixture object, so a range set by one test would cut the
        // prints of the next.
        FromPage = ToPage = 0;
        OddPages = EvenPages = true;
        OpenCatalogueFixture::TearDown();
    }

    // Every box with all its entries chosen.
    static TListFilters AllFilters()
    {
        TListFilters filters;
        // Numbers above 200 are in none of the sets, and Kinds keeps its default.
        for (int n = -1; n <= 200; ++n) {
            filters.Categories.Include(n);
            filters.Classes.Include(n);
            filters.Devices.Include(n);
            filters.Projects.Include(n);
            filters.Norms.Include(n);
            filters.Locations.Include(n);
        }
        return filters;
    }

    static QStringList Titles(const std::vector<TListRow> &rows)
    {
        QStringList titles;
        // Scene and Music are null on plain rows. Titel holds no article, so Das Boot comes out as
        // Boot.
        for (const TListRow &row : rows)
            titles << (row.Scene ? row.Scene->Beschreibung
                    : row.Music  ? row.Music->Titel
                                 : row.Recording->Titel);
        return titles;
    }

    // The printer object prints into the file.
    QString PdfFile(const QString &name)
    {
        const QString file = temp.file(name + QStringLiteral(".pdf"));
        ZorPrinter().SetPdfOutput(file, 600);
        return file;
    }

    PrinterScope printers;
    TStandortInfo *keller = nullptr;
    TProjektInfo *urlaub = nullptr;
    TLookupInfo *krimi = nullptr, *doku = nullptr, *pal = nullptr;
    TMediumInfo *k1 = nullptr, *k2 = nullptr, *k3 = nullptr, *dvd = nullptr, *intern = nullptr;
    TAufnInfo *boot = nullptr, *alien = nullptr, *area = nullptr, *zorro = nullptr, *casablanca = nullptr,
              *brazil = nullptr, *heimat = nullptr;
};
