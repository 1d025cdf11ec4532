// The action status popup: when it shows, what its bars say, and that a bar
// without steps never divides by zero.
#include "TFrmActionStatus.h"

#include "TExtProgressBar.h"
#include "TInfoLabel.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ActionStatusTest : public ::testing::Test
{
protected:
    void TearDown() override { TFrmActionStatus::Release(); }
};

} // namespace

TEST_F(ActionStatusTest, WithoutAWindowOnlyStartDoesAnything)
{
    TFrmActionStatus::SetMessage("Nichts", true);
    TFrmActionStatus::SetItemSteps(5);
    TFrmActionStatus::StepIt();
    TFrmActionStatus::StepTotal();
    TFrmActionStatus::Finish();
    EXPECT_EQ(TFrmActionStatus::Instance(), nullptr);
}

TEST_F(ActionStatusTest, TheFirstWindowShowsAtOnceLaterOnesOnlyWhenTheWorkTakesItsTime)
{
    TFrmActionStatus::Start("Medien werden übernommen ...", 10, 3);
    TFrmActionStatus *status = TFrmActionStatus::Instance();
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->TxtMessage->Caption(), "Medien werden übernommen ...");
    EXPECT_EQ(status->PBItem->Max(), 10);
    EXPECT_EQ(status->PBTotal->Max(), 3);
    EXPECT_FALSE(status->PnTotal->isHidden());
    TFrmActionStatus::StepIt();
    TFrmActionStatus::StepIt();
    TFrmActionStatus::StepTotal();
    EXPECT_EQ(status->PBItem->Position(), 2);
    EXPECT_EQ(status->PBTotal->Position(), 1);
    TFrmActionStatus::Finish();
    EXPECT_FALSE(status->isVisible());

    // Finished within the second: never shown.
    TFrmActionStatus::Start("Kurz", 4, 1);
    EXPECT_TRUE(status->PnTotal->isHidden()) << "one total step needs no total bar";
    EXPECT_FALSE(status->isVisible());
    EXPECT_TRUE(status->Timer1->isActive());
    EXPECT_EQ(status->Timer1->interval(), 1000);
    TFrmActionStatus::Finish();
    EXPECT_FALSE(status->Timer1->isActive());
    EXPECT_FALSE(status->isVisible());

    // Shown with the message at once.
    TFrmActionStatus::Start("Lang", 4, 0);
    TFrmActionStatus::SetMessage("Personen werden übernommen ...", true);
    EXPECT_TRUE(status->isVisible());
    EXPECT_FALSE(status->Timer1->isActive());
    EXPECT_EQ(status->TxtMessage->Caption(), "Personen werden übernommen ...");
    TFrmActionStatus::Finish();
}

TEST_F(ActionStatusTest, AfterASecondTheWindowShowsOnlyWhileLessThanSixtyPercentIsDone)
{
    TFrmActionStatus::Start("Erste", 1, 1);
    TFrmActionStatus::Finish();
    TFrmActionStatus *status = TFrmActionStatus::Instance();
    struct Case
    {
        int itemSteps, itemDone, totalSteps, totalDone;
        bool shown;
    };
    const Case cases[] = {
        { 10, 6, 10, 6, false }, // both at 60 %
        { 10, 5, 10, 9, true }, // the item below 60 %
        { 10, 9, 10, 5, true }, // the whole below 60 %
        { 0, 0, 0, 0, false }, // nothing to count: no division by zero
        { 0, 0, 10, 2, true }, // an item without steps, the whole at 20 %
        { 10, 2, 0, 0, true }, // the total bar of the last start is at 0 of 0
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
            << c.itemSteps << "/" << c.itemDone << " " << c.totalSteps << "/" << c.totalDone);
        if (c.totalSteps == 0) {
            // A start without total steps leaves the total bar as it was.
            TFrmActionStatus::Start("Null", 0, 1);
            status->PBTotal->SetMax(0);
        }
        TFrmActionStatus::Start("Arbeit", c.itemSteps, c.totalSteps);
        for (int i = 0; i < c.itemDone; ++i)
            TFrmActionStatus::StepIt();
        for (int i = 0; i < c.totalDone; ++i)
            TFrmActionStatus::StepTotal();
        EXPECT_FALSE(status->isVisible());
        status->Timer1Timer();
        EXPECT_EQ(status->isVisible(), c.shown);
        EXPECT_FALSE(status->Timer1->isActive());
        TFrmActionStatus::Finish();
    }
    EXPECT_DOUBLE_EQ(TFrmActionStatus::DoneFraction(status->PBItem), 0.2);
    // A bar without steps counts as done. The window alone cannot tell: a
    // division by zero gives NaN, which is never below 60 % either.
    TFrmActionStatus::Start("Leer", 0, 0);
    ASSERT_EQ(status->PBItem->Max() - status->PBItem->Min(), 0);
    EXPECT_DOUBLE_EQ(TFrmActionStatus::DoneFraction(status->PBItem), 1.0);
    TFrmActionStatus::Finish();
}
