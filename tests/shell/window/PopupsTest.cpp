/*
 * Drives the status and welcome popups as real widgets and checks their texts, their visibility
 * and the start-up picture. Both popups publish their own bar through the shared pointer
 * GlobalProgressBar, so much of the checking is about who holds that pointer after a show or a
 * hide. The picture tests compare what the welcome popup displays with what StartUpPicture paints
 * on its own.
 */
#include "FormHelpers.h"
#include "TCustomZorPanel.h"
#include "TExtProgressBar.h"
#include "TFrmStatus.h"
#include "TFrmWillkommen.h"
#include "TInfoLabel.h"
#include "TProgressLine.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {
class PopupsTest : public ::testing::Test
{
protected:
    // The tests look at visibility right after a hide, without running the event loop, so a fading
    // popup would still count as visible.
    void SetUp() override { QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false); }
    // The popups are locals of the test body and already destroyed here; a pointer left set would
    // carry over into the next test.
    void TearDown() override { GlobalProgressBar = nullptr; }
};
} // namespace

TEST_F(PopupsTest, TheStatusPopupShowsItsTextAndLendsItsBar)
{
    TFrmStatus status;
    EXPECT_EQ(status.windowTitle(), "Status ...");
    status.ShowStatus("Datenbank wird komprimiert ...");
    EXPECT_TRUE(status.isVisible());
    EXPECT_EQ(status.TxtMsg->Caption(), "Datenbank wird komprimiert ...");
    EXPECT_EQ(GlobalProgressBar, status.MyProgressBar);

    // Both values are moved off 0 and false first, so the checks after the second ShowStatus can
    // only pass through a reset.
    status.MyProgressBar->SetPosition(60);
    status.MyProgressBar->SetMarquee(true);
    // Shown again while shown: a new text, and the bar starts over.
    status.ShowStatus("Bilder-Dateien werden kopiert ...");
    EXPECT_EQ(status.TxtMsg->Caption(), "Bilder-Dateien werden kopiert ...");
    EXPECT_EQ(status.MyProgressBar->Position(), 0);
    EXPECT_FALSE(status.MyProgressBar->Marquee());

    status.MyProgressBar->SetPosition(30);
    status.HideStatus();
    EXPECT_FALSE(status.isVisible()) << "without animations the popup goes at once";
    EXPECT_EQ(GlobalProgressBar, nullptr);
    EXPECT_EQ(status.MyProgressBar->Position(), 0);
}

TEST_F(PopupsTest, HidingTheStatusLeavesNoProgressBarEvenWithTheWelcomeShown)
{
    TFrmWillkommen welcome;
    welcome.show();
    EXPECT_EQ(GlobalProgressBar, welcome.ExtProgressBar1);
    TFrmStatus status;
    status.ShowStatus("Datenbank-Tabellen werden erzeugt ...");
    EXPECT_EQ(GlobalProgressBar, status.MyProgressBar);
    // The welcome popup is still shown, yet its bar does not come back: hiding the status clears
    // the pointer instead of restoring the previous holder.
    status.HideStatus();
    EXPECT_EQ(GlobalProgressBar, nullptr);
}

TEST_F(PopupsTest, TheWelcomePopupShowsTheVersionAndPassesClicksToTheMainWindow)
{
    QWidget mainForm;
    QLineEdit *field = new QLineEdit(&mainForm);
    mainForm.show();
    SetApplicationMainForm(&mainForm);
    {
        TFrmWillkommen welcome;
        // The bar is published by the constructor, before show().
        EXPECT_EQ(GlobalProgressBar, welcome.ExtProgressBar1);
        welcome.show();
        EXPECT_EQ(welcome.LbVersion->text(), "Version 2.15");
        EXPECT_FALSE(welcome.LbCopyright->text().isEmpty());
        EXPECT_FALSE(welcome.Image1->pixmap().isNull());
        // Activation arrives through events, hence the processEvents() calls. The popup must be
        // active first, or the main window being active after the click would prove nothing.
        welcome.activateWindow();
        QApplication::processEvents();
        ASSERT_TRUE(welcome.isActiveWindow());
        QTest::mouseClick(welcome.Image1, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(mainForm.isActiveWindow());
        if (qEnvironmentVariableIsSet("TVX_SHOT_DIR"))
            welcome.grab().save(qEnvironmentVariable("TVX_SHOT_DIR") + "/welcome.png");
        welcome.hide();
        EXPECT_EQ(GlobalProgressBar, nullptr);
    }
    (void)field;
    SetApplicationMainForm(nullptr);
}

// "Version 2.15" and the lines under the picture lie between the film
// strip's perforations: the strips look in the popup as in the bare
// picture, pixel for pixel.
TEST_F(PopupsTest, TheWelcomeLinesLeaveTheFilmStripsPerforationsClear)
{
    TFrmWillkommen welcome;
    welcome.show();
    QApplication::processEvents();
    ASSERT_EQ(welcome.LbVersion->text(), "Version 2.15");
    const QRect picture = welcome.Image1->geometry();
    // Grabbing the panel, not the label, includes whatever lies over the picture. Both images get
    // the same format so that pixel values compare directly.
    const QImage shown = welcome.Panel2->grab(picture).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage plain = StartUpPicture(picture.size()).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), plain.size());
    // Covers the top and bottom strips: with a height of 306 and a strip of, say, 30, rows 0 to 29
    // and 276 to 305.
    for (const int first : { 0, plain.height() - StartUpPictureStrip }) {
        int differing = 0;
        for (int y = first; y < first + StartUpPictureStrip; ++y)
            for (int x = 0; x < plain.width(); ++x)
                differing += shown.pixel(x, y) != plain.pixel(x, y);
        EXPECT_EQ(differing, 0) << "strip from row " << first;
    }
    // Each line shows its whole text in its place.
    for (const QLabel *line : { welcome.LbVersion, welcome.LbCopyright, welcome.Label1 }) {
        // Wrapped text that needs more room than the label has yields a larger rectangle, which
        // contains() then rejects.
        const QRect needed = line->fontMetrics().boundingRect(
            line->contentsRect(), int(line->alignment()) | Qt::TextWordWrap, line->text());
        EXPECT_TRUE(line->contentsRect().contains(needed)) << line->objectName().toStdString();
    }
}

TEST_F(PopupsTest, TheStartUpPictureIsDrawnInAnySize)
{
    for (const QSize size : { QSize(410, 306), QSize(40, 30) }) {
        const QImage picture = StartUpPicture(size);
        EXPECT_EQ(picture.size(), size);
        // Corner against centre, (0, 0) against (205, 153) for the larger size, so a picture
        // filled with one colour fails.
        EXPECT_NE(picture.pixelColor(0, 0), picture.pixelColor(size.width() / 2, size.height() / 2));
    }
}
