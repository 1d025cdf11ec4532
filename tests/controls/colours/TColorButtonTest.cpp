/*
 * Tests a button that shows a colour as its face, by reading pixels from a grabbed picture. The
 * checks go along one row from the edge inwards, past the frame lines to the face, for the raised,
 * the held down and the disabled state. Further tests cover the pattern that replaces the colour
 * when the button is transparent, and a group of sixteen in which one button is down at a time.
 */
#include "TColorButton.h"
#include "Colors.h"
#include "DrawColors.h"

#include <QApplication>
#include <QButtonGroup>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

QImage Grab(QWidget &widget)
{
    // Format_RGB32 has no alpha of its own, so pixels can be compared directly with the value of
    // QColor::rgb().
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(TColorButton, FaceFramesAndDownState)
{
    TColorButton button;
    button.resize(24, 24);
    button.SetColor(RGBToColor(0x20, 0x80, 0xF0));
    const QColor face(0x20, 0x80, 0xF0);
    const QPalette pal = QApplication::palette();

    QImage image = Grab(button);
    EXPECT_EQ(image.pixel(12, 12), QColor(face).rgb());
    // Raised, the frame is one pixel of button face and one of shadow at the left, with the
    // highlight at x = 22 near the right edge. At x = 3 the colour has begun.
    EXPECT_EQ(image.pixel(0, 12), QColor(ToQColor(clBtnFace, pal)).rgb());
    EXPECT_EQ(image.pixel(1, 12), QColor(ToQColor(clBtnShadow, pal)).rgb());
    EXPECT_EQ(image.pixel(22, 12), QColor(ToQColor(clBtnHighlight, pal)).rgb());
    EXPECT_EQ(image.pixel(3, 12), QColor(face).rgb());

    button.setCheckable(true);
    button.setChecked(true);
    EXPECT_TRUE(button.DrawnDown());
    image = Grab(button);
    // Held down, three more lines lie inside the frame, black, white and black at x = 3 to 5, so
    // the face starts at x = 6.
    EXPECT_EQ(image.pixel(3, 12), QColor(QColor(Qt::black)).rgb());
    EXPECT_EQ(image.pixel(4, 12), QColor(QColor(Qt::white)).rgb());
    EXPECT_EQ(image.pixel(5, 12), QColor(QColor(Qt::black)).rgb());
    EXPECT_EQ(image.pixel(6, 12), QColor(face).rgb());

    // Disabled it is drawn up; enabled again, down in its group.
    button.setEnabled(false);
    // DrawnDown is about the look: the button is still checked while disabled, which is why it is
    // drawn down again once enabled.
    EXPECT_FALSE(button.DrawnDown());
    EXPECT_EQ(Grab(button).pixel(3, 12), QColor(face).rgb());
    button.setEnabled(true);
    EXPECT_EQ(Grab(button).pixel(3, 12), QColor(QColor(Qt::black)).rgb());
}

TEST(TColorButton, TransparentShowsThePattern)
{
    TColorButton button;
    button.resize(24, 24);
    button.SetColor(clRed);
    button.SetTransparent(true);
    const QImage image = Grab(button);
    // Collects the different colours inside the frame. Exactly two make up the pattern, and the
    // red that was set is not among them.
    QSet<QRgb> inside;
    for (int y = 3; y < 21; ++y)
        for (int x = 3; x < 21; ++x)
            inside.insert(image.pixel(x, y));
    EXPECT_EQ(inside.size(), 2);
    EXPECT_FALSE(inside.contains(qRgb(255, 0, 0)));
}

TEST(TColorButton, PaletteOfSixteen)
{
    // The layout editor's palette: a group of sixteen, one down at a time.
    QWidget palette;
    QButtonGroup group;
    std::vector<TColorButton *> buttons;
    for (int i = 0; i < 16; ++i) {
        auto *button = new TColorButton(&palette);
        // Eight buttons to a row: i = 7 ends the first row at x = 168, i = 8 starts the second at
        // x = 0, y = 24.
        button->setGeometry((i % 8) * 24, (i / 8) * 24, 24, 24);
        button->setCheckable(true);
        button->SetColor(NamedGridColor(i % 13, i / 2));
        button->SetTransparent(i == 15);
        // A QButtonGroup is exclusive by default, so clicking button 5 releases button 3. The
        // group does not own the buttons; their parent, the palette, does.
        group.addButton(button);
        buttons.push_back(button);
    }
    palette.resize(8 * 24, 48);
    buttons[3]->click();
    buttons[5]->click();
    EXPECT_FALSE(buttons[3]->DrawnDown());
    EXPECT_TRUE(buttons[5]->DrawnDown());
    const QByteArray dir = qgetenv("TVX_PICTURE_DIR");
    if (!dir.isEmpty())
        palette.grab().save(QString::fromLocal8Bit(dir) + "/colorbuttons.png");
}

} // namespace
