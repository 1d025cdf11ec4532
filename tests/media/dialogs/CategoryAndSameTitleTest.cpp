/*
 * Drives two dialogs over a sample catalogue: one creates a category, the other lists recordings
 * whose title matches a newly entered one and lets the user take one over. Some tests build a
 * dialog and read its controls directly. The others queue their action with WhenShown before the
 * call that shows the dialog, because that call returns only when the dialog has closed. Stored
 * results are checked after Reopen, so numbers are carried across it and the objects are looked up
 * again. Scenes and music titles pass through shared lists that hold one recording's entries at a
 * time.
 */
#include "CatalogueFixture.h"
#include "LayoutCheck.h"

#include "DisplayTexts.h"
#include "ImageButtonKinds.h"
#include "QuickInfoGrids.h"
#include "RecordingsModel.h"
#include "SameTitleTakeover.h"
#include "TAufnInfo.h"
#include "TDlgGleicheTitel.h"
#include "TFrmKategorieNeu.h"
#include "TImgButton.h"
#include "TKategorie.h"
#include "TLookupClass.h"
#include "TMusikInfo.h"
#include "TMyCheckBox.h"
#include "TMyComboBox.h"
#include "TMyEdit.h"
#include "TPersPool.h"
#include "TSortList.h"
#include "TStwPool.h"
#include "TSzeneInfo.h"

#include <QLabel>
#include <QTest>
#include <QTreeWidget>

namespace {

class NewCategoryTest : public CatalogueFixture
{
protected:
    // A usable category with person groups (a new database has no keyword groups).
    static TKategorie *CategoryWithGroups()
    {
        const TSortList &byRank = CategoriesByRank();
        for (int i = 0; i < byRank.Count(); ++i) {
            auto *category = byRank.Item<TKategorie>(i);
            // A second person group is required, so copying a model's groups is tested on more
            // than the first slot. The result is null if no category qualifies.
            if (category->LfdNr > 0 && category->PersGrp2 != PersNoneCategory())
                return category;
        }
        return nullptr;
    }

    // Selects by the object behind the entry, not by its text, so categories of the same name
    // cannot be mixed up. Without a match the selection stays as it was.
    static void Choose(TMyComboBox *box, const TKategorie *category)
    {
        for (int i = 0; i < box->Items().Count(); ++i) {
            if (box->Items().GetObject(i) == category)
                box->SetItemIndex(i);
        }
    }
};

TEST_F(NewCategoryTest, TakeOverNeedsNameAndShortName)
{
    TFrmKategorieNeu form;
    // Title and classification captions come with defaults, which is why the button waits for just
    // the two names.
    EXPECT_EQ(form.EdtKatTitel->text(), "Titel");
    EXPECT_EQ(form.EdtKatKlasse->text(), "Klassifizierung");
    EXPECT_FALSE(form.BtnUebernehmen->isEnabled());
    form.EdtKatName->setText("Konzert");
    EXPECT_FALSE(form.BtnUebernehmen->isEnabled());
    // Blanks alone do not count as a short name, as the texts are trimmed.
    form.EdtKatKurz->setText("   ");
    EXPECT_FALSE(form.BtnUebernehmen->isEnabled());
    form.EdtKatKurz->setText("Konz");
    EXPECT_TRUE(form.BtnUebernehmen->isEnabled());
    // "Konzertmitschnitt" with 17 characters and "Konzert" with 7, typed in a later test, fit
    // these limits; longer names would be cut while typing.
    EXPECT_EQ(form.EdtKatName->maxLength(), 20);
    EXPECT_EQ(form.EdtKatKurz->maxLength(), 7);
    EXPECT_FALSE(form.CBBasis->isEnabled());
    EXPECT_FALSE(form.CBKategorie->isEnabled());
    // Each list can be used only once its own check box is switched on.
    form.CBBasiertAuf->click();
    form.CBWieKategorie->click();
    EXPECT_TRUE(form.CBBasis->isEnabled());
    EXPECT_TRUE(form.CBKategorie->isEnabled());
}

TEST_F(NewCategoryTest, ListsBaseAndUsableCategoriesWithoutTheFreeArea)
{
    TFrmKategorieNeu form;
    // An empty list would let the loop pass without checking anything.
    ASSERT_GT(form.CBBasis->Items().Count(), 0);
    for (int i = 0; i < form.CBBasis->Items().Count(); ++i) {
        auto *category = static_cast<TKategorie *>(form.CBBasis->Items().GetObject(i));
        EXPECT_GT(category->LfdNr, 0);
        EXPECT_TRUE(category->Standard);
    }
    for (int i = 0; i < form.CBKategorie->Items().Count(); ++i)
        EXPECT_NE(form.CBKategorie->Items().GetObject(i), FreeLongPlayCategory());
}

// Without the two choices the category is its own base and has no groups;
// with them it takes the base and copies the groups and their functions.
TEST_F(NewCategoryTest, BuildsTheCategoryFromTheChoices)
{
    TKategorie *model = CategoryWithGroups();
    ASSERT_NE(model, nullptr);
    // The temporary form is gone after this statement, but the category belongs to the catalogue
    // and not to the form, so the pointer stays usable.
    TKategorie *base = static_cast<TKategorie *>(TFrmKategorieNeu().CBBasis->Items().GetObject(0));
    // The last entry by rank has the highest rank, and a new category is placed one behind it.
    const int lastRank = CategoriesByRank().Item<TKategorie>(CategoriesByRank().Count() - 1)->Rang;

    // The first pass leaves all options off and the second switches them all on, so each
    // expectation names both outcomes.
    for (const bool choose : { false, true }) {
        SCOPED_TRACE(choose);
        TFrmKategorieNeu form;
        form.EdtKatName->setText("  Konzert ");
        form.EdtKatKurz->setText(" Konz ");
        form.EdtKatTitel->setText(" Werk ");
        form.CBKatKlasse->setChecked(choose);
        if (choose) {
            form.CBBasiertAuf->click();
            Choose(form.CBBasis, base);
            form.CBWieKategorie->click();
            Choose(form.CBKategorie, model);
        } else {
            // A choice made and then switched off counts for nothing.
            Choose(form.CBKategorie, model);
        }
        // BuildCategory just fills an object and enters it nowhere: the number is still -1 and the
        // caller owns it, hence the unique_ptr.
        std::unique_ptr<TKategorie> built(form.BuildCategory());
        EXPECT_EQ(built->LfdNr, -1);
        EXPECT_EQ(built->Rang, lastRank + 1);
        // Blanks around the typed texts are removed, so "  Konzert " is kept as "Konzert".
        EXPECT_EQ(built->Name, "Konzert");
        EXPECT_EQ(built->Kurz, "Konz");
        EXPECT_EQ(built->LbTitel, "Werk");
        EXPECT_EQ(built->LbKlasse, "Klassifizierung");
        EXPECT_EQ(built->PicNr, 1);
        // The value is 9 without the classification box and 25 with it; the box contributes the
        // 16.
        EXPECT_EQ(CategorySystemBits(*built), 1 | 8 | (choose ? 16 : 0));
        // A category without a chosen base points to itself rather than to null, so the base can
        // be followed without a check.
        EXPECT_EQ(built->Basis, choose ? base : built.get());
        for (int slot = 0; slot < TKategorie::StwGrpSlots; ++slot)
            EXPECT_EQ(built->StwGrp(slot), choose ? model->StwGrp(slot) : StwNoneCategory());
        for (int slot = 0; slot < TKategorie::PersGrpSlots; ++slot) {
            EXPECT_EQ(built->PersGrp(slot), choose ? model->PersGrp(slot) : PersNoneCategory());
            // Without a model all slots share one function, so slot 0 serves as the reference.
            EXPECT_EQ(built->PersFkt(slot), choose ? model->PersFkt(slot) : built->PersFkt(0));
        }
        EXPECT_EQ(built->StwGrpCount, choose ? model->StwGrpCount : 0);
        EXPECT_EQ(built->PersGrpCount, choose ? model->PersGrpCount : 0);
        // The extra caption is taken from the model along with its groups.
        EXPECT_EQ(built->LbExtraC, choose ? model->LbExtraC : QString());
    }
}

// As a user: the names typed, the groups of another category chosen, the
// button clicked; the category is read back from a fresh open.
TEST_F(NewCategoryTest, ATypedCategoryIsStoredWithItsGroups)
{
    TKategorie *model = CategoryWithGroups();
    ASSERT_NE(model, nullptr);
    // Numbers are noted down before Reopen, since the expectations after it must not rely on
    // objects read by the earlier open.
    const int modelNumber = model->LfdNr;
    const int stw1 = model->StwGrp1->number;
    const int pers1 = model->PersGrp1->number;
    // No answer is queued, and the empty Asked list further down proves that a new name raises no
    // question.
    DialogAnswers answers;
    WhenShown<TFrmKategorieNeu>([&](TFrmKategorieNeu &form) {
        QTest::keyClicks(form.EdtKatName, "Konzertmitschnitt");
        QTest::keyClicks(form.EdtKatKurz, "Konzert");
        // Clicks near the left edge at half height, where the check mark is; the centre of a wide
        // check box may lie beyond its caption.
        QTest::mouseClick(
            form.CBWieKategorie, Qt::LeftButton, {}, QPoint(8, form.CBWieKategorie->height() / 2));
        Choose(form.CBKategorie, model);
        QTest::mouseClick(form.BtnUebernehmen, Qt::LeftButton);
    });
    // Blocks until the queued action has clicked the button and the dialog has closed.
    TKategorie *created = TFrmKategorieNeu::Execute();
    ASSERT_NE(created, nullptr);
    // Numbers of categories made by the user start at 100.
    EXPECT_GE(created->LfdNr, 100);
    EXPECT_EQ(CategoryByName("Konzertmitschnitt"), created);
    EXPECT_TRUE(answers.Asked().isEmpty());

    const int number = created->LfdNr;
    Reopen();
    TKategorie *stored = CategoryByNumber(number);
    ASSERT_EQ(stored->Name, "Konzertmitschnitt");
    EXPECT_EQ(stored->Kurz, "Konzert");
    EXPECT_EQ(stored->LbTitel, "Titel");
    // Being its own base survives storing: the reread category points to the reread object itself.
    EXPECT_EQ(stored->Basis, stored);
    EXPECT_EQ(stored->StwGrp1->number, stw1);
    EXPECT_EQ(stored->PersGrp1->number, pers1);
    EXPECT_EQ(stored->PersFkt1, CategoryByNumber(modelNumber)->PersFkt1);
    EXPECT_TRUE(stored->Aktiv);
    EXPECT_TRUE(stored->Normal);
    // CBBasis lists just standard categories, so one made here is not offered as a base for
    // others.
    EXPECT_FALSE(stored->Standard);
}

TEST_F(NewCategoryTest, ADuplicateNameIsWarnedAboutAndMayBeKept)
{
    TKategorie *existing = CategoryWithGroups();
    const int before = CategoriesByNumber().Count();
    DialogAnswers answers;
    // The answers are used in the order queued and count the buttons from 1: the first click on
    // the take-over button gets "Ändern", the second "Beibehalten".
    answers.Answer(1); // "&Ändern"
    answers.Answer(2); // "&Beibehalten"
    TKategorie *created = nullptr;
    WhenShown<TFrmKategorieNeu>([&](TFrmKategorieNeu &form) {
        // Upper case shows that names are compared without regard to case.
        form.EdtKatName->setText(existing->Name.toUpper());
        form.EdtKatKurz->setText("Dopp");
        form.BtnUebernehmen->click();
        // After "Ändern" the form stays open for another name, and neither the form nor the
        // catalogue holds a new category.
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.Created(), nullptr);
        EXPECT_EQ(CategoriesByNumber().Count(), before);
        form.BtnUebernehmen->click();
        created = form.Created();
    });
    // The action sets created while Execute runs. EXPECT_EQ takes its arguments by reference, so
    // the comparison sees the value set by then and not the initial null.
    EXPECT_EQ(TFrmKategorieNeu::Execute(), created);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(CategoriesByNumber().Count(), before + 1);
    ASSERT_EQ(answers.Asked().size(), 2);
    const AskedDialog &asked = answers.Asked().first();
    EXPECT_EQ(asked.name, "DlgKatExists");
    EXPECT_EQ(asked.title, "Doppelte Kategorie!");
    EXPECT_EQ(asked.buttons, QStringList({ "&Ändern", "&Beibehalten" }));
    // The message quotes the name as typed, here in upper case, not the spelling of the existing
    // category.
    EXPECT_EQ(asked.text,
        "Es gibt bereits eine (andere) Kategorie\nmit der Bezeichnung \"" + existing->Name.toUpper()
            + "\"!\n\nDas Programm kann dies zwar verarbeiten,\nes ist aber zu empfehlen, die Bezeichnung "
              "so\nzu ändern, dass eine Unterscheidung möglich ist.");
}

TEST_F(NewCategoryTest, DiscardingStoresNothing)
{
    const int before = CategoriesByNumber().Count();
    WhenShown<TFrmKategorieNeu>([](TFrmKategorieNeu &form) {
        form.EdtKatName->setText("Verworfen");
        form.EdtKatKurz->setText("Verw");
        form.BtnVerwerfen->click();
    });
    EXPECT_EQ(TFrmKategorieNeu::Execute(), nullptr);
    EXPECT_EQ(CategoriesByNumber().Count(), before);
    Reopen();
    // Looking up a name that does not exist gives the unknown category rather than null.
    EXPECT_EQ(CategoryByName("Verworfen"), UnknownCategory());
}

// ---------------------------------------------------------------------------

class SameTitleTest : public CatalogueFixture
{
protected:
    // Two recordings of one title on different media.
    void TwoOfATitle()
    {
        // Only the numbers are kept here, because the catalogue is reopened before the recordings
        // are used.
        const int a = RecordingsByLfdNr().Item<TAufnInfo>(0)->LfdNr;
        const int b = RecordingsByLfdNr().Item<TAufnInfo>(3)->LfdNr;
        const int field = RecordingFieldIndex(QStringLiteral("Titel"));
        // The title is written straight to the table, past the loaded objects, so Reopen is needed
        // before a search by title can find both.
        UpdateRecordingFields(b, { field }, { ReadRecordingText(field, a) });
        Reopen();
        first = RecordingByLfdNr(a);
        second = RecordingByLfdNr(b);
        title = JoinTitle(first->Artikel, first->Titel, false);
        ASSERT_TRUE(FindRecordingsByTitle(title, found));
        // Exactly two hits are required, as the tests address rows 0 and 1. They compare with the
        // entries of found, whose order the dialog follows, and not with first and second.
        ASSERT_EQ(found.Count(), 2);
    }

    TAufnInfo *first = nullptr;
    TAufnInfo *second = nullptr;
    QString title;
    TSortList found;
};

TEST_F(SameTitleTest, ListsTheRecordingsAndTakesTheFirstWithoutAClick)
{
    TwoOfATitle();
    TAufnInfo *chosen = nullptr;
    WhenShown<TDlgGleicheTitel>([&](TDlgGleicheTitel &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Gleiche Titel vorhanden ...");
        EXPECT_EQ(dialog.LbInfo->text(),
            "Den neu eingegebenen Titel\n\"" + title + "\"\ngibt es vermutlich schon:");
        ASSERT_EQ(dialog.LVTitel->topLevelItemCount(), 2);
        EXPECT_EQ(dialog.LVTitel->headerItem()->text(0), "Medium");
        EXPECT_EQ(dialog.LVTitel->headerItem()->text(1), "Titel");
        // With sorting on, a row could move away from its entry in found, and the row comparisons
        // here would no longer hold.
        EXPECT_FALSE(dialog.LVTitel->isSortingEnabled());
        EXPECT_EQ(dialog.LVTitel->topLevelItem(1)->text(1),
            RecordingColumnText(107, found.Item<TAufnInfo>(1), false, false));
        // The first row is selected as soon as the dialog shows, with the grids filled for it, so
        // OK works without a click.
        EXPECT_EQ(dialog.SelectedRecording(), found.Item<TAufnInfo>(0));
        EXPECT_FALSE(dialog.SGMedien->Rows().isEmpty());
        EXPECT_EQ(dialog.SGTitel->Rows(), RecordingQuickInfoRows(found.Item<TAufnInfo>(0), nullptr));
        dialog.BtnOK->click();
    });
    EXPECT_TRUE(ShowSameTitles(title, found, chosen));
    EXPECT_EQ(chosen, found.Item<TAufnInfo>(0));
}

TEST_F(SameTitleTest, AnotherRowFillsTheGridsAndNoTakeOverGivesFalse)
{
    TwoOfATitle();
    TAufnInfo *chosen = nullptr;
    WhenShown<TDlgGleicheTitel>([&](TDlgGleicheTitel &dialog) {
        // Changing the current row is enough to refill the grids; no button is involved.
        dialog.LVTitel->setCurrentItem(dialog.LVTitel->topLevelItem(1));
        EXPECT_EQ(dialog.SelectedRecording(), found.Item<TAufnInfo>(1));
        EXPECT_EQ(dialog.SGTitel->Rows(), RecordingQuickInfoRows(found.Item<TAufnInfo>(1), nullptr));
        dialog.BtnAbbruch->click();
    });
    EXPECT_FALSE(ShowSameTitles(title, found, chosen));
    // Cancelling leaves the output argument untouched, so it still has its initial null.
    EXPECT_EQ(chosen, nullptr);

    // A queued action serves one showing of the dialog, so the second call needs its own.
    WhenShown<TDlgGleicheTitel>([&](TDlgGleicheTitel &dialog) {
        dialog.LVTitel->setCurrentItem(dialog.LVTitel->topLevelItem(1));
        dialog.BtnOK->click();
    });
    EXPECT_TRUE(ShowSameTitles(title, found, chosen));
    EXPECT_EQ(chosen, found.Item<TAufnInfo>(1));
}

// Taking over a recording's values: the new recording gets copies of its
// scenes and music titles; the source's rows stay as they were.
TEST_F(SameTitleTest, TakingOverCopiesScenesAndMusicAndLeavesTheSource)
{
    TAufnInfo *source = RecordingsByLfdNr().Item<TAufnInfo>(0);
    // Loading makes this recording's music titles the current list, which the add and save calls
    // below work on without being told the recording.
    LoadMusikList(source);
    for (int i = 0; i < 2; ++i) {
        TMusikInfo *music = NewMusikInfo(source);
        // The two titles differ in every value checked later: "Lied 0" at 60 without the Gema
        // flag, "Lied 1" at 120 with it.
        music->TimeCode = 60.0 * (i + 1);
        music->Laenge = 30;
        music->Titel = QStringLiteral("Lied %1").arg(i);
        music->Gema = i == 1;
        AddMusikInfo(music);
    }
    SaveMusikList();
    LoadSzenenList(source);
    TSzeneInfo *scene = NewSzeneInfo(source);
    scene->TimeCode = 10;
    scene->Laenge = 5;
    scene->Beschreibung = "Anfang";
    AddSzeneInfo(scene);
    SaveSzenenList();
    // The source's number is put in now, while its object is at hand; the table name is filled in
    // after Reopen.
    const QString sourceRows
        = "SELECT count(*) FROM \"TVX2-%1\" WHERE AufnNr = " + QString::number(source->LfdNr);

    TAufnInfo *target = NewAufnInfo(source->Kategorie);
    target->Medium = source->Medium;
    target->Titel = source->Titel;
    // Leaves the copies as the current lists of the target. Nothing is stored until the two save
    // calls further down.
    LoadCopiedScenesAndMusic(source, target);
    ASSERT_EQ(MusikByPosition().Count(), 2);
    ASSERT_EQ(SzenenByPosition().Count(), 1);
    // The entry window edits the copies before saving.
    MusikByPosition().Item<TMusikInfo>(0)->Titel = "Geändert";
    // The recording is stored before its lists, since music and scene rows refer to it by number.
    // That number is read only after this.
    SaveRecording(target, true);
    EnterRecording(target);
    AttachRecordingToMedium(target, true);
    SaveMusikList();
    SaveSzenenList();
    const int targetNumber = target->LfdNr;

    Reopen();
    // The source still has two music rows and one scene, so the rows were copied and not moved to
    // the target.
    EXPECT_EQ(Count(sourceRows.arg("Musik")), 2);
    EXPECT_EQ(Count(sourceRows.arg("Szenen")), 1);
    TAufnInfo *reread = RecordingByLfdNr(targetNumber);
    LoadMusikList(reread);
    ASSERT_EQ(MusikByPosition().Count(), 2);
    EXPECT_EQ(MusikByPosition().Item<TMusikInfo>(0)->Titel, "Geändert");
    // The second title was not edited, so it shows that text, flag and time code all came over
    // from the source.
    EXPECT_EQ(MusikByPosition().Item<TMusikInfo>(1)->Titel, "Lied 1");
    EXPECT_TRUE(MusikByPosition().Item<TMusikInfo>(1)->Gema);
    EXPECT_DOUBLE_EQ(MusikByPosition().Item<TMusikInfo>(1)->TimeCode, 120);
    LoadSzenenList(reread);
    ASSERT_EQ(SzenenByPosition().Count(), 1);
    EXPECT_EQ(SzenenByPosition().Item<TSzeneInfo>(0)->Beschreibung, "Anfang");
    LoadMusikList(RecordingsByLfdNr().Item<TAufnInfo>(0));
    ASSERT_EQ(MusikByPosition().Count(), 2);
    // The change to "Geändert" was made on the copy alone; a shared object would have carried it
    // into the source.
    EXPECT_EQ(MusikByPosition().Item<TMusikInfo>(0)->Titel, "Lied 0");
    // The current lists live outside the fixture, so they are emptied here to keep them out of the
    // next test.
    ClearMusikList();
    ClearSzenenList();
}

} // namespace

namespace {

TEST_F(NewCategoryTest, ShowsEveryCaptionWhole)
{
    // The form is built without Execute, so the layout can be checked without a modal loop or a
    // queued action.
    TFrmKategorieNeu form;
    ExpectLaidOutWhole(&form, "FrmKategorieNeu");
}

TEST_F(SameTitleTest, ShowsEveryCaptionWhole)
{
    // The dialog needs a title and its hits at construction, so the two recordings must be
    // prepared first.
    TwoOfATitle();
    TDlgGleicheTitel dialog(title, found);
    ExpectLaidOutWhole(&dialog, "DlgGleicheTitel");
}

} // namespace
