/*
 * Joins an edit and an up-down in one frame and hands the frame's font, focus and enabled state on
 * to them. A subclass must call SetParts first, because the setters and event handlers go straight
 * to those two pointers. LayoutParts, which the subclass supplies, runs again after a resize, a
 * font change or a change of button visibility.
 */
#include "TEditUpDownField.h"
#include "EventGuard.h"

#include <QFocusEvent>
#include <QLineEdit>

TEditUpDownField::TEditUpDownField(QWidget *parent)
    : QWidget(parent)
{ }

void TEditUpDownField::SetParts(QLineEdit *edit, QWidget *upDown)
{
    m_fieldEdit = edit;
    m_fieldUpDown = upDown;
}

void TEditUpDownField::SetReadOnly(bool value)
{
    m_readOnly = value;
    m_fieldEdit->setReadOnly(m_readOnly || m_noEditing);
    // A disabled frame leaves its buttons as they are here; changeEvent weighs both conditions
    // once the frame is enabled again.
    if (isEnabled())
        m_fieldUpDown->setEnabled(!m_readOnly);
    update();
}

void TEditUpDownField::SetShowButtons(bool value)
{
    m_showButtons = value;
    m_fieldUpDown->setVisible(value);
    LayoutParts();
}

void TEditUpDownField::resizeEvent(QResizeEvent *event)
{
    RunGuarded([&] {
        QWidget::resizeEvent(event);
        LayoutParts();
    });
}

void TEditUpDownField::changeEvent(QEvent *event)
{
    RunGuarded([&] {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::FontChange) {
            m_fieldEdit->setFont(font());
            LayoutParts();
        } else if (event->type() == QEvent::EnabledChange) {
            m_fieldUpDown->setEnabled(isEnabled() && !m_readOnly);
        }
    });
}

void TEditUpDownField::focusInEvent(QFocusEvent *event)
{
    RunGuarded([&] {
        QWidget::focusInEvent(event);
        m_fieldEdit->setFocus(event->reason());
    });
}
