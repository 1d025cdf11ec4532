/*
 * Tests a colour box, made of a swatch and a button, and a blend editor that sets two such boxes
 * around a list of fill shapes. A click on a box's button asks the owner's handler, and the colour
 * and alpha it returns are stored and announced only if it sets its changed flag. The blend editor
 * passes such clicks on under its own name and gathers the values of its parts in one
 * TColorBlendInfo. Pixel checks cover the drawing, and pictures are written as well when
 * TVX_PICTURE_DIR is set.
 */
#include "Colors.h"
#include "TColorBlend.h"
#include "TDataComboBox.h"
#include "TZorColorBox.h"

#include "TImgSpeedBtn.h"
#include "TMyImageList.h"
#include <QPainter>

#include <gtest/gtest.h>

namespace {

void Save(QWidget &widget, const char *name)
{
    const QByteArray dir = qgetenv("TVX_PICTURE_DIR");
    // Without the variable no picture is written. The result of save is not checked, so the
    // picture is an extra for the eye and not part of the test.
    if (!dir.isEmpty())
        widget.grab().save(QString::fromLocal8Bit(dir) + "/" + name);
}

TEST(TZorColorBox, SwatchTexts)
{
    TZorColorBox box;
    box.resize(120, 30);
    EXPECT_EQ(box.InnerColor(), clWhite);
    EXPECT_EQ(box.SwatchText(), QString());
    box.SetInnerColor(clNavy);
    box.SetInnerAlpha(128);
    // The text is the alpha as a share of 255: 128 * 100 / 255 is about 50. A fully opaque colour,
    // as at the start, shows no text.
    EXPECT_EQ(box.SwatchText(), QStringLiteral("50%"));
    box.SetInnerAlpha(0);
    EXPECT_EQ(box.SwatchText(), QStringLiteral("0%"));
    box.SetInnerColor(clNone);
    // The alpha is still 0 here, yet no percentage appears: clNone suppresses the text, and
    // clTransparent below shows its name in place of the number.
    EXPECT_EQ(box.SwatchText(), QString());
    box.SetInnerColor(clTransparent);
    EXPECT_EQ(box.SwatchText(), QStringLiteral("Transparent"));
}

TEST(TZorColorBox, ButtonAsksTheOwner)
{
    TZorColorBox box;
    box.resize(120, 30);
    int changes = 0;
    box.OnChanged = [&](QObject *) { ++changes; };
    box.Button()->Click(); // no handler: nothing
    bool answer = false;
    TColor seenColor = 0;
    int seenAlpha = 0;
    // One handler serves both rounds, because answer is captured by reference: first it refuses,
    // later it accepts. It writes its new values in both cases.
    box.OnBtnClick = [&](QObject *sender, TColor &color, quint8 &alpha, bool &changed) {
        EXPECT_EQ(sender, &box);
        EXPECT_FALSE(changed);
        seenColor = color;
        seenAlpha = alpha;
        color = clRed;
        alpha = 77;
        changed = answer;
    };
    box.Button()->Click();
    EXPECT_EQ(seenColor, clWhite);
    EXPECT_EQ(seenAlpha, 255);
    // The handler did write clRed and 77 into its arguments, but with changed left false the box
    // drops them and does not announce anything.
    EXPECT_EQ(box.InnerColor(), clWhite);
    EXPECT_EQ(changes, 0);
    answer = true;
    box.Button()->Click();
    EXPECT_EQ(box.InnerColor(), clRed);
    EXPECT_EQ(box.InnerAlpha(), 77);
    EXPECT_EQ(changes, 1);
}

TEST(TZorColorBox, StylesAndEnabled)
{
    // Resizes reach a widget once it is shown.
    TZorColorBox box;
    box.resize(120, 50);
    box.show();
    // The box sets its own height, 30 in the new style, whatever is asked for. The button is a
    // square of that height at the right edge: 120 - 30 = 90.
    EXPECT_EQ(box.height(), 30);
    EXPECT_EQ(box.Button()->geometry(), QRect(90, 0, 30, 30));
    box.SetNewStyle(false);
    EXPECT_EQ(box.height(), 25);
    // The old style is 25 high, so the button starts at 120 - 25 = 95. After the resize to 200 it
    // starts at 200 - 25 = 175.
    EXPECT_EQ(box.Button()->geometry(), QRect(95, 0, 25, 25));
    box.resize(200, 40);
    EXPECT_EQ(box.height(), 25);
    EXPECT_EQ(box.Button()->geometry(), QRect(175, 0, 25, 25));
    box.SetEnabled(false);
    EXPECT_FALSE(box.Button()->isEnabled());
    box.SetEnabled(true);
    EXPECT_TRUE(box.Button()->isEnabled());
}

TEST(TZorColorBox, LooksOfTheSwatch)
{
    QWidget sheet;
    sheet.resize(130, 5 * 34);
    const struct
    {
        TColor color;
        quint8 alpha;
        bool enabled;
    } looks[] = {
        { clYellow, 255, true },
        { clNavy, 128, true },
        { clYellow, 191, false },
        { clNone, 255, true },
        { clTransparent, 255, true },
    };
    for (int i = 0; i < 5; ++i) {
        auto *box = new TZorColorBox(&sheet);
        // The boxes stand 34 pixels apart: box 0 starts at y = 2, box 1 at y = 36. The pixel
        // checks below rely on this.
        box->setGeometry(2, 2 + 34 * i, 126, 30);
        box->SetInnerColor(looks[i].color);
        box->SetInnerAlpha(looks[i].alpha);
        box->SetEnabled(looks[i].enabled);
    }
    const QImage image = sheet.grab().toImage();
    // Inside the swatch the colour itself shows.
    EXPECT_EQ(image.pixelColor(10, 10).rgb(), QColor(255, 255, 0).rgb());
    // y = 44 is 8 pixels below the top of the second box. Near the left edge the plain navy shows
    // even though its alpha is 128.
    EXPECT_EQ(image.pixelColor(10, 44).rgb(), QColor(0, 0, 128).rgb());
    Save(sheet, "colorboxes.png");
}

TEST(TColorBlend, LayoutOfTheParts)
{
    TColorBlend blend;
    // The width is made of three parts of 75 and four gaps of 4: 225 + 16 = 241.
    EXPECT_EQ(blend.size(), QSize(241, 34));
    EXPECT_EQ(blend.FillList()->geometry(), QRect(83, 2, 75, 30));
    EXPECT_EQ(blend.ColorBox1()->geometry(), QRect(4, 2, 75, 30));
    EXPECT_EQ(blend.ColorBox2()->geometry(), QRect(162, 2, 75, 30));
    blend.show();
    blend.resize(400, 80);
    EXPECT_EQ(blend.height(), 34);
    // Extra width goes to the list. The right box moves to 400 - 4 - 75 = 321, and the list fills
    // 83 up to 317, which is 234.
    EXPECT_EQ(blend.FillList()->geometry(), QRect(83, 2, 234, 30));
    EXPECT_EQ(blend.ColorBox2()->geometry(), QRect(321, 2, 75, 30));
    blend.SetNewStyle(false);
    EXPECT_EQ(blend.ColorBox1()->geometry().top(), 4);
    EXPECT_EQ(blend.ColorBox1()->height(), 25); // the old-style box keeps its own height
    blend.SetBtnWidths(60);
    // With boxes 60 wide the list starts at 4 + 60 + 4 = 68 and ends at 400 - 68 = 332, so it is
    // 264 wide.
    EXPECT_EQ(blend.FillList()->geometry(), QRect(68, 2, 264, 30));
    // The 31 shapes in their list order, the first selected.
    ASSERT_EQ(blend.FillList()->count(), BlendFillTypeCount);
    EXPECT_EQ(blend.FillList()->itemText(3), QStringLiteral("vertikal (umgekehrt)"));
    EXPECT_EQ(blend.FillList()->currentIndex(), 0);
}

TEST(TColorBlend, ChangesAreNotifiedOnce)
{
    TColorBlend blend;
    int changes = 0;
    blend.OnChange = [&](QObject *) { ++changes; };
    blend.SetColor1(clAqua);
    // clAqua is the colour the editor starts with, and setting the value already held is no
    // change.
    EXPECT_EQ(changes, 0);
    blend.SetColor1(clRed);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(blend.ColorBox1()->InnerColor(), clRed);
    blend.SetAlpha2(10);
    EXPECT_EQ(blend.ColorBox2()->InnerAlpha(), 10);
    EXPECT_EQ(changes, 2);

    TColorBlendInfo info;
    blend.GetBlendInfo(info);
    changes = 0;
    blend.SetBlendInfo(info);
    // Unlike the single setters, SetBlendInfo announces a change even when the values are the
    // same, and does so once for the whole set, as the next call with new values shows.
    EXPECT_EQ(changes, 1);
    const TColorBlendInfo all { clLime, 128, clYellow, 0, bfOval, false };
    blend.SetBlendInfo(all);
    EXPECT_EQ(changes, 2);
    TColorBlendInfo back;
    blend.GetBlendInfo(back);
    EXPECT_EQ(back, all);
    EXPECT_EQ(blend.FillList()->currentText(), QStringLiteral("Oval"));
    // The last field of the info was false, which locks the list of shapes while the shape itself
    // is still set and shown.
    EXPECT_FALSE(blend.FillList()->isEnabled());
}

TEST(TColorBlend, ValuesChosenThroughTheParts)
{
    TColorBlend blend;
    int changes = 0;
    blend.OnChange = [&](QObject *) { ++changes; };
    blend.OnColorBox2Click = [&](QObject *sender, TColor &color, quint8 &alpha, bool &changed) {
        // The sender is the blend editor and not the inner box, so an owner needs to know only the
        // editor.
        EXPECT_EQ(sender, &blend);
        EXPECT_EQ(color, clBlue);
        color = clMaroon;
        alpha = 200;
        changed = true;
    };
    blend.ColorBox2()->Button()->Click();
    EXPECT_EQ(blend.Color2(), clMaroon);
    EXPECT_EQ(blend.Alpha2(), 200);
    EXPECT_EQ(blend.ColorBox2()->InnerColor(), clMaroon);
    EXPECT_EQ(changes, 1);
    blend.ColorBox1()->Button()->Click(); // no handler
    EXPECT_EQ(changes, 1);

    // Choosing "konisch" in the list.
    const int index = blend.FillList()->findText(QStringLiteral("konisch"));
    blend.FillList()->setCurrentIndex(index);
    // Setting the index from code does not stand for a user's choice here, so the test calls
    // OnSelect itself. The second call below finds the same entry and announces nothing.
    blend.FillList()->OnSelect(blend.FillList());
    EXPECT_EQ(blend.BlendFill(), bfConic);
    EXPECT_EQ(changes, 2);
    blend.FillList()->OnSelect(blend.FillList());
    EXPECT_EQ(changes, 2);

    TColorBlendInfo info;
    blend.GetBlendInfo(info);
    EXPECT_EQ(ColorBlendInfoToText(info),
        QStringLiteral("0214") + QStringLiteral("0400FFFF00") + QStringLiteral("038000")
            + QStringLiteral("03FF00") + QStringLiteral("03C800") + QStringLiteral("09"));
}

TEST(TColorBlend, PreviewOfEveryShape)
{
    TColorBlend blend;
    blend.resize(400, 34);
    blend.SetColor1(clYellow);
    blend.SetColor2(clNavy);
    blend.SetAlpha2(128);
    blend.SetBlendFill(bfHorz);
    // One row of 24 pixels for each shape; 234 is the list's width when the editor is 400 wide.
    QImage list(234, 24 * BlendFillTypeCount, QImage::Format_ARGB32);
    list.fill(Qt::white);
    {
        // The block around the painter ends it before the image is read and saved below.
        QPainter painter(&list);
        for (int i = 0; i < BlendFillTypeCount; ++i) {
            // Entry 5 alone is drawn as focused, so the saved picture shows that look next to the
            // normal ones.
            const TOwnerDrawState state
                = i == 5 ? TOwnerDrawState(TOwnerDrawStateFlag::odFocused) : TOwnerDrawState();
            blend.FillList()->DrawItem(painter, i, QRect(0, 24 * i, 234, 24), state);
        }
    }
    // "einfarbig 1": yellow at the left edge of the first entry.
    EXPECT_EQ(list.pixelColor(2, 2).rgb(), QColor(255, 255, 0).rgb());
    const QByteArray dir = qgetenv("TVX_PICTURE_DIR");
    if (!dir.isEmpty())
        list.save(QString::fromLocal8Bit(dir) + "/blendlist.png");
    Save(blend, "colorblend.png");
}

} // namespace
