/*
 * Resizes a container and checks how TDynObjects moves and sizes the controls registered with it.
 * Each control has four percentages, for left, top, width and height, which say how much of the
 * container's growth since TDynObjects was created goes to that coordinate. A new container size
 * takes effect only when Resize is called after it.
 */
#include "TDynObjects.h"

#include <QFrame>

#include <gtest/gtest.h>

namespace {

// The 400 x 300 container is the creation size that growth is measured from, so it must be set
// before a TDynObjects is built on it.
struct Form
{
    QWidget container;
    QFrame *control = new QFrame(&container);

    Form()
    {
        container.resize(400, 300);
        control->setGeometry(20, 30, 100, 50);
    }
};

TEST(DynObjects, ControlsMoveAndGrowByTheirSharesOfTheGrowth)
{
    struct Case
    {
        int pct[4];
        QSize size;
        QRect bounds;
    };
    // In the second case the container grows by 40 x 60: half of 40 moves left from 20 to 40 and
    // widens 100 to 120, while top and height have no share. In the last, growth of 30 x 20 at
    // -100 percent shrinks the size to 70 x 30.
    const Case cases[] = {
        { { 0, 0, 100, 100 }, { 440, 360 }, { 20, 30, 140, 110 } },
        { { 50, 0, 50, 0 }, { 440, 360 }, { 40, 30, 120, 50 } },
        { { 0, 100, 0, 0 }, { 400, 320 }, { 20, 50, 100, 50 } },
        { { 50, 50, 50, 50 }, { 415, 315 }, { 27, 37, 107, 57 } }, // odd growth truncated: 7
        { { 50, 50, 50, 50 }, { 385, 285 }, { 13, 23, 93, 43 } }, // shrinking: -7
        { { 100, 100, -100, -100 }, { 430, 320 }, { 50, 50, 70, 30 } },
    };
    for (const Case &c : cases) {
        Form f;
        TDynObjects dyn(&f.container);
        dyn.Add(f.control, c.pct[0], c.pct[1], c.pct[2], c.pct[3]);
        f.container.resize(c.size);
        dyn.Resize(&f.container);
        EXPECT_EQ(f.control->geometry(), c.bounds) << c.pct[0] << c.pct[1] << c.pct[2] << c.pct[3];
    }
}

TEST(DynObjects, ZeroShareLeavesTheCoordinateButTheCreationSizeRestoresAll)
{
    Form f;
    TDynObjects dyn(&f.container);
    dyn.Add(f.control, 0, 0, 100, 0);
    f.container.resize(450, 350);
    dyn.Resize(&f.container);
    EXPECT_EQ(f.control->geometry(), QRect(20, 30, 150, 50));
    f.control->move(60, 70); // the form moves it itself
    f.container.resize(460, 340);
    dyn.Resize(&f.container);
    // The width is the base 100 plus 60 of total growth, not 150 plus a step. Left and top have no
    // share and stay where the form put them.
    EXPECT_EQ(f.control->geometry(), QRect(60, 70, 160, 50));
    f.container.resize(400, 300);
    dyn.Resize(&f.container);
    EXPECT_EQ(f.control->geometry(), QRect(20, 30, 100, 50));
}

TEST(DynObjects, ResizeToTheSameSizeAppliesNothing)
{
    Form f;
    TDynObjects dyn(&f.container);
    dyn.Add(f.control, 0, 0, 100, 100);
    f.container.resize(420, 320);
    dyn.Resize(&f.container);
    // These odd bounds would be overwritten if Resize applied anything.
    f.control->setGeometry(1, 2, 3, 4);
    dyn.Resize(&f.container);
    EXPECT_EQ(f.control->geometry(), QRect(1, 2, 3, 4));
    dyn.Resize(nullptr); // a missing container does nothing
}

TEST(DynObjects, ControlsAddedAfterGrowthKeepTheirBounds)
{
    Form f;
    TDynObjects dyn(&f.container);
    f.container.resize(500, 400);
    dyn.Resize(&f.container);
    dyn.Add(f.control, 50, 50, 50, 50);
    EXPECT_EQ(f.control->geometry(), QRect(20, 30, 100, 50));
    f.container.resize(400, 300); // back to the creation size: the bases
    dyn.Resize(&f.container);
    // At registration the container had already grown by 100 each way, so half of that is taken
    // off to find the bases: left 20 - 50 = -30, width 100 - 50 = 50.
    EXPECT_EQ(f.control->geometry(), QRect(-30, -20, 50, 0));
}

TEST(DynObjects, SetHeightKeepsTheNewHeightAsTheBase)
{
    Form f;
    TDynObjects dyn(&f.container);
    dyn.Add(f.control, 0, 0, 0, 50);
    f.container.resize(400, 340);
    dyn.Resize(&f.container);
    EXPECT_EQ(f.control->height(), 70);
    // At this point growth contributes 20, so the base becomes 90 - 20 = 70. A growth of 60 then
    // gives 70 + 30 = 100.
    dyn.SetHeight(f.control, 90);
    EXPECT_EQ(f.control->height(), 90);
    f.container.resize(400, 360);
    dyn.Resize(&f.container);
    EXPECT_EQ(f.control->height(), 100);
    f.container.resize(400, 300);
    dyn.Resize(&f.container);
    EXPECT_EQ(f.control->height(), 70);

    QFrame stranger;
    dyn.SetHeight(&stranger, 10); // not registered: nothing
    EXPECT_NE(stranger.height(), 10);
}

TEST(DynObjects, RemovedAndDestroyedControlsAreLeftAlone)
{
    Form f;
    auto *other = new QFrame(&f.container);
    other->setGeometry(0, 0, 10, 10);
    TDynObjects dyn(&f.container);
    dyn.Add(f.control, 0, 0, 100, 0);
    dyn.Add(other, 0, 0, 100, 0);
    dyn.Remove(f.control);
    // Removing a control a second time has no effect.
    dyn.Remove(f.control);
    EXPECT_EQ(dyn.Count(), 1);
    // Deleted while still registered; the Resize below must not touch it.
    delete other;
    f.container.resize(500, 300);
    dyn.Resize(&f.container);
    EXPECT_EQ(f.control->width(), 100);
}

} // namespace
