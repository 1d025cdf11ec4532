/*
 * Ties a button to a QAction in both directions: a click triggers the action, and a change of the
 * action is copied to the button by update(). Each constructor sets one of the two button
 * pointers, and update() branches on which one it is. The link is a child of its button and is
 * destroyed with it.
 */
#include "TImgButtonActionLink.h"

#include "EventGuard.h"
#include "TImgButton.h"
#include "TImgSpeedBtn.h"

#include <QAction>

TImgButtonActionLink::TImgButtonActionLink(TImgButton *button, QAction *action)
    : QObject(button)
    , m_action(action)
    , m_button(button)
{
    Connect(action, &QAction::changed, this, &TImgButtonActionLink::update);
    Connect(button, &QPushButton::clicked, action, [this] {
        if (m_action)
            m_action->trigger();
    });
    update();
}

TImgButtonActionLink::TImgButtonActionLink(TImgSpeedBtn *button, QAction *action)
    : QObject(button)
    , m_action(action)
    , m_speedButton(button)
{
    Connect(action, &QAction::changed, this, &TImgButtonActionLink::update);
    Connect(action, &QAction::toggled, this, &TImgButtonActionLink::update);
    // Takes the button's single OnClick slot, replacing a handler set before.
    button->OnClick = [this](QObject *) {
        if (m_action)
            m_action->trigger();
    };
    update();
}

void TImgButtonActionLink::update()
{
    if (!m_action)
        return;
    // Without this property the button keeps its own pictures; with it, both indices get the same
    // value.
    const QVariant image = m_action->property("ImageIndex");
    if (m_button) {
        m_button->SetCaption(m_action->text());
        m_button->setEnabled(m_action->isEnabled());
        m_button->setVisible(m_action->isVisible());
        if (image.isValid()) {
            m_button->SetEnabledIndex(image.toInt());
            m_button->SetDisabledIndex(image.toInt());
        }
    } else if (m_speedButton) {
        m_speedButton->SetCaption(m_action->text());
        m_speedButton->setEnabled(m_action->isEnabled());
        m_speedButton->setVisible(m_action->isVisible());
        if (image.isValid()) {
            m_speedButton->SetEnabledIndex(image.toInt());
            m_speedButton->SetDisabledIndex(image.toInt());
        }
        // An action that cannot be checked leaves the button's down state alone.
        if (m_action->isCheckable())
            m_speedButton->SetDown(m_action->isChecked());
    }
}
