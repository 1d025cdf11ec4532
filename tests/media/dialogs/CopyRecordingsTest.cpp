/*
 * Checks copying and assigning recordings between media, in memory as well as in the stored
 * tables. The fixture gives the first recording of each sample medium links and a music title,
 * then reopens the catalogue. One group of tests calls KopiereAufnahme, CopyAllRecordings and
 * AssignRecordingToMedium directly, partly with a forced write failure, and compares the medium
 * lists with rows read by SQL. The other group drives TFrmKopierZiel: a handler is registered with
 * WhenShown first, then the blocking call opens the dialog and the handler operates it. After
 * Reopen, records are looked up again by number instead of through pointers held from before.
 */
#include "CatalogueFixture.h"
#include "LayoutCheck.h"

#include "CassetteOccupancy.h"
#include "Kopie.h"
#include "RecordingEntry.h"
#include "RecordingsModel.h"
#include "ShellCommands.h"
#include "TAufnInfo.h"
#include "TFrmKopierZiel.h"
#include "TImgButton.h"
#include "TKategorie.h"
#include "TLookupClass.h"
#include "TMediumInfo.h"
#include "TMusikInfo.h"
#include "TMyListBox.h"
#include "TPersPool.h"
#include "TStwPool.h"
#include "TabChainWalk.h"

#include <QLabel>
#include <QTest>

namespace {

// The sample's media in number order: 1 internal, 2 external, 3 and 4 DVD,
// 5 and 6 cassettes, each with two recordings. The first recording of each
// medium gets a keyword, two persons in two functions and a music title.
class CopyRecordingsTest : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        // The base class has to run first: the categories and media used below come from the
        // catalogue it prepares.
        CatalogueFixture::SetUp();
        TStwInfo *genre = AddStwCategory(QStringLiteral("Genre"));
        const int keyword = genre->pool->FindOrAdd(QStringLiteral("Krimi"));
        TPersInfo *persons = PersCategoryByNumber(1);
        const int actor = persons->pool->FindOrAdd(QStringLiteral("Heinz"), QStringLiteral("Rühmann"));
        const int director = persons->pool->FindOrAdd(QStringLiteral("Kurt"), QStringLiteral("Hoffmann"));
        for (int m = 0; m < MediaInNumberOrder().Count(); ++m) {
            TAufnInfo *recording = MediaInNumberOrder().Item<TMediumInfo>(m)->AufnListe.Item<TAufnInfo>(0);
            TKategorie *category = CategoryByNumber(1);
            recording->Kategorie = category;
            SaveRecording(recording, false);
            // All six recordings share category 1, so attaching the genre group to it and saving
            // it on the first pass is enough for the later ones.
            if (m == 0) {
                category->StwGrp1 = genre;
                SaveCategory(category);
            }
            AddStwToRecording(genre, keyword, recording->LfdNr);
            AddPersToRecording(persons, actor, recording->LfdNr, category->PersFkt1->LfdNr);
            AddPersToRecording(persons, director, recording->LfdNr, category->PersFkt2->LfdNr);
            // Saving and clearing the music list take no recording, so they act on one shared
            // list. It is loaded for this recording, extended, written and then emptied before the
            // next pass loads another one.
            LoadMusikList(recording);
            TMusikInfo *music = NewMusikInfo(recording);
            music->Titel = "Titelmelodie";
            AddMusikInfo(music);
            SaveMusikList();
            ClearMusikList();
        }
        // Reopening makes the tests start from what was stored, not from the objects that were
        // just built up here.
        Reopen();
    }
    void TearDown() override
    {
        // Removes the callback a test may have installed. One of them captures local variables by
        // reference, and these are gone once the test body has returned.
        SetMediumDialog({});
        CatalogueFixture::TearDown();
    }

    // The number counts from 1 while the list counts from 0, so Medium(5) reads index 4. The list
    // is asked anew on each call, which is why this also works after Reopen.
    static TMediumInfo *Medium(int number) { return MediaInNumberOrder().Item<TMediumInfo>(number - 1); }
    static TAufnInfo *First(int medium) { return Medium(medium)->AufnListe.Item<TAufnInfo>(0); }

    // The copy's stored links as "keyword" and "person:function" texts.
    QStringList StoredLinks(int recording)
    {
        // The list has a fixed order, keywords by position and then persons by function, so two
        // recordings can be compared with one EXPECT_EQ. A recording prepared in SetUp gives three
        // texts: one "stw" entry and two "pers" entries.
        QStringList links;
        // The link table's name carries the category number padded to four digits: number 7 would
        // give TVX2-Stw_L0007. The number is looked up by name because SetUp creates this
        // category.
        engine::sqlite::Statement stw(Db().connection(),
            QStringLiteral("SELECT ID FROM \"TVX2-Stw_L%1\" WHERE AufnNr = %2 ORDER BY Position")
                .arg(StwCategoryByName(QStringLiteral("Genre"))->number, 4, 10, QLatin1Char('0'))
                .arg(recording));
        while (stw.step())
            links.append("stw " + QString::number(stw.columnInt(0)));
        // Table 0001 matches the person category that SetUp fetches with PersCategoryByNumber(1).
        engine::sqlite::Statement pers(Db().connection(),
            QStringLiteral("SELECT ID, Fkt FROM \"TVX2-Pers_L0001\" WHERE AufnNr = %1 ORDER BY Fkt, Position")
                .arg(recording));
        while (pers.step())
            links.append(
                "pers " + QString::number(pers.columnInt(0)) + ":" + QString::number(pers.columnInt(1)));
        return links;
    }
    qint64 Rows(const char *table, int recording)
    {
        // The recordings table is searched by its own LfdNr, the dependent tables by AufnNr, which
        // points to it. Going through std::string compares the characters; comparing two const
        // char pointers would compare addresses. The two-argument arg() fills %1 and %2, which
        // leaves %3 for the number.
        return Count(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE %2 = %3")
                         .arg(QLatin1String(table),
                             QLatin1String(table == std::string("TVX2-Aufnahmen") ? "LfdNr" : "AufnNr"))
                         .arg(recording));
    }
    qint64 AllRows(const char *table)
    {
        return Count(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(QLatin1String(table)));
    }
};

// Onto every kind of medium, from a medium with files and from one without:
// the copy goes after the target's last recording, keeps category, keywords
// and persons with their functions, has no music, and has a file row exactly
// where the target keeps files.
TEST_F(CopyRecordingsTest, ACopyGoesAfterTheLastRecordingWithItsLinksOnEveryKind)
{
    struct Case
    {
        int source, target;
    };
    // The passes build on each other, as no copy is removed. Medium 1, for example, receives a
    // copy from 5 and later one from 2. First() still finds the prepared recording, because copies
    // are appended behind it.
    const Case cases[] = { { 1, 2 }, { 1, 3 }, { 1, 5 }, { 5, 1 }, { 5, 6 }, { 3, 4 }, { 2, 1 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("%1 -> %2").arg(c.source).arg(c.target).toStdString());
        TAufnInfo *source = First(c.source);
        // Number, file name and links are kept as values, since the checks after Reopen find the
        // recordings by number.
        const int sourceNumber = source->LfdNr;
        const QString fileName = source->Dateiname;
        const QStringList links = StoredLinks(sourceNumber);
        // Guards the comparison further down: without links on the source, two empty lists would
        // match and prove nothing.
        ASSERT_EQ(links.size(), 3);
        TMediumInfo *target = Medium(c.target);
        // The end has to be read before copying, because the copy itself moves it. The count is
        // also taken per pass, as earlier passes may have added to this medium.
        const double end = MediumEndPosition(target);
        const int before = target->AufnListe.Count();

        TAufnInfo *copy = KopiereAufnahme(source, target);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy->LfdNr, sourceNumber);
        EXPECT_EQ(copy->Medium, target);
        EXPECT_DOUBLE_EQ(copy->TimeCode, end);
        EXPECT_EQ(target->AufnListe.Count(), before + 1);
        EXPECT_EQ(target->AufnListe.Last(), copy);
        const int number = copy->LfdNr;
        const int kind = target->MedienArt;
        const int lfdNrOfTarget = target->LfdNr;

        Reopen();
        TAufnInfo *stored = RecordingByLfdNr(number);
        // A failed lookup is recognised here by the UnknownRecording() record, not by nullptr.
        // FindRecordingByLfdNr, used in a later test, is the lookup that is compared with nullptr.
        ASSERT_NE(stored, UnknownRecording());
        EXPECT_EQ(stored->Medium->LfdNr, lfdNrOfTarget);
        EXPECT_DOUBLE_EQ(stored->TimeCode, end);
        EXPECT_EQ(stored->Kategorie, CategoryByNumber(1));
        EXPECT_EQ(stored->Titel, RecordingByLfdNr(sourceNumber)->Titel);
        EXPECT_EQ(StoredLinks(number), links);
        // The source has one music row from SetUp, so zero rows here show that music is left out
        // on purpose and was not simply absent.
        EXPECT_EQ(Rows("TVX2-Musik", number), 0);
        // Among the sample's kinds, 1 and 4 are those whose recordings get a file row. For 5 -> 1
        // the source medium keeps no files, yet the copy must have its row; for 1 -> 5 the row is
        // missing and the name reads back empty.
        const bool keepsFiles = kind == 1 || kind == 4;
        EXPECT_EQ(Rows("TVX2-AufnDateien", number), keepsFiles ? 1 : 0);
        EXPECT_EQ(stored->Dateiname, keepsFiles ? fileName : QString());
        // The source is as it was.
        EXPECT_EQ(StoredLinks(sourceNumber), links);
        EXPECT_EQ(Rows("TVX2-Musik", sourceNumber), 1);
    }
}

TEST_F(CopyRecordingsTest, ACopyOntoAnEmptyMediumStartsAtItsBeginning)
{
    TMediumInfo *empty = Medium(6);
    // Index 0 is deleted each time because DeleteRecording takes the recording out of this very
    // list; the loop ends only through that shrinking.
    while (empty->AufnListe.Count() > 0)
        DeleteRecording(empty->AufnListe.Item<TAufnInfo>(0));
    TAufnInfo *copy = KopiereAufnahme(Medium(5)->AufnListe.Item<TAufnInfo>(1), empty);
    ASSERT_NE(copy, nullptr);
    EXPECT_DOUBLE_EQ(copy->TimeCode, 0);
}

// A failure anywhere in the copy (its row, its file row, its links) leaves
// neither a row nor a record behind.
TEST_F(CopyRecordingsTest, AFailedCopyLeavesNothingBehind)
{
    // Each entry makes one kind of statement on one table fail, so the copy breaks off at a
    // different stage. The target must be a medium that keeps files, as medium 2 does; otherwise
    // no file row would be inserted and the second entry could not fail.
    const struct
    {
        const char *table;
        const char *operation;
    } failures[] = { { "TVX2-Pers_L0001", "INSERT" }, { "TVX2-AufnDateien", "INSERT" },
        { "TVX2-Aufnahmen", "UPDATE" } };
    for (const auto &failure : failures) {
        SCOPED_TRACE(failure.table);
        TAufnInfo *source = First(1);
        TMediumInfo *target = Medium(2);
        const int listed = RecordingsByLfdNr().Count();
        const qint64 rows = AllRows("TVX2-Aufnahmen");
        const qint64 files = AllRows("TVX2-AufnDateien");
        const qint64 links = AllRows("TVX2-Pers_L0001");
        FailOn(failure.table, failure.operation);
        EXPECT_ANY_THROW(KopiereAufnahme(source, target));
        // Lifted before the next pass sets up its own failure.
        StopFailing(failure.operation);
        EXPECT_EQ(RecordingsByLfdNr().Count(), listed);
        // The fixed 2 holds on all three passes only if none of them leaves a copy in the list.
        EXPECT_EQ(target->AufnListe.Count(), 2);
        EXPECT_EQ(AllRows("TVX2-Aufnahmen"), rows);
        EXPECT_EQ(AllRows("TVX2-AufnDateien"), files);
        EXPECT_EQ(AllRows("TVX2-Pers_L0001"), links);
        // Memory still matches the tables: a fresh open sees the same.
        Reopen();
        EXPECT_EQ(RecordingsByLfdNr().Count(), listed);
    }
}

TEST_F(CopyRecordingsTest, CopyingAWholeMediumIsAllOrNothing)
{
    TMediumInfo *source = Medium(1);
    TMediumInfo *target = Medium(2);
    // This count sets the threshold for the failure. With the sample's twelve recordings the
    // condition is "more than 13": the first copy brings the table to 13 and its file row passes,
    // the second brings it to 14 and its file row fails.
    const qint64 rows = AllRows("TVX2-Aufnahmen");
    const qint64 files = AllRows("TVX2-AufnDateien");
    // The second copy's file row fails, after the first copy was written.
    FailOn("TVX2-AufnDateien", "INSERT",
        "(SELECT count(*) FROM \"TVX2-Aufnahmen\") > " + QString::number(rows + 1));
    EXPECT_ANY_THROW(CopyAllRecordings(source, target));
    StopFailing("INSERT");
    // The first copy had succeeded on its own, so an unchanged count shows that both copies share
    // one transaction.
    EXPECT_EQ(AllRows("TVX2-Aufnahmen"), rows);
    EXPECT_EQ(AllRows("TVX2-AufnDateien"), files);
    EXPECT_EQ(target->AufnListe.Count(), 2);

    // The same source and target objects are used again without a Reopen, so the failed attempt
    // must have left them usable.
    CopyAllRecordings(source, target);
    ASSERT_EQ(target->AufnListe.Count(), 4);
    const double firstStart = source->AufnListe.Item<TAufnInfo>(0)->TimeCode;
    const double secondStart = source->AufnListe.Item<TAufnInfo>(1)->TimeCode;
    EXPECT_EQ(AllRows("TVX2-AufnDateien"), files + 2);
    Reopen();
    QList<double> starts;
    for (int i = 0; i < Medium(2)->AufnListe.Count(); ++i)
        starts.append(Medium(2)->AufnListe.Item<TAufnInfo>(i)->TimeCode);
    // Unlike a single copy, which goes to the end, these copies keep the time codes of their
    // sources. Medium 2's own recordings start at the same positions, so each start appears twice
    // among the four.
    EXPECT_EQ(starts.count(firstStart), 2);
    EXPECT_EQ(starts.count(secondStart), 2);
}

// Assigning writes the medium into the row (with the file row the new kind
// keeps or drops) in one transaction; memory follows only then.
TEST_F(CopyRecordingsTest, AssigningWritesTheNewMedium)
{
    // Going from a medium with files to a cassette means the file row has to disappear along with
    // the change of medium.
    TAufnInfo *recording = First(1);
    const int number = recording->LfdNr;
    TMediumInfo *old = Medium(1);
    TMediumInfo *cassette = Medium(5);

    FailOn("TVX2-Aufnahmen", "UPDATE");
    EXPECT_ANY_THROW(AssignRecordingToMedium(recording, cassette));
    StopFailing("UPDATE");
    // After the failed update the recording, both media lists and the file name must be untouched.
    // The file name matters because the target kind would have cleared it.
    EXPECT_EQ(recording->Medium, old);
    EXPECT_EQ(old->AufnListe.IndexOf(recording), 0);
    EXPECT_EQ(cassette->AufnListe.IndexOf(recording), -1);
    EXPECT_FALSE(recording->Dateiname.isEmpty());
    EXPECT_EQ(Rows("TVX2-AufnDateien", number), 1);

    AssignRecordingToMedium(recording, cassette);
    EXPECT_EQ(recording->Medium, cassette);
    EXPECT_EQ(old->AufnListe.Count(), 1);
    EXPECT_GE(cassette->AufnListe.IndexOf(recording), 0);
    const int cassetteNumber = cassette->LfdNr;
    Reopen();
    EXPECT_EQ(RecordingByLfdNr(number)->Medium->LfdNr, cassetteNumber);
    EXPECT_EQ(Rows("TVX2-AufnDateien", number), 0);
    // Assigning moves the recording under its old number, so the keyword and both persons stay
    // attached.
    EXPECT_EQ(StoredLinks(number).size(), 3);
}

// ---------------------------------------------------------------------------
// The dialog

TEST_F(CopyRecordingsTest, TheDialogListsTheTargetsAndCopies)
{
    TAufnInfo *recording = First(5);
    const int source = recording->LfdNr;
    // The handler runs while AufnahmeKopieren below is blocking, so it must be registered before
    // that call.
    WhenShown<TFrmKopierZiel>([&](TFrmKopierZiel &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Kopieren einer Aufnahme");
        EXPECT_EQ(
            dialog.TxtTitel->text(), ToSingleLine(JoinTitle(recording->Artikel, recording->Titel, false)));
        EXPECT_EQ(dialog.LbHinweis->text(),
            "Bitte wählen Sie das Medium aus, auf das die Aufnahme-Informationen kopiert werden sollen.");
        EXPECT_EQ(dialog.Label1->text(), "Ziel-Medium:");
        // Six media less the one the recording is already on, since a copy may not go back to its
        // own medium.
        ASSERT_EQ(dialog.LBZiel->count(), 5);
        for (int i = 0; i < dialog.LBZiel->count(); ++i)
            EXPECT_NE(dialog.LBZiel->Items().GetObject(i), Medium(5));
        EXPECT_EQ(dialog.LBZiel->item(0)->text(), MediumNumberText(Medium(1)));
        EXPECT_FALSE(dialog.BtnOK->isEnabled());
        // No target: only Cancel closes.
        dialog.done(mrOk);
        EXPECT_TRUE(dialog.isVisible());
        // The list holds media 1, 2, 3, 4 and 6, so row 4 is medium 6, the one expected as the
        // result's medium below.
        const QRect rect = dialog.LBZiel->visualItemRect(dialog.LBZiel->item(4));
        QTest::mouseClick(dialog.LBZiel->viewport(), Qt::LeftButton, {}, rect.center());
        EXPECT_TRUE(dialog.BtnOK->isEnabled());
        QTest::mouseClick(dialog.BtnOK, Qt::LeftButton);
    });
    TFrmKopierZiel dialog;
    // The pointer is passed in and out: with true as second argument it comes back as the new
    // copy, with false it keeps pointing to the same recording.
    TAufnInfo *result = recording;
    EXPECT_TRUE(dialog.AufnahmeKopieren(result, true));
    ASSERT_NE(result, recording);
    EXPECT_EQ(result->Medium, Medium(6));
    EXPECT_EQ(RecordingByLfdNr(source), recording);
}

// Tab follows the screen, "Neues Medium" left of OK and Abbrechen included.
TEST_F(CopyRecordingsTest, TabFollowsTheScreenInTheMediumCopyDialog)
{
    SetMediumDialog([](TMediumInfo *&, const QString &, int, quint8) { return false; });
    WhenShown<TFrmKopierZiel>([&](TFrmKopierZiel &dialog) {
        // Selecting a row enables OK. A disabled button takes no focus, so Tab would otherwise
        // skip it.
        dialog.LBZiel->setCurrentRow(0);
        QApplication::processEvents();
        const auto expected = tabchain::screenOrder(&dialog);
        EXPECT_EQ(
            tabchain::names(expected), QStringList({ "LBZiel", "BtnNeueKassette", "BtnOK", "BtnAbbruch" }));
        EXPECT_EQ(tabchain::names(tabchain::walk(expected.front(), &dialog)), tabchain::names(expected));
        // Escape ends the blocking call, which then reports false.
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    TMediumInfo *medium = Medium(5);
    TFrmKopierZiel dialog;
    EXPECT_FALSE(dialog.MediumKopieren(medium));
}

TEST_F(CopyRecordingsTest, TheAssignDialogListsEveryMediumAndAssigns)
{
    TAufnInfo *recording = First(5);
    WhenShown<TFrmKopierZiel>([&](TFrmKopierZiel &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Zuordnen einer Aufnahme");
        EXPECT_TRUE(dialog.LbHinweis->text().contains("zugeordnet werden sollen."));
        // Assigning leaves the recording's own medium in the list, so all six appear and row 1 is
        // medium 2.
        ASSERT_EQ(dialog.LBZiel->count(), 6);
        dialog.LBZiel->setCurrentRow(1);
        dialog.BtnOK->click();
    });
    TFrmKopierZiel dialog;
    TAufnInfo *result = recording;
    EXPECT_TRUE(dialog.AufnahmeKopieren(result, false));
    EXPECT_EQ(result, recording);
    EXPECT_EQ(recording->Medium, Medium(2));
    const int number = recording->LfdNr;
    const int medium = Medium(2)->LfdNr;
    Reopen();
    EXPECT_EQ(RecordingByLfdNr(number)->Medium->LfdNr, medium);

    WhenShown<TFrmKopierZiel>([](TFrmKopierZiel &dialog) { dialog.BtnAbbruch->click(); });
    TFrmKopierZiel cancelled;
    result = RecordingByLfdNr(number);
    EXPECT_FALSE(cancelled.AufnahmeKopieren(result, false));
    EXPECT_EQ(result->Medium->LfdNr, medium);
}

// A whole medium onto a non-empty one asks, on OK and on a double click.
TEST_F(CopyRecordingsTest, AWholeMediumOntoANonEmptyTargetAsks)
{
    // Answers are used up in the order given and count the buttons from 1. The first belongs to
    // the click on OK, the second to the double click.
    DialogAnswers answers;
    answers.Answer(2); // "A&ndere Ziel-Kassette"
    answers.Answer(3); // "&Ziel-Kassette anzeigen"
    WhenShown<TFrmKopierZiel>([&](TFrmKopierZiel &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Kopieren eines kompletten Mediums");
        EXPECT_EQ(dialog.TxtTitel->text(), MediumNumberText(Medium(5)));
        dialog.LBZiel->setCurrentRow(0);
        dialog.BtnOK->click();
        // "Another target" returns to the open dialog with the focus in the list, ready for a new
        // choice.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.LBZiel->hasFocus());
        const QRect rect = dialog.LBZiel->visualItemRect(dialog.LBZiel->item(0));
        QTest::mouseClick(dialog.LBZiel->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(dialog.LBZiel->viewport(), Qt::LeftButton, {}, rect.center());
    });
    TMediumInfo *medium = Medium(5);
    const qint64 rows = AllRows("TVX2-Aufnahmen");
    TFrmKopierZiel dialog;
    EXPECT_TRUE(dialog.MediumKopieren(medium));
    // Showing the target also returns true and hands the target back, but copies nothing, as the
    // unchanged row count proves. A caller cannot take true to mean that a copy was made.
    EXPECT_EQ(medium, Medium(1));
    EXPECT_EQ(AllRows("TVX2-Aufnahmen"), rows);
    ASSERT_EQ(answers.Asked().size(), 2);
    EXPECT_EQ(answers.Last().name, "DlgNichtLeer");
    EXPECT_EQ(answers.Last().title, "Ziel-Kassette nicht leer!");
    EXPECT_EQ(answers.Last().buttons,
        QStringList({ "&Löschen", "A&ndere Ziel-Kassette", "&Ziel-Kassette anzeigen", "&Abbrechen" }));
    EXPECT_EQ(answers.Last().text,
        "Das ausgewählte Medium \"" + MediumNumberText(Medium(1))
            + "\" ist nicht leer, sondern enthält 2 Titel / Aufnahmen!\n\nDas Kopieren eines kompletten "
              "Mediums "
              "kann nur auf ein leeres Ziel-Medium erfolgen.\n\nSollen ALLE vorhandenen Titel / Aufnahmen "
              "auf dem "
              "Ziel-Medium gelöscht werden?");

    answers.Answer(4); // "&Abbrechen"
    WhenShown<TFrmKopierZiel>([&](TFrmKopierZiel &dialog) {
        dialog.LBZiel->setCurrentRow(0);
        dialog.BtnOK->click();
    });
    // Set again because the previous call redirected the pointer to medium 1.
    medium = Medium(5);
    TFrmKopierZiel cancelled;
    EXPECT_FALSE(cancelled.MediumKopieren(medium));
    EXPECT_EQ(medium, Medium(5));
}

TEST_F(CopyRecordingsTest, DeletingTheTargetsRecordingsThenCopies)
{
    DialogAnswers answers;
    answers.Answer(1); // "&Löschen"
    const int oldFirst = First(4)->LfdNr;
    // Leaves exactly one recording on the target, which selects the singular wording of the
    // question checked below.
    DeleteRecording(Medium(4)->AufnListe.Item<TAufnInfo>(1));
    WhenShown<TFrmKopierZiel>([&](TFrmKopierZiel &dialog) {
        // Looked up by object, so the test does not depend on which media are listed before it.
        dialog.LBZiel->setCurrentRow(dialog.LBZiel->Items().IndexOfObject(Medium(4)));
        dialog.BtnOK->click();
    });
    TMediumInfo *medium = Medium(1);
    TFrmKopierZiel dialog;
    EXPECT_TRUE(dialog.MediumKopieren(medium));
    EXPECT_EQ(medium, Medium(4));
    EXPECT_TRUE(answers.Last().text.contains("enthält ein Titel bzw. eine Aufnahme!"));
    // Both are copies from medium 1; the one recording that was left on medium 4 has been deleted
    // first.
    ASSERT_EQ(Medium(4)->AufnListe.Count(), 2);
    EXPECT_EQ(FindRecordingByLfdNr(oldFirst), nullptr);
    const int target = Medium(4)->LfdNr;
    Reopen();
    EXPECT_EQ(Rows("TVX2-Aufnahmen", oldFirst), 0);
    EXPECT_EQ(
        Count("SELECT count(*) FROM \"TVX2-Aufnahmen\" WHERE MediumNr = " + QString::number(target)), 2);
    // The DVD keeps no files.
    EXPECT_EQ(Count("SELECT count(*) FROM \"TVX2-AufnDateien\" JOIN \"TVX2-Aufnahmen\" ON AufnNr = LfdNr "
                    "WHERE MediumNr = "
                  + QString::number(target)),
        0);
}

// "&Neues Medium" makes the new medium the target and closes at once.
TEST_F(CopyRecordingsTest, ANewMediumBecomesTheTarget)
{
    QString askedPrefix;
    int askedNumber = 0;
    // Stands in for the medium dialog: it hands a stored medium back through the reference and
    // returns true to report success. It chooses kind 2 itself, although the kind passed in is 0.
    SetMediumDialog([&](TMediumInfo *&medium, const QString &prefix, int number, quint8 kind) {
        askedPrefix = prefix;
        askedNumber = number;
        EXPECT_EQ(kind, 0);
        medium = NewMediumInfo(2);
        medium->Nummer = 77;
        InsertMedium(medium);
        return true;
    });
    // The callback is expected to receive number 3, in line with this current medium and not with
    // the source, which is medium 1.
    CurrentMedium = Medium(3);
    WhenShown<TFrmKopierZiel>([](TFrmKopierZiel &dialog) {
        EXPECT_TRUE(dialog.BtnNeueKassette->isEnabled());
        dialog.BtnNeueKassette->click();
    });
    TMediumInfo *medium = Medium(1);
    TFrmKopierZiel dialog;
    EXPECT_TRUE(dialog.MediumKopieren(medium));
    EXPECT_EQ(askedNumber, 3);
    EXPECT_EQ(askedPrefix, "");
    ASSERT_EQ(medium->Nummer, 77);
    EXPECT_EQ(CurrentMedium, medium);
    // The new medium is empty, so the two recordings arrive without the question about a non-empty
    // target.
    EXPECT_EQ(medium->AufnListe.Count(), 2);
}

TEST_F(CopyRecordingsTest, ShowsEveryCaptionWhole)
{
    TFrmKopierZiel dialog;
    TAufnInfo *recording = First(1);
    // AufnahmeKopieren would block until the dialog is closed, so the list and the texts are
    // filled in directly before the layout is measured.
    dialog.FillTargets(recording->Medium, true);
    dialog.setWindowTitle("Kopieren einer Aufnahme");
    dialog.TxtTitel->setText(recording->Titel);
    dialog.LbHinweis->setText(
        "Bitte wählen Sie das Medium aus, auf das die Aufnahme-Informationen kopiert werden sollen.");
    ExpectLaidOutWhole(&dialog, "FrmKopierZiel");
}

} // namespace
