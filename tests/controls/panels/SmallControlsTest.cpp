/*
 * Checks five small panel controls: a format label, an info label, a separator, a splitter and a
 * text box. Each test builds its own control, sets it up through its setters and reads the result
 * back from getters, geometry or a painted image, so no state passes between tests. Sizes that
 * depend on text are computed from QFontMetrics of the control's own font, so they do not rely on
 * a particular font.
 */
#include "DrawColors.h"
#include "RenderSupport.h"
#include "TFormatLabel.h"
#include "TInfoLabel.h"
#include "TMySplitter.h"
#include "TSeparator.h"
#include "TTextBox.h"

#include "InputEvents.h"

#include <QFontMetrics>
#include <QLabel>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

TEST(FormatLabel, FillsTheFormatOrShowsTheConversionError)
{
    struct Case
    {
        const char *format;
        QVariantList values;
        QString caption;
    };
    // Numbers come out with a decimal comma and a thousands point, 12345.0 as 12.345,00. An index
    // picks the value, so %1:s-%0:s swaps a and b; a precision on %d pads with zeros, 7 becoming
    // 007. A value of the wrong kind, a missing value or an unknown conversion puts an error text
    // in the caption that quotes the format.
    const Case cases[] = {
        { "%d Aufnahmen auf %s", { 12, QStringLiteral("Kass. 7") }, "12 Aufnahmen auf Kass. 7" },
        { "%d Aufnahmen", { QStringLiteral("zwölf") },
            "Format '%d Aufnahmen' ungültig oder nicht kompatibel mit Argument" },
        { "%s und %s", { QStringLiteral("eins") }, "Kein Argument für Format '%s und %s'" },
        { "%.2f min", { 7.5 }, "7,50 min" },
        { "%n Sekunden", { 12345.0 }, "12.345,00 Sekunden" },
        { "%1:s-%0:s %%", { QStringLiteral("a"), QStringLiteral("b") }, "b-a %" },
        { "[%-5s|%5d|%.3d|%x]", { QStringLiteral("ab"), 42, 7, 255 }, "[ab   |   42|007|FF]" },
        { "%q", { 1 }, "Format '%q' ungültig oder nicht kompatibel mit Argument" },
    };
    for (const Case &c : cases) {
        TFormatLabel label;
        label.SetFormat(QString::fromUtf8(c.format));
        EXPECT_EQ(label.text(), QString::fromUtf8(c.format));
        label.SetValues(c.values);
        EXPECT_EQ(label.text(), c.caption) << c.format;
    }
}

TEST(InfoLabel, LongPathGetsAnEllipsisInItsMiddleOtherTextsAtTheEnd)
{
    TInfoLabel label;
    label.resize(200, 20);
    const QString path
        = QStringLiteral("/home/anna/Videos/Sammlung/Urlaub/2019/Sommer/Italien/Kassette-17.tx2db");
    label.SetCaption(path);
    const int width = 200 - 2 * label.Indent();
    const QString shown = label.DisplayText(width);
    EXPECT_TRUE(shown.startsWith(QLatin1String("/home"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QLatin1String("/Kassette-17.tx2db"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QLatin1String("..."))) << shown.toStdString();
    EXPECT_LE(QFontMetrics(label.font()).horizontalAdvance(shown), width);

    const QString plain
        = QStringLiteral("Eine lange Beschreibung ohne jeden Pfad, die nicht in das Feld passt");
    label.SetCaption(plain);
    const QString cut = label.DisplayText(width);
    // A plain text ends in the single character U+2026, whereas the shortened path above holds
    // three separate dots.
    EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
    EXPECT_TRUE(cut.startsWith(QLatin1String("Eine lange")));

    // A drive letter with a root or a leading double backslash makes a path; a backslash inside a
    // relative name is not enough.
    EXPECT_TRUE(IsPathCaption(QStringLiteral("C:\\Daten\\Film.avi")));
    EXPECT_TRUE(IsPathCaption(QStringLiteral("\\\\server\\share")));
    EXPECT_FALSE(IsPathCaption(QStringLiteral("Daten\\Film.avi")));
    EXPECT_FALSE(IsPathCaption(QStringLiteral("Film.avi")));
    Render(label, QStringLiteral("infolabel"));
}

TEST(InfoLabel, CaptionFitSizesForOneLineAndReportsTheChange)
{
    TInfoLabel label;
    label.resize(200, 10);
    const int oneLine = QFontMetrics(label.font()).height() + 2;
    // The return value is the change in height, not the new height: going from 10 to one line
    // gives oneLine - 10, and a repeat gives 0.
    EXPECT_EQ(label.SetCaptionFit(QString()), oneLine - 10);
    EXPECT_EQ(label.height(), oneLine);
    EXPECT_EQ(label.SetCaptionFit(QString()), 0);
    EXPECT_EQ(label.SetCaptionFit(QStringLiteral("kurz")), 0);
    const int grown = label.SetCaptionFit(QStringLiteral(
        "Ein langer Hinweis, der umbricht, weil er viel breiter ist als die zweihundert Pixel des Felds"));
    // The label already has one line's height, so wrapping must add at least one more line.
    EXPECT_GE(grown, QFontMetrics(label.font()).height());
    EXPECT_EQ(label.text().left(4), QStringLiteral("Ein "));
}

TEST(Separator, EmptyCaptionLeavesAFourPixelGapAtTheAlignment)
{
    struct Case
    {
        TAlignment alignment;
        int gapLeft;
    };
    // The gap is centred on a point 10 pixels from the left, in the middle or 10 pixels from the
    // right of the 120 pixel wide control; half its 4 pixels give the - 2. Centred, it covers 58
    // to 61, and the line must resume at 62.
    const Case cases[] = {
        { TAlignment::taLeftJustify, 10 - 2 },
        { TAlignment::taCenter, 60 - 2 },
        { TAlignment::taRightJustify, 120 - 10 - 2 },
    };
    for (const Case &c : cases) {
        TSeparator separator;
        separator.SetAlignment(c.alignment);
        const QRect gap = separator.TextRect();
        EXPECT_EQ(gap.left(), c.gapLeft);
        EXPECT_EQ(gap.width(), 4);
        // All three alignments use the same image name, so a saved PNG shows the last one.
        const QImage image = Render(separator, QStringLiteral("separator-empty"));
        const QRgb shadow = ToQColor(clBtnShadow, separator.palette()).rgb();
        const int y = separator.LineY();
        EXPECT_EQ(image.pixel(0, y), shadow);
        EXPECT_EQ(image.pixel(gap.left() - 1, y), shadow);
        EXPECT_NE(image.pixel(gap.left(), y), shadow);
        EXPECT_NE(image.pixel(gap.right(), y), shadow);
        EXPECT_EQ(image.pixel(gap.right() + 1, y), shadow);
        EXPECT_EQ(image.pixel(119, y), shadow);
    }
}

TEST(Separator, CaptionSitsInTheGapOfTheLine)
{
    TSeparator separator;
    separator.resize(240, 20);
    separator.SetCaption(QStringLiteral("Länge und Kapazität"));
    const QRect gap = separator.TextRect();
    EXPECT_EQ(gap.width(), QFontMetrics(separator.font()).horizontalAdvance(separator.Caption()) + 4);
    Render(separator, QStringLiteral("separator"));
}

TEST(MySplitter, DoubleClickRestoresTheDefaultSizeOnRelease)
{
    TMySplitter splitter(Qt::Horizontal);
    auto *left = new QLabel(QStringLiteral("links"));
    auto *right = new QLabel(QStringLiteral("rechts"));
    splitter.addWidget(left);
    splitter.addWidget(right);
    splitter.resize(800, 300);
    splitter.setSizes({ 150, 650 });
    splitter.show();
    splitter.SetDefaultSize(266);
    int doubleClicks = 0;
    splitter.OnDblClick = [&](QObject *) { ++doubleClicks; };

    QSplitterHandle *handle = splitter.handle(1);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(1, 5), QPointF(handle->mapToGlobal(QPoint(1, 5))),
        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &dbl);
    EXPECT_EQ(doubleClicks, 1);
    const int before = left->width(); // nothing until the release
    EXPECT_EQ(splitter.sizes().at(0), before);
    // The double click only leaves a restore pending; this release applies the default size.
    inputevents::mouseRelease(handle, QPoint(1, 5));
    EXPECT_EQ(splitter.sizes().at(0), 266);
    EXPECT_EQ(left->width(), 266);

    // The release above used up the pending restore, so a further release must leave the new sizes
    // alone.
    splitter.setSizes({ 100, 700 });
    inputevents::mouseRelease(handle, QPoint(1, 5)); // no restore pending
    EXPECT_EQ(splitter.sizes().at(0), 100);
}

TEST(TextBox, WrapsTheTextAndScrollsWhenItIsTaller)
{
    TTextBox box;
    box.resize(185, 41);
    // isVisible() is true only when the parents are shown too, so the scroll bar checks need the
    // box shown.
    box.show();
    box.SetText(QStringLiteral("kurz"));
    EXPECT_EQ(box.Label()->height(), QFontMetrics(box.Label()->font()).height());
    EXPECT_FALSE(box.verticalScrollBar()->isVisible());
    QString longText;
    for (int i = 0; i < 30; ++i)
        longText += QStringLiteral("Zeile %1 eines langen Textes. ").arg(i);
    box.SetText(longText);
    QApplication::processEvents();
    EXPECT_GT(box.Label()->height(), 41);
    EXPECT_LE(box.Label()->width(), 185 - 4);
    EXPECT_TRUE(box.verticalScrollBar()->isVisible());
    EXPECT_EQ(box.Text(), longText);

    // Clears the long text first, so that the text read back can only come from SetCaption.
    box.SetText(QString());
    box.SetCaption(QStringLiteral("Eigene Beschriftung"));
    EXPECT_EQ(box.Text(), QStringLiteral("Eigene Beschriftung"));
    Render(box, QStringLiteral("textbox"));
}

} // namespace
