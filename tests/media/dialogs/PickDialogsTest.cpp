/*
 * Drives the keyword and person pick dialogs and the person rename dialog by clicks and keys, and
 * checks the returned numbers, the texts shown, the pools and the change reports. A test first
 * registers a callback with WhenShown, then calls Execute or an edit function; the callback works
 * on the open dialog and has to close it before the call can return. Answers for message and input
 * boxes are queued in DialogAnswers beforehand and used up in order. The fixture fills one keyword
 * and one person category with known entries and collects the reports in a list of strings, so a
 * test can also show that nothing was reported.
 */
#include "CatalogueFixture.h"
#include "LayoutCheck.h"

#include "HelpWindow.h"
#include "HtmlHelp.h"
#include "MenuHelp.h"
#include "PickList.h"
#include "PoolHooks.h"
#include "TDlgPersonen.h"
#include "TDlgPersonenAendern.h"
#include "TDlgStichworte.h"
#include "TImgButton.h"
#include "TMyEdit.h"
#include "TMyListBox.h"
#include "TPersPool.h"
#include "TStwPool.h"

#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QTextBrowser>

#include "TabChainWalk.h"

#include <algorithm>

namespace {

// A threshold of -1 is worked out from the pool size, 0 becomes 99, and the 2 given here is
// returned as it is, even for a pool of 50000. With the five keywords of the fixture, -1 therefore
// yields 0 and the list is full before anything is typed.
TEST(PickThreshold, FollowsTheArgumentOrThePoolSize)
{
    struct Case
    {
        int given, poolSize, expected;
    };
    // The sizes sit on both sides of each step: 99 gives 0 and 100 gives 1, 999 gives 1 and 1000
    // gives 2, 9999 gives 2 and 10000 gives 3.
    const Case cases[] = { { -1, 50, 0 }, { -1, 99, 0 }, { -1, 100, 1 }, { -1, 500, 1 }, { -1, 999, 1 },
        { -1, 1000, 2 }, { -1, 5000, 2 }, { -1, 9999, 2 }, { -1, 10000, 3 }, { -1, 20000, 3 }, { 0, 10, 99 },
        { 2, 50000, 2 } };
    // EXPECT lets the loop go on after a failure, so the failing row is named by its two inputs.
    for (const Case &c : cases)
        EXPECT_EQ(PickThreshold(c.given, c.poolSize), c.expected) << c.given << " " << c.poolSize;
}

// Holds the known entries and the numbers their pools gave them, so that tests compare with these
// numbers and not with fixed ones.
class PickDialogsTest : public CatalogueFixture
{
protected:
    // The base class is set up before any category is asked for. The report functions are set
    // last, so nothing the setup itself stores can end up in the hooks list.
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        genre = AddStwCategory(QStringLiteral("Genre"));
        // The literals hold umlauts as UTF-8, so they are converted explicitly, both for the map
        // key and for the pool.
        for (const char *text : { "Krimi", "Komödie", "Kriegsfilm", "Western", "Ärztefilm" })
            keywords[QString::fromUtf8(text)] = genre->pool->FindOrAdd(QString::fromUtf8(text));
        persons = PersCategoryByNumber(1);
        // A lookup that ends at the "none" category stops the setup here, before any name is added
        // to it.
        ASSERT_NE(persons, PersNoneCategory());
        // Only the first entry has to name std::pair; the type of the others follows from it. The
        // map key is last name, comma, first name without a blank, as in "Müller,Karl", because
        // the last name alone would not tell the two Müllers apart.
        for (const auto &[first, last] : { std::pair { "Heinz", "Rühmann" }, { "Hans", "Albers" },
                 { "Romy", "Schneider" }, { "Karl", "Müller" }, { "Eva", "Müller" } })
            people[QString::fromUtf8(last) + "," + first]
                = persons->pool->FindOrAdd(first, QString::fromUtf8(last));
        // These functions are global and capture the fixture, so TearDown has to empty them before
        // the fixture is gone.
        OnStwAdded = [this](TPoolRef ref) { hooks.append("StwAdded " + QString::number(ref)); };
        OnStwRenamed = [this](TPoolRef ref) { hooks.append("StwRenamed " + QString::number(ref)); };
        OnPersAdded = [this](TPoolRef ref) { hooks.append("PersAdded " + QString::number(ref)); };
        OnPersRenamed = [this](TPoolRef ref) { hooks.append("PersRenamed " + QString::number(ref)); };
    }
    // The dialogs go first, while the database and the report functions still stand. The functions
    // are then emptied, since they hold a pointer to this fixture, and the base class cleans up
    // last.
    void TearDown() override
    {
        FreePickDialogs();
        OnStwAdded = {};
        OnStwRenamed = {};
        OnPersAdded = {};
        OnPersRenamed = {};
        CatalogueFixture::TearDown();
    }

    // Keeps the order of the rows, so comparing the result checks the sorting as well as the
    // content.
    static QStringList Texts(const TMyListBox *list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts.append(list->item(i)->text());
        return texts;
    }
    // Sends real key events instead of setting the text, so the dialog reacts as it does to a
    // user. The dialog must be open, as the field needs the focus.
    static void Type(TMyEdit *edit, const QString &text)
    {
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }
    // The rectangle of a row is given in viewport coordinates, so the click goes to the viewport
    // and not to the list widget itself. The index must name an existing row that is in view.
    static void ClickItem(TMyListBox *list, int index, Qt::KeyboardModifiers keys = {})
    {
        const QRect rect = list->visualItemRect(list->item(index));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, rect.center());
    }
    // Builds the same decimal text the report functions append, so that an expected report can be
    // written from group and entry number.
    QString Ref(int group, int entry) const { return QString::number(MakePoolRef(group, entry)); }

    // Belongs to the open database. After Reopen this pointer and the one for persons no longer
    // fit, and the category has to be looked up again by its number.
    TStwInfo *genre = nullptr;
    TPersInfo *persons = nullptr;
    // Maps the text at setup to the pool number. A rename keeps the number, so after one the old
    // text is still the key here.
    QMap<QString, int> keywords;
    QMap<QString, int> people;
    // One line per report, its kind followed by the reference, in the order of arrival.
    QStringList hooks;
};

// ---------------------------------------------------------------------------
// Keywords

TEST_F(PickDialogsTest, KeywordsAreListedAtOnceInASmallPoolAndSearchedByPrefix)
{
    WhenShown<TDlgStichworte>([&](TDlgStichworte &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Stichwort-Auswahl/-Eingabe für Genre");
        // Ärztefilm stands first because the umlaut sorts with A and not behind Z; Kriegsfilm
        // comes before Krimi as e precedes m. The other tests count on these rows: 0 Ärztefilm, 1
        // Komödie, 2 Kriegsfilm, 3 Krimi, 4 Western.
        EXPECT_EQ(Texts(dialog.LBStichworte),
            QStringList({ "Ärztefilm", "Komödie", "Kriegsfilm", "Krimi", "Western" }));
        EXPECT_FALSE(dialog.BtnUebernehmen->isEnabled());
        EXPECT_FALSE(dialog.BtnHinzufuegen->isEnabled());
        // Small letters find the capitalised entries, and Komödie drops out as only its first
        // letter fits. Typing also makes the add button the default one, which is what lets Return
        // add a keyword.
        Type(dialog.EdtSuchen, "kri");
        EXPECT_EQ(Texts(dialog.LBStichworte), QStringList({ "Kriegsfilm", "Krimi" }));
        EXPECT_TRUE(dialog.BtnHinzufuegen->isEnabled());
        EXPECT_TRUE(dialog.BtnHinzufuegen->isDefault());
        // Choosing a row turns the buttons round: taking and changing become possible, adding does
        // not.
        ClickItem(dialog.LBStichworte, 1);
        EXPECT_TRUE(dialog.BtnUebernehmen->isEnabled());
        EXPECT_TRUE(dialog.BtnAendern->isEnabled());
        EXPECT_FALSE(dialog.BtnHinzufuegen->isEnabled());
        QTest::mouseClick(dialog.BtnUebernehmen, Qt::LeftButton);
    });
    // A single choice is returned as its own number, and Selection can still be read after the
    // dialog has closed.
    EXPECT_EQ(StichworteDialog()->Execute(genre, -1), keywords["Krimi"]);
    EXPECT_EQ(DlgStichworte->Selection, QList<int>({ keywords["Krimi"] }));
}

// A given threshold of 0 becomes 99, so the one letter typed here is far too short to start a
// search. The search button works regardless of the threshold. Leaving by the cancel button gives
// -1.
TEST_F(PickDialogsTest, WithoutAutomaticSearchTheListFillsOnlyThroughSearch)
{
    WhenShown<TDlgStichworte>([&](TDlgStichworte &dialog) {
        EXPECT_EQ(dialog.LBStichworte->count(), 0);
        Type(dialog.EdtSuchen, "K");
        EXPECT_EQ(dialog.LBStichworte->count(), 0);
        dialog.BtnSuchen->click();
        EXPECT_EQ(Texts(dialog.LBStichworte), QStringList({ "Komödie", "Kriegsfilm", "Krimi" }));
        dialog.BtnAbbruch->click();
    });
    EXPECT_EQ(StichworteDialog()->Execute(genre, 0), -1);
}

// The result 0 stands for several choices, and the caller reads the numbers from Selection. Rows
// are clicked in the order 4, 0, 2, but the numbers come back in the order 0, 2, 4.
TEST_F(PickDialogsTest, SeveralChosenKeywordsGiveZeroAndTheirNumbersInListOrder)
{
    WhenShown<TDlgStichworte>([&](TDlgStichworte &dialog) {
        ClickItem(dialog.LBStichworte, 4);
        ClickItem(dialog.LBStichworte, 0, Qt::ControlModifier);
        ClickItem(dialog.LBStichworte, 2, Qt::ControlModifier);
        dialog.BtnUebernehmen->click();
    });
    EXPECT_EQ(StichworteDialog()->Execute(genre, -1), 0);
    EXPECT_EQ(DlgStichworte->Selection,
        QList<int>({ keywords["Ärztefilm"], keywords["Kriegsfilm"], keywords["Western"] }));
}

// The double click alone has to choose and close, as no button is pressed afterwards. Row 3 is
// Krimi in the full list.
TEST_F(PickDialogsTest, ADoubleClickTakesTheKeyword)
{
    WhenShown<TDlgStichworte>([&](TDlgStichworte &dialog) {
        ClickItem(dialog.LBStichworte, 3);
        const QRect rect = dialog.LBStichworte->visualItemRect(dialog.LBStichworte->item(3));
        QTest::mouseDClick(dialog.LBStichworte->viewport(), Qt::LeftButton, {}, rect.center());
    });
    EXPECT_EQ(StichworteDialog()->Execute(genre, -1), keywords["Krimi"]);
}

// Return in the search field presses the default button, which is the add button once text has
// been typed.
TEST_F(PickDialogsTest, ANewKeywordIsStoredAndReported)
{
    int number = -1;
    WhenShown<TDlgStichworte>([&](TDlgStichworte &dialog) {
        Type(dialog.EdtSuchen, "Heimatfilm");
        QTest::keyClick(dialog.EdtSuchen, Qt::Key_Return);
    });
    number = StichworteDialog()->Execute(genre, -1);
    ASSERT_GT(number, 0);
    EXPECT_EQ(hooks, QStringList({ "StwAdded " + Ref(genre->number, number) }));
    // The group number is copied before Reopen, because genre may not be used after it. Reading
    // the text from the reopened database shows that it was stored and not merely held in memory.
    const int group = genre->number;
    Reopen();
    EXPECT_EQ(StwCategoryByNumber(group)->pool->TextOf(number), "Heimatfilm");
}

// The first answer, No, leaves the dialog open with the focus in the search field; the second,
// Yes, closes it with the number of the keyword found. The match ignores case, yet the message
// quotes the text as typed.
TEST_F(PickDialogsTest, AddingAnExistingKeywordOffersIt)
{
    DialogAnswers answers;
    answers.Answer(mrNo);
    answers.Answer(mrYes);
    WhenShown<TDlgStichworte>([&](TDlgStichworte &dialog) {
        Type(dialog.EdtSuchen, "krimi");
        dialog.BtnHinzufuegen->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.EdtSuchen->hasFocus());
        dialog.BtnHinzufuegen->click();
    });
    EXPECT_EQ(StichworteDialog()->Execute(genre, -1), keywords["Krimi"]);
    ASSERT_EQ(answers.Asked().size(), 2);
    EXPECT_EQ(answers.Last().name, "DlgNewStwExists");
    EXPECT_EQ(answers.Last().title, "Doppeltes Stichwort");
    EXPECT_EQ(answers.Last().text,
        "Das eingegebene Stichwort \n\"krimi\"\nexistiert bereits!\n\nSoll das gefundene Stichwort "
        "übernommen werden?");
    // Taking the existing keyword adds no entry and sends no report.
    EXPECT_TRUE(hooks.isEmpty());
    EXPECT_EQ(genre->pool->Count(), 5);

    // The third possible answer, Abort, ends the whole dialog, so Execute returns -1 as after a
    // cancel.
    answers.Answer(mrAbort);
    WhenShown<TDlgStichworte>([&](TDlgStichworte &dialog) {
        Type(dialog.EdtSuchen, "Western");
        dialog.BtnHinzufuegen->click();
    });
    EXPECT_EQ(StichworteDialog()->Execute(genre, -1), -1);
}

// The three queued answers follow the loop of the change: "Western" is taken, the message is
// confirmed, and the input box comes back with "Western" in it, where "Kriminalfilm" is then
// accepted.
TEST_F(PickDialogsTest, RenamingAKeywordToATakenTextAsksAgain)
{
    DialogAnswers answers;
    answers.AnswerInput("Western");
    answers.Answer(mrOk);
    answers.AnswerInput("Kriminalfilm");
    WhenShown<TDlgStichworte>([&](TDlgStichworte &dialog) {
        // "Krim" fits Krimi but not Kriegsfilm, so row 0 is the keyword to change.
        Type(dialog.EdtSuchen, "Krim");
        ClickItem(dialog.LBStichworte, 0);
        dialog.BtnAendern->click();
        EXPECT_EQ(dialog.LBStichworte->item(0)->text(), "Kriminalfilm");
        EXPECT_EQ(dialog.EdtSuchen->text(), "Kriminalfilm");
        // The dialog is cancelled afterwards and returns -1, but the rename has already been
        // stored. Renamed tells the two cases apart.
        EXPECT_TRUE(dialog.Renamed);
        dialog.BtnAbbruch->click();
    });
    EXPECT_EQ(StichworteDialog()->Execute(genre, -1), -1);
    ASSERT_EQ(answers.Asked().size(), 3);
    EXPECT_EQ(answers.Asked()[0].title, "Stichwort ändern");
    EXPECT_EQ(answers.Asked()[0].text, "Bitte korrigieren Sie das Stichwort:");
    EXPECT_EQ(answers.Asked()[0].inputText, "Krimi");
    EXPECT_EQ(answers.Asked()[0].maxLength, 40);
    EXPECT_EQ(answers.Asked()[1].name, "DlgStwExists");
    EXPECT_EQ(answers.Asked()[1].text,
        "Das geänderte Stichwort \n\"Western\"\nist in der Sammlung bereits vorhanden.\n\nBitte ändern Sie "
        "Ihre "
        "Eingabe.");
    EXPECT_EQ(answers.Asked()[2].inputText, "Western");
    // There is just one report, for the accepted text, and it carries the number the keyword had
    // before.
    EXPECT_EQ(hooks, QStringList({ "StwRenamed " + Ref(genre->number, keywords["Krimi"]) }));
    EXPECT_EQ(genre->pool->TextOf(keywords["Krimi"]), "Kriminalfilm");
}

// The result is true only when the text was really changed; an unchanged text, a refused one and a
// cancelled input all give false and send no report.
TEST_F(PickDialogsTest, EditKeywordRenamesOrRefuses)
{
    DialogAnswers answers;
    // The same text: nothing changes.
    answers.AnswerInput("Western");
    EXPECT_FALSE(StichworteDialog()->EditKeyword(genre, keywords["Western"]));
    // A taken text, then cancelled.
    answers.AnswerInput("Krimi");
    answers.Answer(mrCancel);
    EXPECT_FALSE(StichworteDialog()->EditKeyword(genre, keywords["Western"]));
    answers.CancelInput();
    EXPECT_FALSE(StichworteDialog()->EditKeyword(genre, keywords["Western"]));
    EXPECT_TRUE(hooks.isEmpty());
    // A number without a row asks nothing.
    const qsizetype asked = answers.Asked().size();
    // Neither the unknown entry 999 nor the unknown group 77 may open an input box, so the count
    // of questions has to stay the same.
    EXPECT_FALSE(StichworteDialog()->EditKeyword(genre, 999));
    EXPECT_FALSE(StichworteDialog()->EditKeywordRef(MakePoolRef(77, keywords["Western"])));
    EXPECT_EQ(answers.Asked().size(), asked);

    answers.AnswerInput("Spätwestern");
    EXPECT_TRUE(StichworteDialog()->EditKeywordRef(MakePoolRef(genre->number, keywords["Western"])));
    EXPECT_EQ(hooks, QStringList({ "StwRenamed " + Ref(genre->number, keywords["Western"]) }));
    const int group = genre->number;
    Reopen();
    EXPECT_EQ(StwCategoryByNumber(group)->pool->TextOf(keywords["Western"]), "Spätwestern");
    // No answer is left over, so each queued box was really shown.
    EXPECT_EQ(answers.Pending(), 0);
}

// ---------------------------------------------------------------------------
// Persons

TEST_F(PickDialogsTest, PersonsAreSearchedByLastNameAndChosen)
{
    WhenShown<TDlgPersonen>([&](TDlgPersonen &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Auswahl/Eingabe für Darsteller");
        EXPECT_EQ(dialog.LBPersonen->count(), 5);
        EXPECT_FALSE(dialog.PnNeu->isVisible());
        // One letter is enough at threshold 0. The two Müllers are ordered by first name, Eva
        // before Karl, so row 1 is Karl.
        Type(dialog.EdtSuchen, "M");
        EXPECT_EQ(Texts(dialog.LBPersonen),
            QStringList({ PersDisplayName("Müller", "Eva", true), PersDisplayName("Müller", "Karl", true) }));
        ClickItem(dialog.LBPersonen, 1);
        EXPECT_EQ(dialog.LbWahl->text(), PersDisplayName("Müller", "Karl", true));
        QTest::mouseClick(dialog.BtnUebernehmen, Qt::LeftButton);
    });
    // The text given appears in the window title, false allows one person only, and -1 leaves the
    // threshold to the pool size.
    EXPECT_EQ(PersonenDialog()->Execute(persons, "Darsteller", false, -1), people["Müller,Karl"]);
}

TEST_F(PickDialogsTest, SeveralPersonsOnlyWhenTheCallerAllowsIt)
{
    // Both rounds make the same clicks, on row 0 and then with Ctrl on row 3. Without multiple
    // choice the second click replaces the first and Rühmann's number is returned; with it the
    // result is 0 and Selection holds both.
    for (const bool multi : { false, true }) {
        WhenShown<TDlgPersonen>([&](TDlgPersonen &dialog) {
            ClickItem(dialog.LBPersonen, 0);
            ClickItem(dialog.LBPersonen, 3, Qt::ControlModifier);
            dialog.BtnUebernehmen->click();
        });
        const int result = PersonenDialog()->Execute(persons, "Regie", multi, -1);
        if (multi) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(DlgPersonen->Selection, QList<int>({ people["Albers,Hans"], people["Rühmann,Heinz"] }));
        } else {
            EXPECT_EQ(result, people["Rühmann,Heinz"]);
        }
    }
}

// As a user: a name typed, "Hin&zufügen", the first name typed, then "&OK"
// or Return in the last field, which presses the default button of the
// new-person part; the person is read back from a fresh open.
TEST_F(PickDialogsTest, ANewPersonIsEnteredAndStored)
{
    // The name is typed in small letters and expected with a capital: "hoppe" is stored as
    // "Hoppe".
    struct Case
    {
        const char *typed, *last, *first;
        bool withReturn;
    } cases[] = { { "hoppe", "Hoppe", "Marianne", false }, { "kroll", "Kroll", "Bernd", true } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.last);
        // The list is shared by both rounds, and the check below expects exactly one report for
        // each.
        hooks.clear();
        WhenShown<TDlgPersonen>([&](TDlgPersonen &dialog) {
            Type(dialog.EdtSuchen, c.typed);
            QTest::mouseClick(dialog.BtnHinzufuegen, Qt::LeftButton);
            EXPECT_TRUE(dialog.PnNeu->isVisible());
            EXPECT_FALSE(dialog.PnSuchen->isVisible());
            EXPECT_TRUE(dialog.BtnNeuOK->isDefault());
            // The last name has been taken over from the search field, so the focus goes straight
            // to the first name.
            EXPECT_TRUE(dialog.EdtVorname->hasFocus());
            QTest::keyClicks(dialog.EdtVorname, c.first);
            if (c.withReturn)
                QTest::keyClick(dialog.EdtVorname, Qt::Key_Return);
            else
                QTest::mouseClick(dialog.BtnNeuOK, Qt::LeftButton);
        });
        // The category as the open database holds it (a reopen makes it anew).
        const int number = PersonenDialog()->Execute(PersCategoryByNumber(1), "Darsteller", false, -1);
        ASSERT_GT(number, 0);
        EXPECT_EQ(hooks, QStringList({ "PersAdded " + Ref(1, number) }));
        Reopen();
        QString first, last;
        // NameParts fills the first name before the last name, the reverse of the order in the
        // struct above.
        ASSERT_TRUE(PersCategoryByNumber(1)->pool->NameParts(number, first, last));
        EXPECT_EQ(last, c.last);
        EXPECT_EQ(first, c.first);
    }
}

// Back from the new-person part, Return in the search field searches or
// adds again, as before.
TEST_F(PickDialogsTest, BackFromTheNewPersonPartTheSearchButtonsAreTheDefaultAgain)
{
    WhenShown<TDlgPersonen>([&](TDlgPersonen &dialog) {
        Type(dialog.EdtSuchen, "hoppe");
        QTest::mouseClick(dialog.BtnHinzufuegen, Qt::LeftButton);
        // Discarding goes back to the search part without closing the dialog, so it still has to
        // be rejected below.
        QTest::mouseClick(dialog.BtnNeuVerwerfen, Qt::LeftButton);
        EXPECT_TRUE(dialog.PnSuchen->isVisible());
        EXPECT_TRUE(dialog.BtnHinzufuegen->isDefault());
        EXPECT_FALSE(dialog.BtnNeuOK->isDefault());
        dialog.reject();
    });
    EXPECT_EQ(PersonenDialog()->Execute(persons, "Darsteller", false, -1), -1);
}

// The new-person part left the list's room as an empty grey area below
// its two fields.
TEST_F(PickDialogsTest, TheNewPersonPartFitsTheDialogAndTheSearchPartGetsItsSizeBack)
{
    WhenShown<TDlgPersonen>([&](TDlgPersonen &dialog) {
        // Taken before the change of parts, as the dialog must return to exactly this size.
        const QSize searchSize = dialog.size();
        Type(dialog.EdtSuchen, "hoppe");
        QTest::mouseClick(dialog.BtnHinzufuegen, Qt::LeftButton);
        // The pending layout and resize events have to run before the sizes are measured.
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.width(), searchSize.width());
        // Below the panel the dialog may have at most twice the margin above it. With the panel at
        // y 9 and its bottom at 150, a height of up to 168 would pass.
        EXPECT_LE(dialog.height(), dialog.PnNeu->geometry().bottom() + 2 * dialog.PnNeu->y())
            << "no room below the new-person part";
        QTest::mouseClick(dialog.BtnNeuVerwerfen, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.size(), searchSize);
        dialog.reject();
    });
    EXPECT_EQ(PersonenDialog()->Execute(persons, "Darsteller", false, -1), -1);
}

// The three answers are No, which stays in the new-person part with the focus on the first name,
// Abort, which returns to the search part, and Yes, which closes the dialog with the number of the
// person found.
TEST_F(PickDialogsTest, AnExistingNameIsOfferedInsteadOfAdded)
{
    DialogAnswers answers;
    answers.Answer(mrNo);
    answers.Answer(mrAbort);
    answers.Answer(mrYes);
    WhenShown<TDlgPersonen>([&](TDlgPersonen &dialog) {
        // A click on a disabled button does nothing, and nothing has been typed here, so the
        // button is enabled by hand. With no name to take over, the last name is empty and gets
        // the focus.
        dialog.BtnHinzufuegen->setEnabled(true);
        dialog.BtnHinzufuegen->click();
        EXPECT_TRUE(dialog.EdtNachname->text().isEmpty());
        EXPECT_TRUE(dialog.EdtNachname->hasFocus());
        dialog.EdtNachname->setText("Albers");
        dialog.EdtVorname->setText("Hans");
        dialog.BtnNeuOK->click();
        EXPECT_TRUE(dialog.EdtVorname->hasFocus());
        dialog.BtnNeuOK->click();
        EXPECT_TRUE(dialog.PnSuchen->isVisible());
        EXPECT_FALSE(dialog.PnNeu->isVisible());
        dialog.BtnHinzufuegen->setEnabled(true);
        dialog.BtnHinzufuegen->click();
        // The names are entered afresh for the second visit to this part, so that the same double
        // name comes up again.
        dialog.EdtNachname->setText("Albers");
        dialog.EdtVorname->setText("Hans");
        dialog.BtnNeuOK->click();
    });
    EXPECT_EQ(PersonenDialog()->Execute(persons, "Darsteller", false, -1), people["Albers,Hans"]);
    ASSERT_EQ(answers.Asked().size(), 3);
    EXPECT_EQ(answers.Last().name, "DlgNewNameExists");
    EXPECT_EQ(answers.Last().title, "Doppelter Name");
    EXPECT_EQ(answers.Last().text,
        "Der eingegebene Name \nAlbers, Hans\nexistiert bereits!\n\nSoll der gefundene Name übernommen "
        "werden?");
    // Three attempts with the same name have left the pool at its five persons and sent no report.
    EXPECT_TRUE(hooks.isEmpty());
    EXPECT_EQ(persons->pool->Count(), 5);
}

TEST_F(PickDialogsTest, ThePickDialogRenamesThroughTheRenameDialog)
{
    // The callback for the rename dialog is registered inside that of the pick dialog, right
    // before each click on the change button, as that click returns only when the rename dialog
    // has closed.
    WhenShown<TDlgPersonen>([&](TDlgPersonen &dialog) {
        Type(dialog.EdtSuchen, "Schn");
        ClickItem(dialog.LBPersonen, 0);
        const QString before = dialog.LBPersonen->item(0)->text();
        // Cancelled: the entry stays.
        WhenShown<TDlgPersonenAendern>([&dialog](TDlgPersonenAendern &rename) {
            EXPECT_EQ(rename.windowTitle(), "Namen ändern");
            // Centred on the pick dialog by the size it is shown with (it
            // was placed by the size it had before its first show).
            const QPoint centre = rename.frameGeometry().center();
            EXPECT_NEAR(centre.x(), dialog.frameGeometry().center().x(), 1);
            EXPECT_NEAR(centre.y(), dialog.frameGeometry().center().y(), 1);
            EXPECT_EQ(rename.EdtNachname->text(), "Schneider");
            EXPECT_EQ(rename.EdtVorname->text(), "Romy");
            EXPECT_FALSE(rename.BtnOK->isEnabled());
            rename.EdtVorname->setText("Magda");
            rename.BtnVerwerfen->click();
        });
        dialog.BtnAendern->click();
        EXPECT_EQ(dialog.LBPersonen->item(0)->text(), before);
        EXPECT_FALSE(dialog.Renamed);
        WhenShown<TDlgPersonenAendern>([](TDlgPersonenAendern &rename) {
            // The old first name is selected so that typing replaces it. Keys are sent instead of
            // setting the text, because typing is what has to enable the OK button.
            rename.EdtVorname->selectAll();
            QTest::keyClicks(rename.EdtVorname, "Rosemarie");
            EXPECT_TRUE(rename.BtnOK->isEnabled());
            rename.BtnOK->click();
        });
        dialog.BtnAendern->click();
        EXPECT_EQ(dialog.LBPersonen->item(0)->text(), "Schneider, Rosemarie");
        EXPECT_EQ(dialog.LbWahl->text(), "Schneider, Rosemarie");
        EXPECT_TRUE(dialog.Renamed);
        dialog.BtnAbbruch->click();
    });
    EXPECT_EQ(PersonenDialog()->Execute(persons, "Darsteller", false, -1), -1);
    // Only the second rename is reported. The person is still found under the old key, as the
    // number has not changed.
    EXPECT_EQ(hooks, QStringList({ "PersRenamed " + Ref(1, people["Schneider,Romy"]) }));
    EXPECT_EQ(persons->pool->NameOf(people["Schneider,Romy"], true),
        PersDisplayName("Schneider", "Rosemarie", true));
}

// Karl Müller is to become Eva Müller, who exists under another number. Confirming the message
// keeps the dialog open with OK disabled; answering the second one with Cancel gives up the
// change.
TEST_F(PickDialogsTest, RenamingAPersonToAnotherPersonsNameIsRefused)
{
    DialogAnswers answers;
    answers.Answer(mrOk);
    answers.Answer(mrCancel);
    WhenShown<TDlgPersonenAendern>([](TDlgPersonenAendern &rename) {
        rename.EdtVorname->setText("Eva");
        // Enabled by hand after setText, since a click on a disabled button would do nothing. The
        // refusal disables it again, so the second attempt needs the same step.
        rename.BtnOK->setEnabled(true);
        rename.BtnOK->click();
        EXPECT_TRUE(rename.isVisible());
        EXPECT_FALSE(rename.BtnOK->isEnabled());
        rename.BtnOK->setEnabled(true);
        rename.BtnOK->click();
    });
    QString text;
    EXPECT_FALSE(TDlgPersonenAendern::EditPersonText(persons, people["Müller,Karl"], text, false));
    EXPECT_EQ(answers.Asked().size(), 2);
    EXPECT_EQ(answers.Asked()[0].name, "DlgNameExists");
    EXPECT_EQ(answers.Asked()[0].text, "Der geänderte Name\nEva Müller\nexistiert bereits!");
    EXPECT_EQ(persons->pool->NameOf(people["Müller,Karl"], true), PersDisplayName("Müller", "Karl", true));
    EXPECT_TRUE(hooks.isEmpty());
}

TEST_F(PickDialogsTest, TheRenameDialogGivesTheNameInEitherOrder)
{
    struct Case
    {
        QString first;
        bool lastFirst;
        QString expected;
    };
    // The first two rows leave the name as it is and differ only in the order asked for. The third
    // removes the first name and is stored, so it has to come last; its text is the last name
    // alone, without comma or blank.
    const Case cases[]
        = { { "Hans", true, "Albers, Hans" }, { "Hans", false, "Hans Albers" }, { "", false, "Albers" } };
    for (const Case &c : cases) {
        WhenShown<TDlgPersonenAendern>([&](TDlgPersonenAendern &rename) {
            rename.EdtVorname->setText(c.first);
            rename.BtnOK->setEnabled(true);
            rename.BtnOK->click();
        });
        QString text;
        // Unchanged names write nothing and count as cancelled.
        EXPECT_EQ(TDlgPersonenAendern::EditPersonText(persons, people["Albers,Hans"], text, c.lastFirst),
            !c.first.isEmpty() ? false : true);
        // The text is filled in even when the result is false.
        EXPECT_EQ(text, c.expected);
    }
    // Group 77 has no category, so the call must return by itself; no callback is registered that
    // could close a dialog.
    EXPECT_FALSE(TDlgPersonenAendern::EditPersonRef(MakePoolRef(77, 1)));
}

// "Hilfe" and F1 in the pick dialogs open the page on picking keywords and
// persons in the help window, which stands above the dialog while it is
// open; the dialog stays open. The main window installs F1 for every window.
TEST_F(PickDialogsTest, HelpAndFOneOpenThePickPageAboveTheDialog)
{
    HelpSystem();
    // There is no main window in this test, so F1 is installed here.
    InstallMenuHelp();
    QStringList shown;
    // Writes down the page, whether the help window is visible with this dialog as its parent, and
    // whether the dialog is still open. It then closes the help and waits until the dialog is
    // active again, so that each step starts alike and the next key reaches the dialog. The page
    // is the part behind "::" in the name of the page shown.
    auto note = [&shown](const char *what, QDialog &dialog) {
        HelpWindow *help = HelpWindow::existing();
        shown << QString::fromLatin1(what) + " -> " + HtmlHelpShownPage().section("::", 1)
                + (help && help->isVisible() && help->parentWidget() == &dialog ? " above" : " elsewhere")
                + (dialog.isVisible() ? ", open" : ", closed");
        UnloadHtmlHelp();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    };
    WhenShown<TDlgStichworte>([&](TDlgStichworte &dialog) {
        QTest::mouseClick(dialog.BtnHilfe, Qt::LeftButton);
        note("Stichworte Hilfe", dialog);
        dialog.EdtSuchen->setFocus();
        QTest::keyClick(dialog.EdtSuchen, Qt::Key_F1);
        note("Stichworte F1 im Suchfeld", dialog);
        dialog.LBStichworte->setFocus();
        QTest::keyClick(dialog.LBStichworte, Qt::Key_F1);
        note("Stichworte F1 in der Liste", dialog);
        QTest::mouseClick(dialog.BtnAbbruch, Qt::LeftButton);
    });
    EXPECT_EQ(StichworteDialog()->Execute(genre, -1), -1);
    WhenShown<TDlgPersonen>([&](TDlgPersonen &dialog) {
        dialog.EdtSuchen->setFocus();
        QTest::keyClick(dialog.EdtSuchen, Qt::Key_F1);
        note("Personen F1 im Suchfeld", dialog);
        // No person has this name, so the add button leads to the new-person part, where F1 is
        // tried once more.
        Type(dialog.EdtSuchen, "Neumann");
        QTest::mouseClick(dialog.BtnHinzufuegen, Qt::LeftButton);
        EXPECT_TRUE(dialog.EdtVorname->hasFocus());
        QTest::keyClick(dialog.EdtVorname, Qt::Key_F1);
        note("Personen F1 bei neuer Person", dialog);
        QTest::mouseClick(dialog.BtnNeuVerwerfen, Qt::LeftButton);
        QTest::mouseClick(dialog.BtnAbbruch, Qt::LeftButton);
    });
    EXPECT_EQ(PersonenDialog()->Execute(persons, "Darsteller", false, -1), -1);
    // All steps are compared as one string, so a failure shows at once which of them differ.
    EXPECT_EQ(shown.join(" | ").toStdString(),
        "Stichworte Hilfe -> html/auswahl.html above, open | Stichworte F1 im Suchfeld -> html/auswahl.html "
        "above, open | Stichworte F1 in der Liste -> html/auswahl.html above, open | Personen F1 im Suchfeld "
        "-> html/auswahl.html above, open | Personen F1 bei neuer Person -> html/auswahl.html above, open");
    UnloadHtmlHelp();
}

// F1 with the focus in the help window above the dialog, after the user
// went to another page there, and F1 in the dialog when none of its
// controls holds the focus: both open the dialog's page, as the dialog
// blocks the main window's F1.
TEST_F(PickDialogsTest, FOneWithTheFocusOutsideTheDialogsControlsOpensTheDialogsPage)
{
    HelpSystem();
    InstallMenuHelp();
    QStringList shown;
    WhenShown<TDlgStichworte>([&](TDlgStichworte &dialog) {
        QTest::mouseClick(dialog.BtnHilfe, Qt::LeftButton);
        HelpWindow *help = HelpWindow::existing();
        ASSERT_NE(help, nullptr);
        // Moving to another page first makes the check meaningful: F1 has to bring back the
        // dialog's page instead of leaving the index where it is.
        help->showPage(BuiltInHelpFile(), QStringLiteral("html/index.html"));
        // The offscreen platform activates no window above a modal one by
        // itself.
        QApplication::setActiveWindow(help);
        EXPECT_TRUE(QTest::qWaitForWindowActive(help));
        help->browser()->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), help->browser());
        QTest::keyClick(help->browser(), Qt::Key_F1);
        shown << "Hilfe-Fenster -> " + HtmlHelpShownPage().section("::", 1);
        // Closed before the second half, so the page found there can only come from the second F1.
        UnloadHtmlHelp();

        QApplication::setActiveWindow(&dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // With the focus taken from its control, the key is sent to the dialog itself.
        if (QWidget *focus = QApplication::focusWidget())
            focus->clearFocus();
        EXPECT_EQ(QApplication::focusWidget(), nullptr);
        QTest::keyClick(&dialog, Qt::Key_F1);
        shown << "ohne Fokus -> " + HtmlHelpShownPage().section("::", 1);
        UnloadHtmlHelp();
        QTest::mouseClick(dialog.BtnAbbruch, Qt::LeftButton);
    });
    EXPECT_EQ(StichworteDialog()->Execute(genre, -1), -1);
    EXPECT_EQ(shown.join(" | ").toStdString(),
        "Hilfe-Fenster -> html/auswahl.html | ohne Fokus -> html/auswahl.html");
}

TEST_F(PickDialogsTest, ShowEveryCaptionWhole)
{
    // The title is set by hand, as Execute is not called here.
    StichworteDialog()->setWindowTitle("Stichwort-Auswahl/-Eingabe für Genre");
    ExpectLaidOutWhole(DlgStichworte, "DlgStichworte");
    ExpectLaidOutWhole(PersonenDialog(), "DlgPersonen");
    // The two parts are swapped directly, which shows the new-person layout without running the
    // dialog.
    DlgPersonen->PnSuchen->hide();
    DlgPersonen->PnNeu->show();
    ExpectLaidOutWhole(DlgPersonen, "DlgPersonenNeu");
    ExpectLaidOutWhole(PersonenAendernDialog(), "DlgPersonenAendern");
}

} // namespace

namespace {

// The rename dialog by keyboard alone: Tab and Shift+Tab reach its fields
// and buttons in screen order, each showing its focus; Return in a field
// stores the names typed, Escape leaves them as they were.
TEST_F(PickDialogsTest, TheRenameDialogWorksByKeyboard)
{
    // The focus starts in the last name, and the first Tab leads to the first name. There "Hans"
    // is selected, so typing replaces it with "Hannes".
    WhenShown<TDlgPersonenAendern>([](TDlgPersonenAendern &rename) {
        EXPECT_EQ(QApplication::focusWidget(), rename.EdtNachname);
        QTest::keyClick(rename.EdtNachname, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), rename.EdtVorname);
        rename.EdtVorname->selectAll();
        QTest::keyClicks(rename.EdtVorname, "Hannes");
        const auto expected = tabchain::screenOrder(&rename);
        EXPECT_EQ(
            tabchain::names(expected), QStringList({ "EdtNachname", "EdtVorname", "BtnOK", "BtnVerwerfen" }));
        tabchain::checkBothWays(&rename);
        // Each stop looks otherwise once Tab has brought the focus to it.
        EXPECT_EQ(tabchain::stopsShowingNoFocus(expected), QStringList());
        // The walk through the tab stops has moved the focus, so it is put back into a field
        // before Return is pressed.
        rename.EdtVorname->setFocus(Qt::TabFocusReason);
        QTest::keyClick(rename.EdtVorname, Qt::Key_Return);
    });
    QString text;
    EXPECT_TRUE(TDlgPersonenAendern::EditPersonText(persons, people["Albers,Hans"], text, true));
    EXPECT_EQ(text, "Albers, Hannes");
    // The typed x is dropped by Escape: the call returns false, and the name read back below is
    // still the one stored by Return.
    WhenShown<TDlgPersonenAendern>([](TDlgPersonenAendern &rename) {
        QTest::keyClicks(rename.EdtNachname, "x");
        QTest::keyClick(rename.EdtNachname, Qt::Key_Escape);
    });
    EXPECT_FALSE(TDlgPersonenAendern::EditPersonText(persons, people["Albers,Hans"], text, true));
    const int number = people["Albers,Hans"];
    // TearDown calls FreePickDialogs once more, so it has to bear a second call.
    FreePickDialogs();
    Reopen();
    // Reopen makes the categories anew, so the member is fetched again before its pool is read.
    persons = PersCategoryByNumber(1);
    EXPECT_EQ(persons->pool->NameOf(number, true), PersDisplayName("Albers", "Hannes", true));
}

} // namespace
