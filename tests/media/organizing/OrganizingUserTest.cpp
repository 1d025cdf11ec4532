// The organizing window as the user meets it: the real main window starts
// on the arranged database and shows the window through its menu; what the
// user does there with keys, clicks and drags is found again when the
// database is opened afresh.
#include "OrganizingFixture.h"

#include "HtmlHelp.h"
#include "ImageButtonKinds.h"
#include "InstallMediaPresets.h"
#include "InstallOrganizingWindow.h"
#include "MediaEntry.h"
#include "RecordingEntry.h"
#include "RecordingsModel.h"
#include "ShellCommands.h"
#include "TAufnInfo.h"
#include "TColorButton.h"
#include "TDlgPicEditor.h"
#include "TFrmEingabe.h"
#include "TFrmMenue.h"
#include "TFrmVorgaben.h"
#include "TImgSpeedBtn.h"
#include "TLookupClass.h"
#include "TMyCheckBox.h"
#include "TPicChoiseBox.h"
#include "TSortListView.h"
#include "TView.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>

#include <vector>

namespace {

class OrganizingUserTest : public OrganizingFixture
{
protected:
    void SetUp() override
    {
        OrganizingFixture::SetUp();
        CloseDatabaseFiles();
    }

    void TearDown() override
    {
        if (form) {
            form->CloseDatabase(true);
            form.reset();
        }
        RegisterView(ViewOrganisieren, {});
        RegisterView(ViewVorgaben, {});
        CommandLineDatabaseFile.clear();
        ClearShellCommands();
        if (!DatabaseIni)
            Open();
        OrganizingFixture::TearDown();
    }

    void startProgram()
    {
        CommandLineDatabaseFile = databaseFolder + "Filme.tx2db";
        InstallOrganizingWindow();
        form = std::make_unique<TFrmMenue>();
        form->resize(1200, 850);
        form->show();
        form->StartUpFirstIdle();
        form->StartUpSecondIdle();
        QApplication::processEvents();
    }

    // The program started on the presets' "Kategorien" page, its first
    // category clicked and shown.
    void showFirstCategory(TFrmVorgaben *&presets)
    {
        InstallMediaPresets();
        startProgram();
        ASSERT_NE(DMPiktogramme, nullptr);
        form->findChild<QAction *>(QStringLiteral("AcVorgKategorien"))->trigger();
        QApplication::processEvents();
        presets = FrmVorgaben;
        ASSERT_NE(presets, nullptr);
        QListWidget *list = presets->LVKategorien;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        ASSERT_NE(presets->ShownCategory(), nullptr);
    }

    void endProgram()
    {
        form->CloseDatabase(true);
        form.reset();
        Open();
    }

    // The tab of the page, clicked.
    static void ClickPage(TFrmOrganisieren *view, int page)
    {
        QTabBar *bar = view->PageControl1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
        QApplication::processEvents();
    }

    // A right click on the node and the command of the menu it opens.
    static void RunNodeCommand(TPlaceTreeView *tree, const TOrgNode &node, QMenu *menu, const char *command)
    {
        QTreeWidgetItem *item = Item(tree, node);
        ASSERT_NE(item, nullptr);
        tree->scrollToItem(item);
        const QPoint at = tree->visualItemRect(item).center();
        QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
        QApplication::sendEvent(tree->viewport(), &event);
        ASSERT_TRUE(menu->isVisible());
        auto *action = menu->findChild<QAction *>(QString::fromLatin1(command));
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        menu->hide();
        action->trigger();
        QApplication::processEvents();
    }

    // The organizing window on its media page, shown through the main
    // window's menu.
    TFrmOrganisieren *ShowMediaPage()
    {
        form->findChild<QAction *>(QStringLiteral("AcOrgaMedien"))->trigger();
        QApplication::processEvents();
        return FrmOrganisieren();
    }

    std::unique_ptr<TFrmMenue> form;
};

// F1 with the focus in a control of a page, and "Hilfe › Direkte Hilfe",
// open the help on organizing whichever page of the window is shown.
TEST_F(OrganizingUserTest, FOneAndDirectHelpOnEveryPageOpenTheOrganizingHelp)
{
    startProgram();
    QApplication::setActiveWindow(form.get());
    TFrmOrganisieren *view = ShowMediaPage();
    ASSERT_NE(view, nullptr);
    QTabBar *bar = view->PageControl1->tabBar();
    QStringList shown;
    for (int page = 0; page < bar->count(); ++page) {
        // Back in the main window once the help window has gone.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ClickPage(view, page);
        QWidget *field = nullptr;
        for (QWidget *w : view->PageControl1->widget(page)->findChildren<QWidget *>()) {
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) {
                field = w;
                break;
            }
        }
        ASSERT_NE(field, nullptr) << page;
        field->setFocus();
        QTest::keyClick(field, Qt::Key_F1);
        const QString byKey = HtmlHelpShownPage().section("::", 1);
        UnloadHtmlHelp();
        form->Action("MIHilfeDirekt")->trigger();
        shown << bar->tabText(page) + " -> " + byKey + ", " + HtmlHelpShownPage().section("::", 1);
        UnloadHtmlHelp();
    }
    const QString page = QStringLiteral(" -> html/organisation.html, html/organisation.html");
    const QStringList pages { "Medien", "Titel-/Aufnahmen-Liste", "Projekte", "Standorte", "Stichworte",
        "Personen", "Klassifizierungen" };
    EXPECT_EQ(shown.join(" | ").toStdString(), (pages.join(page + " | ") + page).toStdString());
}

TEST_F(OrganizingUserTest, MediaAreRemovedMovedAndDeletedThroughTheWindowAndStayThat)
{
    DialogAnswers answers;
    startProgram();
    auto *show = form->findChild<QAction *>(QStringLiteral("AcOrgaMedien"));
    ASSERT_NE(show, nullptr);
    ASSERT_TRUE(show->isEnabled());
    show->trigger();
    QApplication::processEvents();
    ASSERT_EQ(form->ShownView, int(ViewOrganisieren));
    TFrmOrganisieren *view = FrmOrganisieren();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->ActivePage(), TFrmOrganisieren::PageMedien);

    // Three media selected with the mouse, Delete asks once for all three.
    TSortListView *list = view->LVKassetten;
    SelectMedia(list, { 2, 3, 4 });
    ASSERT_EQ(list->GetSelCount(), 3);
    answers.Answer(mrNo);
    QTest::keyClick(list, Qt::Key_Delete);
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Last().title, "Entfernen?");
    EXPECT_EQ(answers.Last().text, "Sollen die 3 ausgewählten Medien wirklich entfernt werden?");
    EXPECT_EQ(list->GetItemCount(), 6);
    answers.Answer(mrYes);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(list->GetItemCount(), 3);

    // On "Projekte" a medium deleted from its node leaves no node behind.
    ClickPage(view, TFrmOrganisieren::PageProjekte);
    const TOrgNode cassette = Node(Medium(5));
    const TOrgNode onCassette = Node(RecordingOn(5, 0));
    ASSERT_NE(Item(view->TVProjekte, onCassette), nullptr);
    answers.SetAnswerer([](const AskedDialog &) { return DialogAnswer::Result(mrYes); });
    RunNodeCommand(view->TVProjekte, cassette, view->PMKassetten, "MI_StdKassLoeschen");
    EXPECT_EQ(Medium(5), nullptr);
    TreeTexts(view->TVProjekte); // every node listed
    EXPECT_EQ(view->TVProjekte->FindNode(cassette), nullptr);
    std::function<bool(QTreeWidgetItem *)> holds = [&](QTreeWidgetItem *item) {
        const TOrgNode node = TPlaceTreeView::NodeOf(item);
        if (node == cassette || node == onCassette)
            return true;
        for (int i = 0; i < item->childCount(); ++i)
            if (holds(item->child(i)))
                return true;
        return false;
    };
    for (int i = 0; i < view->TVProjekte->topLevelItemCount(); ++i)
        EXPECT_FALSE(holds(view->TVProjekte->topLevelItem(i)));

    // On "Standorte" the last cassette is dragged into the cellar.
    ClickPage(view, TFrmOrganisieren::PageStandorte);
    Drag(view->StandorteL, Node(Medium(6)), view->StandorteR, Node(Location("Keller")));
    EXPECT_EQ(Medium(6)->Standort, Location("Keller"));

    endProgram();
    EXPECT_EQ(MediaInNumberOrder().Count(), 2);
    EXPECT_EQ(Medium(1)->Standort, StandortByLfdNr(1));
    EXPECT_EQ(Medium(6)->Standort->Name, "Keller");
    EXPECT_EQ(MediaCount("Keller"), 1);
    EXPECT_EQ(FindProjektByName(QStringLiteral("Urlaub"))->Medien.Count(), 1);
    EXPECT_EQ(RecordingsByLfdNr().Count(), 5);
}

// The media list's menu opened with a right click on a row, or with the
// menu key, over one medium or two: a right click inside the selection
// kept only the clicked medium, and the menu key's menu named two media
// as one for its label and export commands.
TEST_F(OrganizingUserTest, TheMediaListMenuKeepsTheSelectionAndNamesItsCount)
{
    startProgram();
    TFrmOrganisieren *view = ShowMediaPage();
    ASSERT_NE(view, nullptr);
    TSortListView *list = view->LVKassetten;
    QMenu *menu = view->PMKassListe;
    const auto captions = [menu] {
        QStringList texts;
        for (const char *name :
            { "MI_KLEntfernen", "MI_KLVerleihen", "MI_KLEtikett", "MI_KLEinleger", "MI_KLExportieren" }) {
            auto *action = menu->findChild<QAction *>(QString::fromLatin1(name));
            texts.append(action ? action->text() : QStringLiteral("(none)"));
        }
        return texts;
    };
    const QStringList one = { "Medium entfernen", "Medium verleihen", "&Etikett \"drucken\"",
        "E&inleger \"drucken\"", "Medium e&xportieren" };
    const QStringList two = { "Ausgewählte Medien entfernen", "Ausgewählte Medien verleihen",
        "&Etiketten \"drucken\"", "E&inleger \"drucken\"", "Ausgewählte Medien e&xportieren" };
    const struct
    {
        std::vector<int> selected; // medium numbers, clicked in this order
        bool menuKey;
        QStringList captions;
    } cases[] = {
        { { 4, 5 }, false, two },
        { { 4, 5 }, true, two },
        { { 5 }, false, one },
        { { 5 }, true, one },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 selected, %2")
                         .arg(c.selected.size())
                         .arg(c.menuKey ? "menu key" : "right click")
                         .toStdString());
        SelectMedia(list, c.selected);
        ASSERT_EQ(list->GetSelCount(), int(c.selected.size()));
        menu->clear();
        if (c.menuKey) {
            // As Qt sends the menu key to the focused list: at its middle.
            const QPoint middle = list->rect().center();
            QContextMenuEvent event(QContextMenuEvent::Keyboard, middle, list->mapToGlobal(middle));
            QApplication::sendEvent(list, &event);
        } else {
            // Over the medium 5, the last one clicked.
            RightClickRow(list, 4);
        }
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(list->GetSelCount(), int(c.selected.size()));
        EXPECT_EQ(captions(), c.captions);
        menu->hide();
        QApplication::processEvents();
    }
}

// The label and inlay commands of the media list's menu are offered for
// several media, or for one that is a cassette; for a single DVD or
// external medium they stay greyed.
TEST_F(OrganizingUserTest, LabelAndInlayCommandsAreOfferedForSeveralMediaOrOneCassette)
{
    startProgram();
    TFrmOrganisieren *view = ShowMediaPage();
    ASSERT_NE(view, nullptr);
    TSortListView *list = view->LVKassetten;
    QMenu *menu = view->PMKassListe;
    ASSERT_EQ(Medium(3)->MedienArt, MediumKindDvd);
    ASSERT_EQ(Medium(2)->MedienArt, MediumKindExternal);
    ASSERT_EQ(Medium(5)->MedienArt, MediumKindCassette);
    const struct
    {
        std::vector<int> selected; // medium numbers, clicked in this order
        bool offered;
    } cases[] = {
        { { 3 }, false },
        { { 2 }, false },
        { { 5 }, true },
        { { 3, 4 }, true },
        { { 3, 5 }, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.selected));
        SelectMedia(list, c.selected);
        ASSERT_EQ(list->GetSelCount(), int(c.selected.size()));
        menu->clear();
        RightClickRow(list, c.selected.back() - 1);
        ASSERT_TRUE(menu->isVisible());
        for (const char *name : { "MI_KLEtikett", "MI_KLEinleger" }) {
            auto *action = menu->findChild<QAction *>(QString::fromLatin1(name));
            ASSERT_NE(action, nullptr) << name;
            EXPECT_EQ(action->isEnabled(), c.offered) << name;
        }
        menu->hide();
        QApplication::processEvents();
    }
}

} // namespace

namespace {

// Draws one cell of the pictogram editor in a colour of its palette and
// takes the picture with OK; counts the editors that opened.
void DrawInEditor(int &opened, const char *colour, QPoint cell)
{
    WhenShown<TDlgPicEditor>([&opened, colour, cell](TDlgPicEditor &editor) {
        ++opened;
        QTest::mouseClick(editor.findChild<TColorButton *>(QString::fromLatin1(colour)), Qt::LeftButton);
        QTest::mouseClick(
            editor.PBBild, Qt::LeftButton, {}, QPoint(2 + cell.x() * 8 + 4, 2 + cell.y() * 8 + 4));
        QTest::mouseClick(editor.BtnOK, Qt::LeftButton);
    });
}

QColor Pixel(const QIcon &icon, QPoint at)
{
    return icon.pixmap(QSize(PictogramSize, PictogramSize)).toImage().pixelColor(at);
}

} // namespace

// "Neues Piktogramm erzeugen" beside a category's pictogram and beside a
// person slot's, and "Angezeigtes Piktogramm ändern", open the pictogram
// editor; what is drawn there is stored and shown where it was asked for.
TEST_F(OrganizingUserTest, APictogramDrawnInTheEditorIsStoredAndShownWhereItWasAskedFor)
{
    TFrmVorgaben *presets = nullptr;
    ASSERT_NO_FATAL_FAILURE(showFirstCategory(presets));
    const int count = DMPiktogramme->PictogramCount();
    QListWidget *list = presets->LVKategorien;
    TKategorie *category = presets->ShownCategory();
    const int number = category->LfdNr;
    TLookupInfo *fkt = category->PersFkt(0);
    ASSERT_TRUE(fkt && fkt->LfdNr > 0) << "the first slot has a function";
    const int fktNumber = fkt->LfdNr;

    int opened = 0;
    QTest::mouseClick(presets->BtnKatAendern, Qt::LeftButton);
    DrawInEditor(opened, "BtnCRed", { 2, 3 });
    QTest::mouseClick(presets->CBKatPic->NewButton(), Qt::LeftButton);
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(presets->CBKatPic->GetPicNr(), count);
    presets->PCKategorie->setCurrentWidget(presets->PnKatGruppen);
    DrawInEditor(opened, "BtnCBlue", { 4, 4 });
    QTest::mouseClick(presets->CBPersPic[0]->NewButton(), Qt::LeftButton);
    ASSERT_EQ(opened, 2);
    // A function counts the user pictograms from 0.
    EXPECT_EQ(presets->CBPersPic[0]->GetPicNr(), count);
    QTest::mouseClick(presets->BtnKatOK, Qt::LeftButton);
    EXPECT_EQ(Pixel(list->currentItem()->icon(), { 2, 3 }), QColor(Qt::red));

    // The shown pictogram changed: a green cell besides the red one.
    QTest::mouseClick(presets->BtnKatAendern, Qt::LeftButton);
    presets->PCKategorie->setCurrentWidget(presets->PnKatAllgemein);
    DrawInEditor(opened, "BtnCGreen", { 6, 6 });
    QTest::mouseClick(presets->CBKatPic->EditButton(), Qt::LeftButton);
    ASSERT_EQ(opened, 3);
    QTest::mouseClick(presets->BtnKatOK, Qt::LeftButton);

    endProgram();
    EXPECT_EQ(DMPiktogramme->PictogramCount(), count + 2);
    EXPECT_EQ(CategoryByNumber(number)->PicNr, count);
    EXPECT_EQ(PersFktsLookup->ByNumber(fktNumber)->Data, count);
    const QImage drawn = DMPiktogramme->Pictogram(count);
    EXPECT_EQ(drawn.pixelColor(2, 3), QColor(Qt::red));
    EXPECT_EQ(drawn.pixelColor(6, 6), QColor(0, 128, 0));
    EXPECT_EQ(DMPiktogramme->Pictogram(count + 1).pixelColor(4, 4), QColor(Qt::blue));
}

// A pictogram drawn for a category's change that is then discarded with
// "Verwerfen" goes with the change: the choices no longer offer it, the
// category keeps its pictogram, and the pictogram table holds no row for it.
TEST_F(OrganizingUserTest, APictogramDrawnForADiscardedChangeIsNotKept)
{
    TFrmVorgaben *presets = nullptr;
    ASSERT_NO_FATAL_FAILURE(showFirstCategory(presets));
    const int count = DMPiktogramme->PictogramCount();
    TKategorie *category = presets->ShownCategory();
    const int number = category->LfdNr;
    const int picture = category->PicNr;
    const int offered = presets->CBKatPic->ComboBox()->count();
    const int offeredToPersons = presets->CBPersPic[0]->ComboBox()->count();

    int opened = 0;
    QTest::mouseClick(presets->BtnKatAendern, Qt::LeftButton);
    DrawInEditor(opened, "BtnCRed", { 2, 3 });
    QTest::mouseClick(presets->CBKatPic->NewButton(), Qt::LeftButton);
    ASSERT_EQ(opened, 1);
    ASSERT_EQ(presets->CBKatPic->GetPicNr(), count);
    ASSERT_EQ(DMPiktogramme->PictogramCount(), count + 1);
    QTest::mouseClick(presets->BtnKatCancel, Qt::LeftButton);
    EXPECT_EQ(category->PicNr, picture);
    EXPECT_EQ(presets->CBKatPic->GetPicNr(), picture);
    EXPECT_EQ(presets->CBKatPic->ComboBox()->count(), offered);
    EXPECT_EQ(presets->CBPersPic[0]->ComboBox()->count(), offeredToPersons);
    EXPECT_EQ(DMPiktogramme->PictogramCount(), count);

    endProgram();
    EXPECT_EQ(DMPiktogramme->PictogramCount(), count);
    EXPECT_EQ(CategoryByNumber(number)->PicNr, picture);
}

// The texts given to the sound and extra infos on "Bild- + Ton-Infos" are
// the entry window's check boxes in the same places of its groups.
TEST_F(OrganizingUserTest, TheSoundAndExtraInfosOfThePresetsAreTheEntryWindowsBoxes)
{
    InstallMediaPresets();
    InstallMediaEntry();
    startProgram();
    form->findChild<QAction *>(QStringLiteral("AcVorgAufnOpts"))->trigger();
    QApplication::processEvents();
    TFrmVorgaben *presets = FrmVorgaben;
    ASSERT_NE(presets, nullptr);
    const char *const places[] = { "TonC", "TonD", "TonE", "TonF", "TonG", "TonH", "ExtraA", "ExtraB",
        "ExtraC", "ExtraD", "ExtraE", "ExtraF", "ExtraG", "ExtraH" };
    for (const char *place : places) {
        auto *check = presets->findChild<TMyCheckBox *>(QStringLiteral("CB") + QLatin1String(place));
        auto *edit = presets->findChild<QLineEdit *>(QStringLiteral("Edt") + QLatin1String(place));
        ASSERT_TRUE(check && edit) << place;
        if (!check->Checked())
            QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QLatin1String(place) + QStringLiteral("-Test"));
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    form->CloseDatabase(true);
    form.reset();

    startProgram();
    TAufnInfo *recording = RecordingsByLfdNr().Item<TAufnInfo>(0);
    QStringList sound;
    QStringList extra;
    WhenShown<TFrmEingabe>([&](TFrmEingabe &entry) {
        for (const TMyCheckBox *box : entry.GBTonInfos->findChildren<TMyCheckBox *>())
            if (box->objectName().startsWith(QLatin1String("CBTonInfo")) && box->isEnabled())
                sound.append(box->text());
        for (const TMyCheckBox *box : entry.GBExtraInfos->findChildren<TMyCheckBox *>())
            if (box->isEnabled())
                extra.append(box->text());
        entry.reject();
    });
    EditRecording(recording, false);
    EXPECT_EQ(sound,
        (QStringList { "TonC-Test", "TonD-Test", "TonE-Test", "TonF-Test", "TonG-Test", "TonH-Test" }));
    EXPECT_EQ(extra,
        (QStringList { "ExtraA-Test", "ExtraB-Test", "ExtraC-Test", "ExtraD-Test", "ExtraE-Test",
            "ExtraF-Test", "ExtraG-Test", "ExtraH-Test" }));
}

// Typing a title into the main window's quick search slowly, key by key,
// while the organizing window shows a page: each hit is shown on the page,
// and the field keeps the focus and every letter, whichever page selects
// the hit in a list or tree of its own.
TEST_F(OrganizingUserTest, TheQuickSearchKeepsEveryLetterTypedWhileAPageShowsTheHits)
{
    startProgram();
    TFrmOrganisieren *view = ShowMediaPage();
    ASSERT_NE(view, nullptr);
    const struct
    {
        const char *name;
        int page;
    } pages[] {
        { "Medien", TFrmOrganisieren::PageMedien },
        { "Aufnahmen", TFrmOrganisieren::PageAufnahmen },
        { "Projekte", TFrmOrganisieren::PageProjekte },
        { "Standorte", TFrmOrganisieren::PageStandorte },
        { "Stichworte", TFrmOrganisieren::PageStichworte },
        { "Personen", TFrmOrganisieren::PagePersonen },
    };
    for (const auto &page : pages) {
        SCOPED_TRACE(page.name);
        ClickPage(view, page.page);
        form->EdtSchnellSuche->clear();
        form->EdtSchnellSuche->setFocus();
        QApplication::processEvents();
        for (const QChar c : QStringLiteral("Tator")) {
            QWidget *focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            QTest::keyClick(focused, c.toLatin1());
            // Slowly: the hit is shown before the next key comes.
            QApplication::processEvents();
        }
        EXPECT_EQ(form->EdtSchnellSuche->text(), "Tator");
        EXPECT_EQ(QApplication::focusWidget(), form->EdtSchnellSuche);
        EXPECT_GT(QuickSearchHits().Count(), 0);
    }
}
