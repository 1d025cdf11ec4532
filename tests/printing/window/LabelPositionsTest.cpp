// The recordings' running numbers and lengths on printed labels and inlays:
// "1.", "2.", ... and the length whole, each right-aligned in its column.
#include "PrintWindowFixture.h"

#include "LabelDrawing.h"
#include "LabelGeometry.h"
#include "MediaModel.h"

#include <QTest>

#include <functional>

namespace {

class LabelPositionsTest : public PrintWindowFixture
{
protected:
    // The line of a label: the position 5 mm wide, then the title 30 mm,
    // then the length 15 mm; nothing else.
    static void PositionTitleLength(TPrintDesign &design)
    {
        for (TLayoutLineItem &item : design.ItemsByKind) {
            item.Checked = item.Kind == 0 || item.Kind == 1 || item.Kind == 5;
            item.Position = item.Kind == 1 ? 2 : item.Kind == 0 ? 4 : item.Kind == 5 ? 6 : 20 + item.Kind;
            item.Width = item.Kind == 1 ? 500 : item.Kind == 0 ? 3000 : item.Kind == 5 ? 1500 : 0;
        }
        design.Flags[TPrintDesign::ShowNumber] = false;
        design.Flags[TPrintDesign::ShowTitle] = false;
        design.Flags[TPrintDesign::VariableWidths] = false;
        design.Flags[TPrintDesign::Blocked] = false;
    }

    // A cassette with three recordings of lengths that need their column.
    TMediumInfo *Tape(int number)
    {
        TMediumInfo *m = Cassette(number);
        Recording(m, QStringLiteral("Alpha"), 0, 3 * 3600 + 25 * 60 + 45);
        Recording(m, QStringLiteral("Beta"), 4 * 3600, 18 * 60 + 5);
        Recording(m, QStringLiteral("Gamma"), 5 * 3600, 2 * 3600 + 7);
        return m;
    }

    // The running numbers and the lengths of the tape, found on the page
    // inside the area, the numbers one under the other, each ending at its
    // column's right edge: 1 mm content inset, 1 mm before the first
    // column, 5 mm position, 1 mm, 30 mm title, 1 mm, 15 mm length.
    static void ExpectPositionsAndLengths(
        const std::vector<testsupport::PdfWord> &words, const TMediumInfo *tape, const QRect &area)
    {
        const int positionEnd = area.left() + 100 + 100 + 500;
        const int lengthEnd = positionEnd + 100 + 3000 + 100 + 1500;
        double lastTop = -1;
        int running = 0;
        for (const TAufnInfo *r : RecordingsOf(tape)) {
            ++running;
            const QString number = QStringLiteral("%1.").arg(running);
            const QString length = RecordingItemText(5, r);
            SCOPED_TRACE(number.toStdString() + " " + length.toStdString());
            const testsupport::PdfWord *numberWord = nullptr;
            const testsupport::PdfWord *lengthWord = nullptr;
            for (const auto &word : words) {
                if (!area.contains(Box(word).center().toPoint()))
                    continue;
                if (word.text == number)
                    numberWord = &word;
                if (word.text == length)
                    lengthWord = &word;
            }
            ASSERT_NE(numberWord, nullptr);
            ASSERT_NE(lengthWord, nullptr);
            EXPECT_NEAR(Box(*numberWord).right(), positionEnd, 40);
            EXPECT_NEAR(Box(*lengthWord).right(), lengthEnd, 40);
            EXPECT_NEAR(Box(*lengthWord).center().y(), Box(*numberWord).center().y(), 50);
            EXPECT_GT(Box(*numberWord).top(), lastTop);
            lastTop = Box(*numberWord).top();
        }
        for (const auto &word : words) {
            const bool inside = area.contains(Box(word).center().toPoint());
            EXPECT_FALSE(inside && word.text.contains(QChar(0x2026))) << word.text.toStdString();
        }
    }
    // Two tapes queued for the layout and printed with "Drucken" onto one
    // page: each tape's lines in the area of its place.
    void PrintsTwoTapes(TFrmDrucken *w, bool inlays, int layout, const std::function<QRect(size_t)> &area)
    {
        const std::vector<TMediumInfo *> tapes = { Tape(1), Tape(2) };
        QueueMediaForLayout(inlays, layout, Numbers(tapes));
        if (inlays)
            w->ShowInlayQueueCount();
        else
            w->ShowLabelQueueCount();
        const QString pdf = PdfTarget(inlays ? QStringLiteral("inlays") : QStringLiteral("labels"));
        DialogAnswers answers;
        answers.Answer(mrYes).Answer(mrNo);
        QTest::mouseClick(w->BtnDrucken, Qt::LeftButton);
        ASSERT_EQ(testsupport::pdfPageCount(pdf), 1);
        const auto words = testsupport::pdfWords(pdf);
        for (size_t i = 0; i < tapes.size(); ++i) {
            SCOPED_TRACE(i);
            ExpectPositionsAndLengths(words, tapes[i], area(i));
        }
    }
};

TEST_F(LabelPositionsTest, ATopLabelSheetPrintsTheRunningNumbersAndWholeLengths)
{
    start();
    const int layout = LabelLayout(QStringLiteral("Oben 2x3"), 1, 10, 3);
    TFrmDrucken *w = Open(TFrmDrucken::TabEtiketten, layout);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->LabelsPerSheet, 6);
    PositionTitleLength(PrintDesigns()[pdTopLabel]);
    const auto places = LabelPlaces(TopLabelFormat);
    PrintsTwoTapes(w, false, layout, [&](size_t i) { return places[i].Rect; });
}

TEST_F(LabelPositionsTest, AnInlayPagePrintsTheRunningNumbersAndWholeLengths)
{
    start();
    int layout = InlayLayout(QStringLiteral("Einleger aufrecht"), 0);
    // The front read upright, so that its words come out whole.
    LoadInlayLayout(layout);
    InlayFormat.TextDrehungA = 0;
    SaveInlayLayout(false);
    form->ShowViewNumber(ViewMedienVerw, -1);
    TFrmDrucken *w = Open(TFrmDrucken::TabEinleger, -1, layout);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->InlaysPerPage, 6);
    PositionTitleLength(PrintDesigns()[pdInlayA]);
    const auto places = InlayPlaces(InlayFormat);
    PrintsTwoTapes(w, true, layout, [&](size_t i) { return places[i].A; });
}

} // namespace
