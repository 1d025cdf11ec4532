/*
 * Tests of the HTML help in two parts. The first part reads the built-in collection's map files
 * and pages directly and checks that they fit together. The second sends requests through the free
 * functions, the help manager, a help button and links, then compares HtmlHelpShownPage, which
 * gives "<collection folder>::html/<page>", with the page expected. The help window and the
 * application help file outlive a single test, so the fixture resets both after each one.
 */
#include "HtmlHelp.h"
#include "HelpWindow.h"
#include "TImgButton.h"
#include "TMyImageList.h"

#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A small collection of its own, to tell which help file a request used.
QString makeCollection(const QString &folder, const QString &startText)
{
    // QFile creates no folders, so the collection's folder and its html folder are made in one
    // step before the files are written.
    QDir().mkpath(folder + "/html");
    auto write = [&](const QString &name, const QByteArray &text) {
        QFile file(folder + "/" + name);
        file.open(QIODevice::WriteOnly);
        file.write(text);
    };
    write("html/index.html", "<html><body>" + startText.toUtf8() + "</body></html>");
    write("html/seite.html", "<html><body>Seite</body></html>");
    // Context 7 is the only one mapped here; a line starting with '#' is a comment.
    write("contexts.txt", "# comment\n7 seite.html\n");
    // A tab parts the keyword from its page. The keyword is later asked for as "kassette", so
    // finding it must not depend on case.
    write("keywords.txt", "Kassette\tseite.html\n");
    return folder;
}

class HtmlHelpTest : public ::testing::Test
{
protected:
    // Both resets are needed: a window left open would break the test that expects none, and a
    // help file left set would redirect HtmlHelpContents in the tests that count on the built-in
    // collection.
    void TearDown() override
    {
        UnloadHtmlHelp();
        SetApplicationHelpFile(QString());
    }
    testsupport::TempFolder temp;
};

} // namespace

// Walks both map files line by line and looks for each mapped page in the html folder, then asks
// for four contexts through the lookup itself.
TEST_F(HtmlHelpTest, EveryMappedContextAndKeywordOfTheProgramsHelpHasItsPage)
{
    const QString help = BuiltInHelpFile();
    for (const char *name : { "contexts.txt", "keywords.txt" }) {
        QFile map(help + "/" + QString::fromLatin1(name));
        // Text mode turns "\r\n" into "\n"; otherwise a carriage return would stay on the page
        // name and the file would not be found.
        ASSERT_TRUE(map.open(QIODevice::ReadOnly | QIODevice::Text)) << name;
        int entries = 0;
        for (const QString &line : QString::fromUtf8(map.readAll()).split('\n')) {
            if (line.trimmed().isEmpty() || line.startsWith('#'))
                continue;
            ++entries;
            // The page is what follows the last tab or blank, so a keyword may contain blanks
            // itself, but a page name may not.
            const QString page = line.section(QRegularExpression("[\\t ]"), -1);
            EXPECT_TRUE(QFile::exists(help + "/html/" + page)) << line.toStdString();
        }
        // A map without entries would pass the loop unchecked, so at least 21 are demanded.
        EXPECT_GT(entries, 20) << name;
    }
    // The contexts the main window opens by number.
    for (int context : { 1000, 118, 119, 552 })
        EXPECT_FALSE(HtmlHelpPageOfContext(help, context).isEmpty()) << context;
}

// A context mapped twice would hide a mapping taken out of its place: the
// second line would still answer for it.
TEST_F(HtmlHelpTest, EveryContextOfTheProgramsHelpIsMappedOnce)
{
    QFile map(BuiltInHelpFile() + "/contexts.txt");
    ASSERT_TRUE(map.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList seen;
    for (const QString &line : QString::fromUtf8(map.readAll()).split('\n')) {
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        // The first field is the context: "7 seite.html" gives "7". Contexts are compared as text,
        // so "07" would count as a different one.
        const QString context = line.section(QRegularExpression("[\\t ]"), 0, 0);
        EXPECT_FALSE(seen.contains(context)) << line.toStdString();
        seen.append(context);
    }
}

TEST_F(HtmlHelpTest, EveryLinkBetweenThePagesLeadsToAPage)
{
    const QDir pages(BuiltInHelpFile() + "/html");
    // Captures the target up to the closing quote or '#': "seite.html#oben" gives "seite.html",
    // while a link within the page such as "#oben" does not match at all. A web address would be
    // captured and reported as a missing page.
    const QRegularExpression link("href=\"([^\"#]+)");
    for (const QString &name : pages.entryList({ "*.html" })) {
        QFile page(pages.filePath(name));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(page.readAll());
        for (auto it = link.globalMatch(text); it.hasNext();) {
            const QString target = it.next().captured(1);
            EXPECT_TRUE(pages.exists(target)) << name.toStdString() << " -> " << target.toStdString();
        }
    }
}

TEST_F(HtmlHelpTest, RequestsOpenThePageTheyName)
{
    const QString help = BuiltInHelpFile();
    struct Case
    {
        // Held as a function so that the request runs in the loop after the unloading, not while
        // the table is built.
        std::function<bool()> request;
        QString shown;
    };
    // HtmlHelpContents names no collection and, with no application help file set, must use the
    // built-in one. Keywords are parted by semicolons: in "gibtsnicht;verleih" the unknown first
    // one is passed over and the second decides.
    const Case cases[] = {
        { [&] { return HtmlHelpContents(); }, help + "::html/index.html" },
        { [&] { return HtmlHelpContext(help, 1000); }, help + "::html/hauptfenster.html" },
        { [&] { return HtmlHelpContext(help, 552); }, help + "::html/schnellsuche.html" },
        // A context without a page of its own shows the start page.
        { [&] { return HtmlHelpContext(help, 987654); }, help + "::html/index.html" },
        { [&] { return HtmlHelpKeyword(help, "gibtsnicht;verleih"); }, help + "::html/verleih.html" },
        { [&] { return HtmlHelpKeyword(help, "gibtsnicht"); }, help + "::html/index.html" },
        // Blanks around the file and the topic are not part of the page's name.
        { [&] { return HtmlHelpTopic("  " + help + " ", " medien.html  "); }, help + "::html/medien.html" },
    };
    for (const Case &c : cases) {
        // Several cases expect index.html, so the former page has to go first; otherwise a request
        // that did nothing could still pass.
        UnloadHtmlHelp();
        EXPECT_TRUE(c.request()) << c.shown.toStdString();
        EXPECT_EQ(HtmlHelpShownPage(), c.shown);
        ASSERT_NE(HelpWindow::existing(), nullptr);
        EXPECT_FALSE(HelpWindow::existing()->browser()->toPlainText().isEmpty());
    }
}

TEST_F(HtmlHelpTest, WithoutAHelpCollectionRequestsDoNothing)
{
    // This folder is not created, so every request naming it has to fail.
    const QString missing = temp.path() + "/fehlt";
    SetApplicationHelpFile(missing);
    EXPECT_FALSE(HtmlHelpContents());
    EXPECT_FALSE(HtmlHelpContext(missing, 1000));
    EXPECT_FALSE(HtmlHelpKeyword(missing, "Medien"));
    EXPECT_FALSE(HtmlHelpTopic(missing, "index.html"));
    EXPECT_FALSE(HelpSystem().HelpContext(1000));
    // A refused request must not leave an empty window behind. This also relies on the TearDown of
    // earlier tests.
    EXPECT_EQ(HelpWindow::existing(), nullptr);
    // A page name never leaves its collection.
    EXPECT_FALSE(HtmlHelpTopic(BuiltInHelpFile(), "../contexts.txt"));
}

// The four requests lead to seite.html and index.html in turn, so each must really change the page
// to pass.
TEST_F(HtmlHelpTest, TheHelpSystemRoutesThroughTheViewer)
{
    const QString own = makeCollection(temp.path() + "/eigene", "Eigene Hilfe");
    SetApplicationHelpFile(own);
    THelpManager &system = HelpSystem();
    ASSERT_EQ(system.Viewers().size(), 1u);
    const THTMLHelpViewer &viewer = *system.Viewers().front();
    EXPECT_EQ(viewer.GetViewerName(), "HhwCtrl");
    EXPECT_EQ(viewer.GetHelpStrings("Kassette"), QStringList { "HhwCtrl: Kassette" });
    EXPECT_EQ(viewer.HelpFile(), own);
    // A file name passed in comes back as it is; without one the viewer gives the application help
    // file.
    EXPECT_EQ(viewer.HelpFile("anders"), "anders");

    EXPECT_TRUE(system.HelpContext(7));
    EXPECT_EQ(HtmlHelpShownPage(), own + "::html/seite.html");
    EXPECT_TRUE(system.ShowTableOfContents());
    EXPECT_EQ(HtmlHelpShownPage(), own + "::html/index.html");
    EXPECT_TRUE(system.HelpKeyword("kassette"));
    EXPECT_EQ(HtmlHelpShownPage(), own + "::html/seite.html");
    EXPECT_TRUE(system.HelpJump("index.html"));
    EXPECT_EQ(HtmlHelpShownPage(), own + "::html/index.html");

    // A context request shows the file the help system passes, not the
    // viewer's own.
    const QString other = makeCollection(temp.path() + "/andere", "Andere Hilfe");
    // Both collections map 7 to seite.html, so only the folder before "::" tells which one was
    // used.
    system.Viewers().front()->DisplayHelpByContext(7, other);
    EXPECT_EQ(HtmlHelpShownPage(), other + "::html/seite.html");

    ASSERT_NE(WinHelpTester(), nullptr);
    // The answer is no although the collection does hold context 7, index.html and the keyword.
    EXPECT_FALSE(WinHelpTester()->CanShowContext(7, own));
    EXPECT_FALSE(WinHelpTester()->CanShowTopic("index.html", own));
    EXPECT_FALSE(WinHelpTester()->CanShowALink("Kassette", own));
    EXPECT_EQ(WinHelpTester()->GetDefaultHelpFile(), own);
}

// The result is an index into the names: the last "HhwCtrl" wins, so the third case gives 2 and
// not 0 or 3. Without a match, or with an empty list, it is 0.
TEST_F(HtmlHelpTest, TheSelectorPicksTheLastViewerOfTheProgram)
{
    const THelpSelector selector;
    const struct
    {
        QStringList names;
        int chosen;
    } cases[] = {
        { { "HhwCtrl" }, 0 },
        { { "WinHelp", "HhwCtrl" }, 1 },
        { { "HhwCtrl", "WinHelp", "HhwCtrl", "Andere" }, 2 },
        { { "WinHelp", "hhwctrl" }, 0 }, // only the exact name counts
        { {}, 0 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(selector.TableOfContents(c.names), c.chosen) << c.names.join(',').toStdString();
    EXPECT_EQ(selector.SelectKeyword({ "a", "b" }), 0);
}

// The search climbs from field to page to form and stops at the first context other than 0, which
// stands for none.
TEST_F(HtmlHelpTest, AControlTakesTheContextOfItsNearestParentWithOne)
{
    QWidget form;
    QWidget page(&form);
    QWidget field(&page);
    EXPECT_EQ(NearestHelpContext(&field), 0);
    SetHelpContext(&form, 1000);
    EXPECT_EQ(NearestHelpContext(&field), 1000);
    SetHelpContext(&page, 67);
    EXPECT_EQ(NearestHelpContext(&field), 67);
    // The search stores nothing in the field: its own context is still 0.
    EXPECT_EQ(HelpContextOf(&field), 0);
    EXPECT_EQ(NearestHelpContext(nullptr), 0);
}

TEST_F(HtmlHelpTest, AHelpButtonOpensTheContextOfItsForm)
{
    HelpSystem();
    QWidget form;
    // The button gets no context of its own, so 534 can only come from the form, its parent.
    SetHelpContext(&form, 534);
    TImgButton button(bkHelp, &form);
    button.click();
    EXPECT_EQ(HtmlHelpShownPage(), BuiltInHelpFile() + "::html/verleih.html");
}

TEST_F(HtmlHelpTest, LinksOutsideTheCollectionAreNotFollowed)
{
    ASSERT_TRUE(HtmlHelpContents());
    QTextBrowser *browser = HelpWindow::existing()->browser();
    // The signal is emitted directly, in place of a click on a link in the page.
    emit browser->anchorClicked(QUrl("https://example.invalid/"));
    EXPECT_EQ(HtmlHelpShownPage(), BuiltInHelpFile() + "::html/index.html");
    // A link inside the collection must still work; without this step the check above would also
    // pass if links were not handled at all.
    emit browser->anchorClicked(QUrl("verleih.html"));
    EXPECT_EQ(HtmlHelpShownPage(), BuiltInHelpFile() + "::html/verleih.html");
}
