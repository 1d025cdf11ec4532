// The lookup lists of the presets window and the lookup delete dialog, as a
// user works them: keys and clicks, the questions answered through the
// seam, the result read back from a fresh open of the database.
#include "PresetsFixture.h"

#include "DatabaseSettings.h"
#include "MediaModel.h"
#include "RecordingsModel.h"
#include "RefusedWrites.h"
#include "TAufnInfo.h"
#include "TExtDialog.h"
#include "TImgButton.h"
#include "TImgSpeedBtn.h"
#include "TKategorie.h"
#include "TMediumInfo.h"
#include "TMyComboBox.h"
#include "TMyRadioButton.h"
#include "TPicChoiseBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

// Checks how lookup entries are added, renamed, ranked and deleted, and what happens to the
// recordings, media and categories that refer to them. Most tests add an entry through its global
// lookup, show a page, work the list by key, click or method call, then call ReopenWithWindow and
// read the stored result. Entries are looked up again by number or name after a reopen, so a
// number needed later is taken beforehand. Handlers given to WhenShown and replies queued in
// DialogAnswers must be in place before the action that raises the question.
class LookupListsTest : public PresetsFixture
{
protected:
    // A recording of the sample naming the entry in a field, stored.
    TAufnInfo *Naming(TLookupInfo *TAufnInfo::*member, TLookupInfo *entry, int n = 0)
    {
        auto *r = RecordingsByLfdNr().Item<TAufnInfo>(n);
        // The pointer to member lets one helper set whichever field a test is about. Different
        // values of n put references on different recordings, so two calls do not overwrite each
        // other.
        r->*member = entry;
        SaveRecording(r, false);
        return r;
    }
    qint64 Rows(const char *table, const char *field, int number)
    {
        // The two names are filled in by one call, which leaves %3 for the number.
        // Rows("TVX2-Kassetten", "TonSpur2", 7) asks for rows of "TVX2-Kassetten" where "TonSpur2"
        // = 7. The double quotes are needed because a bare hyphen would be read as a minus.
        return Count(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"%2\" = %3")
                         .arg(QLatin1String(table), QLatin1String(field))
                         .arg(number));
    }
    void SelectRow(TExtListView *list, const QString &text)
    {
        const int row = RowOf(list, text);
        // RowOf gives -1 for a text the list does not show, and setCurrentRow(-1) would quietly
        // clear the selection. The assertion leaves only this helper; the calling test runs on
        // with its failure recorded.
        ASSERT_GE(row, 0) << text.toStdString();
        list->GetItems()->setCurrentRow(row);
    }
};

} // namespace

TEST_F(LookupListsTest, TheDeleteDialogWarnsAndOffersEveryOtherEntry)
{
    TLookupInfo *old = SprachenLookup->Add(QStringLiteral("Klingonisch"));
    // Taken by rank, since the dialog is expected to preselect the entry ranked first. The test
    // needs at least two languages besides the added one, because it later chooses index 1.
    TLookupInfo *first = SprachenLookup->RankList().Item<TLookupInfo>(0);
    TLookupInfo *chosen = nullptr;
    WhenShown<TDlgLookupDelete>([&](TDlgLookupDelete &d) {
        EXPECT_EQ(d.windowTitle(), "Löschen eines Eintrages?");
        EXPECT_EQ(d.LbWarnung->text(), "Das Löschen einer Sprache ist nicht zu empfehlen!");
        // The expected text breaks its lines with carriage returns, not line feeds, and the
        // comparison is exact, so a changed break fails as surely as a changed word.
        EXPECT_EQ(d.LbHinweis->text(),
            "Wollen Sie den Eintrag \"Klingonisch\" dennoch löschen,\rso müssen Sie angeben, was mit "
            "eventuell\r"
            "noch vorhandenen Verweisen auf diese Eintrag geschehen soll:");
        EXPECT_TRUE(d.RBLoeschen->isChecked());
        EXPECT_FALSE(d.CBAuswahl->isEnabled());
        // The entry to be deleted cannot take over its own references, so it is left out: with
        // five languages in the lookup the box offers four. The loop below checks that the missing
        // one is the right one.
        EXPECT_EQ(d.CBAuswahl->Items().Count(), SprachenLookup->Count() - 1);
        for (int i = 0; i < d.CBAuswahl->Items().Count(); ++i)
            EXPECT_NE(d.CBAuswahl->Items().GetObject(i), old);
        EXPECT_EQ(d.CBAuswahl->Items().GetObject(d.CBAuswahl->ItemIndex()), first);
        // The click goes six pixels in from the left edge, at the button's circle. Without a
        // position mouseClick takes the widget's centre, which can lie beyond the end of a short
        // label.
        QTest::mouseClick(d.RBAndereInfo, Qt::LeftButton, {}, QPoint(6, d.RBAndereInfo->height() / 2));
        EXPECT_TRUE(d.CBAuswahl->isEnabled());
        d.CBAuswahl->SetItemIndex(1);
        // Each item carries its lookup entry as its object. It is noted while the dialog is open,
        // so the result can be compared by identity once Execute has returned.
        chosen = static_cast<TLookupInfo *>(d.CBAuswahl->Items().GetObject(1));
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(TDlgLookupDelete::Execute(QStringLiteral("einer Sprache"), SprachenLookup, old));
    EXPECT_EQ(DlgLookupDelete->Replacement(), chosen);

    // The choice stays; the list is filled afresh with its first item.
    WhenShown<TDlgLookupDelete>([&](TDlgLookupDelete &d) {
        EXPECT_TRUE(d.RBAndereInfo->isChecked());
        EXPECT_EQ(d.CBAuswahl->ItemIndex(), 0);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_FALSE(TDlgLookupDelete::Execute(QStringLiteral("einer Sprache"), SprachenLookup, old));
    // Cancelling gives no replacement even though the button for another entry is still checked
    // and the first item is selected.
    EXPECT_EQ(DlgLookupDelete->Replacement(), nullptr);
}

// The replacement list opened only by keys: a click on it went to an edit
// field that a list to choose from has no use for.
TEST_F(LookupListsTest, TheReplacementListOpensByMouse)
{
    TLookupInfo *old = SprachenLookup->Add(QStringLiteral("Klingonisch"));
    TLookupInfo *chosen = nullptr;
    WhenShown<TDlgLookupDelete>([&](TDlgLookupDelete &d) {
        QTest::mouseClick(d.RBAndereInfo, Qt::LeftButton, {}, QPoint(6, d.RBAndereInfo->height() / 2));
        ASSERT_TRUE(d.CBAuswahl->isEnabled());
        QTest::mouseClick(d.CBAuswahl, Qt::LeftButton, {}, d.CBAuswahl->rect().center());
        // The opened list is a view of its own, not part of the box's face. Clicks on its rows
        // therefore go to its viewport, in that viewport's coordinates.
        QAbstractItemView *list = d.CBAuswahl->view();
        ASSERT_TRUE(list->isVisible());
        ASSERT_GE(list->model()->rowCount(), 2);
        // The list takes no click before a double click's time has passed.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        const QRect second = list->visualRect(list->model()->index(1, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(d.CBAuswahl->ItemIndex(), 1);
        chosen = static_cast<TLookupInfo *>(d.CBAuswahl->Items().GetObject(1));
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(TDlgLookupDelete::Execute(QStringLiteral("einer Sprache"), SprachenLookup, old));
    // If the handler had not reached its last steps, chosen would still be null and could match a
    // null replacement. This check keeps the comparison below from passing for that reason.
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(DlgLookupDelete->Replacement(), chosen);
}

TEST_F(LookupListsTest, AnEntryAloneInItsListCanOnlyLeaveItsReferencesEmpty)
{
    TLookupClass *list = MedAnwInfoLookups[5];
    // The first item is fetched afresh on each pass until the count reaches zero, so the entry
    // added next is the only one in its list.
    while (list->Count() > 0)
        list->Delete(list->Items(0));
    TLookupInfo *only = list->Add(QStringLiteral("Einzig"));
    // The previous use chose another entry.
    TDlgLookupDelete::Instance()->RBAndereInfo->setChecked(true);
    WhenShown<TDlgLookupDelete>([&](TDlgLookupDelete &d) {
        EXPECT_EQ(d.CBAuswahl->Items().Count(), 0);
        // The button left checked by the earlier use asks for a replacement, and there is none to
        // choose, so OK stays disabled. Switching to the button that empties the references
        // enables it again.
        EXPECT_FALSE(d.BtnOK->isEnabled());
        d.RBLoeschen->click();
        EXPECT_TRUE(d.BtnOK->isEnabled());
        d.BtnOK->click();
    });
    EXPECT_TRUE(TDlgLookupDelete::Execute(QStringLiteral("eines Eintrages"), list, only));
    // A null replacement together with a true result means that the references are to be emptied.
    // Cancelling gives null as well, but with a false result, so a caller must look at the result
    // of Execute first.
    EXPECT_EQ(DlgLookupDelete->Replacement(), nullptr);
}

// Deleting through the window: the entry goes, its references follow the
// choice; Cancel leaves everything.
TEST_F(LookupListsTest, DeletingALanguageRepointsRecordingsAndSoundTracks)
{
    TLookupInfo *old = SprachenLookup->Add(QStringLiteral("Klingonisch"));
    TLookupInfo *kept = SprachenLookup->Add(QStringLiteral("Vulkanisch"));
    const int oldNr = old->LfdNr;
    const int keptNr = kept->LfdNr;
    // Three references in three different fields: one sound channel on each of two recordings, and
    // below them a sound track of a cassette. Each field has to be repointed separately when the
    // language goes.
    Naming(&TAufnInfo::TonKanalA, old, 0);
    Naming(&TAufnInfo::TonKanalB, old, 1);
    TMediumInfo *cassette = MediumOfKind(MediumKindCassette);
    ASSERT_NE(cassette, nullptr);
    cassette->Kassette()->TonSpur2 = old;
    SaveMedium(cassette);
    // Counted before the deletion so that the final check measures only the change, whatever the
    // sample data already holds.
    const qint64 keptBefore = Rows("TVX2-Aufnahmen", "TonKanalA", keptNr)
        + Rows("TVX2-Aufnahmen", "TonKanalB", keptNr) + Rows("TVX2-Kassetten", "TonSpur2", keptNr);
    Show(TFrmVorgaben::PgAufnInfos);
    TExtListView *list = List("ELVSprachen");
    ASSERT_NE(list, nullptr);
    SelectRow(list, QStringLiteral("Klingonisch"));

    // The handler is set before the key press, because the dialog opens and is answered while that
    // key press is being handled.
    WhenShown<TDlgLookupDelete>([](TDlgLookupDelete &d) { d.BtnCancel->click(); });
    QTest::keyClick(list->GetItems(), Qt::Key_Delete);
    EXPECT_GE(RowOf(list, QStringLiteral("Klingonisch")), 0);
    EXPECT_EQ(Rows("TVX2-Aufnahmen", "TonKanalA", oldNr), 1);
    EXPECT_EQ(SprachenLookup->ByNumber(oldNr), old);

    WhenShown<TDlgLookupDelete>([&](TDlgLookupDelete &d) {
        d.RBAndereInfo->click();
        // The replacement is found by its object rather than by a fixed index, as its position
        // depends on how many languages the sample has.
        for (int i = 0; i < d.CBAuswahl->Items().Count(); ++i) {
            if (d.CBAuswahl->Items().GetObject(i) == kept)
                d.CBAuswahl->SetItemIndex(i);
        }
        d.BtnOK->click();
    });
    QTest::keyClick(list->GetItems(), Qt::Key_Delete);
    EXPECT_EQ(RowOf(list, QStringLiteral("Klingonisch")), -1);

    ReopenWithWindow();
    // ByNumber answers an unknown number with the none entry, not with null. Comparing with
    // NoneEntry is thus the test for an entry that is gone.
    EXPECT_EQ(SprachenLookup->ByNumber(oldNr), SprachenLookup->NoneEntry());
    for (const auto &[table, field] :
        std::initializer_list<std::pair<const char *, const char *>> { { "TVX2-Aufnahmen", "TonKanalA" },
            { "TVX2-Aufnahmen", "TonKanalB" }, { "TVX2-Kassetten", "TonSpur2" } })
        EXPECT_EQ(Rows(table, field, oldNr), 0) << field;
    // One row is added in each of the three fields, so the sum must grow by exactly 3. A reference
    // that was emptied instead of repointed would leave it short.
    EXPECT_EQ(Rows("TVX2-Aufnahmen", "TonKanalA", keptNr) + Rows("TVX2-Aufnahmen", "TonKanalB", keptNr)
            + Rows("TVX2-Kassetten", "TonSpur2", keptNr),
        keptBefore + 3);
}

TEST_F(LookupListsTest, AStandardLengthIsConfirmedPlainly)
{
    TLookupInfo *length = KassLaengenLookup->Add(QStringLiteral("999"));
    const int number = length->LfdNr;
    Show(TFrmVorgaben::PgMedienInfos);
    TExtListView *list = List("ELVStdLaengen");
    SelectRow(list, QStringLiteral("999"));
    DialogAnswers answers;
    // The replies are used in the order they are queued: the first DeleteItem gets No and keeps
    // the row, the second gets Yes and removes it.
    answers.Answer(mrNo).Answer(mrYes);
    list->DeleteItem();
    EXPECT_GE(RowOf(list, QStringLiteral("999")), 0);
    list->DeleteItem();
    EXPECT_EQ(RowOf(list, QStringLiteral("999")), -1);
    ASSERT_EQ(answers.Asked().size(), 2);
    EXPECT_EQ(answers.Asked().first().name, "DlgLookupLoeschen");
    EXPECT_EQ(answers.Asked().first().title, "Bestätigung?");
    EXPECT_EQ(answers.Asked().first().text, "Soll die Standard-Länge \"999\" wirklich gelöscht werden?");
    ReopenWithWindow();
    EXPECT_EQ(KassLaengenLookup->ByNumber(number), KassLaengenLookup->NoneEntry());
}

TEST_F(LookupListsTest, ANewEntryIsAskedForUntilItsNameIsNew)
{
    Show(TFrmVorgaben::PgMedienInfos);
    TExtListView *list = List("ELVDvdSysteme");
    ASSERT_GT(DvdSystemeLookup->Count(), 0);
    const QString existing = DvdSystemeLookup->RankList().Item<TLookupInfo>(0)->Name;
    DialogAnswers answers;
    // These three replies serve the first NewItem: a name that differs from an existing one at
    // most in case, OK to the message about the duplicate, then a free name. The two queued next
    // serve the second NewItem, which ends with Cancel.
    answers.AnswerInput(existing.toLower()).Answer(mrOk).AnswerInput(QStringLiteral("HD DVD"));
    answers.AnswerInput(QStringLiteral("HD DVD")).Answer(mrCancel);
    list->NewItem();
    EXPECT_EQ(Captions(list).last(), "HD DVD");
    ASSERT_EQ(answers.Asked().size(), 3);
    EXPECT_EQ(answers.Asked().at(0).title, "Neues DVD/CD-System");
    EXPECT_EQ(answers.Asked().at(0).text, "Geben Sie eine neue Bezeichnung an:");
    EXPECT_EQ(answers.Asked().at(1).name, "DlgDoppelteBezNeu");
    EXPECT_EQ(answers.Asked().at(1).text,
        "Bei DVD/CD-System gibt es die Bezeichnung\n\"" + existing.toLower()
            + "\" bereits!\n\nDie Bezeichnungen müssen sich unterscheiden.\nBitte ändern Sie die Eingabe.");
    // The same name again: refused, and Cancel adds nothing.
    const int count = list->GetItems()->count();
    list->NewItem();
    EXPECT_EQ(list->GetItems()->count(), count);
    ReopenWithWindow();
    EXPECT_NE(DvdSystemeLookup->ByName(QStringLiteral("HD DVD")), DvdSystemeLookup->NoneEntry());
    // Ranks start at zero and a new entry goes to the end. If the list shows five rows with it,
    // its rank is 4.
    EXPECT_EQ(DvdSystemeLookup->ByName(QStringLiteral("HD DVD"))->Rang, count - 1);
}

TEST_F(LookupListsTest, ARenameToTheSameNameInOtherCaseIsRefused)
{
    TLookupInfo *entry = TonInfosLookup->Add(QStringLiteral("Dolby"));
    const int number = entry->LfdNr;
    Show(TFrmVorgaben::PgAufnInfos);
    TExtListView *list = List("ELVTonInfos");
    SelectRow(list, QStringLiteral("Dolby"));
    auto rename = [&](const QString &text) {
        QTest::keyClick(list->GetItems(), Qt::Key_F2);
        // Qt deletes a closed editor later, through a posted event. Delivering those events first
        // keeps findChild from returning the editor of the previous rename.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto *editor = list->GetItems()->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The commit after Return can be a queued call, so pending events are run before the
        // caller looks at the list.
        QApplication::processEvents();
    };
    DialogAnswers answers;
    answers.Answer(mrOk);
    rename(QStringLiteral("DOLBY"));
    // The entry's own name counts as taken too: "DOLBY" matches "Dolby" when case is ignored, and
    // the row goes back to the stored spelling.
    EXPECT_GE(RowOf(list, QStringLiteral("Dolby")), 0);
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Asked().first().name, "DlgDoppelteBezAlt");
    EXPECT_EQ(answers.Asked().first().text,
        "Bei Ton-Info gibt es die Bezeichnung\n\"DOLBY\" bereits!\n\nDie Bezeichnungen müssen sich "
        "unterscheiden.\n\nDie Änderung wird nicht akzeptiert.");
    rename(QStringLiteral("Dolby Surround"));
    ReopenWithWindow();
    EXPECT_EQ(TonInfosLookup->ByNumber(number)->Name, "Dolby Surround");
}

// The pencil begins the rename in place and, clicked again, ends it with
// the name typed; it takes no focus, so the edit never loses it, and the
// list must not be asked to edit again while it edits.
TEST_F(LookupListsTest, ThePencilClickedAgainStoresTheNameTyped)
{
    const struct
    {
        int page;
        const char *list;
        const char *entry;
        const char *typed;
        // A function instead of a pointer, so that the global lookup is read at the time of each
        // call, including those after the reopen.
        TLookupClass *(*lookup)();
    } cases[] = {
        { TFrmVorgaben::PgMedienInfos, "ELVKassSysteme", "Secam", "Sx", [] { return KassSystemeLookup; } },
        { TFrmVorgaben::PgAufnInfos, "ELVTonInfos", "Mono", "Mono 2", [] { return TonInfosLookup; } },
        { TFrmVorgaben::PgPersStwInfos, "ELVPersFkts", "Regie", "Regisseur", [] { return PersFktsLookup; } },
    };
    std::vector<int> numbers;
    for (const auto &c : cases) {
        if (c.lookup()->ByName(QString::fromUtf8(c.entry)) == c.lookup()->NoneEntry())
            c.lookup()->Add(QString::fromUtf8(c.entry));
        // Kept in the order of the cases, so that numbers[i] belongs to cases[i]. The rename makes
        // the old name useless for finding the entry again.
        numbers.push_back(c.lookup()->ByName(QString::fromUtf8(c.entry))->LfdNr);
    }
    // The message handler is a plain function pointer and its lambda can capture nothing, so what
    // it uses has to be static. The list is cleared because a static would keep its content if the
    // test were repeated in one run.
    static QStringList warnings;
    warnings.clear();
    static QtMessageHandler previous = nullptr;
    previous
        = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
              if (type == QtWarningMsg)
                  warnings << text;
              previous(type, context, text);
          });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.list);
        Show(c.page);
        TExtListView *list = List(c.list);
        SelectRow(list, QString::fromUtf8(c.entry));
        QTest::mouseClick(list->BtnChange(), Qt::LeftButton);
        // Finding the editor through the focus also proves that the first click left the focus in
        // the edit field. The next assertion makes sure that it is this list's editor.
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(list->GetItems()->viewport()->isAncestorOf(editor));
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromUtf8(c.typed));
        QTest::mouseClick(list->BtnChange(), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(list->Editing());
        EXPECT_EQ(list->GetItems()->viewport()->findChild<QLineEdit *>(), nullptr);
        EXPECT_GE(RowOf(list, QString::fromUtf8(c.typed)), 0);
        EXPECT_TRUE(list->GetItems()->hasFocus());
    }
    qInstallMessageHandler(previous);
    // Qt's item views log this warning when they are asked to edit while an edit is already open.
    EXPECT_FALSE(warnings.contains(QStringLiteral("edit: editing failed")))
        << warnings.join('\n').toStdString();
    ReopenWithWindow();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].lookup()->ByNumber(numbers[i])->Name, QString::fromUtf8(cases[i].typed));
}

// A moved list writes its ranks when its page is left; the other lists of
// the page are not written.
TEST_F(LookupListsTest, MovedItemsAreRankedWhenThePageIsLeft)
{
    BildInfosLookup->Add(QStringLiteral("Zuerst"));
    // Gives the other list of the page a row, so that an unwanted write of its ranks would have
    // something to update and would meet the refusal set below.
    TonInfosLookup->Add(QStringLiteral("Mono"));
    TLookupInfo *last = BildInfosLookup->Add(QStringLiteral("Zuletzt"));
    const int number = last->LfdNr;
    Show(TFrmVorgaben::PgAufnInfos);
    TExtListView *list = List("ELVBildInfos");
    SelectRow(list, QStringLiteral("Zuletzt"));
    list->MoveToStart();
    ASSERT_EQ(Captions(list).first(), "Zuletzt");
    ASSERT_TRUE(list->Modified);
    // The move has changed only the list on screen so far. The entry keeps its old rank until the
    // page is left.
    EXPECT_NE(BildInfosLookup->ByNumber(number)->Rang, 0);
    FailOn(QStringLiteral("TVX2-TonInfos"), "UPDATE");
    window->PageControl1->setCurrentIndex(TFrmVorgaben::PgAufnOpts);
    StopFailing("UPDATE");
    EXPECT_EQ(BildInfosLookup->ByNumber(number)->Rang, 0);
    ReopenWithWindow();
    EXPECT_EQ(BildInfosLookup->RankList().Item<TLookupInfo>(0)->Name, "Zuletzt");
}

TEST_F(LookupListsTest, APageLoadsOnceUntilItIsInvalidated)
{
    Show(TFrmVorgaben::PgMedienInfos);
    EXPECT_EQ(window->LoadCounts[TFrmVorgaben::PgMedienInfos], 1);
    window->SelectPage(TFrmVorgaben::PgMedienInfos);
    window->SelectPage(-1);
    EXPECT_EQ(window->LoadCounts[TFrmVorgaben::PgMedienInfos], 1);
    window->InvalidatePages(false);
    EXPECT_EQ(window->LoadCounts[TFrmVorgaben::PgMedienInfos], 1);
    // With -1 the page now active is selected again. It is loaded anew only because it was
    // invalidated just before; the same call above left the count at 1.
    window->SelectPage(-1);
    EXPECT_EQ(window->LoadCounts[TFrmVorgaben::PgMedienInfos], 2);
    // With true the active page is loaded again at once, while false only marks it and waits for
    // the next selection.
    window->InvalidatePages(true);
    EXPECT_EQ(window->LoadCounts[TFrmVorgaben::PgMedienInfos], 3);
    // The medium dialog and the entry window invalidate after adding an entry.
    window->InvalidatePages(false);
    EXPECT_FALSE(window->PageLoaded(TFrmVorgaben::PgKategorien));
}

TEST_F(LookupListsTest, TheStoredPageOpensAndAnUnknownOneGivesTheCategories)
{
    // A stored 4 opens page 4, while 6 and -1 name no page and both fall back to page 0. The
    // loaded state is not checked for page 0.
    for (const auto &[stored, expected] :
        std::initializer_list<std::pair<int, int>> { { 4, 4 }, { 6, 0 }, { -1, 0 } }) {
        DatabaseIni->WriteInteger(QStringLiteral("FrmVorgaben"), QStringLiteral("PageControl1"), stored);
        window->DatabaseOpened();
        EXPECT_EQ(window->ActivePage(), expected) << stored;
        // Made active only: it loads on its next activation.
        EXPECT_FALSE(window->PageLoaded(expected) && expected != 0) << stored;
    }
    window->PageControl1->setCurrentIndex(TFrmVorgaben::PgPersStwInfos);
    window->DatabaseClosed();
    EXPECT_EQ(DatabaseIni->ReadInteger(QStringLiteral("FrmVorgaben"), QStringLiteral("PageControl1"), -1),
        int(TFrmVorgaben::PgPersStwInfos));
}

TEST_F(LookupListsTest, DeletingAFunctionRepointsTheCategoriesAndReloadsTheirPage)
{
    TLookupInfo *old = PersFktsLookup->Add(QStringLiteral("Beleuchter"));
    TKategorie *category = CategoryByNumber(1);
    category->PersFkt6 = old;
    SaveCategory(category);
    Show(TFrmVorgaben::PgKategorien);
    window->SelectPage(TFrmVorgaben::PgPersStwInfos);
    // Makes sure the categories page is still loaded after another page was selected, so that the
    // later check can put its reset down to the deletion.
    EXPECT_TRUE(window->PageLoaded(TFrmVorgaben::PgKategorien));
    SelectRow(window->ELVPersFkts, QStringLiteral("Beleuchter"));
    EXPECT_TRUE(window->PCBPersFkts->isEnabled());
    WhenShown<TDlgLookupDelete>([](TDlgLookupDelete &d) {
        // Chosen explicitly, because the dialog keeps the choice of its previous use.
        d.RBLoeschen->click();
        d.BtnOK->click();
    });
    window->ELVPersFkts->DeleteItem();
    // The category object in memory is corrected at once; the check after the reopen shows that
    // the change was stored as well.
    EXPECT_EQ(category->PersFkt6, PersFktsLookup->NoneEntry());
    EXPECT_FALSE(window->PageLoaded(TFrmVorgaben::PgKategorien));
    ReopenWithWindow();
    EXPECT_EQ(CategoryByNumber(1)->PersFkt6, PersFktsLookup->NoneEntry());
}

// A row moved down on "Aufnahme-Infos" whose ranks the catalogue refuses
// when the page is left: the refusal is said once, the page is left, the
// list shows the stored order, and no later way out says it again.
TEST_F(LookupListsTest, ARefusedOrderIsSaidOnceAndTheStoredOrderShows)
{
    BildInfosLookup->Add(QStringLiteral("Zuerst"));
    BildInfosLookup->Add(QStringLiteral("Zuletzt"));
    Show(TFrmVorgaben::PgAufnInfos);
    TExtListView *list = List("ELVBildInfos");
    const QStringList stored = Captions(list);
    ASSERT_GE(stored.size(), 2);
    QTabBar *tabs = window->PageControl1->tabBar();
    testsupport::CaughtReports reports;
    for (const testsupport::WriteRefusal &refusal : testsupport::WriteRefusals()) {
        SCOPED_TRACE(refusal.what);
        SelectRow(list, stored.first());
        QTest::mouseClick(list->BtnDown(), Qt::LeftButton);
        ASSERT_TRUE(list->Modified);
        ASSERT_NE(Captions(list), stored);
        {
            // The refusal lasts as long as this object lives. The inner block ends it right after
            // the click on the tab, so the later ways out meet a catalogue that accepts writes
            // again.
            const std::shared_ptr<void> fault = refusal.refuse();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(TFrmVorgaben::PgAufnOpts).center());
        }
        EXPECT_EQ(window->ActivePage(), int(TFrmVorgaben::PgAufnOpts)) << "the page was left";
        const QStringList said = reports.Take();
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].contains(refusal.said)) << said[0].toStdString();
        EXPECT_EQ(Captions(list), stored);

        // The page is entered again and left by a tab, then entered by SelectPage and left by
        // hiding the view. Neither way may try the refused order again or report it.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(TFrmVorgaben::PgAufnInfos).center());
        EXPECT_EQ(Captions(list), stored);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(TFrmVorgaben::PgKategorien).center());
        window->SelectPage(TFrmVorgaben::PgAufnInfos);
        window->HideView();
        EXPECT_TRUE(reports.Take().isEmpty()) << "said once";
        ReopenWithWindow();
        Show(TFrmVorgaben::PgAufnInfos);
        // The order is also what the next round starts from: it moves the first stored row down
        // again and needs the list to be unchanged.
        EXPECT_EQ(Captions(list), stored);
    }
}
