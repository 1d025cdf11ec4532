#include "FormHelpers.h"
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
    void SetUp() override { QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false); }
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
        EXPECT_EQ(GlobalProgressBar, welcome.ExtProgressBar1);
        welcome.show();
        EXPECT_EQ(welcome.LbVersion->text(), "Version 2.15");
        EXPECT_FALSE(welcome.LbCopyright->text().isEmpty());
        EXPECT_FALSE(welcome.Image1->pixmap().isNull());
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

TEST_F(PopupsTest, TheStartUpPictureIsDrawnInAnySize)
{
    for (const QSize size : { QSize(410, 306), QSize(40, 30) }) {
        const QImage picture = StartUpPicture(size);
        EXPECT_EQ(picture.size(), size);
        EXPECT_NE(picture.pixelColor(0, 0), picture.pixelColor(size.width() / 2, size.height() / 2));
    }
}
