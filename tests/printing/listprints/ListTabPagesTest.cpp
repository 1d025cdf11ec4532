/*
 * Operates the contents, multi-line and single-line list tabs as stand-alone widgets and checks
 * that preview, field trees, options and printed text follow the controls. Each tab needs
 * DatabaseOpened before its controls are used, since that call builds the field trees. Tests that
 * show media or print also call SetRange with the first and last medium. Print writes to the file
 * named by PdfFile, whose text is then compared with the choices made.
 */
#include "ListCatalogueFixture.h"

#include "ChooseFont.h"
#include "DatabaseSettings.h"
#include "DialogSeam.h"
#include "ProgramSettings.h"
#include "TFieldTreeView.h"
#include "TListFilterGroup.h"
#include "TPreview.h"
#include "TQDLKassVonBis.h"
#include "TSEListen.h"
#include "TSInhalt.h"
#include "TSMListen.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

namespace {

class ListTabPagesTest : public ListCatalogueFixture
{
protected:
    void SetUp() override
    {
        ListCatalogueFixture::SetUp();
        ProgramOptions.PrintDialog = false;
    }
    void TearDown() override
    {
        ProgramOptions.PrintDialog = true;
        // Takes out the runner a test may have installed, which would otherwise go on answering
        // font dialogs in later tests.
        SetFontDialogRunner({});
        ListCatalogueFixture::TearDown();
    }
    static void Select(QComboBox *box, const QString &text)
    {
        const int at = box->findText(text);
        // findText gives -1 for a text the box lacks. ASSERT leaves only this helper, so the
        // calling test carries on with the box unchanged.
        ASSERT_GE(at, 0) << text.toStdString();
        box->setCurrentIndex(at);
    }
};

// As a user would: the range, a field, an option and a font each repaint
// the preview, and what it shows follows them.
TEST_F(ListTabPagesTest, TheContentsPreviewFollowsEveryChoice)
{
    TSInhalt page;
    page.resize(1000, 700);
    page.show();
    page.DatabaseOpened();
    page.SetRange(k1, k1);
    // A window that is not yet exposed receives no paint events, so the paint count is read only
    // after this wait.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QImage before = page.PvInhalt->Render();
    // The baseline for the steps below: a changed picture shows that the choice had an effect, and
    // a higher count shows that the preview was painted again.
    const int painted = page.PreviewPaints();
    EXPECT_GT(painted, 0);

    QTreeWidgetItem *classField = page.TVInhalt->ItemOfField(109);
    ASSERT_NE(classField, nullptr);
    const QRect at = page.TVInhalt->visualItemRect(classField);
    page.TVInhalt->scrollToItem(classField);
    // Set on the item instead of by mouse; Qt reports this as an item change too, so the tab
    // learns of it the same way.
    classField->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(VarSetContains(109, page.TVInhalt->Fields()));
    (void)at;
    QImage withField = page.PvInhalt->Render();
    EXPECT_NE(withField, before);
    EXPECT_GT(page.PreviewPaints(), painted);

    int last = page.PreviewPaints();
    // Aims at the indicator near the left edge, because a check box wider than its label does not
    // react to a click in its empty middle.
    QTest::mouseClick(page.CBTitelRahmen, Qt::LeftButton, {}, QPoint(5, page.CBTitelRahmen->height() / 2));
    EXPECT_TRUE(page.CBTitelRahmen->isChecked());
    const QImage framed = page.PvInhalt->Render();
    EXPECT_NE(framed, withField);
    EXPECT_GT(page.PreviewPaints(), last);

    last = page.PreviewPaints();
    // Stands in for the user in the modal font dialog: it keeps the current font, changes only the
    // size to 24 and returns 1 to accept.
    SetFontDialogRunner([](QFontDialog &dialog) {
        QFont font = dialog.currentFont();
        font.setPointSize(24);
        dialog.setCurrentFont(font);
        return 1;
    });
    QTest::mouseClick(page.BtnInhKassNr, Qt::LeftButton);
    EXPECT_EQ(page.Fonts.NumberFont.Size, 24);
    EXPECT_NE(page.PvInhalt->Render(), framed);
    EXPECT_GT(page.PreviewPaints(), last);

    // Another medium of the range shows its own titles.
    const QImage first = page.PvInhalt->Render();
    page.SetRange(k2, k2);
    EXPECT_NE(page.PvInhalt->Render(), first);
}

// A database opened later brings its own user infos: the trees are made
// again, not kept from the first database.
TEST_F(ListTabPagesTest, TheTreesAreBuiltAgainAtEveryOpening)
{
    TSInhalt contents;
    TSMListen lists;
    DatabaseSettings.MediumInfoInUse[0] = true;
    // Info 0 appears in the trees as field 10 and info 1 as field 11, so the index is added to 10.
    DatabaseSettings.MediumInfoName[0] = QStringLiteral("Regal-Nr");
    contents.DatabaseOpened();
    lists.DatabaseOpened();
    for (TFieldTreeView *tree : { contents.TVInhalt, lists.TVMZListe }) {
        ASSERT_NE(tree->ItemOfField(10), nullptr);
        EXPECT_EQ(tree->ItemOfField(10)->text(0), "Regal-Nr");
    }
    // Plays the part of a second database that uses info 1 instead of info 0. Field 10 must then
    // be gone, not merely renamed.
    DatabaseSettings.MediumInfoInUse[0] = false;
    DatabaseSettings.MediumInfoInUse[1] = true;
    DatabaseSettings.MediumInfoName[1] = QStringLiteral("Kiste");
    contents.DatabaseOpened();
    lists.DatabaseOpened();
    for (TFieldTreeView *tree : { contents.TVInhalt, lists.TVMZListe }) {
        EXPECT_EQ(tree->ItemOfField(10), nullptr);
        ASSERT_NE(tree->ItemOfField(11), nullptr);
        EXPECT_EQ(tree->ItemOfField(11)->text(0), "Kiste");
    }
}

TEST_F(ListTabPagesTest, AGroupNodeChecksItsFieldsAndTheRootShowsAPart)
{
    TSMListen page;
    page.DatabaseOpened();
    TQDLKassVonBis *unused = page.KassVonBis2;
    (void)unused;
    // The group is reached through one of its fields, so the test depends neither on its caption
    // nor on its place in the tree.
    QTreeWidgetItem *technical = page.TVMZListe->ItemOfField(110)->parent();
    ASSERT_NE(technical, nullptr);
    page.TVMZListe->Toggle(technical);
    for (int field : { 110, 114, 113, 112, 111, 115, 116, 117, 131 })
        EXPECT_TRUE(VarSetContains(quint16(field), page.TVMZListe->Fields())) << field;
    EXPECT_EQ(technical->checkState(0), Qt::Checked);
    // Only this group is ticked and the others are not, so the root can be neither checked nor
    // unchecked.
    EXPECT_EQ(technical->parent()->checkState(0), Qt::PartiallyChecked);
    // A second toggle on a fully checked group clears its fields again.
    page.TVMZListe->Toggle(technical);
    EXPECT_FALSE(VarSetContains(110, page.TVMZListe->Fields()));
}

TEST_F(ListTabPagesTest, TheSingleLineTabPrintsWhatItsColumnsSay)
{
    TSEListen page;
    page.show();
    page.DatabaseOpened();
    page.SetRange(k1, intern);
    ASSERT_EQ(page.To(), intern);
    // No replies are prepared because no question is expected; whatever is asked is recorded and
    // reported as a failure after the print.
    DialogAnswers answers;
    // Each list kind starts with its own six columns.
    const std::pair<int, QStringList> defaults[] = {
        { 0, { "Medien-Nr./Pos.", "Aufn.-Titel", "Kategorie", "Datum", "Aufn.-Länge", "Projekt" } },
        { 1, { "Szenentitel", "Start[abs]", "S-Länge", "Medien-Nr.", "Aufn.-Titel", "Zeitraum" } },
        { 2, { "Musiktitel", "Interpret", "Start[abs]", "M-Länge", "Medien-Nr.", "Aufn.-Titel" } },
        { 0, { "Medien-Nr./Pos.", "Aufn.-Titel", "Kategorie", "Datum", "Aufn.-Länge", "Projekt" } },
    };
    // Kind 0 comes first and last, so the loop also shows that its columns return after the other
    // two kinds have replaced them.
    for (const auto &[kind, columns] : defaults) {
        page.RGEListenArt[size_t(kind)]->click();
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(page.CBSpInhalt[size_t(c)]->currentText(), columns.at(c)) << kind << " " << c;
    }
    // "Start[abs]" has no sort order, and is offered only by the scene list.
    EXPECT_LT(page.CBSpInhalt[0]->findText("Start[abs]"), 0);
    page.RGEListenArt[1]->click();
    EXPECT_EQ(page.ShownListKind(), lkScenes);
    // Column index 1 belongs to the second sort button, which must go dead once a column without a
    // sort order is chosen.
    Select(page.CBSpInhalt[1], "Start[abs]");
    EXPECT_FALSE(page.BtnSortAbst2->isEnabled());

    page.RGEListenArt[0]->click();
    // Empties columns three to six, so the printed heading names just the two that remain.
    for (int c = 2; c < 6; ++c)
        Select(page.CBSpInhalt[size_t(c)], "(leer)");
    EXPECT_FALSE(page.CBSpAttribut[5]->isEnabled());
    Select(page.CBSpInhalt[0], "Aufn.-Titel");
    EXPECT_TRUE(page.CBSpAttribut[0]->isEnabled());
    EXPECT_TRUE(page.BtnSortAbst1->isEnabled());
    Select(page.CBSpInhalt[1], "Medien-Nr.");
    page.CBSpBreite[1]->setEditText(QStringLiteral("abc"));
    // setEditText does not emit editingFinished, so the signal is sent by hand to have the typed
    // width checked. "abc" is no width, and the box falls back to "Automatisch".
    emit page.CBSpBreite[1]->lineEdit()->editingFinished();
    EXPECT_EQ(page.CBSpBreite[1]->currentText(), "Automatisch");
    // One click turns the first sort key from ascending to descending, which the order of the
    // titles in the PDF confirms.
    QTest::mouseClick(page.BtnSortAbst1, Qt::LeftButton);
    EXPECT_TRUE(page.Options().Descending1);

    const QString file = PdfFile(QStringLiteral("tab"));
    EXPECT_TRUE(page.Print());
    for (const AskedDialog &asked : answers.Asked())
        ADD_FAILURE() << asked.text.toStdString();
    const QString text = testsupport::pdfText(file);
    EXPECT_TRUE(text.contains("Liste Aufn.-Titel / Medien-Nr.")) << text.toStdString();
    // Descending by title: Zorro first.
    EXPECT_LT(text.indexOf("Zorro"), text.indexOf("Alien"));
}

TEST_F(ListTabPagesTest, TheMultiLineTabShowsThePageOfItsOrder)
{
    TSMListen page;
    page.show();
    page.DatabaseOpened();
    page.SetRange(k1, intern);
    // The sort order's enum value serves as button id, as page index and as index into PageGroups,
    // so these have to stay in step.
    page.RGSort10->button(moCategories)->click();
    EXPECT_EQ(page.NBSort2->currentIndex(), int(moCategories));
    page.PageGroups[moCategories]->button(3)->click();
    int primary = 0, secondary = 0, letterMode = 0;
    // Works out the keys from the options alone. Button 3 on the category page gives 18 and 33,
    // which the print below names as "Kategorie / Projekt".
    MultiLineSortKeys(page.Options(), primary, secondary, letterMode);
    EXPECT_EQ(primary, 18);
    EXPECT_EQ(secondary, 33);
    // Entering a count chooses "nur die ersten".
    page.IIMzlPers->setValue(5);
    // The radio button was never clicked; the entered number selects it and at the same time
    // disables the check box tested next.
    EXPECT_TRUE(page.RBMzlPersNur->isChecked());
    EXPECT_FALSE(page.CBMzlPersMehrere->isEnabled());
    EXPECT_EQ(page.Options().PersonLimit, 5);

    const QString file = PdfFile(QStringLiteral("multi"));
    EXPECT_TRUE(page.Print());
    EXPECT_TRUE(testsupport::pdfText(file).contains("Liste Kategorie / Projekt"));
}

} // namespace
