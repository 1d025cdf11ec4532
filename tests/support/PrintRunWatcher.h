#pragma once

// Header only: acts as a user during a print that processes the window's
// messages: it watches the progress bar of the run ("ExtProgressBar1" beside
// "Druck abbrechen" in the print window or in the run's own box) and presses
// or clicks at a given value.

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

class PrintRunWatcher
{
public:
    // What to do once the bar has reached a value (maximum: -1).
    // PressCancel clicks the button itself; QueueClickOnCancel posts a click
    // near its left edge to the native window, and PostClickOnCancel one at
    // its centre, as the window system hands a click over.
    enum TAction { PressCancel, QueueClickOnCancel, PostClickOnCancel };

    PrintRunWatcher(int at, TAction action)
        : m_at(at)
        , m_action(action)
    {
        // A zero timer runs whenever the print lets the messages run.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start(0);
    }

    // The values the bar showed while the run let messages run.
    const std::vector<int> &Values() const { return m_values; }
    int Maximum() const { return m_maximum; }
    bool Acted() const { return m_acted; }
    // Whether the values rose during the run (more than one value, none
    // falling).
    bool Rose() const
    {
        if (m_values.size() < 2 || m_values.back() <= m_values.front())
            return false;
        for (size_t i = 1; i < m_values.size(); ++i)
            if (m_values[i] < m_values[i - 1])
                return false;
        return true;
    }

    // The run of that many rows or media was followed and stopped: the bar
    // rose to the press and counted the whole list, and the run ended with
    // the press, before the list's end.
    void ExpectStoppedEarly(int steps) const
    {
        EXPECT_TRUE(Acted());
        EXPECT_TRUE(Rose()) << "the bar stood still during the run";
        EXPECT_EQ(Maximum(), steps);
        ASSERT_FALSE(Values().empty());
        EXPECT_LT(Values().back(), steps);
    }

private:
    static QPushButton *visibleCancel()
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            for (auto *button : top->findChildren<QPushButton *>(QStringLiteral("BtnDruckAbbruch")))
                if (button->isVisible())
                    return button;
        return nullptr;
    }

    void tick()
    {
        QPushButton *cancel = visibleCancel();
        auto *bar = cancel
            ? cancel->parentWidget()->findChild<QProgressBar *>(QStringLiteral("ExtProgressBar1"))
            : nullptr;
        if (!bar || m_acted)
            return;
        m_values.push_back(bar->value());
        m_maximum = bar->maximum();
        const int at = m_at < 0 ? bar->maximum() : m_at;
        if (bar->value() < at)
            return;
        m_acted = true;
        if (m_action == PressCancel) {
            QTest::mouseClick(cancel, Qt::LeftButton);
            return;
        }
        // A click the window system has not handed over yet: posted to the
        // native window, it goes to whatever widget lies under the mouse
        // when it is delivered.
        QWidget *top = cancel->window();
        // Near its left edge, where "&Drucken" stands once the print is over.
        const QPoint local = cancel->mapTo(top,
            m_action == PostClickOnCancel ? cancel->rect().center()
                                          : QPoint(std::min(8, cancel->width() / 2), cancel->height() / 2));
        for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease })
            QCoreApplication::postEvent(top->windowHandle(),
                new QMouseEvent(type, QPointF(local), QPointF(top->mapToGlobal(local)), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
    }

    int m_at;
    TAction m_action;
    QTimer m_timer;
    std::vector<int> m_values;
    int m_maximum = 0;
    bool m_acted = false;
};
