/*
 * Prints queued labels, and in one case inlays, from the print window into PDF files and reads
 * words and pixels back to check the sheets. A printing test stores a layout, opens the window on
 * it, queues media, lets the window count them again, names the PDF and lines up the dialog
 * answers before it clicks BtnDrucken, because the questions come up during that click. Formats
 * and designs are shared state: LabelPlaces derives the expected places from the globals that hold
 * the layout. Afterwards the questions asked, the pages and the rows left in the queue are
 * compared.
 */
#include "PrintWindowFixture.h"

#include "InputEvents.h"
#include "LabelGeometry.h"
#include "MediaModel.h"
#include "TDMPiktogramme.h"
#include "TFrmEtikettenStart.h"
#include "TFrmMerkliste.h"
#include "TZorPrinterSetup.h"

#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QProgressBar>
#include <QStackedWidget>

namespace {

class LabelPrintTest : public PrintWindowFixture
{
protected:
    void TearDown() override
    {
        // Hook and runner are static and outlive the test object. Some lambdas set here capture
        // locals such as shown and setups by reference, so one left in place would write to
        // variables that are gone once a later test opens the same dialog.
        TFrmEtikettenStart::SetExecHook({});
        TZorPrinterSetup::SetRunner({});
        PrintWindowFixture::TearDown();
    }

    // Spine labels only, ten to a sheet; every medium's number shown.
    TFrmDrucken *OpenWithTen(int &layout, bool turned = false)
    {
        start();
        layout = LabelLayout(QStringLiteral("Rücken 10"), 0, 10, 1);
        if (turned) {
            // 20 x 147 mm standing, five side by side in two rows.
            LoadLabelLayout(layout);
            // Replaces the format of the layout just loaded, which SaveLabelLayout(false) then
            // writes back under the same number. Down the sheet it adds up to 200 margin + 2 x
            // 14700 = 29600, just inside the 29700 of an A4 page (0.01 mm).
            BackLabelFormat = TLabelFormat { 2000, 14700, 5, 2, 200, 1000, 1000, 0, 1, 1, true };
            SaveLabelLayout(false);
        }
        TFrmDrucken *w = Open(0, layout);
        // Set once the window is open, on the design it prints with. PlaceOf finds a label by its
        // printed number alone, so without this flag it would answer "-" for each medium.
        PrintDesigns()[pdBackLabel].Flags[TPrintDesign::ShowNumber] = true;
        return w;
    }

    // The place (0-based on its page) whose label carries the number; -1.
    static QString PlaceOf(const std::vector<testsupport::PdfWord> &words, const QString &number)
    {
        // The result is "page/place", the page counted from 1 and the place from 0, so "2/0" is
        // the first label of the second sheet. The centre of the word decides, so a box that
        // sticks out a little still counts. A number that lies on no label is passed over and the
        // search goes on; "-" means none was found on a label.
        const auto places = LabelPlaces(BackLabelFormat);
        for (const auto &word : words) {
            if (word.text != number)
                continue;
            for (size_t i = 0; i < places.size(); ++i)
                if (places[i].Rect.contains(Box(word).center().toPoint()))
                    return QStringLiteral("%1/%2").arg(word.page).arg(i);
        }
        return QStringLiteral("-");
    }
};

// 23 media on sheets of ten fill two sheets and leave 3 labels on a third, with 7 places unused.
// That makes the last-sheet question come up, and its three answers are tried in turn.
TEST_F(LabelPrintTest, AnIncompleteLastSheetIsAskedAbout)
{
    int layout = 0;
    TFrmDrucken *w = OpenWithTen(layout);
    const std::vector<TMediumInfo *> tapes = Cassettes(23);
    // How the columns hang together: "Ja" prints 23 labels on 3 pages, and "Nein" to "Druck
    // beendet!" keeps all 23 rows. "Nein" to the last sheet prints 20 on 2 pages, and confirming
    // the print takes just those 20 out, so 3 stay. Cancelling ends before any output, hence -1
    // for the values that are not looked at.
    const struct
    {
        int lastSheet; // answer to "Auf dem letzten Blatt ..."
        int printed; // Druck beendet!, -1 not asked
        int pages;
        int done; // answer to "Druck beendet!"
        int left; // queue rows afterwards
    } cases[] = {
        { mrYes, 23, 3, mrNo, 23 },
        { mrNo, 20, 2, mrYes, 3 },
        { mrCancel, -1, -1, 0, 23 },
    };
    for (const auto &c : cases) {
        // The round before leaves 23 or 3 rows behind, so the queue is emptied and filled anew.
        // This happens past the window, which therefore has to count again before the click.
        ClearLayoutQueue(false, layout);
        QueueMediaForLayout(false, layout, Numbers(tapes));
        w->ShowLabelQueueCount();
        // A file name of its own for each answer, so that the check for a missing PDF in the
        // cancelled round cannot meet a file from an earlier one.
        const QString pdf = PdfTarget(QStringLiteral("sheets-%1").arg(c.lastSheet));
        DialogAnswers answers;
        answers.Answer(c.lastSheet);
        // A cancelled round must not reach "Druck beendet!", so no second answer is lined up for
        // it, and below exactly one question is expected.
        if (c.printed >= 0)
            answers.Answer(c.done);
        w->BtnDrucken->click();
        ASSERT_GE(answers.Asked().size(), 1u);
        EXPECT_EQ(answers.Asked()[0].text,
            QStringLiteral("Auf dem letzten Blatt werden nur 3 Etiketten\nbedruckt, 7 bleiben ungenutzt.\n\n"
                           "Soll das letzte Blatt trotzdem ausgedruckt werden?"));
        EXPECT_EQ(answers.Asked()[0].defaultButton, 2);
        if (c.printed >= 0) {
            ASSERT_EQ(answers.Asked().size(), 2u);
            EXPECT_TRUE(answers.Asked()[1].text.startsWith(
                QStringLiteral("Es wurden %1 Etiketten an den Drucker gesendet.").arg(c.printed)));
            EXPECT_EQ(testsupport::pdfPageCount(pdf), c.pages);
        } else {
            EXPECT_EQ(answers.Asked().size(), 1u);
            EXPECT_FALSE(QFile::exists(pdf));
        }
        EXPECT_EQ(QueueRowCount(false, layout), c.left) << c.lastSheet;
        EXPECT_EQ(w->TxtAnzahl->text(),
            QStringLiteral("%1 Etiketten für dieses Layout zum Drucken vorgemerkt.").arg(c.left));
    }
    // After "Nein" the first 20 by number are gone, the last three wait.
    ClearLayoutQueue(false, layout);
}

// Seven labels from the fifth place on: 4 skipped places and 7 labels need 11 places, one more
// than a sheet has, so the job runs onto a second page.
TEST_F(LabelPrintTest, APartlyUsedSheetStartsAtTheLabelChosen)
{
    int layout = 0;
    TFrmDrucken *w = OpenWithTen(layout);
    const std::vector<TMediumInfo *> tapes = Cassettes(7);
    QueueMediaForLayout(false, layout, Numbers(tapes));
    w->ShowLabelQueueCount();
    w->CBTeilNutzen->setChecked(true);
    int shown = 0;
    // Stands in for the user in the start-label dialog: the key 5 chooses the fifth label, which
    // is position 4 counted from 0, and the returned value is taken as the dialog's result. The
    // number of panels is noted here because the dialog can be looked at only while the hook runs.
    TFrmEtikettenStart::SetExecHook([&shown](TFrmEtikettenStart &dialog) {
        shown = int(dialog.Panels().size());
        inputevents::typeKey(&dialog, Qt::Key_5, QStringLiteral("5"));
        return int(QDialog::Accepted);
    });
    const QString pdf = PdfTarget(QStringLiteral("start5"));
    DialogAnswers answers;
    // "Nein" to "Druck beendet!" keeps the seven rows, which the cancelled second run further down
    // needs in order to have something it could print.
    answers.Answer(mrNo);
    w->BtnDrucken->click();
    EXPECT_EQ(shown, 10);
    // No question about the last sheet: the sheet is used partly on purpose.
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].name, QStringLiteral("DlgDruckOK"));
    EXPECT_EQ(testsupport::pdfPageCount(pdf), 2);
    const auto words = testsupport::pdfWords(pdf);
    QStringList places;
    for (TMediumInfo *tape : tapes)
        places << PlaceOf(words, MediumNumberText(tape));
    // Places 4 to 9 of the first sheet take six labels and the seventh opens page 2 at place 0.
    // The skipped places therefore apply to the first sheet and are not repeated on the next.
    EXPECT_EQ(places, QStringList({ "1/4", "1/5", "1/6", "1/7", "1/8", "1/9", "2/0" }));
    // The skipped places count on the progress bar too.
    EXPECT_EQ(w->ExtProgressBar1->maximum(), 7 + 4);
    // Cancelling the start-label dialog prints nothing.
    TFrmEtikettenStart::SetExecHook([](TFrmEtikettenStart &) { return int(QDialog::Rejected); });
    // The box for partly used sheets is still ticked, so the start-label dialog comes up again.
    // The new target keeps the PDF of the first run from being taken for output of this one.
    const QString none = PdfTarget(QStringLiteral("none"));
    w->BtnDrucken->click();
    EXPECT_FALSE(QFile::exists(none));
    EXPECT_EQ(QueueRowCount(false, layout), 7);
}

TEST_F(LabelPrintTest, TurnedLabelsPrintDownTheColumns)
{
    int layout = 0;
    TFrmDrucken *w = OpenWithTen(layout, true);
    // Five by two gives ten, the same count as the upright layout of OpenWithTen, so this number
    // alone does not show the turn; the places checked below do.
    ASSERT_EQ(w->LabelsPerSheet, 10);
    const std::vector<TMediumInfo *> tapes = Cassettes(3);
    QueueMediaForLayout(false, layout, Numbers(tapes));
    w->ShowLabelQueueCount();
    const QString pdf = PdfTarget(QStringLiteral("turned"));
    DialogAnswers answers;
    // Three labels leave seven places unused, so the last-sheet question comes first and takes
    // mrYes; mrNo is for "Druck beendet!".
    answers.Answer(mrYes).Answer(mrNo);
    w->BtnDrucken->click();
    const auto words = testsupport::pdfWords(pdf);
    // Down first: medium 2 below medium 1 in the first column.
    EXPECT_EQ(PlaceOf(words, MediumNumberText(tapes[0])), QStringLiteral("1/0"));
    EXPECT_EQ(PlaceOf(words, MediumNumberText(tapes[1])), QStringLiteral("1/1"));
    EXPECT_EQ(PlaceOf(words, MediumNumberText(tapes[2])), QStringLiteral("1/2"));
    // The index checks above say only that the media follow the order of LabelPlaces. This line
    // pins that order to the sheet: the second place has the same left edge as the first and
    // starts at 200 + 14700 = 14900, directly below it.
    EXPECT_EQ(LabelPlaces(BackLabelFormat)[1].Rect.topLeft(), QPoint(1000, 14900));
    // The recording lines read down the standing label: a word's box is
    // taller than wide.
    const testsupport::PdfWord *word = testsupport::findWord(words, QStringLiteral("Film"));
    ASSERT_NE(word, nullptr);
    EXPECT_GT(word->yMax - word->yMin, word->xMax - word->xMin);
}

// Twelve rows are queued, but one names a medium that does not exist. Counted by rows the last
// sheet would hold 2 labels; the question must speak of 1 used and 9 unused, as 11 = 10 + 1, and
// so also uses the wording for a single label.
TEST_F(LabelPrintTest, QueueRowsOfDeletedMediaAreNotCounted)
{
    int layout = 0;
    TFrmDrucken *w = OpenWithTen(layout);
    const std::vector<TMediumInfo *> tapes = Cassettes(11);
    QueueMediaForLayout(false, layout, Numbers(tapes));
    QueueMediaForLayout(false, layout, { 999999 }); // a medium deleted meanwhile
    w->ShowLabelQueueCount();
    // The returned path is not needed, but the job does print and has to have a target.
    PdfTarget(QStringLiteral("deleted"));
    DialogAnswers answers;
    answers.Answer(mrYes).Answer(mrNo);
    w->BtnDrucken->click();
    ASSERT_EQ(answers.Asked().size(), 2u);
    EXPECT_EQ(answers.Asked()[0].text,
        QStringLiteral("Auf dem letzten Blatt wird nur 1 Etikett\nbedruckt, 9 bleiben ungenutzt.\n\n"
                       "Soll das letzte Blatt trotzdem ausgedruckt werden?"));
    EXPECT_TRUE(answers.Asked()[1].text.startsWith(QStringLiteral("Es wurden 11 Etiketten")));
    EXPECT_EQ(QueueRowCount(false, layout), 11);
}

// Ten labels fill the sheet exactly, so no question about the last sheet comes up. The one answer
// lined up belongs to the message that refuses to end the program.
TEST_F(LabelPrintTest, OnlyTheAbortButtonActsWhileTheJobRuns)
{
    int layout = 0;
    TFrmDrucken *w = OpenWithTen(layout);
    const std::vector<TMediumInfo *> tapes = Cassettes(10);
    QueueMediaForLayout(false, layout, Numbers(tapes));
    w->ShowLabelQueueCount();
    int setups = 0;
    TZorPrinterSetup::SetRunner([&setups](QPrintDialog &) {
        ++setups;
        return 0;
    });
    int steps = 0;
    bool closed = true;
    // Runs inside the job at its print steps, which is how input can arrive while the job is under
    // way. Nothing happens before the third step. The abort comes last because the printer button,
    // the key and the close have to be tried on a job that still runs; steps staying at 3 shows
    // that no further step followed it.
    TFrmDrucken::SetPrintStepHook([&](TFrmDrucken &window) {
        if (++steps != 3)
            return;
        EXPECT_EQ(window.Buttons->currentIndex(), 1);
        inputevents::click(window.BtnDrucker);
        inputevents::typeKey(window.CBEtikettName, Qt::Key_Down);
        // closed starts as true, so the expectation below also fails if the hook never got this
        // far.
        closed = form->close();
        inputevents::click(window.BtnDruckAbbruch);
    });
    const QString pdf = PdfTarget(QStringLiteral("aborted"));
    DialogAnswers answers;
    answers.Answer(mrOk); // the end of the program refused
    w->BtnDrucken->click();
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(setups, 0);
    EXPECT_FALSE(closed);
    EXPECT_NE(DatabaseIni, nullptr);
    // The close is refused with a word; an aborted job leaves no file, asks
    // nothing and keeps the queue.
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Asked()[0].name, QStringLiteral("MsgNichtBeenden"));
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(QueueRowCount(false, layout), 10);
    EXPECT_EQ(w->Buttons->currentIndex(), 0);
    // Afterwards the window answers again.
    inputevents::click(w->BtnDrucker);
    // The same click now reaches the printer setup. This shows that the 0 above came from the
    // running job and not from a button that does nothing at all.
    EXPECT_EQ(setups, 1);
}

TEST_F(LabelPrintTest, TheStartLabelPictureAnswersKeysOneToNineAndAToZ)
{
    // Positions count from 0: '1' to '9' give 0 to 8 and A to Z give 9 to 34, in either case. '[',
    // '_' and '0' lie outside both ranges. The count limits the result too: of 11 labels the last
    // is position 10, so B still fits and C, which would be 11, gives -1.
    const struct
    {
        QChar key;
        int count;
        int position;
    } cases[] = { { u'1', 40, 0 }, { u'9', 40, 8 }, { u'a', 40, 9 }, { u'A', 40, 9 }, { u'Z', 40, 34 },
        { u'[', 40, -1 }, { u'_', 40, -1 }, { u'0', 40, -1 }, { u'C', 11, -1 }, { u'B', 11, 10 } };
    for (const auto &c : cases)
        EXPECT_EQ(StartLabelKeyPosition(c.key, c.count), c.position) << QString(c.key).toStdString();
    // Captions count from 1, so 10 is the first with a letter and 35 would be the last, with Z.
    // Number 36 has no key left and shows none, and with true as the second argument the key is
    // left out as well.
    EXPECT_EQ(StartLabelCaption(3, false), QStringLiteral("#3 (&3)"));
    EXPECT_EQ(StartLabelCaption(10, false), QStringLiteral("#10 (&A)"));
    EXPECT_EQ(StartLabelCaption(36, false), QStringLiteral("#36"));
    EXPECT_EQ(StartLabelCaption(5, true), QStringLiteral("#5"));

    int layout = 0;
    OpenWithTen(layout);
    // A click chooses, a double click chooses and closes.
    TFrmEtikettenStart dialog;
    ASSERT_EQ(dialog.Panels().size(), 10u);
    EXPECT_EQ(dialog.Panels()[9]->text(), QStringLiteral("#10 (<u>A</u>)"));
    inputevents::click(dialog.Panels()[6]);
    EXPECT_EQ(dialog.Chosen(), 6);
    inputevents::typeKey(&dialog, Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(dialog.Chosen(), 9);
    EXPECT_EQ(dialog.Panels()[8]->palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(dialog.Panels()[9]->palette().color(QPalette::WindowText), QColor(Qt::red));
    // Built by hand and sent straight to the panel, so it is handled before the next line. The
    // accepted result is what separates a double click from the single click above, which just
    // chooses.
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dialog.Panels()[2], &twice);
    EXPECT_EQ(dialog.Chosen(), 2);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// A layout stored without a column (by an older version, or a damaged
// settings row) holds no place: the label and the inlay print refuse it
// with the layout's problem before they count the queue in sheets (a
// division by zero otherwise), print nothing and keep the queue.
TEST_F(LabelPrintTest, AStoredLayoutWithoutPlacesIsRefusedBeforeTheSheetsAreCounted)
{
    start();
    const std::vector<TMediumInfo *> tapes = Cassettes(3);
    const struct
    {
        bool inlays;
        const char *problem;
    } cases[] = {
        { false,
            "Das Layout \"Leer\" enthält keine Etiketten: Höhe, Breite, Spalten, Reihen und Gruppen "
            "müssen größer als 0 sein." },
        { true,
            "Das Layout \"Leer\" enthält keine Einleger: Höhe, Breite A, Spalten und Reihen müssen "
            "größer als 0 sein." },
    };
    // Creating a layout leaves its values in the format globals. The columns are therefore set to
    // 0 and saved right after each creation, while the globals still belong to that layout. Both
    // kinds can carry the same name.
    const int inlays = InlayLayout(QStringLiteral("Leer"), 0);
    InlayFormat.Spalten = 0;
    SaveInlayLayout(false);
    const int labels = LabelLayout(QStringLiteral("Leer"), 0, 10, 1);
    BackLabelFormat.Spalten = 0;
    SaveLabelLayout(false);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.inlays ? "inlays" : "labels");
        const int layout = c.inlays ? inlays : labels;
        TFrmDrucken *w = c.inlays ? Open(1, -1, layout) : Open(0, layout);
        ASSERT_NE(w, nullptr);
        QueueMediaForLayout(c.inlays, layout, Numbers(tapes));
        c.inlays ? w->ShowInlayQueueCount() : w->ShowLabelQueueCount();
        // A disabled button would swallow the click, and then the missing PDF and the full queue
        // would say nothing about the refusal.
        ASSERT_TRUE(w->BtnDrucken->isEnabled());
        const QString pdf = PdfTarget(QStringLiteral("leer-%1").arg(c.inlays));
        DialogAnswers answers;
        answers.Answer(mrOk);
        w->BtnDrucken->click();
        // Three labels on a sheet of ten would otherwise raise the last-sheet question. A single
        // message means the layout was refused before that.
        ASSERT_EQ(answers.Asked().size(), 1u);
        EXPECT_EQ(answers.Asked()[0].name, QStringLiteral("MsgLayout"));
        EXPECT_TRUE(answers.Asked()[0].text.startsWith(QString::fromUtf8(c.problem)))
            << qPrintable(answers.Asked()[0].text);
        EXPECT_FALSE(QFile::exists(pdf));
        EXPECT_EQ(QueueRowCount(c.inlays, layout), 3);
    }
}

// The start-label dialog and the queue list carry a title and a close
// button only: without the customize hint the platform adds its own
// buttons, and with the title alone the window manager draws them all.
TEST_F(LabelPrintTest, TheQueueDialogsShowATitleAndNoBorderIcons)
{
    int layout = 0;
    OpenWithTen(layout);
    TFrmEtikettenStart startLabel;
    TFrmMerkliste list;
    for (QDialog *dialog : { static_cast<QDialog *>(&startLabel), static_cast<QDialog *>(&list) }) {
        const Qt::WindowFlags flags = dialog->windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint)) << dialog->objectName().toStdString();
        EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        for (Qt::WindowType icon :
            { Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint })
            EXPECT_FALSE(flags.testFlag(icon)) << dialog->objectName().toStdString() << " " << int(icon);
    }
    EXPECT_EQ(startLabel.windowTitle(), QStringLiteral("Etikettendruck"));
}

TEST_F(LabelPrintTest, TopLabelSheetsPrintEachNumberAtItsPlace)
{
    start();
    const int layout = LabelLayout(QStringLiteral("Oben 2x3"), 1, 10, 3);
    TFrmDrucken *w = Open(0, layout);
    ASSERT_EQ(w->LabelsPerSheet, 6);
    EXPECT_FALSE(w->PCEtiketten->isTabVisible(0));
    PrintDesigns()[pdTopLabel].Flags[TPrintDesign::ShowNumber] = true;
    // The back labels' number is switched on too, although this layout has top labels only. Should
    // a back label be printed by mistake, its number would turn up as a second entry in seen.
    PrintDesigns()[pdBackLabel].Flags[TPrintDesign::ShowNumber] = true;
    const std::vector<TMediumInfo *> tapes = Cassettes(7);
    QueueMediaForLayout(false, layout, Numbers(tapes));
    w->ShowLabelQueueCount();
    const QString pdf = PdfTarget(QStringLiteral("top"));
    DialogAnswers answers;
    answers.Answer(mrYes).Answer(mrNo);
    w->BtnDrucken->click();
    EXPECT_EQ(testsupport::pdfPageCount(pdf), 2);
    const auto words = testsupport::pdfWords(pdf);
    const auto places = LabelPlaces(TopLabelFormat);
    for (size_t i = 0; i < tapes.size(); ++i) {
        const QString number = MediumNumberText(tapes[i]);
        QStringList seen;
        // Collects each occurrence of the number as its page and 1 or 0 for inside or outside the
        // expected place. The seventh medium, i = 6, belongs to place 6 % 6 = 0 on page 6 / 6 + 1
        // = 2 and must give exactly "2/1".
        for (const auto &word : words)
            if (word.text == number)
                seen << QStringLiteral("%1/%2").arg(word.page).arg(
                    places[i % 6].Rect.contains(Box(word).center().toPoint()));
        // Once, on its label: no back label is printed.
        EXPECT_EQ(seen, QStringList({ QStringLiteral("%1/1").arg(i / 6 + 1) })) << i;
    }
}

// A list printed across the page before leaves the printer turned; a sheet
// of labels is laid out upright and would be cut at its right edge.
TEST_F(LabelPrintTest, SheetsPrintUprightAfterALandscapeList)
{
    int layout = 0;
    TFrmDrucken *w = OpenWithTen(layout);
    QueueMediaForLayout(false, layout, Numbers(Cassettes(10)));
    w->ShowLabelQueueCount();
    const QString pdf = PdfTarget(QStringLiteral("upright"));
    PrintsUprightAfterALandscapeList(w, pdf);
}

TEST_F(LabelPrintTest, BlendsAndPictogramsAreRenderedOnTheSheet)
{
    int layout = 0;
    TFrmDrucken *w = OpenWithTen(layout);
    ASSERT_NE(DMPiktogramme, nullptr);
    TMediumInfo *tape = Cassettes(1)[0];
    tape->SymbolNr = 1;
    ASSERT_FALSE(DMPiktogramme->Pictogram(1).isNull());
    TPrintDesign &d = PrintDesigns()[pdBackLabel];
    d.Flags[TPrintDesign::ShowNumber] = false;
    d.Background = TColorBlendInfo { clRed, 255, clBlue, 255, bfVert, true };
    QueueMediaForLayout(false, layout, { tape->LfdNr });
    w->ShowLabelQueueCount();
    const int dpi = 100;
    // Prints the same medium twice, with and without the pictogram. mrYes accepts a sheet with a
    // single label; mrNo keeps the row queued, without which the second call would find nothing to
    // print.
    auto print = [&](bool pictogram) {
        d.Flags[TPrintDesign::ShowPictogram] = pictogram;
        const QString pdf = PdfTarget(QStringLiteral("blend-%1").arg(pictogram));
        DialogAnswers answers;
        answers.Answer(mrYes).Answer(mrNo);
        w->BtnDrucken->click();
        return testsupport::pdfPageImage(pdf, 1, dpi);
    };
    const QImage plain = print(false);
    const QImage with = print(true);
    ASSERT_FALSE(plain.isNull());
    ASSERT_FALSE(with.isNull());
    const QRect label = LabelPlaces(BackLabelFormat)[0].Rect;
    // From 0.01 mm to pixels: an inch is 2540 units, so at 100 dpi a label width of 14700 becomes
    // 14700 * 100 / 2540, about 579 pixels.
    const QRect pixels(label.topLeft() * dpi / 2540, label.size() * dpi / 2540);
    // A vertical blend runs from red at the label's top to blue at its foot.
    for (double f : { 0.1, 0.5, 0.9 }) {
        const QColor c
            = plain.pixelColor(pixels.left() + pixels.width() / 2, pixels.top() + int(f * pixels.height()));
        // Red falls as blue rises: a tenth of the way down about 230 and 26 are expected, in the
        // middle 128 each. The 40 on either side allows for rounding and the steps of the blend.
        EXPECT_NEAR(c.red(), 255 * (1 - f), 40) << f;
        EXPECT_NEAR(c.green(), 0, 40) << f;
        EXPECT_NEAR(c.blue(), 255 * f, 40) << f;
    }
    // The pictogram is the only difference, a square at one end.
    QRect changed;
    // Gathers the box around the pixels that differ clearly between the two pictures. The
    // rectangle starts out null, so the first such pixel becomes the whole box; differences of up
    // to 90 summed over the three channels are ignored.
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor a = plain.pixelColor(x, y), b = with.pixelColor(x, y);
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue())
                > 90)
                changed |= QRect(x, y, 1, 1);
        }
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_LE(changed.width(), pixels.height());
    EXPECT_GT(changed.width(), pixels.height() / 4);
    // Either end will do, but the box must begin or stop within a quarter of the label's width
    // from it.
    EXPECT_TRUE(changed.left() - pixels.left() < pixels.width() / 4
        || pixels.right() - changed.right() < pixels.width() / 4);
}

} // namespace
