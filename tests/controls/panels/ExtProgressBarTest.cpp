/*
 * Tests a progress bar's range checks, stepping, marquee and text drawing. The marquee tests
 * follow two paths: under Qt's Windows style the bar creates a TMarqueeTimer child that moves a
 * block along the track, while a bar left with the application's style gets Qt's busy range and no
 * timer. UnthemedBar sets up the first path, and Wait keeps the event loop turning so that the
 * block can move by itself. The drawing tests compare whole images or one pixel inside the block.
 */
#include "RenderSupport.h"
#include "TExtProgressBar.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStyle>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A bar drawn by Qt's classic style, which stands for a desktop without
// visual themes: there the bar runs its own marquee block.
struct UnthemedBar
{
    // Declared before the bar because setStyle takes no ownership: members are destroyed in
    // reverse order, so the style outlives the bar that uses it.
    std::unique_ptr<QStyle> style { QStyleFactory::create(QStringLiteral("Windows")) };
    std::unique_ptr<TExtProgressBar> bar = std::make_unique<TExtProgressBar>();

    UnthemedBar()
    {
        bar->setStyle(style.get());
        bar->resize(150, 18);
    }
};

// Turns the event loop instead of sleeping, because timers fire only while events are processed.
// The time is a minimum, as a slow handler can overrun it.
void Wait(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST(ExtProgressBarRange, MaximumBelowMinimumRaisesAndKeepsTheRange)
{
    TExtProgressBar bar;
    bar.SetRange(10, 50);
    // Written as try and catch because the message is checked as well as the type; FAIL covers the
    // case that nothing is thrown.
    try {
        bar.SetMax(5);
        FAIL() << "no error";
    } catch (const EInvalidOperation &error) {
        EXPECT_EQ(
            error.message(), QStringLiteral("Eigenschaft TExtProgressBar außerhalb des gültigen Bereichs"));
    }
    EXPECT_EQ(bar.Min(), 10);
    EXPECT_EQ(bar.Max(), 50);
    // The mirrored case: a minimum of 60 above the maximum of 50.
    EXPECT_THROW(bar.SetMin(60), EInvalidOperation);
    EXPECT_EQ(bar.Min(), 10);
}

TEST(ExtProgressBarRange, StepItAddsTheStepAndStartsOverPastTheEnd)
{
    TExtProgressBar bar;
    EXPECT_EQ(bar.Step(), 10);
    bar.SetMax(25);
    bar.StepIt();
    bar.StepIt();
    EXPECT_EQ(bar.Position(), 20);
    EXPECT_EQ(bar.value(), 20);
    // From 20 a step of 10 would give 30, beyond 25, so the position restarts at 0 and is not held
    // at 25.
    bar.StepIt();
    EXPECT_EQ(bar.Position(), 0);
    bar.SetStep(5);
    bar.SetPosition(20);
    // 20 + 5 lands exactly on the maximum, which still counts as inside the range.
    bar.StepIt();
    EXPECT_EQ(bar.Position(), 25);
}

TEST(ExtProgressBarMarquee, WithoutThemesOneBlockRunsWhileTheMarqueeIsOn)
{
    UnthemedBar f;
    TExtProgressBar &bar = *f.bar;
    bar.SetMax(200);
    bar.SetPosition(120);
    EXPECT_EQ(bar.MarqueeTimer(), nullptr);
    bar.SetMarquee(true);
    TMarqueeTimer *marquee = bar.MarqueeTimer();
    ASSERT_NE(marquee, nullptr);
    EXPECT_EQ(bar.maximum(), 200); // not Qt's busy mode: the block is the bar's own
    // The width of 150 less one pixel at each side gives 148, and the block is a quarter of that,
    // 37. It starts at 148, just past the right end.
    EXPECT_EQ(marquee->TrackWidth(), 148);
    EXPECT_EQ(marquee->BlockWidth(), 37);
    EXPECT_EQ(marquee->Interval(), 10);
    EXPECT_EQ(marquee->BlockLeft(), 148);
    marquee->Advance(); // past the end: re-enters from the left
    // Minus the block's width: the block is still wholly hidden to the left, and each further
    // advance brings in one pixel.
    EXPECT_EQ(marquee->BlockLeft(), -37);
    marquee->Advance();
    EXPECT_EQ(marquee->BlockLeft(), -36);

    bar.SetAnimateMarquee(true);
    EXPECT_EQ(bar.MarqueeTimer(), marquee); // still the one block
    bar.SetMarquee(false);
    EXPECT_EQ(bar.MarqueeTimer(), nullptr);
    EXPECT_EQ(bar.value(), 120);
    // Switched on again at once, the marquee runs again (it stops at once).
    bar.SetMarquee(true);
    EXPECT_NE(bar.MarqueeTimer(), nullptr);
    // A timer left over from the first run would make this 2.
    EXPECT_EQ(bar.findChildren<TMarqueeTimer *>().size(), 1);
}

TEST(ExtProgressBarMarquee, BlockMovesOnItsOwnInTheGuiThread)
{
    UnthemedBar f;
    f.bar->SetMarqueeInterval(1);
    f.bar->SetMarquee(true);
    f.bar->show();
    TMarqueeTimer *marquee = f.bar->MarqueeTimer();
    ASSERT_NE(marquee, nullptr);
    EXPECT_EQ(marquee->Interval(), 1);
    Wait(60);
    // Only the movement is checked, since the exact place depends on scheduling. Coming back to
    // 148 would take 186 advances.
    EXPECT_NE(marquee->BlockLeft(), 148);
    const QImage frame = Render(*f.bar, QStringLiteral("progressbar-marquee"));
    // The middle of the block in the bar's coordinates, where 1 is the edge pixel: a block at 40
    // gives 1 + 40 + 18 = 59.
    const int x = 1 + marquee->BlockLeft() + marquee->BlockWidth() / 2;
    // While the block enters or leaves, its middle can lie outside the track, where there is no
    // block colour to find.
    if (x > 1 && x < 149) {
        EXPECT_EQ(frame.pixel(x, 9), qRgb(0, 0x80, 0));
    }
}

TEST(ExtProgressBarMarquee, MarqueeStopsWithItsBar)
{
    UnthemedBar f;
    f.bar->SetMarqueeInterval(1);
    f.bar->show();
    f.bar->SetMarquee(true);
    // A QPointer turns null when its object is destroyed, so it can still be asked after the bar
    // is gone.
    QPointer<TMarqueeTimer> marquee = f.bar->MarqueeTimer();
    ASSERT_FALSE(marquee.isNull());
    Wait(20);
    f.bar.reset(); // destroyed while the block runs
    EXPECT_TRUE(marquee.isNull());
    Wait(30); // no frame reaches the freed bar (AddressSanitizer watches)
}

TEST(ExtProgressBarMarquee, ThemedBarsUseQtsBusyMode)
{
    TExtProgressBar bar;
    bar.SetMarquee(true);
    EXPECT_EQ(bar.MarqueeTimer(), nullptr);
    // With the minimum also 0, a maximum of 0 is how Qt is told to show its busy indicator.
    EXPECT_EQ(bar.maximum(), 0);
}

TEST(ExtProgressBarText, TextIsDrawnOverTheBarAndAnEmptyTextDrawsNothing)
{
    TExtProgressBar bar;
    bar.resize(200, 22);
    bar.SetPosition(60);
    const QImage plain = Render(bar, QStringLiteral("progressbar-plain"));
    bar.SetText(QString());
    EXPECT_EQ(bar.grab().toImage(), plain);
    bar.SetText(QStringLiteral("Kopiere Daten ... 60 %"));
    const QImage withText = Render(bar, QStringLiteral("progressbar-text"));
    EXPECT_NE(withText, plain);
    // The text stays the same, so a difference can come only from the state.
    bar.SetState(TProgressBarState::pbsError);
    EXPECT_NE(Render(bar, QStringLiteral("progressbar-error")), withText);
}

} // namespace
