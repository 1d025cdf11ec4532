// The boundary between Qt and the program's code: what a handler raises
// is handed to the program's handler where Qt called the program, and never
// travels through Qt's own frames (the test's application object has no
// catch of its own: what escapes a click leaves QTest::mouseClick). After
// a failed click the next click of the same control is delivered and no
// mouse grab is left behind.
#include "EventGuard.h"
#include "ControlEvents.h"
#include "Exception.h"
#include "TImgSpeedBtn.h"
#include "TMultiSpeedBtn.h"
#include "TPanels.h"
#include "testsupport.h"

#include <QApplication>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Records what reaches the handler while it lives.
class Reported
{
public:
    Reported()
    {
        m_before = SetUnhandledExceptionHandler([this](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception &e) {
                messages.append(QString::fromUtf8(e.what()));
            }
        });
    }
    ~Reported() { SetUnhandledExceptionHandler(std::move(m_before)); }

    QStringList messages;

private:
    // The failures are this test's to provoke.
    testsupport::ExpectedReports m_expected;
    UnhandledExceptionHandler m_before;
};

// A receiver whose member is connected as a slot.
class Receiver : public QObject
{
public:
    explicit Receiver(std::function<void()> act)
        : m_act(std::move(act))
    { }
    void hit() { m_act(); }

private:
    std::function<void()> m_act;
};

// Ways a click enters the program's code; each makes the widget to click,
// whose click runs act.
struct Way
{
    const char *name;
    std::function<QWidget *(QWidget *window, std::function<void()> act)> make;
};

QPushButton *pushButton(QWidget *window)
{
    auto *button = new QPushButton(QStringLiteral("OK"), window);
    button->setGeometry(10, 10, 80, 30);
    return button;
}

const Way ways[] {
    { "a lambda connected to the button's clicked",
        [](QWidget *window, std::function<void()> act) -> QWidget * {
            QPushButton *button = pushButton(window);
            Connect(button, &QPushButton::clicked, window, [act] { act(); });
            return button;
        } },
    { "a member connected to the button's clicked",
        [](QWidget *window, std::function<void()> act) -> QWidget * {
            QPushButton *button = pushButton(window);
            auto *receiver = new Receiver(std::move(act));
            receiver->setParent(window);
            Connect(button, &QPushButton::clicked, receiver, &Receiver::hit);
            return button;
        } },
    { "a lambda connected without a context",
        [](QWidget *window, std::function<void()> act) -> QWidget * {
            QPushButton *button = pushButton(window);
            Connect(button, &QAbstractButton::clicked, [act] { act(); });
            return button;
        } },
    { "a speed button's OnClick from its mouse release",
        [](QWidget *window, std::function<void()> act) -> QWidget * {
            auto *button = new TImgSpeedBtn(window);
            button->setGeometry(10, 10, 25, 25);
            button->OnClick = [act](QObject *) { act(); };
            return button;
        } },
    { "the OnClick of a panel stack's button, through its instance",
        [](QWidget *window, std::function<void()> act) -> QWidget * {
            auto *stack = new TPanels(window);
            stack->resize(200, 180);
            stack->SetCount(2);
            auto *button = new TMultiSpeedBtn(stack);
            button->setGeometry(150, 10, 25, 25);
            stack->SetCount(3);
            button->OnClick = [act](QObject *) { act(); };
            button->UpdateButtons();
            return button->Instances().value(0);
        } },
};

TEST(EventGuard, WhatAClickedHandlerRaisesReachesTheHandlerAndTheNextClickIsDelivered)
{
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        Reported reported;
        QWidget window;
        window.resize(300, 200);
        int clicks = 0;
        bool refuse = true;
        QWidget *target = way.make(&window, [&] {
            ++clicks;
            if (refuse)
                throw Exception(QStringLiteral("Die Datenbank ist schreibgeschützt."));
        });
        ASSERT_NE(target, nullptr);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        EXPECT_NO_THROW(QTest::mouseClick(target, Qt::LeftButton)) << "nothing travels through Qt";
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(reported.messages, QStringList { "Die Datenbank ist schreibgeschützt." });
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        if (auto *button = qobject_cast<QAbstractButton *>(target)) {
            EXPECT_FALSE(button->isDown());
        }

        refuse = false;
        EXPECT_NO_THROW(QTest::mouseClick(target, Qt::LeftButton));
        EXPECT_EQ(clicks, 2) << "the next click is delivered";
        EXPECT_EQ(reported.messages.size(), 1);
    }
}

// Timers, guarded calls and connections with arguments: the arguments reach
// the slot (as many as it takes), a failure reaches the handler, a guarded
// call that failed gives its fallback, and a handler that fails itself
// raises nothing.
TEST(EventGuard, TimersArgumentsAndFallbacksGoThroughTheGuard)
{
    Reported reported;
    QObject context;
    QTimer::singleShot(0, &context, Guarded([] { throw Exception(QStringLiteral("Zeitgeber")); }));
    EXPECT_NO_THROW(QApplication::processEvents());
    EXPECT_EQ(reported.messages, QStringList { "Zeitgeber" });

    QSpinBox spin;
    int value = 0;
    int withoutArguments = 0;
    Connect(&spin, &QSpinBox::valueChanged, &context, [&](int v) { value = v; });
    Connect(&spin, &QSpinBox::valueChanged, &context, [&] { ++withoutArguments; });
    Connect(&spin, &QSpinBox::valueChanged, &context, [](int v) {
        if (v == 7)
            throw Exception(QStringLiteral("Sieben"));
    });
    spin.setValue(5);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(withoutArguments, 1);
    EXPECT_NO_THROW(spin.setValue(7));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(reported.messages.last(), "Sieben");

    EXPECT_TRUE(RunGuarded(true, []() -> bool { throw Exception(QStringLiteral("Filter")); }));
    EXPECT_EQ(reported.messages.last(), "Filter");
    EXPECT_FALSE(RunGuarded(true, [] { return false; }));
    EXPECT_EQ(reported.messages.size(), 3);

    // A handler that fails itself hands its failure to the last resort.
    QStringList lastResort;
    UnhandledExceptionHandler resortBefore = SetLastResortHandler([&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            lastResort.append(QString::fromUtf8(e.what()));
        }
    });
    UnhandledExceptionHandler before = SetUnhandledExceptionHandler(
        [](std::exception_ptr) { throw Exception(QStringLiteral("Handler")); });
    EXPECT_NO_THROW(RunGuarded([] { throw Exception(QStringLiteral("Zweiter Fehler")); }));
    SetUnhandledExceptionHandler(std::move(before));
    SetLastResortHandler(std::move(resortBefore));
    EXPECT_EQ(lastResort, QStringList { "Handler" });
}

} // namespace

namespace {

// A control whose drawing reaches a handler that fails.
class FailingPaint : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        RunGuardedDeferred([&] {
            ++paints;
            throw Exception(QStringLiteral("Zeile %1 nicht lesbar").arg(paints > 0 ? 1 : 0));
        });
    }
};

} // namespace

// A failure inside a paint opens no box there (Qt's painter is active): it
// is handed on after the event, and a failure that repeats, row after row
// or paint after paint, is handed on once.
TEST(EventGuard, AFailureInAPaintIsReportedAfterItAndOnce)
{
    Reported reported;
    FailingPaint widget;
    widget.resize(50, 50);
    for (int i = 0; i < 3; ++i)
        widget.grab();
    EXPECT_EQ(widget.paints, 3);
    EXPECT_TRUE(reported.messages.isEmpty()) << "nothing is shown inside the paint";
    {
        const DeferredReports sorting;
        RunGuarded([] { throw Exception(QStringLiteral("Vergleich")); });
        RunGuarded([] { throw Exception(QStringLiteral("Vergleich")); });
    }
    EXPECT_TRUE(reported.messages.isEmpty());
    QApplication::processEvents();
    EXPECT_EQ(reported.messages, (QStringList { "Zeile 1 nicht lesbar", "Vergleich" }));

    // Outside such a scope a report is handed on at once.
    RunGuarded([] { throw Exception(QStringLiteral("Klick")); });
    EXPECT_EQ(reported.messages.last(), "Klick");
}
