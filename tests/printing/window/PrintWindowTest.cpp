/*
 * Drives the print window inside the real main window and checks what a user meets there: tabs,
 * page sizes, focus, dialogs and the printed labels. A test calls start(), makes its layouts and
 * cassettes, gets the window from Open() and then clicks its widgets. Printed output is read back
 * from a PDF file and compared with the places computed from the label formats. Those formats and
 * the print designs are shared globals, so they must be set before printing. Scripted answers must
 * likewise be in place before a click that asks a question.
 */
#include "PrintWindowFixture.h"

#include "LabelGeometry.h"
#include "MediaModel.h"
#include "TExtDialog.h"
#include "TExtDlgForm.h"
#include "TQDLKassVonBis.h"
#include "TZorPrinterSetup.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

namespace {

using PrintWindowTest = PrintWindowFixture;

TEST_F(PrintWindowTest, TheFrameShowsTheLabelAndInlayTabsAndTakesListTabsLater)
{
    start();
    TFrmDrucken *w = Open(0);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Register->count(), 2);
    EXPECT_EQ(w->Register->tabText(0), QStringLiteral("Etiketten"));
    EXPECT_EQ(w->Register->tabText(1), QStringLiteral("Einleger"));
    // The list tabs' commands stay off until their library brings them.
    EXPECT_TRUE(form->findChild<QAction *>(QStringLiteral("AcDruEtiketten"))->isEnabled());
    EXPECT_FALSE(form->findChild<QAction *>(QStringLiteral("AcDruInhalt"))->isEnabled());
    // The range control moves with the tab, its range kept.
    std::vector<TMediumInfo *> tapes = Cassettes(3);
    // Both tabs share the one KassVonBis1, so its ancestor tells which tab holds it at the moment.
    // The range starts at the second cassette, so a range that fell back to the first one would be
    // noticed.
    w->KassVonBis1->SetRangeFrom(tapes[1]);
    EXPECT_TRUE(w->TSEtiketten->isAncestorOf(w->KassVonBis1));
    w->ShowTab(TFrmDrucken::TabEinleger);
    EXPECT_TRUE(w->TSEinleger->isAncestorOf(w->KassVonBis1));
    EXPECT_EQ(w->KassVonBis1->FromMedium, tapes[1]);
    w->ShowTab(TFrmDrucken::TabEtiketten);
    EXPECT_TRUE(w->TSEtiketten->isAncestorOf(w->KassVonBis1));
    // A page added later takes the place of its number.
    int activated = 0;
    // The callback counts into a local by reference. A count of 1 further down means that adding
    // and showing the page ran it once in total.
    auto *page = new QWidget;
    w->AddTabPage({ TFrmDrucken::TabMListen, QStringLiteral("Mehrzeilige Listen"), 41, page,
        [&activated] { ++activated; }, {}, {} });
    ASSERT_EQ(w->Register->count(), 3);
    EXPECT_EQ(w->Register->tabText(2), QStringLiteral("Mehrzeilige Listen"));
    // ShowTab and ActiveTab work with the page's own number, tabText with the position in the row.
    // The two are separate: in the focus test below TabInhalt takes position 2 as well.
    w->ShowTab(TFrmDrucken::TabMListen);
    EXPECT_EQ(w->ActiveTab(), TFrmDrucken::TabMListen);
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(w->NBZusatz->currentIndex(), 1);
}

// In a main window on a screen of 1024 x 768 every label and inlay page fits
// without scrolling, and the status bar keeps the page format readable
// beside a long printer name.
TEST_F(PrintWindowTest, ThePagesFitAScreenOf1024By768)
{
    start();
    // A layout with both spine and top labels, and an inlay with an area C of 14 mm, which is what
    // makes the third inlay page visible.
    const int labels = LabelLayout(QStringLiteral("Kombi"), 2, 5, 3);
    const int inlays = InlayLayout(QStringLiteral("Video8"), 1400);
    // 740 of the 768 pixels, which leaves 28 for the frame around the window.
    form->resize(1024, 740);
    form->show();
    TFrmDrucken *w = Open(0, labels, inlays);
    ASSERT_NE(w, nullptr);
    auto *scroll = w->findChild<QScrollArea *>(QStringLiteral("SCMain"));
    ASSERT_NE(scroll, nullptr);
    const struct
    {
        int tab;
        QTabWidget *pages;
    } tabs[] = { { TFrmDrucken::TabEtiketten, w->PCEtiketten }, { TFrmDrucken::TabEinleger, w->PCEinleger } };
    for (const auto &t : tabs) {
        w->ShowTab(t.tab);
        for (int page = 0; page < t.pages->count(); ++page) {
            t.pages->setCurrentIndex(page);
            // Layout changes and scroll bars settle through posted events. Without this the sizes
            // read next could still belong to the page before.
            QApplication::processEvents();
            EXPECT_LE(scroll->widget()->minimumSizeHint().height(), scroll->viewport()->height())
                << t.tab << "/" << page;
            EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << t.tab << "/" << page;
        }
    }
    w->SBStatus[5]->setText(
        QStringLiteral("Buero_PDF an /home/benutzer/Dokumente/Ausdrucke/Tramvex.pdf") + QString(40, u'x'));
    w->SBStatus[7]->setText(QStringLiteral("Querformat"));
    QApplication::processEvents();
    // The word counts as readable when the label's inner width is at least the width of the text
    // in its font, so nothing is cut off.
    EXPECT_GE(w->SBStatus[7]->contentsRect().width(),
        w->SBStatus[7]->fontMetrics().horizontalAdvance(QStringLiteral("Querformat")));
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
}

// "Druck beendet!" as the user sees it: "n" and Alt+N answer "Nein", "j"
// answers "Ja", wherever the focus is.
TEST_F(PrintWindowTest, PrintFinishedAnswersToTheUnderlinedLetters)
{
    start();
    TFrmDrucken *w = Open(TFrmDrucken::TabEtiketten);
    ASSERT_NE(w, nullptr);
    struct Case
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        int result;
    } cases[] = { { Qt::Key_N, Qt::NoModifier, mrNo }, { Qt::Key_N, Qt::AltModifier, mrNo },
        { Qt::Key_J, Qt::NoModifier, mrYes } };
    for (const Case &c : cases) {
        // Builds the closing message without a print run. Each case needs a fresh window, because
        // the key before has closed the last one.
        auto window = w->DlgDruckOK->CreateWindow(w->DlgDruckOK->PreparedText());
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Druck beendet!"));
        // open() returns at once, where exec() would block before the key could be sent.
        window->open();
        // QApplication::focusWidget() belongs to the active window, so the message has to be
        // active before the key goes to it.
        QApplication::setActiveWindow(window.get());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(c.key), c.modifiers);
        // Waits up to two seconds, since the window may close only after further events have run.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 2000));
        EXPECT_EQ(window->result(), c.result);
    }
}

// A tab row takes no focus by Tab alone; clicked, it keeps the focus in the
// print window, so the keys typed next stay there and never reach the main
// window's quick search, whose typing would show the title list instead.
TEST_F(PrintWindowTest, AClickOnATabLeavesTheFocusInThePrintWindow)
{
    start();
    form->show();
    QApplication::setActiveWindow(form.get());
    TFrmDrucken *w = Open(TFrmDrucken::TabEtiketten);
    ASSERT_NE(w, nullptr);
    auto *page = new QWidget;
    auto *field = new QLineEdit(page);
    // A third tab with an input field on it, so that an added page is tested along with the two
    // built-in ones.
    w->AddTabPage({ TFrmDrucken::TabInhalt, QStringLiteral("Inhaltsverzeichnis"), 183, page, {}, {}, {} });
    const struct
    {
        QTabWidget *tabs;
        // The order counts: the first click brings up the inlay tab, on which PCEinleger lies, and
        // the click on Register 0 brings back the label tab before the clicks on PCEtiketten.
        int index;
    } clicks[] = { { w->Register, 1 }, { w->PCEinleger, 1 }, { w->Register, 2 }, { w->Register, 0 },
        { w->PCEtiketten, 1 }, { w->PCEtiketten, 0 } };
    for (const auto &c : clicks) {
        SCOPED_TRACE(c.tabs->tabText(c.index).toStdString());
        form->EdtSchnellSuche->clear();
        // Each pass begins with the focus in the quick search, so a click that failed to move it
        // would let "ab" arrive there.
        form->EdtSchnellSuche->setFocus();
        ASSERT_TRUE(form->EdtSchnellSuche->hasFocus());
        QTabBar *bar = c.tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(c.index).center());
        EXPECT_EQ(c.tabs->currentIndex(), c.index);
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // The focus may rest on the clicked tab row or on something in the page it opened, but
        // nowhere else.
        EXPECT_TRUE(focus == bar || c.tabs->currentWidget()->isAncestorOf(focus))
            << focus->metaObject()->className() << " " << focus->objectName().toStdString();
        QTest::keyClicks(focus, QStringLiteral("ab"));
        EXPECT_EQ(form->EdtSchnellSuche->text(), QString());
        EXPECT_EQ(form->ShownViewForm, w);
    }
    // The field on the added page is still empty, so the click on its tab did not put the focus
    // into it.
    EXPECT_EQ(field->text(), QString());
}

TEST_F(PrintWindowTest, TheKindBoxesKeepOneKindChosen)
{
    start();
    TFrmDrucken *w = Open(0);
    // With the three others clicked off, CBKassetten is the last kind left. It stays checked but
    // is disabled, so it cannot be cleared; choosing CBDVD again frees it.
    for (QCheckBox *box : { w->CBIntern, w->CBDVD, w->CBExtern })
        box->click();
    EXPECT_FALSE(w->CBKassetten->isEnabled());
    EXPECT_TRUE(w->CBKassetten->isChecked());
    w->CBDVD->click();
    EXPECT_TRUE(w->CBKassetten->isEnabled());
}

TEST_F(PrintWindowTest, QueuedLabelsPrintAtTheirPlacesAndLeaveTheQueueOnYes)
{
    start();
    // 5 spine labels in one column against 2 x 3 = 6 top labels. A cassette takes one of each, so
    // the sheet holds the smaller number, 5.
    const int layout = LabelLayout(QStringLiteral("Test 5+6"), 2, 5, 3);
    const std::vector<TMediumInfo *> tapes = Cassettes(3);
    TFrmDrucken *w = Open(0, layout);
    ASSERT_EQ(w->LabelsPerSheet, 5);
    // The numbers must be switched on before printing, as they are the words looked up in the PDF.
    PrintDesigns()[pdBackLabel].Flags[TPrintDesign::ShowNumber] = true;
    PrintDesigns()[pdTopLabel].Flags[TPrintDesign::ShowNumber] = true;
    QueueMediaForLayout(false, layout, Numbers(tapes));
    // The queue was filled behind the window's back, so the window has to be told to refresh its
    // texts and the print button. 3 labels on sheets of 5 give 3 / 5 = 0,6.
    w->ShowLabelQueueCount();
    EXPECT_EQ(w->TxtAnzahl->text(), QStringLiteral("3 Etiketten für dieses Layout zum Drucken vorgemerkt."));
    EXPECT_EQ(w->TxtBlaetter->text(), QStringLiteral("Dies entspricht ca. 0,6 Blättern."));
    ASSERT_TRUE(w->BtnDrucken->isEnabled());
    const QString pdf = PdfTarget(QStringLiteral("labels"));
    DialogAnswers answers;
    // The first Yes prints the partly filled sheet, the second takes the printed labels out of the
    // queue.
    answers.Answer(mrYes).Answer(mrYes);
    w->BtnDrucken->click();
    // An ASSERT, because the lines below index into the two questions.
    ASSERT_EQ(answers.Asked().size(), 2u);
    EXPECT_EQ(answers.Asked()[0].title, QStringLiteral("Etiketten drucken ..."));
    EXPECT_EQ(answers.Asked()[0].text,
        QStringLiteral("Auf dem letzten Blatt werden nur 3 Etiketten\nbedruckt, 2 bleiben ungenutzt.\n\n"
                       "Soll das letzte Blatt trotzdem ausgedruckt werden?"));
    EXPECT_EQ(answers.Asked()[1].title, QStringLiteral("Druck beendet!"));
    EXPECT_TRUE(
        answers.Asked()[1].text.startsWith(QStringLiteral("Es wurden 3 Etiketten an den Drucker gesendet.")));
    EXPECT_EQ(testsupport::pdfPageCount(pdf), 1);
    const auto words = testsupport::pdfWords(pdf);
    // Place i belongs to cassette i in both lists, in the order of the queue. The rectangles are
    // in 0.01 mm, the unit Box() converts to.
    const auto backPlaces = LabelPlaces(BackLabelFormat);
    const auto topPlaces = LabelPlaces(TopLabelFormat);
    for (size_t i = 0; i < tapes.size(); ++i) {
        const QString number = MediumNumberText(tapes[i]);
        int onBack = 0, onTop = 0;
        for (const auto &word : words) {
            if (word.text != number)
                continue;
            const QPointF centre = Box(word).center();
            // Each hit adds 1, so the checks below fail on a number that is missing and on one
            // printed twice.
            onBack += backPlaces[i].Rect.contains(centre.toPoint());
            onTop += topPlaces[i].Rect.contains(centre.toPoint());
        }
        EXPECT_EQ(onBack, 1) << number.toStdString();
        EXPECT_EQ(onTop, 1) << number.toStdString();
    }
    EXPECT_TRUE(QueuedMedia(false, layout).empty());
    EXPECT_EQ(w->TxtAnzahl->text(), QStringLiteral("Es sind z.Z. keine Etiketten für dieses Layout"));
    EXPECT_FALSE(w->BtnDrucken->isEnabled());
    // After the run the window is back in its normal state, with its first button page and the
    // label tab usable.
    EXPECT_EQ(w->Buttons->currentIndex(), 0);
    EXPECT_TRUE(w->TSEtiketten->isEnabled());
}

TEST_F(PrintWindowTest, ThePrinterPanelNamesAQueueByItsName)
{
    start();
    // Debian's cups-pdf queue "PDF" as the default, beside another.
    PrinterScope queues({ "PDF", "Laser" }, "PDF", {}, temp.path());
    TFrmDrucken *w = Open(TFrmDrucken::TabEtiketten);
    ASSERT_NE(w, nullptr);
    // Stands in for the printer dialog, which would otherwise wait for a user. Rejected means
    // nothing was chosen there, so the panel has to show what the printer object already holds.
    TZorPrinterSetup::SetRunner([](QPrintDialog &) { return int(QDialog::Rejected); });
    QTest::mouseClick(w->BtnDrucker, Qt::LeftButton);
    EXPECT_EQ(w->SBStatus[5]->text(), "PDF");
    EXPECT_EQ(w->SBStatus[7]->text(), "Hochformat");
    // A queue set up while the program runs, then chosen.
    SetPrinterDirectory(std::make_unique<FakePrinters>(
        QStringList { "PDF", "Laser", "Buero_PDF" }, "PDF", QSet<QString> {}, temp.path()));
    // The new directory has to be in place first, as only it lists Buero_PDF. The click that
    // follows makes the panel show the new name.
    ZorPrinter().SetPrinter("Buero_PDF", QString(), QString());
    QTest::mouseClick(w->BtnDrucker, Qt::LeftButton);
    EXPECT_EQ(w->SBStatus[5]->text(), "Buero_PDF");
    // The runner is static and the fixture's TearDown does not reset it, so it would stay in force
    // for later tests.
    TZorPrinterSetup::SetRunner(nullptr);
}

} // namespace
