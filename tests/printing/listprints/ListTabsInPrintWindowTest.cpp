/*
 * Drives the contents, multi-line and single-line tabs of the print window through their widgets
 * and checks what is stored, laid out and printed. Each test calls start() first, then gets the
 * window from Open() and looks up the pages inside it. To test storing, the database is closed and
 * the form destroyed before a second start(), so what the new window shows must come from the
 * stored settings. The print tests send the output to a PDF and read its text back. The form,
 * DatabaseIni and the installed font dialog runner are shared state that outlasts a single helper
 * call.
 */
#include "ListPrintWindowFixture.h"

#include "ChooseFont.h"
#include "NumEdit.h"
#include "PageSelection.h"
#include "TFieldTreeView.h"
#include "TFilterBox.h"
#include "TIntInput.h"
#include "TListFilterGroup.h"
#include "TListFontPanel.h"
#include "TMyCheckBox.h"
#include "TMyMemIniFile.h"
#include "TQDLKassVonBis.h"
#include "TSEListen.h"
#include "TSInhalt.h"
#include "TSMListen.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

// Adds to the fixture the steps a user takes on the list tabs: clicking a tab, answering a font
// dialog, choosing a combo box entry and restarting the program. The helpers are static where they
// need nothing but the window or widget passed in; Reopen() replaces the fixture's form and so is
// not.
class ListTabsInPrintWindowTest : public ListPrintWindowFixture
{
protected:
    void TearDown() override
    {
        // The runner is not part of the fixture object, so an answer left installed would still be
        // there for the next test.
        SetFontDialogRunner({});
        ListPrintWindowFixture::TearDown();
    }

    // Clicks the tab with the caption, as a user would.
    static void ClickTab(TFrmDrucken *w, const QString &caption)
    {
        QTabBar *bar = w->Register->tabBar();
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == caption) {
                // A real mouse event at the middle of the tab's rectangle takes the same path as a
                // user's click, which setting the current index would bypass. The tab bar has to
                // be laid out for the rectangle to be meaningful.
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
                return;
            }
        // ADD_FAILURE does not stop the test. The caller carries on with the old tab still shown,
        // which is why some callers assert ActiveTab() afterwards.
        ADD_FAILURE() << "no tab " << caption.toStdString();
    }

    // The next font dialog answers OK with this size.
    static void NextFont(int size)
    {
        // The runner stays installed until the next call replaces it, so a later dialog gets the
        // same size again. It runs after this function has returned, hence the capture of size by
        // value. It starts from the dialog's current font and changes just the point size; the
        // returned 1 is QDialog::Accepted.
        SetFontDialogRunner([size](QFontDialog &dialog) {
            QFont font = dialog.currentFont();
            font.setPointSize(size);
            dialog.setCurrentFont(font);
            return 1;
        });
    }

    // Chooses an entry by its exact text, so a test does not depend on the order of the entries. A
    // missing text gives -1, which would clear the selection; the assertion stops that, but it
    // leaves only this helper and not the calling test.
    static void Select(QComboBox *box, const QString &text)
    {
        const int at = box->findText(text);
        ASSERT_GE(at, 0) << text.toStdString();
        box->setCurrentIndex(at);
    }

    // The database closed, the program ended and started again.
    TFrmDrucken *Reopen(int tab)
    {
        // The order matters: the database is closed while its form still exists, then the form
        // goes, and only then does start() build a new one. Window and page pointers taken before
        // this call belong to the old run, so callers must use the returned window and look the
        // page up again.
        form->CloseDatabase(false);
        form.reset();
        start();
        return Open(tab);
    }

    // Searches the whole widget tree below the window and gives null if there is no such page.
    // Tests that use several pages assert on the result before using it.
    template<class Page> static Page *PageOf(TFrmDrucken *w) { return w->findChild<Page *>(); }
};

// One row of the reopening test. The two functions run on different windows, before and after the
// restart, so neither may hand a widget pointer to the other; both look their page up from the
// window they are given.
struct StoredCase
{
    const char *name;
    int tab;
    std::function<void(TFrmDrucken *)> change;
    std::function<void(TFrmDrucken *)> check;
};

// What a user sets on a list tab is there again after the database was
// closed and the program started anew.
TEST_F(ListTabsInPrintWindowTest, EveryTabKeepsItsSettingsOverAReopening)
{
    using W = TFrmDrucken *;
    // The changes move values away from what an untouched form shows, so a check cannot pass
    // merely because the new window came up with its defaults. Some untouched controls are checked
    // too, to show that storing one value does not disturb its neighbours.
    const StoredCase cases[] = {
        { "contents", TFrmDrucken::TabInhalt,
            [](W w) {
                TSInhalt *p = PageOf<TSInhalt>(w);
                // Without stored values: the frame on, two keywords.
                EXPECT_TRUE(p->CBTitelRahmen->isChecked());
                EXPECT_EQ(p->NUDInhStw->value(), 2);
                EXPECT_EQ(p->Fonts.NumberFont.Size, 14);
                // click() toggles, so the result depends on the state before it. The title frame
                // starts checked, as expected above, and one click turns it off; the other two
                // boxes end up on.
                p->CBNeueSeite->click();
                p->CBLeereAngaben->click();
                p->CBTitelRahmen->click();
                p->NUDInhStw->setValue(5);
                p->NUDInhPers->setValue(7);
                p->RBInhPersAlle->click();
                p->FIInhRandLinks->setValue(12.5);
                p->FIInhRandRechts->setValue(7.3);
                NextFont(20);
                p->BtnInhKassNr->click();
                // The runner must be replaced between the two clicks, otherwise the comment font
                // would get 20 as well.
                NextFont(9);
                p->BtnKommentar->click();
            },
            [](W w) {
                TSInhalt *p = PageOf<TSInhalt>(w);
                EXPECT_TRUE(p->CBNeueSeite->isChecked());
                EXPECT_TRUE(p->CBLeereAngaben->isChecked());
                EXPECT_FALSE(p->CBTitelRahmen->isChecked());
                EXPECT_TRUE(p->RBInhStwNur->isChecked());
                EXPECT_EQ(p->NUDInhStw->value(), 5);
                EXPECT_TRUE(p->RBInhPersAlle->isChecked());
                EXPECT_EQ(p->NUDInhPers->value(), 7);
                EXPECT_DOUBLE_EQ(p->FIInhRandLinks->value(), 12.5);
                EXPECT_DOUBLE_EQ(p->FIInhRandRechts->value(), 7.3);
                EXPECT_EQ(p->Fonts.NumberFont.Size, 20);
                EXPECT_EQ(p->Fonts.CommentFont.Size, 9);
                EXPECT_EQ(p->Fonts.PositionFont.Size, 12);
                // Margins are stored as whole hundredths of the shown value: 12.5 becomes 1250.
                // The fallback of 0 differs from that, so a missing entry fails the check.
                EXPECT_EQ(DatabaseIni->ReadInteger(
                              QStringLiteral("Drucken\\Inhalt"), QStringLiteral("RandLinks"), 0),
                    1250);
                const TContentsOptions options = p->Options();
                EXPECT_EQ(options.KeywordLimit, 5);
                // The number field still holds 7, but with "all" persons chosen the options carry
                // 0, which here means no limit. The keyword limit does follow its field, 5.
                EXPECT_EQ(options.PersonLimit, 0);
                EXPECT_TRUE(options.NewPagePerRecording);
            } },
        { "multi-line", TFrmDrucken::TabMListen,
            [](W w) {
                TSMListen *p = PageOf<TSMListen>(w);
                p->RGSort10->button(moProjects)->click();
                // PageGroups holds one group of secondary orders for each primary order. click()
                // also works on buttons whose page is not the one shown, so choices for the other
                // primary orders can be set here without switching to them.
                p->PageGroups[moProjects]->button(3)->click();
                p->PageGroups[moDates]->button(2)->click();
                p->PageGroups[moNumbers]->button(1)->click();
                p->PageGroups[moTitles]->button(3)->click();
                p->CBMZLAlphaSort->click();
                p->IIMzlStw->setValue(4);
                p->CBMzlPersMehrere->click();
                p->FIMListLinks->setValue(20);
                p->FIMListRechts->setValue(0.5);
                NextFont(8);
                p->PnFonts->BtnLstLabel->click();
            },
            [](W w) {
                TSMListen *p = PageOf<TSMListen>(w);
                EXPECT_EQ(p->RGSort10->checkedId(), int(moProjects));
                // The page of secondary orders has to follow the restored primary order, or the
                // user would see choices belonging to another one.
                EXPECT_EQ(p->NBSort2->currentIndex(), int(moProjects));
                EXPECT_EQ(p->PageGroups[moProjects]->checkedId(), 3);
                EXPECT_EQ(p->PageGroups[moDates]->checkedId(), 2);
                EXPECT_EQ(p->PageGroups[moNumbers]->checkedId(), 1);
                EXPECT_EQ(p->PageGroups[moTitles]->checkedId(), 3);
                EXPECT_EQ(p->PageGroups[moCategories]->checkedId(), 1);
                EXPECT_TRUE(p->CBMZLAlphaSort->isChecked());
                EXPECT_TRUE(p->RBMzlStwNur->isChecked());
                EXPECT_EQ(p->IIMzlStw->value(), 4);
                EXPECT_TRUE(p->RBMzlPersAlle->isChecked());
                EXPECT_TRUE(p->CBMzlPersMehrere->isChecked());
                EXPECT_DOUBLE_EQ(p->FIMListLinks->value(), 20);
                EXPECT_DOUBLE_EQ(p->FIMListRechts->value(), 0.5);
                EXPECT_EQ(p->PnFonts->LabelFont.Size, 8);
                EXPECT_TRUE(p->PnFonts->TxtLstLabel->text().endsWith(QStringLiteral("(8 Pt)")));
                // The primary order, "nach Titeln" as 2, then RGSort21 to 27.
                qint32 sort[9] = {};
                // Nine 32-bit values make 36 bytes. A failed assertion leaves just this check
                // function; the loop below still closes the database and destroys the form.
                ASSERT_TRUE(DatabaseIni->ReadBinary(
                    QStringLiteral("Drucken\\Listen"), QStringLiteral("Sortierung"), sort, 36));
                EXPECT_EQ(
                    std::vector<qint32>(sort, sort + 9), (std::vector<qint32> { 4, 2, 3, 1, 0, 2, 3, 0, 0 }));
                const TMultiLineListOptions options = p->Options();
                EXPECT_EQ(options.KeywordLimit, 4);
                EXPECT_TRUE(options.PersonWrap);
            } },
        { "single-line", TFrmDrucken::TabEListen,
            [](W w) {
                TSEListen *p = PageOf<TSEListen>(w);
                // Margins, columns, sort direction and heads are kept separately for each kind of
                // list, so the kind must be switched before anything is edited. What follows goes
                // to kind 1, the scenes.
                p->RGEListenArt[1]->click();
                Select(p->CBSpInhalt[0], QStringLiteral("Medien-Nr."));
                p->CBSpAttribut[0]->setCurrentIndex(2);
                p->CBSpFarbe[0]->setCurrentIndex(3);
                Select(p->CBSpBreite[0], QStringLiteral("Überschrift"));
                Select(p->CBSpInhalt[5], QStringLiteral("(leer)"));
                p->CBSpBreite[1]->setEditText(QStringLiteral("25"));
                // Setting the text from code does not emit editingFinished, which a line edit
                // sends on Return or on losing the focus. It is emitted by hand so that the typed
                // width is taken over.
                emit p->CBSpBreite[1]->lineEdit()->editingFinished();
                p->BtnSortAbst1->click();
                p->CBSpaltenKoepfe->click();
                p->FIEListLinks->setValue(5);
                p->CBEZLAlphaSort->click();
                // The normal list keeps margins of its own.
                p->RGEListenArt[0]->click();
                // Kind 0 still shows its own margin and first column although kind 1 was just
                // changed. Switching back below brings the 5 up again within the same run, before
                // anything is reopened.
                EXPECT_DOUBLE_EQ(p->FIEListLinks->value(), 0);
                EXPECT_EQ(p->CBSpInhalt[0]->currentText(), QStringLiteral("Medien-Nr./Pos."));
                p->FIEListRechts->setValue(8);
                p->RGEListenArt[1]->click();
                EXPECT_DOUBLE_EQ(p->FIEListLinks->value(), 5);
                NextFont(11);
                p->PnFonts->BtnLstTexte->click();
                // "Druck begrenzen auf:" the cassettes and internal media.
                w->CBDVD->click();
                // The media boxes start checked, so one click each takes DVD and external media
                // out and leaves the other two on.
                w->CBExtern->click();
            },
            [](W w) {
                TSEListen *p = PageOf<TSEListen>(w);
                // The kind of list shown last is restored as well, so the values below can be
                // checked without switching first.
                EXPECT_EQ(p->ShownListKind(), lkScenes);
                EXPECT_TRUE(w->CBIntern->isChecked() && w->CBKassetten->isChecked());
                EXPECT_FALSE(w->CBDVD->isChecked() || w->CBExtern->isChecked());
                EXPECT_TRUE(p->RGEListenArt[1]->isChecked());
                EXPECT_EQ(p->CBSpInhalt[0]->currentText(), QStringLiteral("Medien-Nr."));
                EXPECT_EQ(p->CBSpAttribut[0]->currentIndex(), 2);
                EXPECT_EQ(p->CBSpFarbe[0]->currentIndex(), 3);
                EXPECT_EQ(p->CBSpBreite[0]->currentText(), QStringLiteral("Überschrift"));
                EXPECT_EQ(p->CBSpBreite[1]->currentText(), QStringLiteral("25"));
                EXPECT_EQ(p->CBSpInhalt[1]->currentText(), QStringLiteral("Start[abs]"));
                EXPECT_EQ(p->CBSpInhalt[5]->currentText(), QStringLiteral("(leer)"));
                EXPECT_TRUE(p->BtnSortAbst1->isChecked());
                EXPECT_FALSE(p->CBSpaltenKoepfe->isChecked());
                EXPECT_TRUE(p->CBEZLAlphaSort->isChecked());
                EXPECT_DOUBLE_EQ(p->FIEListLinks->value(), 5);
                EXPECT_EQ(p->PnFonts->ValueFont.Size, 11);
                // Per column: content, attribute and colour items, width.
                qint32 columns[6][4] = {};
                // Six columns of four 32-bit values make 96 bytes.
                ASSERT_TRUE(DatabaseIni->ReadBinary(
                    QStringLiteral("Drucken\\Listen"), QStringLiteral("TSEListen1-Spalten"), columns, 96));
                // Column 1 as set above: 5 for "Medien-Nr.", attribute entry 2, colour entry 3,
                // and -2 for a width that follows the heading. A negative width is thus a mode and
                // not a measure.
                EXPECT_EQ(
                    std::vector<qint32>(columns[0], columns[0] + 4), (std::vector<qint32> { 5, 2, 3, -2 }));
                // Column 2 had just its width changed: a typed 25 is stored as it stands, while
                // content, attribute and colour keep the form's values.
                EXPECT_EQ(
                    std::vector<qint32>(columns[1], columns[1] + 4), (std::vector<qint32> { 3, 0, 16, 25 }));
                // The key carries the number of the list kind, which keeps the margins of the two
                // kinds apart. 5 is stored as 500.
                EXPECT_EQ(DatabaseIni->ReadInteger(
                              QStringLiteral("Drucken\\Listen"), QStringLiteral("TSEListen1-RandLinks"), 0),
                    500);
                const TSingleLineListOptions options = p->Options();
                EXPECT_EQ(options.Columns[0].Width, TListColumn::wCaption);
                EXPECT_EQ(options.Columns[1].Width, TListColumn::wFixed);
                EXPECT_EQ(options.Columns[1].WidthMM, 25);
                EXPECT_TRUE(options.Descending1);
                EXPECT_FALSE(options.Heads);
                // Back on the normal list, its own values must appear: left 0, right 8, heads on,
                // column 1 ascending. The 5, the missing heads and the pressed button belong to
                // the scenes alone.
                p->RGEListenArt[0]->click();
                EXPECT_DOUBLE_EQ(p->FIEListLinks->value(), 0);
                EXPECT_DOUBLE_EQ(p->FIEListRechts->value(), 8);
                EXPECT_TRUE(p->CBSpaltenKoepfe->isChecked());
                EXPECT_FALSE(p->BtnSortAbst1->isChecked());
            } },
    };
    for (const StoredCase &c : cases) {
        SCOPED_TRACE(c.name);
        start();
        TFrmDrucken *w = Open(c.tab);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->ActiveTab(), c.tab);
        c.change(w);
        // The old window is gone after this call, so w must be overwritten before the check runs.
        w = Reopen(c.tab);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->ActiveTab(), c.tab);
        c.check(w);
        // Ends this case's run, so that the next case begins with a fresh form from start().
        form->CloseDatabase(false);
        form.reset();
    }
}

// Stored values of the wrong size are left alone, and fonts without a
// stored section come back as Arial at their sizes, whatever was shown.
TEST_F(ListTabsInPrintWindowTest, StoredValuesOfAnotherSizeLeaveTheFormValues)
{
    start();
    TFrmDrucken *w = Open(TFrmDrucken::TabMListen);
    // Stores a label font and a primary order that differ from the defaults. The reopening below
    // proves that the order really reached the file before the file is altered.
    NextFont(12);
    PageOf<TSMListen>(w)->PnFonts->BtnLstLabel->click();
    ASSERT_EQ(PageOf<TSMListen>(w)->PnFonts->LabelFont.Size, 12);
    PageOf<TSMListen>(w)->RGSort10->button(moTitles)->click();
    w = Reopen(TFrmDrucken::TabMListen);
    ASSERT_EQ(PageOf<TSMListen>(w)->RGSort10->checkedId(), int(moTitles));
    // The file name is copied while the database is open, since it is needed after closing.
    const QString file = DatabaseIni->FileName();
    // Closing stores the window's settings, so the file may be altered only once the program is
    // down; otherwise its own values could overwrite the altered ones.
    form->CloseDatabase(false);
    form.reset();
    {
        TMyMemIniFile ini(file);
        // Eight values are 32 bytes where the window stores 36. The leading 2 would be a primary
        // order if the block were read in spite of its size.
        const qint32 eight[8] = { 2, 1, 1, 1, 1, 1, 1, 1 };
        ini.WriteBinary(QStringLiteral("Drucken\\Listen"), QStringLiteral("Sortierung"), eight, 32);
        // Five columns are 80 bytes where six, 96 bytes, are expected.
        const qint32 five[5][4] = {};
        ini.WriteBinary(QStringLiteral("Drucken\\Listen"), QStringLiteral("TSEListen0-Spalten"), five, 80);
        ini.EraseSection(QStringLiteral("Drucken\\Inhalt\\BtnLstLabel"));
        // Writes the changes out before the block ends and the program reads the file again.
        ini.UpdateFile();
    }
    start();
    w = Open(TFrmDrucken::TabMListen);
    TSMListen *multi = PageOf<TSMListen>(w);
    // Neither the order by titles stored earlier nor the short block may show through: the form's
    // own order by numbers remains.
    EXPECT_EQ(multi->RGSort10->checkedId(), int(moNumbers));
    EXPECT_EQ(multi->PageGroups[moTitles]->checkedId(), 1);
    // A label font no longer stored is the tab's default again.
    EXPECT_EQ(multi->PnFonts->LabelFont, (TFont { QStringLiteral("Times New Roman"), 10, 0, 0 }));
    ClickTab(w, QStringLiteral("Einzeilige Listen"));
    TSEListen *single = PageOf<TSEListen>(w);
    EXPECT_EQ(single->CBSpInhalt[0]->currentText(), QStringLiteral("Medien-Nr./Pos."));
    EXPECT_EQ(single->CBSpInhalt[5]->currentText(), QStringLiteral("Projekt"));
}

// One range control and one pair of list fonts move with the tab shown;
// the list of the range prints through "Druck &starten".
// In a large main window the single-line tab's filter boxes kept their
// small height above a quarter of the tab left empty, and the contents
// tab's range stretched across the whole width.
TEST_F(ListTabsInPrintWindowTest, ALargeWindowGivesItsRoomToTheFiltersNotTheRange)
{
    start();
    Cassettes(2);
    // The size is set before the form is shown, so the print window is laid out in the large form
    // from the start.
    form->resize(1600, 1000);
    form->show();
    TFrmDrucken *w = Open(TFrmDrucken::TabEListen);
    ASSERT_NE(w, nullptr);
    // Layouts are worked out while events are processed; without this the sizes read below could
    // still be the old ones. The same is needed after the tab change further down.
    QCoreApplication::processEvents();
    TSEListen *single = PageOf<TSEListen>(w);
    ASSERT_TRUE(single->isVisible());
    TFilterBox *box = single->GBFilter->FBKategorien;
    // The filter group has to reach to within 40 pixels of the tab's bottom edge, which leaves
    // room for margins but not for an empty strip.
    EXPECT_GE(single->GBFilter->geometry().bottom(), single->height() - 40);
    // Being taller than the size hint shows that the spare height went into the filter box itself
    // and not just into the frame around it.
    EXPECT_GT(box->height(), box->sizeHint().height());
    w->ShowTab(TFrmDrucken::TabInhalt);
    QCoreApplication::processEvents();
    TSInhalt *contents = PageOf<TSInhalt>(w);
    ASSERT_TRUE(contents->isVisible());
    auto *range = contents->findChild<QWidget *>(QStringLiteral("PnRangeHost"));
    ASSERT_NE(range, nullptr);
    // The range may not grow past its preferred width, and it must also take less than half of the
    // tab, in case the preferred width itself were large.
    EXPECT_LE(range->width(), range->sizeHint().width());
    EXPECT_LT(range->width(), contents->width() / 2);
}

// Starts on the labels tab and then visits the three list tabs, following the one range control
// and the one font panel as they change parents. A range typed on the first list tab must
// therefore hold on the others and in the printed list.
TEST_F(ListTabsInPrintWindowTest, TheRangeMovesWithTheTabAndPrintsFromThere)
{
    start();
    // The program's settings were read: no page-range question.
    ProgramOptions.PrintDialog = false;
    const std::vector<TMediumInfo *> tapes = Cassettes(3);
    form->show();
    TFrmDrucken *w = Open(TFrmDrucken::TabEtiketten);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Register->count(), 5);
    TSInhalt *contents = PageOf<TSInhalt>(w);
    TSMListen *multi = PageOf<TSMListen>(w);
    TSEListen *single = PageOf<TSEListen>(w);
    ASSERT_TRUE(contents && multi && single);
    TQDLKassVonBis *range = contents->KassVonBis2;
    // Counting the controls in the whole window shows that the pages point to one shared object
    // and that no second copy exists elsewhere.
    EXPECT_EQ(w->findChildren<TQDLKassVonBis *>(QStringLiteral("KassVonBis2")).size(), 1);
    EXPECT_EQ(w->findChildren<TListFontPanel *>().size(), 1);
    EXPECT_EQ(multi->KassVonBis2, range);
    EXPECT_EQ(single->KassVonBis2, range);

    ClickTab(w, QStringLiteral("Inhaltsverzeichnis"));
    ASSERT_EQ(w->ActiveTab(), TFrmDrucken::TabInhalt);
    // The control counts as moved when the page shown is its ancestor in the widget tree; the page
    // left behind must then no longer be one.
    EXPECT_TRUE(contents->isAncestorOf(range));
    EXPECT_TRUE(range->isVisible());
    // The user types the range: from 1, "bis" on, to 2.
    range->CBBis->click();
    QLineEdit *to = range->EdtBisNummer->NumEdit();
    // Selecting the old number first makes the typed 2 replace it instead of being added to it.
    // Return ends the editing, after which To() gives the second cassette.
    to->selectAll();
    QTest::keyClicks(to, QStringLiteral("2"));
    QTest::keyClick(to, Qt::Key_Return);
    ASSERT_EQ(contents->From(), tapes[0]);
    ASSERT_EQ(contents->To(), tapes[1]);
    // The status bar counts this range with the chosen kinds, and
    // "&Drucken" waits for a medium in it.
    EXPECT_EQ(w->SBStatus[1]->text(), QStringLiteral("2"));
    // Cassettes 1 and 2 lie in the range and both are of a chosen kind, so both counts are 2.
    // Taking cassettes out leaves 0 media and disables the button until they are chosen again.
    EXPECT_EQ(w->SBStatus[3]->text(), QStringLiteral("2"));
    EXPECT_TRUE(w->BtnDrucken->isEnabled());
    w->CBKassetten->click();
    EXPECT_EQ(w->SBStatus[1]->text(), QStringLiteral("0"));
    EXPECT_FALSE(w->BtnDrucken->isEnabled());
    w->CBKassetten->click();
    EXPECT_EQ(w->SBStatus[1]->text(), QStringLiteral("2"));
    EXPECT_TRUE(w->BtnDrucken->isEnabled());

    ClickTab(w, QStringLiteral("Mehrzeilige Listen"));
    EXPECT_TRUE(multi->isAncestorOf(range));
    EXPECT_TRUE(multi->isAncestorOf(multi->PnFonts));
    EXPECT_EQ(multi->To(), tapes[1]);
    NextFont(8);
    // A mouse event and not click(), so the panel must really be visible and usable on this tab.
    QTest::mouseClick(multi->PnFonts->BtnLstTexte, Qt::LeftButton);

    ClickTab(w, QStringLiteral("Einzeilige Listen"));
    ASSERT_EQ(w->ActiveTab(), TFrmDrucken::TabEListen);
    EXPECT_TRUE(single->isAncestorOf(range));
    EXPECT_FALSE(multi->isAncestorOf(range));
    EXPECT_TRUE(single->isAncestorOf(single->PnFonts));
    // The 8 was chosen on the multi-line tab and shows here because both pages use the same panel.
    EXPECT_EQ(single->PnFonts->ValueFont.Size, 8);
    EXPECT_EQ(single->From(), tapes[0]);
    EXPECT_EQ(single->To(), tapes[1]);

    const QString pdf = PdfTarget(QStringLiteral("single"));
    // Must exist before printing starts so that it can catch dialogs; the empty list afterwards
    // shows that the print ran without a question.
    DialogAnswers answers;
    QAction *start = form->Action(QStringLiteral("AcDruStarten"));
    ASSERT_TRUE(start->isEnabled());
    start->trigger();
    EXPECT_TRUE(answers.Asked().empty());
    const QString text = testsupport::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Medien: 001 bis 002"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Film 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Film 2")));
    // Three cassettes exist but the range ends at 2, so the third must be absent. This shows that
    // the range limits the list and not just its heading.
    EXPECT_FALSE(text.contains(QStringLiteral("Film 3")));

    // A closed database leaves no medium of its own in the range.
    form->CloseDatabase(false);
    // The range control outlives the database, so it has to drop its media pointers when the
    // database closes, or it would hold pointers to media that are gone.
    EXPECT_EQ(range->FromMedium, nullptr);
    EXPECT_EQ(range->ToMedium, nullptr);
}

// The descending buttons beside "Spalte 1" and "Spalte 2", pressed as a
// user would, order the printed list: column 1 descending, then column 1
// descending with column 2 ascending, where rows with equal first keys
// follow the second key upwards.
TEST_F(ListTabsInPrintWindowTest, TheDescendingButtonsOrderTheSingleLineList)
{
    start();
    ProgramOptions.PrintDialog = false;
    const std::vector<TMediumInfo *> tapes = Cassettes(3);
    // Media 1 and 3 share the title "Abend", which gives the second sort key a tie to decide;
    // "Zebra" sorts after the film titles.
    Recording(tapes[0], QStringLiteral("Abend"), 3600, 600);
    Recording(tapes[1], QStringLiteral("Zebra"), 3600, 600);
    Recording(tapes[2], QStringLiteral("Abend"), 3600, 600);
    form->show();
    TFrmDrucken *w = Open(TFrmDrucken::TabEListen);
    ASSERT_NE(w, nullptr);
    TSEListen *single = PageOf<TSEListen>(w);
    ASSERT_NE(single, nullptr);
    ClickTab(w, QStringLiteral("Einzeilige Listen"));
    TQDLKassVonBis *range = single->KassVonBis2;
    range->CBBis->click();
    QLineEdit *to = range->EdtBisNummer->NumEdit();
    to->selectAll();
    QTest::keyClicks(to, QStringLiteral("3"));
    QTest::keyClick(to, Qt::Key_Return);
    ASSERT_EQ(single->From(), tapes[0]);
    ASSERT_EQ(single->To(), tapes[2]);

    // The printed rows from top to bottom: the title and the medium number
    // of each line that names one of the titles.
    const auto rows = [](const QString &pdf) {
        // Reduces the PDF text to entries such as "Abend/3". A line counts only if it has both a
        // known title and a three-digit number 001 to 009, so the heading with the range, which
        // names no title, drops out.
        QStringList found;
        static const QRegularExpression title(QStringLiteral("(Abend|Zebra|Film \\d)"));
        static const QRegularExpression number(QStringLiteral("\\b00(\\d)\\b"));
        for (const QString &line : testsupport::pdfText(pdf).split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch t = title.match(line);
            const QRegularExpressionMatch n = number.match(line);
            if (t.hasMatch() && n.hasMatch())
                found << t.captured(1) + QLatin1Char('/') + n.captured(1);
        }
        return found;
    };

    // Defaults: "Medien-Nr./Pos." then "Aufn.-Titel"; column 1 descending.
    ASSERT_EQ(single->CBSpInhalt[0]->currentData().toInt(), 13);
    ASSERT_TRUE(single->BtnSortAbst1->isEnabled());
    QTest::mouseClick(single->BtnSortAbst1, Qt::LeftButton);
    ASSERT_TRUE(single->BtnSortAbst1->isChecked());
    const QString first = PdfTarget(QStringLiteral("absteigend"));
    QTest::mouseClick(w->BtnDrucken, Qt::LeftButton);
    // Medium numbers run 3, 2, 1, and each medium gives two rows: its recording and its own film
    // title.
    EXPECT_EQ(
        rows(first), QStringList({ "Abend/3", "Film 3/3", "Zebra/2", "Film 2/2", "Abend/1", "Film 1/1" }));

    // Column 1 the title, descending; column 2 the medium number, ascending.
    Select(single->CBSpInhalt[0], QStringLiteral("Aufn.-Titel"));
    Select(single->CBSpInhalt[1], QStringLiteral("Medien-Nr."));
    // Choosing another content for a column must leave its sort button as it was; the second print
    // relies on column 1 still being descending.
    ASSERT_TRUE(single->BtnSortAbst1->isChecked());
    ASSERT_FALSE(single->BtnSortAbst2->isChecked());
    // A second file name keeps the first result apart and avoids the question asked when a file
    // already exists.
    const QString second = PdfTarget(QStringLiteral("gemischt"));
    QTest::mouseClick(w->BtnDrucken, Qt::LeftButton);
    // Titles run downwards: Zebra, Film 3, Film 2, Film 1, Abend. The two "Abend" rows tie, so the
    // ascending medium number puts 1 before 3; simply reversing an ascending list would give 3
    // before 1.
    EXPECT_EQ(
        rows(second), QStringList({ "Zebra/2", "Film 3/3", "Film 2/2", "Film 1/1", "Abend/1", "Abend/3" }));
}

} // namespace
