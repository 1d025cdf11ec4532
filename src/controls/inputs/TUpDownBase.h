#pragma once

#include "ControlEvents.h"
#include "UpDownTypes.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

class QLineEdit;
class TSpinBtn;

// What the integer and the float up-down share: a pair of spin buttons, the
// associate edit whose keys, focus and text changes the up-down watches (an
// event filter stands for the hooked window procedure), and the
// bookkeeping of press, focus and typed text.
class TUpDownBase : public QWidget
{
    Q_OBJECT

public:
    explicit TUpDownBase(QWidget *parent = nullptr);
    ~TUpDownBase() override;

    TUDAlignButton AlignButton() const { return m_alignButton; }
    void SetAlignButton(TUDAlignButton value);
    bool ArrowKeys() const { return m_arrowKeys; }
    void SetArrowKeys(bool value) { m_arrowKeys = value; }
    bool Wrap() const { return m_wrap; }
    void SetWrap(bool value) { m_wrap = value; }
    QWidget *Associate() const { return m_associate; }
    // Raises EUpDownAssociateError when another up-down of this class on the
    // parent already serves the control.
    void SetAssociate(QWidget *control);

    TSpinBtn *UpButton() const { return m_upButton; }
    TSpinBtn *DownButton() const { return m_downButton; }

    TUDClickEvent OnClick;
    TNotifyEvent OnChangeText;
    TNotifyEvent OnChangeValue;
    TNotifyEvent OnAfterChanging;
    TUDChangingEvent OnChanging;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    void StepUp(Qt::KeyboardModifiers modifiers);
    void StepDown(Qt::KeyboardModifiers modifiers);

protected:
    QLineEdit *associateEdit() const;
    // The position as a double, for comparing before and after.
    virtual double positionValue() const = 0;
    virtual void stepBy(bool up, Qt::KeyboardModifiers modifiers) = 0;
    virtual void updateAssociate() = 0;
    // The focus left the associate; `passOn` hands the message to the edit.
    virtual void associateFocusLost(const std::function<void()> &passOn) = 0;
    void Click(TUDBtnType button);
    void afterCommit(bool changed);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

    bool m_updatingAssociate = false;
    bool m_textEdited = false;

private:
    void releaseAssociate();
    void placeNextToAssociate();
    void layoutButtons();

    TUDAlignButton m_alignButton = TUDAlignButton::udRight;
    bool m_arrowKeys = true;
    bool m_wrap = false;
    QPointer<QWidget> m_associate;
    QMetaObject::Connection m_textConnection;
    QMetaObject::Connection m_destroyConnection;
    TSpinBtn *m_downButton = nullptr;
    TSpinBtn *m_upButton = nullptr;
    bool m_hasFocus = false;
    bool m_heldDown = false;
    bool m_passingOn = false;
    double m_pressPosition = 0;
};
