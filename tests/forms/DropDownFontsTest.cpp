/*
 * Checks that a combo box's popup list, and the separate window holding it, take the font of the
 * box instead of the application's font.
 */
#include "DropDownFonts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(DropDownFonts, AListDropsInTheFontOfItsBox)
{
    InstallDropDownFonts();
    QWidget window;
    QFont small = QApplication::font();
    small.setPixelSize(9);
    window.setFont(small);
    auto *layout = new QVBoxLayout(&window);
    auto *box = new QComboBox(&window);
    box->addItems({ QStringLiteral("Kassette"), QStringLiteral("DVD / CD") });
    layout->addWidget(box);
    window.show();
    // If the application font were also 9 pixels, the checks below would prove nothing.
    ASSERT_NE(QApplication::font().pixelSize(), 9);
    box->showPopup();
    EXPECT_EQ(box->view()->font().pixelSize(), 9);
    EXPECT_EQ(box->view()->window()->font().pixelSize(), 9);
    box->hidePopup();
}
