#pragma once

#include "NumEdit.h"
#include "TEditUpDownField.h"
#include "TMyUpDown.h"

#include <QWidget>

// The number field most windows use for one integer: an integer edit with
// an up-down beside it in one frame. The range is checked when the focus
// leaves, Esc goes back to the value last set by code, PageUp and PageDown
// jump to the limits.
class TNumUpDown : public TEditUpDownField
{
    Q_OBJECT

public:
    explicit TNumUpDown(QWidget *parent = nullptr);
    ~TNumUpDown() override;

    TNumEdit *Edit() const { return m_edit; }
    TMyUpDown *UpDown() const { return m_upDown; }

    void SetNoEditing(bool value);
    int Min() const { return m_upDown->Min(); }
    void SetMin(int value);
    int Max() const { return m_upDown->Max(); }
    void SetMax(int value);
    int Increment() const { return m_upDown->Increment(); }
    void SetIncrement(int value) { m_upDown->SetIncrement(value); }
    bool Thousands() const { return m_upDown->Thousands(); }
    void SetThousands(bool value);
    bool Wrap() const { return m_upDown->Wrap(); }
    void SetWrap(bool value) { m_upDown->SetWrap(value); }
    int Value() const { return m_edit->Value(); }
    void SetValue(int value);
    int CommittedValue() const { return m_committedValue; }
    bool BtnClickPending() const { return m_btnClickPending; }

    TUDClickEvent OnBtnClick;
    TNotifyEvent OnChange;
    TUDChangingEvent OnChanging;
    TMyUDChangingEventEx OnChangingEx;
    TIntRangeError OnRangeError;
    TKeyEvent OnKeyDown;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void LayoutParts() override;
    void EditEnter();
    void EditExit();
    void EditKeyDown(int &key, Qt::KeyboardModifiers shift);
    void ButtonClicked(TUDBtnType button);

    TNumEdit *m_edit = nullptr;
    TMyUpDown *m_upDown = nullptr;
    bool m_btnClickPending = false;
    int m_committedValue = 0;
};
