// The categories page as a user works it; read back after a fresh open.
#include "PresetsFixture.h"

#include "RecordingsModel.h"
#include "TAufnInfo.h"
#include "TExtDialog.h"
#include "TImgButton.h"
#include "TKategorie.h"
#include "TMyComboBox.h"
#include "TSortList.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

class CategoriesPageTest : public PresetsFixture
{
protected:
    void SetUp() override
    {
        PresetsFixture::SetUp();
        Show(TFrmVorgaben::PgKategorien);
    }
    void Type(QLineEdit *edit, const QString &text)
    {
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    QStringList Listed() const
    {
        QStringList names;
        for (int row = 0; row < window->LVKategorien->count(); ++row)
            names.append(window->LVKategorien->item(row)->text());
        return names;
    }
    TKategorie *NewCategoryNamed(const QString &name, const QString &shortName)
    {
        DialogAnswers answers;
        answers.Answer(mrNo);
        window->BtnKatNeu->click();
        Type(window->EdtKatName, name);
        Type(window->EdtKatKurz, shortName);
        window->BtnKatOK->click();
        EXPECT_TRUE(answers.Asked().size() == 1) << answers.Asked().size();
        return window->ShownCategory();
    }
};

} // namespace

TEST_F(CategoriesPageTest, ListsTheListedCategoriesInRankOrder)
{
    QStringList expected;
    const TSortList &byRank = CategoriesByRank();
    for (int i = 0; i < byRank.Count(); ++i) {
        auto *category = byRank.Item<TKategorie>(i);
        if (category->LfdNr > 0 && category->Normal)
            expected.append(category->Name);
    }
    EXPECT_EQ(Listed(), expected);
    EXPECT_FALSE(Listed().contains(CategoryByNumber(0)->Name));
    EXPECT_EQ(window->LVKategorien->currentRow(), 0);
    EXPECT_FALSE(window->BtnKatNachOben->isEnabled());
    EXPECT_TRUE(window->BtnKatNachUnten->isEnabled());
}

TEST_F(CategoriesPageTest, ANewCategoryWithoutModelGetsNumber100AndBase7)
{
    TKategorie *created = NewCategoryNamed(QStringLiteral("Konzertmitschnitt"), QStringLiteral("Konzert"));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->LfdNr, 100);
    EXPECT_TRUE(Listed().contains("Konzertmitschnitt"));
    EXPECT_FALSE(window->BtnKatOK->isEnabled());
    TKategorie *second = NewCategoryNamed(QStringLiteral("Radio"), QStringLiteral("Radio"));
    EXPECT_EQ(second->LfdNr, 101);
    ReopenWithWindow();
    TKategorie *stored = CategoryByNumber(100);
    ASSERT_EQ(stored->Name, "Konzertmitschnitt");
    EXPECT_EQ(stored->Kurz, "Konzert");
    EXPECT_EQ(stored->Basis, CategoryByNumber(7));
    EXPECT_EQ(stored->LbTitel, "Titel");
    EXPECT_EQ(stored->PicNr, 1);
    EXPECT_TRUE(stored->Aktiv);
    EXPECT_TRUE(stored->Normal);
    EXPECT_FALSE(stored->Standard);
}

TEST_F(CategoriesPageTest, EmptyNamesAreRefusedAndNothingIsStored)
{
    const int before = CategoriesByNumber().Count();
    DialogAnswers answers;
    answers.Answer(mrNo).Answer(mrOk).Answer(mrOk);
    window->BtnKatNeu->click();
    Type(window->EdtKatName, QStringLiteral("   "));
    window->BtnKatOK->click();
    Type(window->EdtKatName, QStringLiteral("Doku-Reihe"));
    window->BtnKatOK->click();
    ASSERT_EQ(answers.Asked().size(), 3);
    EXPECT_EQ(answers.Asked().at(1).name, "MsgKatBezLeer");
    EXPECT_EQ(answers.Asked().at(1).text, "Das Feld \"Langbezeichnung\" darf nicht leer sein!");
    EXPECT_EQ(answers.Asked().at(2).text, "Das Feld \"Kurzbezeichnung\" darf nicht leer sein!");
    EXPECT_TRUE(window->BtnKatOK->isEnabled());
    EXPECT_EQ(CategoriesByNumber().Count(), before);
    // Discarding drops the new record.
    window->BtnKatCancel->click();
    EXPECT_FALSE(window->BtnKatOK->isEnabled());
    EXPECT_FALSE(Listed().contains("Doku-Reihe"));
    EXPECT_EQ(CategoriesByNumber().Count(), before);
}

TEST_F(CategoriesPageTest, ADuplicateLongNameIsAskedAboutInAnyLetterCase)
{
    const QString existing = window->LVKategorien->item(0)->text();
    DialogAnswers answers;
    answers.Answer(mrNo).Answer(1).Answer(2);
    window->BtnKatNeu->click();
    Type(window->EdtKatName, existing.toUpper());
    Type(window->EdtKatKurz, QStringLiteral("Dopp"));
    window->BtnKatOK->click(); // "&Ändern"
    EXPECT_TRUE(window->BtnKatOK->isEnabled());
    window->BtnKatOK->click(); // "&Beibehalten"
    EXPECT_FALSE(window->BtnKatOK->isEnabled());
    ASSERT_EQ(answers.Asked().size(), 3);
    EXPECT_EQ(answers.Asked().at(1).name, "DlgKatExists");
    EXPECT_EQ(answers.Asked().at(1).buttons, QStringList({ "&Ändern", "&Beibehalten" }));
    EXPECT_EQ(Listed().count(existing.toUpper()), 1);
}

TEST_F(CategoriesPageTest, ACategoryInUseIsNotDeletedAndAnUnusedOneIs)
{
    TAufnInfo *recording = RecordingsByLfdNr().Item<TAufnInfo>(0);
    TKategorie *created = NewCategoryNamed(QStringLiteral("Einmalig"), QStringLiteral("Einm"));
    const int number = created->LfdNr;
    recording->Kategorie = created;
    SaveRecording(recording, false);
    DialogAnswers answers;
    answers.Answer(mrOk);
    window->BtnKatLoeschen->click();
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Asked().first().name, "MsgKatLoeschen");
    EXPECT_EQ(answers.Asked().first().text,
        "Die Kategorie \"Einmalig\" kann nicht gelöscht werden,\nda diese noch bei 1 Aufnahmen verwendet "
        "wird.\n\nÄndern Sie ggf. die Kategorien der betreffenden Aufnahmen.");
    EXPECT_TRUE(Listed().contains("Einmalig"));

    recording->Kategorie = CategoryByNumber(1);
    SaveRecording(recording, false);
    answers.Answer(mrNo).Answer(mrYes);
    window->BtnKatLoeschen->click();
    EXPECT_TRUE(Listed().contains("Einmalig"));
    window->BtnKatLoeschen->click();
    EXPECT_FALSE(Listed().contains("Einmalig"));
    EXPECT_EQ(answers.Asked().last().name, "DlgKatLoeschen");
    ReopenWithWindow();
    EXPECT_EQ(CategoryByNumber(number), UnknownCategory());
}

TEST_F(CategoriesPageTest, ABaseCategoryCannotBeDeletedAndEditingHoldsThePage)
{
    window->LVKategorien->setCurrentRow(0);
    ASSERT_TRUE(window->ShownCategory()->Standard);
    EXPECT_FALSE(window->BtnKatLoeschen->isEnabled());
    window->BtnKatAendern->click();
    EXPECT_FALSE(window->EdtKatName->isEnabled());
    EXPECT_TRUE(window->EdtKatKlasse->isEnabled());
    window->SelectPage(TFrmVorgaben::PgMedienInfos);
    EXPECT_EQ(window->ActivePage(), int(TFrmVorgaben::PgKategorien));
    QTest::mouseClick(window->PageControl1->tabBar(), Qt::LeftButton, {},
        window->PageControl1->tabBar()->tabRect(TFrmVorgaben::PgMedienInfos).center());
    EXPECT_EQ(window->ActivePage(), int(TFrmVorgaben::PgKategorien));
    Type(window->EdtKatKlasse, QStringLiteral("Genre"));
    window->BtnKatOK->click();
    const int number = window->ShownCategory()->LfdNr;
    ReopenWithWindow();
    EXPECT_EQ(CategoryByNumber(number)->LbKlasse, "Genre");
}

TEST_F(CategoriesPageTest, MovedCategoriesKeepTheirRanksWhenThePageIsLeft)
{
    const QString first = window->LVKategorien->item(0)->text();
    const QString second = window->LVKategorien->item(1)->text();
    window->LVKategorien->setCurrentRow(1);
    window->BtnKatNachOben->click();
    EXPECT_EQ(Listed().mid(0, 2), QStringList({ second, first }));
    EXPECT_TRUE(window->CategoryOrderChanged());
    window->SelectPage(TFrmVorgaben::PgAufnOpts);
    EXPECT_FALSE(window->CategoryOrderChanged());
    ReopenWithWindow();
    window->SelectPage(TFrmVorgaben::PgKategorien);
    EXPECT_EQ(Listed().mid(0, 2), QStringList({ second, first }));
}

TEST_F(CategoriesPageTest, GroupsCopiedFromAnotherCategoryAreStoredAtOnce)
{
    TKategorie *created = NewCategoryNamed(QStringLiteral("Kopie"), QStringLiteral("Kop"));
    const int number = created->LfdNr;
    TKategorie *source = CategoryByNumber(1);
    window->CopyGroupsFrom(source, true);
    EXPECT_EQ(created->PersGrp1, source->PersGrp1);
    EXPECT_EQ(created->PersFkt1, source->PersFkt1);
    ReopenWithWindow();
    EXPECT_EQ(CategoryByNumber(number)->PersGrp1, CategoryByNumber(1)->PersGrp1);
    EXPECT_EQ(CategoryByNumber(number)->PersFkt1, CategoryByNumber(1)->PersFkt1);
}

TEST_F(CategoriesPageTest, ACategoryWhoseSaveFailsStaysAsItWas)
{
    window->LVKategorien->setCurrentRow(1);
    TKategorie *category = window->ShownCategory();
    const QString label = category->LbKlasse;
    window->BtnKatAendern->click();
    Type(window->EdtKatKlasse, QStringLiteral("Anders"));
    FailOn(QStringLiteral("TVX2-Kategorien"), "UPDATE");
    EXPECT_ANY_THROW(window->BtnKatOKClick());
    StopFailing("UPDATE");
    EXPECT_EQ(category->LbKlasse, label);
    // Still editing: the user may try again or discard.
    EXPECT_TRUE(window->BtnKatOK->isEnabled());
    window->BtnKatCancelClick();
    EXPECT_EQ(window->EdtKatKlasse->text(), label);
}
