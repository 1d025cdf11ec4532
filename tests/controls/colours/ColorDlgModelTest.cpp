/*
 * Tests the colour dialog's logic without any window. The model holds one colour and keeps three
 * views of it in step: the cell in the grid of named colours, the HSV values with the cross hair
 * in the colour space, and the slider position. Show sets the starting point, after which keys,
 * picks and single channel values change the colour. In the space and on the slider, the upper
 * half varies saturation at full value and the lower half varies value at full saturation.
 */
#include "ColorDlgModel.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorDlgModel, OpensOnTheCellOfAGridColour)
{
    ColorDlgModel model;
    // Show returns whether the colour has a cell in the grid. If not, column and row become -1,
    // which means no selection.
    EXPECT_TRUE(model.Show(NamedGridColor(4, 7)));
    EXPECT_EQ(model.Column(), 4);
    EXPECT_EQ(model.Row(), 7);
    EXPECT_FALSE(model.Show(RGBToColor(1, 2, 3)));
    EXPECT_EQ(model.Column(), -1);
    EXPECT_EQ(model.Row(), -1);
    // "Mattes Grau" has a name but no cell.
    EXPECT_FALSE(model.Show(RGBToColor(0x69, 0x69, 0x69)));
    EXPECT_TRUE(model.Show(clTransparent));
    // The two special colours stand for no RGB value, so the model puts a real one in their place:
    // white for clTransparent, black for clNone.
    EXPECT_EQ(model.Color(), clWhite);
    EXPECT_TRUE(model.Show(clNone));
    EXPECT_EQ(model.Color(), clBlack);
    EXPECT_EQ(model.Column(), 0);
    EXPECT_EQ(model.Row(), 10);
}

TEST(ColorDlgModel, GridKeys)
{
    struct Step
    {
        int key;
        const char *text;
        bool used;
        int column, row;
    };
    // From no selection: C, then 3, then the edges.
    const Step steps[] = {
        { Qt::Key_C, "c", true, 2, 0 },
        { Qt::Key_3, "3", true, 2, 3 },
        { Qt::Key_Minus, "-", true, 2, 10 },
        { Qt::Key_Down, "", true, 2, 10 },
        { Qt::Key_M, "M", true, 12, 10 },
        { Qt::Key_Right, "", true, 12, 10 },
        { Qt::Key_Up, "", true, 12, 9 },
        { Qt::Key_A, "a", true, 0, 9 },
        { Qt::Key_Left, "", true, 0, 9 },
        { Qt::Key_0, "0", true, 0, 0 },
        { Qt::Key_Up, "", true, 0, 0 },
        { Qt::Key_N, "n", false, 0, 0 },
        { Qt::Key_Return, "\r", false, 0, 0 },
    };
    ColorDlgModel model;
    model.Show(RGBToColor(1, 2, 3));
    for (const Step &step : steps) {
        EXPECT_EQ(model.GridKey(step.key, QString::fromUtf8(step.text)), step.used) << step.text;
        EXPECT_EQ(model.Column(), step.column) << step.key;
        EXPECT_EQ(model.Row(), step.row) << step.key;
        EXPECT_EQ(model.Color(), NamedGridColor(step.column, step.row)) << step.key;
    }
    ColorDlgModel fresh;
    fresh.Show(RGBToColor(1, 2, 3));
    // Without a selection the first arrow selects cell (0, 0) rather than moving on from it to
    // column 1.
    EXPECT_TRUE(fresh.GridKey(Qt::Key_Right, QString()));
    EXPECT_EQ(fresh.Column(), 0);
    EXPECT_EQ(fresh.Row(), 0);
}

TEST(ColorDlgModel, PickingAndSpinEdits)
{
    ColorDlgModel model;
    model.Show(clBlack);
    model.PickSpace(40, 200);
    EXPECT_EQ(model.H(), 40);
    EXPECT_EQ(model.S(), 255);
    // x is the hue. y = 200 lies in the lower half, where saturation is 255 and value is 255 - 2 *
    // (200 - 128) = 111.
    EXPECT_EQ(model.V(), 111);
    EXPECT_EQ(model.CrossHair(), QPoint(40, 200));
    // Points outside the space are pulled to its edge, so (300, -5) counts as (255, 0): no
    // saturation at full value, which is white.
    model.PickSpace(300, -5);
    EXPECT_EQ(model.H(), 255);
    EXPECT_EQ(model.S(), 0);
    EXPECT_EQ(model.V(), 255);
    EXPECT_EQ(model.Color(), clWhite);

    model.SetHue(0);
    model.SetValue(100);
    // Setting the value raises the saturation to 255 and the other way round, since a slider
    // position can lower just one of the two.
    EXPECT_EQ(model.S(), 255);
    model.SetSaturation(100);
    EXPECT_EQ(model.V(), 255);
    // The slider starts at y = 2 and takes two steps of saturation per pixel: 2 + 100 / 2 = 52.
    EXPECT_EQ(model.SliderIndicatorY(), 52);
    quint8 r, g, b;
    HSVToRGB(0, 100, 255, r, g, b);
    EXPECT_EQ(model.Color(), RGBToColor(r, g, b));

    model.SetRed(0);
    model.SetGreen(0);
    model.SetBlue(255);
    // Hue runs from 0 to 255 instead of 360 degrees, so blue at 240 degrees becomes 240 * 255 /
    // 360 = 170.
    EXPECT_EQ(model.H(), 170);
    EXPECT_EQ(model.S(), 255);
    EXPECT_EQ(model.V(), 255);
    // The slider keeps the hue.
    model.PickSlider(2 + 150);
    EXPECT_EQ(model.H(), 170);
    EXPECT_EQ(model.S(), 255);
    // Position 150 is in the lower half: 255 - 2 * (150 - 128) = 211. The way back gives 130 +
    // (255 - 211) / 2 = 152, the point picked.
    EXPECT_EQ(model.V(), 211);
    EXPECT_EQ(model.SliderIndicatorY(), 130 + 22);
}

TEST(ColorDlgModel, ColourSpace)
{
    const QImage &space = ColorDlgModel::ColorSpace();
    ASSERT_EQ(space.size(), QSize(256, 256));
    EXPECT_EQ(space.pixelColor(0, 0), QColor(255, 255, 255));
    // Row 127 has saturation 2 * 127 = 254, so a trace of white is left; row 128 reaches the pure
    // colour, and the last row ends at value 1, not at black.
    EXPECT_EQ(space.pixelColor(0, 127), QColor(255, 1, 1));
    EXPECT_EQ(space.pixelColor(170, 128), QColor(0, 0, 255));
    EXPECT_EQ(space.pixelColor(85, 255), QColor(0, 1, 0));
}

} // namespace
