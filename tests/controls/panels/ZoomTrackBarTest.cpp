/*
 * Checks a track bar with labels beside it: where bar and labels lie for tick marks on either
 * side, how a position is limited and reported, and how disabling looks. The control wraps an
 * inner slider reached through TrackBar(), and LabelPlaces() gives the text and rectangle of the
 * labels. OnScroll gets the position by reference, but a handler's change counts for SetPosition
 * and not for user scrolling.
 */
#include "RenderSupport.h"
#include "TZoomTrackBar.h"

#include <gtest/gtest.h>

namespace {

QStringList Texts(const TZoomTrackBar &bar)
{
    QStringList texts;
    for (const auto &label : bar.LabelPlaces())
        texts << label.Text;
    return texts;
}

TEST(ZoomTrackBar, DefaultLabelsAreTheValuesOfTheTickMarksUnderTheBar)
{
    TZoomTrackBar bar;
    bar.resize(300, 60);
    EXPECT_EQ(Texts(bar), QStringList({ "0", "20", "40", "60", "80", "100" }));
    const auto places = bar.LabelPlaces();
    const QRect track = bar.TrackBar()->geometry();
    EXPECT_EQ(track.top(), bar.GetInnerRect().top()); // the bar against the top
    EXPECT_EQ(track.height(), bar.ThumbLength() + 7);
    for (int i = 0; i < places.size(); ++i) {
        // QRect::bottom() is the last row inside, so + 1 means the labels touch the bar without a
        // gap.
        EXPECT_EQ(places[i].Rect.top(), track.bottom() + 1);
        if (i > 0) {
            EXPECT_GT(places[i].Rect.center().x(), places[i - 1].Rect.center().x());
        }
    }
    // The labels stand under the tick marks: evenly apart.
    const int first = places.first().Rect.center().x();
    const int last = places.last().Rect.center().x();
    // Six labels have five steps between them, so the third lies two fifths of the way; 2 pixels
    // allow for rounding.
    EXPECT_NEAR(places[2].Rect.center().x(), first + (last - first) * 2 / 5, 2);
    Render(bar, QStringLiteral("zoomtrackbar"));

    bar.SetLabels({ "klein", "mittel", "groß" });
    EXPECT_EQ(Texts(bar), QStringList({ "klein", "mittel", "groß" }));
    bar.SetLabelsVisible(false);
    EXPECT_TRUE(bar.LabelPlaces().isEmpty());
}

TEST(ZoomTrackBar, TickMarksAboveMoveTheBarDownAndTheLabelsAbove)
{
    TZoomTrackBar bar;
    bar.resize(300, 60);
    bar.SetTickMarks(TTickMark::tmTopLeft);
    const QRect track = bar.TrackBar()->geometry();
    EXPECT_EQ(track.bottom(), bar.GetInnerRect().bottom());
    EXPECT_EQ(track.height(), bar.ThumbLength() + 10);
    for (const auto &label : bar.LabelPlaces())
        EXPECT_EQ(label.Rect.bottom() + 1, track.top());
    Render(bar, QStringLiteral("zoomtrackbar-top"));

    // With a vertical bar the top-left setting puts the labels on the left, and the bar takes 12
    // pixels beyond the thumb length instead of 10.
    bar.SetOrientation(TTrackBarOrientation::trVertical);
    bar.resize(80, 300);
    EXPECT_EQ(bar.TrackBar()->geometry().width(), bar.ThumbLength() + 12);
    for (const auto &label : bar.LabelPlaces())
        EXPECT_EQ(label.Rect.right() + 1, bar.TrackBar()->geometry().left());
}

TEST(ZoomTrackBar, SetPositionIsLimitedAndTheScrollHandlerHasTheLastWord)
{
    TZoomTrackBar bar;
    std::vector<std::pair<TScrollCode, int>> heard;
    bar.OnScroll = [&](QObject *, TScrollCode code, int &pos) { heard.emplace_back(code, pos); };
    bar.SetPosition(150);
    EXPECT_EQ(bar.Position(), 100);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, TScrollCode::scEndScroll);
    EXPECT_EQ(heard[0].second, 100);
    bar.SetPosition(100); // unchanged: nothing
    EXPECT_EQ(heard.size(), 1u);

    // The 150 above was limited before the handler heard it. Here the handler writes 40, which
    // replaces the requested 70.
    bar.OnScroll = [](QObject *, TScrollCode, int &pos) { pos = 40; };
    bar.SetPosition(70);
    EXPECT_EQ(bar.Position(), 40);
}

TEST(ZoomTrackBar, UserScrollingIsReportedWithItsCode)
{
    TZoomTrackBar bar;
    std::vector<std::pair<TScrollCode, int>> heard;
    bar.OnScroll = [&](QObject *, TScrollCode code, int &pos) {
        heard.emplace_back(code, pos);
        pos = 0; // not applied
    };
    // A single step moves by 10 and a page by 20 more. The 0 written by the handler is ignored, so
    // the page step starts from 10 and reports 30.
    bar.TrackBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar.TrackBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], std::make_pair(TScrollCode::scLineDown, 10));
    EXPECT_EQ(heard[1], std::make_pair(TScrollCode::scPageDown, 30));
    EXPECT_EQ(bar.Position(), 30);
}

TEST(ZoomTrackBar, DisablingEmbossesTheLabelsAndDisablesTheBar)
{
    TZoomTrackBar bar;
    bar.resize(300, 60);
    const QImage enabled = Render(bar, QStringLiteral("zoomtrackbar-enabled"));
    bar.SetEnabled(false);
    EXPECT_FALSE(bar.TrackBar()->isEnabled());
    // SetEnabled disables the inner slider, while the widget itself stays enabled for Qt.
    EXPECT_TRUE(bar.isEnabled());
    const QImage disabled = Render(bar, QStringLiteral("zoomtrackbar-disabled"));
    const QRect label = bar.LabelPlaces().at(2).Rect;
    // Finds the darkest grey inside the third label's rectangle. Enabled text must get below 80
    // and embossed text must stay above 120.
    auto darkest = [&](const QImage &image) {
        int value = 255;
        for (int y = label.top(); y <= label.bottom(); ++y)
            for (int x = label.left(); x <= label.right(); ++x)
                value = qMin(value, qGray(image.pixel(x, y)));
        return value;
    };
    EXPECT_LT(darkest(enabled), 80);
    EXPECT_GT(darkest(disabled), 120);
    bar.SetEnabled(true);
    EXPECT_TRUE(bar.TrackBar()->isEnabled());
}

} // namespace
