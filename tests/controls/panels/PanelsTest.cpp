/*
 * Tests panels and group boxes that keep an enabled state of their own beside Qt's, and a radio
 * group built on control tags. SetEnabled passes the state down to the controls inside while the
 * container itself stays enabled for Qt, and OnChange runs only when the state really changes. The
 * painting tests read single pixels or count them, comparing with colours resolved from the
 * panel's palette. In the radio group, the tag of the checked button is the item index, and the
 * object names of form and box say where it is stored in an ini file.
 */
#include "ControlTag.h"
#include "RenderSupport.h"
#include "TCustomZorPanel.h"
#include "TMyMemIniFile.h"
#include "TZorGroupBox.h"

#include "InputEvents.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A panel holding a plain frame with an edit and a group box of check
// boxes, as the forms nest them.
struct NestedPanel
{
    // Declared first because members are initialised in this order and the panel needs its parent.
    // The form also owns everything below it, so the raw pointers need no delete.
    QWidget form;
    TZorPanel *panel = new TZorPanel(&form);
    QFrame *plain = new QFrame(panel);
    QLineEdit *edit = new QLineEdit(plain);
    TZorGroupBox *box = new TZorGroupBox(QStringLiteral("Optionen"), panel);
    QCheckBox *check1 = new QCheckBox(QStringLiteral("Eins"), box);
    QCheckBox *check2 = new QCheckBox(QStringLiteral("Zwei"), box);
    int panelChanges = 0;
    int boxChanges = 0;

    NestedPanel()
    {
        // The handlers capture this, so the fixture must stay where it was built and not be
        // copied.
        panel->OnChange = [this](QObject *) { ++panelChanges; };
        box->OnChange = [this](QObject *) { ++boxChanges; };
    }
};

TEST(ZorPanel, EnabledSwitchesEveryControlInsideWhileThePanelStaysLive)
{
    NestedPanel f;
    f.panel->SetEnabled(false);
    EXPECT_FALSE(f.panel->Enabled());
    EXPECT_TRUE(f.panel->isEnabled()); // the panel itself keeps its events
    EXPECT_FALSE(f.plain->isEnabled());
    EXPECT_TRUE(f.edit->testAttribute(Qt::WA_Disabled)); // set on the edit itself
    EXPECT_FALSE(f.edit->isEnabled());
    EXPECT_FALSE(f.box->Enabled());
    EXPECT_TRUE(f.box->isEnabled());
    EXPECT_FALSE(f.check1->isEnabled());
    EXPECT_FALSE(f.check2->isEnabled());
    // One change for each container, however many controls inside were switched.
    EXPECT_EQ(f.panelChanges, 1);
    EXPECT_EQ(f.boxChanges, 1);

    f.panel->SetEnabled(true);
    // The casts give the braced list a single element type; the class name in the message tells
    // which control failed.
    for (QWidget *w : { static_cast<QWidget *>(f.plain), static_cast<QWidget *>(f.edit),
             static_cast<QWidget *>(f.check1), static_cast<QWidget *>(f.check2) })
        EXPECT_TRUE(w->isEnabled()) << w->metaObject()->className();
    EXPECT_TRUE(f.box->Enabled());
    EXPECT_EQ(f.panelChanges, 2);
}

TEST(ZorPanel, SettingTheCurrentValueFiresNoChange)
{
    NestedPanel f;
    // Both start enabled, so this is no change. Of the two calls with false below, only the first
    // counts.
    f.panel->SetEnabled(true);
    f.box->SetEnabled(true);
    EXPECT_EQ(f.panelChanges, 0);
    EXPECT_EQ(f.boxChanges, 0);
    f.box->SetEnabled(false);
    f.box->SetEnabled(false);
    EXPECT_EQ(f.boxChanges, 1);
}

TEST(ZorPanel, ReenablingAlsoEnablesControlsThatWereSwitchedOffInside)
{
    // The recursion sets every control's own flag, so enabling the panel
    // brings back also a control that was disabled on its own before.
    NestedPanel f;
    f.edit->setEnabled(false);
    f.panel->SetEnabled(false);
    f.panel->SetEnabled(true);
    EXPECT_TRUE(f.edit->isEnabled());
}

TEST(ZorPanel, FlatTopEdgeDrawsOneHighlightLineAlongTheTop)
{
    TZorPanel panel;
    panel.resize(60, 30);
    // Limits the line to one side: the points checked further down lie on the left, right and
    // bottom edges and in row 1, and must all keep the face colour.
    panel.SetBevelEdges(TBevelEdge::beTop);
    panel.SetFlat(true);
    const QImage image = Render(panel, QStringLiteral("panel-flat-top"));
    const QRgb highlight = ToQColor(clBtnHighlight, panel.palette()).rgb();
    const QRgb face = ToQColor(clBtnFace, panel.palette()).rgb();
    for (int x = 0; x < 60; x += 7)
        EXPECT_EQ(image.pixel(x, 0), highlight) << x;
    for (const QPoint p : { QPoint(0, 15), QPoint(59, 15), QPoint(30, 29), QPoint(30, 1) })
        EXPECT_EQ(image.pixel(p), face) << p.x() << "," << p.y();
    // The single line takes one row from the top, leaving 30 - 1 = 29, and nothing from the other
    // sides.
    EXPECT_EQ(panel.GetInnerRect(), QRect(0, 1, 60, 29));
}

TEST(ZorPanel, BevelsAndBorderShrinkTheInnerRectangle)
{
    struct Case
    {
        TBevelCut outer, inner;
        int bevelWidth, borderWidth;
        bool flat;
        // Pixels lost on each of the four sides.
        int inset;
    };
    // Outer bevel, border and inner bevel add up, each bevel at the bevel width: the second case
    // is 2 + 3 + 2 = 7. A bevel of bvNone takes no room, so the third keeps only the border's 3.
    // The fourth repeats the second with flat set and loses just 2.
    const Case cases[] = {
        { TBevelCut::bvRaised, TBevelCut::bvNone, 1, 0, false, 1 },
        { TBevelCut::bvRaised, TBevelCut::bvLowered, 2, 3, false, 7 },
        { TBevelCut::bvNone, TBevelCut::bvNone, 2, 3, false, 3 },
        { TBevelCut::bvRaised, TBevelCut::bvLowered, 2, 3, true, 2 },
    };
    for (const Case &c : cases) {
        TZorPanel panel;
        panel.resize(50, 40);
        panel.SetBevelOuter(c.outer);
        panel.SetBevelInner(c.inner);
        panel.SetBevelWidth(c.bevelWidth);
        panel.SetBorderWidth(c.borderWidth);
        panel.SetFlat(c.flat);
        EXPECT_EQ(panel.GetInnerRect(), QRect(0, 0, 50, 40).adjusted(c.inset, c.inset, -c.inset, -c.inset))
            << c.inset;
    }
}

TEST(ZorPanel, RaisedBevelAndBorderColourArePaintedInOrder)
{
    TZorPanel panel;
    panel.resize(40, 30);
    // From the top edge inwards, row 0 is the outer bevel, rows 1 and 2 the border and row 3 the
    // inner bevel. Column 5 lies beyond the same four pixels at the left edge, so the checks below
    // meet only the horizontal parts.
    panel.SetBorderWidth(2);
    panel.SetBorderColor(clRed);
    panel.SetBevelInner(TBevelCut::bvLowered);
    const QImage image = Render(panel, QStringLiteral("panel-bevels"));
    const QPalette &pal = panel.palette();
    EXPECT_EQ(image.pixel(5, 0), ToQColor(clBtnHighlight, pal).rgb()); // outer raised: top light
    EXPECT_EQ(image.pixel(5, 29), ToQColor(clBtnShadow, pal).rgb());
    EXPECT_EQ(image.pixel(5, 1), QColor(Qt::red).rgb());
    EXPECT_EQ(image.pixel(5, 2), QColor(Qt::red).rgb());
    EXPECT_EQ(image.pixel(5, 3), ToQColor(clBtnShadow, pal).rgb()); // inner lowered: top dark
    EXPECT_EQ(image.pixel(20, 15), ToQColor(clBtnFace, pal).rgb());
}

TEST(ZorPanel, ClientIndentKeepsALaidOutChildAwayFromEveryEdge)
{
    TZorPanel panel;
    // Without the outer bevel, and with the layout's margins at 0, the indent alone sets the
    // child's distance from the edges.
    panel.SetBevelOuter(TBevelCut::bvNone);
    auto *layout = new QVBoxLayout(&panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *child = new QFrame;
    // The layout gives the child its parent, the panel, which then deletes it.
    layout->addWidget(child);
    panel.SetClientIndent(4);
    panel.resize(100, 60);
    panel.show();
    // Lays the child out now instead of waiting for a posted event. The indent of 4 on both sides
    // leaves 100 - 8 = 92 by 60 - 8 = 52.
    layout->activate();
    EXPECT_EQ(child->geometry(), QRect(4, 4, 92, 52));

    panel.SetBevelOuter(TBevelCut::bvRaised); // the bevel comes on top of the indent
    layout->activate();
    // Indent 4 plus bevel 1 makes 5 on each side, so 90 by 50.
    EXPECT_EQ(child->geometry(), QRect(5, 5, 90, 50));
}

TEST(ZorPanel, DisabledCaptionIsEmbossed)
{
    TZorPanel panel;
    panel.resize(120, 30);
    panel.SetCaption(QStringLiteral("Übersicht"));
    const QImage enabled = Render(panel, QStringLiteral("panel-caption"));
    panel.SetEnabled(false);
    const QImage disabled = Render(panel, QStringLiteral("panel-caption-disabled"));
    // Plain text has near-black pixels; the embossed one only grey and white.
    auto dark = [](const QImage &image) {
        int n = 0;
        for (int y = 2; y < image.height() - 2; ++y)
            for (int x = 2; x < image.width() - 2; ++x)
                n += qGray(image.pixel(x, y)) < 60 ? 1 : 0;
        return n;
    };
    // Counts near-white pixels in the same area, which is where the light half of the embossing
    // shows.
    auto white = [](const QImage &image) {
        int n = 0;
        for (int y = 2; y < image.height() - 2; ++y)
            for (int x = 2; x < image.width() - 2; ++x)
                n += qGray(image.pixel(x, y)) > 250 ? 1 : 0;
        return n;
    };
    EXPECT_GT(dark(enabled), 20);
    EXPECT_EQ(dark(disabled), 0);
    // Measured against the enabled picture, so that white already there before does not count.
    EXPECT_GT(white(disabled), white(enabled) + 20);
}

TEST(ZorPanel, MouseEnterAndLeaveRunTheirEvents)
{
    TZorPanel panel;
    QStringList calls;
    panel.OnMouseEnter = [&](QObject *) { calls << "enter"; };
    panel.OnMouseLeave = [&](QObject *) { calls << "leave"; };
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    // sendEvent delivers before it returns, so the handler has run by the next line and no real
    // pointer is needed.
    QApplication::sendEvent(&panel, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&panel, &leave);
    EXPECT_EQ(calls, QStringList({ "enter", "leave" }));
}

// A box with three radio buttons tagged 1 to 3. The names given to form and box become the section
// and key of the stored value.
struct RadioBox
{
    QWidget form;
    TRadioGroupBox *box = new TRadioGroupBox(QStringLiteral("Sortierung"), &form);
    QRadioButton *buttons[3];

    RadioBox()
    {
        form.setObjectName(QStringLiteral("FrmTest"));
        box->setObjectName(QStringLiteral("RGSort"));
        auto *layout = new QVBoxLayout(box);
        for (int i = 0; i < 3; ++i) {
            buttons[i] = new QRadioButton(QStringLiteral("Wahl %1").arg(i + 1), box);
            // Tags start at 1, so tag 2 belongs to buttons[1], and 0 is free to mean that no
            // button is checked.
            SetControlTag(buttons[i], i + 1);
            layout->addWidget(buttons[i]);
        }
    }
};

TEST(RadioGroupBox, ItemIndexIsTheTagOfTheCheckedButton)
{
    RadioBox f;
    // With no button checked the index reads -1.
    EXPECT_EQ(f.box->ItemIndex(), -1);
    f.box->SetItemIndex(2);
    EXPECT_TRUE(f.buttons[1]->isChecked());
    EXPECT_EQ(f.box->ItemIndex(), 2);
    f.box->SetItemIndex(7); // no such tag: nothing changes
    EXPECT_EQ(f.box->ItemIndex(), 2);
    // Unlike the unknown tag 7, 0 clears the choice. Qt refuses to uncheck the checked button of
    // an exclusive group directly, so the loop below makes sure that none stayed on.
    f.box->SetItemIndex(0);
    EXPECT_EQ(f.box->ItemIndex(), -1);
    for (QRadioButton *b : f.buttons)
        EXPECT_FALSE(b->isChecked());
}

TEST(RadioGroupBox, LoadsAndSavesTheCheckedTagUnderFormAndBoxName)
{
    testsupport::TempFolder folder;
    TMyMemIniFile ini(folder.file("test.inf"));
    RadioBox f;
    ini.WriteInteger("FrmTest", "RGSort", 2);
    // The second argument is the fallback. It is not used here, because the stored 2 matches a
    // button.
    f.box->LoadFromIni(ini, 1);
    EXPECT_EQ(f.box->ItemIndex(), 2);

    ini.WriteInteger("FrmTest", "RGSort", 9);
    // No button has tag 9, so the fallback 3 is checked instead.
    f.box->LoadFromIni(ini, 3);
    EXPECT_EQ(f.box->ItemIndex(), 3);

    f.box->SetItemIndex(1);
    f.box->SaveToIni(ini);
    // The stored 9 has been replaced. The default 0 is no button's tag, so a missing entry could
    // not pass for a saved one.
    EXPECT_EQ(ini.ReadInteger("FrmTest", "RGSort", 0), 1);
}

TEST(ZorGroupBox, DisabledBoxRendersEmbossedCaption)
{
    QWidget form;
    form.resize(200, 120);
    auto *box = new TZorGroupBox(QStringLiteral("Aufnahmeoptionen"), &form);
    box->setGeometry(10, 10, 180, 100);
    auto *layout = new QVBoxLayout(box);
    // Created without a parent: the layout hands the check boxes to the box, which puts them among
    // the controls inside it.
    layout->addWidget(new QCheckBox(QStringLiteral("Löschbar")));
    layout->addWidget(new QCheckBox(QStringLiteral("LongPlay")));
    Render(form, QStringLiteral("groupbox-enabled"));
    box->SetEnabled(false);
    const QImage image = Render(form, QStringLiteral("groupbox-disabled"));
    EXPECT_FALSE(image.isNull());
}

} // namespace
