// The Tab chain laid by the layouts: small windows whose controls were made
// in another order than they show, walked with Tab and Shift+Tab.
#include "LayoutTabOrder.h"

#include "TabChainWalk.h"

#include <QDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

QLineEdit *edit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

struct Case
{
    const char *what;
    // Builds the window; the names of its stops in screen order.
    std::function<void(QDialog &)> build;
    QStringList order;
};

const Case cases[] = {
    { "children placed by hand are read row by row, each row left to right",
        [](QDialog &d) {
            d.resize(300, 200);
            // Made bottom row first, each row right to left.
            edit(&d, "D")->setGeometry(150, 120, 100, 24);
            edit(&d, "C")->setGeometry(10, 122, 100, 24);
            edit(&d, "B")->setGeometry(150, 10, 100, 24);
            edit(&d, "A")->setGeometry(10, 12, 100, 24);
        },
        { "A", "B", "C", "D" } },
    { "a tab row and a number input made last stand where their layout shows them",
        [](QDialog &d) {
            auto *column = new QVBoxLayout(&d);
            QLineEdit *first = edit(&d, "First");
            QLineEdit *last = edit(&d, "Last");
            auto *pages = new QTabWidget(&d);
            pages->setObjectName(QStringLiteral("Pages"));
            auto *page = new QWidget;
            auto *inPage = new QVBoxLayout(page);
            auto *number = new QSpinBox(page);
            number->setObjectName(QStringLiteral("Number"));
            inPage->addWidget(number);
            inPage->addWidget(edit(page, "InPage"));
            pages->addTab(page, QStringLiteral("Seite"));
            column->addWidget(first);
            column->addWidget(pages);
            column->addWidget(last);
        },
        { "First", "QTabBar \"Seite\" in Pages", "Number", "InPage", "Last" } },
};

TEST(LayoutTabOrder, TabAndShiftTabFollowTheScreenAndLeaveNothingBehindTheLastControl)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDialog dialog;
        c.build(dialog);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        SetTabOrderByLayout(&dialog);
        // Round the whole chain and back to the first control, both ways.
        EXPECT_EQ(tabchain::names(tabchain::checkBothWays(&dialog).expected), c.order);
    }
}

} // namespace
