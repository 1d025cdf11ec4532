#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class TImgButton;
class TImgSpeedBtn;

// Ties an image button or speed button to an action: the button shows the
// action's caption, enabled and visible state and picture (its
// "ImageIndex" property becomes both the enabled and the disabled index),
// and a click triggers the action. A checked action puts a speed button
// down; an image button has no down state. Owned by the button.
class TImgButtonActionLink : public QObject
{
    Q_OBJECT

public:
    TImgButtonActionLink(TImgButton *button, QAction *action);
    TImgButtonActionLink(TImgSpeedBtn *button, QAction *action);

    QAction *Action() const { return m_action; }

private:
    void update();

    QPointer<QAction> m_action;
    TImgButton *m_button = nullptr;
    TImgSpeedBtn *m_speedButton = nullptr;
};
