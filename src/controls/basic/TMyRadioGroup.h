#pragma once

#include "ControlEvents.h"

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

// A captioned group of radio buttons, one per item, of which at most one is
// chosen (ItemIndex, -1 for none). OnClick runs whenever the chosen item
// changes, by the user or by code.
class TMyRadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    explicit TMyRadioGroup(QWidget *parent = nullptr);
    TMyRadioGroup(const QString &caption, QWidget *parent = nullptr);

    QStringList Items() const { return FItems; }
    // Rebuilds the buttons; the choice is kept when it still names an item.
    void SetItems(const QStringList &items);

    int ItemIndex() const { return FItemIndex; }
    // An index outside the items chooses none.
    void SetItemIndex(int value);

    int Columns() const { return FColumns; }
    void SetColumns(int value);

    int Count() const { return int(FButtons.size()); }
    QRadioButton *Buttons(int index) const;

    TNotifyEvent OnClick;

private:
    void rebuild();
    void arrange();

    QStringList FItems;
    QList<QRadioButton *> FButtons;
    QButtonGroup *FGroup;
    QGridLayout *FLayout;
    int FItemIndex = -1;
    int FColumns = 1;
};
