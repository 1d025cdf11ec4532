// The sample catalogue read back through the model after a fresh open, as
// the program shows it to a new user.
#include "DatabaseSettings.h"
#include "LendingData.h"
#include "MediaModel.h"
#include "RecordingsModel.h"
#include "SampleDatabaseFixture.h"
#include "TAufnInfo.h"
#include "TKategorie.h"
#include "TLookupClass.h"
#include "TMediumInfo.h"
#include "TMusikInfo.h"
#include "TPersPool.h"
#include "TStandortInfo.h"
#include "TStwPool.h"
#include "TSzeneInfo.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// SetUp only starts the program; each test chooses its own sample through Make and must do so
// before it reads the lists.
class SampleCatalogueTest : public SampleDatabaseFixture
{
protected:
    void SetUp() override { StartProgram(); }

    // Closes the open database first, then builds and opens the new one. The folder name carries
    // the media count and the content but not perMedium, so samples in one test must differ in one
    // of the first two to get separate folders.
    void Make(int media, int perMedium, SampleContent content)
    {
        CloseDatabaseFiles();
        databaseFolder = temp.file(QStringLiteral("Filme-%1-%2").arg(media).arg(int(content))) + '/';
        MakeSampleCatalogue(databaseFolder, QStringLiteral("Filme"), media, perMedium, content);
        Open();
    }

    // Copies the pointers out of the list in number order, for range loops. Call it again after
    // each Make, since the list then belongs to another database.
    static std::vector<TMediumInfo *> Media()
    {
        std::vector<TMediumInfo *> media;
        for (int i = 0; i < MediaInNumberOrder().Count(); ++i)
            media.push_back(MediaInNumberOrder().Item<TMediumInfo>(i));
        return media;
    }

    static std::vector<TAufnInfo *> Recordings()
    {
        std::vector<TAufnInfo *> recordings;
        for (int i = 0; i < RecordingsByLfdNr().Count(); ++i)
            recordings.push_back(RecordingsByLfdNr().Item<TAufnInfo>(i));
        return recordings;
    }

    // Null, a number of 0 or less, and an empty name all count as not set, so a placeholder entry
    // numbered 0 does not pass for a real value.
    static bool Set(const TLookupInfo *entry) { return entry && entry->LfdNr > 0 && !entry->Name.isEmpty(); }
};

// All three parts must be above zero: a date with a year but a month or day of 0 is not complete.
bool Complete(TPartialDate date)
{
    return PartialDateYear(date) > 0 && PartialDateMonth(date) > 0 && PartialDateDay(date) > 0;
}

} // namespace

// Every sample's cassettes hold twice their length in LongPlay; the full
// sample a user is shown gives every recording a whole date (a day, or a
// span of days) and a category a user can still choose, and every medium a
// number its settings can show and a user can type (prefixes past 9999).
TEST_F(SampleCatalogueTest, EverySampleHoldsValuesARealCatalogueHolds)
{
    // The sizes lie on both sides of the limits tested below: 300 and 120 fit three digits, 1500
    // needs four, and 10001 goes past 9999. The last has no recordings, so it tests the numbering
    // alone.
    const struct
    {
        int media, perMedium;
        SampleContent content;
    } samples[] = {
        { 300, 3, SampleContent::Plain },
        { 120, 3, SampleContent::Full },
        { 1500, 1, SampleContent::Full },
        { 10001, 0, SampleContent::Full },
    };
    for (const auto &sample : samples) {
        const bool full = sample.content == SampleContent::Full;
        // The samples share the same assertions, so the trace tells which one a failure belongs
        // to.
        SCOPED_TRACE(testing::Message() << sample.media << (full ? " full" : " plain"));
        Make(sample.media, sample.perMedium, sample.content);
        const std::vector<TMediumInfo *> media = Media();
        ASSERT_EQ(int(media.size()), sample.media);
        int cassettes = 0;
        QSet<QString> numbers;
        for (const TMediumInfo *m : media) {
            if (const TKassettenInfo *cassette = m->Kassette()) {
                ++cassettes;
                // 2.0 has an exact float value, so comparing for equality is sound here.
                EXPECT_EQ(cassette->LPFaktor, 2.0f) << m->Nummer;
            }
            EXPECT_LE(m->Nummer, MaxMediumNumber()) << qPrintable(m->Praefix) << m->Nummer;
            // The dash keeps prefix and number apart: prefix 1 with 23 and prefix 12 with 3 would
            // otherwise both read 123. The set drops duplicates, so its size matches the media
            // count only when no pair repeats.
            numbers.insert(m->Praefix + '-' + QString::number(m->Nummer));
        }
        EXPECT_GT(cassettes, 0);
        EXPECT_EQ(numbers.size(), sample.media) << "every medium can be told apart by its number";
        EXPECT_FALSE(MediumNumberExceeds(DatabaseSettings.Digits));
        // 10001 media still use four digits; the prefix carries what the number cannot.
        EXPECT_EQ(DatabaseSettings.Digits, sample.media > 999 ? 4 : 3);
        EXPECT_EQ(DatabaseSettings.NumbersUniqueOverPrefixes, sample.media <= 9999)
            << "numbers past 9999 are told apart by their prefix";
        if (sample.media > 9999) {
            EXPECT_TRUE(DatabaseSettings.Prefix);
        }
        const std::vector<TAufnInfo *> recordings = Recordings();
        // Expected are 900, 360, 1500 and 0 recordings for the four samples.
        EXPECT_EQ(int(recordings.size()), sample.media * sample.perMedium);
        // Whole dates and active categories are asked of the full samples only.
        if (!full)
            continue;
        QSet<int> categories;
        for (const TAufnInfo *r : recordings) {
            EXPECT_TRUE(Complete(r->VonDatum)) << r->VonDatum;
            EXPECT_TRUE(Complete(r->BisDatum)) << r->BisDatum;
            // Equal dates pass, as a recording made on one day starts and ends on it.
            EXPECT_GE(ComparePartialDates(r->BisDatum, r->VonDatum), 0);
            // Stops the test here, because the next lines dereference the category.
            ASSERT_NE(r->Kategorie, nullptr);
            EXPECT_TRUE(r->Kategorie->Aktiv) << qPrintable(r->Kategorie->Name);
            EXPECT_GT(r->Kategorie->LfdNr, 0);
            categories.insert(r->Kategorie->LfdNr);
        }
        // Without recordings the set stays empty, so the count holds only for samples that have
        // some.
        if (sample.perMedium > 0) {
            EXPECT_EQ(categories.size(), 12) << "every active standard category";
        }
    }
}

// The sample a new user is shown: every detail of every kind of medium and
// of a recording filled in somewhere, persons, scenes and music titles on
// some recordings, media lent now and lent before.
TEST_F(SampleCatalogueTest, TheFullSampleUsesEveryDetailSomewhere)
{
    Make(120, 3, SampleContent::Full);
    std::map<int, int> kinds;
    for (const TMediumInfo *m : Media()) {
        // A kind met for the first time starts at 0 in the map. The count comes before the
        // branches, so a medium that fits none of them is still counted.
        ++kinds[m->MedienArt];
        if (const TKassettenInfo *cassette = m->Kassette()) {
            EXPECT_GT(cassette->Laenge, 0);
            for (const TLookupInfo *entry : { cassette->System, cassette->Hersteller, cassette->Typ,
                     cassette->Videonorm, cassette->TonSpur1, cassette->TonSpur2 })
                EXPECT_TRUE(Set(entry)) << m->Nummer;
        } else if (const TExtMedInfo *ext = m->ExtMed()) {
            EXPECT_FALSE(ext->Bezeichnung.isEmpty());
            for (const TLookupInfo *entry : { ext->System, ext->Hersteller, ext->Typ })
                EXPECT_TRUE(Set(entry)) << m->Nummer;
            EXPECT_FALSE(ext->LastDrive.isEmpty());
            EXPECT_GT(ext->Kapazitaet, 0);
            // Verfuegbar must lie between 1 and Kapazitaet.
            EXPECT_GT(ext->Verfuegbar, 0);
            EXPECT_LE(ext->Verfuegbar, ext->Kapazitaet);
        } else if (const TIntMedInfo *folder = m->IntMed()) {
            EXPECT_FALSE(folder->Verzeichnis.isEmpty());
        }
    }
    // Looking up a kind that never occurred yields 0, so a missing kind fails here.
    for (int kind :
        { int(MediumKindInternal), int(MediumKindCassette), int(MediumKindDvd), int(MediumKindExternal) })
        EXPECT_GT(kinds[kind], 0) << kind;

    // These details need to appear on some recordings only, so they are counted; the fields
    // asserted inside the loop must be filled on each one.
    int stereo = 0, secondChannel = 0, series = 0;
    for (const TAufnInfo *r : Recordings()) {
        for (const TLookupInfo *entry : { r->Klasse, r->AufnGeraet, r->TonInfo, r->BildInfo, r->BildQualitaet,
                 r->TonQualitaet, r->TonKanalA })
            EXPECT_TRUE(Set(entry)) << r->LfdNr;
        EXPECT_GT(r->Generation, 0);
        EXPECT_FALSE(r->ExtraTextA.isEmpty());
        // The comparison gives 0 or 1, which makes the sum a count of recordings with options set.
        stereo += r->AufnOpts != 0;
        secondChannel += Set(r->TonKanalB);
        series += !r->ExtraTextB.isEmpty();
    }
    EXPECT_GT(stereo, 0);
    EXPECT_GT(secondChannel, 0);
    EXPECT_GT(series, 0);
    EXPECT_TRUE(DatabaseSettings.ExtraInUse[0]);
    EXPECT_EQ(DatabaseSettings.ExtraCaption[0], "Sender");

    // Scenes and music are loaded explicitly before their pools are asked for; the null checks
    // then protect the calls to Count.
    LoadAllSzenen();
    LoadAllMusik();
    ASSERT_NE(AllSzenen(), nullptr);
    ASSERT_NE(AllMusik(), nullptr);
    EXPECT_GT(AllSzenen()->Count(), 0);
    EXPECT_GT(AllMusik()->Count(), 0);
    int withPersons = 0;
    std::unique_ptr<TPersLink> links = TPersLink::Create(1);
    for (const TAufnInfo *r : Recordings()) {
        // A recording counts only with at least one link under 1 and exactly two under 2; one with
        // three under 2 would not be counted.
        if (!links->LinksOf(r->LfdNr, 1).empty() && links->LinksOf(r->LfdNr, 2).size() == 2)
            ++withPersons;
    }
    EXPECT_GT(withPersons, 0) << "films with their director and two actors";

    EXPECT_GE(BorrowersByNumber().Count(), 3);
    EXPECT_GT(OpenLendings().Count(), 0);
    int returned = 0;
    for (int i = 0; i < LendingsByNumber().Count(); ++i)
        returned += LendingsByNumber().Item<TVerlInfo>(i)->Status == LendingReturned;
    EXPECT_GT(returned, 0);
    for (int i = 0; i < OpenLendings().Count(); ++i) {
        const TVerlInfo *lending = OpenLendings().Item<TVerlInfo>(i);
        // Compares pointers: the medium must lead back to this very lending object, not merely to
        // one with equal values.
        EXPECT_EQ(lending->Medium->Ausleihe, lending);
        EXPECT_NE(lending->Ausleiher, DefaultBorrower());
    }
}

// What a user's catalogue holds besides: keywords in the groups its
// categories offer, linked on many of their recordings; pictograms on some
// media, their own or their first recording's category's; and every folder
// at "(internes Medium)", none at a real location.
TEST_F(SampleCatalogueTest, TheFullSampleHasKeywordsPictogramsAndFoldersWhereTheyBelong)
{
    Make(120, 3, SampleContent::Full);
    // All three maps are keyed by category name, and a name absent from one of them reads as 0.
    std::map<QString, int> withKeywords, withSeveral, recordingsOf;
    for (const TAufnInfo *r : Recordings()) {
        TStwInfo *group = r->Kategorie->StwGrp1;
        // Recordings whose category offers no real group are left out of the totals, so the shares
        // below concern only categories that can have keywords.
        if (!group || group->number <= 0)
            continue;
        ++recordingsOf[r->Kategorie->Name];
        if (!StwTextsOfRecording(group, r->LfdNr).isEmpty())
            ++withKeywords[r->Kategorie->Name];
        // Counts links here, while the line above it asks for the keywords' texts; two links or
        // more make several.
        if (TStwLink::Create(group->number)->LinksOf(r->LfdNr).size() > 1)
            ++withSeveral[r->Kategorie->Name];
    }
    // Spielfilm, Sport and Reise offer a group of their own.
    EXPECT_EQ(recordingsOf.size(), 3u);
    for (const auto &[category, count] : recordingsOf) {
        SCOPED_TRACE(category.toStdString());
        // Doubling avoids a rounded division and asks for at least half: of 5 recordings 3 pass (6
        // >= 5) and 2 do not (4 < 5).
        EXPECT_GE(withKeywords[category] * 2, count) << "keywords on most of its recordings";
        EXPECT_LT(withKeywords[category], count) << "not on every one";
        EXPECT_GT(withSeveral[category], 0) << "some with more than one";
    }
    for (int i = 0; i < StwCategoryCount(); ++i) {
        TStwInfo *group = StwCategoryAt(i);
        // The none entry has no keywords to check, but it still counts in the total of 4 below.
        if (group->number <= 0)
            continue;
        // A new list for each group, so that the size covers this group's texts alone.
        QStringList keywords;
        group->pool->AddTextsTo(keywords);
        EXPECT_GE(keywords.size(), 5) << group->name.toStdString();
    }
    EXPECT_EQ(StwCategoryCount(), 4) << "the three groups and the none entry";

    int own = 0, ofCategory = 0, folders = 0;
    for (const TMediumInfo *m : Media()) {
        // SymbolQu 1 takes the number through MediumSymbolNr, 0 takes the medium's own SymbolNr.
        // No medium enters both counts, so their sum is the number of media that show a pictogram,
        // which must stay below the total.
        if (m->SymbolQu == 1 && MediumSymbolNr(m) > 0)
            ++ofCategory;
        else if (m->SymbolQu == 0 && m->SymbolNr > 0)
            ++own;
        if (m->MedienArt == MediumKindInternal) {
            ++folders;
            // Folders must share the one StandortInternesMedium entry; other media need a location
            // numbered 2 or higher.
            EXPECT_EQ(m->Standort, StandortInternesMedium()) << m->Nummer;
        } else {
            EXPECT_GT(m->Standort->LfdNr, 1) << m->Nummer;
        }
    }
    EXPECT_GT(own, 0);
    EXPECT_GT(ofCategory, 0);
    EXPECT_LT(own + ofCategory, int(Media().size())) << "some media show none";
    EXPECT_GT(folders, 0);
    // The same rule seen from the other side: the loop above followed each medium to its location,
    // this one goes through the media lists of the locations, where no folder may appear.
    for (int i = 0; i < StandorteByNr.Count(); ++i)
        for (int j = 0; j < StandorteByNr.Item<TStandortInfo>(i)->Medien.Count(); ++j)
            EXPECT_NE(StandorteByNr.Item<TStandortInfo>(i)->Medien.Item<TMediumInfo>(j)->MedienArt,
                MediumKindInternal);
}
