#pragma once

#include "ControlEvents.h"
#include "EventGuard.h"
#include "UpDownTypes.h"

#include <QPointer>
#include <QWidget>

class TSpinBtn;

enum class TUDOrientation { udHorizontal, udVertical };
enum class TUpDownDirection { updNone, updUp, updDown };
using TMyUDChangingEventEx
    = std::function<void(QObject *sender, bool &allowChange, int newValue, TUpDownDirection direction)>;

// The up-down with a 32-bit range and position that writes its position into
// a buddy edit (grouped by thousands unless switched off) and asks before
// every change, telling the proposed value and the direction. It stands for
// the system's up-down control: the arrows step by Increment, wrap or stop
// at the limits, and the arrow keys of the buddy step as well.
class TMyUpDown : public QWidget
{
    Q_OBJECT

public:
    explicit TMyUpDown(QWidget *parent = nullptr);

    bool ArrowKeys() const { return m_arrowKeys; }
    void SetArrowKeys(bool value) { m_arrowKeys = value; }
    QWidget *Associate() const { return m_associate; }
    // Raises EUpDownAssociateError when another TMyUpDown on the parent serves it.
    void SetAssociate(QWidget *control);
    int Min() const { return m_min; }
    void SetMin(int value) { m_min = value; }
    int Max() const { return m_max; }
    void SetMax(int value) { m_max = value; }
    int Increment() const { return m_increment; }
    void SetIncrement(int value) { m_increment = value; }
    int Position() const;
    void SetPosition(int value);
    bool Thousands() const { return m_thousands; }
    void SetThousands(bool value) { m_thousands = value; }
    bool Wrap() const { return m_wrap; }
    void SetWrap(bool value) { m_wrap = value; }
    TUDAlignButton AlignButton() const { return m_alignButton; }
    void SetAlignButton(TUDAlignButton value);
    TUDOrientation Orientation() const { return m_orientation; }
    void SetOrientation(TUDOrientation value);

    // One press of an arrow: what the system control does between asking
    // (the delta notification) and telling (the scroll notification).
    void Step(int direction);
    bool CanChange(int value, int delta);

    TUDClickEvent OnClick;
    TUDChangingEvent OnChanging;
    TNotifyEvent OnChange;
    TMyUDChangingEventEx OnChangingEx;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void Click(TUDBtnType button);
    void writeBuddy(int value, bool thousands);
    void placeNextToAssociate();
    void layoutButtons();

    bool m_arrowKeys = true;
    QPointer<QWidget> m_associate;
    int m_min = 0;
    int m_max = 100;
    int m_increment = 1;
    int m_pendingValue = 0;
    int m_pendingDelta = 0;
    int m_storedPosition = 0;
    int m_controlPosition = 0; // the system control's own, always in range
    bool m_thousands = true;
    bool m_wrap = false;
    TUDAlignButton m_alignButton = TUDAlignButton::udRight;
    TUDOrientation m_orientation = TUDOrientation::udVertical;
    TSpinBtn *m_first = nullptr;
    TSpinBtn *m_second = nullptr;
};
