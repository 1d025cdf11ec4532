/*
 * Opens the built-in clips in a TWin7Animate, plays them and checks the events, frame numbers and
 * pictures. Frames advance on a timer, so playing tests have to keep the event loop running
 * through WaitFor. The Animation helper shortens the frame interval to 1 ms and counts starts and
 * stops. A clip has to be open before playing starts.
 */
#include "RenderSupport.h"
#include "StandardAnimations.h"
#include "TWin7Animate.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

// One pass of the event loop at a time fires an overdue frame timer once,
// so the condition sees every frame even on a loaded machine; a pass with
// a time limit would step several frames between two looks.
bool WaitFor(const std::function<bool()> &condition, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Asks once more after the loop, so a condition met in the last pass still counts. A condition
    // is therefore called repeatedly and must stay true once met.
    return condition();
}

struct Animation
{
    TWin7Animate animate;
    int stops = 0;
    int starts = 0;

    Animation()
    {
        animate.SetFrameInterval(1);
        // Both callbacks capture this, so an Animation has to stay at the address where it was
        // built.
        animate.OnStop = [this](QObject *) { ++stops; };
        animate.OnStart = [this](QObject *) { ++starts; };
    }
};

TEST(Win7Animate, CommonAnimationsAreTheProgramsOwnClips)
{
    struct Case
    {
        TCommonAVI avi;
        int resource;
    };
    const Case cases[] = { { TCommonAVI::aviFindFolder, 150 }, { TCommonAVI::aviFindFile, 151 },
        { TCommonAVI::aviFindComputer, 152 }, { TCommonAVI::aviCopyFiles, 160 },
        { TCommonAVI::aviCopyFile, 161 }, { TCommonAVI::aviRecycleFile, 162 },
        { TCommonAVI::aviEmptyRecycle, 163 }, { TCommonAVI::aviDeleteFile, 164 } };
    for (const Case &c : cases) {
        TWin7Animate animate;
        int opens = 0;
        animate.OnOpen = [&](QObject *) { ++opens; };
        animate.SetCommonAVI(c.avi);
        EXPECT_EQ(animate.ClipResource(), c.resource);
        EXPECT_TRUE(animate.IsOpen());
        EXPECT_EQ(opens, 1);
        // Frames count from 1 and a newly opened clip covers its whole length, so the stop frame
        // equals the frame count, and the frame after it has no picture.
        EXPECT_EQ(animate.StopFrame(), animate.FrameCount());
        EXPECT_EQ(animate.CurrentFrame(), 1);
        EXPECT_EQ(animate.size(), QSize(animate.FrameWidth(), animate.FrameHeight())); // AutoSize
        for (int f = 1; f <= animate.FrameCount(); ++f)
            ASSERT_FALSE(standardanimations::Frame(c.avi, f).isNull()) << c.resource << " frame " << f;
        EXPECT_TRUE(standardanimations::Frame(c.avi, animate.FrameCount() + 1).isNull());
    }
    // The windows of the program use these two with their frame counts.
    EXPECT_EQ(standardanimations::FrameCount(TCommonAVI::aviCopyFiles), 34);
    EXPECT_EQ(standardanimations::FrameCount(TCommonAVI::aviFindFolder), 29);
}

TEST(Win7Animate, EndlessPlayLoopsUntilSwitchedOffAndStopsOnce)
{
    Animation a;
    a.animate.SetCommonAVI(TCommonAVI::aviFindFolder);
    a.animate.SetActive(true);
    EXPECT_TRUE(a.animate.Active());
    EXPECT_EQ(a.starts, 1);
    int highest = 0;
    bool wrapped = false;
    // A frame number below the highest seen means the clip has started again. The flag stays set,
    // which keeps the condition true when WaitFor asks again.
    ASSERT_TRUE(WaitFor([&] {
        const int f = a.animate.CurrentFrame();
        if (f < highest)
            wrapped = true;
        highest = qMax(highest, f);
        return wrapped;
    }));
    EXPECT_EQ(highest, 29);
    EXPECT_TRUE(a.animate.Active());
    a.animate.SetActive(false);
    EXPECT_FALSE(a.animate.Active());
    // Switching off returns to the start frame, and the single stop shows that the loop back to
    // the beginning did not count as one.
    EXPECT_EQ(a.animate.CurrentFrame(), a.animate.StartFrame());
    EXPECT_EQ(a.stops, 1);
}

TEST(Win7Animate, OneRepetitionPlaysOnceAndClearsActive)
{
    Animation a;
    a.animate.SetCommonAVI(TCommonAVI::aviCopyFiles);
    a.animate.SetRepetitions(1);
    a.animate.SetActive(true);
    ASSERT_TRUE(WaitFor([&] { return !a.animate.Active(); }));
    // A clip that runs out stays on its last frame, unlike one that is switched off.
    EXPECT_EQ(a.animate.CurrentFrame(), 34);
    EXPECT_EQ(a.stops, 1);
}

TEST(Win7Animate, ActiveWhileTheFormIsBuiltPlaysOnceItIsDone)
{
    Animation a;
    a.animate.BeginLoading();
    a.animate.SetCommonAVI(TCommonAVI::aviCopyFiles);
    a.animate.SetStopFrame(34);
    a.animate.SetActive(true);
    // Between BeginLoading and Loaded the request to play is only remembered: Active stays false
    // and OnStart does not fire until Loaded.
    EXPECT_FALSE(a.animate.Active());
    EXPECT_EQ(a.starts, 0);
    a.animate.Loaded();
    EXPECT_TRUE(a.animate.Active());
    EXPECT_EQ(a.starts, 1);
    a.animate.SetActive(false);
}

TEST(Win7Animate, WithoutAClipPlayingRaises)
{
    TWin7Animate animate;
    // Caught by hand because the message text is checked too, which EXPECT_THROW cannot do.
    try {
        animate.SetActive(true);
        FAIL() << "no error";
    } catch (const EAnimateError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("AVI kann nicht geöffnet werden"));
    }
    EXPECT_FALSE(animate.Active());
    animate.SetCommonAVI(TCommonAVI::aviCopyFiles);
    int closes = 0;
    animate.OnClose = [&](QObject *) { ++closes; };
    // Choosing aviNone closes the open clip and fires OnClose.
    animate.SetCommonAVI(TCommonAVI::aviNone);
    EXPECT_FALSE(animate.IsOpen());
    EXPECT_EQ(closes, 1);
}

TEST(Win7Animate, RendersItsFrames)
{
    TWin7Animate animate;
    animate.SetTransparent(false);
    animate.SetCommonAVI(TCommonAVI::aviCopyFiles);
    // Seeking to a fixed frame makes the picture independent of the timer.
    animate.Seek(17);
    const QImage copy = Render(animate, QStringLiteral("animate-copyfiles"));
    animate.SetCommonAVI(TCommonAVI::aviFindFolder);
    animate.Seek(8);
    const QImage find = Render(animate, QStringLiteral("animate-findfolder"));
    EXPECT_EQ(copy.size(), QSize(272, 60));
    EXPECT_EQ(find.size(), QSize(80, 60));
    // Frames differ from one another: the clip moves.
    EXPECT_NE(standardanimations::Frame(TCommonAVI::aviFindFolder, 1),
        standardanimations::Frame(TCommonAVI::aviFindFolder, 8));
}

} // namespace
