// The search window as a user meets it on a main window of 1024 × 768: the
// person choosers, the media-kind filter, the date range, the music tab's
// GEMA choice, the extra texts and the person search's flags, driven with
// clicks and keys and read back from the window.
#include "ShellFixture.h"

#include "DialogSeam.h"
#include "HelpWindow.h"
#include "HtmlHelp.h"
#include "ImageButtonKinds.h"
#include "InstallSearchWindow.h"
#include "LookupCaches.h"
#include "PoolTables.h"
#include "TDlgSucheStw.h"
#include "TFilterBox.h"
#include "TFrmPersonenSuchen.h"
#include "TFrmSuchen.h"
#include "TLookupClass.h"
#include "TMusikInfo.h"
#include "TPersPool.h"
#include "TSortListView.h"
#include "TStandortInfo.h"
#include "TStwPool.h"
#include "TSzeneInfo.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

namespace {

class SearchWindowInputTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        InstallSearchWindow();
    }

    TFrmSuchen *OpenSearch(int page)
    {
        form->resize(1024, 768);
        form->show();
        // Focus moves, and a date field shows its date anew, only in the
        // active window.
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->ShowViewNumber(ViewSuchen, page);
        QCoreApplication::processEvents();
        return FrmSuchen();
    }

    static QStringList Titles(TSortListView *list)
    {
        QStringList titles;
        for (int i = 0; i < list->GetItemCount(); ++i)
            titles.append(static_cast<TAufnInfo *>(list->GetItem(i))->Titel);
        titles.sort();
        return titles;
    }

    // "Das Boot" on cassette 1, "Tatort" on DVD 2.
    void StartWithACassetteAndADvd()
    {
        start();
        Recording(Cassette(1), QStringLiteral("Das Boot"), 0, 3600);
        TMediumInfo *dvd = NewMediumInfo(MediumKindDvd);
        dvd->Nummer = 2;
        InsertMedium(dvd);
        Recording(dvd, QStringLiteral("Tatort"), 0, 5400);
    }

    // A check box or radio button clicked on its indicator.
    static void Click(QAbstractButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    static QStringList Items(const QComboBox *box)
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items.append(box->itemText(i));
        return items;
    }

    static QPoint ArrowOf(QComboBox *box)
    {
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = box->isEditable();
        option.subControls = QStyle::SC_All;
        return box->style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box)
            .center();
    }
};

// The person chooser listed nothing when opened, so a person could be
// added only by typing a prefix and "+", and it was too narrow for a name.
TEST_F(SearchWindowInputTest, APersonChooserOpensOnThePersonsOfTheTypedPrefix)
{
    start();
    TMediumInfo *m = Cassette(1);
    TAufnInfo *boot = Recording(m, QStringLiteral("Das Boot"), 0, 3600);
    TAufnInfo *tatort = Recording(m, QStringLiteral("Tatort"), 3600, 5400);
    TPersInfo *group = DefaultPersCategory();
    ASSERT_TRUE(group && group->pool);
    const int meier = group->pool->FindOrAdd(QStringLiteral("Hans"), QStringLiteral("Meier"));
    const int meiser = group->pool->FindOrAdd(QStringLiteral("Erika"), QStringLiteral("Meiser"));
    group->pool->FindOrAdd(QStringLiteral("Karl"), QStringLiteral("Müller"));
    TFrmSuchen *w = OpenSearch(PagePersonen);
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < w->CBPersGruppen->count() && w->CBPersGruppen->currentData().value<void *>() != group;
         ++i)
        QTest::keyClick(w->CBPersGruppen, Qt::Key_Down);
    ASSERT_EQ(w->CBPersGruppen->currentData().value<void *>(), group);
    // Both persons in a function of the group, which the search offers.
    ASSERT_GT(w->FBPersFkts->count(), 0);
    const int function = w->FBPersFkts->ItemNumber(0);
    AddPersToRecording(group, meier, boot->LfdNr, function);
    AddPersToRecording(group, meiser, tatort->LfdNr, function);
    QComboBox *chooser = w->Pers1.Chooser;
    ASSERT_TRUE(chooser->isEnabled());
    // Wide enough for a name at 1024 × 768.
    EXPECT_GE(chooser->lineEdit()->width(),
        chooser->fontMetrics().horizontalAdvance(QStringLiteral("Schwarzenegger, Arnold")));

    // Alt+Down on an empty chooser lists the whole group.
    chooser->setFocus();
    QTest::keyClick(chooser, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(chooser->view()->isVisible());
    EXPECT_EQ(Items(chooser),
        QStringList({ QStringLiteral("Meier, Hans"), QStringLiteral("Meiser, Erika"),
            QStringLiteral("Müller, Karl") }));
    QTest::keyClick(chooser->view(), Qt::Key_Escape);
    EXPECT_FALSE(chooser->view()->isVisible());

    // With "Mei" typed, a click on the arrow lists the persons whose last
    // name starts so, and the text stays as typed.
    QTest::keyClicks(chooser->lineEdit(), QStringLiteral("Mei"));
    QTest::mouseClick(chooser, Qt::LeftButton, {}, ArrowOf(chooser));
    ASSERT_TRUE(chooser->view()->isVisible());
    EXPECT_EQ(
        Items(chooser), QStringList({ QStringLiteral("Meier, Hans"), QStringLiteral("Meiser, Erika") }));
    EXPECT_EQ(chooser->currentText(), QStringLiteral("Mei"));
    // A click on a person chooses it; "+" puts that one person into the set.
    QAbstractItemView *list = chooser->view();
    // The list takes no click before a double click's time has passed.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    const QRect second = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(chooser->currentText(), QStringLiteral("Meiser, Erika"));
    ASSERT_TRUE(w->Pers1.Plus->isEnabled());
    QTest::mouseClick(w->Pers1.Plus, Qt::LeftButton);
    ASSERT_EQ(w->Pers1.List->count(), 1);
    EXPECT_EQ(w->Pers1.List->item(0)->text(), QStringLiteral("Meiser, Erika"));
    QTest::mouseClick(w->BtnSuchen, Qt::LeftButton);
    EXPECT_EQ(Titles(w->LVPers), QStringList({ QStringLiteral("Tatort") }));
}

// On a new database the four media kinds were all unticked, so the filter
// "Medien-Art" hid every recording; at least one kind stays ticked.
TEST_F(SearchWindowInputTest, TheMediaKindFilterKeepsAKindTicked)
{
    StartWithACassetteAndADvd();
    TFrmSuchen *w = OpenSearch(PageTitel);
    ASSERT_NE(w, nullptr);
    QCheckBox *const kinds[] = { w->CBKassette, w->CBDVD, w->CBExtMedium, w->CBIntMedium };
    for (QCheckBox *kind : kinds)
        EXPECT_TRUE(kind->isChecked()) << kind->objectName().toStdString();
    Click(w->FilterChoice[FltMedienArt]);
    ASSERT_TRUE(w->FilterChoice[FltMedienArt]->isChecked());
    ASSERT_TRUE(w->GBFltMedienArt->isEnabled());
    DialogAnswers answers;
    answers.Answer(mrOk);
    QTest::mouseClick(w->BtnSuchen, Qt::LeftButton);
    EXPECT_TRUE(answers.Asked().isEmpty());
    EXPECT_EQ(Titles(w->LVTitel), QStringList({ QStringLiteral("Boot"), QStringLiteral("Tatort") }));
    // Unticking all but "DVD/CD" leaves that one ticked and disabled.
    for (QCheckBox *kind : { w->CBKassette, w->CBExtMedium, w->CBIntMedium })
        Click(kind);
    EXPECT_TRUE(w->CBDVD->isChecked());
    EXPECT_FALSE(w->CBDVD->isEnabled());
    Click(w->CBDVD);
    EXPECT_TRUE(w->CBDVD->isChecked());
    QTest::mouseClick(w->BtnSuchen, Qt::LeftButton);
    EXPECT_EQ(Titles(w->LVTitel), QStringList({ QStringLiteral("Tatort") }));
    // The kind kept is what the window shows again after it was freed.
    form->ShowViewNumber(ViewMedienVerw, -1);
    QMetaObject::invokeMethod(w->Timer1, "timeout");
    ASSERT_EQ(FrmSuchen(), nullptr);
    TFrmSuchen *again = OpenSearch(PageTitel);
    EXPECT_FALSE(again->CBKassette->isChecked());
    EXPECT_TRUE(again->CBDVD->isChecked());
    EXPECT_FALSE(again->CBDVD->isEnabled());
}

// A result's menu is the menu of the row it was asked for: a right click on
// a row, and the menu key over the current row chosen with the arrow keys.
// The window read a right click's position as if it lay a header higher (the
// row above, or none at the top), and the menu key's at the list's middle.
TEST_F(SearchWindowInputTest, AResultsMenuIsTheMenuOfTheRowItWasAskedFor)
{
    start();
    TMediumInfo *cassette = Cassette(1);
    for (int i = 0; i < 6; ++i)
        Recording(cassette, QStringLiteral("Titel %1").arg(i), i * 600, 600);
    TFrmSuchen *w = OpenSearch(PageTitel);
    ASSERT_NE(w, nullptr);
    DialogAnswers answers;
    answers.Answer(mrOk);
    QTest::mouseClick(w->BtnSuchen, Qt::LeftButton);
    TSortListView *list = w->LVTitel;
    ASSERT_EQ(list->GetItemCount(), 6);
    const int height = list->RowHeightInUse();
    for (int row : { 0, 1, 5 }) {
        SCOPED_TRACE(row);
        auto *expected = static_cast<TAufnInfo *>(list->GetItem(row));
        // A right click.
        const QPoint at(20, (row - list->GetTopIndex()) * height + height / 2);
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &click);
        EXPECT_TRUE(w->PMAufnahme->isVisible());
        EXPECT_EQ(w->CurrentRecording, expected);
        w->PMAufnahme->hide();
        w->CurrentRecording = nullptr;
        // The menu key, sent by Qt to the focused list at its middle.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < row; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        ASSERT_EQ(list->ItemIndex, row);
        const QPoint middle = list->rect().center();
        QContextMenuEvent key(QContextMenuEvent::Keyboard, middle, list->mapToGlobal(middle));
        QApplication::sendEvent(list, &key);
        EXPECT_TRUE(w->PMAufnahme->isVisible());
        EXPECT_EQ(w->CurrentRecording, expected);
        w->PMAufnahme->hide();
    }
}

// A range ending before it begins gave only the general note that every
// recording was filtered out; "(von:)" stood a row above its field.
TEST_F(SearchWindowInputTest, ADateRangeEndingBeforeItsStartIsNamed)
{
    start();
    TMediumInfo *m = Cassette(1);
    Recording(m, QStringLiteral("Das Boot"), 0, 3600)->VonDatum = MakePartialDate(1985, 3, 1);
    Recording(m, QStringLiteral("Tatort"), 3600, 5400)->VonDatum = MakePartialDate(1995, 6, 0);
    TFrmSuchen *w = OpenSearch(PageTitel);
    ASSERT_NE(w, nullptr);
    Click(w->FilterChoice[FltAufnDatum]);
    ASSERT_TRUE(w->GBAufnDatum->isEnabled());
    Click(w->RBDatumModus[3]); // "im Zeitraum (bis:)"
    ASSERT_TRUE(w->RBDatumModus[3]->isChecked());
    QCoreApplication::processEvents();
    // "(von:)" stands before the first date, on its row.
    ASSERT_TRUE(w->LbVon->isVisible());
    const QRect von = w->LbVon->geometry();
    const QRect from = w->EdtVonDatum->geometry();
    EXPECT_LE(von.right(), from.left());
    EXPECT_GE(von.center().y(), from.top());
    EXPECT_LE(von.center().y(), from.bottom());

    QTest::mouseClick(w->EdtVonDatum, Qt::LeftButton);
    QTest::keyClicks(w->EdtVonDatum, QStringLiteral("1.1.1990"));
    QTest::mouseClick(w->EdtBisDatum, Qt::LeftButton);
    QTest::keyClicks(w->EdtBisDatum, QStringLiteral("31.12.1980"));
    DialogAnswers answers;
    answers.Answer(mrOk);
    QTest::mouseClick(w->BtnSuchen, Qt::LeftButton);
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Last().name, QStringLiteral("MsgDatumBereich"));
    EXPECT_EQ(answers.Last().title, QStringLiteral("Hinweis!"));
    EXPECT_EQ(answers.Last().text,
        QStringLiteral("Der Zeitraum des Aufnahme-Datums endet vor seinem Beginn:\n"
                       "das Bis-Datum 31.12.1980 liegt vor dem Von-Datum 01.01.1990.\n\n"
                       "Geben Sie ein Bis-Datum an, das nicht vor dem Von-Datum liegt."));
    EXPECT_EQ(w->LVTitel->GetItemCount(), 0);
    // Nothing typed is lost, and the end can be mended where it stands.
    EXPECT_EQ(w->EdtVonDatum->text(), QStringLiteral("01.01.1990"));
    EXPECT_TRUE(w->EdtBisDatum->hasFocus());
    w->EdtBisDatum->selectAll();
    QTest::keyClicks(w->EdtBisDatum, QStringLiteral("2000"));
    answers.ClearAsked();
    QTest::mouseClick(w->BtnSuchen, Qt::LeftButton);
    EXPECT_TRUE(answers.Asked().isEmpty());
    EXPECT_EQ(Titles(w->LVTitel), QStringList({ QStringLiteral("Tatort") }));
}

// The hint of the search menu's free-capacity entry showed its line break
// as two blanks on the status bar.
TEST_F(SearchWindowInputTest, TheSearchMenusHintsReadAsOneLineOnTheStatusBar)
{
    start();
    form->resize(1024, 768);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // What hovering an entry of the menu bar's menus does: the entry names
    // the menu bar, and the main window shows the entry's hint.
    QMenuBar *bar = form->menuBar();
    for (const char *name : { "AcSuchLeer", "AcSuchFrei" }) {
        SCOPED_TRACE(name);
        form->Action(QString::fromLatin1(name))->showStatusText(bar);
        const QString shown = form->statusBar()->currentMessage();
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_FALSE(shown.contains(QLatin1Char('\r')) || shown.contains(QLatin1Char('\n')));
        EXPECT_FALSE(shown.contains(QStringLiteral("  "))) << shown.toStdString();
    }
    EXPECT_EQ(form->statusBar()->currentMessage(),
        QStringLiteral("Sucht freien Nummern innerhalb der verwendeten Medien-Nummern."));
    form->Action(QStringLiteral("AcSuchLeer"))->showStatusText(bar);
    EXPECT_EQ(form->statusBar()->currentMessage(),
        QStringLiteral(
            "Sucht freien Platz (\"Leerstellen\") einer gewünschten Länge auf den Leer-Kassetten."));
}

// Each "GEMA:" button keeps the music titles of its own kind.
TEST_F(SearchWindowInputTest, TheGemaButtonsKeepTheirOwnTitles)
{
    start();
    TAufnInfo *r = Recording(Cassette(1), QStringLiteral("Hitparade"), 0, 3600);
    for (const auto &[title, gema] : { std::pair { QStringLiteral("Volkslied"), false },
             std::pair { QStringLiteral("Schlager"), true } }) {
        TMusikInfo *music = NewMusikInfo(r);
        music->Titel = title;
        music->Gema = gema;
        AddMusikInfo(music);
    }
    SaveMusikList();
    ClearMusikList();
    TFrmSuchen *w = OpenSearch(PageMusik);
    ASSERT_NE(w, nullptr);
    auto hits = [w] {
        QStringList titles;
        for (int i = 0; i < w->LVMusik->GetItemCount(); ++i)
            titles.append(static_cast<TMusikInfo *>(w->LVMusik->GetItem(i))->Titel);
        titles.sort();
        return titles;
    };
    const std::pair<int, QStringList> cases[]
        = { { 0, { QStringLiteral("Volkslied") } }, { 1, { QStringLiteral("Schlager") } },
              { 2, { QStringLiteral("Schlager"), QStringLiteral("Volkslied") } } };
    for (const auto &[button, expected] : cases) {
        SCOPED_TRACE(w->RBGema[size_t(button)]->text().toStdString());
        Click(w->RBGema[size_t(button)]);
        ASSERT_TRUE(w->RBGema[size_t(button)]->isChecked());
        QTest::mouseClick(w->BtnSuchen, Qt::LeftButton);
        EXPECT_EQ(hits(), expected);
    }
}

// The extra-text search keeps the recording's own extra texts, the display
// fields 118 to 121, for the quick-info panel to mark.
TEST_F(SearchWindowInputTest, TheExtraTextSearchKeepsTheFieldsItSearched)
{
    start();
    TMediumInfo *m = Cassette(1);
    Recording(m, QStringLiteral("Das Boot"), 0, 3600)->ExtraTextC = QStringLiteral("Regie Petersen");
    Recording(m, QStringLiteral("Tatort"), 3600, 5400)->ExtraTextA = QStringLiteral("Regie Petersen");
    DatabaseSettings.ExtraInUse = { true, true };
    TFrmSuchen *w = OpenSearch(PageExtra);
    ASSERT_NE(w, nullptr);
    struct Case
    {
        std::vector<int> ticked; // of "Extra-Text A" to "D"
        QList<int> fields;
        QStringList hits;
    };
    const Case cases[] = { { { 2 }, { 120 }, { QStringLiteral("Boot") } },
        { { 0, 3 }, { 118, 121 }, { QStringLiteral("Tatort") } },
        { { 1, 2 }, { 119, 120 }, { QStringLiteral("Boot") } } };
    QTest::keyClicks(w->Extra.Term1.Edit, QStringLiteral("petersen"));
    for (const Case &c : cases) {
        for (size_t i = 0; i < 4; ++i) {
            const bool wanted = std::find(c.ticked.begin(), c.ticked.end(), int(i)) != c.ticked.end();
            if (w->CBExtra[i]->isChecked() != wanted)
                Click(w->CBExtra[i]);
        }
        SCOPED_TRACE(testing::PrintToString(c.fields));
        QTest::mouseClick(w->BtnSuchen, Qt::LeftButton);
        EXPECT_EQ(Titles(w->LVExtra), c.hits);
        QList<int> kept;
        for (int field = 0; field < 256; ++field)
            if (VarSetContains(field, w->SuchInfos[5].Suche1.Felder))
                kept.append(field);
        EXPECT_EQ(kept, c.fields);
    }
    DatabaseSettings.ExtraInUse = { false, false };
}

// F1 and "Direkte Hilfe" in the search window did nothing. Each tab takes
// the context of the menu entry that opens it, and the help opens above the
// window on the search page, at that tab's section, in view.
TEST_F(SearchWindowInputTest, FOneOnEveryTabOpensTheSearchPageAtThatTabsSection)
{
    start();
    TFrmSuchen *w = OpenSearch(PageTitel);
    ASSERT_NE(w, nullptr);
    QTabBar *bar = w->Register->tabBar();
    const auto anchorInView = [] {
        HelpWindow *help = HelpWindow::existing();
        if (!help)
            return false;
        QTextBrowser *browser = help->browser();
        const QString section = help->shownSection();
        for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                if (!it.fragment().charFormat().anchorNames().contains(section))
                    continue;
                QTextCursor cursor(browser->document());
                cursor.setPosition(it.fragment().position());
                return browser->viewport()->rect().contains(browser->cursorRect(cursor).center());
            }
        }
        return false;
    };
    QStringList shown;
    for (int i = 0; i < bar->count(); ++i) {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
        QWidget *field = nullptr;
        for (QWidget *c : w->Register->widget(i)->findChildren<QWidget *>()) {
            if (c->isVisible() && c->isEnabled() && (c->focusPolicy() & Qt::ClickFocus)) {
                field = c;
                break;
            }
        }
        ASSERT_NE(field, nullptr) << i;
        field->setFocus();
        QTest::keyClick(field, Qt::Key_F1);
        HelpWindow *help = HelpWindow::existing();
        const bool above = help && help->isVisible() && QTest::qWaitForWindowActive(help, 2000);
        const QString byKey = HtmlHelpShownPage().section("::", 1) + "#" + HtmlHelpShownSection()
            + (above ? "" : " not above") + (anchorInView() ? "" : " out of view");
        UnloadHtmlHelp();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        field->setFocus();
        form->Action("MIHilfeDirekt")->trigger();
        shown << bar->tabText(i).remove('&') + " -> " + byKey + ", " + HtmlHelpShownPage().section("::", 1)
                + "#" + HtmlHelpShownSection();
        UnloadHtmlHelp();
    }
    const QStringList expected = { "Titel -> html/suche.html#kontext-143, html/suche.html#kontext-143",
        "Stichworte -> html/suche.html#kontext-120, html/suche.html#kontext-120",
        "Personen -> html/suche.html#kontext-144, html/suche.html#kontext-144",
        "Inhalt/Kommentar -> html/suche.html#kontext-588, html/suche.html#kontext-588",
        "Extra-Texte -> html/suche.html#kontext-408, html/suche.html#kontext-408",
        "Szenen/Motive -> html/suche.html#kontext-404, html/suche.html#kontext-404",
        "Musik -> html/suche.html#kontext-79, html/suche.html#kontext-79",
        "Filter -> html/suche.html#kontext-133, html/suche.html#kontext-133" };
    EXPECT_EQ(shown.join("\n").toStdString(), expected.join("\n").toStdString());
}

// Flagging a person in the person search put a mark before its name, and
// the list sorted by that text moved the row away: the next right click hit
// another person.
// The person search has a help button: it and F1 open the page on
// searching and merging persons above the window, which stays open.
TEST_F(SearchWindowInputTest, HelpAndFOneInThePersonSearchOpenItsPageAboveIt)
{
    start();
    TPersInfo *group = DefaultPersCategory();
    ASSERT_TRUE(group && group->pool);
    const int meier = group->pool->FindOrAdd(QStringLiteral("Hans"), QStringLiteral("Meier"));
    QStringList shown;
    QTimer::singleShot(0, [&shown] {
        auto *w = qobject_cast<TFrmPersonenSuchen *>(QApplication::activeModalWidget());
        if (!w) {
            ADD_FAILURE() << "the person search did not open";
            return;
        }
        auto activate = [w] {
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        };
        auto note = [&](const char *what) {
            HelpWindow *help = HelpWindow::existing();
            shown << QString::fromLatin1(what) + " -> " + HtmlHelpShownPage().section("::", 1)
                    + (help && help->isVisible() && help->parentWidget() == w ? " above" : "")
                    + (w->isVisible() ? "" : " closed");
            UnloadHtmlHelp();
            activate();
        };
        activate();
        auto *button = w->findChild<QAbstractButton *>(QStringLiteral("BtnHilfe"));
        if (button && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            note("Hilfe");
        }
        w->EdtNachname->setFocus();
        QTest::keyClick(w->EdtNachname, Qt::Key_F1);
        note("F1");
        QTest::mouseClick(w->BtnSchliessen, Qt::LeftButton);
        if (w->isVisible())
            w->reject();
    });
    TFrmPersonenSuchen window;
    TPoolRef ref = MakePoolRef(group->number, meier);
    EXPECT_FALSE(window.Execute(ref, 1));
    EXPECT_EQ(shown.join(" | ").toStdString(),
        "Hilfe -> html/personensuche.html above | F1 -> html/personensuche.html above");
    UnloadHtmlHelp();
}

TEST_F(SearchWindowInputTest, FlaggingAPersonLeavesItsRowWhereItIs)
{
    start();
    TPersInfo *group = DefaultPersCategory();
    ASSERT_TRUE(group && group->pool);
    const int meier = group->pool->FindOrAdd(QStringLiteral("Hans"), QStringLiteral("Meier"));
    for (const char *name : { "Maier", "Mayer", "Meyer" })
        group->pool->FindOrAdd(QStringLiteral("Hans"), QString::fromLatin1(name));
    const QString nbsp = QStringLiteral(",\u00a0Hans");
    auto rows = [](const QListWidget *list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts.append(list->item(i)->text());
        return texts;
    };
    TFrmPersonenSuchen window;
    TFrmPersonenSuchen::SetRunner([&](TFrmPersonenSuchen &w) {
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        QListWidget *list = w.LVErgebnis;
        EXPECT_EQ(
            rows(list), QStringList({ "Maier" + nbsp, "Mayer" + nbsp, "Meier" + nbsp, "Meyer" + nbsp }));
        // A right click on a row, then a click on the menu's entry.
        auto flag = [&](int row, QAction *entry) {
            // The right button chooses the row; the window system then
            // asks for the row's menu.
            const QPoint at = list->visualItemRect(list->item(row)).center();
            QTest::mouseClick(list->viewport(), Qt::RightButton, {}, at);
            QContextMenuEvent menu(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
            QApplication::sendEvent(list->viewport(), &menu);
            EXPECT_TRUE(w.PMErgebnis->isVisible());
            EXPECT_TRUE(entry->isEnabled());
            QTest::mouseClick(w.PMErgebnis, Qt::LeftButton, {}, w.PMErgebnis->actionGeometry(entry).center());
        };
        flag(0, w.MIZusammen);
        flag(1, w.MIBehalten);
        flag(3, w.MIZusammen);
        EXPECT_EQ(rows(list),
            QStringList({ QStringLiteral("\u2192 Maier") + nbsp, QStringLiteral("\u2713 Mayer") + nbsp,
                "Meier" + nbsp, QStringLiteral("\u2192 Meyer") + nbsp }));
        flag(3, w.MIMarkeWeg);
        EXPECT_EQ(list->item(3)->text(), "Meyer" + nbsp);
        // The question names the persons without their marks.
        EXPECT_TRUE(w.BtnZusammenfuehren->isEnabled());
        DialogAnswers answers;
        answers.Answer(mrNo);
        QTest::mouseClick(w.BtnZusammenfuehren, Qt::LeftButton);
        EXPECT_EQ(answers.Last().text,
            "Soll die Person \nMaier" + nbsp + "\nmit der Person \"Mayer" + nbsp
                + "\"\nzusammengeführt werden?");
        return int(QDialog::Rejected);
    });
    TPoolRef ref = MakePoolRef(group->number, meier);
    EXPECT_FALSE(window.Execute(ref, 3)); // similar names
    TFrmPersonenSuchen::SetRunner({});
}

} // namespace

namespace {

class SearchWindowFilterRowTest : public SearchWindowInputTest
{
protected:
    // The window freed as after a restart, and shown again on the tab it
    // was left on.
    TFrmSuchen *Restart()
    {
        form->ShowViewNumber(ViewMedienVerw, -1);
        QMetaObject::invokeMethod(FrmSuchen()->Timer1, "timeout");
        EXPECT_EQ(FrmSuchen(), nullptr);
        return OpenSearch(-1);
    }

    static void ClickTab(TFrmSuchen *w, int page)
    {
        QTabBar *bar = w->Register->tabBar();
        for (int i = 0; i < w->Register->count(); ++i) {
            if (w->Register->widget(i)->property("Page").toInt() == page) {
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
                break;
            }
        }
        ASSERT_EQ(w->ActivePage(), page);
    }
};

} // namespace

// Left on "Personen" (no "Medien-Art" there), the window came back with the
// kind boxes grey on "Titel", where "Medien-Art" is ticked, and they took
// no click.
TEST_F(SearchWindowFilterRowTest, TheKindBoxesWorkOnTitelAfterAStartOnPersonen)
{
    StartWithACassetteAndADvd();
    TFrmSuchen *w = OpenSearch(PageTitel);
    Click(w->FilterChoice[FltMedienArt]);
    ASSERT_TRUE(w->FilterChoice[FltMedienArt]->isChecked());
    ClickTab(w, PagePersonen);
    EXPECT_FALSE(w->FilterChoice[FltMedienArt]->isChecked());
    EXPECT_FALSE(w->GBFltMedienArt->isEnabled());

    w = Restart();
    ASSERT_EQ(w->ActivePage(), PagePersonen);
    ClickTab(w, PageTitel);
    ASSERT_TRUE(w->FilterChoice[FltMedienArt]->isChecked());
    EXPECT_TRUE(w->GBFltMedienArt->isEnabled());
    for (QCheckBox *kind : { w->CBKassette, w->CBDVD, w->CBExtMedium, w->CBIntMedium })
        EXPECT_TRUE(kind->isEnabled()) << kind->objectName().toStdString();
    Click(w->CBKassette);
    EXPECT_FALSE(w->CBKassette->isChecked()) << "the box takes the click";
    QTest::mouseClick(w->BtnSuchen, Qt::LeftButton);
    EXPECT_EQ(Titles(w->LVTitel), QStringList({ QStringLiteral("Tatort") }));
    // The date group follows its box as well.
    Click(w->FilterChoice[FltAufnDatum]);
    EXPECT_TRUE(w->GBAufnDatum->isEnabled());
    EXPECT_TRUE(w->EdtVonDatum->isEnabled());
}

// The same scene or music search listed its hits the other way round each
// time (the first scene search descending): they come sorted by the scene
// or music title, ascending, every time.
TEST_F(SearchWindowFilterRowTest, SceneAndMusicHitsComeOutAscendingAtEverySearch)
{
    start();
    TMediumInfo *m = Cassette(1);
    TAufnInfo *boot = Recording(m, QStringLiteral("Das Boot"), 0, 3600);
    TAufnInfo *hits = Recording(m, QStringLiteral("Hitparade"), 3600, 3600);
    const QStringList ascending
        = { QStringLiteral("Freie Melodie"), QStringLiteral("Morgenrot"), QStringLiteral("Yesterday") };
    for (const QString &text : { ascending[2], ascending[0], ascending[1] }) {
        TSzeneInfo *scene = NewSzeneInfo(boot);
        scene->Beschreibung = text;
        AddSzeneInfo(scene);
        TMusikInfo *music = NewMusikInfo(hits);
        music->Titel = text;
        AddMusikInfo(music);
    }
    SaveSzenenList();
    ClearSzenenList();
    SaveMusikList();
    ClearMusikList();
    struct Case
    {
        int page;
        std::function<QString(void *)> text;
    };
    const Case cases[] = {
        { PageSzenen, [](void *item) { return static_cast<TSzeneInfo *>(item)->Beschreibung; } },
        { PageMusik, [](void *item) { return static_cast<TMusikInfo *>(item)->Titel; } },
    };
    TFrmSuchen *w = OpenSearch(PageTitel);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        ClickTab(w, c.page);
        TSortListView *list = w->ListOf(c.page);
        for (int search = 1; search <= 3; ++search) {
            SCOPED_TRACE(search);
            QTest::mouseClick(w->BtnSuchen, Qt::LeftButton);
            QStringList shown;
            for (int i = 0; i < list->GetItemCount(); ++i)
                shown.append(c.text(list->GetItem(i)));
            EXPECT_EQ(shown, ascending);
            EXPECT_FALSE(list->SortDescending);
        }
    }
}

// The keyword choosers listed the keywords as stored (Liebe, Freundschaft,
// Familie); the person chooser's list was as narrow as the box and cut a
// long name.
TEST_F(SearchWindowFilterRowTest, KeywordChoosersAreSortedAndAChoosersListFitsItsLongestEntry)
{
    start();
    TAufnInfo *boot = Recording(Cassette(1), QStringLiteral("Das Boot"), 0, 3600);
    TStwInfo *themen = AddStwCategory(QStringLiteral("Themen"));
    for (const char *keyword : { "Liebe", "Freundschaft", "Familie", "Ärger", "Zorn", "abenteuer" })
        themen->pool->FindOrAdd(QString::fromUtf8(keyword));
    const QString longName = QStringLiteral("Meisenbach-Oberhausen, Maximilian-Alexander");
    TPersInfo *group = DefaultPersCategory();
    ASSERT_TRUE(group && group->pool);
    const int person = group->pool->FindOrAdd(
        QStringLiteral("Maximilian-Alexander"), QStringLiteral("Meisenbach-Oberhausen"));
    group->pool->FindOrAdd(QStringLiteral("Eva"), QStringLiteral("Berg"));
    TFrmSuchen *w = OpenSearch(PageStichworte);
    const QStringList sorted = { QStringLiteral(" "), QStringLiteral("abenteuer"), QStringLiteral("Ärger"),
        QStringLiteral("Familie"), QStringLiteral("Freundschaft"), QStringLiteral("Liebe"),
        QStringLiteral("Zorn") };
    EXPECT_EQ(Items(w->Stw1.Chooser), sorted);
    EXPECT_EQ(Items(w->Stw2.Chooser), sorted);
    // A keyword put into the set and taken out again goes back to its place.
    w->Stw1.Chooser->setCurrentIndex(w->Stw1.Chooser->findText(QStringLiteral("Familie")));
    QTest::mouseClick(w->Stw1.Plus, Qt::LeftButton);
    ASSERT_EQ(w->Stw1.List->count(), 1);
    w->Stw1.List->setCurrentRow(0);
    QTest::mouseClick(w->Stw1.Minus, Qt::LeftButton);
    EXPECT_EQ(Items(w->Stw1.Chooser), sorted);

    // The extended search takes the keywords it finds out of the chooser;
    // one given back goes to its place.
    SetSucheStwRunner([](TDlgSucheStw &dialog) {
        QTest::keyClicks(dialog.EdtSuch, QStringLiteral("rger"));
        QTest::mouseClick(dialog.BtnSuchen, Qt::LeftButton);
        return dialog.result();
    });
    QTest::mouseClick(w->Stw1.Extended, Qt::LeftButton);
    SetSucheStwRunner({});
    ASSERT_EQ(w->Stw1.List->count(), 1);
    EXPECT_EQ(w->Stw1.List->item(0)->text(), QStringLiteral("Ärger"));
    QStringList without = sorted;
    without.removeAll(QStringLiteral("Ärger"));
    EXPECT_EQ(Items(w->Stw1.Chooser), without);
    w->Stw1.List->setCurrentRow(0);
    QTest::mouseClick(w->Stw1.Minus, Qt::LeftButton);
    EXPECT_EQ(Items(w->Stw1.Chooser), sorted);

    ClickTab(w, PagePersonen);
    for (int i = 0; i < w->CBPersGruppen->count() && w->CBPersGruppen->currentData().value<void *>() != group;
         ++i)
        QTest::keyClick(w->CBPersGruppen, Qt::Key_Down);
    ASSERT_EQ(w->CBPersGruppen->currentData().value<void *>(), group);
    AddPersToRecording(group, person, boot->LfdNr, w->FBPersFkts->ItemNumber(0));
    QComboBox *chooser = w->Pers1.Chooser;
    QTest::mouseClick(chooser, Qt::LeftButton, {}, ArrowOf(chooser));
    QAbstractItemView *list = chooser->view();
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(Items(chooser), QStringList({ QStringLiteral("Berg, Eva"), longName }));
    const QRect item = list->visualRect(list->model()->index(1, 0));
    EXPECT_GE(list->viewport()->width(), chooser->fontMetrics().horizontalAdvance(longName))
        << "the longest name is shown whole";
    EXPECT_GT(list->width(), chooser->width());
    EXPECT_LE(list->window()->geometry().right(), chooser->screen()->availableGeometry().right() + 1);
    EXPECT_GE(item.width(), chooser->fontMetrics().horizontalAdvance(longName));
    QTest::keyClick(list, Qt::Key_Escape);
}

// "<Keine Zuordnung>" (media without a location) and a new catalogue's
// first location "<keine Zuordnung>" were two entries of the location
// filter: one stands for both.
TEST_F(SearchWindowFilterRowTest, OneNoLocationEntryStandsForBothKinds)
{
    start();
    TStandortInfo *first = StandortByLfdNr(1);
    ASSERT_EQ(first->Name.compare(StandortKeineZuordnung()->Name, Qt::CaseInsensitive), 0);
    TMediumInfo *listed = Cassette(1);
    MoveMediumToStandort(listed, first);
    Recording(listed, QStringLiteral("Das Boot"), 0, 3600);
    TMediumInfo *without = Cassette(2);
    RemoveMediumFromStandort(without);
    Recording(without, QStringLiteral("Tatort"), 0, 3600);
    TMediumInfo *keller = Cassette(3);
    MoveMediumToStandort(keller, AddStandort(QStringLiteral("Keller")));
    Recording(keller, QStringLiteral("Heimat"), 0, 3600);
    TFrmSuchen *w = OpenSearch(PageTitel);
    TFilterBox *box = w->FilterBoxes[FltStandorte];
    int noLocation = -1;
    int entries = 0;
    for (int i = 0; i < box->count(); ++i) {
        if (box->item(i)->text().compare(StandortKeineZuordnung()->Name, Qt::CaseInsensitive) == 0) {
            noLocation = i;
            ++entries;
        }
    }
    ASSERT_EQ(entries, 1);
    // "Standorte" is chosen on "Titel" by default; the one entry alone
    // finds the media of both.
    ASSERT_TRUE(w->FilterChoice[FltStandorte]->isChecked());
    box->SelectAll(false);
    box->SetSelected(noLocation, true);
    QTest::mouseClick(w->BtnSuchen, Qt::LeftButton);
    EXPECT_EQ(Titles(w->LVTitel), QStringList({ QStringLiteral("Boot"), QStringLiteral("Tatort") }));
}

// "im Zeitraum (bis:)" shows "(von:)" before the first date: on the main
// window as it first opens at 1024 × 768 (900 pixels wide) it moved the kind
// and date groups 28 pixels left and cut "Klassifizierungen".
TEST_F(SearchWindowFilterRowTest, ChoosingARangeMovesNoGroupOfTheFilterRow)
{
    start();
    TFrmSuchen *w = OpenSearch(PageTitel);
    form->resize(900, 640);
    Click(w->FilterChoice[FltAufnDatum]);
    QCoreApplication::processEvents();
    const int kinds = w->GBFltMedienArt->x();
    const int dates = w->GBAufnDatum->x();
    QCheckBox *classes = w->FilterChoice[FltKlassen];
    const int classesWidth = classes->width();
    Click(w->RBDatumModus[3]);
    ASSERT_TRUE(w->LbVon->isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(w->GBFltMedienArt->x(), kinds);
    EXPECT_EQ(w->GBAufnDatum->x(), dates);
    EXPECT_EQ(classes->width(), classesWidth);
    EXPECT_GE(classes->width(), classes->sizeHint().width()) << "\"Klassifizierungen\" is not cut";
}

// The search window's date fields are plain texts: a date typed after a
// click right of the (empty) text is the filter's date.
TEST_F(SearchWindowFilterRowTest, ADateTypedIntoADateFieldIsTheFiltersDate)
{
    start();
    TMediumInfo *m = Cassette(1);
    Recording(m, QStringLiteral("Das Boot"), 0, 3600)->VonDatum = MakePartialDate(2026, 12, 18);
    Recording(m, QStringLiteral("Tatort"), 3600, 3600)->VonDatum = MakePartialDate(2025, 1, 1);
    TFrmSuchen *w = OpenSearch(PageTitel);
    Click(w->FilterChoice[FltAufnDatum]);
    QLineEdit *from = w->EdtVonDatum;
    QTest::mouseClick(from, Qt::LeftButton, {}, QPoint(from->width() - 4, from->height() / 2));
    ASSERT_TRUE(from->hasFocus());
    QTest::keyClicks(from, QStringLiteral("18.12.2026"));
    QTest::keyClick(from, Qt::Key_Tab);
    EXPECT_EQ(from->text(), QStringLiteral("18.12.2026"));
    QTest::mouseClick(w->BtnSuchen, Qt::LeftButton);
    EXPECT_EQ(Titles(w->LVTitel), QStringList({ QStringLiteral("Boot") }));
}

// Opened on the tab "Filter", the window showed the filter choice squeezed
// over its buttons ("Folge", "Medie", "Aufna").
TEST_F(SearchWindowFilterRowTest, OpenedOnTheFilterTabTheFilterChoiceStaysOffTheButtons)
{
    start();
    TFrmSuchen *w = OpenSearch(PageTitel);
    ClickTab(w, PageFilter);
    w = Restart();
    ASSERT_EQ(w->ActivePage(), PageFilter);
    EXPECT_FALSE(w->PnFilter->isVisible());
    ClickTab(w, PageTitel);
    EXPECT_TRUE(w->PnFilter->isVisible());
    EXPECT_TRUE(w->Titel.Term1.Edit->parentWidget()->parentWidget()->isAncestorOf(w->PnFilter));
}
