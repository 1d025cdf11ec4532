/*
 * Checks the media model against real tables: how media are ordered, found, numbered, stored,
 * loaded, deleted and described in texts, and which windows hear of changes. Most tests start from
 * an opened, empty model, add media through the fixture or through NewMediumInfo and InsertMedium,
 * and then compare the objects in memory with rows read separately through RawTable or RowCount.
 * The numbering options, the current medium and the change listeners are shared global state, so
 * tests set the options they depend on and remove the listeners they registered. Where the options
 * change while media exist, the number order must be sorted again before it is searched. Failure
 * tests install a trigger that rejects one kind of write and expect rows and objects to be as
 * before.
 */
#include "MediaTestFixture.h"

#include "CassetteOccupancy.h"
#include "ChangeHub.h"
#include "DeletionCounters.h"
#include "EngineError.h"
#include "TAufnInfo.h"
#include "TKategorie.h"

#include <QStringList>

#include <vector>

namespace {

// Adds the opened model to the base fixture, which has to be set up first.
class MediaModelTest : public MediaTestFixture
{
protected:
    void SetUp() override
    {
        MediaTestFixture::SetUp();
        OpenModel();
    }
};

// The number order as "prefix-number" texts.
QStringList NumberOrder()
{
    // Uses the raw prefix and number instead of the formatted text, so the digit and separator
    // options cannot influence the result. The list is read as it stands and is not sorted here.
    QStringList texts;
    const TSortList &list = MediaInNumberOrder();
    for (int i = 0; i < list.Count(); ++i) {
        const auto *m = list.Item<TMediumInfo>(i);
        texts << QStringLiteral("%1-%2").arg(m->Praefix).arg(m->Nummer);
    }
    return texts;
}

} // namespace

// Needs no catalogue. Kind 0 has the placeholder text, while the numbers beyond the four real
// kinds, tried with 5 and 9, give an empty text.
TEST(MediumKindTexts, ShortAndLongTextsOfEveryKind)
{
    const struct
    {
        int kind;
        const char *shortText;
        const char *longText;
    } cases[] = {
        { 0, "???", "???" },
        { 1, "int.DT", "interner DT" },
        { 2, "Kass.", "Kassette" },
        { 3, "DVD", "DVD/CD" },
        { 4, "ext.DT", "externer DT" },
        { 5, "", "" },
        { 9, "", "" },
    };
    for (const auto &c : cases) {
        // The kind is appended to the message because the line number alone would not tell which
        // row of the table failed.
        EXPECT_EQ(MediumKindShortText(c.kind), QString::fromUtf8(c.shortText)) << c.kind;
        EXPECT_EQ(MediumKindLongText(c.kind), QString::fromUtf8(c.longText)) << c.kind;
    }
}

// Digits is a minimum width that takes effect together with the leading zeros: 7 with three digits
// becomes 007, or stays 7 without zeros, and a longer number is not cut.
TEST_F(MediaModelTest, FormatMediumNumberFollowsTheNumberingOptions)
{
    const struct
    {
        bool prefixOn;
        const char *separator;
        int digits;
        bool zeros;
        const char *prefix;
        int number;
        // Leaves out the separator but keeps the prefix, so AB and 7 give AB007.
        bool withSeparator;
        const char *expected;
    } cases[] = {
        { true, "-", 3, true, "AB", 7, true, "AB-007" },
        { true, "-", 3, true, "AB", 7, false, "AB007" },
        { true, "-", 3, false, "AB", 7, true, "AB-7" },
        { false, "-", 3, true, "AB", 7, true, "007" }, // prefixes off: no prefix, no separator
        { true, "-", 3, true, "", 7, true, "007" }, // no prefix: no separator either
        { true, " / ", 4, true, "X", 42, true, "X / 0042" },
        { true, "-", 1, true, "A", 123, true, "A-123" }, // wider than the digit count
        { true, "", 2, true, "K", 5, true, "K05" },
    };
    for (const auto &c : cases) {
        DatabaseSettings.Prefix = c.prefixOn;
        DatabaseSettings.Separator = QString::fromUtf8(c.separator);
        DatabaseSettings.Digits = c.digits;
        DatabaseSettings.LeadingZeros = c.zeros;
        // The options are plain fields, so UpdateDerived has to follow the assignments before
        // anything is formatted. All of them are set in every row, which keeps the rows
        // independent of each other.
        DatabaseSettings.UpdateDerived();
        EXPECT_EQ(FormatMediumNumber(QString::fromUtf8(c.prefix), c.number, c.withSeparator),
            QString::fromUtf8(c.expected))
            << c.expected;
    }
}

TEST_F(MediaModelTest, PrefixFromNumberTextTakesThePartBeforeTheFirstSeparator)
{
    EXPECT_EQ(PrefixFromNumberText(QStringLiteral("AB-007")), QStringLiteral("AB"));
    // The cut is at the first separator, so the rest, B-7, does not count towards the prefix.
    EXPECT_EQ(PrefixFromNumberText(QStringLiteral("A-B-7")), QStringLiteral("A"));
    EXPECT_EQ(PrefixFromNumberText(QStringLiteral("007")), QString());
    // With prefixes switched off the same text yields none, even though it contains the separator.
    UsePrefixes(false, true);
    EXPECT_EQ(PrefixFromNumberText(QStringLiteral("AB-007")), QString());
}

TEST_F(MediaModelTest, NumberOrderComparesPrefixesOnlyWhenTheyCount)
{
    // Here the prefix is compared before the number, so B-1 comes behind A-9.
    UsePrefixes(true, false);
    AddMedium(QStringLiteral("B"), 1);
    AddMedium(QStringLiteral("A"), 9);
    AddMedium(QStringLiteral("A"), 2);
    EXPECT_EQ(NumberOrder(), QStringList({ "A-2", "A-9", "B-1" }));

    // Now numbers are unique over all prefixes and the number alone decides: 1, 2, 9.
    UsePrefixes(true, true);
    // The list was built with the other comparison, so it has to be sorted again before its order
    // means anything.
    MediaInNumberOrder().Resort();
    EXPECT_EQ(NumberOrder(), QStringList({ "B-1", "A-2", "A-9" }));
}

// The two option settings are tried on the same media: first the prefix plays no part in the
// search, then it must match exactly.
TEST_F(MediaModelTest, MediumByNumberIgnoresThePrefixWhenNumbersAreUnique)
{
    UsePrefixes(false, true);
    TMediumInfo *a7 = AddMedium(QStringLiteral("A"), 7);
    TMediumInfo *b7 = AddMedium(QStringLiteral("B"), 7);
    TMediumInfo *found = MediumByNumber(QStringLiteral("Z"), 7);
    // Both media have number 7 and compare as equal, so either is a valid answer although the
    // prefix asked for belongs to neither.
    EXPECT_TRUE(found == a7 || found == b7);
    EXPECT_EQ(MediumByNumber(QStringLiteral("A"), 8), nullptr);

    UsePrefixes(true, false);
    // The search relies on the list being ordered by the comparison now in force.
    MediaInNumberOrder().Resort();
    EXPECT_EQ(MediumByNumber(QStringLiteral("B"), 7), b7);
    EXPECT_EQ(MediumByNumber(QStringLiteral("A"), 7), a7);
    EXPECT_EQ(MediumByNumber(QStringLiteral("a"), 7), nullptr); // prefixes compare with case
    EXPECT_EQ(MediumByNumber(QStringLiteral("C"), 7), nullptr);
}

// A position is found for any prefix and number as soon as there is one medium; an empty list
// gives -1 and a null medium.
TEST_F(MediaModelTest, PositionLookUpsWithPrefixesThatCount)
{
    UsePrefixes(true, false);
    EXPECT_EQ(MediumPositionOf(QStringLiteral("A"), 1), -1);
    EXPECT_EQ(NearestMedium(QStringLiteral("A"), 1), nullptr);
    AddMedium(QStringLiteral("A"), 5);
    EXPECT_EQ(MediumPositionOf(QStringLiteral("Z"), 99), 0); // a single medium is always the nearest
    AddMedium(QStringLiteral("A"), 1);
    AddMedium(QStringLiteral("B"), 2);
    AddMedium(QStringLiteral("B"), 9);
    ASSERT_EQ(NumberOrder(), QStringList({ "A-1", "A-5", "B-2", "B-9" }));

    // In general the answer is the last medium that does not lie behind the wanted one, and the
    // first medium if there is none. The exception is B-1: the medium before it is A-5, but the
    // answer moves on to B-2 to stay within the prefix.
    const struct
    {
        const char *prefix;
        int number;
        int position;
    } cases[] = {
        { "A", 0, 0 }, // before the first
        { "A", 1, 0 }, // exactly the first
        { "A", 3, 0 }, // between A-1 and A-5
        { "A", 7, 1 }, // behind the last of its prefix
        { "B", 1, 2 }, // between A-5 and B-2: the first of its own prefix
        { "B", 5, 2 }, { "B", 9, 3 }, // exactly the last
        { "B", 9999, 3 }, // behind everything
        { "C", 1, 3 }, { "", 4, 0 }, // an empty prefix sorts first
    };
    for (const auto &c : cases) {
        const QString prefix = QString::fromUtf8(c.prefix);
        EXPECT_EQ(MediumPositionOf(prefix, c.number), c.position) << c.prefix << c.number;
        // NearestMedium must agree with the position, so both are checked with the same rows.
        EXPECT_EQ(NearestMedium(prefix, c.number), MediaInNumberOrder().Items(c.position))
            << c.prefix << c.number;
    }
}

TEST_F(MediaModelTest, PositionLookUpsWithNumbersUniqueOverPrefixes)
{
    // The prefix passed below matches no medium, which shows that it is ignored under these
    // options.
    UsePrefixes(true, true);
    for (int number : { 1, 5, 9 })
        AddMedium(QStringLiteral("X"), number);
    // The lower neighbour counts, not the smaller distance: 4 is closer to 5 but gives position 0,
    // the medium with number 1.
    const struct
    {
        int number;
        int position;
    } cases[] = { { 0, 0 }, { 1, 0 }, { 4, 0 }, { 5, 1 }, { 6, 1 }, { 9, 2 }, { 100, 2 } };
    for (const auto &c : cases)
        EXPECT_EQ(MediumPositionOf(QStringLiteral("any"), c.number), c.position) << c.number;
}

// The search starts at the given medium and walks up the number order until a number is missing. A
// null medium or an empty list gives 1.
TEST_F(MediaModelTest, NextFreeMediumNumber)
{
    EXPECT_EQ(NextFreeMediumNumber(nullptr), 1);
    // A medium that was not added to the model, for the cases where the starting point cannot be
    // found in the list.
    TMediumInfo loose;
    loose.Nummer = 12;
    EXPECT_EQ(NextFreeMediumNumber(&loose), 1); // no media at all

    UsePrefixes(true, true);
    TMediumInfo *m5 = AddMedium(QString(), 5);
    TMediumInfo *m6 = AddMedium(QString(), 6);
    AddMedium(QString(), 7);
    TMediumInfo *m10 = AddMedium(QString(), 10);
    // Starting from 5, the numbers 6 and 7 are taken and 8 is the first gap, although 10 exists
    // further on. The loose medium keeps its own 12 once the list is no longer empty.
    const struct
    {
        const TMediumInfo *medium;
        int expected;
    } cases[] = {
        { m5, 8 }, // 6 and 7 exist, 8 does not
        { m6, 8 }, { m10, 11 }, // the last one: its number + 1
        { &loose, 12 }, // not in the list: its own number
    };
    for (const auto &c : cases)
        EXPECT_EQ(NextFreeMediumNumber(c.medium), c.expected) << c.medium->Nummer;
}

// When the prefix counts, a medium with another prefix ends the walk: A-2 is followed by B-3, but
// A-3 is still free.
TEST_F(MediaModelTest, NextFreeMediumNumberKeepsToThePrefixWhenItCounts)
{
    UsePrefixes(true, false);
    AddMedium(QStringLiteral("A"), 1);
    TMediumInfo *a2 = AddMedium(QStringLiteral("A"), 2);
    AddMedium(QStringLiteral("B"), 3);
    AddMedium(QStringLiteral("B"), 4);
    EXPECT_EQ(NextFreeMediumNumber(a2), 3);
    // Asking for the nearest medium to a very high number is a way to get the last one of a
    // prefix, here B-4, from which 5 follows.
    EXPECT_EQ(NextFreeMediumNumber(NearestMedium(QStringLiteral("B"), 9999)), 5);
}

// Numbers held twice (the prefix stopped counting) must not make the walk
// stop early and propose a number that exists.
TEST_F(MediaModelTest, NextFreeMediumNumberNeverProposesAnExistingNumber)
{
    // The order is 7, 7, 8. The second 7 does not raise the number, so the walk must step over it
    // and go on past 8 to arrive at 9.
    UsePrefixes(false, true);
    AddMedium(QStringLiteral("A"), 7);
    AddMedium(QStringLiteral("B"), 7);
    AddMedium(QString(), 8);
    // Either of the two media may come first; the test needs just the one at the start of the
    // order.
    const auto *first = MediaInNumberOrder().Item<TMediumInfo>(0);
    ASSERT_EQ(first->Nummer, 7);
    EXPECT_EQ(NextFreeMediumNumber(first), 9);
}

// At both ends the neighbour is the medium itself and not null, so a caller can step without a
// check. Only an empty list gives null for the first and last medium.
TEST_F(MediaModelTest, NeighboursAndEndsOfTheNumberOrder)
{
    EXPECT_EQ(FirstMedium(), nullptr);
    EXPECT_EQ(LastMedium(), nullptr);
    TMediumInfo *m1 = AddMedium(QString(), 1);
    TMediumInfo *m2 = AddMedium(QString(), 2);
    TMediumInfo *m3 = AddMedium(QString(), 3);
    EXPECT_EQ(FirstMedium(), m1);
    EXPECT_EQ(LastMedium(), m3);
    EXPECT_EQ(NextMedium(m1), m2);
    EXPECT_EQ(NextMedium(m3), m3);
    EXPECT_EQ(PreviousMedium(m2), m1);
    EXPECT_EQ(PreviousMedium(m1), m1);
}

TEST_F(MediaModelTest, LookUpByRecordNumberNeverFails)
{
    TMediumInfo *m = AddMedium(QString(), 1);
    EXPECT_EQ(MediumByLfdNr(m->LfdNr), m);
    TMediumInfo *pseudo = MediumByLfdNr(4711);
    ASSERT_NE(pseudo, nullptr);
    EXPECT_EQ(pseudo, PseudoMedium());
    EXPECT_EQ(pseudo->MedienArt, MediumKindPseudo);
    EXPECT_EQ(pseudo->Details, nullptr);
    EXPECT_EQ(MediumByLfdNr(-1), pseudo);
}

// The first question takes a count of digits and not a number: 99 has two digits, so it exceeds
// one but not two. The prefix question works the same way with characters, here for AB.
TEST_F(MediaModelTest, ScansOverAllMedia)
{
    UsePrefixes(true, false);
    AddMedium(QStringLiteral("AB"), 99, MediumKindDvd);
    AddMedium(QStringLiteral("A"), 5, MediumKindCassette);
    EXPECT_FALSE(MediumNumberExceeds(2));
    EXPECT_TRUE(MediumNumberExceeds(1));
    EXPECT_FALSE(MediumNumberExceeds(3));
    EXPECT_TRUE(MediumPrefixLongerThan(1));
    EXPECT_FALSE(MediumPrefixLongerThan(2));
    EXPECT_TRUE(MediumKindUsed(MediumKindDvd));
    EXPECT_FALSE(MediumKindUsed(MediumKindExternal));
}

// Stores one medium of each kind, closes the model and loads it again. The lookup lists stay open
// in between, so their entries can be compared by pointer, while locations and projects are
// created anew and are compared by their texts.
TEST_F(MediaModelTest, SavedMediaLoadWithEveryFieldAndTheirDetails)
{
    TLookupInfo *vhs = KassSystemeLookup->Add(QStringLiteral("VHS"));
    TLookupInfo *pal = VideonormenLookup->Add(QStringLiteral("PAL"));
    TLookupInfo *german = SprachenLookup->Add(QStringLiteral("Deutsch"));
    TLookupInfo *original = GenArtenLookup->Add(QStringLiteral("Original"));
    TLookupInfo *infoC = MedAnwInfoLookups[2]->Add(QStringLiteral("geliehen"));
    // Both lists number their first entry 1: a DVD must resolve in its own.
    TLookupInfo *dvdR = DvdSystemeLookup->Add(QStringLiteral("DVD-R"));
    TLookupInfo *usb = ExtSystemeLookup->Add(QStringLiteral("USB"));
    ASSERT_EQ(dvdR->LfdNr, usb->LfdNr);
    TStandortInfo *shelf = AddStandort(QStringLiteral("Regal"));
    TProjektInfo *holiday = AddProjekt(QStringLiteral("Urlaub"));

    // A new medium belongs to no list until InsertMedium stores it, so all fields can be filled in
    // first.
    TMediumInfo *cassette = NewMediumInfo(MediumKindCassette);
    cassette->Praefix = QStringLiteral("AB");
    cassette->Nummer = 7;
    cassette->Titel = QStringLiteral("Filme");
    cassette->Geschuetzt = true;
    cassette->Art = original;
    cassette->Standort = shelf;
    cassette->Projekt = holiday;
    cassette->SymbolNr = 4;
    cassette->KlassenTitel = true;
    cassette->Infos = QStringLiteral("erste\r\nzweite");
    cassette->AnwInfoC = infoC;
    TKassettenInfo *k = cassette->Kassette();
    ASSERT_NE(k, nullptr);
    k->Laenge = 5430; // stored as whole minutes
    k->System = vhs;
    k->Videonorm = pal;
    k->TonSpur2 = german;
    k->LPFaktor = 3.0f;
    k->EtikettNr = 4;
    k->EinlegerNr = 5;
    InsertMedium(cassette);
    EXPECT_GE(cassette->LfdNr, 0);

    TMediumInfo *dvd = NewMediumInfo(MediumKindDvd);
    dvd->Nummer = 8;
    dvd->ExtMed()->System = dvdR;
    dvd->ExtMed()->Bezeichnung = QStringLiteral("FILM_1");
    dvd->ExtMed()->SubDirPath = QStringLiteral("/video/");
    // A drive is a mount point here, not a letter.
    dvd->ExtMed()->LastDrive = QStringLiteral("/media/sammler/FILM_1");
    dvd->ExtMed()->Kapazitaet = 4400000;
    InsertMedium(dvd);
    TMediumInfo *external = NewMediumInfo(MediumKindExternal);
    external->Nummer = 9;
    external->ExtMed()->System = usb;
    external->ExtMed()->Verfuegbar = 12;
    InsertMedium(external);
    TMediumInfo *internal = NewMediumInfo(MediumKindInternal);
    internal->Nummer = 10;
    internal->IntMed()->Verzeichnis = QStringLiteral("/home/film/");
    InsertMedium(internal);
    // FreeMedia releases the objects, so the numbers are what identifies the media afterwards.
    const int cassetteNr = cassette->LfdNr;
    const int dvdNr = dvd->LfdNr;
    // A DVD is chosen on purpose: the settings key is called Kassette, yet it holds the current
    // medium whatever its kind.
    CurrentMedium = dvd;

    // Closing and opening again, as the database session does; the current
    // medium is remembered in the settings.
    FreeMedia();
    EXPECT_EQ(CurrentMedium, nullptr);
    EXPECT_EQ(DatabaseIni->ReadInteger(QStringLiteral("Status"), QStringLiteral("Kassette"), -1), dvdNr);
    FreeStandorte();
    FreeProjekte();
    // Locations and projects must be open before the media are loaded, because loading resolves
    // their numbers and enters each medium in the lists of its location and project.
    OpenStandorte();
    OpenProjekte();
    LoadMedia();

    ASSERT_EQ(MediaByLfdNr().Count(), 4);
    EXPECT_EQ(CurrentMedium, MediumByLfdNr(dvdNr));
    TMediumInfo *c = MediumByLfdNr(cassetteNr);
    EXPECT_EQ(c->MedienArt, MediumKindCassette);
    EXPECT_EQ(c->Praefix, QStringLiteral("AB"));
    EXPECT_EQ(c->Nummer, 7);
    EXPECT_EQ(c->Titel, QStringLiteral("Filme"));
    EXPECT_TRUE(c->Geschuetzt);
    EXPECT_EQ(c->Art, original);
    EXPECT_EQ(c->Standort->Name, QStringLiteral("Regal"));
    // The link has to work in both directions: the location also lists the medium.
    EXPECT_GE(c->Standort->Medien.IndexOf(c), 0);
    EXPECT_EQ(c->Projekt->Bezeichnung, QStringLiteral("Urlaub"));
    EXPECT_GE(c->Projekt->Medien.IndexOf(c), 0);
    EXPECT_EQ(c->SymbolNr, 4);
    EXPECT_TRUE(c->KlassenTitel);
    EXPECT_FALSE(c->ErsterTitel);
    EXPECT_EQ(c->Infos, QStringLiteral("erste\r\nzweite"));
    EXPECT_EQ(c->AnwInfoC, infoC);
    // A lookup field that was not set comes back as the none entry of its own list, not as null.
    EXPECT_EQ(c->AnwInfoA, MedAnwInfoLookups[0]->NoneEntry());
    const TKassettenInfo *lk = c->Kassette();
    // 5430 seconds are 90.5 minutes; the row holds 90, which loads as 5400 seconds.
    EXPECT_EQ(lk->Laenge, 5400);
    EXPECT_EQ(lk->System, vhs);
    EXPECT_EQ(lk->Hersteller, KassHerstellerLookup->NoneEntry());
    EXPECT_EQ(lk->Videonorm, pal);
    EXPECT_EQ(lk->TonSpur1, SprachenLookup->NoneEntry());
    EXPECT_EQ(lk->TonSpur2, german);
    EXPECT_FLOAT_EQ(lk->LPFaktor, 3.0f);
    EXPECT_EQ(lk->EtikettNr, 4);
    EXPECT_EQ(lk->EinlegerNr, 5);

    const TMediumInfo *d = MediumByLfdNr(dvdNr);
    EXPECT_EQ(d->ExtMed()->System, dvdR);
    EXPECT_EQ(DvdSystemOf(d)->Name, QStringLiteral("DVD-R"));
    // The disc's system number also exists in the external list, where it means USB. The getter
    // therefore has to look at the kind before it answers.
    EXPECT_EQ(ExtSystemOf(d), ExtSystemeLookup->NoneEntry());
    EXPECT_EQ(d->ExtMed()->Bezeichnung, QStringLiteral("FILM_1"));
    EXPECT_EQ(d->ExtMed()->SubDirPath, QStringLiteral("/video/"));
    EXPECT_EQ(d->ExtMed()->LastDrive, QStringLiteral("/media/sammler/FILM_1"));
    EXPECT_EQ(d->ExtMed()->Kapazitaet, 4400000);
    EXPECT_EQ(ExtSystemOf(MediumByNumber(QString(), 9))->Name, QStringLiteral("USB"));
    EXPECT_EQ(MediumByNumber(QString(), 9)->ExtMed()->Verfuegbar, 12);
    EXPECT_EQ(MediumByNumber(QString(), 10)->IntMed()->Verzeichnis, QStringLiteral("/home/film/"));
    // Three of the media have no prefix, and they add a single empty text to the sorted result.
    EXPECT_EQ(MediumPrefixes(), QStringList({ "", "AB" }));
    EXPECT_TRUE(MediumPrefixesExist());
    // The highest number is 10, so two digits are enough.
    EXPECT_EQ(MediumDigitsRequired(), 2);
}

// The rows are written directly to the media table, without details and partly with numbers that
// lead nowhere, to show which values loading puts in their place.
TEST_F(MediaModelTest, LoadingWithoutDetailsRowsGivesTheMissingRowValues)
{
    // Nothing has the values 99 and 42 here, and the pictogram is negative; these become the none
    // entry, the default location and 0. The project is not written at all and becomes the one
    // that stands for no project.
    const int cassetteNr = AppendRow(QStringLiteral("TVX2-Medien"),
        { { "MedienArt", 2 }, { "Nummer", 1 }, { "SymbolNr", -3 }, { "Art", 99 }, { "Standort", 42 } });
    const int dvdNr = AppendRow(QStringLiteral("TVX2-Medien"), { { "MedienArt", 3 }, { "Nummer", 2 } });
    const int internalNr = AppendRow(QStringLiteral("TVX2-Medien"), { { "MedienArt", 1 }, { "Nummer", 3 } });
    // Points the remembered current medium at a number that does not exist, so that loading has to
    // fall back to the first medium.
    DatabaseIni->WriteInteger(QStringLiteral("Status"), QStringLiteral("Kassette"), 4711);

    LoadMedia();

    ASSERT_EQ(MediaByLfdNr().Count(), 3);
    EXPECT_EQ(CurrentMedium, FirstMedium()); // the stored current medium is gone
    TMediumInfo *cassette = MediumByLfdNr(cassetteNr);
    const TKassettenInfo *k = cassette->Kassette();
    // The details object exists even without its row, so code that handles a cassette need not
    // expect null after loading.
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->Laenge, 0);
    EXPECT_FLOAT_EQ(k->LPFaktor, 2.0f);
    EXPECT_EQ(k->EtikettNr, -1);
    EXPECT_EQ(k->EinlegerNr, -1);
    EXPECT_EQ(k->System, KassSystemeLookup->NoneEntry());
    EXPECT_EQ(cassette->SymbolNr, 0);
    EXPECT_EQ(cassette->Art, GenArtenLookup->NoneEntry());
    EXPECT_EQ(cassette->Standort, DefaultStandort());
    EXPECT_EQ(cassette->Projekt, OhneProjekt());
    const TExtMedInfo *e = MediumByLfdNr(dvdNr)->ExtMed();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Bezeichnung, QStringLiteral("???"));
    EXPECT_EQ(e->SubDirPath, QStringLiteral("/"));
    EXPECT_EQ(e->System, DvdSystemeLookup->NoneEntry());
    EXPECT_EQ(MediumByLfdNr(internalNr)->IntMed()->Verzeichnis, QString());

    // The next save writes the missing rows.
    SaveMedium(cassette);
    SaveMedium(MediumByLfdNr(dvdNr));
    // Both tables were empty before, so these rows were appended by the saves.
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-Kassetten")), 1);
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-ExtMedien")), 1);
}

// SaveMedium returns true when it appended a row and false when it changed an existing one.
TEST_F(MediaModelTest, SavingEditsTheRowOfTheNumberAndAppendsOtherwise)
{
    TMediumInfo *m = NewMediumInfo(MediumKindCassette);
    m->Nummer = 3;
    EXPECT_TRUE(SaveMedium(m));
    const int number = m->LfdNr;
    EXPECT_GE(number, 0);

    m->Titel = QStringLiteral("Neu");
    m->Kassette()->Laenge = 10800;
    EXPECT_FALSE(SaveMedium(m));
    // The number stays the same on a second save, and the row counts show that nothing was
    // appended.
    EXPECT_EQ(m->LfdNr, number);
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-Medien")), 1);
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-Kassetten")), 1);
    auto medien = RawTable(QStringLiteral("TVX2-Medien"));
    ASSERT_TRUE(medien->findKey({ number }));
    EXPECT_EQ(medien->asString(medien->FieldIndex(QStringLiteral("Titel"), true)), QStringLiteral("Neu"));
    auto cassettes = RawTable(QStringLiteral("TVX2-Kassetten"));
    ASSERT_TRUE(cassettes->findKey({ number }));
    // 10800 seconds are stored as 180 minutes.
    EXPECT_EQ(cassettes->asInteger(cassettes->FieldIndex(QStringLiteral("Laenge"), true)), 180);
    // The medium was not handed to InsertMedium, so the test releases it itself.
    FreeMediumInfo(m);
}

// A medium whose row went away behind the model's back is stored again
// under the number the table gives, and its details follow that number.
TEST_F(MediaModelTest, AMediumWhoseRowIsGoneTakesTheNumberOfItsNewRow)
{
    TMediumInfo *m = AddMedium(QString(), 1);
    const int old = m->LfdNr;
    auto medien = RawTable(QStringLiteral("TVX2-Medien"));
    ASSERT_TRUE(medien->findKey({ old }));
    // Removes the row past the model, which still holds the medium under its old number.
    medien->remove();
    // True means that the save found no row for the number and appended a new one.
    EXPECT_TRUE(SaveMedium(m));
    EXPECT_NE(m->LfdNr, old);
    // The number is the key of the lookup list, so the list has to follow the change or the medium
    // could not be found any more.
    EXPECT_EQ(MediumByLfdNr(m->LfdNr), m);
    auto cassettes = RawTable(QStringLiteral("TVX2-Kassetten"));
    EXPECT_TRUE(cassettes->findKey({ m->LfdNr }));
}

TEST_F(MediaModelTest, DeletingACassetteDeletesItsRowsRowByRow)
{
    TMediumInfo *m = AddMedium(QString(), 1);
    TMediumInfo *other = AddMedium(QString(), 2);
    const int number = m->LfdNr;
    // The label and inlay queues refer to the medium by KassNr. The deleted medium has two rows in
    // each, so removing just the first match would show, and the other medium has one that must
    // stay.
    for (const char *queue : { "TVX2-Etiketten", "TVX2-Einleger" }) {
        AppendRow(QString::fromLatin1(queue), { { "LayoutNr", 1 }, { "KassNr", number } });
        AppendRow(QString::fromLatin1(queue), { { "LayoutNr", 2 }, { "KassNr", number } });
        AppendRow(QString::fromLatin1(queue), { { "LayoutNr", 1 }, { "KassNr", other->LfdNr } });
    }
    CurrentMedium = m;
    const int deletedBefore = DeletedMediaCount();

    // Takes the pointer by reference and sets it to null. The current medium is cleared as well,
    // since it was the same object.
    DeleteMedium(m);

    EXPECT_EQ(m, nullptr);
    EXPECT_EQ(CurrentMedium, nullptr);
    EXPECT_EQ(DeletedMediaCount(), deletedBefore + 1);
    EXPECT_EQ(MediumByLfdNr(number), PseudoMedium());
    // The medium must leave both lists: the one by record number, checked above, and the number
    // order.
    EXPECT_EQ(MediaInNumberOrder().Count(), 1);
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-Medien")), 1);
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-Kassetten")), 1);
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-Etiketten")), 1);
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-Einleger")), 1);
}

// DVDs and external disks share a details table while internal media have their own, so each kind
// is run separately to show that the right table is cleared.
TEST_F(MediaModelTest, DeletingAMediumDeletesTheDetailsRowOfItsKind)
{
    const struct
    {
        int kind;
        const char *table;
    } cases[] = { { MediumKindInternal, "TVX2-IntMedien" }, { MediumKindDvd, "TVX2-ExtMedien" },
        { MediumKindExternal, "TVX2-ExtMedien" } };
    for (const auto &c : cases) {
        TMediumInfo *m = AddMedium(QString(), 1, c.kind);
        // The row must exist before the deletion, otherwise the count of 0 below would prove
        // nothing.
        ASSERT_EQ(RowCount(QString::fromLatin1(c.table)), 1) << c.kind;
        AppendRow(QStringLiteral("TVX2-Etiketten"), { { "LayoutNr", 1 }, { "KassNr", m->LfdNr } });
        DeleteMedium(m);
        EXPECT_EQ(RowCount(QString::fromLatin1(c.table)), 0) << c.kind;
        EXPECT_EQ(RowCount(QStringLiteral("TVX2-Medien")), 0) << c.kind;
        // Media of every kind can wait for a label; a deleted one must not.
        EXPECT_EQ(RowCount(QStringLiteral("TVX2-Etiketten")), 0) << c.kind;
    }
}

TEST_F(MediaModelTest, AFailedSaveOfANewMediumLeavesTablesAndMemoryAsTheyWere)
{
    // The medium's own row has to be written first because the details use its number. Rejecting
    // the details row therefore fails a save that is already half done.
    FailOn(QStringLiteral("TVX2-Kassetten"), "INSERT");
    TMediumInfo *m = NewMediumInfo(MediumKindCassette);
    m->Nummer = 1;
    EXPECT_THROW(InsertMedium(m), std::exception);
    // The number given out during the attempt is taken back, so the medium counts as not stored
    // again.
    EXPECT_EQ(m->LfdNr, -1);
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-Medien")), 0);
    EXPECT_EQ(MediaByLfdNr().Count(), 0);
    EXPECT_EQ(MediaInNumberOrder().Count(), 0);

    // Nothing is left half done: the same medium stores cleanly afterwards.
    db->connection().exec(QStringLiteral("DROP TRIGGER \"fail_TVX2-Kassetten_INSERT\""));
    // The same object is used for the second attempt, which would go wrong if the failed one had
    // left a number or a list entry behind.
    InsertMedium(m);
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-Medien")), 1);
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-Kassetten")), 1);
    EXPECT_EQ(MediumByLfdNr(m->LfdNr), m);
}

TEST_F(MediaModelTest, AFailedSaveOfAChangedMediumKeepsItsStoredRows)
{
    TMediumInfo *m = AddMedium(QString(), 1);
    m->Titel = QStringLiteral("Alt");
    m->Kassette()->Laenge = 3600;
    SaveMedium(m);
    // The title goes to the media table and the length to the cassette table. Failing the second
    // write shows that the first is undone with it.
    FailOn(QStringLiteral("TVX2-Kassetten"), "UPDATE");
    m->Titel = QStringLiteral("Neu");
    m->Kassette()->Laenge = 7200;
    EXPECT_THROW(SaveMedium(m), std::exception);

    auto medien = RawTable(QStringLiteral("TVX2-Medien"));
    ASSERT_TRUE(medien->findKey({ m->LfdNr }));
    EXPECT_EQ(medien->asString(medien->FieldIndex(QStringLiteral("Titel"), true)), QStringLiteral("Alt"));
    auto cassettes = RawTable(QStringLiteral("TVX2-Kassetten"));
    ASSERT_TRUE(cassettes->findKey({ m->LfdNr }));
    // Still the 60 minutes of the first save and not the 120 that were attempted.
    EXPECT_EQ(cassettes->asInteger(cassettes->FieldIndex(QStringLiteral("Laenge"), true)), 60);
}

TEST_F(MediaModelTest, AFailedDeleteLeavesTheMediumWithAllItsRows)
{
    TMediumInfo *m = AddMedium(QString(), 1);
    const int number = m->LfdNr;
    AppendRow(QStringLiteral("TVX2-Etiketten"), { { "LayoutNr", 1 }, { "KassNr", number } });
    CurrentMedium = m;
    const int deletedBefore = DeletedMediaCount();
    // Rejects the deletion of the medium's own row; the cassette row and the label row must be
    // there afterwards too.
    FailOn(QStringLiteral("TVX2-Medien"), "DELETE");

    // DeleteMedium may set the variable it is given to null, so a second one is passed and m
    // remains for comparison.
    TMediumInfo *variable = m;
    EXPECT_THROW(DeleteMedium(variable), std::exception);

    EXPECT_EQ(variable, m);
    EXPECT_EQ(CurrentMedium, m);
    // The counter of deleted media and the lists may change only after the transaction has
    // succeeded.
    EXPECT_EQ(DeletedMediaCount(), deletedBefore);
    EXPECT_EQ(MediumByLfdNr(number), m);
    EXPECT_EQ(MediaInNumberOrder().Count(), 1);
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-Medien")), 1);
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-Kassetten")), 1);
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-Etiketten")), 1);
}

// Changing the kind is completed in two steps: SetMediumKind replaces the details in memory and
// removes the old details row at once, while the new kind and the new details row are written by
// the next save.
TEST_F(MediaModelTest, ChangingTheKindReplacesTheDetails)
{
    TMediumInfo *m = AddMedium(QString(), 1);
    SetMediumKind(m, MediumKindDvd);
    EXPECT_EQ(m->MedienArt, MediumKindDvd);
    EXPECT_EQ(m->Kassette(), nullptr);
    ASSERT_NE(m->ExtMed(), nullptr);
    EXPECT_EQ(m->ExtMed()->System, DvdSystemeLookup->NoneEntry());
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-Kassetten")), 0);
    auto medien = RawTable(QStringLiteral("TVX2-Medien"));
    ASSERT_TRUE(medien->findKey({ m->LfdNr }));
    // The stored kind is still the old one at this point, because the medium has not been saved
    // yet.
    EXPECT_EQ(medien->asInteger(medien->FieldIndex(QStringLiteral("MedienArt"), true)), MediumKindCassette);

    SaveMedium(m);
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-ExtMedien")), 1);
    // The pseudo kind has no details, so the existing ones are removed and nothing takes their
    // place.
    SetMediumKind(m, MediumKindPseudo);
    EXPECT_EQ(m->Details, nullptr);
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-ExtMedien")), 0);
}

namespace {

// Writes each notice with the window's name to a log that several listeners share, which makes the
// order between windows visible. The log is held by reference and must outlive the listener.
struct WatchingListener : TChangeListener
{
    explicit WatchingListener(QStringList &log, const char *name)
        : log(log)
        , name(QString::fromLatin1(name))
    { }
    void MediumAdded(TMediumInfo *) override { log << name + QStringLiteral(" medium added"); }
    void MediumChanged(TMediumInfo *) override { log << name + QStringLiteral(" medium changed"); }
    void MediumDeleted(TMediumInfo *) override { log << name + QStringLiteral(" medium deleted"); }
    void RecordingAdded(TAufnInfo *) override { log << name + QStringLiteral(" recording added"); }
    void RecordingDeleted(TAufnInfo *) override { log << name + QStringLiteral(" recording deleted"); }
    QStringList &log;
    QString name;
};

// Logs to the same list, so the calls to the shell can be placed between those to the windows.
struct WatchingShell : TChangeShell
{
    explicit WatchingShell(QStringList &log)
        : log(log)
    { }
    void UpdateStatus() override { log << QStringLiteral("status"); }
    void RemoveQuickSearchHit(TAufnInfo *) override { log << QStringLiteral("quick search"); }
    QStringList &log;
};

} // namespace

TEST(ChangeHub, TellsTheWindowsInTheirOrderAndSkipsMissingOnes)
{
    QStringList log;
    WatchingListener media(log, "media");
    WatchingListener search(log, "search");
    WatchingShell shell(log);
    // The search window is registered before the media window on purpose: the order of the notices
    // comes from the slots and not from the registration.
    SetChangeListener(ChangeListenerSlot::SearchWindow, &search);
    SetChangeListener(ChangeListenerSlot::MediaWindow, &media);
    SetChangeShell(&shell);

    // Null is enough as an argument here because the listeners ignore it.
    NotifyMediumAdded(nullptr);
    NotifyMediumChanged(nullptr);
    NotifyRecordingAdded(nullptr);
    // A deleted recording is removed from the quick search before the windows are told, and no
    // status update follows; for an added one the status update comes last.
    NotifyRecordingDeleted(nullptr);

    // The listeners and the shell are locals, so the hub must let go of them before they
    // disappear.
    SetChangeListener(ChangeListenerSlot::SearchWindow, nullptr);
    SetChangeListener(ChangeListenerSlot::MediaWindow, nullptr);
    SetChangeShell(nullptr);
    NotifyMediumDeleted(nullptr); // nobody listens: nothing happens

    EXPECT_EQ(log,
        QStringList({ "media medium added", "search medium added", "status", "media medium changed",
            "search medium changed", "media recording added", "search recording added", "status",
            "quick search", "media recording deleted", "search recording deleted" }));
}

// Moving a medium is stored at once, without a full save of the medium.
TEST_F(MediaModelTest, MovingToAnotherLocationWritesOnlyThatColumn)
{
    QStringList log;
    WatchingListener media(log, "media");
    SetChangeListener(ChangeListenerSlot::MediaWindow, &media);
    TStandortInfo *attic = AddStandort(QStringLiteral("Dachboden"));
    TProjektInfo *project = AddProjekt(QStringLiteral("Hochzeit"));
    TMediumInfo *m = AddMedium(QString(), 1);
    // Changed in memory but not saved. If moving wrote the whole row, this title would appear in
    // the table.
    m->Titel = QStringLiteral("nicht gespeichert");

    SetMediumStandort(m, attic);
    SetMediumProjekt(m, project);
    SetChangeListener(ChangeListenerSlot::MediaWindow, nullptr);

    EXPECT_EQ(m->Standort, attic);
    EXPECT_GE(attic->Medien.IndexOf(m), 0);
    EXPECT_EQ(m->Projekt, project);
    EXPECT_GE(project->Medien.IndexOf(m), 0);
    // The medium also has to leave the list of the project it was in before.
    EXPECT_EQ(OhneProjekt()->Medien.IndexOf(m), -1);
    // Exactly one notice for each of the two moves.
    EXPECT_EQ(log, QStringList({ "media medium changed", "media medium changed" }));
    auto medien = RawTable(QStringLiteral("TVX2-Medien"));
    ASSERT_TRUE(medien->findKey({ m->LfdNr }));
    EXPECT_EQ(medien->asInteger(medien->FieldIndex(QStringLiteral("Standort"), true)), attic->LfdNr);
    EXPECT_EQ(medien->asInteger(medien->FieldIndex(QStringLiteral("Projekt"), true)), project->LfdNr);
    // Still empty, which proves that the pending title was not written along.
    EXPECT_EQ(medien->asString(medien->FieldIndex(QStringLiteral("Titel"), true)), QString());
}

TEST_F(MediaModelTest, SummaryTexts)
{
    TMediumInfo *cassette = AddMedium(QString(), 7);
    TKassettenInfo *k = cassette->Kassette();
    k->Laenge = 10800;
    k->Spielzeit = 10800;
    k->ZeitBelegt = 95 * 60 + 59; // whole minutes only
    // Used and free time are cut to minutes separately: 5759 seconds give 95, and the remaining
    // 5041 seconds give 84, so the two add up to 179 and not 180.
    EXPECT_EQ(MediumSummaryText(cassette), QStringLiteral("007 [B:095 | F:084]"));
    k->ZeitBelegt = 95 * 60;
    EXPECT_EQ(MediumSummaryText(cassette), QStringLiteral("007 [B:095 | F:085]"));
    cassette->Titel = QStringLiteral("Urlaub\r\n1999");
    // The line break in the title becomes one space, as the summary has to fit on one line.
    EXPECT_EQ(MediumSummaryText(cassette), QStringLiteral("007 [B:095 | F:085 | Urlaub 1999]"));

    TMediumInfo *dvd = AddMedium(QString(), 8, MediumKindDvd);
    // Kinds other than cassettes show no times, and without a title the brackets are left out too.
    // A null medium gives an empty text.
    EXPECT_EQ(MediumSummaryText(dvd), QStringLiteral("008"));
    dvd->Titel = QStringLiteral("Konzert");
    EXPECT_EQ(MediumSummaryText(dvd), QStringLiteral("008 [Konzert]"));
    EXPECT_EQ(MediumSummaryText(nullptr), QString());
}

// The getters can be called for any medium, even null: when the kind does not fit, they answer the
// none entry of the list they belong to.
TEST_F(MediaModelTest, DetailGettersAnswerTheNoneEntryOfOtherKinds)
{
    TLookupInfo *maker = KassHerstellerLookup->Add(QStringLiteral("Sony"));
    TMediumInfo *cassette = AddMedium(QString(), 1);
    cassette->Kassette()->Hersteller = maker;
    TMediumInfo *dvd = AddMedium(QString(), 2, MediumKindDvd);
    EXPECT_EQ(KassHerstellerOf(cassette), maker);
    EXPECT_EQ(KassHerstellerOf(dvd), KassHerstellerLookup->NoneEntry());
    EXPECT_EQ(KassVideonormOf(dvd), VideonormenLookup->NoneEntry());
    EXPECT_EQ(DvdTypOf(cassette), DvdTypenLookup->NoneEntry());
    EXPECT_EQ(ExtHerstellerOf(dvd), ExtHerstellerLookup->NoneEntry());
    EXPECT_EQ(DvdHerstellerOf(nullptr), DvdHerstellerLookup->NoneEntry());
}

namespace {

// Recordings for the medium texts; the tests own them.
class MediumRecordingsTest : public MediaModelTest
{
protected:
    // The category number decides whether a recording is real: 0 marks a free area, 1 an ordinary
    // recording. The pictogram 12 is chosen so that it differs from the medium's own.
    void SetUp() override
    {
        MediaModelTest::SetUp();
        freeArea.LfdNr = 0;
        film.LfdNr = 1;
        film.PicNr = 12;
    }
    // The recordings go first, while the media they refer to still exist.
    void TearDown() override
    {
        recordings.clear();
        MediaModelTest::TearDown();
    }

    // Creates a recording in memory only and enters it in its medium's list; nothing is written to
    // a table.
    TAufnInfo *Record(TMediumInfo *medium, double position, TKategorie *category, const char *title,
        const char *article = "")
    {
        auto recording = std::make_unique<TAufnInfo>();
        recording->Medium = medium;
        recording->TimeCode = position;
        recording->Kategorie = category;
        recording->Titel = QString::fromUtf8(title);
        recording->Artikel = QString::fromUtf8(article);
        // The title text looks at the class, so it starts out as the none entry and not as null.
        recording->Klasse = KlassenLookup->NoneEntry();
        // The medium and the position must be set before this call, since the list is ordered by
        // position.
        AddRecordingToMediumList(recording.get());
        recordings.push_back(std::move(recording));
        // The returned pointer stays valid when the vector grows, because only the owning pointers
        // are moved.
        return recordings.back().get();
    }

    TKategorie freeArea;
    TKategorie film;
    std::vector<std::unique_ptr<TAufnInfo>> recordings;
};

} // namespace

TEST_F(MediumRecordingsTest, RecordingsStandInPositionOrder)
{
    TMediumInfo *m = AddMedium(QString(), 1);
    TAufnInfo *late = Record(m, 600, &film, "B");
    TAufnInfo *early = Record(m, 10, &film, "A");
    TAufnInfo *sameSecond = Record(m, 600.4, &film, "C"); // less than half a second apart: by Index
    sameSecond->Index = -1;
    // The index was changed after the recording had been entered, so the list must be sorted
    // again. By time alone C at 600.4 would follow B at 600, but the lower index puts it in front.
    m->AufnListe.Resort();
    EXPECT_EQ(m->AufnListe.Items(0), early);
    EXPECT_EQ(m->AufnListe.Items(1), sameSecond);
    EXPECT_EQ(m->AufnListe.Items(2), late);
}

// The sources of the title are tried in a fixed order: the class of the first real recording, then
// that recording's title, then the medium's own title. Each of the first two needs its option and
// a usable value.
TEST_F(MediumRecordingsTest, TitleTextOfAMedium)
{
    TLookupInfo *western = KlassenLookup->Add(QStringLiteral("Western"));
    TMediumInfo *m = AddMedium(QString(), 1);
    m->Titel = QStringLiteral("Eigener\r\nTitel");
    EXPECT_EQ(MediumTitleText(m), QStringLiteral("Eigener Titel"));
    m->KlassenTitel = true;
    m->ErsterTitel = true;
    EXPECT_EQ(MediumTitleText(m), QStringLiteral("Eigener Titel")); // no recording yet

    // Stands at position 0, in front of the later recording, so the search for the first real one
    // has to skip it.
    Record(m, 0, &freeArea, "[\"freier\" LongPlay-Bereich]");
    EXPECT_EQ(MediumTitleText(m), QStringLiteral("Eigener Titel")); // free areas do not count
    TAufnInfo *first = Record(m, 100, &film, "Pate", "Der");
    EXPECT_EQ(FirstRealRecording(m), first);
    EXPECT_EQ(MediumTitleText(m), QStringLiteral("Der Pate")); // the class is the none entry
    // Both options are on at this point, and the class wins over the recording's title.
    first->Klasse = western;
    EXPECT_EQ(MediumTitleText(m), QStringLiteral("Western"));
    m->KlassenTitel = false;
    EXPECT_EQ(MediumTitleText(m), QStringLiteral("Der Pate"));
    m->ErsterTitel = false;
    EXPECT_EQ(MediumTitleText(m), QStringLiteral("Eigener Titel"));
    EXPECT_EQ(MediumTitleText(nullptr), QString());
}

TEST_F(MediumRecordingsTest, PictogramOfAMedium)
{
    TMediumInfo *m = AddMedium(QString(), 1);
    m->SymbolQu = 1;
    m->SymbolNr = 5;
    EXPECT_EQ(MediumSymbolNr(m), 5); // no recording: its own pictogram
    Record(m, 0, &film, "Film");
    // The value comes from the category of the first recording, as the source option is 1.
    EXPECT_EQ(MediumSymbolNr(m), 12);
    m->SymbolQu = 0;
    // With source 0 the medium's own pictogram counts even though a recording exists; a negative
    // number gives 0.
    m->SymbolNr = -2;
    EXPECT_EQ(MediumSymbolNr(m), 0);
}

TEST_F(MediumRecordingsTest, ContentsTextListsTheRealRecordings)
{
    TMediumInfo *m = AddMedium(QString(), 1);
    EXPECT_EQ(MediumContentsText(m), QStringLiteral("(leer)"));
    Record(m, 0, &freeArea, "frei");
    EXPECT_EQ(MediumContentsText(m), QStringLiteral("(leer)"));
    // The number in front of each title is the recording's LaufNr, set here by hand, not its place
    // in the list.
    Record(m, 10, &film, "Pate", "Der")->LaufNr = 1;
    Record(m, 20, &film, "Zwei\r\nZeilen")->LaufNr = 2;
    // The lines are joined by a bare carriage return, with none after the last, and a line break
    // inside a title becomes a space. The free area is left out.
    EXPECT_EQ(MediumContentsText(m), QStringLiteral("1: Der Pate\r2: Zwei Zeilen"));
}

TEST_F(MediumRecordingsTest, CountingMediaAndTitlesInARange)
{
    TMediumInfo *m1 = AddMedium(QString(), 1, MediumKindCassette);
    TMediumInfo *m2 = AddMedium(QString(), 2, MediumKindDvd);
    TMediumInfo *m3 = AddMedium(QString(), 3, MediumKindCassette);
    TMediumInfo *m4 = AddMedium(QString(), 4, MediumKindInternal);
    Record(m1, 0, &film, "a");
    Record(m1, 10, &freeArea, "frei"); // counted too
    Record(m2, 0, &film, "b");
    Record(m3, 0, &film, "c");
    // Not part of the model, so a range starting from it has no place in the number order and
    // counts nothing.
    TMediumInfo loose;
    const TMediumKinds cassettes = MediumKindSet({ MediumKindCassette });

    // The count of media for all kinds uses the distance between the two positions and so works
    // backwards as well: from the third to the first gives 3. With a restricted set the media are
    // looked at one by one, so from m1 to m4 the cassettes m1 and m3 give 2 media and 3 titles.
    const struct
    {
        const TMediumInfo *from;
        const TMediumInfo *to;
        TMediumKinds kinds;
        int media;
        int titles;
    } cases[] = {
        { m1, m3, AllMediumKinds, 3, 4 },
        { m3, m1, AllMediumKinds, 3, 0 }, // backwards: media by distance, titles none
        { m3, m1, cassettes, 0, 0 },
        { m1, m4, cassettes, 2, 3 },
        { m2, m2, cassettes, 0, 0 },
        { m1, nullptr, AllMediumKinds, 0, 0 },
        { &loose, m4, AllMediumKinds, 0, 0 },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CountMediaInRange(c.from, c.to, c.kinds), c.media);
        EXPECT_EQ(CountTitlesInRange(c.from, c.to, c.kinds), c.titles);
    }
}
