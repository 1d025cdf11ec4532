/*
 * Drives the progress indicator through runs of Start, Step or SetPosition and Finish, then reads
 * the outcome from its getters, from a TExtProgressBar and from grabbed pixels. GlobalProgressBar
 * is the shared switch: while it points at a bar, percentages go to that bar; while it is null, a
 * red line two rows high is drawn on the active form, the focused control or a given panel. A form
 * therefore has to be active before Start, which activate() waits for. The last two tests cover
 * installing the indicator and the bar by itself.
 */
#include "TProgressLine.h"
#include "TExtProgressBar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

const QColor Red(255, 0, 0);
const QColor White(255, 255, 255);

// Counts whether a call let the application process its pending events.
class EventProbe : public QObject
{
public:
    // The offset from QEvent::User keeps the probe's events apart from Qt's own types, which lie
    // below that value.
    static constexpr QEvent::Type ProbeType = QEvent::Type(QEvent::User + 120);

    // Posts one event to itself ahead of the call. If the call runs the event queue, event()
    // receives it and m_delivered rises; otherwise it is still queued when the call returns.
    bool processesEvents(const std::function<void()> &call)
    {
        const int before = m_delivered;
        QCoreApplication::postEvent(this, new QEvent(ProbeType));
        call();
        // Withdraws a probe the call left queued, so that unanswered ones do not pile up over a
        // thousand probed steps.
        QCoreApplication::removePostedEvents(this, ProbeType);
        return m_delivered > before;
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != ProbeType)
            return QObject::event(event);
        ++m_delivered;
        return true;
    }

private:
    int m_delivered = 0;
};

// Returns a parentless form that the caller owns. Filling it with a known Window colour means
// that, with the default white, no red pixel in a grabbed image comes from the form itself.
std::unique_ptr<QWidget> makeForm(int width = 200, int height = 100, const QColor &back = White)
{
    auto form = std::make_unique<QWidget>();
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, back);
    form->setPalette(palette);
    form->setAutoFillBackground(true);
    form->resize(width, height);
    return form;
}

// Lets events run until Qt reports the form active, for about 5 seconds at most. The ASSERT leaves
// only this helper when it fails, so the calling test still runs on.
void activate(QWidget &form)
{
    form.show();
    QApplication::setActiveWindow(&form);
    QElapsedTimer timer;
    timer.start();
    while (QApplication::activeWindow() != &form && timer.elapsed() < 5000)
        QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &form);
}

// Length of the red line in rows y and y + 1 of what the widget shows;
// -1 when the rows differ, the red is not one run from x 0, or the row
// below the line is red too.
int shownLine(QWidget &widget, int y = 0)
{
    // grab() renders the widget together with its children, so a child that covers the line shows
    // up as missing red.
    const QImage image = widget.grab().toImage();
    // Counts red pixels from x 0 up to the first other colour. Columns 0 to 49 red gives 50; the
    // same with column 120 red as well gives -1.
    auto redRun = [&](int row) {
        int run = 0;
        while (run < image.width() && image.pixelColor(run, row) == Red)
            ++run;
        for (int x = run; x < image.width(); ++x)
            if (image.pixelColor(x, row) == Red)
                return -1;
        return run;
    };
    const int first = redRun(y);
    // The line must be exactly two rows high: runs of 50, 50 and 0 give 50, while 50, 50 and 50
    // give -1. Without a line the third row is not looked at.
    if (first != redRun(y + 1) || (first > 0 && redRun(y + 2) != 0))
        return -1;
    return first;
}

// As a member, line outlives the forms and bars that the test bodies hold as locals, also when a
// test ends without Finish.
class ProgressLineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GlobalProgressBar = nullptr;
        QApplication::setActiveWindow(nullptr);
    }
    // The bars are locals of the test bodies, so the pointer would dangle by now. It has to be
    // null before line is destroyed and before the next test starts.
    void TearDown() override { GlobalProgressBar = nullptr; }

    TProgressLine line;
    EventProbe probe;
};

// With 8 steps the odd ones fall on a half: 12.5 becomes 12, 37.5 becomes 38, 62.5 becomes 62 and
// 87.5 becomes 88. Counts of 0 and -4 are run as 1, so their first step already gives 100.
TEST_F(ProgressLineTest, StepsRoundHalvesToEvenAndStopAtTheCount)
{
    struct Case
    {
        int count;
        std::vector<int> percents; // after each step, also past the count
    };
    const Case cases[] = {
        { 0, { 100, 100 } },
        { -4, { 100 } },
        { 3, { 33, 67, 100, 100 } },
        { 8, { 12, 25, 38, 50, 62, 75, 88, 100, 100 } },
    };
    TExtProgressBar bar;
    GlobalProgressBar = &bar;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        line.Start(c.count);
        EXPECT_EQ(line.Count(), std::max(c.count, 1));
        EXPECT_EQ(bar.Position(), 0);
        for (size_t i = 0; i < c.percents.size(); ++i) {
            line.Step();
            EXPECT_EQ(line.GetPercent(), c.percents[i]) << "step " << i + 1;
            EXPECT_EQ(bar.Position(), c.percents[i]) << "step " << i + 1;
        }
        // Surplus steps do not move the position past the count, unlike SetPosition, which keeps a
        // value beyond it.
        EXPECT_EQ(line.Position(), line.Count());
        line.Finish();
    }
}

// The clamping applies to the percentage, not to the stored position: in a run of 10, position 25
// stays 25 but shows 100 percent, and -3 stays -3 but shows 0.
TEST_F(ProgressLineTest, SetPositionClampsToTheRun)
{
    struct Case
    {
        int value;
        int percent;
    };
    const Case cases[] = { { 5, 50 }, { 2, 20 }, { 25, 100 }, { 10, 100 }, { -3, 0 }, { 0, 0 }, { 1, 10 } };
    TExtProgressBar bar;
    GlobalProgressBar = &bar;
    line.Start(10);
    for (const Case &c : cases) {
        line.SetPosition(c.value);
        EXPECT_EQ(line.Position(), c.value);
        EXPECT_EQ(line.GetPercent(), c.percent) << c.value;
        EXPECT_EQ(bar.Position(), c.percent) << c.value;
    }
}

TEST_F(ProgressLineTest, EventsAreProcessedOnlyWhenThePercentageChanges)
{
    TExtProgressBar bar;
    GlobalProgressBar = &bar;
    // The bar always gets its chance to show, whatever the caller asks.
    EXPECT_TRUE(probe.processesEvents([&] { line.Start(1000, true, false); }));
    int processed = 0;
    for (int i = 0; i < 1000; ++i)
        processed += probe.processesEvents([&] { line.Step(); });
    // A thousand steps carry the percentage from 0 to 100 in changes of one point, so 100 of them
    // process events and the other 900 do not.
    EXPECT_EQ(processed, 100);
    EXPECT_FALSE(probe.processesEvents([&] { line.Step(); }));
    EXPECT_EQ(line.Position(), 1000);
    // The percentage is 100 before and after, so the jump from 1000 to 1200 runs no events.
    EXPECT_FALSE(probe.processesEvents([&] { line.SetPosition(1200); }));
    EXPECT_TRUE(probe.processesEvents([&] { line.SetPosition(0); }));
    EXPECT_TRUE(probe.processesEvents([&] { line.Finish(); }));

    GlobalProgressBar = nullptr;
    auto form = makeForm();
    activate(*form);
    // Without a bar the third argument decides whether Start processes events; with a bar, as
    // above, false had no effect.
    EXPECT_FALSE(probe.processesEvents([&] { line.Start(4, true, false); }));
    EXPECT_TRUE(probe.processesEvents([&] { line.Start(4, true, true); }));
    EXPECT_TRUE(probe.processesEvents([&] { line.Step(); }));
}

TEST_F(ProgressLineTest, LineFollowsThePercentageOnTheActiveForm)
{
    auto form = makeForm(200);
    activate(*form);
    line.Start(4);
    EXPECT_EQ(line.Control(), form.get());
    EXPECT_EQ(line.BackColor(), White);
    EXPECT_EQ(line.LineColor(), Red);
    EXPECT_EQ(shownLine(*form), 0);

    struct Case
    {
        std::function<void()> change;
        int length;
    };
    // The changes build on one another, so their order matters. On a form 200 pixels wide one step
    // of four is 25 percent, or 50 pixels; position 9 is cut to 100 percent, the full 200.
    const Case cases[] = {
        { [&] { line.Step(); }, 50 },
        { [&] { line.Step(); }, 100 },
        { [&] { line.Step(); }, 150 },
        { [&] { line.SetPosition(1); }, 50 }, // shorter: the rest is erased
        { [&] { line.SetPosition(9); }, 200 },
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        cases[i].change();
        EXPECT_EQ(shownLine(*form), cases[i].length) << "change " << i;
    }
    EXPECT_EQ(line.LineWidth(), 200);

    // The line is ours, not the form's painting: a repaint keeps it.
    form->repaint();
    EXPECT_EQ(shownLine(*form), 200);

    // A new run starts without the old line.
    line.Start(2);
    EXPECT_EQ(shownLine(*form), 0);

    line.Finish();
    EXPECT_EQ(shownLine(*form), 0);
    EXPECT_EQ(line.Control(), nullptr);
    EXPECT_EQ(line.Count(), 0);
    // Whatever carried the line must be gone from the form when Finish returns, not merely hidden.
    EXPECT_TRUE(form->findChildren<QWidget *>().isEmpty());
}

TEST_F(ProgressLineTest, LineOnAMainWindowRunsBelowItsMenuBar)
{
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&Datei"));
    window.setCentralWidget(new QLabel(QStringLiteral("Inhalt")));
    window.resize(300, 200);
    activate(window);
    line.Start(1);
    line.Step();
    // QRect::bottom() is the last row inside the menu bar, so the line is expected one row further
    // down.
    const int top = window.menuBar()->geometry().bottom() + 1;
    // A menu bar without height would put the line in row 0, and the two checks below would
    // contradict each other.
    ASSERT_GT(top, 0);
    EXPECT_EQ(shownLine(window, top), 300);
    EXPECT_EQ(shownLine(window, 0), 0);
}

TEST_F(ProgressLineTest, WithoutOnFormTheLineGoesOnTheFocusedControl)
{
    auto form = makeForm();
    auto *edit = new QLineEdit(form.get());
    edit->setGeometry(10, 10, 120, 30);
    // A second control that could take the focus, so that the choice of edit rests on the focus
    // and not on its being the sole candidate.
    new QLineEdit(form.get());
    activate(*form);
    edit->setFocus();

    line.Start(2, false);
    EXPECT_EQ(line.Control(), edit);
    line.Step();
    EXPECT_EQ(shownLine(*edit), 60);
    EXPECT_EQ(line.LineWidth(), 120);
    line.Finish();

    auto bare = makeForm();
    // A QLabel takes no focus by default, which leaves this form active but without a focused
    // control.
    new QLabel(QStringLiteral("Kein Fokus"), bare.get());
    activate(*bare);
    line.Start(2, false);
    EXPECT_EQ(line.Control(), nullptr);
    line.Step();
    EXPECT_EQ(line.Position(), 0);
}

TEST_F(ProgressLineTest, WithoutAnActiveFormNothingIsDrawnUntilFinish)
{
    auto form = makeForm();
    form->show();
    // Showing a form may activate it, so the active window is cleared afterwards and the assertion
    // confirms the starting state.
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);

    line.Start(4);
    EXPECT_EQ(line.Control(), nullptr);
    EXPECT_EQ(line.BackColor(), QApplication::palette().color(QPalette::Button));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(probe.processesEvents([&] { line.Step(); }));
    // Without a control or a bar, steps are dropped rather than counted silently.
    EXPECT_EQ(line.Position(), 0);
    EXPECT_EQ(shownLine(*form), 0);
    line.Finish();
    EXPECT_EQ(line.Count(), 0);
}

// The panel is 100 pixels wide, so percentages and line lengths are the same number.
TEST_F(ProgressLineTest, PanelLineCoversThePanelsChildren)
{
    auto form = makeForm();
    auto *panel = new QFrame(form.get());
    panel->setGeometry(10, 20, 100, 50);
    auto *caption = new QLabel(QStringLiteral("Überschrift"), panel);
    caption->setGeometry(0, 0, 100, 20);
    caption->setAutoFillBackground(true);
    form->show(); // the panel gets its line whether its form is active or not

    line.StartOnPanel(4, panel);
    EXPECT_EQ(line.Control(), panel);
    line.Step();
    EXPECT_EQ(shownLine(*panel), 25);
    // A child that appears during the run does not hide the line.
    auto *later = new QLabel(QStringLiteral("Später"), panel);
    later->setGeometry(0, 0, 100, 20);
    // A new child is stacked above its older siblings, and its filled background would paint over
    // the rows of the line unless the line comes back on top.
    later->setAutoFillBackground(true);
    later->show();
    line.Step();
    EXPECT_EQ(shownLine(*panel), 50);
    // Only the panel carries the line.
    EXPECT_EQ(form->grab(QRect(0, 0, 200, 2)).toImage().pixelColor(5, 0), White);

    // The panel goes away in the middle of the run (events are processed
    // between steps): the run goes on without a line.
    delete panel;
    // The indicator has to notice the deletion by itself, as nothing here tells it. The next step
    // would reach 75 percent but then neither draws nor processes events.
    EXPECT_EQ(line.Control(), nullptr);
    EXPECT_FALSE(probe.processesEvents([&] { line.Step(); }));
    line.Finish();
    EXPECT_EQ(line.Count(), 0);
}

// The bar begins hidden, in marquee mode and with a foreign range, so the checks after Start prove
// that each of these is reset.
TEST_F(ProgressLineTest, BarModeShowsPercentagesAndFinishLeavesTheBarVisible)
{
    TExtProgressBar bar;
    bar.SetMax(500);
    bar.SetPosition(300);
    bar.SetMarquee(true);
    bar.SetAnimateMarquee(true);
    bar.hide();
    GlobalProgressBar = &bar;

    auto form = makeForm();
    activate(*form);
    line.Start(4);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_EQ(bar.Max(), 100);
    EXPECT_FALSE(bar.Marquee());
    EXPECT_FALSE(bar.AnimateMarquee());
    EXPECT_TRUE(bar.Visible());

    line.Step();
    EXPECT_EQ(bar.Position(), 25);
    EXPECT_EQ(shownLine(*form), 0);

    bar.SetMarquee(true);
    line.Finish();
    EXPECT_TRUE(bar.Visible());
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_FALSE(bar.Marquee());
    EXPECT_FALSE(bar.AnimateMarquee());

    // A panel run leaves the bar where it stands.
    bar.SetPosition(40);
    bar.SetMax(200);
    line.StartOnPanel(4, form.get());
    EXPECT_EQ(bar.Position(), 40);
    EXPECT_EQ(bar.Max(), 100);
}

// The target is chosen anew at each step while the count runs on: 25 percent as a line of 50
// pixels, 50 percent on the bar, then 75 percent as a line of 150. The bar keeps 50 because it was
// no longer installed for the third step.
TEST_F(ProgressLineTest, ShowingOrHidingThePopupSwitchesTheModeMidRun)
{
    auto form = makeForm(200);
    activate(*form);
    line.Start(4);
    line.Step();
    EXPECT_EQ(shownLine(*form), 50);

    TExtProgressBar bar;
    GlobalProgressBar = &bar;
    line.Step();
    EXPECT_EQ(bar.Position(), 50);
    EXPECT_EQ(shownLine(*form), 0); // no line anywhere while the bar shows

    GlobalProgressBar = nullptr;
    line.Step();
    EXPECT_EQ(shownLine(*form), 150);
    EXPECT_EQ(bar.Position(), 50);
}

TEST(ProgressLineInstall, InstallsTheSingleIndicatorAsProgressLine)
{
    InstallProgressLine();
    EXPECT_EQ(ProgressLine, &TheProgressLine());
    EXPECT_EQ(&TheProgressLine(), &TheProgressLine());
    // Also takes the indicator out of the global pointer again for tests that run later.
    SetProgressLine(nullptr);
    EXPECT_NE(ProgressLine, &TheProgressLine());
}

// Qt shows its busy animation when minimum and maximum are both 0, so the bar has to remember its
// real maximum and position and write them back when the marquee ends.
TEST(ExtProgressBar, MarqueeKeepsRangeAndPosition)
{
    TExtProgressBar bar;
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), 100);
    EXPECT_FALSE(bar.isTextVisible());
    bar.SetMax(200);
    bar.SetPosition(150);
    bar.SetMarquee(true);
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.maximum(), 0); // Qt's busy mode
    EXPECT_EQ(bar.Position(), 150);
    bar.SetPosition(80);
    bar.SetMarquee(false);
    EXPECT_EQ(bar.maximum(), 200);
    EXPECT_EQ(bar.value(), 80);

    bar.SetPosition(500);
    EXPECT_EQ(bar.Position(), 200);
    // Lowering the maximum pulls the position along, here from 200 to 120.
    bar.SetMax(120);
    EXPECT_EQ(bar.Position(), 120);
    EXPECT_EQ(bar.value(), 120);
}

} // namespace
