#include "MnemonicPrecedence.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A window whose menu bar has "&Hilfe" and "&Datei" and whose own controls
// use "h" and "d" as well; the keys are pressed on the real window.
struct WindowWithMenu
{
    WindowWithMenu()
    {
        InstallMnemonicPrecedence();
        help = window.menuBar()->addMenu(QStringLiteral("&Hilfe"));
        help->addAction(QStringLiteral("&Inhalt der Hilfe"));
        window.menuBar()->addMenu(QStringLiteral("&Datei"))->addAction(QStringLiteral("&Neu"));
        auto *central = new QWidget(&window);
        auto *layout = new QVBoxLayout(central);
        add = new QPushButton(QStringLiteral("&hinzufügen"), central);
        label = new QLabel(QStringLiteral("&Datum:"), central);
        edit = new QLineEdit(central);
        label->setBuddy(edit);
        other = new QPushButton(QStringLiteral("&Speichern"), central);
        layout->addWidget(add);
        layout->addWidget(label);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.setCentralWidget(central);
        QObject::connect(add, &QPushButton::clicked, [this] { ++added; });
        window.show();
        QApplication::setActiveWindow(&window);
        other->setFocus();
    }
    ~WindowWithMenu()
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }

    QMainWindow window;
    QMenu *help = nullptr;
    QPushButton *add = nullptr;
    QLabel *label = nullptr;
    QLineEdit *edit = nullptr;
    QPushButton *other = nullptr;
    int added = 0;
};

TEST(MnemonicPrecedence, TheMenuWinsTheLetterFromTheWindowsOwnControls)
{
    WindowWithMenu w;
    // Pressed twice: Qt would hand an ambiguous key to the menu and the
    // button in turn.
    for (int press = 1; press <= 2; ++press) {
        QTest::keyClick(&w.window, Qt::Key_H, Qt::AltModifier);
        EXPECT_EQ(w.added, 0) << "press " << press;
        EXPECT_EQ(QApplication::activePopupWidget(), w.help) << "press " << press;
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }
    EXPECT_FALSE(w.add->hasFocus()) << "the button does not take the focus either";

    // A label's letter that the menu has opens the menu as well.
    QTest::keyClick(&w.window, Qt::Key_D, Qt::AltModifier);
    EXPECT_FALSE(w.edit->hasFocus());
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), w.window.menuBar()->actions().at(1)->menu());
}

TEST(MnemonicPrecedence, ALetterOnlyTheWindowsControlHasPressesIt)
{
    WindowWithMenu w;
    w.add->setText(QStringLiteral("&zufügen"));
    QTest::keyClick(&w.window, Qt::Key_Z, Qt::AltModifier);
    // Qt animates a button's click by its letter before it reports it.
    for (int waited = 0; w.added == 0 && waited < 100; ++waited)
        QTest::qWait(10);
    EXPECT_EQ(w.added, 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST(MnemonicPrecedence, ALetterOnlyTheMenuHasStillOpensIt)
{
    WindowWithMenu w;
    w.add->setText(QStringLiteral("hinzu&fügen"));
    QTest::keyClick(&w.window, Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(w.added, 0);
    EXPECT_EQ(QApplication::activePopupWidget(), w.help);
}

TEST(MnemonicPrecedence, TwoControlsWithOneLetterKeepTakingTurns)
{
    WindowWithMenu w;
    w.other->setText(QStringLiteral("&hochladen"));
    QTest::keyClick(&w.window, Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(w.added, 0) << "ambiguous among the window's own: only the focus moves";
}

} // namespace
