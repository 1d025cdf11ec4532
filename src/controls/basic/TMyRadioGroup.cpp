/*
 * Builds a framed grid of radio buttons from a list of texts and keeps the chosen one's index in
 * FItemIndex. A button's id in FGroup is its index, so a choice by the user or by SetItemIndex
 * comes back through idToggled, which records the index and runs OnClick.
 */
#include "TMyRadioGroup.h"

#include "EventGuard.h"
#include "TMyRadioButton.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TMyRadioGroup::TMyRadioGroup(QWidget *parent)
    : TMyRadioGroup(QString(), parent)
{ }

TMyRadioGroup::TMyRadioGroup(const QString &caption, QWidget *parent)
    : QGroupBox(caption, parent)
    , FGroup(new QButtonGroup(this))
    , FLayout(new QGridLayout(this))
{
    Connect(FGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (!checked || id == FItemIndex)
            return;
        FItemIndex = id;
        if (OnClick)
            OnClick(this);
    });
}

void TMyRadioGroup::SetItems(const QStringList &items)
{
    FItems = items;
    rebuild();
}

void TMyRadioGroup::SetItemIndex(int value)
{
    if (value < 0 || value >= FButtons.size())
        value = -1;
    if (value == FItemIndex)
        return;
    // Clearing runs no OnClick, since the toggle handler ignores unchecking; FItemIndex must
    // therefore be reset here.
    if (value < 0) {
        if (FItemIndex >= 0)
            SetRadioChecked(FButtons[FItemIndex], false);
        FItemIndex = -1;
        return;
    }
    FButtons[value]->setChecked(true);
}

void TMyRadioGroup::SetColumns(int value)
{
    value = qMax(1, value);
    if (value == FColumns)
        return;
    FColumns = value;
    arrange();
}

// The pointer lasts only until the next SetItems, which deletes the buttons.
QRadioButton *TMyRadioGroup::Buttons(int index) const
{
    return index >= 0 && index < FButtons.size() ? FButtons[index] : nullptr;
}

void TMyRadioGroup::rebuild()
{
    const int chosen = FItemIndex;
    FItemIndex = -1;
    qDeleteAll(FButtons);
    FButtons.clear();
    for (int i = 0; i < FItems.size(); ++i) {
        auto *button = new QRadioButton(FItems[i], this);
        FGroup->addButton(button, i);
        FButtons.append(button);
    }
    arrange();
    if (chosen >= 0 && chosen < FButtons.size()) {
        // With the group's signals blocked, restoring the choice runs no OnClick, so FItemIndex is
        // set by hand. If 2 was chosen and only two items remain, it stays -1.
        const QSignalBlocker blocker(FGroup);
        FButtons[chosen]->setChecked(true);
        FItemIndex = chosen;
    }
}

void TMyRadioGroup::arrange()
{
    for (QRadioButton *button : std::as_const(FButtons))
        FLayout->removeWidget(button);
    // Items run down the columns first, as in the designed forms.
    const int count = int(FButtons.size());
    // Rounded up: 7 items in 3 columns give 3 rows, so item 4 lands in row 1, column 1.
    const int rows = (count + FColumns - 1) / FColumns;
    for (int i = 0; i < count; ++i)
        FLayout->addWidget(FButtons[i], rows ? i % rows : 0, rows ? i / rows : 0);
}
