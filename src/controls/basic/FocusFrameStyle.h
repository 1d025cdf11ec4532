#pragma once

#include <QProxyStyle>

// The desktop's own style with one change: a push button that has the
// focus is ringed inside its edge in the highlight colour. Styles such as
// Fusion mark the focused button and the default button with one and the
// same outline, and a dialog's push buttons become the default while they
// hold the focus, so a focused default button looked no different from a
// default button while the focus stood in a field, and Space could act on
// a button the user could not pick out. Focus frames (of a check box, a
// radio button) show from the moment the control has the focus, not only
// once a key has moved it: a dialog opens with the focus on its first
// control, and Space acts there at once.
class FocusFrameStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Takes over `base`; without one it wraps the style Qt chose.
    explicit FocusFrameStyle(QStyle *base = nullptr);

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
};

// Makes the application's style a FocusFrameStyle over the style it has,
// once; every window made after it draws its buttons' focus so.
void InstallFocusFrameStyle();
