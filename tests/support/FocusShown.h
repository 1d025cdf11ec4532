#pragma once

// Tabs into a control as a keyboard user does and tells whether the
// screen showed it: the control as it looks without the focus, with the
// focus Tab gave it, and after Tab has moved on.
//
// Usage (the focus somewhere else in the control's window):
//   const focusshown::Look look = focusshown::tabThrough(list);
//   EXPECT_TRUE(look.reached);
//   EXPECT_NE(look.focused, look.before);
//   EXPECT_EQ(look.after, look.before);

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

namespace focusshown {

struct Look
{
    bool reached = false;
    QImage before;
    QImage focused;
    QImage after;
};

inline QImage shot(QWidget *w)
{
    QApplication::processEvents();
    return w->grab().toImage();
}

inline Look tabThrough(QWidget *target, int limit = 40)
{
    Look look;
    look.before = shot(target);
    for (int i = 0; i < limit && !target->hasFocus(); ++i) {
        QWidget *focus = QApplication::focusWidget();
        if (!focus)
            return look;
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    look.reached = target->hasFocus();
    if (!look.reached)
        return look;
    look.focused = shot(target);
    QTest::keyClick(target, Qt::Key_Tab);
    look.after = shot(target);
    return look;
}

} // namespace focusshown
