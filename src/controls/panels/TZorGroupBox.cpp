/*
 * Lets a group box be switched off without Qt's own disabled state, and reads or sets a group of
 * radio buttons by their tags. The box keeps its state in FEnabled, passes it on to the controls
 * inside and paints the disabled look itself. The radio box keeps no index of its own: it looks at
 * its buttons on each call, so loading and saving work on what is checked at that moment.
 */
#include "TZorGroupBox.h"
#include "EventGuard.h"

#include "ControlTag.h"
#include "DrawColors.h"
#include "OwnerForm.h"
#include "TMyMemIniFile.h"
#include "TMyRadioButton.h"

#include <QPainter>
#include <QRadioButton>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

TZorGroupBox::TZorGroupBox(QWidget *parent)
    : QGroupBox(parent)
{ }

TZorGroupBox::TZorGroupBox(const QString &caption, QWidget *parent)
    : QGroupBox(caption, parent)
{ }

void TZorGroupBox::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    // Stored before the children are switched and OnChange runs, so code called from there already
    // reads the new state.
    FEnabled = value;
    SwitchChildrenEnabled(this, value, EnablingOrder::ControlFirst);
    update();
    if (OnChange)
        OnChange(this);
}

void TZorGroupBox::paintEvent(QPaintEvent *event)
{
    RunGuardedDeferred([&] {
        if (FEnabled) {
            QGroupBox::paintEvent(event);
            return;
        }
        // The frame as the style draws a disabled box, the caption embossed.
        QStylePainter painter(this);
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        // The widget is still enabled for Qt, so the flag has to be removed by hand.
        option.state &= ~QStyle::State_Enabled;
        // Taken while the option still holds the caption, since the label's size depends on the
        // text cleared below.
        const QRect labelRect
            = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
        const QString text = option.text;
        option.text.clear();
        option.subControls &= ~QStyle::SC_GroupBoxLabel;
        painter.drawComplexControl(QStyle::CC_GroupBox, option);
        if (!text.isEmpty()) {
            // Without a caption the style may draw the frame line through this place, so it is
            // covered before the text goes on.
            painter.fillRect(labelRect, palette().color(backgroundRole()));
            DrawEmbossedText(
                painter, labelRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text, palette());
        }
    });
}

int CheckedRadioTag(const QWidget *container)
{
    // Only direct children count, so buttons in a nested box do not answer for the outer one.
    if (!container)
        return -1;
    const auto children = container->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
    for (const QRadioButton *button : children) {
        if (button->isChecked())
            return ControlTag(button);
    }
    return -1;
}

int TRadioGroupBox::ItemIndex() const
{
    return CheckedRadioTag(this);
}

// A positive value checks the first button with that tag and changes nothing when there is none. 0
// or below unchecks the current button.
void TRadioGroupBox::SetItemIndex(int value)
{
    const auto children = findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
    if (value > 0) {
        for (QRadioButton *button : children) {
            if (ControlTag(button) == value) {
                SetRadioChecked(button, true);
                return;
            }
        }
        return;
    }
    for (QRadioButton *button : children) {
        if (button->isChecked()) {
            // Qt ignores a plain setChecked(false) on the checked button of an auto-exclusive
            // group, so that call cannot replace this one.
            SetRadioChecked(button, false);
            return;
        }
    }
}

void TRadioGroupBox::LoadFromIni(const TMyMemIniFile &iniFile, int defaultValue)
{
    const QWidget *form = OwnerForm(this);
    const int value = iniFile.ReadInteger(form ? form->objectName() : QString(), objectName(), defaultValue);
    SetItemIndex(value);
    // A stored tag that no button has falls back to the default.
    if (value <= 0 || ItemIndex() != value)
        SetItemIndex(defaultValue);
}

void TRadioGroupBox::SaveToIni(TMyMemIniFile &iniFile) const
{
    const QWidget *form = OwnerForm(this);
    iniFile.WriteInteger(form ? form->objectName() : QString(), objectName(), ItemIndex());
}
