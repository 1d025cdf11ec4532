/*
 * Calls the list print commands directly, without a print window, and checks when they refuse, ask
 * or print. A refusal shows a message, returns false and leaves no PDF; a long single-line list
 * prints only after a yes. DialogAnswers supplies the replies in advance and records each
 * question, so the tests compare names and texts afterwards. The fixture sets the PDF target and
 * the single-line options before each test.
 */
#include "ListCatalogueFixture.h"

#include "DialogSeam.h"
#include "ListPrintCommands.h"
#include "MediumContents.h"
#include "MultiLineList.h"
#include "ProgramSettings.h"
#include "SingleLineList.h"
#include "TExtDialog.h"

#include <QFile>
#include <QPageSize>
#include <QPrinter>

namespace {

class ListPrintCommandsTest : public ListCatalogueFixture
{
protected:
    void SetUp() override
    {
        ListCatalogueFixture::SetUp();
        ProgramOptions.PrintDialog = false;
        file = PdfFile(QStringLiteral("list"));
        single.Columns[0].Key = 17;
        single.FromNumber = MediumNumberText(k1);
        single.ToNumber = MediumNumberText(intern);
    }
    void TearDown() override
    {
        ProgramOptions.PrintDialog = true;
        ListCatalogueFixture::TearDown();
    }
    QString file;
    TSingleLineListOptions single;
};

TEST_F(ListPrintCommandsTest, AnEmptyFilterBoxIsNamedAndNothingPrinted)
{
    struct Case
    {
        // A pointer to member lets one loop empty a different filter box in each case.
        TDynSet TListFilters::*box;
        const char *text;
    };
    const Case cases[] = {
        { &TListFilters::Categories,
            "Es werden alle Kategorien ausgefilter!\nSomit würde eine leere Liste erzeugt.\n\nNehmen Sie "
            "bitte "
            "mindestens \neine Kategorie aus dem Filter heraus." },
        { &TListFilters::Classes,
            "Es werden alle Klassifizierungen ausgefilter!\nSomit würde eine leere Liste erzeugt.\n\nNehmen "
            "Sie "
            "bitte mindestens \neine Klassifizierung aus dem Filter heraus." },
        { &TListFilters::Devices,
            "Es werden alle Aufn.-Geräte ausgefilter!\nSomit würde eine leere Liste erzeugt.\n\nNehmen Sie "
            "bitte "
            "mindestens \nein Aufn.-Gerät aus dem Filter heraus." },
        { &TListFilters::Locations,
            "Es werden alle Standorte ausgefilter!\nSomit würde eine leere Liste erzeugt.\n\nNehmen Sie "
            "bitte "
            "mindestens \neinen Standort aus dem Filter heraus." },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Taken afresh in each pass, so just the one box under test is empty.
        TListFilters filters = AllFilters();
        (filters.*c.box).Clear();
        DialogAnswers answers;
        // One reply for each of the two commands below, as both are expected to show the message.
        answers.Answer(mrOk).Answer(mrOk);
        EXPECT_FALSE(RunSingleLineList(nullptr, k1, intern, filters, single));
        EXPECT_FALSE(RunMultiLineList(nullptr, k1, intern, filters, TMultiLineListOptions {}));
        ASSERT_EQ(answers.Asked().size(), 2);
        for (const AskedDialog &asked : answers.Asked()) {
            EXPECT_EQ(asked.name, "MsgFilter");
            EXPECT_EQ(asked.title, "Warnung");
            EXPECT_EQ(asked.text, QString::fromUtf8(c.text));
        }
    }
    // Checked once for all eight runs, four boxes with two commands each, since they share one
    // target.
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(ListPrintCommandsTest, AnEmptyListIsReported)
{
    TListFilters filters = AllFilters();
    filters.Categories.Clear();
    // With one category in it the box is not empty, so the empty-box warning stays away; no
    // recording matches 99, so the list itself comes out empty.
    filters.Categories.Include(99);
    DialogAnswers answers;
    answers.Answer(mrOk).Answer(mrOk);
    EXPECT_FALSE(RunSingleLineList(nullptr, k1, k3, filters, single));
    EXPECT_FALSE(RunMultiLineList(nullptr, k1, k3, filters, TMultiLineListOptions {}));
    ASSERT_EQ(answers.Asked().size(), 2);
    for (const AskedDialog &asked : answers.Asked()) {
        EXPECT_EQ(asked.name, "MsgLeereListe");
        EXPECT_EQ(asked.title, "Leere Liste!");
        // The range in the text follows the media passed in, k1 to k3, although the single-line
        // options still name intern as their end.
        EXPECT_EQ(asked.text,
            "Die Einstellungen bei den Filtern erzeugt beim Druck\nder Kassetten 001 bis 003 eine "
            "leere Liste.\n\nDruckvorgang wird abgebrochen!");
    }
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(ListPrintCommandsTest, ALongListAsksBeforePrinting)
{
    ZorPrinter().SetUnits(3);
    // Measured with the fonts the list will use, so the number of rows needed follows the page
    // layout instead of being fixed here.
    const TListPage page
        = SetupListPage(ZorPrinter(), 0, 0, single.LabelFont.ToQFont(), single.ValueFont.ToQFont());
    const int perPage = SingleLineRowsPerPage(page, false);
    ASSERT_GT(perPage, 10);
    // Ten full pages and one row more.
    const int wanted = 10 * perPage + 1;
    // Starts at 6 because the catalogue already holds recordings. With 40 rows a page, wanted
    // would be 401 and the loop would add 395, leaving six to the catalogue.
    for (int i = 6; i < wanted; ++i)
        Recording(k3, QStringLiteral("Folge %1").arg(i), 6000 + i, 1);
    {
        // The block ends this object before the second run sets up its own, so the refusal and the
        // consent are kept apart.
        DialogAnswers answers;
        answers.Answer(mrNo);
        EXPECT_FALSE(RunSingleLineList(nullptr, k1, intern, AllFilters(), single));
        ASSERT_EQ(answers.Asked().size(), 1);
        EXPECT_EQ(answers.Last().name, "DlgGrosserDruck");
        EXPECT_EQ(answers.Last().title, "Drucken?");
        EXPECT_EQ(answers.Last().text,
            "Die gewünschte Liste hat\neine Länge von 11 Seiten!\n\nSoll der Druck fortgesetzt werden?");
        EXPECT_FALSE(QFile::exists(file));
    }
    DialogAnswers answers;
    answers.Answer(mrYes);
    EXPECT_TRUE(RunSingleLineList(nullptr, k1, intern, AllFilters(), single));
    // Ten full pages and a last one for the remaining row, the same count the question announced.
    EXPECT_EQ(testsupport::pdfPageCount(file), 11);
}

TEST_F(ListPrintCommandsTest, MarginsThatLeaveNoRoomStopEveryList)
{
    ZorPrinter().GetHandle().setPageSize(QPageSize(QPageSize::A5));
    // The two margins add up to 200, which leaves no width for a list on the small A5 sheet.
    single.MarginLeft = single.MarginRight = 100;
    TMultiLineListOptions multi;
    multi.MarginLeft = multi.MarginRight = 100;
    TContentsOptions contents;
    contents.MarginLeft = contents.MarginRight = 100;
    DialogAnswers answers;
    answers.Answer(mrOk).Answer(mrOk).Answer(mrOk);
    EXPECT_FALSE(RunSingleLineList(nullptr, k1, intern, AllFilters(), single));
    EXPECT_FALSE(RunMultiLineList(nullptr, k1, intern, AllFilters(), multi));
    EXPECT_FALSE(RunContents(nullptr, k1, intern, contents));
    ASSERT_EQ(answers.Asked().size(), 3);
    for (const AskedDialog &asked : answers.Asked()) {
        EXPECT_EQ(asked.name, "MsgKeinPlatz");
        EXPECT_EQ(asked.text,
            "Mit diesen Rändern und Schriften bleibt auf der Seite\nkein Platz für die "
            "Liste.\n\nDruckvorgang wird abgebrochen!");
    }
    EXPECT_FALSE(QFile::exists(file));
    // The page size belongs to the shared printer and not to the options, so it has to be put back
    // for later tests.
    ZorPrinter().GetHandle().setPageSize(QPageSize(QPageSize::A4));
}

} // namespace
