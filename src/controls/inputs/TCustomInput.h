#pragma once

#include "ControlEvents.h"
#include "EventGuard.h"
#include "NumEdit.h"
#include "TColor.h"
#include "TEditUpDownField.h"
#include "TUpDownBase.h"
#include "UpDownTypes.h"

#include <QEvent>
#include <QWidget>

using TInputRangeError = std::function<void(
    QObject *sender, const QString &minValue, const QString &maxValue, const QString &newValue)>;

// The own-painted number field: an edit, a pair of spin buttons and under
// the edit a thin colour bar that shows where the value lies in its range
// and that can be clicked or dragged. The value lives in the edit's text;
// the up-down holds range, step and position. TIntInput and TFloatInput
// fill in the number type.
class TCustomInput : public TEditUpDownField
{
    Q_OBJECT

public:
    ~TCustomInput() override;

    void SetNoEditing(bool value);
    bool ShowScrollbar() const { return m_showScrollbar; }
    void SetShowScrollbar(bool value);
    TColor SBColorMin() const { return m_sbColorMin; }
    void SetSBColorMin(TColor value);
    TColor SBColorMax() const { return m_sbColorMax; }
    void SetSBColorMax(TColor value);
    bool ArrowKeys() const { return m_upDown->ArrowKeys(); }
    void SetArrowKeys(bool value) { m_upDown->SetArrowKeys(value); }
    bool Wrap() const { return m_upDown->Wrap(); }
    void SetWrap(bool value) { m_upDown->SetWrap(value); }
    bool BlankAllowed() const { return m_edit->BlankAllowed(); }
    void SetBlankAllowed(bool value);
    bool AutoSelect() const { return m_edit->AutoSelect(); }
    void SetAutoSelect(bool value) { m_edit->SetAutoSelect(value); }
    QString Text() const { return m_edit->text(); }
    virtual void SetText(const QString &text);

    QRect BarRect() const { return m_barRect; }
    bool Dragging() const { return m_dragging; }
    bool BtnClickPending() const { return m_btnClickPending; }
    TNumberEdit *Edit() const { return m_edit; }
    TUpDownBase *UpDown() const { return m_upDown; }
    virtual int GetPercent() const { return 0; }
    // The value in the range as the checks see it.
    virtual bool IsValueValid() { return true; }
    virtual bool ChangedSinceCommit() const { return false; }
    virtual void RestoreCommittedValue() { }
    virtual void CheckRange(bool onlyMax) { Q_UNUSED(onlyMax); }

    TNotifyEvent OnAfterChanging;
    TUDClickEvent OnBtnClick;
    TNotifyEvent OnChangeText;
    TNotifyEvent OnChangeValue;
    TUDChangingEvent OnChanging;
    TInputRangeError OnRangeError;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

protected:
    TCustomInput(QWidget *parent, TNumberEdit *edit, TUpDownBase *upDown);

    virtual void BtnClick(TUDBtnType button);
    virtual void EditEnter();
    virtual void EditExit();
    virtual void EditKeyDown(int &key, Qt::KeyboardModifiers shift);
    virtual void EditKeyPress(QChar &key);
    virtual void EditKeyUp(int &key, Qt::KeyboardModifiers shift);
    virtual bool ValidateValue() { return true; }
    virtual void RememberEntryValue() { }
    virtual void RememberCommittedValue() { }
    virtual void SetFromBar(int x) { Q_UNUSED(x); }
    virtual bool ChangedSinceEntry() const { return false; }

    void Change();
    void ValueChanged();
    void DoAfterChanging();
    bool IsCancelling() const;
    float BarFraction(int x) const;
    void LayoutParts() override;

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // The edit's clicks and mouse events are the control's own.
    bool eventFilter(QObject *watched, QEvent *event) override;

    bool m_btnClickPending = false;

private:
    void mouseEvent(QEvent::Type type, QMouseEvent *event, QPoint pos);

    TNumberEdit *m_edit;
    TUpDownBase *m_upDown;
    bool m_showScrollbar = true;
    TColor m_sbColorMin = 0x808000;
    TColor m_sbColorMax = 0x0000FF;
    QRect m_barRect;
    bool m_dragging = false;
};
