/*
 * Drives the main window's commands for media and recordings: creating them, deleting them,
 * queuing cassettes for printing, and searching for free numbers and free tape. The medium dialog
 * is replaced by a function that logs its proposal, questions get their answers from
 * DialogAnswers, and the two search windows run either through an exec hook or as real modal
 * dialogs. Results are read from the event log, from the tape layout written as "start+length" in
 * seconds, and from the model's lists. CurrentMedium, the hooks and the settings are shared state,
 * so tests set them before a command and clear the log at the point from which they want to
 * compare.
 */
#include "ShellFixture.h"

#include "CatalogueSchema.h"
#include "DialogSeam.h"
#include "FocusShown.h"
#include "HelpWindow.h"
#include "HtmlHelp.h"
#include "InputEvents.h"
#include "ItemStrings.h"
#include "ModelTables.h"
#include "RecordingInfoHost.h"
#include "Sqlite.h"
#include "TExtDialog.h"
#include "TExtDlgForm.h"
#include "TFrmFreieKapazitaet.h"
#include "TFrmLuecken.h"
#include "TMyTable.h"
#include "TNumUpDown.h"
#include "TSortList.h"
#include "TStandortInfo.h"
#include "TUseBar.h"
#include "TabChainWalk.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {

// The medium dialog is answered without a window, so a test controls its outcome through
// dialogSaves and reads the proposal back from the log.
class MediaCommandsTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The proposal is logged before the outcome is decided, so a cancelled dialog still leaves
        // its "dialog" entry. On success the new medium goes back through the reference and is
        // already inserted, which is where "medium added" in the log comes from.
        SetMediumDialog([this](TMediumInfo *&medium, const QString &prefix, int number, quint8 kind) {
            log.append(QStringLiteral("dialog '%1' %2 %3").arg(prefix).arg(number).arg(kind));
            if (!dialogSaves)
                return false;
            // Kind 0 means that no kind was proposed and gives a cassette; another value is taken
            // over as it is.
            medium = NewMediumInfo(kind ? kind : MediumKindCassette);
            medium->Praefix = prefix;
            // A number of zero or below becomes 99, so a lost proposal shows up in the checks
            // instead of passing for a real number.
            medium->Nummer = number > 0 ? number : 99;
            InsertMedium(medium);
            return true;
        });
        // The dialog function has to be in place before the window starts. What the start itself
        // logs is dropped afterwards, so that each test begins with an empty log.
        start();
        log.clear();
    }

    // Runs the free-capacity command; the body acts once in its real
    // dialog, shown modally. False when the dialog never came up.
    bool InFreeCapacityDialog(const std::function<void(TFrmFreieKapazitaet *)> &body)
    {
        // Set before the body runs and checked in the timer function, it keeps the body to a
        // single run.
        bool ran = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // The timer fires inside the dialog's own event loop, because trigger() below does not
            // return while the modal dialog is open. Ticks that come before the dialog is up find
            // no matching active window and simply wait for the next one.
            auto *dialog = qobject_cast<TFrmFreieKapazitaet *>(QApplication::activeModalWidget());
            if (!dialog || ran)
                return;
            ran = true;
            // The body may process events itself, for example while waiting for the window to
            // become active. A timer still running would then tick in the middle of it.
            poll.stop();
            body(dialog);
        });
        poll.start(20);
        // Blocks until the dialog closes, so the body must close it, by a button or by reject(),
        // or the test hangs. A disabled action does nothing on trigger(); the call then returns at
        // once and ran stays false.
        form->Action(QStringLiteral("AcSuchLeer"))->trigger();
        return ran;
    }

    // False makes the replaced dialog act as cancelled: it creates nothing and leaves the medium
    // pointer alone.
    bool dialogSaves = true;
};

TEST_F(MediaCommandsTest, ANewMediumIsProposedAfterTheCurrentOneAndAnnounced)
{
    // Without a current medium the proposal has an empty prefix and number 1, as the first log
    // entry shows.
    CurrentMedium = nullptr;
    ASSERT_TRUE(form->Action(QStringLiteral("TBMediumNeu"))->isEnabled());
    form->Action(QStringLiteral("TBMediumNeu"))->trigger();
    ASSERT_NE(CurrentMedium, nullptr);
    EXPECT_EQ(CurrentMedium->Nummer, 1);
    EXPECT_EQ(log, QStringList({ "dialog '' 1 0", "medium added 1", "1 select -1" }))
        << log.join("; ").toStdString();

    // Now there is a current medium, and its prefix "A" and number 5 reach the dialog. NewMedium()
    // is called directly here, and the log ends with "medium added"; the "1 select -1" entry
    // appears only when the command runs through the action.
    log.clear();
    CurrentMedium->Praefix = QStringLiteral("A");
    CurrentMedium->Nummer = 5;
    EXPECT_TRUE(form->NewMedium());
    EXPECT_EQ(log, QStringList({ "dialog 'A' 5 0", "medium added 5" })) << log.join("; ").toStdString();

    log.clear();
    // When the dialog is cancelled, the current medium must stay the same object, and nothing but
    // the dialog call may be logged.
    dialogSaves = false;
    TMediumInfo *before = CurrentMedium;
    EXPECT_FALSE(form->NewMedium());
    EXPECT_EQ(CurrentMedium, before);
    EXPECT_EQ(log, QStringList({ "dialog 'A' 5 0" }));
}

TEST_F(MediaCommandsTest, DeletingARecordingAsksWithItsTitleAndTellsTheViews)
{
    TMediumInfo *tape = Cassette(1);
    TAufnInfo *film = Recording(tape, QStringLiteral("Der Pate|Teil 2"), 0, 600);
    // The toolbar action is given no recording, so the film is first made the one shown. The log
    // is cleared afterwards to leave out whatever showing it has reported.
    form->ShowRecordingQuickInfo(film, nullptr);
    log.clear();
    {
        DialogAnswers answers;
        answers.Answer(mrNo);
        form->Action(QStringLiteral("TBTitelLoeschen"))->trigger();
        ASSERT_EQ(answers.Asked().size(), 1);
        EXPECT_EQ(answers.Last().name, QStringLiteral("DlgTitelLoeschen"));
        EXPECT_EQ(answers.Last().title, QStringLiteral("Aufnahme löschen?"));
        // The "|" in the stored title appears as a line break in the question, so "Der Pate|Teil
        // 2" is asked about on two lines.
        EXPECT_EQ(answers.Last().text,
            QStringLiteral(
                "Möchten Sie den Titel bzw. die  Aufnahme\n\"Der Pate\nTeil 2\"\nwirklich entfernen?"));
    }
    // Answering no must leave the recording on the tape and send nothing to the views.
    EXPECT_EQ(tape->AufnListe.Count(), 1);
    EXPECT_TRUE(log.isEmpty());
    {
        DialogAnswers answers;
        answers.Answer(mrYes);
        EXPECT_TRUE(form->AskDeleteRecording(film));
    }
    EXPECT_EQ(tape->AufnListe.Count(), 0);
    // The deleted film was the recording shown, so the window must let go of its pointer to it.
    EXPECT_EQ(form->CurrentRecording, nullptr);
    // The views hear of the recording first; the medium's occupancy and the
    // merge of its free areas each tell them of the medium after.
    EXPECT_EQ(log,
        QStringList({ "deleted Pate|Teil 2", "medium changed 1", "medium changed 1", "medium changed 1",
            "medium changed 1" }))
        << log.join("; ").toStdString();
}

TEST_F(MediaCommandsTest, TheThreeWaysOfDeletingALongPlayRecording)
{
    // One way of answering the question: the button number given, whether a free area of 300
    // seconds follows the deleted recording, the expected return value and the expected tape. In
    // the tape strings an "F" marks a free area.
    struct Case
    {
        const char *what;
        int answer;
        bool withAreaBehind;
        bool result;
        QStringList tape;
    };
    // The middle recording covers 600 to 1800. Marking it turns it into F600+1200; with the area
    // 1800+300 behind it the two join to F600+1500. Correcting moves the last recording forward by
    // 1200 / 2 = 600, from 1800 to 1200. Only deleting leaves it at 1800. The fourth button
    // changes nothing and is the only one that returns false.
    const Case cases[] = {
        { "Markieren keeps the place as a free area", 1, false, true, { "0+600", "F600+1200", "1800+600" } },
        { "Markieren merges with the area behind", 1, true, true, { "0+600", "F600+1500", "2100+600" } },
        { "Korrigieren moves the rest by half the length", 2, false, true, { "0+600", "1200+600" } },
        { "Nur Löschen leaves a gap", 3, false, true, { "0+600", "1800+600" } },
        { "Nicht löschen", 4, false, false, { "0+600", "600+1200", "1800+600" } },
    };
    int number = 1;
    for (const Case &c : cases) {
        // Each case gets a cassette with its own number, since those of the earlier cases stay in
        // the database.
        TMediumInfo *tape = Cassette(number++);
        Recording(tape, QStringLiteral("Erster"), 0, 600, LongPlay);
        TAufnInfo *middle = Recording(tape, QStringLiteral("Der Film"), 600, 1200, LongPlay);
        if (c.withAreaBehind) {
            Area(tape, 1800, 300);
            Recording(tape, QStringLiteral("Letzter"), 2100, 600, LongPlay);
        } else {
            Recording(tape, QStringLiteral("Letzter"), 1800, 600, LongPlay);
        }
        // Created anew in each round, so that Asked() counts only the question of this case.
        DialogAnswers answers;
        answers.Answer(c.answer);
        EXPECT_EQ(form->AskDeleteRecording(middle), c.result) << c.what;
        EXPECT_EQ(Tape(tape), c.tape) << c.what << ": " << Tape(tape).join(", ").toStdString();
        ASSERT_EQ(answers.Asked().size(), 1) << c.what;
        EXPECT_EQ(answers.Last().name, QStringLiteral("DlgLoescheLPAufn"));
        EXPECT_EQ(answers.Last().buttons,
            QStringList({ "&Markieren", "&Korrigieren", "Nur &Löschen", "&Nicht löschen" }));
        EXPECT_TRUE(answers.Last().text.startsWith(
            QStringLiteral("Sie möchten die Aufnahme \"Der Film\" löschen.\n\n")));
    }
}

// A title with "&" in the LongPlay delete question: the window draws the
// ampersand as it stands, as if the text held no accelerator mark at all.
TEST_F(MediaCommandsTest, ATitlesAmpersandShowsAsItselfInTheLongPlayDeleteQuestion)
{
    TMediumInfo *tape = Cassette(1);
    Recording(tape, QStringLiteral("Erster"), 0, 600, LongPlay);
    TAufnInfo *middle = Recording(tape, QStringLiteral("Tom & Jerry"), 600, 1200, LongPlay);
    Recording(tape, QStringLiteral("Letzter"), 1800, 600, LongPlay);
    DialogAnswers answers;
    bool compared = false;
    // The answerer is called while the question's window exists, so the window can be found by its
    // object name and its drawing captured before the answer is returned.
    answers.SetAnswerer([&compared](const AskedDialog &asked) {
        for (QWidget *widget : QApplication::allWidgets()) {
            auto *window = qobject_cast<TExtDlgForm *>(widget);
            if (!window || window->objectName() != asked.name)
                continue;
            // Polishing applies the style, font and palette. Without it the reference picture
            // could be drawn with other values than the window uses.
            window->ensurePolished();
            const QRect area = window->TextRect();
            // Both pictures use the same pixel format, so that comparing them compares the pixels
            // and not how they are stored.
            const QImage drawn = window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
            QImage plain(area.size(), QImage::Format_RGB32);
            plain.fill(window->palette().color(QPalette::Window));
            {
                QPainter painter(&plain);
                painter.setFont(window->font());
                painter.setPen(window->palette().color(QPalette::WindowText));
                // The flags leave out Qt::TextShowMnemonic, so drawText takes an ampersand
                // literally. That is why "&&" is first reduced to "&": the reference shows "Tom &
                // Jerry", which is what the window must show after resolving its doubled mark.
                painter.drawText(QRect(QPoint(0, 0), area.size()),
                    Qt::TextWordWrap | Qt::AlignTop | Qt::AlignLeft,
                    window->Text().replace(QStringLiteral("&&"), QStringLiteral("&")));
            }
            EXPECT_TRUE(window->Text().contains(QStringLiteral("Tom && Jerry")))
                << window->Text().toStdString();
            EXPECT_EQ(drawn, plain) << "the title is drawn as it stands";
            compared = true;
        }
        // Button 4 is "&Nicht löschen", so the recording is kept and the call returns false.
        return DialogAnswer::Result(4);
    });
    EXPECT_FALSE(form->AskDeleteRecording(middle));
    // Guards against a loop that finds no window with the right name: the picture comparison would
    // then never run and the test would pass without it.
    EXPECT_TRUE(compared);
    ASSERT_EQ(answers.Asked().size(), 1);
    // The text handed to the dialog layer still has a single ampersand; the doubling is found only
    // in the window's own text.
    EXPECT_TRUE(
        answers.Last().text.startsWith(QStringLiteral("Sie möchten die Aufnahme \"Tom & Jerry\" löschen.")))
        << answers.Last().text.toStdString();
}

TEST_F(MediaCommandsTest, DeletingAFreeAreaCorrectsByHalfItsLengthHalvesToEven)
{
    struct Case
    {
        const char *what;
        double length;
        int answer;
        QStringList tape;
        bool asked;
    };
    // The rest of the tape moves forward by half the area's length, rounded to an even number at a
    // half. For 5400 seconds that is 2700, so 6000 becomes 3300. For 25 seconds 12.5 becomes 12,
    // so 625 becomes 613; rounding up would give 612. Button 2 removes the area and leaves the
    // rest where it was, button 3 changes nothing.
    const Case cases[] = {
        { "90 minutes", 5400, 1, { "0+600", "3300+600" }, true },
        { "25 seconds", 25, 1, { "0+600", "613+600" }, true },
        { "only delete", 25, 2, { "0+600", "625+600" }, true },
        { "do not delete", 25, 3, { "0+600", "F600+25", "625+600" }, true },
    };
    int number = 1;
    for (const Case &c : cases) {
        // The cassette is 300 minutes long, which leaves room for the longest case: 600 + 5400 +
        // 600 = 6600 seconds.
        TMediumInfo *tape = Cassette(number++, 300);
        Recording(tape, QStringLiteral("Erster"), 0, 600, LongPlay);
        TAufnInfo *area = Area(tape, 600, c.length);
        Recording(tape, QStringLiteral("Letzter"), 600 + c.length, 600, LongPlay);
        DialogAnswers answers;
        answers.Answer(c.answer);
        form->AskDeleteRecording(area);
        EXPECT_EQ(Tape(tape), c.tape) << c.what << ": " << Tape(tape).join(", ").toStdString();
        EXPECT_EQ(answers.Last().name, QStringLiteral("DlgLoescheLPLuecke"));
    }
    // An area whose LongPlay option was cleared goes without a question.
    TMediumInfo *tape = Cassette(number++);
    Recording(tape, QStringLiteral("Erster"), 0, 600);
    TAufnInfo *area = Area(tape, 600, 300);
    // With its options cleared the area is removed at once, and the recording behind it stays at
    // 900 instead of moving up.
    area->AufnOpts = 0;
    Recording(tape, QStringLiteral("Letzter"), 900, 600);
    DialogAnswers answers;
    EXPECT_TRUE(form->AskDeleteRecording(area));
    EXPECT_TRUE(answers.Asked().isEmpty());
    EXPECT_EQ(Tape(tape), QStringList({ "0+600", "900+600" }));
}

TEST_F(MediaCommandsTest, DeletingAMediumAsksForItsRecordingsFirst)
{
    // A medium without recordings gets only the question about its own data. Answering no returns
    // false and leaves the pointer as it was.
    TMediumInfo *empty = Cassette(1);
    {
        DialogAnswers answers;
        answers.Answer(mrNo);
        EXPECT_FALSE(form->AskDeleteMedium(empty));
        EXPECT_EQ(answers.Last().name, QStringLiteral("DlgLoescheKassette"));
        EXPECT_EQ(answers.Last().text,
            QStringLiteral(
                "Sollen alle Informationen (Hersteller, Länge, Standort etc.), \ndie das Medium \"001\" "
                "betreffen, gelöscht werden?"));
        EXPECT_NE(empty, nullptr);
    }
    TMediumInfo *full = Cassette(2);
    Recording(full, QStringLiteral("Eins"), 0, 600);
    Recording(full, QStringLiteral("Zwei"), 600, 600);
    {
        DialogAnswers answers;
        // A medium with recordings asks twice: first about the recordings, then about the medium
        // itself. Yes followed by no removes both recordings and keeps the medium, and the result
        // is still true because something was deleted.
        answers.Answer(mrYes).Answer(mrNo);
        EXPECT_TRUE(form->AskDeleteMedium(full));
        EXPECT_EQ(answers.Asked()[0].name, QStringLiteral("DlgAlleLoeschen"));
        EXPECT_EQ(answers.Asked()[0].text,
            QStringLiteral(
                "Wollen Sie wirklich ALLE Titel bzw. Aufnahmen auf \ndem Medium \"002\" löschen?"));
        EXPECT_EQ(answers.Asked()[0].defaultButton, 2);
        EXPECT_TRUE(answers.Asked()[1].text.startsWith(
            QStringLiteral("Es wurden alle Aufnahmen dieses Mediums entfernt!\n\nSollen auch alle")));
        ASSERT_NE(full, nullptr);
        EXPECT_EQ(full->AufnListe.Count(), 0);
    }
    log.clear();
    {
        DialogAnswers answers;
        answers.Answer(mrYes);
        // The medium is empty by now, so one question is enough. The pointer is passed by
        // reference and is null after a successful deletion, so it must not be used again.
        EXPECT_TRUE(form->AskDeleteMedium(full));
        EXPECT_EQ(full, nullptr);
    }
    EXPECT_EQ(log, QStringList({ "medium deleted 2" }));
    // Only cassette 1 is left, and the status bar has to show the same count as the model.
    EXPECT_EQ(MediaByLfdNr().Count(), 1);
    EXPECT_EQ(form->StatusPanelText(1), QStringLiteral("1"));

    // Without questions.
    Recording(empty, QStringLiteral("Drei"), 0, 600);
    DialogAnswers none;
    // DeleteMedia takes the recordings along with their media: cassette 1 holds "Drei" at this
    // point, and both lists must be empty afterwards.
    form->DeleteMedia({ empty, Cassette(3) });
    EXPECT_EQ(MediaByLfdNr().Count(), 0);
    EXPECT_EQ(RecordingsByLfdNr().Count(), 0);
    EXPECT_TRUE(none.Asked().isEmpty());
}

// A deletion the file refuses leaves the medium where it was, in memory as
// in the file: it still stands in its location's list.
TEST_F(MediaCommandsTest, ADeletionTheFileRefusesLeavesTheMediumAtItsLocation)
{
    TStandortInfo *shelf = AddStandort(QStringLiteral("Regal"));
    TMediumInfo *tape = NewMediumInfo(MediumKindCassette);
    tape->Nummer = 4;
    tape->Standort = shelf;
    InsertMedium(tape);
    // Checks the starting point: inserting the medium has entered it in its location's list,
    // otherwise the later checks would prove nothing.
    ASSERT_GE(shelf->Medien.IndexOf(tape), 0);
    // A temporary trigger belongs to the connection that created it, so it has to be set up on the
    // very connection that the media table uses.
    auto database = ModelTable(TableNames::Medien)->database();
    // RAISE(ABORT) makes SQLite fail the DELETE statement, which reaches the caller as an
    // exception.
    database->connection().exec(
        QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE DELETE ON main.\"TVX2-Medien\" "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    {
        DialogAnswers answers;
        answers.Answer(mrYes);
        EXPECT_ANY_THROW(form->AskDeleteMedium(tape));
    }
    database->connection().exec(QStringLiteral("DROP TRIGGER temp.refuse"));
    // After the failure the pointer, the medium's location and the location's list must all be as
    // before; a medium taken out of memory too early would be missing from one of them.
    ASSERT_NE(tape, nullptr);
    EXPECT_EQ(tape->Standort, shelf);
    EXPECT_GE(shelf->Medien.IndexOf(tape), 0);
    // With the trigger gone the same call succeeds, which shows that the failed attempt left the
    // medium in a state that can still be deleted. Now it leaves the location's list as well.
    DialogAnswers answers;
    answers.Answer(mrYes);
    EXPECT_TRUE(form->AskDeleteMedium(tape));
    EXPECT_EQ(shelf->Medien.Count(), 0);
}

TEST_F(MediaCommandsTest, QueuingForPrintingTellsWhichLayout)
{
    TMediumInfo *tape = Cassette(7);
    DialogAnswers answers;
    // Two answers are queued, one for the label message and one for the inlay message.
    answers.Answer(mrOk).Answer(mrOk);
    form->QueueLabelPrint(tape, true);
    EXPECT_EQ(answers.Last().name, QStringLiteral("DlgEinEtiDruck"));
    EXPECT_EQ(answers.Last().title, QStringLiteral("Etiketten \"drucken\""));
    EXPECT_TRUE(answers.Last().text.startsWith(
        QStringLiteral("Die Video-Kassette 007 \nwurde für das Etiketten-Layout\n\"")))
        << answers.Last().text.toStdString();
    EXPECT_FALSE(answers.Last().sound);
    form->QueueInlayPrint(tape, true);
    EXPECT_EQ(answers.Last().title, QStringLiteral("Einleger \"drucken\""));
    // Not a cassette: nothing, and nothing asked.
    TMediumInfo *dvd = NewMediumInfo(MediumKindDvd);
    dvd->Nummer = 8;
    InsertMedium(dvd);
    // The count so far is kept because both cassette messages are already in it; a DVD must not
    // add another.
    const auto asked = answers.Asked().size();
    form->QueueLabelPrint(dvd, true);
    form->QueueInlayPrint(dvd, true);
    EXPECT_EQ(answers.Asked().size(), asked);
}

// An information view that records how the main window hosted it.
class FakeInfoView : public TRecordingInfoView
{
public:
    QWidget *Form() override { return &form; }
    QString Caption() const override { return QStringLiteral("Informationen zum Titel / zur Aufnahme:"); }
    // Notes the window's state at the moment the view runs: title, visibility of the top panel and
    // of the menu bar, and whether the form sits in the client panel. It does so before it may
    // throw, then swaps the recording and returns 3, so that the test can follow both values back
    // to the caller.
    quint8 ShowRecording(TAufnInfo *&recording) override
    {
        TFrmMenue *main = FrmMenue();
        seen = QStringLiteral("%1|%2|%3|%4")
                   .arg(main->windowTitle())
                   .arg(main->PnTop->isVisible())
                   .arg(main->menuBar()->isVisible())
                   .arg(form.parentWidget() == main->PnMain);
        if (fail)
            throw std::runtime_error("failed");
        recording = next;
        return 3;
    }
    // A member and not a heap object: the main window may only borrow it as a child and must hand
    // it back without a parent.
    QWidget form;
    QString seen;
    // The recording the view leaves behind in the caller's pointer.
    TAufnInfo *next = nullptr;
    bool fail = false;
};

TEST_F(MediaCommandsTest, TheRecordingInformationRunsInTheClientPanelAndAlwaysGivesItBack)
{
    FakeInfoView info;
    SetRecordingInfoViewFactory([&info] { return &info; });
    TMediumInfo *tape = Cassette(1);
    TAufnInfo *a = Recording(tape, QStringLiteral("Eins"), 0, 600);
    TAufnInfo *b = Recording(tape, QStringLiteral("Zwei"), 600, 600);
    info.next = b;
    QWidget *shownView = form->ShownViewForm;
    ASSERT_NE(shownView, nullptr);
    const QString caption = form->windowTitle();

    // Passed by reference: it starts as the first recording and must come back as the second one,
    // which the view has switched to.
    TAufnInfo *shown = a;
    EXPECT_EQ(ShowRecordingInfo(shown), 3);
    EXPECT_EQ(shown, b);
    EXPECT_EQ(
        info.seen, MainWindowTitle() + QStringLiteral(" - Informationen zum Titel / zur Aufnahme:|0|0|1"));
    EXPECT_EQ(form->windowTitle(), caption);
    // isVisibleTo() asks whether the panel would show if the window did, so the check does not
    // depend on the window being on the screen.
    EXPECT_TRUE(form->PnTop->isVisibleTo(form.get()));
    EXPECT_TRUE(form->menuBar()->isVisibleTo(form.get()));
    EXPECT_EQ(shownView->parentWidget(), form->PnMain);
    EXPECT_EQ(info.form.parentWidget(), nullptr);

    // An exception from the view must pass through to the caller, yet the title, the top panel and
    // the previous view have to be restored just as after a normal return.
    info.fail = true;
    EXPECT_THROW(ShowRecordingInfo(shown), std::runtime_error);
    EXPECT_EQ(form->windowTitle(), caption);
    EXPECT_TRUE(form->PnTop->isVisibleTo(form.get()));
    EXPECT_EQ(shownView->parentWidget(), form->PnMain);
}

// Without gaps the list of free numbers is empty, and Qt frames no row:
// reached by Tab, the list frames itself, and the frame goes with the
// focus.
TEST_F(MediaCommandsTest, AnEmptyListOfFreeNumbersShowsItsFocus)
{
    // The numbers 1 to 3 follow each other without a gap, so there is no free number to list.
    for (int n : { 1, 2, 3 })
        Cassette(n);
    CurrentMedium = MediaInNumberOrder().Item<TMediumInfo>(0);
    bool ran = false;
    TFrmLuecken::SetExecHook([&ran](TFrmLuecken &dialog) {
        ran = true;
        // The hook takes the place of the modal run, so the window has to be shown and activated
        // by hand; a widget gets the keyboard focus only in an active window.
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_EQ(dialog.LbLuecken->count(), 0);
        // Puts the focus elsewhere first, so that the list's look without focus can be compared
        // with its look after Tab.
        dialog.BtnSchliessen->setFocus(Qt::TabFocusReason);
        const focusshown::Look look = focusshown::tabThrough(dialog.LbLuecken);
        EXPECT_TRUE(look.reached);
        EXPECT_NE(look.focused, look.before);
        EXPECT_EQ(look.after, look.before);
        return 2;
    });
    form->AcSuchFreiExecute();
    // The hook holds a reference to a local variable and has to be cleared before the test ends.
    TFrmLuecken::SetExecHook({});
    EXPECT_TRUE(ran);
}

// With the filter and every condition switched on by Space, Tab and
// Shift+Tab run through the free-capacity window as it shows: the row of
// condition switches, then the row of their lists, then on.
TEST_F(MediaCommandsTest, TheFreeCapacityWindowsTabOrderFollowsTheScreen)
{
    for (int n : { 1, 2 })
        Cassette(n);
    Recording(MediaInNumberOrder().Item<TMediumInfo>(0), QStringLiteral("A"), 0, 1800);
    // The recordings were put in directly, so the actions' enabled state has to be brought up to
    // date before the command is triggered.
    form->UpdateStatus(true);
    const bool ran = InFreeCapacityDialog([&](TFrmFreieKapazitaet *dialog) {
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        for (QCheckBox *box : { dialog->CBFilter, dialog->CBMinLaenge, dialog->CBMaxLaenge,
                 dialog->CBVideonormen, dialog->CBSysteme, dialog->CBHersteller, dialog->CBTypen }) {
            box->setFocus(Qt::TabFocusReason);
            // Space toggles, so pressing it on a box that is already ticked would switch the
            // condition off.
            if (!box->isChecked())
                QTest::keyClick(box, Qt::Key_Space);
            EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
        }
        tabchain::checkBothWays(dialog);
        QTest::mouseClick(dialog->BtnSchliessen, Qt::LeftButton);
    });
    EXPECT_TRUE(ran);
}

// The cassettes found are a list whose current cell lies in its hidden
// first column: reached by Tab after a search typed and started with
// Return, the list shows that it has the focus, and the mark goes with it.
TEST_F(MediaCommandsTest, TheListOfCassettesFoundShowsItsFocus)
{
    Cassette(1, 240);
    TMediumInfo *small = Cassette(2, 60);
    Recording(small, QStringLiteral("A"), 0, 1800);
    form->UpdateStatus(true);
    const bool ran = InFreeCapacityDialog([&](TFrmFreieKapazitaet *dialog) {
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        QLineEdit *wanted = dialog->NUDSuchWert->Edit();
        wanted->setFocus(Qt::TabFocusReason);
        // Selecting everything first makes the typed 30 replace the old value instead of being
        // added to it.
        QTest::keyClick(wanted, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(wanted, QStringLiteral("30"));
        QTest::keyClick(wanted, Qt::Key_Return);
        // Cassette 2 has 60 - 30 = 30 minutes left and cassette 1 is empty, so the search has
        // hits. The list needs rows here, because this test is about the mark of a current cell
        // that lies in a hidden column.
        EXPECT_GT(dialog->LVListe->topLevelItemCount(), 0);
        dialog->BtnSuchen->setFocus(Qt::TabFocusReason);
        const focusshown::Look look = focusshown::tabThrough(dialog->LVListe);
        EXPECT_TRUE(look.reached);
        EXPECT_NE(look.focused, look.before);
        EXPECT_EQ(look.after, look.before);
        QTest::mouseClick(dialog->BtnSchliessen, Qt::LeftButton);
    });
    EXPECT_TRUE(ran);
}

TEST_F(MediaCommandsTest, AGapBecomesTheNumberOfANewCassette)
{
    // Without leading zeros the numbers read "3" and "4" rather than "003" and "004".
    DatabaseSettings.LeadingZeros = false;
    DatabaseSettings.Prefix = false;
    DatabaseSettings.UpdateDerived();
    for (int n : { 1, 2, 5 })
        Cassette(n);
    CurrentMedium = MediaInNumberOrder().Item<TMediumInfo>(0);
    log.clear();
    QStringList shown;
    TFrmLuecken::SetExecHook([&shown](TFrmLuecken &dialog) {
        // Collects the first and last number, the gaps and the state of the buttons. With 1, 2 and
        // 5 in use the gaps are 3 and 4. The button for a new medium with a number is off until a
        // row is chosen, which the "0" followed by "1" shows.
        shown << dialog.LbErste->text() << dialog.LbLetzte->text();
        for (int i = 0; i < dialog.LbLuecken->count(); ++i)
            shown << dialog.LbLuecken->item(i)->text();
        shown << QString::number(dialog.BtnNeuMitNummer->isEnabled());
        // Row 1 is the second gap, number 4; it must arrive in the medium dialog as the proposed
        // number.
        dialog.LbLuecken->setCurrentRow(1);
        shown << QString::number(dialog.BtnNeuMitNummer->isEnabled())
              << QString::number(dialog.BtnNeuesMedium->isEnabled());
        return 1;
    });
    // The menu entry needs recordings; the command itself does not.
    form->AcSuchFreiExecute();
    TFrmLuecken::SetExecHook({});
    EXPECT_EQ(shown, QStringList({ "1", "5", "3", "4", "0", "1", "1" })) << shown.join("; ").toStdString();
    EXPECT_EQ(log, QStringList({ "dialog '' 4 2", "medium added 4", "1 select -1" }))
        << log.join("; ").toStdString();
    ASSERT_NE(CurrentMedium, nullptr);
    EXPECT_EQ(CurrentMedium->Nummer, 4);
}

// "Hilfe" and F1 in the free-capacity window, and F1 in the window of free
// numbers (whose text tells the user to press it), open the page of that
// window above it; the window stays open.
TEST_F(MediaCommandsTest, HelpAndFOneInTheFreeCapacityAndFreeNumbersWindowsOpenTheirPagesAboveThem)
{
    for (int n : { 1, 2, 5 })
        Cassette(n);
    Recording(MediaInNumberOrder().Item<TMediumInfo>(0), QStringLiteral("A"), 0, 1800);
    CurrentMedium = MediaInNumberOrder().Item<TMediumInfo>(0);
    form->UpdateStatus(true);
    form->show();
    QApplication::setActiveWindow(form.get());
    QStringList shown;
    // Writes down which page is shown, whether the help window has the dialog as its parent, and
    // whether the dialog is still open. It then unloads the help and activates the dialog again,
    // so that the next key press reaches the dialog and an old page cannot pass for a new one.
    auto note = [&shown](const QString &what, QDialog *dialog) {
        HelpWindow *help = HelpWindow::existing();
        shown << what + " -> " + HtmlHelpShownPage().section("::", 1)
                + (help && help->isVisible() && help->parentWidget() == dialog ? " above" : "")
                + (dialog->isVisible() ? "" : " closed");
        UnloadHtmlHelp();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    };
    const bool ran = InFreeCapacityDialog([&](TFrmFreieKapazitaet *dialog) {
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        QTest::mouseClick(dialog->BtnHelp, Qt::LeftButton);
        note("Leerstellen Hilfe", dialog);
        QLineEdit *wanted = dialog->NUDSuchWert->Edit();
        wanted->setFocus();
        QTest::keyClick(wanted, Qt::Key_F1);
        note("Leerstellen F1", dialog);
        QTest::mouseClick(dialog->BtnSchliessen, Qt::LeftButton);
    });
    EXPECT_TRUE(ran);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<TFrmLuecken *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before anything else, because the wait for the active window processes events
        // and would otherwise let this function start a second time.
        poll.stop();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        dialog->LbLuecken->setFocus();
        QTest::keyClick(dialog->LbLuecken, Qt::Key_F1);
        note("Freie Nummern F1", dialog);
        QTest::mouseClick(dialog->BtnSchliessen, Qt::LeftButton);
    });
    poll.start(20);
    // This goes through the menu action, which needs recordings; that is why cassette 1 was given
    // one above.
    ASSERT_TRUE(form->Action(QStringLiteral("AcSuchFrei"))->isEnabled());
    form->Action(QStringLiteral("AcSuchFrei"))->trigger();
    EXPECT_EQ(shown.join(" | ").toStdString(),
        "Leerstellen Hilfe -> html/leerstellen.html above | Leerstellen F1 -> html/leerstellen.html above | "
        "Freie Nummern F1 -> html/freie-nummern.html above");
    UnloadHtmlHelp();
}

TEST_F(MediaCommandsTest, TheFreeCapacityDialogListsBestFitFirstAndHandsOutTheChoice)
{
    TMediumInfo *big = Cassette(1, 240);
    TMediumInfo *small = Cassette(2, 60);
    Recording(small, QStringLiteral("A"), 0, 1800);
    TMediumInfo *drive = NewMediumInfo(MediumKindExternal);
    drive->Nummer = 3;
    // Of the 4096 units of capacity 1536 are available, and the list shows them as "1,50 MB": 1536
    // / 1024 = 1.5.
    drive->ExtMed()->Kapazitaet = 4096;
    drive->ExtMed()->Verfuegbar = 1536;
    InsertMedium(drive);
    form->UpdateStatus(true);
    ASSERT_TRUE(form->Action(QStringLiteral("AcSuchLeer"))->isEnabled());
    QStringList rows;
    TFrmFreieKapazitaet::SetExecHook([&rows](TFrmFreieKapazitaet &dialog) {
        dialog.NUDSuchWert->SetValue(30);
        // Notes that the box for external media is offered, before ticking it brings the drive
        // into the search.
        rows << QString::number(!dialog.CBAuchExtMedien->isHidden());
        dialog.CBAuchExtMedien->setChecked(true);
        dialog.Search();
        for (int i = 0; i < dialog.LVListe->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = dialog.LVListe->topLevelItem(i);
            rows << item->text(1) + QLatin1Char('|') + item->text(2) + QLatin1Char('|') + item->text(3)
                    + QLatin1Char('|') + item->text(4);
        }
        rows << QString::number(dialog.BtnAnzeigen->isEnabled())
             << QString::number(dialog.BtnDrucken->isEnabled());
        // Row 1 is cassette 001, not the best fit in row 0, so the check of CurrentMedium proves
        // that the chosen row counts.
        dialog.LVListe->setCurrentItem(dialog.LVListe->topLevelItem(1));
        return 1;
    });
    form->Action(QStringLiteral("AcSuchLeer"))->trigger();
    // External media after the cassettes, by their room as a size.
    EXPECT_EQ(rows,
        QStringList({ "1", "30 Min.|002|1|Kass.", "240 Min.|001|0|Kass.", "1,50 MB|003|0|ext.DT", "1", "0" }))
        << rows.join("; ").toStdString();
    EXPECT_EQ(CurrentMedium, big);

    // The next opening searches again for the last length and selects the last medium.
    rows.clear();
    TFrmFreieKapazitaet::SetExecHook([&rows](TFrmFreieKapazitaet &dialog) {
        rows << QString::number(dialog.NUDSuchWert->Value())
             << QString::number(dialog.LVListe->topLevelItemCount())
             << dialog.LVListe->currentItem()->text(2);
        return 2;
    });
    form->Action(QStringLiteral("AcSuchLeer"))->trigger();
    TFrmFreieKapazitaet::SetExecHook({});
    // The length 30 is remembered, but only the two cassettes are listed: the drive is no longer
    // included. The current row is 001, the medium chosen last, although 002 fits better.
    EXPECT_EQ(rows, QStringList({ "30", "2", "001" })) << rows.join("; ").toStdString();
}

// As a user would in the real dialog: Enter in "Mindestens", the search
// button and Alt+F search and keep the dialog; the print keeps it too; a
// new length or the LongPlay box empties the list; "&Anzeigen" takes the
// chosen cassette.
TEST_F(MediaCommandsTest, TheFreeCapacitySearchRunsInTheDialogAndANewWishEmptiesTheList)
{
    TMediumInfo *big = Cassette(1, 240);
    TMediumInfo *small = Cassette(2, 60);
    Recording(small, QStringLiteral("A"), 0, 1800);
    form->UpdateStatus(true);
    int printed = 0;
    // Takes the place of the real printing and only counts the calls.
    SetFreeCapacityPrinter([&printed](QWidget *, const std::vector<TFreeStretch> &, int) { ++printed; });
    QStringList seen;
    const bool ran = InFreeCapacityDialog([&](TFrmFreieKapazitaet *dialog) {
        QApplication::setActiveWindow(dialog);
        // Sums up the dialog in one line: open or closed, number of rows, print and show buttons,
        // and the occupancy bar. The buttons and the bar are expected to go on and off together
        // with the rows.
        const auto state = [dialog] {
            return QStringLiteral("%1 rows %2, print %3, show %4, bar %5")
                .arg(dialog->isVisible() ? QStringLiteral("open") : QStringLiteral("closed"))
                .arg(dialog->LVListe->topLevelItemCount())
                .arg(dialog->BtnDrucken->isEnabled())
                .arg(dialog->BtnAnzeigen->isEnabled())
                .arg(dialog->Belegung->isVisible());
        };
        QLineEdit *wanted = dialog->NUDSuchWert->Edit();
        QTest::mouseClick(wanted, Qt::LeftButton);
        QTest::keyClick(wanted, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(wanted, QStringLiteral("30"));
        QTest::keyClick(wanted, Qt::Key_Return);
        seen << QStringLiteral("Enter: ") + state();
        QTest::keyClick(wanted, Qt::Key_A, Qt::ControlModifier);
        // Typing alone has to empty the list, since the rows found for 30 minutes say nothing
        // about 45. The search after it finds one row, because only the cassette with 240 minutes
        // has room for 45.
        QTest::keyClicks(wanted, QStringLiteral("45"));
        seen << QStringLiteral("45: ") + state();
        QTest::keyClick(wanted, Qt::Key_F, Qt::AltModifier);
        // A mnemonic presses its button as a click the user sees, after a
        // delay that a loaded machine stretches: wait for the search to
        // have run rather than for a fixed time.
        for (int waited = 0; waited < 5000 && dialog->LVListe->topLevelItemCount() == 0; waited += 25)
            QTest::qWait(25);
        seen << QStringLiteral("Alt+F: ") + state();
        QTest::mouseClick(dialog->CBLongPlay, Qt::LeftButton);
        seen << QStringLiteral("LongPlay: ") + state();
        QTest::mouseClick(dialog->BtnSuchen, Qt::LeftButton);
        seen << QStringLiteral("Button: ") + state();
        QTest::mouseClick(dialog->BtnDrucken, Qt::LeftButton);
        seen << QStringLiteral("Drucken: ") + state();
        QTest::mouseClick(dialog->BtnAnzeigen, Qt::LeftButton);
        // Taking the cassette should already have closed the dialog; this ends the modal loop if
        // it has not, so that the test fails instead of hanging.
        if (dialog->isVisible())
            dialog->reject();
    });
    // Reset before the ASSERT, which would leave the test early and keep a function that refers to
    // a local counter.
    SetFreeCapacityPrinter({});
    ASSERT_TRUE(ran);
    EXPECT_EQ(seen,
        QStringList({ "Enter: open rows 2, print 1, show 1, bar 1", "45: open rows 0, print 0, show 0, bar 0",
            "Alt+F: open rows 1, print 1, show 1, bar 1", "LongPlay: open rows 0, print 0, show 0, bar 0",
            "Button: open rows 2, print 1, show 1, bar 1", "Drucken: open rows 2, print 1, show 1, bar 1" }))
        << seen.join("; ").toStdString();
    EXPECT_EQ(printed, 1);
    // 45 minutes of LongPlay need 23 of tape: the 30 left on cassette 2 fit best.
    EXPECT_EQ(CurrentMedium, small);
    EXPECT_NE(CurrentMedium, big);
}

// As a user would: typing into the real window's search field, deleting
// the hit from the toolbar, and a fresh open of the database afterwards.
TEST_F(MediaCommandsTest, ATypedHitDeletedFromTheToolbarIsGoneAfterReopening)
{
    TMediumInfo *tape = Cassette(1);
    Recording(tape, QStringLiteral("Casablanca"), 0, 600);
    Recording(tape, QStringLiteral("Metropolis"), 600, 600);
    form->EdtSchnellSuche->setFocus();
    QTest::keyClicks(form->EdtSchnellSuche, QStringLiteral("metro"));
    ASSERT_EQ(QuickSearchHits().Count(), 1);
    // The toolbar button works on the recording shown, so the hit has to be shown before the
    // button is clicked.
    form->ShowRecordingQuickInfo(QuickSearchHits().Item<TAufnInfo>(0), nullptr);
    {
        DialogAnswers answers;
        answers.Answer(mrYes);
        form->ToolButton(QStringLiteral("TBTitelLoeschen"))->click();
        EXPECT_EQ(answers.Asked().size(), 1);
    }
    // The deleted recording must also leave the search hits, which would otherwise keep a pointer
    // to it. The status bar then counts the one recording left.
    EXPECT_EQ(QuickSearchHits().Count(), 0);
    EXPECT_EQ(form->StatusPanelText(3), QStringLiteral("1"));

    // The database is closed and the window destroyed before a new start, so that what follows is
    // read from the file and not from memory.
    form->CloseDatabase(false);
    form.reset();
    start();
    ASSERT_EQ(RecordingsByLfdNr().Count(), 1);
    EXPECT_EQ(RecordingsByLfdNr().Item<TAufnInfo>(0)->Titel, QStringLiteral("Casablanca"));
    // Typing the same word again must find nothing, while "Casablanca" has survived the reopening.
    QTest::keyClicks(form->EdtSchnellSuche, QStringLiteral("metro"));
    EXPECT_EQ(QuickSearchHits().Count(), 0);
}

// The free-capacity dialog's four check lists showed "<keine Angabe>" cut
// to "<keine An": each list is as wide as that entry with its tick box.
TEST_F(MediaCommandsTest, TheFreeCapacityCheckListsShowTheirNoneEntryWhole)
{
    Recording(Cassette(1, 240), QStringLiteral("A"), 0, 1800);
    form->UpdateStatus(true);
    ASSERT_TRUE(form->Action(QStringLiteral("AcSuchLeer"))->isEnabled());
    QStringList cut;
    const bool ran = InFreeCapacityDialog([&](TFrmFreieKapazitaet *dialog) {
        // Clicks close to the left edge, where the tick box is, because the middle of a wide check
        // box can lie beyond its label and miss it.
        QTest::mouseClick(dialog->CBFilter, Qt::LeftButton, {}, QPoint(6, dialog->CBFilter->height() / 2));
        for (QListWidget *list :
            { dialog->LBVideonormen, dialog->LBSysteme, dialog->LBHersteller, dialog->LBTypen }) {
            const QModelIndex none = list->model()->index(0, 0);
            // The first entry has to be the "none" entry, and the visible width must be at least
            // what the entry asks for, tick box included. A list that fails either is noted with
            // both widths, so the message names it.
            if (none.data().toString() != QStringLiteral("<keine Angabe>")
                || list->viewport()->width() < list->sizeHintForIndex(none).width())
                cut << QStringLiteral("%1: %2 of %3")
                           .arg(list->objectName())
                           .arg(list->viewport()->width())
                           .arg(list->sizeHintForIndex(none).width());
        }
        dialog->reject();
    });
    ASSERT_TRUE(ran);
    EXPECT_TRUE(cut.isEmpty()) << cut.join("; ").toStdString();
}

} // namespace
