/*
 * Checks the caption and value rows that describe a medium or a recording, the marking of search
 * hits inside them, the grid that shows them and the bar that draws a cassette's tape. The tests
 * store media and recordings through the fixture's helpers, set further fields on the returned
 * objects and compare whole row lists, so the order of rows and the absence of a row count as much
 * as the text. The grid tests then hold the widget against the same row functions. A Search
 * carries the two terms, and the address of its info comes back in the rows that had a hit.
 * DatabaseSettings and ProgramOptions are shared by the whole program, so tests that change them
 * must put them back.
 */
#include "QuickInfoGrids.h"

#include "CommandLineDatabase.h"
#include "DatabaseSettings.h"
#include "FormHelpers.h"
#include "InfoGridRows.h"
#include "LookupCaches.h"
#include "MainUnit.h"
#include "NewDatabaseFixture.h"
#include "ProgramFolders.h"
#include "ProgramIdentity.h"
#include "ProgramSettings.h"
#include "TLookupClass.h"
#include "TPersPool.h"
#include "TStwPool.h"
#include "TTextSuche.h"
#include "TUseBar.h"
#include "Typen.h"

#include "QStringPrinter.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

// GoogleTest finds this overload by the argument's type, so it stands outside the unnamed
// namespace below. Object is printed as "search" or "-": two rows that point to different searches
// look alike in a failure message.
void PrintTo(const QuickInfoRow &row, std::ostream *os)
{
    *os << "{" << row.Caption.toStdString() << " | " << row.Value.toStdString() << " | "
        << (row.Object ? "search" : "-") << "}";
}

namespace {

using Rows = QList<QuickInfoRow>;

// A kept search: term 1 (and term 2 when given) over the listed columns.
struct Search
{
    // The default column 107 is the one Highlight asks about, so a search made from a term alone
    // applies there. Pass other columns to get a search that must not match.
    explicit Search(const QString &term1, quint8 mode = SuchModusBeliebig, bool ignoreCase = true,
        bool whole = false, QList<quint16> columns = { 107 })
    {
        // The field sets are created before Set assigns columns to one of them. Term 2 stays as
        // this call leaves it until Second fills it.
        CreateFieldSetPair(info);
        Set(info.Suche1, term1, mode, ignoreCase, whole, columns);
    }
    // Ignores case and accepts parts of words, with no way to choose otherwise; tests of those two
    // rules have to use term 1.
    Search &Second(const QString &term, QList<quint16> columns, quint8 mode = SuchModusBeliebig)
    {
        Set(info.Suche2, term, mode, true, false, columns);
        return *this;
    }
    // Stores the term twice, as typed and in lower case, whatever ignoreCase says, so the flag
    // alone decides how the term is meant to be compared.
    static void Set(TTextSuche &term, const QString &text, quint8 mode, bool ignoreCase, bool whole,
        const QList<quint16> &columns)
    {
        term.Begriff = text;
        term.BegriffKlein = LowerCaseForSearch(text);
        term.Modus = mode;
        term.Klein = ignoreCase;
        term.Ganz = whole;
        VarSetAssign(term.Felder, columns);
    }
    // Rows keep a pointer to this member, and the tests compare that pointer. The Search must
    // therefore outlive the rows and the grid filled with it.
    TSuchInfo info;
};

// Fixes the column at 107. The flag is passed on as it comes in, so a caller can preset it and see
// whether the routine writes it.
QString Highlight(const Search &search, const QString &text, bool &highlighted)
{
    return HighlightSearchTerms(search.info, 107, text, highlighted);
}

// The folder macro has to be a string literal, because it is joined with the file pattern at
// compile time. QPixmap::save does not create folders, hence the mkpath before it.
void SaveShot(QWidget &widget, const char *name)
{
    QDir().mkpath(TVX_SHOTS_DIR);
    widget.grab().save(QStringLiteral(TVX_SHOTS_DIR "/%1.png").arg(QLatin1String(name)));
}

} // namespace

// Runs one term over one text per row of the table. A hit is wrapped in bold and colour tags, and
// a "<" that belongs to the text is doubled so that it is not read as a tag: "a<b> Pate" gives
// "a<<b> " before the marked word.
TEST(HighlightSearchTerm, MarksExactlyTheHitUnderTheTermsRules)
{
    struct Case
    {
        const char *text;
        const char *term;
        quint8 mode;
        bool ignoreCase;
        bool whole;
        const char *expected; // null: no highlight
    };
    // Neighbouring rows differ in one rule, such as case, mode or whole word. In "Patenonkel und
    // Pate" the whole-word search must pass over the hit at position 0, which runs on into
    // "nonkel", and go on to the one at 15. "Bank bank" does the same for case.
    const Case cases[] = {
        { "Der Pate", "pate", SuchModusBeliebig, true, false, "Der <B><C#$0000FF>Pate</B></C>" },
        { "Der Pate", "pate", SuchModusBeliebig, false, false, nullptr },
        { "Der Pate", "Pate", SuchModusBeliebig, false, false, "Der <B><C#$0000FF>Pate</B></C>" },
        { "Der Pate", "der pate", SuchModusExakt, true, false, "<B><C#$0000FF>Der Pate</B></C>" },
        { "Der Pate", "pate", SuchModusExakt, true, false, nullptr },
        { "Der Pate", "der", SuchModusAnfang, true, false, "<B><C#$0000FF>Der</B></C> Pate" },
        { "Der Pate", "pate", SuchModusAnfang, true, false, nullptr },
        { "der pate", "PATE", SuchModusEnde, true, false, "der <B><C#$0000FF>pate</B></C>" },
        { "Der Pate", "Pat", SuchModusEnde, true, false, nullptr },
        { "Patenonkel", "pate", SuchModusBeliebig, true, true, nullptr },
        { "Patenonkel und Pate", "pate", SuchModusBeliebig, true, true,
            "Patenonkel und <B><C#$0000FF>Pate</B></C>" },
        { "Bank bank", "bank", SuchModusBeliebig, false, false, "Bank <B><C#$0000FF>bank</B></C>" },
        { "a<b> Pate", "pate", SuchModusBeliebig, true, false, "a<<b> <B><C#$0000FF>Pate</B></C>" },
        { "x<y", "<", SuchModusBeliebig, true, false, "x<B><C#$0000FF><<</B></C>y" },
        { "Der Pate", "", SuchModusBeliebig, true, false, nullptr },
    };
    for (const Case &c : cases) {
        Search search(c.term, c.mode, c.ignoreCase, c.whole);
        // Starts as true so that a miss has to clear it. With false, a routine that never touched
        // the flag would pass the rows without a hit.
        bool highlighted = true;
        const QString result = Highlight(search, c.text, highlighted);
        EXPECT_EQ(highlighted, c.expected != nullptr) << c.text << " / " << c.term;
        // Without a hit the text must come back as it went in, with no tags added.
        EXPECT_EQ(result, c.expected ? QString::fromUtf8(c.expected) : QString::fromUtf8(c.text))
            << c.text << " / " << c.term;
    }
}

// Two terms work on the same text here. Their hits must be located before tags are put in, and
// they come out in the order of the text, not of the terms.
TEST(HighlightSearchTerm, BothTermsAreFoundInThePlainTextAndOnlyInTheirColumns)
{
    bool highlighted = false;
    Search both(QStringLiteral("pate"));
    // Term 2 stands before term 1 in "Der Pate", so handling the terms one after the other must
    // not disturb the positions.
    both.Second(QStringLiteral("der"), { 107 });
    EXPECT_EQ(
        Highlight(both, "Der Pate", highlighted), "<B><C#$0000FF>Der</B></C> <B><C#$0000FF>Pate</B></C>");
    EXPECT_TRUE(highlighted);

    // "der pa" covers positions 0 to 5 and "pate" 4 to 7. The overlap is merged into a single
    // marked stretch from 0 to 7 instead of nested or crossing tags.
    Search overlapping(QStringLiteral("der pa"));
    overlapping.Second(QStringLiteral("pate"), { 107 });
    EXPECT_EQ(Highlight(overlapping, "Der Pate", highlighted), "<B><C#$0000FF>Der Pate</B></C>");

    // "c" must not be found inside the tag "<C#...>" that term 1 put there.
    Search tagLetters(QStringLiteral("pate"));
    tagLetters.Second(QStringLiteral("c"), { 107 });
    EXPECT_EQ(Highlight(tagLetters, "Der Pate", highlighted), "Der <B><C#$0000FF>Pate</B></C>");

    // The term occurs in the text, but its column set holds 123 and Highlight asks for 107. The
    // flag is shared with the calls above, so it also has to be cleared here.
    Search otherColumn(QStringLiteral("pate"), SuchModusBeliebig, true, false, { 123 });
    EXPECT_EQ(Highlight(otherColumn, "Der Pate", highlighted), "Der Pate");
    EXPECT_FALSE(highlighted);
}

// Adds the cleanup of the global settings to the new database, so that switches and captions set
// by one test do not add rows in the next.
class QuickInfoGridsTest : public NewDatabaseFixture
{
protected:
    // UpdateDerived follows the reset because values computed from the settings would otherwise
    // still belong to the finished test. The base class closes the database last.
    void TearDown() override
    {
        DatabaseSettings = TDatabaseSettings {};
        DatabaseSettings.UpdateDerived();
        ProgramOptions = TProgramOptions {};
        NewDatabaseFixture::TearDown();
    }
};

// Follows one cassette with details and one without. Texts that are empty drop their row, while
// numbers and yes/no values keep theirs even at zero.
TEST_F(QuickInfoGridsTest, ACassetteShowsItsRowsAndNoRowForEmptyValues)
{
    // The markup characters in the title must reach the row unchanged, since no search is involved
    // and nothing is to be marked.
    TMediumInfo *m = Medium(MediumKindCassette, 7, QStringLiteral("Krimis <alt> & neu"));
    m->Kassette()->System = KassSystemeLookup->ByName(QStringLiteral("PAL"));
    m->Kassette()->Hersteller = KassHerstellerLookup->FindOrAdd(QStringLiteral("Agfa"));
    m->Kassette()->LPFaktor = 2.5f;
    Recording(m, QStringLiteral("Der Pate"), 0, 3600);
    // The helper gives a cassette 240 minutes. One recording of 3600 seconds takes 60 of them,
    // which leaves 180 available, in one piece. Number 7 is padded to "007", and the factor 2.5 is
    // written with a decimal comma as "1:2,5".
    const Rows expected {
        { "Nummer:", "007" },
        { "Titel:", "Krimis <alt> & neu" },
        { "Medien-Art:", "Kassette" },
        { "Standort:", "<keine Zuordnung>" },
        { "Projekt:", "(Ohne Projekt)" },
        { "Anz. Titel:", "1" },
        { "Aufnahmen:", "1: Der Pate" },
        { "Schreibschutz:", "Nein" },
        { "Länge:", "240 Min." },
        { "Kapazität:", "240 Min." },
        { "Verfügbar:", "180 Min." },
        { "Maximal frei:", "180 Min." },
        { "System:", "PAL" },
        { "Hersteller:", "Agfa" },
        { "LongPlay-Faktor:", "1:2,5" },
    };
    EXPECT_EQ(MediumQuickInfoRows(m), expected);

    // No title and no details: no rows for them.
    TMediumInfo *bare = Medium(MediumKindCassette, 8);
    // The helper has already stored 240 minutes, so the occupancy must be computed again after the
    // change. A length of 0 still yields the length and capacity rows; title, system and maker are
    // the ones that vanish.
    bare->Kassette()->Laenge = 0;
    UpdateCassetteOccupancy(bare);
    QStringList captions;
    for (const QuickInfoRow &row : MediumQuickInfoRows(bare))
        captions << row.Caption;
    EXPECT_EQ(captions.join(" "),
        "Nummer: Medien-Art: Standort: Projekt: Anz. Titel: Aufnahmen: Schreibschutz: Länge: Kapazität: "
        "Verfügbar: Maximal frei: LongPlay-Faktor:");
}

// Compares the rows that depend on the kind of medium, and the free info fields that the database
// settings switch on and name.
TEST_F(QuickInfoGridsTest, EachKindShowsItsOwnDetailsAndTheInfoFieldsInUse)
{
    // Slots 0 and 2 are on, slot 1 is off. The internal medium fills slots 0 and 1, so "Regal"
    // appears, the value in slot 1 stays hidden, and "Farbe" gets no row because nothing was
    // entered for it.
    DatabaseSettings.MediumInfoInUse = { true, false, true, false, false, false };
    DatabaseSettings.MediumInfoName[0] = QStringLiteral("Regal");
    DatabaseSettings.MediumInfoName[2] = QStringLiteral("Farbe");

    TMediumInfo *internal = Medium(MediumKindInternal, 1, QStringLiteral("Platte"));
    internal->IntMed()->Verzeichnis = QStringLiteral("/srv/filme/");
    internal->AnwInfoA = MedAnwInfoLookups[0]->FindOrAdd(QStringLiteral("oben"));
    internal->AnwInfoB = MedAnwInfoLookups[1]->FindOrAdd(QStringLiteral("unsichtbar"));
    internal->Infos = QStringLiteral("gesichert");

    TMediumInfo *dvd = Medium(MediumKindDvd, 2);
    dvd->ExtMed()->Bezeichnung = QStringLiteral("Urlaub 2023");
    dvd->ExtMed()->System = DvdSystemeLookup->ByName(QStringLiteral("DVD-R"));

    TMediumInfo *external = Medium(MediumKindExternal, 3);
    external->ExtMed()->Bezeichnung = QStringLiteral("Archiv");
    external->ExtMed()->SubDirPath = QStringLiteral("filme/");
    // Sizes are counted in kilobytes: 2097152 / 1024 / 1024 gives "2,00 GB", and 1536 / 1024 gives
    // "1,50 MB". The unit is chosen for each value by its size.
    external->ExtMed()->Kapazitaet = 2097152;
    external->ExtMed()->Verfuegbar = 1536;

    // Leaves out the rows that the cassette test has already covered, so the expected strings hold
    // what differs between the kinds. Joining to one string also checks the order.
    auto captionsAndValues = [](const TMediumInfo *m) {
        QStringList list;
        const QStringList common { "Nummer:", "Titel:", "Medien-Art:", "Standort:", "Projekt:" };
        for (const QuickInfoRow &row : MediumQuickInfoRows(m)) {
            if (!common.contains(row.Caption))
                list << row.Caption + " " + row.Value;
        }
        return list.join(" | ").toStdString();
    };
    EXPECT_EQ(captionsAndValues(internal),
        "Anz. Titel: 0 | Aufnahmen: (leer) | Schreibschutz: Nein | Datei-Ordner: /srv/filme/ | Regal: oben | "
        "Kommentare: gesichert");
    EXPECT_EQ(captionsAndValues(dvd),
        "Anz. Titel: 0 | Aufnahmen: (leer) | Schreibschutz: Nein | Bezeichnung: Urlaub 2023 | System: DVD-R");
    EXPECT_EQ(captionsAndValues(external),
        "Anz. Titel: 0 | Aufnahmen: (leer) | Schreibschutz: Nein | Bezeichnung: Archiv | Verzeichnis: filme/ "
        "| "
        "Kapazität: 2,00 GB | Verfuegbar: 1,50 MB");
}

// Builds a recording with persons, a keyword and a summary, then compares its rows without a
// search, with a two-term search and with one that misses by case.
TEST_F(QuickInfoGridsTest, ARecordingShowsItsRowsWithTheSearchHitsHighlighted)
{
    TMediumInfo *m = Medium(MediumKindCassette, 7);
    TAufnInfo *r = Recording(m, QStringLiteral("Der Pate <1972>"), 0, 10500);
    r->Inhalt = QStringLiteral("Die Familie Corleone");
    r->Generation = 1;
    // The helper stored the recording with true as a new one; false goes with a later change to a
    // recording that already exists.
    SaveRecording(r, false);
    TPersInfo *cast = PersCategoryByNumber(1);
    // The last argument sorts the person into a row: 1 puts Coppola under "Regie:", 2 puts Brando
    // and Pacino under "Darsteller:".
    AddPersToRecording(
        cast, cast->pool->FindOrAdd(QStringLiteral("Francis Ford"), QStringLiteral("Coppola")), r->LfdNr, 1);
    AddPersToRecording(
        cast, cast->pool->FindOrAdd(QStringLiteral("Marlon"), QStringLiteral("Brando")), r->LfdNr, 2);
    AddPersToRecording(
        cast, cast->pool->FindOrAdd(QStringLiteral("Al"), QStringLiteral("Pacino")), r->LfdNr, 2);
    TStwInfo *genre = AddStwCategory(QStringLiteral("Genre"));
    // Ties the keyword group to category 1, the recording's own. The group's name then serves as
    // the caption of the row.
    CategoryByNumber(1)->StwGrp1 = genre;
    AddStwToRecording(genre, genre->pool->FindOrAdd(QStringLiteral("Mafia")), r->LfdNr);

    const Rows plain {
        { "Medium/Pos.:", "007 / 01" },
        { "Zeitindex:", "0:00:00  (H:MM:SS)" },
        { "Aufn.-Länge:", "175:00  ([M]MM:SS)" },
        { "Filmtitel:", "Der Pate <1972>" },
        { "Kategorie:", "Spielfilm" },
        { "Generation:", "1" },
        { "Regie:", "Francis Ford\u00A0Coppola" },
        { "Darsteller:", "Marlon\u00A0Brando\rAl\u00A0Pacino" },
        { "Genre:", "Mafia" },
        { "Inhalt:", "Die Familie Corleone" },
    };
    EXPECT_EQ(RecordingQuickInfoRows(r, nullptr), plain);

    // Names join first and last name with a no-break space.
    // The title and the persons were searched: only those rows carry tags,
    // and the "<" of the title stays a character.
    Search search(QStringLiteral("pate"), SuchModusBeliebig, true, false, { 107, 123 });
    // Term 1 also covers column 123, but the summary holds no "pate", so that row keeps its plain
    // text and no search object.
    search.Second(QStringLiteral("pacino"), { 172 });
    Rows highlighted = plain;
    // Replacing two rows in a copy of the plain list makes the comparison also prove that the
    // other eight did not change.
    highlighted[3] = { "Filmtitel:", "Der <B><C#$0000FF>Pate</B></C> <<1972>", &search.info };
    highlighted[7]
        = { "Darsteller:", "Marlon\u00A0Brando\rAl\u00A0<B><C#$0000FF>Pacino</B></C>", &search.info };
    EXPECT_EQ(RecordingQuickInfoRows(r, &search.info), highlighted);

    Search caseMatters(QStringLiteral("pate"), SuchModusBeliebig, false, false, { 107 });
    EXPECT_EQ(RecordingQuickInfoRows(r, &caseMatters.info), plain) << "case on: pate is not Pate";
}

// Extra fields A and B are switched for the whole database, C and D by the category. A and D are
// filled but off, so their text must not turn up.
TEST_F(QuickInfoGridsTest, CategoryFieldsExtraFieldsAndFilesFollowTheirSwitches)
{
    DatabaseSettings.ExtraInUse = { false, true };
    DatabaseSettings.ExtraCaption[1] = QStringLiteral("Sprache");
    TKategorie *series = CategoryByNumber(2);
    series->ZeigeKlasse = true;
    series->ZeigeExtraC = true;
    series->LbExtraC = QStringLiteral("Staffel");
    TMediumInfo *m = Medium(MediumKindExternal, 4);
    // Category 2 changes the title caption to "Folgentitel:". On an external medium the first row
    // shows "004" without a position, unlike the "007 / 01" of a cassette.
    TAufnInfo *r = Recording(m, QStringLiteral("Folge 1"), 0, 1500, 2);
    r->Klasse = KlassenLookup->FindOrAdd(QStringLiteral("Tatort"));
    r->ExtraTextA = QStringLiteral("nicht gezeigt");
    r->ExtraTextB = QStringLiteral("deutsch");
    r->ExtraTextC = QStringLiteral("3");
    r->ExtraTextD = QStringLiteral("nicht gezeigt");
    r->Dateiname = QStringLiteral("folge1.mkv");
    // Counted in kilobytes like the sizes of a medium: 2048 / 1024 gives "2,00 MB".
    r->Groesse = 2048;
    QStringList captions;
    for (const QuickInfoRow &row : RecordingQuickInfoRows(r, nullptr))
        captions << row.Caption + " " + row.Value;
    EXPECT_EQ(captions.join(" | ").toStdString(),
        "Medium/Pos.: 004 | Zeitindex: 0:00:00  (H:MM:SS) | Aufn.-Länge: 25:00  ([M]MM:SS) | Folgentitel: "
        "Folge 1 | "
        "Kategorie: Serie | Serientitel: Tatort | Generation: 0 | Sprache: deutsch | Staffel: 3 | Dateiname: "
        "folge1.mkv | "
        "Dateigröße: 2,00 MB");

    // The switch is read anew on each call. The recording keeps its class value, and yet the row
    // must disappear.
    series->ZeigeKlasse = false;
    for (const QuickInfoRow &row : RecordingQuickInfoRows(r, nullptr))
        EXPECT_NE(row.Caption.toStdString(), "Serientitel:") << "a category without class field";
}

// Takes one grid through being filled, hidden and filled again, and checks the sizes it gives
// itself.
TEST_F(QuickInfoGridsTest, TheGridShowsTheRowsBelowAnEmptyFirstRowAndHidesForNone)
{
    TMediumInfo *m = Medium(MediumKindCassette, 7, QStringLiteral("Krimis"));
    TAufnInfo *pate = Recording(m, QStringLiteral("Der Pate <1972>"), 0, 10500);
    pate->Inhalt = QStringLiteral("Der Aufstieg des Michael Corleone zum Oberhaupt einer Mafiafamilie im "
                                  "New York der Nachkriegszeit, erzählt über zehn Jahre.");
    SaveRecording(pate, false);
    TPersInfo *cast = PersCategoryByNumber(1);
    AddPersToRecording(
        cast, cast->pool->FindOrAdd(QStringLiteral("Marlon"), QStringLiteral("Brando")), pate->LfdNr, 2);
    AddPersToRecording(
        cast, cast->pool->FindOrAdd(QStringLiteral("Al"), QStringLiteral("Pacino")), pate->LfdNr, 2);
    // Category 0 marks an area kept free instead of a real recording; further down it must leave
    // the grid hidden.
    TAufnInfo *free = Recording(m, QStringLiteral("frei"), 10500, 1800, 0);

    TInfoGrid grid;
    grid.resize(320, 100);
    grid.show();
    FillMediumInfoGrid(&grid, m);
    EXPECT_TRUE(grid.isVisible());
    // One row more than the data, because row 0 is left blank. Rows() gives back the data without
    // it.
    EXPECT_EQ(grid.rowCount(), MediumQuickInfoRows(m).size() + 1);
    EXPECT_EQ(grid.item(0, 1), nullptr) << "the first row stays empty";
    EXPECT_EQ(grid.Rows(), MediumQuickInfoRows(m));
    EXPECT_EQ(grid.columnWidth(0), 100);
    // The value column takes what the fixed 100 pixels of the caption column and the frame on both
    // sides leave of the width, so nothing has to scroll sideways.
    EXPECT_EQ(grid.columnWidth(1), grid.width() - 2 * grid.frameWidth() - 100);
    SaveShot(grid, "QuickInfoMedium");

    FillMediumInfoGrid(&grid, nullptr);
    EXPECT_FALSE(grid.isVisible());

    Search search(QStringLiteral("corleone"), SuchModusBeliebig, true, false, { 123 });
    search.Second(QStringLiteral("pate"), { 107 });
    FillRecordingInfoGrid(&grid, pate, &search.info);
    EXPECT_TRUE(grid.isVisible());
    EXPECT_EQ(grid.Rows(), RecordingQuickInfoRows(pate, &search.info));
    // The row heights are collected by caption. A caption that is not found leaves its height at
    // 0, so a missing "Inhalt:" or "Darsteller:" row fails the comparisons below.
    int total = 0;
    int singleLine = 0;
    int inhalt = 0;
    int persons = 0;
    for (int row = 0; row < grid.rowCount(); ++row) {
        total += grid.rowHeight(row);
        // Row 0 is skipped before item() is used, since the blank row has no items to ask for
        // text.
        if (row > 0 && grid.item(row, 0)->text() == "Kategorie:")
            singleLine = grid.rowHeight(row);
        if (row > 0 && grid.item(row, 0)->text() == "Darsteller:")
            persons = grid.rowHeight(row);
        if (row > 0 && grid.item(row, 0)->text() == "Inhalt:") {
            inhalt = grid.rowHeight(row);
            EXPECT_EQ(grid.RowObject(row), &search.info);
        }
    }
    EXPECT_GT(inhalt, 2 * singleLine) << "a long value wraps into several lines";
    EXPECT_GT(persons, singleLine) << "one person a line";
    // The grid was resized to a height of 100, but filling it sets the height to the sum of its
    // rows plus the frame, so the whole content is visible.
    EXPECT_EQ(grid.height(), total + 2 * grid.frameWidth());
    SaveShot(grid, "QuickInfoRecording");

    FillRecordingInfoGrid(&grid, free, nullptr);
    EXPECT_FALSE(grid.isVisible()) << "a free LongPlay area has no grid";
    // Shown again in between, so that the call with a null recording really has something to hide.
    FillRecordingInfoGrid(&grid, pate, nullptr);
    EXPECT_TRUE(grid.isVisible());
    FillRecordingInfoGrid(&grid, nullptr, nullptr);
    EXPECT_FALSE(grid.isVisible());
}

// Follows four stored entries into the bar's segments: rounded times, LongPlay, a free area, an
// erasable recording and the gaps between them.
TEST_F(QuickInfoGridsTest, TheUseBarGetsTheCassettesRecordingsAndAreas)
{
    TMediumInfo *m = Medium(MediumKindCassette, 7);
    m->Kassette()->LPFaktor = 3.0f;
    quint32 longPlay = 0;
    SetOptionBit(longPlay, AufnOptLongPlay, true);
    quint32 erasable = 0;
    SetOptionBit(erasable, AufnOptErasable, true);
    // Fractions of a second are rounded up: the length 1800.2 and the next start 1800.4 both
    // become 1801, so no sliver of free tape appears between the two.
    TAufnInfo *first = Recording(m, QStringLiteral("Erster"), 0, 1800.2);
    // 5400 seconds of playing time at factor 3 use 5400 / 3 = 1800 seconds of tape, which reaches
    // the area at 3600. The segment still reports the playing time as its length.
    TAufnInfo *lp = Recording(m, QStringLiteral("Zweiter"), 1800.4, 5400, 1, longPlay);
    TAufnInfo *area = Recording(m, QStringLiteral("frei"), 3600, 1200, 0, longPlay);
    TAufnInfo *old = Recording(m, QStringLiteral("Alt"), 6000, 600, 1, erasable);

    UseBarModel bar;
    FillUseBar(bar, m);
    EXPECT_EQ(bar.LPFactor, 3.0);
    EXPECT_EQ(bar.Length(), 240 * 60);
    EXPECT_EQ(bar.Capacity(), m->Kassette()->Spielzeit);
    struct Expected
    {
        int start, length;
        bool free, erasable, longPlay;
        void *data;
    };
    // The free area ends at 3600 + 1200 = 4800 and the last recording starts at 6000, so the bar
    // fills in 1200 free seconds. Data points to the stored entry, and is null where the bar made
    // the segment itself.
    const Expected expected[] = {
        { 0, 1801, false, false, false, first },
        { 1801, 5400, false, false, true, lp },
        { 3600, 1200, true, false, true, area },
        { 4800, 1200, true, false, false, nullptr }, // the gap the bar puts in
        { 6000, 600, false, true, false, old },
    };
    // Stops the test on a wrong count, because the loop below dereferences five segments by index.
    ASSERT_EQ(bar.SegmentCount(), 6) << "five segments and the closing rest";
    for (int i = 0; i < 5; ++i) {
        const TUsedInfo &s = *bar.Segment(i);
        const Expected &e = expected[i];
        EXPECT_EQ(s.Start, e.start) << i;
        EXPECT_EQ(s.Length, e.length) << i;
        EXPECT_EQ(s.Free, e.free) << i;
        EXPECT_EQ(s.Erasable, e.erasable) << i;
        EXPECT_EQ(s.LongPlay, e.longPlay) << i;
        EXPECT_EQ(s.Data, e.data) << i;
    }
    EXPECT_TRUE(bar.Segment(5)->Free);

    TUseBar shown;
    shown.resize(400, 40);
    FillUseBar(&shown, m);
    EXPECT_EQ(shown.Medium, m);
    EXPECT_EQ(shown.SegmentCount(), 6);
    SaveShot(shown, "UseBarCassette");

    // Filling the same bar again replaces the cassette's segments instead of adding to them.
    FillUseBar(bar, Medium(MediumKindDvd, 9));
    EXPECT_EQ(bar.SegmentCount(), 1) << "other media: only the empty rest";
    FillUseBar(bar, nullptr);
    EXPECT_EQ(bar.SegmentCount(), 1);
}

// Works without the database fixture, so it resets ProgramOptions itself, before and after.
TEST(ApplyUseBarColors, UnsetColoursAreTheBuiltInOnes)
{
    ProgramOptions = TProgramOptions {};
    TUseBar bar;
    ApplyUseBarColors(&bar);
    EXPECT_EQ(bar.ColorUsedStd(), clRed);
    EXPECT_EQ(bar.ColorUsedLP(), clFuchsia);
    EXPECT_EQ(bar.ColorFreeStd(), clSilver);
    EXPECT_EQ(bar.ColorFreeLP(), clAqua);
    EXPECT_EQ(bar.ColorFound(), clGreen);
    EXPECT_EQ(bar.FontColorUsed(), clWhite);
    EXPECT_EQ(bar.FontColorFree(), clBlack);
    // Two colours are set and the rest left alone: the fallback works colour by colour. The bar
    // takes the change at the next ApplyUseBarColors.
    ProgramOptions.FillFree = clYellow;
    ProgramOptions.TextUsed = clNavy;
    ApplyUseBarColors(&bar);
    EXPECT_EQ(bar.ColorFreeStd(), clYellow);
    EXPECT_EQ(bar.FontColorUsed(), clNavy);
    EXPECT_EQ(bar.ColorUsedStd(), clRed);
    ProgramOptions = TProgramOptions {};
}

// Sets up the program's basics twice with the same two parameters in opposite order, because their
// position decides whether a database is named.
TEST(ProgramIdentity, VersionTitleAndTheCommandLineDatabase)
{
    InitBasics({ "/DATE=dd.mm.yy", "Filme.tx2db" });
    SetUpProgramIdentity();
    EXPECT_EQ(ProgramVersionText, "2.15");
    EXPECT_EQ(ProgramVersionTitle, "Version 2.15");
    // The inner parentheses keep the macro from splitting the array at its commas. The third
    // number shows up in neither of the texts above.
    EXPECT_EQ(ProgramVersionNumbers, (std::array<int, 3> { 2, 15, 1 }));
    EXPECT_EQ(ProgramTitle, "Zorva`s Tramvex");
    EXPECT_EQ(ApplicationTitle(), "Zorva`s Tramvex 2.15");
    EXPECT_EQ(CommandLineDatabaseFile, "") << "only the first parameter names a database";
    InitBasics({ "Filme.tx2db", "/DATE=dd.mm.yy" });
    SetUpProgramIdentity();
    // A relative name is completed with the current folder. QFileInfo does this without needing
    // the file to exist, and none is made here.
    EXPECT_EQ(CommandLineDatabaseFile, QFileInfo("Filme.tx2db").absoluteFilePath());
    EXPECT_GT(ComputedMinMaxInfo().maxTrackSize.width(), 0);
    // Clears the parameters and the identity, so that later tests do not start with a database
    // name from here.
    InitBasics(QStringList());
    ClearProgramIdentity();
}
