/*
 * Checks the helpers that place, size and enable forms, find items by their data pointer, run a
 * window until it has a result, and supply cursors. Expected positions are computed here from the
 * reference rectangle and the form's frame. The main form is shared global state, so tests that
 * set it to a local window clear it again before that window is destroyed. The ScreenFit tests
 * show real windows and process events before measuring, because frames and final sizes are known
 * only then.
 */
#include "FormHelpers.h"

#include "ProgramCursors.h"
#include "ScreenFit.h"
#include "TMyMemIniFile.h"
#include "TMyMemIniFileControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The full screen area, while the ScreenFit tests further down use the available area, which can
// be smaller.
QRect screen()
{
    return QGuiApplication::primaryScreen()->geometry();
}

// Centres by the outer frame, not the client area. A 100 x 60 form without a frame yet, on a main
// window at (100, 50) sized 500 x 400, goes to 100 + 400 / 2 = 300 and 50 + 340 / 2 = 220.
QPoint centredIn(const QRect &reference, const QWidget &form)
{
    return { reference.left() + (reference.width() - form.frameGeometry().width()) / 2,
        reference.top() + (reference.height() - form.frameGeometry().height()) / 2 };
}

TEST(FormHelpers, DialogsAreCentredOnWhatExists)
{
    QWidget main;
    main.setGeometry(100, 50, 500, 400);
    QWidget owner;
    owner.setGeometry(20, 30, 200, 300);
    QWidget form(&owner, Qt::Dialog);
    form.resize(100, 60);
    QWidget orphan(nullptr, Qt::Dialog);
    orphan.resize(100, 60);
    // The two poActiveCenter rows test the fallback for a missing active window, so none may be
    // active here.
    ASSERT_EQ(QApplication::activeWindow(), nullptr);

    // Each row names the rectangle that must be used. A missing owner or active window falls back
    // to the main window, and a missing main window to the screen.
    struct Case
    {
        const char *what;
        QWidget *form;
        TDlgPos position;
        bool withMain;
        QRect reference;
    } cases[] = {
        { "screen", &form, poScreenCenter, true, screen() },
        { "main", &form, poAppCenter, true, main.geometry() },
        { "main missing", &form, poAppCenter, false, screen() },
        { "owner", &form, poParentCenter, true, owner.geometry() },
        { "no owner", &orphan, poParentCenter, true, main.geometry() },
        { "no owner, no main", &orphan, poParentCenter, false, screen() },
        { "no active window", &form, poActiveCenter, true, main.geometry() },
        { "no active window, no main", &form, poActiveCenter, false, screen() },
    };
    for (const Case &c : cases) {
        SetApplicationMainForm(c.withMain ? &main : nullptr);
        // A known starting point, so that a position left over from the previous row cannot pass
        // for a result.
        c.form->move(3, 4);
        CenterFormOn(c.form, c.position);
        EXPECT_EQ(c.form->pos(), centredIn(c.reference, *c.form)) << c.what;
    }
    form.move(3, 4);
    // poDefault means the form stays where it is.
    CenterFormOn(&form, poDefault);
    EXPECT_EQ(form.pos(), QPoint(3, 4));
    SetApplicationMainForm(nullptr);
}

TEST(FormHelpers, CenterOnMainFormNeedsAWideScreen)
{
    QWidget main;
    main.setGeometry(100, 50, 500, 400);
    QWidget form(nullptr, Qt::Dialog);
    form.resize(300, 200);
    QWidget fixed(nullptr, Qt::Dialog);
    fixed.setFixedSize(300, 200);
    SetApplicationMainForm(&main);

    // A screen 1024 wide is enough for centring on the main window, and the form keeps its size.
    CenterOnMainForm(&form, QRect(0, 0, 1024, 768));
    EXPECT_EQ(form.pos(), centredIn(main.geometry(), form));
    EXPECT_EQ(form.size(), QSize(300, 200));

    // A 640-pixel screen: centred on the screen, a sizeable form filling it.
    const QRect small(0, 0, 640, 480);
    CenterOnMainForm(&form, small);
    EXPECT_EQ(form.size(), QSize(640, 480));
    EXPECT_EQ(form.pos(), QPoint(0, 0));
    CenterOnMainForm(&fixed, small);
    EXPECT_EQ(fixed.size(), QSize(300, 200));
    // A form of fixed size is not stretched, only centred: (640 - 300) / 2 = 170 and (480 - 200) /
    // 2 = 140.
    EXPECT_EQ(fixed.pos(), QPoint(170, 140));

    SetApplicationMainForm(nullptr);
    CenterOnMainForm(&fixed, QRect(0, 0, 1000, 800)); // wide, but no main window
    // With no main window the given screen is the reference: (1000 - 300) / 2 = 350 and (800 -
    // 200) / 2 = 300.
    EXPECT_EQ(fixed.pos(), QPoint(350, 300));
}

TEST(FormHelpers, EnableControlsGoesIntoPanelsAndGroupBoxes)
{
    QWidget form;
    auto *button = new QPushButton(&form);
    auto *panel = new QFrame(&form);
    auto *inPanel = new QLineEdit(panel);
    auto *group = new QGroupBox(&form);
    auto *inGroup = new QCheckBox(group);
    auto *tabs = new QTabWidget(&form);
    auto *page = new QWidget;
    tabs->addTab(page, "Seite");
    auto *label = new QLabel(&form); // a frame, but no panel
    auto *inLabel = new QWidget(label);

    EnableControls(&form, false);
    // Disabled on its own, not only through its parent.
    auto disabled = [](QWidget *w) { return w->testAttribute(Qt::WA_ForceDisabled); };
    EXPECT_FALSE(disabled(&form));
    for (QWidget *w : { static_cast<QWidget *>(button), static_cast<QWidget *>(panel),
             static_cast<QWidget *>(inPanel), static_cast<QWidget *>(group), static_cast<QWidget *>(inGroup),
             static_cast<QWidget *>(tabs), static_cast<QWidget *>(label) })
        EXPECT_TRUE(disabled(w)) << w->metaObject()->className();
    // The tab widget itself is switched, but the walk does not descend into it.
    EXPECT_FALSE(disabled(page)); // inside a control that is no panel
    EXPECT_FALSE(disabled(inLabel));

    EnableControls(&form, true);
    EXPECT_TRUE(inPanel->isEnabled());
    EXPECT_TRUE(inGroup->isEnabled());
}

TEST(FormHelpers, WindowSizeLimits)
{
    // The expected values are position, smallest and largest size. Sizes are capped at the screen
    // width and at the screen height plus caption: 400 + 19 = 419 in the last row. The position
    // centres the largest size in that area: in the first row (1920 - 1024) / 2 = 448 and (1080 +
    // 20 - 738) / 2 = 181.
    struct Case
    {
        int sizeClass;
        QSize screen;
        int caption;
        TMinMaxInfo expected;
    } cases[] = {
        { 1, { 1920, 1080 }, 20, { { 448, 181 }, { 760, 570 }, { 1024, 738 } } },
        { 1, { 800, 600 }, 20, { { 0, 0 }, { 760, 570 }, { 800, 620 } } },
        { 0, { 1024, 768 }, 0, { { 112, 84 }, { 640, 480 }, { 800, 600 } } },
        { 0, { 600, 400 }, 19, { { 0, 0 }, { 600, 419 }, { 600, 419 } } },
    };
    for (const Case &c : cases) {
        const TMinMaxInfo info = ComputeMinMaxInfo(c.sizeClass, c.screen, c.caption);
        EXPECT_EQ(info.maxPosition, c.expected.maxPosition) << c.screen.width();
        EXPECT_EQ(info.minTrackSize, c.expected.minTrackSize) << c.screen.width();
        EXPECT_EQ(info.maxTrackSize, c.expected.maxTrackSize) << c.screen.width();
    }
    // ApplyMinMaxInfo takes no limits of its own but uses the computed ones, so the computation
    // has to come first.
    ComputeMinMaxInfo(1);
    QWidget window;
    ApplyMinMaxInfo(&window);
    EXPECT_EQ(window.minimumSize(), ComputedMinMaxInfo().minTrackSize);
    EXPECT_EQ(window.maximumSize(), ComputedMinMaxInfo().maxTrackSize);
}

TEST(FormHelpers, MenuGroups)
{
    // If exactly one action of the group is checked, that one is disabled, so the user cannot
    // uncheck the last one. With two or none checked, all of them are enabled.
    struct Case
    {
        const char *what;
        std::vector<bool> checked;
        std::vector<bool> enabled;
    } cases[] = {
        { "one checked", { false, true, false }, { true, false, true } },
        { "two checked", { true, true, false }, { true, true, true } },
        { "none checked", { false, false, false }, { true, true, true } },
    };
    for (const Case &c : cases) {
        QMenu menu;
        std::vector<QAction *> actions;
        for (bool checked : c.checked) {
            QAction *action = menu.addAction("Spalte");
            action->setCheckable(true);
            action->setChecked(checked);
            // Everything starts disabled, so an enabled action afterwards is the work of
            // UpdateMenuGroup.
            action->setEnabled(false);
            action->setProperty("GroupIndex", 1);
            actions.push_back(action);
        }
        QAction *other = menu.addAction("Standard-Ansicht");
        other->setEnabled(false);
        UpdateMenuGroup(&menu, 1);
        for (size_t i = 0; i < actions.size(); ++i)
            EXPECT_EQ(actions[i]->isEnabled(), c.enabled[i]) << c.what << " " << i;
        EXPECT_FALSE(other->isEnabled()) << c.what; // another group
        // Passing -1 also reaches the action that has no GroupIndex, which the call for group 1
        // left alone.
        UpdateMenuGroup(&menu, -1);
        EXPECT_TRUE(other->isEnabled()) << c.what;
    }
}

TEST(FormHelpers, TreeNodesAndListItemsByData)
{
    // All four hold 0; only their addresses tell them apart, and it is the address that is
    // searched for.
    int a = 0, b = 0, c = 0, missing = 0;
    QTreeWidget tree;
    auto *first = new QTreeWidgetItem(&tree, { "A" });
    SetItemData(first, &a);
    auto *child = new QTreeWidgetItem(first, { "B" });
    SetItemData(child, &b);
    auto *last = new QTreeWidgetItem(&tree, { "C" });
    SetItemData(last, &c);

    EXPECT_EQ(FindNodeByData(&tree, &b, true), child);
    // The last argument decides whether children are searched. Without it only top-level nodes
    // count, so the child "B" is not found.
    EXPECT_EQ(FindNodeByData(&tree, &b, false), nullptr);
    EXPECT_EQ(FindNodeByData(&tree, &c, false), last);
    EXPECT_EQ(FindNodeByData(&tree, &missing, true), nullptr);
    EXPECT_EQ(LastTopNode(&tree), last);
    QTreeWidget empty;
    EXPECT_EQ(LastTopNode(&empty), nullptr);

    // Selecting finds the child even with false here, and expands its parent so that the selection
    // can be seen.
    SelectTreeNodeByData(&tree, &b, false);
    EXPECT_EQ(tree.selectedItems(), QList<QTreeWidgetItem *> { child });
    EXPECT_TRUE(first->isExpanded());
    // An unknown pointer clears the old selection instead of leaving the wrong node selected.
    SelectTreeNodeByData(&tree, &missing, false);
    EXPECT_TRUE(tree.selectedItems().isEmpty());

    QListWidget list;
    for (int *data : { &a, &b, &c }) {
        auto *item = new QListWidgetItem("x", &list);
        item->setData(ItemDataRole, QVariant::fromValue(static_cast<void *>(data)));
    }
    SelectListItemByData(&list, &c, false);
    EXPECT_EQ(list.currentRow(), 2);
    ASSERT_EQ(list.selectedItems().size(), 1);
    EXPECT_EQ(list.row(list.selectedItems().first()), 2);
}

TEST(FormHelpers, InformationWindowRunsUntilItHasAResult)
{
    QDialog window;
    // Setting a result is enough to end the wait. The window is not closed by this, so hiding it
    // is left to ShowAufnInfoModal.
    QTimer::singleShot(30, &window, [&] { window.setResult(6); });
    EXPECT_EQ(ShowAufnInfoModal(&window), 6);
    EXPECT_FALSE(window.isVisible());

    // The same window is used again: the 6 from the first run must not count as a result, or this
    // call would end at once.
    QTimer::singleShot(30, &window, [&] { window.done(1); });
    EXPECT_EQ(ShowAufnInfoModal(&window), 1);
    EXPECT_FALSE(window.isVisible());

    // Other windows keep working meanwhile.
    QPushButton other("Andere");
    other.show();
    bool clicked = false;
    QObject::connect(&other, &QPushButton::clicked, [&] { clicked = true; });
    // The click comes at 10 ms and the result at 40 ms, so it falls while the window is still
    // waiting.
    QTimer::singleShot(10, &other, [&] { other.click(); });
    QTimer::singleShot(40, &window, [&] { window.setResult(7); });
    EXPECT_EQ(ShowAufnInfoModal(&window), 7);
    EXPECT_TRUE(clicked);

    // The program ends while the window is shown: cancel.
    QTimer::singleShot(30, &window, [] { QCoreApplication::exit(0); });
    EXPECT_EQ(ShowAufnInfoModal(&window), 2);
    EXPECT_FALSE(window.isVisible());
}

TEST(FormHelpers, ProgramCursors)
{
    EXPECT_EQ(ProgramCursor(98).shape(), Qt::ClosedHandCursor);
    EXPECT_EQ(ProgramCursor(99).shape(), Qt::OpenHandCursor);
    EXPECT_EQ(ProgramCursor(100).shape(), Qt::SizeAllCursor);
    EXPECT_EQ(ProgramCursor(106).shape(), Qt::CrossCursor);
    // These numbers have their own pictures, while the ones above map to standard Qt shapes.
    for (int number : { 101, 102, 103, 104, 105 }) {
        EXPECT_EQ(ProgramCursor(number).shape(), Qt::BitmapCursor) << number;
        EXPECT_FALSE(ProgramCursor(number).pixmap().isNull()) << number;
    }
    EXPECT_NE(ProgramCursor(104).pixmap().toImage(), ProgramCursor(105).pixmap().toImage());
    // A number without a cursor of its own gives the ordinary arrow.
    EXPECT_EQ(ProgramCursor(97).shape(), Qt::ArrowCursor);
}

} // namespace

namespace {

TEST(ScreenFit, EveryWindowLiesWhollyOnItsOwnersScreenAsItIsShown)
{
    KeepWindowsOnScreen();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The first two rows need only a move: a left edge at right() - 100 with a width of 300 ends
    // 199 pixels past the edge. The third is 200 pixels taller than the screen, so no move can
    // make it fit and it must shrink.
    struct Case
    {
        const char *what;
        QRect placed;
        bool shrinks;
    } cases[] = {
        { "below and right of the screen", QRect(screen.right() - 100, screen.bottom() - 50, 300, 200),
            false },
        { "above and left of it", QRect(screen.left() - 80, screen.top() - 60, 300, 200), false },
        { "taller than the screen", QRect(10, 20, 300, screen.height() + 200), true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDialog dialog;
        dialog.setGeometry(c.placed);
        dialog.show();
        // The frame and any correction of the position may arrive only with the events that follow
        // showing.
        QCoreApplication::processEvents();
        EXPECT_TRUE(screen.contains(dialog.frameGeometry())) << dialog.frameGeometry().top();
        EXPECT_EQ(dialog.height() < c.placed.height(), c.shrinks);
    }
}

TEST(ScreenFit, ADialogCentredOnTheMainWindowLandsAtTheSamePlaceAtEachOpening)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget main;
    // Placed low on purpose: a dialog 400 high centred on these 260 starts 70 pixels above the
    // window's top and, even without frames, would end 29 pixels below the screen.
    main.setGeometry(screen.left() + 40, screen.bottom() - 300, 500, 260);
    main.show();
    QCoreApplication::processEvents();
    // The main window has long had its frame when a dialog opens.
    ASSERT_NE(main.frameGeometry().size(), main.geometry().size());
    SetApplicationMainForm(&main);
    QDialog dialog(&main);
    dialog.resize(300, 400);
    QList<QRect> places;
    // The dialog is hidden, not destroyed, so from the second opening on its frame size is already
    // known. The first has to arrive at the same place without it.
    for (int opening = 0; opening < 3; ++opening) {
        CenterOnMainForm(&dialog);
        dialog.show();
        QCoreApplication::processEvents();
        places << dialog.frameGeometry();
        dialog.hide();
    }
    SetApplicationMainForm(nullptr);
    EXPECT_EQ(places.at(1), places.at(0)) << "the first opening had no frame yet";
    EXPECT_EQ(places.at(2), places.at(0));
    EXPECT_TRUE(screen.contains(places.at(0)));
    // Only the horizontal centre is compared, since fitting the dialog to the screen moves it up.
    // The tolerance of 1 allows for halves lost in integer division.
    EXPECT_NEAR(places.at(0).center().x(), main.frameGeometry().center().x(), 1);
}

// A panel that learns its width only as it is shown, as the sets boxes and
// the pages of the entry window do.
class WidensWhenShown : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void showEvent(QShowEvent *event) override
    {
        QLabel::showEvent(event);
        // Raised only after the base class has handled the event, so whoever placed the form
        // before showing it worked with the narrower size.
        setMinimumWidth(520);
    }
};

// A form centred at a width of 300 that then grows to the right by at least 220 would sit 110
// pixels or more off centre. The position must therefore be corrected for the size that is really
// shown.
TEST(ScreenFit, AFormThatGrowsAsItIsShownIsPlacedByItsShownSize)
{
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget main;
    main.setGeometry(desktop.left() + 20, desktop.top() + 30, 700, 500);
    main.show();
    QCoreApplication::processEvents();
    SetApplicationMainForm(&main);
    // Both ways of placing are covered. The second reads from empty settings, so no stored
    // position is found and the desktop becomes the reference.
    const struct
    {
        const char *how;
        std::function<void(QWidget *)> place;
        QRect reference;
    } cases[] = {
        { "on the main window", [](QWidget *form) { CenterOnMainForm(form); }, main.frameGeometry() },
        { "on the desktop, never stored",
            [](QWidget *form) { LoadFormPlacement(TMyMemIniFile(QString()), form); }, desktop },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        QDialog form(&main);
        form.setObjectName(QStringLiteral("FrmProbe"));
        auto *layout = new QVBoxLayout(&form);
        layout->addWidget(new WidensWhenShown(QStringLiteral("Inhalt"), &form));
        form.resize(300, 200);
        // Placed before it is shown, as callers do, while the form is still 300 wide.
        c.place(&form);
        form.show();
        QCoreApplication::processEvents();
        const QRect frame = form.frameGeometry();
        // Guards the test itself: without growth the centre checks would hold trivially. The form
        // exceeds 520 because the layout adds its margins to the label.
        ASSERT_GT(form.width(), 520) << "the form grew";
        EXPECT_NEAR(frame.center().x(), c.reference.center().x(), 1) << frame.left();
        EXPECT_NEAR(frame.center().y(), c.reference.center().y(), 1) << frame.top();
    }
    SetApplicationMainForm(nullptr);
}

} // namespace
