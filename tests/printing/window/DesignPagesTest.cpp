/*
 * Tests the label design pages of the print window, from the controls through the stored designs
 * to the drawn labels. PrintDesigns() holds one design for back labels (page 0) and one for top
 * labels (page 1); switching PCEtiketten makes CurrentDesign point to the matching one, and the
 * same line items then show its values. Controls write straight into that design, and the previews
 * draw from it. Drawing itself is checked by painting into a PDF and searching its words. As the
 * designs are global, tests compare against copies or put defaults back before reading stored
 * values.
 */
#include "PrintWindowFixture.h"

#include "Colors.h"
#include "InputEvents.h"
#include "LabelDrawing.h"
#include "MediaModel.h"
#include "TColorBlend.h"
#include "TDlgColors.h"
#include "TImgSpeedBtn.h"
#include "TIntInput.h"
#include "TMyCheckBox.h"
#include "TPreview.h"
#include "TQDLLayoutItem.h"

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

namespace {

using F = TPrintDesign;

// Adds to the window fixture a quick way to open the label pages and helpers that turn a drawing
// into a list of words.
class DesignPagesTest : public PrintWindowFixture
{
protected:
    TFrmDrucken *OpenLabels()
    {
        // start has to come first: the layout is created in what it sets up, and Open then needs
        // the layout's number.
        start();
        const int layout = LabelLayout(QStringLiteral("Kombi"), 2, 5, 3);
        return Open(0, layout);
    }

    // The words a drawing leaves on a PDF page in 0.01 mm.
    template<class Draw> std::vector<testsupport::PdfWord> Words(Draw draw)
    {
        const QString file = temp.file(QStringLiteral("drawing.pdf"));
        {
            // Painter and writer live in their own block. The painter is destroyed first, then the
            // writer, which completes the file; only then can it be read.
            QPdfWriter writer(file);
            writer.setResolution(600);
            QPainter painter(&writer);
            // An inch is 2540 hundredths of a millimetre and 600 dots here, so a drawing can use
            // 0.01 mm throughout.
            painter.scale(600 / 2540.0, 600 / 2540.0);
            draw(painter);
        }
        return testsupport::pdfWords(file);
    }

    // Compares whole words, so punctuation printed directly after a word has to be part of the
    // text, as in "Titel,".
    static int Count(const std::vector<testsupport::PdfWord> &words, const QString &text)
    {
        return int(std::count_if(words.begin(), words.end(), [&](const auto &w) { return w.text == text; }));
    }
};

TEST_F(DesignPagesTest, EachControlSetsItsPartOfTheDesignShown)
{
    TFrmDrucken *w = OpenLabels();
    struct Row
    {
        int page; // PCEtiketten page
        QAbstractButton *control;
        int flag; // -1: see check
        std::function<bool(const TPrintDesign &)> check;
    };
    // Makes a check for one flag. It reads the design passed in, so the same check serves before
    // and after the click.
    auto flag = [](int f) { return [f](const TPrintDesign &d) { return d.Flags[size_t(f)]; }; };
    // Every row needs a click that changes its value. An exclusive button that is already on would
    // stay on and fail its row, so the rows name the choice that is off at that point.
    const std::vector<Row> rows = {
        { 0, w->CBRKassNr, F::ShowNumber, flag(F::ShowNumber) },
        { 0, w->CBRKassPraefix, F::SeparatePrefix, flag(F::SeparatePrefix) },
        { 0, w->CBRKassNorm, F::ShowNorm, flag(F::ShowNorm) },
        { 0, w->CBRKassLaenge, F::ShowLength, flag(F::ShowLength) },
        { 0, w->CBRKassTitel, F::ShowTitle, flag(F::ShowTitle) },
        { 0, w->CBRKassPic, F::ShowPictogram, flag(F::ShowPictogram) },
        { 0, w->CBRRahmen, F::CutLines, flag(F::CutLines) },
        { 0, w->CBRLinieOben, F::LineTop, flag(F::LineTop) },
        { 0, w->CBRLinieUnten, F::LineBottom, flag(F::LineBottom) },
        { 0, w->RBRHorzVariabel, F::VariableWidths, flag(F::VariableWidths) },
        { 0, w->RBRVertVariabel, -1, [](const TPrintDesign &d) { return d.VariableRows; } },
        { 1, w->CBOKassNr, F::ShowNumber, flag(F::ShowNumber) },
        { 1, w->CBOKassNorm, F::ShowNorm, flag(F::ShowNorm) },
        { 1, w->CBOKassTitel, F::ShowTitle, flag(F::ShowTitle) },
        { 1, w->CBOLinieBlock, F::LineBottom, flag(F::LineBottom) },
        { 1, w->BtnOKassInfosM, F::InfosCentred, flag(F::InfosCentred) },
        { 1, w->RBOHorzBlock, F::Blocked, flag(F::Blocked) },
        { 1, w->CBFarbe, -1, [](const TPrintDesign &d) { return d.Background.Enabled; } },
    };
    for (const Row &row : rows) {
        w->PCEtiketten->setCurrentIndex(row.page);
        const TPrintDesignKind kind = row.page == 0 ? pdBackLabel : pdTopLabel;
        // Switching the page must redirect CurrentDesign to the global entry itself, since the
        // controls write through it.
        ASSERT_EQ(w->CurrentDesign, &PrintDesigns()[kind]);
        // A copy, not a reference: compared after the click, it shows whether the control also
        // touched the design of the other page.
        const TPrintDesign other = PrintDesigns()[row.page == 0 ? pdTopLabel : pdBackLabel];
        const bool before = row.check(PrintDesigns()[kind]);
        row.control->click();
        EXPECT_NE(row.check(PrintDesigns()[kind]), before) << row.control->objectName().toStdString();
        EXPECT_EQ(PrintDesigns()[row.page == 0 ? pdTopLabel : pdBackLabel], other)
            << row.control->objectName().toStdString();
    }
    // What the controls enable follows the flags.
    w->PCEtiketten->setCurrentIndex(0);
    // The loop has clicked each control once and left the number switched on. The click below
    // switches it off, and the button for its place must follow.
    EXPECT_TRUE(w->BtnRKassNrU->isEnabled());
    w->CBRKassNr->click();
    EXPECT_FALSE(w->BtnRKassNrU->isEnabled());
    // The title item can be cleared only with the title in the middle.
    w->BtnRKassTitelU->click();
    EXPECT_TRUE(PrintDesigns()[pdBackLabel].Flags[F::TitleAtU]);
    EXPECT_TRUE(w->LIItems[0]->AllwaysChecked());
    w->BtnRKassTitelM->click();
    EXPECT_FALSE(PrintDesigns()[pdBackLabel].Flags[F::TitleAtU]);
    EXPECT_FALSE(w->LIItems[0]->AllwaysChecked());
    // Switching pages shows each design's own values.
    w->PCEtiketten->setCurrentIndex(1);
    EXPECT_EQ(w->CBOKassNr->isChecked(), PrintDesigns()[pdTopLabel].Flags[F::ShowNumber]);
    // Still on from the loop's click on this page, although the other page was shown in between.
    EXPECT_TRUE(w->RBOHorzBlock->isChecked());
    EXPECT_TRUE(w->BtnOHorzVerteilungM->isEnabled());
}

TEST_F(DesignPagesTest, TheDesignViewShowsTheDemoCassetteWithTheTitlesAsked)
{
    TFrmDrucken *w = OpenLabels();
    w->PCEtiketten->setCurrentIndex(1);
    ASSERT_NE(w->DemoMedium, nullptr);
    // Turns on the design view, in which the preview shows the demo cassette. Only then does the
    // number of lines beside it apply, and the cassette holds as many recordings as that number
    // says.
    w->Entwurf[pdTopLabel]->click();
    EXPECT_TRUE(w->Zeilen[pdTopLabel]->isEnabled());
    w->Zeilen[pdTopLabel]->setValue(5);
    EXPECT_EQ(w->DemoMedium->AufnListe.Count(), 5);
    // The demo cassette is nowhere in the catalogue and cannot be queued.
    EXPECT_NE(MediumByLfdNr(-2), w->DemoMedium);
    // Would be 1 if the demo cassette were among the media of the catalogue.
    EXPECT_EQ(CountMediaInRange(FirstMedium(), LastMedium(), MediumKindSet({ MediumKindCassette })), 0);
    // A copy, so forcing the number on for this drawing changes neither the stored design nor the
    // previews compared below.
    TPrintDesign design = PrintDesigns()[pdTopLabel];
    design.Flags[F::ShowNumber] = true;
    const auto words = Words([&](QPainter &p) {
        // The outer rectangle is 100 units, that is 1 mm, larger than the label on each side.
        DrawTopLabel(p, w->DemoMedium, true, true, 0, QRect(900, 900, 8800, 5200),
            QRect(1000, 1000, 8600, 5000), design);
    });
    EXPECT_EQ(Count(words, QStringLiteral("WWW-9999")), 1);
    // Each of the five recordings contributes its title and its number once.
    EXPECT_EQ(Count(words, QStringLiteral("Titel,")), 5);
    EXPECT_EQ(Count(words, QStringLiteral("99.")), 5);
    // The preview repaints with each count: one line less, another picture.
    const QImage five = w->Previews[pdTopLabel]->grab().toImage();
    w->Zeilen[pdTopLabel]->setValue(4);
    EXPECT_EQ(w->DemoMedium->AufnListe.Count(), 4);
    EXPECT_NE(w->Previews[pdTopLabel]->grab().toImage(), five);
    // Back on the other page its own count holds.
    w->PCEtiketten->setCurrentIndex(0);
    // Both pages share the one demo cassette, so a page change has to fill it again with the count
    // of the page now shown.
    EXPECT_EQ(w->DemoMedium->AufnListe.Count(), w->Zeilen[pdBackLabel]->value());
}

TEST_F(DesignPagesTest, BackLabelsPlaceTheirInfosAtTheEndsAndSymbolsInTitles)
{
    start();
    TMediumInfo *tape = Cassette(42);
    tape->Titel = QStringLiteral("Urlaub");
    // One title holds the pair "®º" between two words, the other a single sign at its start, so
    // replacing the pair can be told apart from leaving ordinary characters alone.
    Recording(tape, QStringLiteral("Film ®º Ende"), 0, 3600, 1u << 2);
    Recording(tape, QStringLiteral("© 2024 Studio"), 3600, 600, 0);
    // Starts from the defaults and not from the global design, so earlier clicks have no
    // influence; only the four flags below are set on top.
    TPrintDesign design = DefaultPrintDesign(pdBackLabel);
    design.Flags[F::ShowNumber] = true;
    design.Flags[F::NumberAtU] = true;
    design.Flags[F::ShowTitle] = true;
    design.Flags[F::TitleAtO] = true;
    // 147 mm by 20 mm, reaching from x = 1000 to x = 15700.
    const QRect label(1000, 1000, 14700, 2000);
    const auto words = Words([&](QPainter &p) {
        DrawBackLabel(p, tape, true, true, 0, label.adjusted(-100, -100, 100, 100), label, design);
    });
    const testsupport::PdfWord *number = testsupport::findWord(words, MediumNumberText(tape));
    const testsupport::PdfWord *title = testsupport::findWord(words, QStringLiteral("Urlaub"));
    ASSERT_NE(number, nullptr);
    ASSERT_NE(title, nullptr);
    // Number at the left end (U), title at the right end (O), both across.
    EXPECT_LT(Box(*number).center().x(), 3000);
    // 13700 is 20 mm before the right end at 15700, just as 3000 is 20 mm after the left end at
    // 1000.
    EXPECT_GT(Box(*title).center().x(), 13700);
    // The option pair became a symbol; the copyright sign stayed text.
    EXPECT_EQ(Count(words, QStringLiteral("®º")), 0);
    // Looks at the start of a word only, because the PDF may join what follows to it.
    auto starting = [&](const QString &text) {
        return std::count_if(
            words.begin(), words.end(), [&](const auto &w) { return w.text.startsWith(text); });
    };
    EXPECT_EQ(starting(QStringLiteral("Ende")), 1);
    EXPECT_EQ(starting(QStringLiteral("©")), 1);
}

TEST_F(DesignPagesTest, AClickOnAColourBoxPicksTheBackgroundInTheColourDialog)
{
    TFrmDrucken *w = OpenLabels();
    w->PCEtiketten->setCurrentIndex(0);
    w->CBFarbe->click();
    ASSERT_TRUE(PrintDesigns()[pdBackLabel].Background.Enabled);
    // The same row and column are pressed in the dialog below, so this is the colour that cell has
    // to deliver.
    const TColor chosen = NamedGridColor(3, 8);
    // Cancelling comes first and expects the colour the design has now. Accepting comes second, as
    // it changes that colour.
    const struct
    {
        bool accept;
        TColor color1; // of the design afterwards
    } cases[] = { { false, PrintDesigns()[pdBackLabel].Background.Color1 }, { true, chosen } };
    for (const auto &c : cases) {
        bool asked = false;
        // Queued before the click, because the click does not return while the modal dialog is
        // open. The dialog's own event loop runs this and closes the dialog, after which the click
        // returns.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<TDlgColors *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            asked = true;
            // A background cannot be transparent: the dialog does not offer it.
            EXPECT_EQ(dialog->findChild<QStackedWidget *>(QStringLiteral("NBZusatz"))->currentIndex(), 1);
            dialog->PressCell(3, 8);
            c.accept ? dialog->accept() : dialog->reject();
        });
        inputevents::click(w->ColFarbe->ColorBox1()->Button());
        // A failed ASSERT in the timer only leaves the lambda, so this also catches a dialog that
        // was never found.
        EXPECT_TRUE(asked);
        EXPECT_EQ(PrintDesigns()[pdBackLabel].Background.Color1, c.color1) << c.accept;
        EXPECT_EQ(w->ColFarbe->Color1(), c.color1);
    }
    // The preview shows the colour picked.
    PrintDesigns()[pdBackLabel].Background.BlendFill = bfColor1;
    // The fill was set directly in the design, past the controls, so the preview has to be told.
    // With bfColor1 the background is the plain first colour, which can be counted.
    w->RefreshPreview();
    const QImage &picture = w->Previews[pdBackLabel]->Render();
    const QColor expected = ColorToQColor(chosen);
    int shown = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            shown += picture.pixelColor(x, y) == expected;
    // Only exact matches count, so blended edges are left out; more than a hundred rules out a few
    // stray pixels.
    EXPECT_GT(shown, 100);
}

// Each line of "Zeilen-Layout" is reached by Tab at its position, its box
// and its width; a width typed there is the design's and is stored with the
// layout.
TEST_F(DesignPagesTest, TabReachesEachLinesPositionAndWidthAndATypedWidthIsStored)
{
    // Does the steps of OpenLabels by hand, since the layout's number is needed again after the
    // restart, and the window must be active before Tab can move the focus.
    start();
    const int layout = LabelLayout(QStringLiteral("Kombi"), 2, 5, 3);
    form->resize(1024, 740);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    TFrmDrucken *w = Open(0, layout);
    ASSERT_NE(w, nullptr);
    QApplication::processEvents();
    // "Titel" is always on; the others, in the order of the lines.
    TQDLLayoutItem *first = w->LIItems[0];
    // The walk starts on the position of "Titel". Its box cannot be cleared and is no stop, so the
    // first Tab must land on its width.
    first->PositionInput()->NumEdit()->setFocus(Qt::TabFocusReason);
    QStringList reached;
    // With n lines there are 3n - 2 stops after the start: one in the first line and three in each
    // other. The limit of 3n therefore lets the walk leave the lines and end at the break.
    for (int press = 0; press < 3 * LayoutItemCount; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        // The box is a direct child of the line item, while an edit sits inside an input that is
        // the child. So the item is either the parent or the grandparent, and the name comes from
        // the box or from the input.
        auto *item = focus ? qobject_cast<TQDLLayoutItem *>(focus->parentWidget()) : nullptr;
        if (!item)
            item = focus && focus->parentWidget()
                ? qobject_cast<TQDLLayoutItem *>(focus->parentWidget()->parentWidget())
                : nullptr;
        if (!item)
            break;
        reached << item->Caption() + QLatin1Char(':')
                + (focus->parentWidget() == item ? QStringLiteral("Box")
                                                 : focus->parentWidget()->objectName());
    }
    QStringList expected { QStringLiteral("Titel:WidthInput") };
    // LIItems is ordered by kind, not by place on the screen, so the expected order comes from
    // sorting by y. "Titel" is left out because it was entered above with its one stop.
    std::vector<TQDLLayoutItem *> lines(w->LIItems + 1, w->LIItems + LayoutItemCount);
    std::sort(lines.begin(), lines.end(), [](auto *a, auto *b) { return a->y() < b->y(); });
    for (TQDLLayoutItem *item : lines)
        for (const char *part : { "PositionInput", "Box", "WidthInput" })
            expected << item->Caption() + QLatin1Char(':') + QLatin1String(part);
    EXPECT_EQ(reached.join(QStringLiteral(" | ")), expected.join(QStringLiteral(" | ")));

    // The width of "Position" typed: 12 mm.
    TQDLLayoutItem *position = w->LIItems[1];
    QLineEdit *width = position->WidthInput()->NumEdit();
    // Going in by Tab and not by setFocus selects the old text in a line edit, so "12" replaces
    // it.
    position->CheckBox()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(position->CheckBox(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), width);
    QTest::keyClicks(width, QStringLiteral("12"));
    // Leaving the input hands the number to the design: 12 millimetres become 1200 hundredths.
    QTest::keyClick(width, Qt::Key_Tab);
    EXPECT_EQ(PrintDesigns()[pdBackLabel].ItemsByKind[1].Width, 1200);
    // Leaving the tab stores the layout's designs.
    w->ShowTab(TFrmDrucken::TabEinleger);
    form->CloseDatabase(true);
    form.reset();
    // The designs outlive the window. Without this reset 1200 would still be in memory, and the
    // check below would pass even if nothing had been stored.
    PrintDesigns()[pdBackLabel] = DefaultPrintDesign(pdBackLabel);
    start();
    // The old pointer died with the form, so the window has to be opened anew; this also loads the
    // layout's designs.
    w = Open(0, layout);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(PrintDesigns()[pdBackLabel].ItemsByKind[1].Width, 1200);
    EXPECT_EQ(w->LIItems[1]->WidthValue(), 12);
}

TEST_F(DesignPagesTest, TheLineItemsReadInAWindowOfTheSmallScreen)
{
    TFrmDrucken *w = OpenLabels();
    form->resize(1024, 740);
    form->show();
    // Lets the layouts take up the new size, without which the positions measured below would be
    // out of date.
    QApplication::processEvents();
    // In the order of LIItems, so the same index serves for both.
    const QStringList captions { "Titel", "Position", "Timecode", "Kategorie", "Aufn.-Zeitraum",
        "Aufn.-Länge", "Bild-Info", "Ton-Info", "Generation" };
    for (int page : { 0, 1 }) {
        w->PCEtiketten->setCurrentIndex(page);
        // The same items serve both pages, and a page change can lay them out again, so the events
        // must run before measuring.
        QApplication::processEvents();
        for (int k = 0; k < LayoutItemCount; ++k) {
            TQDLLayoutItem *item = w->LIItems[k];
            ASSERT_TRUE(item->isVisible()) << k;
            EXPECT_EQ(item->Caption(), captions[k]);
            // The caption has its room between the check box and the width.
            const int room = item->WidthInput()->x() - item->CheckBox()->geometry().right() - 4;
            EXPECT_GE(room, QFontMetrics(item->font()).horizontalAdvance(captions[k])) << k << " " << page;
        }
    }
}

} // namespace
