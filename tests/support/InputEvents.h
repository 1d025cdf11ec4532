/*
 * Builds Qt mouse and key events and delivers them with sendEvent, so the widget's handlers have
 * run by the time a helper returns. Positions are in the widget's own coordinates; the global ones
 * are derived from them. A full click or keystroke is a press followed by its release.
 */
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

// Mouse and key input sent straight to a widget, as the user would give it.
namespace inputevents {

inline void mousePress(QWidget *widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button,
        button, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void mouseRelease(QWidget *widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    // The buttons still held no longer include the one released, hence NoButton here where a press
    // names its button twice.
    QMouseEvent event(QEvent::MouseButtonRelease, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void mouseMove(QWidget *widget, QPoint pos)
{
    // With no button held this is a hover, not a drag; a widget without mouse tracking gets no
    // mouseMoveEvent from it.
    QMouseEvent event(QEvent::MouseMove, QPointF(pos), QPointF(widget->mapToGlobal(pos)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void click(QWidget *widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    mousePress(widget, pos, button);
    mouseRelease(widget, pos, button);
}

inline void click(QWidget *widget)
{
    click(widget, widget->rect().center());
}

inline void keyPress(QWidget *widget, int key, const QString &text = QString())
{
    // Text fields insert the event's text, not its key: Qt::Key_A with the default empty text
    // types nothing.
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &event);
}

inline void keyRelease(QWidget *widget, int key, const QString &text = QString())
{
    QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &event);
}

inline void typeKey(QWidget *widget, int key, const QString &text = QString())
{
    keyPress(widget, key, text);
    keyRelease(widget, key, text);
}

} // namespace inputevents
