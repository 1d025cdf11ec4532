#pragma once

#include "TSoundType.h"

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QLineEdit;

// What the number fields share: an edit and an up-down beside it in one
// frame, the switches that lock the edit or hide the buttons, and the
// frame's focus, font and enabled state passed on to its parts.
class TEditUpDownField : public QWidget
{
    Q_OBJECT

public:
    bool AcceptReturn = false;
    bool AutoRange = false;
    TSoundType SoundOnError = TSoundType::sndNone;
    // The form's cancel button: leaving the field towards it does not check.
    QPointer<QAbstractButton> CancelButton;

    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value);
    bool NoEditing() const { return m_noEditing; }
    bool ShowButtons() const { return m_showButtons; }
    void SetShowButtons(bool value);

protected:
    explicit TEditUpDownField(QWidget *parent);

    // Called once the parts exist, before anything is laid out.
    void SetParts(QLineEdit *edit, QWidget *upDown);
    virtual void LayoutParts() = 0;

    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

    bool m_readOnly = false;
    bool m_noEditing = false;
    bool m_showButtons = true;

private:
    QLineEdit *m_fieldEdit = nullptr;
    QWidget *m_fieldUpDown = nullptr;
};
