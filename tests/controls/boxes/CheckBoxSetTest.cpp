// Check boxes of a container read into and set from a set of their tags.
#include "CheckBoxSet.h"
#include "TMyCheckBox.h"

#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// On the box's indicator: the middle of a wide check box is beyond its caption.
void clickBox(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// A group "GBMedienArt" with check boxes tagged 1, 2, 3, 0 and 33, a line
// edit tagged 2 and a nested group holding boxes tagged 5 and 6.
struct MediaKinds : testing::Test
{
    // The tag order fixes the indexes used by the tests: boxes[0] to boxes[4] carry 1, 2, 3, 0 and
    // 33, nestedBoxes[0] and [1] carry 5 and 6. The group owns the controls as their parent.
    MediaKinds()
    {
        group.setObjectName("GBMedienArt");
        auto *layout = new QVBoxLayout(&group);
        for (int tag : { 1, 2, 3, 0, 33 })
            boxes.append(addBox(&group, layout, tag));
        edit = new QLineEdit(&group);
        SetControlTag(edit, 2);
        layout->addWidget(edit);
        nested = new QGroupBox("Weitere", &group);
        layout->addWidget(nested);
        auto *nestedLayout = new QVBoxLayout(nested);
        for (int tag : { 5, 6 })
            nestedBoxes.append(addBox(nested, nestedLayout, tag));
    }
    TMyCheckBox *addBox(QWidget *parent, QVBoxLayout *layout, int tag)
    {
        auto *box = new TMyCheckBox(QString("Art %1").arg(tag), parent);
        SetControlTag(box, tag);
        layout->addWidget(box);
        return box;
    }
    QList<bool> checked() const
    {
        QList<bool> states;
        for (TMyCheckBox *box : boxes)
            states.append(box->isChecked());
        return states;
    }

    QGroupBox group;
    QList<TMyCheckBox *> boxes;
    // Shares tag 2 with boxes[1], so a function that went by the tag alone would hit both.
    QLineEdit *edit;
    QGroupBox *nested;
    QList<TMyCheckBox *> nestedBoxes;
};

// Tags 0 and 33 are left out although their boxes are checked, and tag 6 counts only in the
// recursive call. The result tells whether the set differs from the one passed in.
TEST_F(MediaKinds, CheckedTagsAreCollectedOnlyWhenTheSetChanges)
{
    boxes[0]->setChecked(true);
    boxes[2]->setChecked(true);
    boxes[3]->setChecked(true); // Tag 0
    boxes[4]->setChecked(true); // Tag 33
    nestedBoxes[1]->setChecked(true);

    // Starts with a tag no box carries, to show that the set is replaced and not added to.
    TCheckBoxTagSet tags { 9 };
    EXPECT_TRUE(CheckBoxesToSet(&group, tags));
    EXPECT_EQ(tags, TCheckBoxTagSet({ 1, 3 }));
    EXPECT_FALSE(CheckBoxesToSet(&group, tags));
    EXPECT_EQ(tags, TCheckBoxTagSet({ 1, 3 }));

    // With false the nested group is skipped, so the set stays { 1, 3 } and nothing is reported as
    // changed.
    EXPECT_FALSE(CheckBoxesToSetRecursive(&group, tags, false));
    EXPECT_TRUE(CheckBoxesToSetRecursive(&group, tags, true));
    EXPECT_EQ(tags, TCheckBoxTagSet({ 1, 3, 6 }));
}

TEST_F(MediaKinds, SettingFromASetRunsNoClickHandler)
{
    int clicks = 0;
    for (TMyCheckBox *box : boxes)
        box->OnClick = [&](QObject *) { ++clicks; };
    int toggles = 0;
    // Watches Qt's own signal besides OnClick. This box goes from unchecked to checked below, so
    // toggled would fire if signals were not held back.
    QObject::connect(boxes[1], &QCheckBox::toggled, [&] { ++toggles; });
    boxes[3]->setChecked(true);
    // Checking a box from code can run OnClick as well, so the count starts over after the
    // preparation.
    clicks = 0;

    // 39 belongs to no box and is ignored; tag 33 is missing from the set, so its box ends
    // unchecked.
    SetToCheckBoxes(&group, TCheckBoxTagSet({ 0, 2, 3, 39 }));
    // Setting looks at every box's Tag, 0 included, not only those taking part.
    EXPECT_EQ(checked(), QList<bool>({ false, true, true, true, false }));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(toggles, 0);
    EXPECT_FALSE(nestedBoxes[0]->isChecked());

    SetToCheckBoxes(&group, TCheckBoxTagSet({ 1 }));
    EXPECT_EQ(checked(), QList<bool>({ true, false, false, false, false })) << "Tag 0 is unchecked";
    SetToCheckBoxesRecursive(&group, TCheckBoxTagSet({ 5 }), true);
    EXPECT_TRUE(nestedBoxes[0]->isChecked());
    EXPECT_EQ(clicks, 0);

    // The handlers are back afterwards.
    clickBox(boxes[2]);
    EXPECT_TRUE(boxes[2]->isChecked());
    EXPECT_EQ(clicks, 1);
}

// The handler runs the keep-one rule after each change: a sole checked box is disabled, and it is
// enabled again once a second one is checked.
TEST_F(MediaKinds, TheLastCheckedBoxCannotBeUnchecked)
{
    group.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&group));
    TCheckBoxTagSet tags;
    for (TMyCheckBox *box : boxes)
        box->OnClick = [&](QObject *) { CheckBoxesToSetKeepOne(&group, tags); };
    // setChecked() reaches OnClick too, so the handler has already filled the set by the next
    // line.
    boxes[0]->setChecked(true);
    EXPECT_EQ(tags, TCheckBoxTagSet({ 1 }));
    EXPECT_FALSE(boxes[0]->isEnabled());

    clickBox(boxes[1]);
    EXPECT_EQ(tags, TCheckBoxTagSet({ 1, 2 }));
    EXPECT_TRUE(boxes[0]->isEnabled());
    EXPECT_TRUE(boxes[1]->isEnabled());

    clickBox(boxes[0]);
    EXPECT_EQ(tags, TCheckBoxTagSet({ 2 }));
    EXPECT_FALSE(boxes[1]->isEnabled());
    // A click on the disabled last box changes nothing.
    clickBox(boxes[1]);
    EXPECT_TRUE(boxes[1]->isChecked());

    // In a disabled container every checked box is disabled.
    boxes[2]->setChecked(true);
    group.setEnabled(false);
    CheckBoxesToSetKeepOne(&group, tags);
    // isEnabled() is false for every child of a disabled parent. Enabling the group first means
    // that a box still reported as disabled was disabled itself.
    group.setEnabled(true);
    EXPECT_FALSE(boxes[1]->isEnabled());
    EXPECT_FALSE(boxes[2]->isEnabled());
}

// The group is enabled, so its own boxes become enabled, even boxes[0], which was disabled
// beforehand. A disabled nested group still contributes its checked tag 5.
TEST_F(MediaKinds, PanelKeepOneGivesOwnBoxesThePanelsState)
{
    boxes[0]->setChecked(true);
    boxes[1]->setChecked(true);
    boxes[0]->setEnabled(false);
    nestedBoxes[0]->setChecked(true);
    nested->setEnabled(false);
    TCheckBoxTagSet tags;
    EXPECT_TRUE(PanelCheckBoxesToSetKeepOne(&group, tags, true));
    EXPECT_EQ(tags, TCheckBoxTagSet({ 1, 2, 5 }));
    EXPECT_TRUE(boxes[0]->isEnabled());
    EXPECT_TRUE(boxes[1]->isEnabled());

    // Nested boxes never count for the keep-one rule.
    boxes[1]->setChecked(false);
    EXPECT_TRUE(PanelCheckBoxesToSetKeepOne(&group, tags, true));
    EXPECT_EQ(tags, TCheckBoxTagSet({ 1, 5 }));
    EXPECT_FALSE(boxes[0]->isEnabled());
    EXPECT_TRUE(PanelCheckBoxesToSetKeepOne(&group, tags, false));
    EXPECT_EQ(tags, TCheckBoxTagSet({ 1 }));
}

TEST_F(MediaKinds, EnablingBySetTouchesOnlyItsKindOfControl)
{
    // The line edit has tag 2, which is not in the set, and is disabled. The boxes with tags 2 and
    // 3 are not in it either but stay as they are.
    EnableControlsBySet(&group, TCheckBoxTagSet({ 1 }), false);
    EXPECT_FALSE(edit->isEnabled());
    for (TMyCheckBox *box : boxes)
        EXPECT_TRUE(box->isEnabled());
    EnableControlsBySet(&group, TCheckBoxTagSet({ 2 }), true);
    EXPECT_TRUE(edit->isEnabled());

    // Tag 1 is missing from the set, so boxes[0] is disabled.
    EnableCheckBoxesBySet(&group, TCheckBoxTagSet({ 2, 3 }));
    QList<bool> enabled;
    for (TMyCheckBox *box : boxes)
        enabled.append(box->isEnabled());
    EXPECT_EQ(enabled, QList<bool>({ false, true, true, true, true })) << "Tags 0 and 33 take no part";
    EXPECT_TRUE(edit->isEnabled());

    EXPECT_FALSE(AnyCheckBoxChecked(&group));
    // A box with tag 0 counts here, although it is left out when tags are collected.
    boxes[3]->setChecked(true);
    EXPECT_TRUE(AnyCheckBoxChecked(&group));
}

TEST_F(MediaKinds, Renders)
{
    SetToCheckBoxes(&group, TCheckBoxTagSet({ 1, 3 }));
    group.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&group));
    // Saving does not create missing folders, so the target folder has to exist first.
    QDir().mkpath(TVX_SHOTS_DIR);
    EXPECT_TRUE(group.grab().save(QString(TVX_SHOTS_DIR) + "/checkboxset.png"));
}

} // namespace
