// Speed buttons, action links and resource glyph buttons.
#include "InputEvents.h"
#include "QStringPrinter.h"
#include "StandardButtonImages.h"
#include "TImgButtonActionLink.h"
#include "TImgSpeedBtn.h"
#include "TResBitBtn.h"

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace inputevents;

namespace {

// A move with the left button held, as while pressing.
void drag(QWidget *widget, QPoint pos)
{
    // The event's own button is NoButton, because a move is not caused by a button; the left
    // button stands in the state of held buttons instead. That state is how a widget can tell
    // dragging from plain hovering.
    QMouseEvent event(QEvent::MouseMove, QPointF(pos), QPointF(widget->mapToGlobal(pos)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers before it returns, so a test can check the button state on the very next
    // line.
    QApplication::sendEvent(widget, &event);
}

// Two grouped buttons on one form, with their events recorded.
struct Group
{
    // The form is the parent of the three buttons and deletes them when the Group goes out of
    // scope; no test may delete them itself. The handlers set in the constructor capture this, so
    // a Group has to stay where it was built.
    QWidget form;
    TCustomSpeedBtn *first = new TCustomSpeedBtn(&form);
    TCustomSpeedBtn *second = new TCustomSpeedBtn(&form);
    TCustomSpeedBtn *other = new TCustomSpeedBtn(&form); // another group
    QStringList events;

    Group()
    {
        int x = 0;
        for (const auto &[b, name] : std::initializer_list<std::pair<TCustomSpeedBtn *, const char *>> {
                 { first, "first" }, { second, "second" }, { other, "other" } }) {
            b->setObjectName(QString::fromLatin1(name));
            // first and second share group 1, while other sits alone in group 2 and serves as the
            // control: nothing done in group 1 may change it.
            b->SetGroupIndex(b == other ? 2 : 1);
            b->move(x, 0);
            // A step of 30 puts the buttons at x = 0, 30 and 60. With the default width of 25 that
            // leaves 5 pixels between them, so a click lands on one button.
            x += 30;
            // The flag tells a change made with the mouse from one made by code. It goes into the
            // recorded text, so the string lists below check the source of a change as well as its
            // order.
            b->OnBtnDown = [this](QObject *s, bool mouse) {
                events << s->objectName() + QString::fromLatin1(mouse ? " down (Maus)" : " down");
            };
            b->OnBtnUp = [this](QObject *s, bool mouse) {
                events << s->objectName() + QString::fromLatin1(mouse ? " up (Maus)" : " up");
            };
            b->OnClick = [this](QObject *s) { events << s->objectName() + QStringLiteral(" click"); };
        }
        form.show();
    }
};

// Walks one button through the rules of SetDown: without a group the call is dropped, with a group
// it takes hold, and going up again by SetDown(false) needs AllowAllUp.
TEST(SpeedBtn, OnlyGroupedButtonsGoDown)
{
    TCustomSpeedBtn button;
    EXPECT_EQ(button.size(), QSize(25, 25));
    button.SetDown(true);
    EXPECT_FALSE(button.Down());
    button.SetGroupIndex(3);
    button.SetDown(true);
    EXPECT_TRUE(button.Down());
    EXPECT_EQ(button.ButtonState(), TCustomSpeedBtn::bsExclusive);
    button.SetDown(false);
    EXPECT_TRUE(button.Down()) << "without AllowAllUp a down button stays down";
    button.SetAllowAllUp(true);
    button.SetDown(false);
    EXPECT_FALSE(button.Down());
}

TEST(SpeedBtn, PressingTheSecondRaisesTheFirst)
{
    Group g;
    g.first->SetDown(true);
    g.other->SetDown(true);
    // Both SetDown calls have recorded their own entries. They are cleared so that the next list
    // holds just what the click causes.
    g.events.clear();
    click(g.second);
    EXPECT_TRUE(g.second->Down());
    EXPECT_FALSE(g.first->Down());
    EXPECT_TRUE(g.other->Down()) << "another group stays";
    // With the mouse the new button goes down first, the old one is raised after it, and the click
    // comes last. SetDown from code reports in another order, checked at the end of this test.
    EXPECT_EQ(g.events, (QStringList { "second down (Maus)", "first up (Maus)", "second click" }));

    // Clicking the down one again does not raise it without AllowAllUp.
    g.events.clear();
    click(g.second);
    EXPECT_TRUE(g.second->Down());
    // The state did not change, so neither a down nor an up is reported, but the click still is.
    EXPECT_EQ(g.events, QStringList { "second click" });

    // With AllowAllUp it goes up; the group shares the setting.
    g.first->SetAllowAllUp(true);
    // The setting was made on first and is read through second, which shows that it reaches the
    // other members of the group.
    EXPECT_TRUE(g.second->AllowAllUp());
    g.events.clear();
    click(g.second);
    EXPECT_FALSE(g.second->Down());
    EXPECT_EQ(g.events, (QStringList { "second up (Maus)", "second click" }));

    // SetDown from code: the others go up first, then OnBtnDown without the mouse.
    g.events.clear();
    // Both buttons of the group are up at this point, so the first call reports a single "first
    // down". The second call then has something to raise, which gives three entries in all.
    g.first->SetDown(true);
    g.second->SetDown(true);
    EXPECT_EQ(g.events, (QStringList { "first down", "first up", "second down" }));
}

TEST(SpeedBtn, ReleaseOutsideDoesNotClick)
{
    Group g;
    g.events.clear();
    mousePress(g.first, { 5, 5 });
    EXPECT_EQ(g.first->ButtonState(), TCustomSpeedBtn::bsDown);
    // The button is 25 by 25, so (100, 100) lies outside and (6, 6) inside. The shown state
    // follows the pointer while the press goes on.
    drag(g.first, { 100, 100 });
    EXPECT_EQ(g.first->ButtonState(), TCustomSpeedBtn::bsUp) << "moving out shows it raised";
    drag(g.first, { 6, 6 });
    EXPECT_EQ(g.first->ButtonState(), TCustomSpeedBtn::bsDown);
    drag(g.first, { 100, 100 });
    // The last move before the release was to the outside, so the press ends without a click and
    // the button stays up.
    mouseRelease(g.first, { 100, 100 });
    EXPECT_FALSE(g.first->Down());
    // The one entry dates from the press. Neither the drags nor the release outside added an up or
    // a click.
    EXPECT_EQ(g.events, QStringList { "first down (Maus)" });

    // An ungrouped button reports going up on release.
    TCustomSpeedBtn plain;
    QStringList events;
    plain.OnBtnUp = [&](QObject *, bool mouse) { events << (mouse ? "up (Maus)" : "up"); };
    plain.OnClick = [&](QObject *) { events << "click"; };
    plain.show();
    click(&plain);
    // The up report comes before the click, so an OnClick handler already finds the button
    // released.
    EXPECT_EQ(events, (QStringList { "up (Maus)", "click" }));
    plain.setEnabled(false);
    click(&plain);
    // The list still has its two entries from the first click; a disabled button adds neither an
    // up nor a click.
    EXPECT_EQ(events.size(), 2) << "a disabled button does nothing";
}

// Checks the three phases of a held button: a press that starts the timer without clicking,
// repeats driven by the timer, and a release that clicks once more and stops it.
TEST(SpeedBtn, AutoRepeatClicksWhileHeld)
{
    TCustomSpeedBtn button;
    button.SetAutoRepeat(true);
    int clicks = 0;
    button.OnClick = [&](QObject *) { ++clicks; };
    button.show();
    mousePress(&button, { 5, 5 });
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(button.RepeatTimer().isActive());
    // The timer starts with the longer-named delay, RepeatDelayMs, and has changed to
    // RepeatIntervalMs by the time two repeats have come.
    EXPECT_EQ(button.RepeatTimer().interval(), TCustomSpeedBtn::RepeatDelayMs);
    // Wait for the repeats (bounded; no timing is measured).
    const QDeadlineTimer deadline(10000);
    // The timer can fire only while events are processed, so the loop pumps them itself. The short
    // sleep keeps it from spinning, and the deadline of 10 seconds ends it if no repeats come.
    while (clicks < 2 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    // Stops the test here if the deadline ran out, since the interval and release checks below
    // make sense only after repeats.
    ASSERT_GE(clicks, 2);
    EXPECT_EQ(button.RepeatTimer().interval(), TCustomSpeedBtn::RepeatIntervalMs);
    // The number of repeats depends on the machine's speed, so the count is noted just before the
    // release and compared relative to that.
    const int held = clicks;
    mouseRelease(&button, { 5, 5 });
    EXPECT_EQ(clicks, held + 1) << "once more on release";
    EXPECT_FALSE(button.RepeatTimer().isActive());
}

TEST(ImgSpeedBtn, PictureRulesOfTheImageButton)
{
    TImgSpeedBtn button;
    button.SetKind(bkPrinter);
    EXPECT_TRUE(button.Caption().isEmpty()) << "a kind gives no caption";
    auto picture = button.CurrentPicture();
    // Addresses are compared, not pixels: the button has to point at the shared standard list of
    // its size, not at a copy.
    EXPECT_EQ(picture.list.alpha, &StandardButtonImages(dsImages18));
    EXPECT_EQ(picture.index, KindImageIndex(bkPrinter));
    button.SetDefaultSize(dsImages32);
    button.setEnabled(false);
    picture = button.CurrentPicture();
    EXPECT_EQ(picture.list.alpha, &StandardButtonImages(dsImages32));
    // A disabled button still delivers a picture from the standard list; the flag tells the
    // painting to show it as disabled.
    EXPECT_FALSE(picture.enabled);

    TMyImageList list(16, 16);
    list.AddBitmap(QImage(16, 16, QImage::Format_ARGB32));
    TImgSpeedBtn own;
    own.SetKind(bkOK);
    own.SetEnabledImages(&list);
    // Giving the button its own image list replaces the kind bkOK by bkCustom, so a standard kind
    // and an own list do not stand side by side.
    EXPECT_EQ(own.Kind(), bkCustom);
    own.SetEnabledIndex(0);
    // DisabledIndex is not set in this test; it reads the same as the enabled index.
    EXPECT_EQ(own.DisabledIndex(), 0);

    // AutoSize: picture, spacing, caption and a margin of 4 on each side.
    own.SetCaption(QStringLiteral("Neu"));
    own.SetAutoSize(true);
    // TextShowMnemonic measures the caption with the meaning of "&" taken into account, so a
    // mnemonic mark adds no width.
    const QSize text = own.fontMetrics().size(Qt::TextShowMnemonic, QStringLiteral("Neu"));
    // The 8 is the margin of 4 on both sides. A caption 24 pixels wide would give 16 + 4 + 24 + 8
    // = 52.
    EXPECT_EQ(own.width(), 16 + 4 + text.width() + 8);
    // Picture and caption stand next to each other, so the taller of the two counts. A text height
    // of 15 gives 16 + 8 = 24.
    EXPECT_EQ(own.height(), qMax(16, text.height()) + 8);
}

TEST(ImgButtonActionLink, FollowsTheAction)
{
    QAction action(QStringLiteral("Drucken"));
    // QAction has no image index of its own, so the number travels as a dynamic property, and the
    // link looks it up by this exact name.
    action.setProperty("ImageIndex", 26);
    int triggered = 0;
    QObject::connect(&action, &QAction::triggered, [&] { ++triggered; });
    TImgButton button;
    new TImgButtonActionLink(&button, &action);
    EXPECT_EQ(button.Caption(), QStringLiteral("Drucken"));
    EXPECT_EQ(button.EnabledIndex(), 26);
    // The single ImageIndex of the action serves for both the enabled and the disabled picture.
    EXPECT_EQ(button.DisabledIndex(), 26);
    action.setEnabled(false);
    EXPECT_FALSE(button.isEnabled());
    // The action has to be enabled again before the click, because a disabled button ignores it
    // and triggered would stay 0.
    action.setEnabled(true);
    button.click();
    EXPECT_EQ(triggered, 1);

    QAction toggle(QStringLiteral("Liste"));
    toggle.setCheckable(true);
    TImgSpeedBtn speed;
    // The checked state of the action becomes the down state of the button. That needs a group, or
    // going down would be refused, and AllowAllUp, or setChecked(false) could not raise the
    // button.
    speed.SetGroupIndex(1);
    speed.SetAllowAllUp(true);
    new TImgButtonActionLink(&speed, &toggle);
    toggle.setChecked(true);
    EXPECT_TRUE(speed.Down());
    toggle.setChecked(false);
    EXPECT_FALSE(speed.Down());
}

TEST(ResBitBtn, GlyphFromItsResourceName)
{
    TResBitBtn button;
    button.SetAutoNumGlyphs(true);
    button.SetGlyphRes(QStringLiteral("bbOk"));
    // The name was given as "bbOk" and comes back in upper case, so names are compared without
    // regard to case.
    EXPECT_EQ(button.GlyphRes(), QStringLiteral("BBOK"));
    EXPECT_EQ(button.Glyph().size(), QSize(36, 18));
    // With AutoNumGlyphs the count comes from the shape of the strip: 36 / 18 = 2 square glyphs,
    // and one of them gives the icon size of 18 by 18.
    EXPECT_EQ(button.NumGlyphs(), 2);
    EXPECT_EQ(button.iconSize(), QSize(18, 18));
    // One picture per name, shared.
    EXPECT_EQ(GlyphResource(QStringLiteral("BBOK")), GlyphResource(QStringLiteral("bbok")));

    QImage strip(60, 20, QImage::Format_ARGB32);
    strip.fill(Qt::green);
    // Registered in lower case and asked for in upper case below. The strip of 60 by 20 then
    // yields 60 / 20 = 3 glyphs.
    RegisterGlyphResource(QStringLiteral("bm_eigen"), strip);
    button.SetGlyphRes(QStringLiteral("BM_EIGEN"));
    EXPECT_EQ(button.NumGlyphs(), 3);
    button.SetGlyphRes(QStringLiteral("GIBTESNICHT"));
    // An unknown name empties both the glyph and the icon; the strip set before does not remain.
    EXPECT_TRUE(button.Glyph().isNull());
    EXPECT_TRUE(button.icon().isNull());
}

TEST(ResBitBtn, MenuItemLink)
{
    QAction item(QStringLiteral("Beenden"));
    item.setProperty("HelpContext", 12);
    // Disabled before the link is made, so SetMenuItem has to take over the state that exists
    // already, not just later changes.
    item.setEnabled(false);
    int triggered = 0;
    QObject::connect(&item, &QAction::triggered, [&] { ++triggered; });
    TResBitBtn button;
    button.SetMenuItem(&item);
    EXPECT_FALSE(button.isEnabled());
    EXPECT_EQ(HelpContextOf(&button), 12);
    button.setEnabled(true);
    // The link works both ways: the item's state reached the button above, and the button's state
    // goes back to the item here. The click below depends on it.
    EXPECT_TRUE(item.isEnabled()) << "enabling the button enables the item";
    button.click();
    EXPECT_EQ(triggered, 1);
}

} // namespace

namespace {

TEST(ImgSpeedBtn, RowRenders)
{
    QWidget bar;
    // Six places of 30 pixels take 180, and the remaining 110 are for the button with a caption,
    // which starts at 185.
    bar.resize(6 * 30 + 110, 32);
    const TImgButtonKind kinds[] = { bkFileNew, bkFileOpen, bkFileSave, bkCut, bkCopy, bkPaste };
    std::vector<TImgSpeedBtn *> buttons;
    for (int i = 0; i < 6; ++i) {
        auto *b = new TImgSpeedBtn(&bar);
        b->SetKind(kinds[i]);
        b->SetDefaultSize(dsImages22);
        b->setGeometry(2 + i * 30, 2, 28, 28);
        b->SetFlat(i >= 3);
        // Buttons 1 and 2 form a group, because an ungrouped button could not be shown held down.
        // The others stay ungrouped, and the flat look starts at button 3.
        b->SetGroupIndex(i == 1 || i == 2 ? 1 : 0);
        buttons.push_back(b);
    }
    buttons[1]->SetDown(true);
    buttons[5]->setEnabled(false);
    auto *captioned = new TImgSpeedBtn(&bar);
    captioned->SetKind(bkZoomIn);
    captioned->SetDefaultSize(dsImages22);
    captioned->SetCaption(QStringLiteral("&Zoom"));
    captioned->SetAutoSize(true);
    captioned->move(185, 2);
    // A lower bound rather than an exact width, since the width of the caption depends on the font
    // of the machine.
    EXPECT_GE(captioned->width(), captioned->fontMetrics().horizontalAdvance(QStringLiteral("Zoom")) + 18);
    // Without the variable the picture goes to the home directory. The directory must exist and be
    // writable, as a failed save fails the test.
    const QString dir = qEnvironmentVariableIsSet("TVX_RENDER_DIR") ? qEnvironmentVariable("TVX_RENDER_DIR")
                                                                    : QDir::homePath();
    EXPECT_TRUE(bar.grab().save(dir + QStringLiteral("/speed-buttons.png")));
}

} // namespace
