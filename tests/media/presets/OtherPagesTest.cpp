// The user infos, the groups and the recording options, as a user works
// them; read back after a fresh open.
#include "PresetsFixture.h"

#include "DatabaseSettings.h"
#include "InstallMediaPresets.h"
#include "PresetsInvalidation.h"
#include "TAufnOpt.h"
#include "TDMPiktogramme.h"
#include "TExtDialog.h"
#include "TImgButton.h"
#include "TKategorie.h"
#include "TMyCheckBox.h"
#include "TMyComboBox.h"
#include "TMyRadioButton.h"
#include "TPersPool.h"
#include "TPicChoiseBox.h"
#include "TStwPool.h"
#include "TView.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>

namespace {

class OtherPagesTest : public PresetsFixture
{
protected:
    void Leave(QLineEdit *edit)
    {
        // Focus moves as a user sees it only in the active window.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        edit->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(edit->hasFocus());
        edit->clearFocus();
        QApplication::processEvents();
    }
    // Ticks the option of the box named ("TonC") and types the text into
    // its edit, clicked first, as a user does; the focus stays there.
    void TypeIntoOptionBox(const char *name, const QString &text, QLineEdit *&edit)
    {
        auto *check = window->findChild<TMyCheckBox *>(QStringLiteral("CB") + QLatin1String(name));
        edit = window->findChild<QLineEdit *>(QStringLiteral("Edt") + QLatin1String(name));
        ASSERT_TRUE(check && edit) << name;
        if (!check->Checked())
            QTest::mouseClick(check, Qt::LeftButton);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }
};

} // namespace

TEST_F(OtherPagesTest, AUserLabelOfBlanksIsRefusedAndAnotherIsTrimmed)
{
    Show(TFrmVorgaben::PgAnwInfos);
    QLineEdit *edit = window->EdtMedAnwInfos[0];
    const QString before = DatabaseSettings.MediumInfoName[0];
    // A label is edited only while its info is in use.
    if (!window->CBMedAnwInfos[0]->Checked())
        window->CBMedAnwInfos[0]->click();
    ASSERT_TRUE(edit->isEnabled());
    const bool inUse = true;
    DialogAnswers answers;
    answers.Answer(mrCancel);
    edit->setText(QStringLiteral("   "));
    Leave(edit);
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Asked().first().name, "DlgLeereEingabe");
    EXPECT_EQ(edit->text(), before);

    edit->setText(QStringLiteral("  Farbe  "));
    Leave(edit);
    EXPECT_EQ(edit->text(), "Farbe");
    // Switched, the list and label follow; label and values stay.
    window->CBMedAnwInfos[0]->click();
    EXPECT_EQ(edit->isEnabled(), !inUse);
    EXPECT_EQ(window->List(QStringLiteral("ELVMedAnwInfosA"))->Enabled(), !inUse);
    EXPECT_EQ(edit->text(), "Farbe");
    window->SelectPage(TFrmVorgaben::PgKategorien);
    ReopenWithWindow();
    EXPECT_EQ(DatabaseSettings.MediumInfoName[0], "Farbe");
    EXPECT_EQ(DatabaseSettings.MediumInfoInUse[0], !inUse);
}

// A click where the user sees the label edit reaches it, whatever lies
// under it; what is typed there is the stored label.
TEST_F(OtherPagesTest, AUserLabelIsTypedAfterAClickIntoIt)
{
    Show(TFrmVorgaben::PgAnwInfos);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    for (const int letter : { 0, 5 }) {
        TMyCheckBox *box = window->CBMedAnwInfos[size_t(letter)];
        if (!box->Checked())
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QLineEdit *edit = window->EdtMedAnwInfos[size_t(letter)];
        ASSERT_TRUE(edit->isEnabled());
        const QPoint at = edit->mapTo(window.get(), edit->rect().center());
        QWidget *under = window->childAt(at);
        ASSERT_NE(under, nullptr);
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(window.get(), at));
        QApplication::processEvents();
        QWidget *focus = QApplication::focusWidget();
        ASSERT_EQ(focus, edit) << "the click reached " << qPrintable(under->objectName());
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(focus, QStringLiteral("Name%1").arg(QChar(u'A' + letter)));
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    window->SelectPage(TFrmVorgaben::PgKategorien);
    ReopenWithWindow();
    EXPECT_EQ(DatabaseSettings.MediumInfoName[0], "NameA");
    EXPECT_EQ(DatabaseSettings.MediumInfoName[5], "NameF");
}

TEST_F(OtherPagesTest, AFunctionsPictogramIsItsPositionAmongTheUserPictograms)
{
    // Loaded when the database opens, as in the program.
    auto pictograms = std::make_unique<TDMPiktogramme>();
    ReopenWithWindow();
    ASSERT_GT(pictograms->PictogramCount(), 8);
    TLookupInfo *f = PersFktsLookup->Add(QStringLiteral("Beleuchter"));
    const qint32 number = f->LfdNr;
    f->Data = 3; // the fourth user pictogram: number 4
    PersFktsLookup->SetData(f);
    TKategorie *category = CategoryByNumber(1);
    category->PersFkt1 = f;
    SaveCategory(category);
    window->InvalidatePages(false);

    Show(TFrmVorgaben::PgPersStwInfos);
    window->ELVPersFkts->GetItems()->setCurrentRow(RowOf(window->ELVPersFkts, QStringLiteral("Beleuchter")));
    TPicChoiseBox *choice = window->PCBPersFkts;
    EXPECT_EQ(choice->GetPicNr(), 3);
    EXPECT_EQ(choice->GetPicNr() + choice->PicSystem, TDMPiktogramme::ImageIndexOf(4));
    // One item per user pictogram, none drawn past the list.
    EXPECT_EQ(choice->Items().Count(), pictograms->PictogramCount() - 1);
    // The one chosen is stored as its position.
    choice->ComboBox()->setCurrentIndex(5);
    emit choice->ComboBox()->activated(5);
    ReopenWithWindow();
    EXPECT_EQ(PersFktsLookup->ByNumber(number)->Data, 5);

    // The category page draws the same pictogram for that function.
    Show(TFrmVorgaben::PgKategorien);
    const QList<QListWidgetItem *> rows
        = window->LVKategorien->findItems(CategoryByNumber(1)->Name, Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    window->LVKategorien->setCurrentItem(rows.first());
    TPicChoiseBox *slot = window->CBPersPic[0];
    EXPECT_EQ(slot->GetPicNr(), 5);
    EXPECT_EQ(slot->GetPicNr() + slot->PicSystem, TDMPiktogramme::ImageIndexOf(6));
}

TEST_F(OtherPagesTest, DeletingAPersonGroupClearsItInEveryCategory)
{
    Show(TFrmVorgaben::PgPersStwInfos);
    DialogAnswers answers;
    answers.AnswerInput(QStringLiteral("Synchron"));
    window->ELVPersGrps->NewItem();
    TPersInfo *group = PersCategoryByName(QStringLiteral("Synchron"));
    ASSERT_NE(group, PersNoneCategory());
    for (int number : { 1, 2, 3 }) {
        TKategorie *category = CategoryByNumber(number);
        category->PersGrp6 = group;
        SaveCategory(category);
    }
    // A name in use is refused.
    answers.AnswerInput(QStringLiteral("synchron")).Answer(mrOk);
    const int count = window->ELVPersGrps->GetItems()->count();
    window->ELVPersGrps->NewItem();
    EXPECT_EQ(window->ELVPersGrps->GetItems()->count(), count);
    EXPECT_EQ(answers.Asked().last().name, "MsgPersPoolExists");

    window->ELVPersGrps->GetItems()->setCurrentRow(RowOf(window->ELVPersGrps, QStringLiteral("Synchron")));
    answers.Answer(mrYes);
    window->ELVPersGrps->DeleteItem();
    EXPECT_EQ(answers.Asked().last().text,
        "Sie wollen eine Personen-Gruppe löschen!\n\nDas Löschen einer Personen-Gruppe ist nicht zu "
        "empfehlen.\nEs werden ebenfalls alle Personen gelöscht, \ndie zu dieser Gruppe gehören.\n\nSoll die "
        "Gruppe \"Synchron\" wirklich gelöscht werden?");
    ReopenWithWindow();
    EXPECT_EQ(PersCategoryByName(QStringLiteral("Synchron")), PersNoneCategory());
    for (int number : { 1, 2, 3 })
        EXPECT_EQ(CategoryByNumber(number)->PersGrp6, PersNoneCategory()) << number;
}

// A new database's categories name keyword groups 1 to 3 before any exists
// ("Spielfilm" 1, "Sport" 2, "Reise" 3): the groups a user makes take
// these places at once, in memory as on the categories page, without a
// fresh open of the database.
TEST_F(OtherPagesTest, KeywordGroupsMadeInANewDatabaseTakeThePlacesItsCategoriesKeepForThem)
{
    ASSERT_EQ(StwCategoryCount(), 1) << "only the none group";
    ASSERT_EQ(CategoryByNumber(9)->StwGrp(0), StwNoneCategory());
    Show(TFrmVorgaben::PgPersStwInfos);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    DialogAnswers answers;
    auto *add = window->ELVStwGrps->findChild<QWidget *>(QStringLiteral("BtnNew"));
    ASSERT_NE(add, nullptr);
    for (const char *name : { "Genre", "Sportart", "Land" }) {
        answers.AnswerInput(QString::fromUtf8(name));
        QTest::mouseClick(add, Qt::LeftButton);
    }
    ASSERT_EQ(window->ELVStwGrps->GetItems()->count(), 3);
    const struct
    {
        int category;
        const char *name;
        const char *group;
    } rows[] = { { 1, "Spielfilm", "Genre" }, { 4, "Sport", "Sportart" }, { 9, "Reise", "Land" } };
    const auto check = [&](const char *when) {
        for (const auto &row : rows) {
            SCOPED_TRACE(std::string(when) + ": " + row.name);
            const TKategorie *category = CategoryByNumber(row.category);
            ASSERT_EQ(category->Name, row.name);
            EXPECT_EQ(category->StwGrp(0)->name, row.group);
            EXPECT_EQ(category->StwGrpCount, 1);
        }
    };
    check("at once");
    QTabBar *tabs = window->PageControl1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(TFrmVorgaben::PgKategorien).center());
    ASSERT_EQ(window->ActivePage(), TFrmVorgaben::PgKategorien);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QListWidgetItem *item = nullptr;
        for (int i = 0; i < window->LVKategorien->count(); ++i)
            if (window->LVKategorien->item(i)->text() == row.name)
                item = window->LVKategorien->item(i);
        ASSERT_NE(item, nullptr);
        window->LVKategorien->scrollToItem(item);
        QTest::mouseClick(window->LVKategorien->viewport(), Qt::LeftButton, {},
            window->LVKategorien->visualItemRect(item).center());
        EXPECT_EQ(window->ECBStwPool[0]->Text(), row.group);
    }
    ReopenWithWindow();
    check("after a fresh open");
}

TEST_F(OtherPagesTest, AnOptionsBoxAndTextAreStoredAtOnce)
{
    Show(TFrmVorgaben::PgAufnOpts);
    EXPECT_EQ(window->CBAufnOpt[26], nullptr);
    EXPECT_EQ(window->EdtAufnOpt[26], nullptr);
    TMyCheckBox *box = window->CBAufnOpt[5];
    QLineEdit *edit = window->EdtAufnOpt[5];
    ASSERT_TRUE(box && edit);
    const bool wasOn = box->Checked();
    box->click();
    EXPECT_EQ(edit->isEnabled(), !wasOn);
    edit->setText(QStringLiteral("HDR"));
    Q_EMIT edit->editingFinished();
    ReopenWithWindow();
    EXPECT_EQ(AufnOptList[5].Text, "HDR");
    EXPECT_EQ((AufnOptList[5].System & 2) != 0, !wasOn);
    ASSERT_TRUE(window->CBAufnOpt[5] && window->EdtAufnOpt[5]);
    EXPECT_EQ(window->EdtAufnOpt[5]->text(), "HDR");
    EXPECT_EQ(window->CBAufnOpt[5]->Checked(), !wasOn);
}

// Each box of "Ton-Infos" and "Extra-Infos" edits the option the entry
// window shows in that place: sound infos C to H are options 12 to 17,
// extra infos A to H options 18 to 25.
TEST_F(OtherPagesTest, TheSoundAndExtraBoxesEditTheOptionsOfTheirGroups)
{
    Show(TFrmVorgaben::PgAufnOpts);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    struct Box
    {
        const char *name;
        int option;
    };
    const Box boxes[] = { { "TonC", 12 }, { "TonD", 13 }, { "TonE", 14 }, { "TonF", 15 }, { "TonG", 16 },
        { "TonH", 17 }, { "ExtraA", 18 }, { "ExtraB", 19 }, { "ExtraC", 20 }, { "ExtraD", 21 },
        { "ExtraE", 22 }, { "ExtraF", 23 }, { "ExtraG", 24 }, { "ExtraH", 25 } };
    for (const Box &box : boxes) {
        QLineEdit *edit = nullptr;
        ASSERT_NO_FATAL_FAILURE(
            TypeIntoOptionBox(box.name, QLatin1String(box.name) + QStringLiteral("-Test"), edit));
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    ReopenWithWindow();
    for (const Box &box : boxes) {
        EXPECT_EQ(AufnOptList[size_t(box.option)].Text, QLatin1String(box.name) + QStringLiteral("-Test"))
            << box.option;
        EXPECT_NE(AufnOptList[size_t(box.option)].System & 2, 0) << box.option;
    }
    ASSERT_NE(window->CBAufnOpt[13], nullptr);
    EXPECT_EQ(window->CBAufnOpt[13]->objectName(), "CBTonD");
    EXPECT_EQ(AufnOptList[26].Text, "<frei>");
}

// A text longer than an option's field is refused at the edit, as the
// label edits refuse theirs: what the box shows is what is stored.
TEST_F(OtherPagesTest, AnOptionsBoxTakesNoMoreThanItsFieldHolds)
{
    Show(TFrmVorgaben::PgAufnOpts);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const QString typed = QStringLiteral("WMWM Text der Option XYZ12");
    const struct
    {
        const char *name;
        int option;
    } boxes[] = { { "TonC", 12 }, { "ExtraH", 25 } };
    for (const auto &box : boxes) {
        QLineEdit *edit = nullptr;
        ASSERT_NO_FATAL_FAILURE(TypeIntoOptionBox(box.name, typed, edit));
        EXPECT_EQ(edit->text(), typed.left(20)) << box.name;
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    ReopenWithWindow();
    for (const auto &box : boxes)
        EXPECT_EQ(AufnOptList[size_t(box.option)].Text, typed.left(20)) << box.option;
}

// Whether a layout places the widget (the parts of a compound control
// place themselves).
bool LaidOut(const QLayout *layout, const QWidget *widget)
{
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget || LaidOut(item->layout(), widget))
            return true;
    }
    return false;
}

// The least the window gets: its own minimum width, and the height the main
// window leaves it at its least size (760 x 570) on a 1024 x 768 screen.
// The window takes that size (it needs no more); every control of every
// page, the category page's two sheets included, lies inside its page and
// gets at least the room its text needs, and a page wider than the window
// scrolls.
TEST_F(OtherPagesTest, EveryPageFitsAtTheLeastSize)
{
    const QSize least(window->minimumWidth(), 490);
    window->resize(least);
    Show(TFrmVorgaben::PgKategorien);
    QApplication::processEvents();
    EXPECT_EQ(window->size(), least);
    auto check = [](QWidget *page, const QString &where) {
        for (QWidget *w : page->findChildren<QWidget *>()) {
            const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLabel *>(w)
                || qobject_cast<QComboBox *>(w) || qobject_cast<QLineEdit *>(w)
                || w->inherits("TCustomSpeedBtn") || w->inherits("TExtListView");
            if (!control || !w->isVisibleTo(page) || w->isWindow())
                continue;
            const QRect at(w->mapTo(page, QPoint(0, 0)), w->size());
            const std::string name = (where + QLatin1Char('/')
                + (w->objectName().isEmpty() ? w->property("text").toString() : w->objectName()))
                                         .toStdString();
            EXPECT_TRUE(page->rect().contains(at))
                << name << " at " << at.x() << "," << at.y() << " " << at.width() << "x" << at.height()
                << " in " << page->width() << "x" << page->height();
            if (w->minimumSize() != w->maximumSize() && LaidOut(w->parentWidget()->layout(), w)) {
                EXPECT_GE(w->width(), w->minimumSizeHint().width()) << name;
                EXPECT_GE(w->height(), w->minimumSizeHint().height()) << name;
            }
        }
    };
    for (int page = 0; page < TFrmVorgaben::PageCount; ++page) {
        window->SelectPage(page);
        QApplication::processEvents();
        QWidget *sheet = window->Sheets[std::size_t(page)];
        check(sheet, QString::number(page));
        auto *scroller = qobject_cast<QScrollArea *>(window->PageControl1->currentWidget());
        ASSERT_NE(scroller, nullptr);
        if (sheet->width() > scroller->viewport()->width()) {
            EXPECT_TRUE(scroller->horizontalScrollBar()->isVisible()) << page;
        }
        if (sheet->height() > scroller->viewport()->height()) {
            EXPECT_TRUE(scroller->verticalScrollBar()->isVisible()) << page;
        }
    }
    window->SelectPage(TFrmVorgaben::PgKategorien);
    window->PCKategorie->setCurrentWidget(window->PnKatGruppen);
    QApplication::processEvents();
    check(window->PnKatGruppen, QStringLiteral("PnKatGruppen"));
}

// Pictures of every page and of the delete dialog at two sizes, to look at
// (written to <build>/tests/media/presets/shots).
TEST_F(OtherPagesTest, RenderEveryPage)
{
    QDir().mkpath(TVX_SHOTS_DIR);
    for (const QSize size : { QSize(1000, 640), QSize(1580, 900) }) {
        window->resize(size);
        Show(TFrmVorgaben::PgKategorien);
        for (int page = 0; page < TFrmVorgaben::PageCount; ++page) {
            window->SelectPage(page);
            QApplication::processEvents();
            EXPECT_TRUE(window->grab().save(
                QStringLiteral(TVX_SHOTS_DIR "/presets-%1-%2.png").arg(page).arg(size.width())));
        }
    }
    TLookupInfo *entry = SprachenLookup->Add(QStringLiteral("Klingonisch"));
    WhenShown<TDlgLookupDelete>([](TDlgLookupDelete &d) {
        d.RBAndereInfo->click();
        EXPECT_TRUE(d.grab().save(QStringLiteral(TVX_SHOTS_DIR "/lookup-delete.png")));
        d.BtnCancel->click();
    });
    TDlgLookupDelete::Execute(QStringLiteral("einer Sprache"), SprachenLookup, entry);
}

// The view the main window hosts: the invalidation reaches the window while
// it exists, and hiding starts the release timer.
TEST_F(OtherPagesTest, TheViewInstallsItsInvalidationAndReleasesItselfLater)
{
    window.reset();
    InstallMediaPresets();
    std::unique_ptr<TView> view(MakeView(ViewVorgaben));
    ASSERT_NE(view, nullptr);
    auto *form = qobject_cast<TFrmVorgaben *>(view->Form());
    ASSERT_NE(form, nullptr);
    view->ShowView(TFrmVorgaben::PgAufnInfos);
    EXPECT_EQ(view->ActivePage(), int(TFrmVorgaben::PgAufnInfos));
    EXPECT_TRUE(form->PageLoaded(TFrmVorgaben::PgAufnInfos));
    InvalidatePresets();
    EXPECT_FALSE(form->PageLoaded(TFrmVorgaben::PgAufnInfos));
    PresetsCatalogueImported();
    EXPECT_TRUE(form->PageLoaded(TFrmVorgaben::PgAufnInfos));
    view->HideView();
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), 60000);
    view->ShowView(-1);
    EXPECT_FALSE(form->Timer1->isActive());
    view.reset();
    EXPECT_EQ(FrmVorgaben, nullptr);
    InvalidatePresets(); // nobody left to tell
    RegisterView(ViewVorgaben, {});
}
