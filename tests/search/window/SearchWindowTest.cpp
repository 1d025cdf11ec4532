/*
 * Drives the search window through the main form and checks what a user would see: the hits and
 * their order, the status fields, the filters, the questions asked, and the settings that outlast
 * the window. A test usually starts the program, stores a few recordings, opens a page, types or
 * clicks, and then reads the list views. Answers to message boxes are queued before the click that
 * raises them, and modal dialogs are played by a runner callback that is set beforehand and
 * cleared afterwards. Hooks, runners and database settings are shared beyond a single window, so a
 * test that changes them puts them back.
 */
#include "ShellFixture.h"

#include "DialogSeam.h"
#include "ImageButtonKinds.h"
#include "InstallSearchWindow.h"
#include "LookupCaches.h"
#include "PoolTables.h"
#include "TDlgSucheStw.h"
#include "TFilterBox.h"
#include "TFrmPersonenSuchen.h"
#include "TFrmSuchen.h"
#include "TLookupClass.h"
#include "TPersPool.h"
#include "TSortListView.h"
#include "TStwPool.h"
#include "TSzeneInfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// The search window comes and goes while the main form stays. A pointer from FrmSuchen() holds
// only until the view is freed, after which it has to be fetched again.
class SearchWindowTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        InstallSearchWindow();
    }

    // Switches the main form to the search view and returns the window found there, or null if
    // there is none. A page of -1 names no page, so the window opens on the one it stored last.
    TFrmSuchen *OpenSearch(int page)
    {
        form->ShowViewNumber(ViewSuchen, page);
        return FrmSuchen();
    }

    // Reads the titles from top to bottom, so one comparison checks both which hits are listed and
    // their order. The cast checks nothing at run time: the list passed in must hold recordings.
    static QStringList Titles(TSortListView *list)
    {
        QStringList titles;
        for (int i = 0; i < list->GetItemCount(); ++i)
            titles.append(static_cast<TAufnInfo *>(list->GetItem(i))->Titel);
        return titles;
    }
};

TEST_F(SearchWindowTest, TheShownRowsCounterFollowsTheListsHeight)
{
    start();
    TMediumInfo *m = Cassette(1);
    // Sixty rows are more than fit into the window at its first height. If all of them fitted, a
    // taller window could not raise the visible end. The recordings lie end to end, each 60 long:
    // "Film 02" starts at 120.
    for (int i = 0; i < 60; ++i)
        Recording(m, QStringLiteral("Film %1").arg(i, 2, 10, QLatin1Char('0')), i * 60, 60);
    form->resize(900, 640);
    form->show();
    TFrmSuchen *w = OpenSearch(PageTitel);
    ASSERT_NE(w, nullptr);
    QTest::keyClicks(w->Titel.Term1.Edit, QStringLiteral("film"));
    QTest::keyClick(w->Titel.Term1.Edit, Qt::Key_Return);
    ASSERT_EQ(w->LVTitel->GetItemCount(), 60);
    // Asks the list anew at each call, so the same lambda gives the expected text before and after
    // the resize.
    const auto shown = [w] { return QStringLiteral("1 - %1").arg(w->LVTitel->GetVisibleEnd()); };
    EXPECT_EQ(w->SBStatus[3]->text(), shown());
    const int before = w->LVTitel->GetVisibleEnd();
    // A taller window shows more rows, and the counter says so.
    form->resize(900, 900);
    // The new height reaches the list through events. Without handling them first, the list could
    // still report its old visible end.
    QCoreApplication::processEvents();
    EXPECT_GT(w->LVTitel->GetVisibleEnd(), before);
    EXPECT_EQ(w->SBStatus[3]->text(), shown());
}

TEST_F(SearchWindowTest, TypedTermAndEnterListTheHitsWithoutFreeAreas)
{
    start();
    TMediumInfo *m = Cassette(1);
    // The article does not count as part of the title: this recording's Titel is "Boot", which is
    // why the expected lists below say so.
    Recording(m, QStringLiteral("Das Boot"), 0, 3600);
    Recording(m, QStringLiteral("Bootsrennen"), 3600, 1800);
    Recording(m, QStringLiteral("Tagesschau"), 5400, 900);
    // A fourth entry on the cassette that is no recording. The last search of this test has no
    // term to keep it out and still has to list 3 hits, not 4.
    Area(m, 6300, 900);
    TFrmSuchen *w = OpenSearch(PageTitel);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ActivePage(), PageTitel);
    // Lower case on purpose, and only a part of "Bootsrennen": the plain search ignores case and
    // finds the term inside longer words.
    QTest::keyClicks(w->Titel.Term1.Edit, QStringLiteral("boot"));
    QTest::keyClick(w->Titel.Term1.Edit, Qt::Key_Return);
    // In title order, the article first.
    EXPECT_EQ(Titles(w->LVTitel), QStringList({ "Bootsrennen", "Boot" }));
    EXPECT_EQ(w->SBStatus[1]->text(), QStringLiteral("2"));
    EXPECT_EQ(w->SBStatus[0]->text(), QStringLiteral("Gefunden:"));
    // Whole word and "Anfang".
    w->Titel.Term1.Ganz->setChecked(true);
    // The term is still in its field from the first search. As a whole word "boot" no longer
    // matches "Bootsrennen", so one hit is left.
    QTest::mouseClick(w->BtnSuchen, Qt::LeftButton);
    EXPECT_EQ(Titles(w->LVTitel), QStringList({ "Boot" }));
    // The kept search highlights the title field.
    EXPECT_TRUE(VarSetContains(107, w->SuchInfos[0].Suche1.Felder));
    // The term is kept as it was typed, not as it is spelled in the hits.
    EXPECT_EQ(w->SuchInfos[0].Suche1.Begriff, QStringLiteral("boot"));
    // Reset empties terms and list.
    QTest::mouseClick(w->BtnReset, Qt::LeftButton);
    EXPECT_TRUE(w->Titel.Term1.Edit->text().isEmpty());
    EXPECT_EQ(w->LVTitel->GetItemCount(), 0);
    // An empty search lists every recording that passes the filters.
    QTest::mouseClick(w->BtnSuchen, Qt::LeftButton);
    EXPECT_EQ(w->LVTitel->GetItemCount(), 3);
}

TEST_F(SearchWindowTest, NegatedOrAsksFirstAndNoCancels)
{
    start();
    TMediumInfo *m = Cassette(1);
    Recording(m, QStringLiteral("Das Boot"), 0, 3600);
    TFrmSuchen *w = OpenSearch(PageTitel);
    w->Titel.Term1.Edit->setText(QStringLiteral("boot"));
    w->Titel.Term1.Nicht->setChecked(true);
    w->Titel.Oder->setChecked(true);
    DialogAnswers answers;
    // Has to be queued before the click, because the question is asked and answered while the
    // click is still being handled.
    answers.Answer(mrNo);
    QTest::mouseClick(w->BtnSuchen, Qt::LeftButton);
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Last().name, QStringLiteral("DlgOderNicht"));
    // The question quotes the search as entered: the ticked "not" before the first term, and the
    // empty second term as a pair of quotes.
    EXPECT_EQ(answers.Last().text,
        QStringLiteral(
            "Die Suche nach \nNICHT \"boot\" ODER \"\"\nwird in den meisten Fällen fast alle Aufnahmen "
            "finden!\n\nBei Verwendung von \"NICHT\" sollten\ndie Begriffe mit \"UND\" verknüpft "
            "werden.\n\nSoll die Suche dennoch durchgeführt werden?"));
    EXPECT_EQ(w->LVTitel->GetItemCount(), 0);
}

TEST_F(SearchWindowTest, AnEmptyFilterSelectionShowsMsgAllFiltered)
{
    start();
    TMediumInfo *m = Cassette(1);
    Recording(m, QStringLiteral("Das Boot"), 0, 3600);
    TFrmSuchen *w = OpenSearch(PageTitel);
    // With no category selected, no recording can pass the filter. The window explains this in a
    // message instead of just showing an empty list.
    w->FilterBoxes[FltKategorien]->SelectAll(false);
    DialogAnswers answers;
    answers.Answer(mrOk);
    QTest::mouseClick(w->BtnSuchen, Qt::LeftButton);
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Last().name, QStringLiteral("MsgAllFiltered"));
    EXPECT_EQ(answers.Last().title, QStringLiteral("Hinweis!"));
    EXPECT_TRUE(
        answers.Last().text.startsWith(QStringLiteral("Die aktuelle Auswahl und die Einstellungen bei den")));
    EXPECT_EQ(w->LVTitel->GetItemCount(), 0);
}

TEST_F(SearchWindowTest, EveryTabOfTheSearchMenuOpensItsPage)
{
    start();
    Recording(Cassette(1), QStringLiteral("Das Boot"), 0, 3600);
    const std::pair<const char *, int> entries[] = { { "AcSuchTitel", PageTitel },
        { "AcSuchStichworte", PageStichworte }, { "AcSuchPersonen", PagePersonen },
        { "AcSuchInhalt", PageInhalt }, { "AcSuchExtra", PageExtra }, { "AcSuchSzenen", PageSzenen },
        { "AcSuchMusik", PageMusik }, { "AcSuchFilter", PageFilter } };
    for (const auto &[name, page] : entries) {
        SCOPED_TRACE(name);
        QAction *action = form->Action(QString::fromLatin1(name));
        // Triggering a disabled action does nothing, so the window would stay on the page before
        // and the checks below would blame the wrong thing.
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        ASSERT_NE(FrmSuchen(), nullptr);
        EXPECT_EQ(FrmSuchen()->ActivePage(), page);
        // With nothing entered yet, the search button is off on the filter, extra and person pages
        // and on for the other five.
        EXPECT_EQ(FrmSuchen()->BtnSuchen->isEnabled(),
            page != PageFilter && page != PageExtra && page != PagePersonen);
    }
}

// The filter row under every tab fits a main window of its first size (900
// pixels wide) with each caption whole and the dates readable: the date
// fields were squeezed to a few pixels. (The tests' screen is narrower than
// that window, so the row's own need is measured against it.)
TEST_F(SearchWindowTest, TheFilterRowFitsASmallMainWindow)
{
    start();
    form->resize(900, 640);
    for (int page :
        { PageTitel, PageStichworte, PagePersonen, PageInhalt, PageExtra, PageSzenen, PageMusik }) {
        SCOPED_TRACE(page);
        TFrmSuchen *search = OpenSearch(page);
        ASSERT_NE(search, nullptr);
        form->show();
        QCoreApplication::processEvents();
        // The width taken by everything beside the filter row. If the form were 900 wide and the
        // row 860, this would be 40, and the row might then need at most 860.
        const int around = form->width() - search->PnFilter->width();
        EXPECT_LE(search->PnFilter->minimumSizeHint().width() + around, 900);
        // Each date field has to hold a full ten-character date in its own font, with 8 pixels to
        // spare.
        for (QLineEdit *date : { search->EdtVonDatum, search->EdtBisDatum })
            EXPECT_GE(
                date->minimumWidth(), date->fontMetrics().horizontalAdvance(QStringLiteral("31.12.2000")) + 8)
                << date->objectName().toStdString();
        // Hidden again so that the show() for the next page is a real one and lays the window out
        // with that page in front.
        form->hide();
    }
}

TEST_F(SearchWindowTest, DeletingARecordingElsewhereTakesItOutOfEveryList)
{
    start();
    TMediumInfo *m = Cassette(1);
    TAufnInfo *boot = Recording(m, QStringLiteral("Das Boot"), 0, 3600);
    Recording(m, QStringLiteral("Tagesschau"), 3600, 900);
    TSzeneInfo *scene = NewSzeneInfo(boot);
    scene->Beschreibung = QStringLiteral("Tauchfahrt");
    AddSzeneInfo(scene);
    // Saved before the list is cleared, or the scene would be lost. The search below then has to
    // find it in what was stored, not in a list left in memory.
    SaveSzenenList();
    ClearSzenenList();
    TFrmSuchen *w = OpenSearch(PageSzenen);
    QTest::mouseClick(w->BtnSuchen, Qt::LeftButton);
    ASSERT_EQ(w->LVSzenen->GetItemCount(), 1);
    // Changes the tab inside the same window, so the scene hits stay listed while the title list
    // is filled. The deletion then has two lists to clean up.
    w->Register->setCurrentWidget(w->LVTitel->parentWidget());
    QTest::mouseClick(w->BtnSuchen, Qt::LeftButton);
    ASSERT_EQ(w->LVTitel->GetItemCount(), 2);
    DialogAnswers answers;
    answers.Answer(mrYes);
    // The deletion runs through the main form, not the search window. The scene hit has to go as
    // well, since its recording is gone.
    EXPECT_TRUE(form->AskDeleteRecording(boot));
    EXPECT_EQ(Titles(w->LVTitel), QStringList({ "Tagesschau" }));
    EXPECT_EQ(w->LVSzenen->GetItemCount(), 0);
}

// A click on a column sorts the hits by keys made once per hit; the order
// is the one the comparison gives, in every column and both directions,
// over umlauts, "ß", case, articles, digits and equal titles.
TEST_F(SearchWindowTest, HitsSortedByKeysKeepTheOrderOfTheComparison)
{
    start();
    TMediumInfo *first = Cassette(3);
    TMediumInfo *second = Cassette(1);
    const QString titles[] = { QStringLiteral("Die Ärzte live"), QStringLiteral("Arzte live"),
        QStringLiteral("Straße der Sehnsucht"), QStringLiteral("STRASSE der Sehnsucht"),
        QStringLiteral("Strasse der Sehnsucht"), QStringLiteral("Tatort: Folge 12"),
        QStringLiteral("Tatort: Folge 2"), QStringLiteral("Der Name der Rose"),
        QStringLiteral("Name der Rose, Der"), QStringLiteral("das boot"), QStringLiteral("Das Boot"),
        QStringLiteral("Zapping") };
    int n = 0;
    for (const QString &title : titles) {
        // The values repeat in different rhythms, so columns contain ties as well as differences.
        // For n = 5: the first cassette, start 3000, length 360, generation 2 and no date.
        TAufnInfo *r = Recording(n % 2 ? first : second, title, 600.0 * n, 300 + 60 * (n % 4));
        r->Generation = n % 3;
        r->VonDatum = n % 5 ? MakePartialDate(1990 + n % 3, n % 12 + 1, 0) : 0;
        ++n;
    }
    TFrmSuchen *w = OpenSearch(PageTitel);
    QTest::mouseClick(w->BtnSuchen, Qt::LeftButton);
    TSortListView *list = w->LVTitel;
    ASSERT_EQ(list->GetItemCount(), n);
    // A copy, because the list's own callback is taken away and put back for every column and
    // direction.
    const auto keys = list->OnGetSortKey;
    ASSERT_TRUE(keys);
    // Collects the items themselves rather than their texts, so two hits with the same title in
    // swapped places still count as a different order.
    auto order = [&] {
        std::vector<const void *> items;
        for (int i = 0; i < list->GetItemCount(); ++i)
            items.push_back(list->GetItem(i));
        return items;
    };
    int keyed = 0;
    for (int column = 0; column < list->Columns().Count(); ++column) {
        for (const bool descending : { false, true }) {
            list->SortColumn = column;
            list->SortDescending = descending;
            list->OnGetSortKey = keys;
            list->Resort();
            const auto byKeys = order();
            std::string key;
            // Counts the columns that do give a key. A column can count twice, once for each
            // direction, so passing 10 takes at least six such columns.
            keyed += keys(list, list->GetItem(0), key);
            // Without the callback the list sorts by its comparison, which supplies the order the
            // keys are measured against.
            list->OnGetSortKey = nullptr;
            list->Resort();
            EXPECT_EQ(byKeys, order())
                << "column " << list->Columns()[column]->Tag << (descending ? " down" : " up");
            list->OnGetSortKey = keys;
        }
    }
    EXPECT_GT(keyed, 10) << "most columns sort by keys";
}

// A search lists every hit once, in the column and direction the user
// chose by the header (equal generations by title), and asks each hit's
// key once: a hundred thousand hits are sorted a single time.
TEST_F(SearchWindowTest, ASearchListsItsHitsOnceInTheChosenOrder)
{
    start();
    TMediumInfo *m = Cassette(1);
    // Stored in neither title nor generation order, so the expected lists cannot come about by
    // leaving the hits as they were entered.
    const std::pair<const char *, int> recordings[] = { { "Zapping", 2 }, { "Boot", 0 }, { "Tatort", 1 },
        { "Anfang", 2 }, { "Mond", 0 }, { "Alpen", 1 }, { "Krimi", 1 } };
    int n = 0;
    // Also counts the recordings: n is 7 after the loop, the number of keys one search may ask
    // for.
    for (const auto &[title, generation] : recordings)
        Recording(m, QString::fromUtf8(title), 600.0 * n++, 300)->Generation = generation;
    TFrmSuchen *w = OpenSearch(PageTitel);
    ASSERT_NE(w, nullptr);
    TSortListView *list = w->LVTitel;
    // Found by its tag, because a column's tag is not its position: in this list the column at
    // position 24 has the tag 118.
    const int column = list->ColumnIndexByTag(117);
    ASSERT_GE(column, 0);
    const TSLVHeaderSection *section = list->Columns()[column];
    // The middle of the section as now scrolled. A section starting at 500 and 80 wide, with the
    // header scrolled by 100, is clicked at 440.
    const QPoint onHeader(
        section->Left() + section->Width() / 2 - list->Header()->Offset(), list->Header()->height() / 2);
    const auto keys = list->OnGetSortKey;
    int keysAsked = 0;
    // Counts each request and passes it on to the real callback. It refers to local variables of
    // this test, so the original is put back at the end.
    list->OnGetSortKey = [&](TSortListView *lv, void *item, std::string &key) {
        ++keysAsked;
        return keys(lv, item, key);
    };
    struct Case
    {
        // Header clicks made before the search, on top of those of the case before.
        int clicks;
        bool descending;
        QStringList titles;
    };
    // The order of the cases matters, because the sort state carries over: the first click sorts
    // upwards, the next one turns it round. Downwards the whole list is reversed, titles within a
    // generation included.
    const Case cases[] = {
        { 1, false, { "Boot", "Mond", "Alpen", "Krimi", "Tatort", "Anfang", "Zapping" } },
        { 1, true, { "Zapping", "Anfang", "Tatort", "Krimi", "Alpen", "Mond", "Boot" } },
    };
    for (const Case &c : cases) {
        for (int i = 0; i < c.clicks; ++i)
            QTest::mouseClick(list->Header(), Qt::LeftButton, {}, onHeader);
        ASSERT_EQ(list->SortColumn, column);
        ASSERT_EQ(list->SortDescending, c.descending);
        // Set back after the header clicks, which may sort the rows already listed and ask for
        // keys of their own. Only the search is counted: 7 requests, where sorting twice would
        // make 14.
        keysAsked = 0;
        QTest::mouseClick(w->BtnSuchen, Qt::LeftButton);
        EXPECT_EQ(Titles(list), c.titles) << (c.descending ? "down" : "up");
        EXPECT_EQ(keysAsked, n) << (c.descending ? "down" : "up");
    }
    list->OnGetSortKey = keys;
}

TEST_F(SearchWindowTest, AColumnHiddenAndShownAgainGetsItsWidthBack)
{
    start();
    TFrmSuchen *w = OpenSearch(PageTitel);
    QMenu *menu = w->LVTitel->HeaderMenu;
    ASSERT_NE(menu, nullptr);
    // Sent by hand in place of opening the menu, so that whatever is tied to the signal runs
    // without a popup on the screen.
    emit menu->aboutToShow();
    // The menu's entries stand in the order of the columns: entry 1 belongs to column 1, entry 10
    // to column 10.
    QAction *kategorie = menu->actions().at(1);
    EXPECT_EQ(kategorie->text(), QStringLiteral("Kategorie"));
    TSLVHeaderSection *section = w->LVTitel->Columns()[1];
    section->SetWidth(77);
    kategorie->trigger();
    // A hidden column is one of width 0, so its former width has to be remembered elsewhere for
    // the second trigger to restore 77.
    EXPECT_EQ(section->Width(), 0);
    kategorie->trigger();
    EXPECT_EQ(section->Width(), 77);
    // A column hidden by design gets 30 pixels.
    QAction *datum = menu->actions().at(10);
    // The "Datum" action was fetched before this signal and is used after it, so the menu has to
    // keep its action objects when it opens again.
    emit menu->aboutToShow();
    EXPECT_EQ(datum->text(), QStringLiteral("Datum"));
    EXPECT_FALSE(datum->isChecked());
    datum->trigger();
    EXPECT_EQ(w->LVTitel->Columns()[10]->Width(), 30);
    // The extra texts are the fields 118 to 121, and their captions follow the options.
    EXPECT_EQ(w->LVTitel->Columns()[24]->Tag, 118);
    DatabaseSettings.ExtraCaption[0] = QStringLiteral("Regisseur");
    // Changing the setting alone does not rename the column; the open views take the new caption
    // over here.
    form->ApplyOptionsToViews();
    EXPECT_EQ(w->LVTitel->Columns()[24]->Caption(), QStringLiteral("Regisseur"));
    // Entering the extra tab renames no column.
    w->Register->setCurrentWidget(w->LVExtra->parentWidget());
    EXPECT_EQ(w->LVExtra->Columns()[6]->Caption(), QStringLiteral("M-Art"));
    EXPECT_EQ(w->LVExtra->Columns()[7]->Caption(), QStringLiteral("Standort"));
    // The settings outlast this window, so the changed caption must not be left to later tests.
    DatabaseSettings.ExtraCaption[0] = QStringLiteral("Extra A");
}

TEST_F(SearchWindowTest, FreedSixtySecondsAfterHidingWithItsSettingsBack)
{
    start();
    TFrmSuchen *w = OpenSearch(PageInhalt);
    // Three kinds of setting are changed, to be looked for in the new window: a column width, a
    // deselected filter entry and a ticked filter choice.
    w->LVTitel->Columns()[0]->SetWidth(222);
    w->FilterBoxes[FltKategorien]->SetSelected(0, false);
    w->FilterChoice[FltKategorien]->setChecked(true);
    // Going to another view only hides the window and starts the timer that will free it.
    form->ShowViewNumber(ViewMedienVerw, -1);
    ASSERT_TRUE(w->Timer1->isActive());
    EXPECT_EQ(w->Timer1->interval(), 60000);
    // Fires the timer at once instead of waiting the 60000 milliseconds. The window is gone
    // afterwards, so w must not be used from here on.
    QMetaObject::invokeMethod(w->Timer1, "timeout");
    EXPECT_EQ(FrmSuchen(), nullptr);
    // What was stored is in the database's settings file as written.
    DatabaseIni->UpdateFile();
    // A second reader of the same file sees only what was really written, not what the first one
    // holds in memory. That is why UpdateFile() comes before it.
    TMyMemIniFile fresh(DatabaseIni->FileName());
    EXPECT_EQ(fresh.ReadInteger(QStringLiteral("FrmSuchen"), QStringLiteral("Register"), 0), PageInhalt);
    TSet40 choice;
    EXPECT_TRUE(fresh.ReadSet(QStringLiteral("FrmSuchen"), QStringLiteral("InFilter"), choice));
    EXPECT_TRUE(choice.Contains(FltKategorien));
    TFrmSuchen *again = OpenSearch(-1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->ActivePage(), PageInhalt);
    EXPECT_EQ(again->LVTitel->Columns()[0]->Width(), 222);
    EXPECT_FALSE(again->FilterBoxes[FltKategorien]->IsSelected(0));
    EXPECT_TRUE(again->FilterChoice[FltKategorien]->isChecked());
}

TEST_F(SearchWindowTest, KeywordSetsWithTheExtendedSearch)
{
    start();
    TMediumInfo *m = Cassette(1);
    TAufnInfo *boot = Recording(m, QStringLiteral("Das Boot"), 0, 3600);
    TAufnInfo *tages = Recording(m, QStringLiteral("Tagesschau"), 3600, 900);
    TStwInfo *themen = AddStwCategory(QStringLiteral("Themen"));
    const int krieg = themen->pool->FindOrAdd(QStringLiteral("Krieg"));
    const int nachrichten = themen->pool->FindOrAdd(QStringLiteral("Nachrichten"));
    // One keyword for each recording, so every search below tells the two apart.
    AddStwToRecording(themen, krieg, boot->LfdNr);
    AddStwToRecording(themen, nachrichten, tages->LfdNr);
    TFrmSuchen *w = OpenSearch(PageStichworte);
    // Empty search: every recording with a keyword of the chosen groups.
    QTest::mouseClick(w->BtnSuchen, Qt::LeftButton);
    EXPECT_EQ(w->LVStw->GetItemCount(), 2);
    // Plays the user in the extended search: fills in the term and accepts. It has to be set
    // before SetExtended(), which opens the dialog. The capitals show that case does not matter
    // here.
    SetSucheStwRunner([](TDlgSucheStw &dialog) {
        dialog.EdtSuch->setText(QStringLiteral("KRIEG"));
        return int(QDialog::Accepted);
    });
    w->SetExtended(w->Stw1);
    SetSucheStwRunner({});
    ASSERT_EQ(w->Stw1.List->count(), 1);
    EXPECT_EQ(w->Stw1.List->item(0)->text(), QStringLiteral("Krieg"));
    // A result of -1 means not found: a keyword taken into the set is no longer offered in the
    // chooser.
    EXPECT_EQ(w->Stw1.Chooser->findText(QStringLiteral("Krieg")), -1);
    QTest::mouseClick(w->BtnSuchen, Qt::LeftButton);
    EXPECT_EQ(Titles(w->LVStw), QStringList({ "Boot" }));
    // The set stays as it is and is only negated, so the hits change from the recording with
    // "Krieg" to the one without it.
    w->Stw1.Nicht->setChecked(true);
    QTest::mouseClick(w->BtnSuchen, Qt::LeftButton);
    EXPECT_EQ(Titles(w->LVStw), QStringList({ "Tagesschau" }));
}

TEST_F(SearchWindowTest, PersonSearchFindsAndMergesThreeIntoOne)
{
    start();
    TMediumInfo *m = Cassette(1);
    TAufnInfo *boot = Recording(m, QStringLiteral("Das Boot"), 0, 3600);
    TPersInfo *group = DefaultPersCategory();
    ASSERT_TRUE(group && group->pool);
    const int regie = PersFktsLookup->Add(QStringLiteral("Regie"))->LfdNr;
    // Four spellings of one name, all of which the search for similar names has to find when it
    // starts from "Meier".
    const int kept = group->pool->FindOrAdd(QStringLiteral("Hans"), QStringLiteral("Meier"));
    const int a = group->pool->FindOrAdd(QStringLiteral("Hans"), QStringLiteral("Mayer"));
    const int b = group->pool->FindOrAdd(QStringLiteral("Hans"), QStringLiteral("Maier"));
    const int c = group->pool->FindOrAdd(QStringLiteral("Hans"), QStringLiteral("Meyer"));
    // All four get the same function on the same recording, so after the merge their links would
    // be four times the same one.
    for (int person : { kept, a, b, c })
        AddPersToRecording(group, person, boot->LfdNr, regie);
    EXPECT_EQ(group->links->UseCount(kept), 1);
    TFrmPersonenSuchen window;
    // Runs inside Execute() in place of the user, and its return value decides whether Execute()
    // reports a choice.
    TFrmPersonenSuchen::SetRunner([&](TFrmPersonenSuchen &w) {
        EXPECT_EQ(w.LVErgebnis->count(), 4);
        for (int i = 0; i < w.LVErgebnis->count(); ++i) {
            QListWidgetItem *item = w.LVErgebnis->item(i);
            // Each row carries its person's number in the pool. Flag 2 marks the person to keep,
            // flag 1 those to be merged into it; the merge button needs these flags.
            w.SetFlag(item, item->data(Qt::UserRole).toInt() == kept ? 2 : 1);
        }
        EXPECT_TRUE(w.BtnZusammenfuehren->isEnabled());
        DialogAnswers answers;
        answers.Answer(mrYes);
        QTest::mouseClick(w.BtnZusammenfuehren, Qt::LeftButton);
        EXPECT_EQ(answers.Last().name, QStringLiteral("DlgZusammenfuehren"));
        EXPECT_TRUE(answers.Last().text.startsWith(QStringLiteral("Sollen die Personen \n")));
        EXPECT_EQ(w.LVErgebnis->count(), 1);
        EXPECT_EQ(TFrmPersonenSuchen::Flag(w.LVErgebnis->item(0)), 0);
        // The row chosen here is what Execute() hands back through the reference.
        w.LVErgebnis->setCurrentRow(0);
        return int(QDialog::Accepted);
    });
    // Without the organizing window the merge still tells the link hook
    // (and through the model the views of the recording).
    int told = 0;
    // Called with the person the links now lead to. Three persons with one link each are merged,
    // so three calls are expected, each naming the kept one.
    PersLinkHook = [&](TPoolRef to) {
        EXPECT_EQ(PoolRefEntry(to), kept);
        ++told;
    };
    TPoolRef ref = MakePoolRef(group->number, kept);
    EXPECT_TRUE(window.Execute(ref, 3)); // similar names
    TFrmPersonenSuchen::SetRunner({});
    // The hook refers to local variables of this test, so it must not stay set once they are gone.
    PersLinkHook = nullptr;
    EXPECT_EQ(told, 3);
    EXPECT_EQ(PoolRefEntry(ref), kept);
    // One link left on the recording, none on the merged persons.
    EXPECT_EQ(group->links->UseCount(kept), 1);
    for (int merged : { a, b, c })
        EXPECT_EQ(group->links->UseCount(merged), 0);
}

// The activation of the filters is the user's: untick "Filter aktivieren"
// of every filter, then "Zurücksetzen" on each search tab (the reset names
// no filter), and the "Filter" tab still shows every filter off, also after
// the window was away.
TEST_F(SearchWindowTest, ResettingATabLeavesTheFiltersActivationAlone)
{
    start();
    TMediumInfo *m = Cassette(1);
    Recording(m, QStringLiteral("Das Boot"), 0, 3600);
    form->resize(1024, 740);
    form->show();
    TFrmSuchen *w = OpenSearch(PageFilter);
    ASSERT_NE(w, nullptr);
    // Takes w by reference because w is set to a new window further down. A copy would go on
    // asking the first window after it was freed.
    const auto ticked = [&w] {
        QList<int> on;
        // The filters are numbered from 1, so entry 0 is not read.
        for (int n = 1; n <= BoxFilterCount; ++n)
            if (w->FilterActivation[size_t(n)]->isChecked())
                on.append(n);
        return on;
    };
    ASSERT_EQ(ticked(), (QList<int> { FltKategorien, 3, 4 }));
    // The list is made once, before the first click, so unticking the boxes does not change what
    // the loop runs over.
    for (int n : ticked()) {
        // On its box: a wide check box takes no click beyond its text.
        QCheckBox *box = w->FilterActivation[size_t(n)];
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
    }
    ASSERT_EQ(ticked(), QList<int>());
    // Uses the page numbers as tab indexes and counts through them, which relies on the filter
    // page coming after all the search pages.
    for (int page = PageTitel; page < PageFilter; ++page) {
        SCOPED_TRACE(page);
        w->Register->setCurrentIndex(page);
        QCoreApplication::processEvents();
        // A page whose reset button is off has nothing to click and is passed over.
        if (!w->BtnReset->isEnabled())
            continue;
        QTest::mouseClick(w->BtnReset, Qt::LeftButton);
        w->Register->setCurrentIndex(PageFilter);
        QCoreApplication::processEvents();
        EXPECT_EQ(ticked(), QList<int>());
    }
    // Here the window is only hidden: its timer has not run out, so the reset works on the same
    // window brought back.
    form->ShowViewNumber(ViewMedienVerw, -1);
    w = OpenSearch(PagePersonen);
    QTest::mouseClick(w->BtnReset, Qt::LeftButton);
    w->Register->setCurrentIndex(PageFilter);
    EXPECT_EQ(ticked(), QList<int>());
    // Built anew after a minute away.
    form->ShowViewNumber(ViewMedienVerw, -1);
    // Frees the view directly rather than through the timer, so the next OpenSearch() has to build
    // a window from the stored settings.
    form->FreeView(ViewSuchen);
    // Objects marked for later deletion are normally removed by the running event loop. None is
    // running here, so the deletions are carried out by hand before the new window is built.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = OpenSearch(PagePersonen);
    QTest::mouseClick(w->BtnReset, Qt::LeftButton);
    w->Register->setCurrentIndex(PageFilter);
    EXPECT_EQ(ticked(), QList<int>());
    // And after the program ended on another view and started again.
    form->ShowViewNumber(ViewMedienVerw, -1);
    // The database is closed while the form still exists. After that the form is destroyed and
    // start() makes a new one, so the ticks can only come from what was stored.
    form->CloseDatabase(true);
    form.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    start();
    w = OpenSearch(PagePersonen);
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->BtnReset, Qt::LeftButton);
    w->Register->setCurrentIndex(PageFilter);
    EXPECT_EQ(ticked(), QList<int>());
}

} // namespace
