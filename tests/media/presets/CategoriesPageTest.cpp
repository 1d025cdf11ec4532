// The categories page as a user works it; read back after a fresh open.
#include "PresetsFixture.h"

#include "RecordingsModel.h"
#include "RefusedWrites.h"
#include "TAufnInfo.h"
#include "TExtDialog.h"
#include "TImgButton.h"
#include "TImgSpeedBtn.h"
#include "TKategorie.h"
#include "TMyComboBox.h"
#include "TPersPool.h"
#include "TSortList.h"
#include "TStwPool.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Drives the categories page through its widgets: the tests type into its fields, click its
// buttons and drop list items, then compare the visible list with the category records.
// DialogAnswers is loaded with replies before the click that opens a dialog, and its Asked() list
// later shows which dialogs came up, in order. What must last is checked again after
// ReopenWithWindow(), with records looked up anew by number or name. A change of order is stored
// only when the page is left, so those tests call SelectPage() for another page before they
// reopen.
class CategoriesPageTest : public PresetsFixture
{
protected:
    void SetUp() override
    {
        PresetsFixture::SetUp();
        Show(TFrmVorgaben::PgKategorien);
    }
    // Replaces the text instead of adding to it. The text goes in as key events, so the field
    // reports it as a user's edit, which setText() would not do.
    void Type(QLineEdit *edit, const QString &text)
    {
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Reads the rows of the widget, not the records, so a comparison with it covers what the user
    // sees, order included.
    QStringList Listed() const
    {
        QStringList names;
        for (int row = 0; row < window->LVKategorien->count(); ++row)
            names.append(window->LVKategorien->item(row)->text());
        return names;
    }
    // Runs the whole path for a new category: the button, a No to the one question it asks, both
    // names, OK. The result is the category shown afterwards, so callers can go on working on it
    // as the current one.
    TKategorie *NewCategoryNamed(const QString &name, const QString &shortName)
    {
        DialogAnswers answers;
        answers.Answer(mrNo);
        window->BtnKatNeu->click();
        Type(window->EdtKatName, name);
        Type(window->EdtKatKurz, shortName);
        window->BtnKatOK->click();
        // Exactly one dialog may have come up; a second one would mean that the names were refused
        // or questioned on OK. This is an EXPECT because the fatal ASSERT macros need a function
        // that returns void.
        EXPECT_TRUE(answers.Asked().size() == 1) << answers.Asked().size();
        return window->ShownCategory();
    }
    // Finds a record by its exact name, letter case included; the first match in number order
    // wins. The result is null when nothing matches, and the drop test uses it unchecked, so it
    // passes only names taken from the list.
    static TKategorie *CategoryNamed(const QString &name)
    {
        const TSortList &all = CategoriesByNumber();
        for (int i = 0; i < all.Count(); ++i) {
            if (all.Item<TKategorie>(i)->Name == name)
                return all.Item<TKategorie>(i);
        }
        return nullptr;
    }
};

} // namespace

TEST_F(CategoriesPageTest, ListsTheListedCategoriesInRankOrder)
{
    // The expected rows are built from the records in rank order, leaving out number 0 and the
    // records that are not Normal. That is the rule the list has to follow.
    QStringList expected;
    const TSortList &byRank = CategoriesByRank();
    for (int i = 0; i < byRank.Count(); ++i) {
        auto *category = byRank.Item<TKategorie>(i);
        if (category->LfdNr > 0 && category->Normal)
            expected.append(category->Name);
    }
    EXPECT_EQ(Listed(), expected);
    EXPECT_FALSE(Listed().contains(CategoryByNumber(0)->Name));
    // The page opens on the first row, which cannot move further up, hence one arrow button is off
    // and the other on.
    EXPECT_EQ(window->LVKategorien->currentRow(), 0);
    EXPECT_FALSE(window->BtnKatNachOben->isEnabled());
    EXPECT_TRUE(window->BtnKatNachUnten->isEnabled());
}

TEST_F(CategoriesPageTest, ANewCategoryWithoutModelGetsNumber100AndBase7)
{
    TKategorie *created = NewCategoryNamed(QStringLiteral("Konzertmitschnitt"), QStringLiteral("Konzert"));
    ASSERT_NE(created, nullptr);
    // The first category created here gets 100 and the next one 101, so numbering goes on from the
    // highest one given.
    EXPECT_EQ(created->LfdNr, 100);
    EXPECT_TRUE(Listed().contains("Konzertmitschnitt"));
    // OK goes off once the record is saved; the other tests read this button as the sign of
    // whether editing is still going on.
    EXPECT_FALSE(window->BtnKatOK->isEnabled());
    TKategorie *second = NewCategoryNamed(QStringLiteral("Radio"), QStringLiteral("Radio"));
    EXPECT_EQ(second->LfdNr, 101);
    ReopenWithWindow();
    // Read back by number after the reopen, so the values below come from the stored record and
    // not from the object created above.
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

TEST_F(CategoriesPageTest, ANewCategoryShowsTheBaseItWasGiven)
{
    DialogAnswers answers;
    answers.Answer(mrNo);
    QTest::mouseClick(window->BtnKatNeu, Qt::LeftButton);
    // While the new category is being entered no base is chosen. Saving then fills in category 7,
    // and the box has to show that without the page being opened again.
    EXPECT_EQ(window->CBKatBasis->ItemIndex(), -1);
    QTest::keyClicks(window->EdtKatName, QStringLiteral("Radiospiel"));
    QTest::keyClicks(window->EdtKatKurz, QStringLiteral("Radio"));
    QTest::mouseClick(window->BtnKatOK, Qt::LeftButton);
    EXPECT_EQ(window->ShownCategory()->Basis, CategoryByNumber(7));
    EXPECT_EQ(window->CBKatBasis->Text(), CategoryByNumber(7)->Name);
}

// A category dropped on another item takes that item's rank, wherever on
// the item it is let go; below the last item the last one's.
TEST_F(CategoriesPageTest, ADroppedCategoryTakesTheRankOfTheItemItLandsOn)
{
    QListWidget *list = window->LVKategorien;
    ASSERT_GE(list->count(), 6);
    struct Case
    {
        int from;
        int onto; // -1: below the last item
    };
    // With rows A B C D E F, 5 to 1 gives A F B C D E; 1 to 4 then gives A B C D F E; 2 to below
    // the end gives A B D F E C. The last case drops an item on itself and must change nothing.
    // Each case starts from the order the one before it left.
    const Case cases[] = { { 5, 1 }, { 1, 4 }, { 2, -1 }, { 3, 3 } };
    QStringList order = Listed();
    for (const Case &c : cases) {
        QListWidgetItem *dragged = list->item(c.from);
        const QString name = dragged->text();
        list->scrollToItem(dragged);
        // The click makes the item current, as a press does at the start of a real drag. The
        // rectangle is asked for after scrolling, because it is relative to the viewport.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(dragged).center());
        ASSERT_EQ(list->currentItem(), dragged);
        QListWidgetItem *onto = c.onto >= 0 ? list->item(c.onto) : list->item(list->count() - 1);
        // Taken before the drop, since the drop itself shifts ranks; afterwards the dragged
        // category must hold this value.
        const int rank = CategoryNamed(onto->text())->Rang;
        list->scrollToItem(onto);
        // Let go in the lower half of the item, where the list would put it below.
        const QRect rect = list->visualItemRect(onto);
        const QPoint at = c.onto >= 0 ? QPoint(rect.center().x(), rect.bottom() - 2)
                                      : QPoint(rect.center().x(), rect.bottom() + 6);
        // A point outside the viewport could not be reached by a real mouse. For the drop below
        // the last item this also proves that there is free space left under it.
        ASSERT_TRUE(list->viewport()->rect().contains(at));
        // The events take only a bare pointer to the data, so it is kept alive here until the drop
        // has been handled.
        std::unique_ptr<QMimeData> data(list->model()->mimeData({ list->indexFromItem(dragged) }));
        // Enter, move and drop are sent by hand in the order Qt delivers them, which avoids the
        // blocking loop of a real drag.
        QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &move);
        EXPECT_TRUE(move.isAccepted());
        QDropEvent drop(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &drop);
        // After a drag that ends as a move, Qt's item view removes the dragged rows itself.
        // Reporting IgnoreAction prevents that, as the page has already put the row in its new
        // place.
        EXPECT_EQ(drop.dropAction(), Qt::IgnoreAction) << "the drag takes no row away";
        const int to = c.onto >= 0 ? c.onto : int(order.size()) - 1;
        // QStringList::move() takes the entry out first and then inserts it at the target index,
        // which is the same rule as taking over the rank of the item dropped on.
        order.move(c.from, to);
        EXPECT_EQ(Listed(), order) << name.toStdString();
        EXPECT_EQ(CategoryNamed(name)->Rang, rank) << name.toStdString();
        EXPECT_EQ(list->currentItem()->text(), name);
    }
    // Leaving the page stores the new order, so this must come before the reopen.
    window->SelectPage(TFrmVorgaben::PgAufnOpts);
    ReopenWithWindow();
    window->SelectPage(TFrmVorgaben::PgKategorien);
    EXPECT_EQ(Listed(), order);
}

TEST_F(CategoriesPageTest, EmptyNamesAreRefusedAndNothingIsStored)
{
    const int before = CategoriesByNumber().Count();
    DialogAnswers answers;
    // One No for the question of the new button, then an OK for each of the two refusals.
    answers.Answer(mrNo).Answer(mrOk).Answer(mrOk);
    window->BtnKatNeu->click();
    // Blanks alone count as empty. On the second try the long name is filled in and the short one
    // still empty, so the refusal names the other field.
    Type(window->EdtKatName, QStringLiteral("   "));
    window->BtnKatOK->click();
    Type(window->EdtKatName, QStringLiteral("Doku-Reihe"));
    window->BtnKatOK->click();
    ASSERT_EQ(answers.Asked().size(), 3);
    // Index 0 is the question asked by the new button; the refusals start at 1.
    EXPECT_EQ(answers.Asked().at(1).name, "MsgKatBezLeer");
    EXPECT_EQ(answers.Asked().at(1).text, "Das Feld \"Langbezeichnung\" darf nicht leer sein!");
    EXPECT_EQ(answers.Asked().at(2).text, "Das Feld \"Kurzbezeichnung\" darf nicht leer sein!");
    // A refusal leaves the page in editing, with the record not yet among the categories, so the
    // count is unchanged even before the discard.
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
    // The numbers 1 and 2 pick a button of the question by its place, counted from 1: first the
    // one that goes back to editing, then the one that keeps the name.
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
    // The count respects letter case, so it finds the new entry in capitals and not the existing
    // one it was made from.
    EXPECT_EQ(Listed().count(existing.toUpper()), 1);
}

TEST_F(CategoriesPageTest, ACategoryInUseIsNotDeletedAndAnUnusedOneIs)
{
    TAufnInfo *recording = RecordingsByLfdNr().Item<TAufnInfo>(0);
    TKategorie *created = NewCategoryNamed(QStringLiteral("Einmalig"), QStringLiteral("Einm"));
    const int number = created->LfdNr;
    // The recording is saved with the new category so that the delete finds it in use. The created
    // category is still the shown one, which is what the delete button acts on.
    recording->Kategorie = created;
    SaveRecording(recording, false);
    DialogAnswers answers;
    answers.Answer(mrOk);
    window->BtnKatLoeschen->click();
    // A category in use brings up only the message, without a question first.
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Asked().first().name, "MsgKatLoeschen");
    EXPECT_EQ(answers.Asked().first().text,
        "Die Kategorie \"Einmalig\" kann nicht gelöscht werden,\nda diese noch bei 1 Aufnahmen verwendet "
        "wird.\n\nÄndern Sie ggf. die Kategorien der betreffenden Aufnahmen.");
    EXPECT_TRUE(Listed().contains("Einmalig"));

    // With the recording moved to category 1 nothing uses the new one any more. Now the button
    // asks: No keeps the category, Yes removes it.
    recording->Kategorie = CategoryByNumber(1);
    SaveRecording(recording, false);
    answers.Answer(mrNo).Answer(mrYes);
    window->BtnKatLoeschen->click();
    EXPECT_TRUE(Listed().contains("Einmalig"));
    window->BtnKatLoeschen->click();
    EXPECT_FALSE(Listed().contains("Einmalig"));
    EXPECT_EQ(answers.Asked().last().name, "DlgKatLoeschen");
    ReopenWithWindow();
    // A number that no longer exists yields the unknown category and not null, so this comparison
    // proves that the record is gone.
    EXPECT_EQ(CategoryByNumber(number), UnknownCategory());
}

// In the program the window sits below the main toolbar, whose search box
// comes first in the main window's Tab chain.
TEST_F(CategoriesPageTest, AfterADeleteByMouseTheFocusStaysOnThePage)
{
    NewCategoryNamed(QStringLiteral("Einmalig"), QStringLiteral("Einm"));
    QWidget host;
    auto *search = new QLineEdit(&host);
    search->setObjectName(QStringLiteral("EdtSchnellSuche"));
    auto *layout = new QVBoxLayout(&host);
    layout->addWidget(search);
    // The layout makes the host the parent of the fixture's window, and a parent deletes its
    // children.
    layout->addWidget(window.get());
    window->show(); // a widget given another parent hides
    // Declared after the host and therefore run before the host is destroyed, on an early return
    // from an ASSERT too. Without it the host would delete the window that the fixture's pointer
    // still owns.
    const auto release = qScopeGuard([this] { window->setParent(nullptr); });
    host.resize(1000, 700);
    host.show();
    QApplication::setActiveWindow(&host);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));

    DialogAnswers answers;
    answers.Answer(mrYes);
    QTest::mouseClick(window->BtnKatLoeschen, Qt::LeftButton);
    ASSERT_FALSE(Listed().contains("Einmalig"));
    QWidget *focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    EXPECT_TRUE(window->Sheets[size_t(TFrmVorgaben::PgKategorien)]->isAncestorOf(focus))
        << focus->objectName().toStdString();
    // The letter goes to whatever has the focus after the delete; the search box must stay empty,
    // or a user's next keys would end up there.
    QTest::keyClicks(focus, QStringLiteral("a"));
    EXPECT_EQ(search->text(), QString());
}

TEST_F(CategoriesPageTest, ABaseCategoryCannotBeDeletedAndEditingHoldsThePage)
{
    window->LVKategorien->setCurrentRow(0);
    // The first row has to be a Standard category for the checks below to mean anything. Such a
    // category cannot be deleted or renamed, but its other labels, such as the one for
    // EdtKatKlasse, can be edited.
    ASSERT_TRUE(window->ShownCategory()->Standard);
    EXPECT_FALSE(window->BtnKatLoeschen->isEnabled());
    window->BtnKatAendern->click();
    EXPECT_FALSE(window->EdtKatName->isEnabled());
    EXPECT_TRUE(window->EdtKatKlasse->isEnabled());
    // While editing, the page holds both against a call from code and against a click on another
    // tab, so both ways are tried.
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
    // Leaving the page clears the changed mark; the reopen then shows that the order was really
    // stored.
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
    // Called after the new category was saved and with no OK click to follow, so the values found
    // after the reopen can only have been stored by this call.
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
    // The handler is called directly, not through click(), so that the exception reaches the test;
    // Qt does not support exceptions thrown through its signal and event handling.
    EXPECT_ANY_THROW(window->BtnKatOKClick());
    StopFailing("UPDATE");
    // The record in memory must keep its old label although the field already holds the new one,
    // otherwise the program would show a value the table does not have.
    EXPECT_EQ(category->LbKlasse, label);
    // Still editing: the user may try again or discard.
    EXPECT_TRUE(window->BtnKatOK->isEnabled());
    // Discarding puts the label of the unchanged record back into the field.
    window->BtnKatCancelClick();
    EXPECT_EQ(window->EdtKatKlasse->text(), label);
}

// The new-entry buttons of the group sheet: each new group or function is
// stored at once, offered in every slot and chosen in the slot that asked.
TEST_F(CategoriesPageTest, NewGroupsAndFunctionsAreStoredAtOnceAndChosenInTheirSlot)
{
    window->LVKategorien->setCurrentRow(0);
    TKategorie *shown = window->ShownCategory();
    const int number = shown->LfdNr;
    // The new-entry buttons work only while the category is being edited.
    EXPECT_FALSE(window->BtnStwPoolNeu[1]->isEnabled());
    window->BtnKatAendern->click();
    ASSERT_TRUE(window->BtnStwPoolNeu[1]->isEnabled());
    // These three slots are not among the ones the cases below ask from, so their choices must
    // survive every refill of the lists.
    const QString firstKeywords = window->ECBStwPool[0]->currentText();
    const QString firstPersons = window->ECBKatPers[0]->currentText();
    const QString secondFunction = window->ECBKatPersFkt[1]->currentText();
    struct Case
    {
        TImgSpeedBtn *button;
        TMyComboBox *box;
        QString typed;
        const char *title;
        const char *prompt;
        const char *refusal; // the message for a name in use, typed in other letters
        const char *noun;
    };
    const Case cases[] = {
        { window->BtnStwPoolNeu[1], window->ECBStwPool[1], QStringLiteral(" Reisen "),
            "Neue Stichwort-Sammlung", "Bitte geben Sie einen neuen Namen ein:", "MsgStwPoolExists",
            "Eine Stichwort-Gruppe mit dem Namen" },
        { window->BtnKatPersNeu[2], window->ECBKatPers[2], QStringLiteral("Crew"), "Neue Personen-Gruppe",
            "Bitte geben Sie einen neuen Gruppen-Namen ein:", "MsgPersPoolExists",
            "Eine Personen-Gruppe mit dem Namen" },
        { window->BtnKatPersFktNeu[0], window->ECBKatPersFkt[0], QStringLiteral("Beleuchter"),
            "Neue Funktion", "Bitte geben Sie einen neue Funktion ein:", "DlgPersFktsExists",
            "Eine Funktion mit dem Namen" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        DialogAnswers answers;
        // The first round enters a fresh name and must bring up nothing but the input box. The
        // blanks around the first name are trimmed, so " Reisen " is chosen as "Reisen".
        answers.AnswerInput(c.typed);
        QTest::mouseClick(c.button, Qt::LeftButton);
        ASSERT_EQ(answers.Asked().size(), 1);
        EXPECT_EQ(answers.Asked()[0].title, c.title);
        EXPECT_EQ(answers.Asked()[0].text, c.prompt);
        EXPECT_EQ(c.box->currentText(), c.typed.trimmed());
        const QString chosen = c.box->currentText();
        // The second round enters the same name in capitals, for example "REISEN", which must be
        // refused as taken. The message quotes the name as typed, and the slot keeps its earlier
        // choice.
        answers.AnswerInput(c.typed.trimmed().toUpper()).Answer(mrOk);
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(answers.Last().name, c.refusal);
        EXPECT_EQ(answers.Last().text,
            QStringLiteral("%1\n\"%2\"\ngibt es bereits.\n\nBitte versuchen Sie es mit einem anderen Namen!")
                .arg(QString::fromUtf8(c.noun), c.typed.trimmed().toUpper()));
        EXPECT_EQ(c.box->currentText(), chosen);
    }
    // The other slots kept their choices and offer the new entries.
    EXPECT_EQ(window->ECBStwPool[0]->currentText(), firstKeywords);
    EXPECT_EQ(window->ECBKatPers[0]->currentText(), firstPersons);
    EXPECT_EQ(window->ECBKatPersFkt[1]->currentText(), secondFunction);
    // Slots that did not ask offer the new entries as well.
    EXPECT_GE(window->ECBStwPool[3]->findText(QStringLiteral("Reisen")), 0);
    EXPECT_GE(window->ECBKatPers[5]->findText(QStringLiteral("Crew")), 0);
    // The functions now stand in name order after the none entry.
    QStringList functions;
    // Starts at 1 to skip the none entry, which stays first whatever its name.
    for (int i = 1; i < window->ECBKatPersFkt[5]->count(); ++i)
        functions << window->ECBKatPersFkt[5]->itemText(i);
    QStringList sorted = functions;
    std::sort(sorted.begin(), sorted.end(),
        [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(functions, sorted);
    EXPECT_TRUE(functions.contains(QStringLiteral("Beleuchter")));

    window->BtnKatOK->click();
    ReopenWithWindow();
    TKategorie *stored = CategoryByNumber(number);
    // The indexes match the buttons used above: keywords from slot 1, persons from slot 2,
    // function from slot 0.
    EXPECT_EQ(stored->StwGrp(1)->name, "Reisen");
    EXPECT_EQ(stored->PersGrp(2)->name, "Crew");
    EXPECT_EQ(stored->PersFkt(0)->Name, "Beleuchter");

    // Stored at once: discarding the category keeps a new group.
    window->SelectPage(TFrmVorgaben::PgKategorien);
    window->LVKategorien->setCurrentRow(0);
    window->BtnKatAendern->click();
    DialogAnswers answers;
    answers.AnswerInput(QStringLiteral("Verworfen"));
    QTest::mouseClick(window->BtnStwPoolNeu[0], Qt::LeftButton);
    window->BtnKatCancel->click();
    ReopenWithWindow();
    // The lookup gives the none category for an unknown name, so a different result means that the
    // group outlived the discard. The category itself is back to its old first group.
    EXPECT_NE(StwCategoryByName(QStringLiteral("Verworfen")), StwNoneCategory());
    EXPECT_EQ(CategoryByNumber(number)->StwGrp(0)->name, firstKeywords);
}

// A click anywhere on a choice of the page opens its list, also on its
// text (not only on its arrow): the groups, persons, functions and the
// base category are chosen, never typed.
TEST_F(CategoriesPageTest, AClickOnTheTextOfAChoiceOpensItsList)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // An ASSERT that fails in here leaves only the lambda, so the remaining boxes are still tried.
    // The click lands 8 pixels from the left edge, on the text and away from the arrow; the list
    // is closed again so that it cannot catch the next click.
    const auto clickOnItsText = [](TMyComboBox *box) {
        ASSERT_TRUE(box->isVisible());
        ASSERT_TRUE(box->isEnabled());
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        EXPECT_TRUE(box->view()->isVisible()) << "the list is open";
        box->hidePopup();
    };
    window->LVKategorien->setCurrentRow(0);
    window->BtnKatAendern->click();
    // The group boxes are on the second tab and must be visible to be clicked.
    window->PCKategorie->setCurrentIndex(1);
    for (TMyComboBox *box : { window->ECBStwPool[0], window->ECBKatPers[1], window->ECBKatPersFkt[2] }) {
        SCOPED_TRACE(box->objectName().toStdString());
        clickOnItsText(box);
    }
    window->BtnKatCancel->click();

    // The base is chosen for a new category.
    DialogAnswers answers;
    answers.Answer(mrNo);
    window->BtnKatNeu->click();
    window->PCKategorie->setCurrentIndex(0);
    clickOnItsText(window->CBKatBasis);
    window->BtnKatCancel->click();
}

// A delete or a new order of the categories that the catalogue refuses:
// the refusal is said once, the list shows what the table holds, and the
// page can be left.
TEST_F(CategoriesPageTest, ARefusedDeleteOrOrderLeavesTheListAsStored)
{
    NewCategoryNamed(QStringLiteral("Einmalig"), QStringLiteral("Einm"));
    const QStringList stored = Listed();
    testsupport::CaughtReports reports;
    DialogAnswers answers;
    // Each kind of refusal goes through the same round. The category outlives it because its
    // delete is refused, so the next round can use it again.
    for (const testsupport::WriteRefusal &refusal : testsupport::WriteRefusals()) {
        SCOPED_TRACE(refusal.what);
        window->LVKategorien->setCurrentRow(int(stored.indexOf("Einmalig")));
        answers.Answer(mrYes);
        {
            // The refusal lasts as long as this pointer, so the inner block limits it to the one
            // click; the checks after it run with writes working again.
            const std::shared_ptr<void> fault = refusal.refuse();
            QTest::mouseClick(window->BtnKatLoeschen, Qt::LeftButton);
        }
        EXPECT_EQ(answers.Asked().last().name, "DlgKatLoeschen");
        EXPECT_EQ(Listed(), stored);
        ASSERT_NE(window->ShownCategory(), nullptr);
        EXPECT_EQ(window->ShownCategory()->Name, "Einmalig");

        window->LVKategorien->setCurrentRow(1);
        QTest::mouseClick(window->BtnKatNachOben, Qt::LeftButton);
        // Proves that there is a changed order to store; without one, leaving the page would have
        // nothing to be refused.
        ASSERT_NE(Listed(), stored);
        {
            const std::shared_ptr<void> fault = refusal.refuse();
            // Leaving the page triggers the write of the order. The refusal is reported but does
            // not hold the user on the page.
            window->SelectPage(TFrmVorgaben::PgAufnOpts);
        }
        EXPECT_EQ(window->ActivePage(), int(TFrmVorgaben::PgAufnOpts)) << "the page was left";
        const QStringList said = reports.Take();
        // One report for the delete and one for the order.
        ASSERT_EQ(said.size(), 2);
        for (const QString &text : said)
            EXPECT_TRUE(text.contains(refusal.said)) << text.toStdString();
        window->SelectPage(TFrmVorgaben::PgKategorien);
        // The refused order has been dropped from the list too, so the page does not go on showing
        // ranks that were not stored.
        EXPECT_EQ(Listed(), stored);
        window->SelectPage(TFrmVorgaben::PgMedienInfos);
        window->HideView();
        // Leaving the page again and hiding the window must not try the refused order a second
        // time, which would bring a further report.
        EXPECT_TRUE(reports.Take().isEmpty()) << "said once";
        ReopenWithWindow();
        window->SelectPage(TFrmVorgaben::PgKategorien);
        EXPECT_EQ(Listed(), stored);
    }
}
