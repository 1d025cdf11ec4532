#pragma once

#include "DialogSeam.h"
#include "QStringPrinter.h"
#include "TSoundType.h"

#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

// A shown, active form with a second edit to move the focus to, and the beeps
// and messages the inputs give.
class InputFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form = std::make_unique<QWidget>();
        form->resize(300, 200);
        other = new QLineEdit(form.get());
        other->setObjectName(QStringLiteral("other"));
        other->setGeometry(10, 150, 100, 22);
        SetBeepHook([this](unsigned code) { beeps.push_back(code); });
        answers = std::make_unique<DialogAnswers>();
        answers->SetAnswerer([](const AskedDialog &) { return DialogAnswer::Result(1); });
    }
    void TearDown() override
    {
        SetBeepHook({});
        form.reset();
        answers.reset();
    }
    void show()
    {
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // Focus in, as Tab would bring it.
    static void enter(QWidget *widget) { widget->setFocus(Qt::TabFocusReason); }
    void leave() { other->setFocus(Qt::TabFocusReason); }
    // Replaces the text as a user would: select all and type.
    static void typeText(QWidget *edit, const QString &text)
    {
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }

    std::unique_ptr<QWidget> form;
    QLineEdit *other = nullptr;
    std::vector<unsigned> beeps;
    // The texts of the message boxes shown so far.
    QStringList messages() const
    {
        QStringList texts;
        for (const AskedDialog &asked : answers->Asked())
            texts << asked.text;
        return texts;
    }

    std::unique_ptr<DialogAnswers> answers;
};
