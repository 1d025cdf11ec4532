/*
 * Follows media from the queue to the printed sheet, for labels and for inlays. A queue belongs to
 * one layout number and one of these two kinds; it is filled either by the window's buttons or
 * directly with QueueMediaForLayout, and after the latter the window's count has to be refreshed
 * before printing. Layouts are made before the window is opened, since it picks them up on
 * opening. Modal windows are replaced by static hooks and scripted answers, set before the click
 * that needs them. Results are judged by the queue, the messages, and the words and pixels of the
 * PDF.
 */
#include "PrintWindowFixture.h"

#include "ColorText.h"
#include "FontStuff.h"
#include "InputEvents.h"
#include "LabelDrawing.h"
#include "LabelGeometry.h"
#include "LabelPrintRun.h"
#include "MediaModel.h"
#include "TFrmMerkliste.h"
#include "TQDLKassVonBis.h"
#include "TZorPrinterSetup.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QSpinBox>
#include <QTest>

namespace {

// Adds media of other kinds than cassettes and a way to look for red marks on a rendered page. It
// has no fields of its own, but the hooks its tests install are static and outlive them unless
// cleared.
class QueueAndInlayTest : public PrintWindowFixture
{
protected:
    // The hooks may hold lambdas that refer to a test's locals. Clearing them here also covers a
    // test that an ASSERT ended early; otherwise a later test could call into variables that are
    // gone.
    void TearDown() override
    {
        TFrmMerkliste::SetExecHook({});
        TZorPrinterSetup::SetRunner({});
        PrintWindowFixture::TearDown();
    }

    // The number is set before the medium is inserted, so it enters the list with it. Unlike those
    // from Cassettes(), it has no recording.
    TMediumInfo *Medium(int kind, int number)
    {
        TMediumInfo *m = NewMediumInfo(kind);
        m->Nummer = number;
        InsertMedium(m);
        return m;
    }

    // Maroon (128, 0, 0) passes; black fails for want of red, and white because its green and blue
    // are too high.
    static bool Reddish(QRgb p) { return qRed(p) > 100 && qGreen(p) < 90 && qBlue(p) < 90; }

    // Any reddish pixel in the square of side 2 * r around (x, y) mm.
    static bool RedNear(const QImage &page, double xMM, double yMM, int dpi, int r = 3)
    {
        // Millimetres become pixels by dpi / 25.4: 10 mm at 150 dpi is pixel 59. With r = 3 the
        // square is 7 pixels wide, about 1.2 mm; r = 0 looks at a single pixel. Pixels off the
        // page are skipped.
        const int x = int(xMM * dpi / 25.4), y = int(yMM * dpi / 25.4);
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (page.valid(x + dx, y + dy) && Reddish(page.pixel(x + dx, y + dy)))
                    return true;
        return false;
    }
};

TEST_F(QueueAndInlayTest, QueueingARangeTakesCassettesOnceAndSaysHowMany)
{
    start();
    // Ten labels to a sheet, the divisor of the sheet count checked below.
    const int layout = LabelLayout(QStringLiteral("Rücken"), 0, 10, 1);
    std::vector<TMediumInfo *> tapes = Cassettes(2);
    Medium(MediumKindDvd, 3);
    Medium(MediumKindInternal, 4);
    // The third cassette is number 5 and stands behind a DVD and an internal medium, so the range
    // 1 to 6 has to leave out media in its middle and not just at its end.
    tapes.push_back(Cassette(5));
    TMediumInfo *drive = Medium(MediumKindExternal, 6);
    TFrmDrucken *w = Open(0, layout);
    w->KassVonBis1->SetChecked(true);
    w->KassVonBis1->SetRangeFrom(tapes[0]);
    w->KassVonBis1->SetRangeTo(drive);
    DialogAnswers answers;
    // One OK for the message after each of the three clicks on BtnEtiVormerken.
    answers.Answer(mrOk).Answer(mrOk).Answer(mrOk);
    w->BtnEtiVormerken->click();
    EXPECT_EQ(answers.Last().title, QStringLiteral("Etiketten-Druck"));
    EXPECT_EQ(
        answers.Last().text, QStringLiteral("Es wurden 3 Etiketten zusätzlich zum Drucken vorgemerkt."));
    // The same range again adds nothing, because its three cassettes are already in the queue.
    w->BtnEtiVormerken->click();
    EXPECT_EQ(
        answers.Last().text, QStringLiteral("Es wurden 0 Etiketten zusätzlich zum Drucken vorgemerkt."));
    // With "Nur Kassetten berücksichtigen" cleared the external drive joins.
    w->CBEtiNurKass->setChecked(false);
    // Only the external drive is new. The DVD and the internal medium stay out even with the box
    // cleared, which makes 3 + 0 + 1 = 4 labels, or 4 / 10 = 0,4 sheets.
    w->BtnEtiVormerken->click();
    EXPECT_EQ(answers.Last().text, QStringLiteral("Es wurde 1 Etikett zusätzlich zum Drucken vorgemerkt."));
    EXPECT_EQ(w->TxtAnzahl->text(), QStringLiteral("4 Etiketten für dieses Layout zum Drucken vorgemerkt."));
    EXPECT_EQ(w->TxtBlaetter->text(), QStringLiteral("Dies entspricht ca. 0,4 Blättern."));

    // "Liste sehen" removes what is marked.
    QStringList shown, after;
    QString caption, layoutName;
    // Runs in place of the modal list, inside the click on BtnEtiListeSehen below. What it sees is
    // copied into the locals, as the list cannot be asked afterwards.
    TFrmMerkliste::SetExecHook([&](TFrmMerkliste &list) {
        caption = list.windowTitle();
        layoutName = list.TxtLayout->text();
        for (int i = 0; i < list.LVMerkListe->count(); ++i)
            shown << list.LVMerkListe->item(i)->text();
        // Deleting needs a selection, so the button is off until rows are marked.
        EXPECT_FALSE(list.BtnLoeschen->isEnabled());
        // Rows 1 and 3 are the second cassette and the drive. With a gap between them, a deletion
        // that lost its place after the first row would leave the wrong media.
        list.LVMerkListe->item(1)->setSelected(true);
        list.LVMerkListe->item(3)->setSelected(true);
        EXPECT_TRUE(list.BtnLoeschen->isEnabled());
        list.BtnLoeschen->click();
        for (int i = 0; i < list.LVMerkListe->count(); ++i)
            after << list.LVMerkListe->item(i)->text();
        return int(QDialog::Accepted);
    });
    w->BtnEtiListeSehen->click();
    EXPECT_EQ(caption, QStringLiteral("Zum Etiketten-Druck vorgemerkte Medien-Nummern"));
    EXPECT_EQ(layoutName, QStringLiteral("Rücken"));
    EXPECT_EQ(shown,
        QStringList({ MediumNumberText(tapes[0]), MediumNumberText(tapes[1]), MediumNumberText(tapes[2]),
            MediumNumberText(drive) }));
    EXPECT_EQ(after, QStringList({ MediumNumberText(tapes[0]), MediumNumberText(tapes[2]) }));
    // The window counts anew once the list has closed, and the stored queue agrees: 4 - 2 = 2.
    EXPECT_EQ(w->TxtAnzahl->text(), QStringLiteral("2 Etiketten für dieses Layout zum Drucken vorgemerkt."));
    EXPECT_EQ(QueuedMedia(false, layout), std::vector<int>({ tapes[0]->LfdNr, tapes[2]->LfdNr }));
}

// "Löschen" pressed from the keyboard disables itself; the focus goes to
// the list, or with the list empty to "Schließen", never to "Alle löschen":
// the next Return closes the list and leaves the queue as it is. The same in
// the label and the inlay queue.
TEST_F(QueueAndInlayTest, AfterLoeschenReturnClosesTheQueueListAndEmptiesNothing)
{
    start();
    const int labels = LabelLayout(QStringLiteral("Rücken"), 0, 10, 1);
    const int inlays = InlayLayout(QStringLiteral("Hülle"), 0);
    const std::vector<TMediumInfo *> tapes = Cassettes(3);
    const struct
    {
        bool inlays;
        int deleted; // the first rows, selected with Shift
        // The queue starts with deleted + left media: 3, 3, 2 and 3. Each kind is tried once with
        // rows remaining and once emptied.
        size_t left;
    } cases[] = { { false, 1, 2 }, { true, 1, 2 }, { false, 2, 0 }, { true, 3, 0 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1, %2 deleted")
                         .arg(c.inlays ? "inlays" : "labels")
                         .arg(c.deleted)
                         .toStdString());
        const int layout = c.inlays ? inlays : labels;
        // The cases share two layouts, so what an earlier case left queued must go first.
        ClearLayoutQueue(c.inlays, layout);
        const std::vector<TMediumInfo *> queued(tapes.begin(), tapes.begin() + int(c.left) + c.deleted);
        QueueMediaForLayout(c.inlays, layout, Numbers(queued));
        TFrmDrucken *w = Open(c.inlays ? 1 : 0, labels, inlays);
        ASSERT_NE(w, nullptr);
        // The name, not the widget: the list window and its children are
        // gone once "Liste sehen" returns.
        QString focusAfter;
        bool closed = false;
        TFrmMerkliste::SetExecHook([&](TFrmMerkliste &list) {
            // The hook replaces the modal call, so the list must be shown here before it can take
            // focus and keys.
            list.show();
            QListWidget *rows = list.LVMerkListe;
            rows->setFocus();
            // Home marks the first row and each Shift+Down adds one, so deleting 3 rows takes 2
            // further presses.
            QTest::keyClick(rows, Qt::Key_Home);
            for (int i = 1; i < c.deleted; ++i)
                QTest::keyClick(rows, Qt::Key_Down, Qt::ShiftModifier);
            EXPECT_EQ(rows->selectedItems().size(), c.deleted);
            // Tab to "Löschen", Space presses it.
            list.BtnLoeschen->setFocus(Qt::TabFocusReason);
            // The button has the focus when it disables itself, which is the moment the focus has
            // to move on. A disabled widget cannot keep it.
            QTest::keyClick(list.BtnLoeschen, Qt::Key_Space);
            EXPECT_FALSE(list.BtnLoeschen->isEnabled());
            // The keys go to the widget that has the focus in the list window.
            QWidget *focused = list.focusWidget();
            // Without a focus widget there is nothing to send Return to. focusAfter then stays
            // empty and closed false, so the checks after the click fail instead of the test
            // crashing.
            if (!focused)
                return int(QDialog::Rejected);
            focusAfter = focused->objectName();
            QTest::keyClick(focused, Qt::Key_Return);
            closed = !list.isVisible();
            return list.result();
        });
        w->BtnEtiListeSehen->click();
        // The hook refers to locals of this pass, so it must not outlive them.
        TFrmMerkliste::SetExecHook({});
        EXPECT_EQ(focusAfter, c.left > 0 ? QStringLiteral("LVMerkListe") : QStringLiteral("BtnSchliessen"));
        EXPECT_TRUE(closed);
        // Only the rows deleted on purpose are gone; Return has removed nothing more.
        EXPECT_EQ(QueuedMedia(c.inlays, layout).size(), c.left);
    }
}

TEST_F(QueueAndInlayTest, WithoutALayoutNothingIsQueuedAndTheUserIsTold)
{
    start();
    // Removes the first layout until the list is empty. The loop ends only because
    // DeleteLabelLayout also takes the layout out of this list.
    while (LabelLayoutsByNumber().Count() > 0)
        DeleteLabelLayout(LabelLayoutsByNumber().Item<TLayoutInfo>(0));
    TMediumInfo *tape = Cassettes(1)[0];
    DialogAnswers answers;
    answers.Answer(mrOk).Answer(mrOk);
    // The main window's command names the one cassette in its message, while the button in the
    // print window below speaks of nothing having been queued.
    form->QueueLabelPrint(tape, true);
    EXPECT_EQ(answers.Last().name, QStringLiteral("MsgKeinLayout"));
    EXPECT_EQ(answers.Last().text,
        QStringLiteral("Es gibt noch kein Etiketten-Layout.\nDie Video-Kassette %1 wurde "
                       "nicht zum Drucken vorgemerkt.")
            .arg(MediumNumberText(tape)));
    TFrmDrucken *w = Open(0);
    w->KassVonBis1->SetRangeFrom(tape);
    w->KassVonBis1->SetRangeTo(tape);
    w->BtnEtiVormerken->click();
    EXPECT_EQ(answers.Last().text,
        QStringLiteral("Es gibt noch kein Etiketten-Layout.\nEs wurde nichts zum Drucken vorgemerkt."));
    EXPECT_TRUE(QueuedMedia(false, -1).empty());
    EXPECT_FALSE(w->BtnDrucken->isEnabled());
}

TEST_F(QueueAndInlayTest, InlaysPrintWithTheirAreasAndMarks)
{
    start();
    const struct
    {
        // An area C of 14 mm brings a second fold; with 0 there is no area C, and both its page in
        // the window and its fold triangle must be missing.
        int breiteC;
        bool secondFold;
    } cases[] = { { 1400, true }, { 0, false } };
    for (const auto &c : cases) {
        const int layout = InlayLayout(QStringLiteral("Einleger %1").arg(c.breiteC), c.breiteC);
        // The window shows the layouts made meanwhile when it opens again.
        form->ShowViewNumber(ViewMedienVerw, -1);
        TFrmDrucken *w = Open(1, -1, layout);
        // 2 columns x 3 rows.
        ASSERT_EQ(w->InlaysPerPage, 6);
        EXPECT_EQ(w->PCEinleger->isTabVisible(2), c.secondFold);
        PrintDesigns()[pdInlayA].Flags[TPrintDesign::ShowNumber] = true;
        // The first number depends on the case, 24 for a width of 1400 and 10 for 0, so the runs
        // 24 to 30 and 10 to 16 do not collide in the same database.
        const std::vector<TMediumInfo *> tapes = Cassettes(7, 10 + c.breiteC / 100);
        QueueMediaForLayout(true, layout, Numbers(tapes));
        w->ShowInlayQueueCount();
        EXPECT_EQ(
            w->TxtAnzahl->text(), QStringLiteral("7 Einleger für dieses Layout zum Drucken vorgemerkt."));
        const QString pdf = PdfTarget(QStringLiteral("inlays-%1").arg(c.breiteC));
        DialogAnswers answers;
        // Seven inlays fill one sheet of 6 and put 1 on a second, so the question about the 5
        // unused places comes first and the one about the finished print second.
        answers.Answer(mrYes).Answer(mrYes);
        w->BtnDrucken->click();
        ASSERT_EQ(answers.Asked().size(), 2u);
        EXPECT_EQ(answers.Asked()[0].title, QStringLiteral("Einleger drucken ..."));
        EXPECT_EQ(answers.Asked()[0].text,
            QStringLiteral("Auf dem letzten Blatt wird nur 1 Einleger\nbedruckt, 5 bleiben ungenutzt.\n\n"
                           "Soll das letzte Blatt trotzdem ausgedruckt werden?"));
        EXPECT_TRUE(
            answers.Asked()[1].text.startsWith(QStringLiteral("Es wurden 7 Einleger an den Drucker")));
        EXPECT_EQ(testsupport::pdfPageCount(pdf), 2);
        const auto words = testsupport::pdfWords(pdf);
        const auto places = InlayPlaces(InlayFormat);
        for (size_t i = 0; i < tapes.size(); ++i) {
            const testsupport::PdfWord *word = testsupport::findWord(words, MediumNumberText(tapes[i]));
            ASSERT_NE(word, nullptr);
            // The seventh inlay, i = 6, is on page 2 and starts again at place 6 % 6 = 0.
            EXPECT_EQ(word->page, i < 6 ? 1 : 2);
            EXPECT_TRUE(places[i % 6].A.contains(Box(*word).center().toPoint())) << i;
        }
        // Cut marks above the sheet's first column edge, fold triangles at
        // A's fold and, with area C, at B's.
        const int dpi = 150;
        const QImage page = testsupport::pdfPageImage(pdf, 1, dpi);
        // The first inlay's corner in millimetres, here 15 and 10.
        const double x0 = InlayFormat.RandLinks / 100.0, y0 = InlayFormat.RandOben / 100.0;
        // The triangles are 4 mm wide at their base, 7 mm above the sheet;
        // the points lie 1 mm beside the folds, away from any cut mark.
        EXPECT_TRUE(RedNear(page, x0, y0 - 3.5, dpi));
        // A's fold lies at 15 + 62 = 77 mm, so the point is at 78 mm across and 4 mm down. B's
        // fold is 16 mm further, with its point at 94 mm.
        EXPECT_TRUE(RedNear(page, x0 + 62 + 1, y0 - 6, dpi));
        EXPECT_EQ(RedNear(page, x0 + 62 + 16 + 1, y0 - 6, dpi), c.secondFold);
        // 45 mm across, in the middle of area A, nothing red may show. This rules out a red band
        // along the top that would satisfy the checks above.
        EXPECT_FALSE(RedNear(page, x0 + 30, y0 - 6, dpi));
        EXPECT_TRUE(QueuedMedia(true, layout).empty());
    }
}

// A landscape list printed before must not turn the page of inlays, which
// are laid out upright.
TEST_F(QueueAndInlayTest, InlayPagesPrintUprightAfterALandscapeList)
{
    start();
    const int layout = InlayLayout(QStringLiteral("Einleger hoch"), 0);
    form->ShowViewNumber(ViewMedienVerw, -1);
    TFrmDrucken *w = Open(1, -1, layout);
    ASSERT_EQ(w->InlaysPerPage, 6);
    // Six inlays fill the sheet exactly, so there is no question about a partly filled one. The
    // helper scripts a single answer and relies on that.
    QueueMediaForLayout(true, layout, Numbers(Cassettes(6, 20)));
    w->ShowInlayQueueCount();
    const QString pdf = PdfTarget(QStringLiteral("inlays-upright"));
    PrintsUprightAfterALandscapeList(w, pdf);
}

TEST_F(QueueAndInlayTest, ATwoColourPrinterGetsNoBackground)
{
    start();
    const int layout = LabelLayout(QStringLiteral("Rücken"), 0, 10, 1);
    TFrmDrucken *w = Open(0, layout);
    TPrintDesign &back = PrintDesigns()[pdBackLabel];
    // Both ends of the blend are the same maroon, so the colour does not depend on where in the
    // label it is measured.
    back.Background = TColorBlendInfo { clMaroon, 255, clMaroon, 255, bfColor1, true };
    // Ten labels fill the sheet, so the only question is the one at the end.
    QueueMediaForLayout(false, layout, Numbers(Cassettes(10)));
    w->ShowLabelQueueCount();
    // From 0.01 mm to mm. The label is 20 mm high, so the point 5 mm below its centre still has 5
    // mm to the lower edge.
    const QPoint inside = LabelPlaces(BackLabelFormat)[0].Rect.center() / 100;
    for (bool colour : { true, false }) {
        TFrmDrucken::SetColourCheck([colour] { return colour; });
        const QString pdf = PdfTarget(QStringLiteral("colour-%1").arg(colour));
        DialogAnswers answers;
        // No keeps the labels queued; the second pass prints the same ones.
        answers.Answer(mrNo);
        w->BtnDrucken->click();
        const QImage page = testsupport::pdfPageImage(pdf, 1, 100);
        // Without a page the message tells how many questions were asked and what the last one
        // said, which shows where the run stopped.
        ASSERT_FALSE(page.isNull()) << answers.Asked().size() << " " << answers.Last().text.toStdString();
        EXPECT_EQ(RedNear(page, inside.x() + 20, inside.y() + 5, 100, 0), colour);
    }
    // A PDF is in colour.
    TFrmDrucken::SetColourCheck({});
    EXPECT_TRUE(PrinterPrintsColour(ZorPrinter()));
}

TEST_F(QueueAndInlayTest, TheShellsPrintCommandsActOnTheWindowShown)
{
    start();
    const int layout = LabelLayout(QStringLiteral("Rücken"), 0, 10, 1);
    TFrmDrucken *w = Open(0, layout);
    int setups = 0;
    // Counts the calls and returns 0, the value of QDialog::Rejected, so the printer stays as it
    // was.
    TZorPrinterSetup::SetRunner([&setups](QPrintDialog &) {
        ++setups;
        return 0;
    });
    // This machine has no printer: the window says so before and after.
    DialogAnswers answers;
    answers.Answer(mrOk).Answer(mrOk);
    // The command belongs to the main window and is found by its object name; it has to reach the
    // print window that is showing.
    form->findChild<QAction *>(QStringLiteral("MIDruEinrichten"))->trigger();
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(answers.Last().name, QStringLiteral("MsgPrinterError"));
    QueueMediaForLayout(false, layout, Numbers(Cassettes(10)));
    w->ShowLabelQueueCount();
    // From here the output goes to a file, so the run no longer depends on a printer being there.
    const QString pdf = PdfTarget(QStringLiteral("started"));
    // One answer is enough, since ten labels fill the sheet.
    answers.Answer(mrNo);
    form->findChild<QAction *>(QStringLiteral("AcDruStarten"))->trigger();
    EXPECT_EQ(testsupport::pdfPageCount(pdf), 1);
    EXPECT_EQ(answers.Last().name, QStringLiteral("DlgDruckOK"));
}

TEST_F(QueueAndInlayTest, SettingsAndDesignsComeBackWithTheDatabase)
{
    start();
    const int layout = LabelLayout(QStringLiteral("Rücken"), 0, 10, 1);
    TFrmDrucken *w = Open(1);
    // The tab is changed after opening, so what has to come back is the tab shown last and not the
    // one the window was opened on.
    w->ShowTab(0);
    Choose(w->CBEtikettName, layout);
    w->CBTeilNutzen->setChecked(true);
    w->Entwurf[pdBackLabel]->setChecked(true);
    w->Zeilen[pdBackLabel]->setValue(7);
    // The two boxes stand for the flags ShowNumber and CutLines, which are checked after the
    // restart.
    w->CBRKassNr->click();
    w->CBRRahmen->click();
    form->CloseDatabase(false);
    form.reset();
    // The designs are globals and survive the main window. Without this reset the checks below
    // would pass on values left in memory, even if nothing had been stored.
    for (auto &design : PrintDesigns())
        design = DefaultPrintDesign(pdBackLabel);
    start();
    // The old window went with the form, so w must be fetched again. Tab -1 names none, and
    // without a layout number Choose() does nothing, so tab and layout must come from what was
    // stored.
    w = Open(-1);
    EXPECT_EQ(w->ActiveTab(), 0);
    EXPECT_EQ(w->CBEtikettName->currentText(), QStringLiteral("Rücken"));
    EXPECT_TRUE(w->CBTeilNutzen->isChecked());
    EXPECT_TRUE(w->Entwurf[pdBackLabel]->isChecked());
    EXPECT_EQ(w->Zeilen[pdBackLabel]->value(), 7);
    EXPECT_TRUE(PrintDesigns()[pdBackLabel].Flags[TPrintDesign::ShowNumber]);
    EXPECT_TRUE(PrintDesigns()[pdBackLabel].Flags[TPrintDesign::CutLines]);
    EXPECT_TRUE(w->CBRKassNr->isChecked());
}

} // namespace
