// The message box, its test seam, the input box and the sound switch.
#include "DialogSeam.h"
#include "EConvertError.h"
#include "ExtInputQuery.h"
#include "FormatValues.h"
#include "InputEvents.h"
#include "MenuHelp.h"
#include "MessageSymbols.h"
#include "QStringPrinter.h"
#include "TExtDialog.h"
#include "TExtDlgForm.h"
#include "TMyImageList.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// One row per message type: the title and the symbol name the seam must report for a dialog that
// sets neither a title nor a symbol of its own.
struct TypeCase
{
    TMsgDlgType type;
    const char *caption;
    // Also serves as the suffix of the generated test name, so it must be empty or made of
    // letters, digits and underscores.
    const char *symbol;
};

// gtest finds this through argument-dependent lookup, so it has to stay in the namespace of
// TypeCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const TypeCase &c, std::ostream *os)
{
    *os << c.caption;
}

class DialogType : public ::testing::TestWithParam<TypeCase>
{
};

// Runs one dialog twice. The first run uses the title that comes from the type and an unticked
// check box; the second shows what a title of its own changes and what the first run leaves
// behind.
TEST_P(DialogType, GivesTitleSymbolAndSound)
{
    const TypeCase &c = GetParam();
    QWidget form;
    TExtDialog dialog(&form);
    dialog.setObjectName(QStringLiteral("DlgTest"));
    dialog.DialogType = c.type;
    // The two entries become one text joined by a line break, and the values passed to ExecuteFmt
    // fill the placeholders in order: "Liste.txt" for %s and 12 for %d.
    dialog.Info
        = QStringList { QStringLiteral("Die Datei \"%s\" enthält %d Einträge."), QStringLiteral("Weiter?") };
    dialog.SetBtnSystem({ mbYes, mbNo });
    dialog.CheckBoxCaption = QStringLiteral("Nicht mehr fragen");

    // The scope has to exist and hold its answer before the dialog executes. Execute consults it
    // during the call, and on the offscreen platform it throws when there is no scope.
    DialogAnswers answers;
    // The second argument is the state in which the answer leaves the check box; it comes back in
    // CheckBoxChecked.
    answers.Answer(mrNo, true);
    EXPECT_EQ(dialog.ExecuteFmt({ QStringLiteral("Liste.txt"), 12 }), mrNo);
    EXPECT_TRUE(dialog.CheckBoxChecked);
    // An ASSERT, because the lines below read the last record and make no sense without one.
    ASSERT_EQ(answers.Asked().size(), 1);
    const AskedDialog &asked = answers.Last();
    EXPECT_EQ(asked.kind, AskedDialog::MessageBox);
    EXPECT_EQ(asked.name, QStringLiteral("DlgTest"));
    EXPECT_EQ(asked.title, QString::fromUtf8(c.caption));
    EXPECT_EQ(asked.text, QStringLiteral("Die Datei \"Liste.txt\" enthält 12 Einträge.\nWeiter?"));
    EXPECT_EQ(asked.dialogType, c.type);
    EXPECT_EQ(asked.symbol, QString::fromLatin1(c.symbol));
    EXPECT_EQ(asked.buttons, (QStringList { QStringLiteral("&Ja"), QStringLiteral("&Nein") }));
    // These are the values of mrYes and mrNo, in the same order as the captions above.
    EXPECT_EQ(asked.results, (QList<int> { 6, 7 }));
    // Button numbers count from 1. Nothing was set here, so the first button is the default, and
    // No acts as the cancel button because the set has no Cancel.
    EXPECT_EQ(asked.defaultButton, 1);
    EXPECT_EQ(asked.cancelButton, 2);
    EXPECT_TRUE(asked.hasCheckBox);
    EXPECT_EQ(asked.checkBoxCaption, QStringLiteral("Nicht mehr fragen"));
    // The record holds the state in which the box opened. The answer ticks the check box
    // afterwards, which is why dialog.CheckBoxChecked is already true here.
    EXPECT_FALSE(asked.checkBoxChecked);
    EXPECT_TRUE(asked.sound);
    EXPECT_EQ(answers.Pending(), 0);

    // A title of its own wins; the check box starts as it was left.
    dialog.Title = QStringLiteral("Liste löschen");
    // With no second argument the answer leaves the check box alone, so it stays ticked from the
    // first run.
    answers.Answer(mrYes);
    EXPECT_EQ(dialog.ExecuteFmt({ QStringLiteral("x"), 1 }), mrYes);
    EXPECT_EQ(answers.Last().title, QStringLiteral("Liste löschen"));
    EXPECT_TRUE(answers.Last().checkBoxChecked);
    EXPECT_TRUE(dialog.CheckBoxChecked);
}

// The lambda names each instance after its symbol. mtCustom has an empty one and gtest rejects
// empty names, so that row is called "custom".
INSTANTIATE_TEST_SUITE_P(AllTypes, DialogType,
    ::testing::Values(TypeCase { mtWarning, "Warnung!", "warning" }, TypeCase { mtError, "Fehler!", "error" },
        TypeCase { mtInformation, "Hinweis:", "information" },
        TypeCase { mtConfirmation, "Bestätigung:", "confirmation" },
        TypeCase { mtCustom, "Information:", "" }),
    [](const auto &info) { return std::string(info.param.symbol[0] ? info.param.symbol : "custom"); });

// The set is given as Cancel, No, Yes, but the buttons appear in their fixed order Yes, No,
// Cancel. Button numbers refer to that shown order, so default 2 is No.
TEST(ExtDialog, YesNoCancelInOrderAndEscapeCancels)
{
    TExtDialog dialog;
    dialog.DialogType = mtConfirmation;
    dialog.Info = QStringList { QStringLiteral("Änderungen speichern?") };
    dialog.SetBtnSystem({ mbCancel, mbNo, mbYes });
    dialog.SetBtnDefault(2);
    DialogAnswers answers;
    // Escape names no result. The seam looks up the cancel button of the dialog, here number 3,
    // and returns its result 2, mrCancel.
    answers.Escape();
    EXPECT_EQ(dialog.Execute(), mrCancel);
    const AskedDialog &asked = answers.Last();
    EXPECT_EQ(asked.buttons,
        (QStringList { QStringLiteral("&Ja"), QStringLiteral("&Nein"), QStringLiteral("&Abbrechen") }));
    EXPECT_EQ(asked.results, (QList<int> { 6, 7, 2 }));
    EXPECT_EQ(asked.defaultButton, 2);
    EXPECT_EQ(asked.cancelButton, 3) << "with Cancel present, No is no cancel button";
}

// Works on the window itself and not through the seam. CreateWindow builds it and open() returns
// at once, where Execute would wait for an answer, so the test can send keys and then look at the
// state.
TEST(ExtDialog, EscapeOnTheRealWindowPressesCancelNotNo)
{
    TExtDialog dialog;
    dialog.Info = QStringList { QStringLiteral("Text") };
    dialog.SetBtnSystem({ mbYes, mbNo, mbCancel });
    auto window = dialog.CreateWindow(dialog.PreparedText());
    window->open();
    // The key goes to the Yes button and not to the window, which shows that a focused button
    // neither swallows Escape nor takes it as its own click.
    inputevents::keyPress(window->Buttons().first(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), mrCancel);

    // Without a cancel button Escape does nothing.
    TExtDialog plain;
    plain.Info = QStringList { QStringLiteral("Text") };
    plain.SetBtnSystem({ mbYes, mbNo });
    // This set replaces the one before it. Yes and No would make No the cancel button, while OK
    // and Retry leave the box with none.
    plain.SetBtnSystem({ mbOK, mbRetry });
    auto other = plain.CreateWindow(plain.PreparedText());
    other->open();
    inputevents::keyPress(other.get(), Qt::Key_Escape);
    EXPECT_TRUE(other->isVisible());
    // 0 means that no button has given a result yet.
    EXPECT_EQ(other->result(), 0);
    // Buttons() counts from 0, so at(1) is Retry. The click shows that the box is still usable
    // after the ignored Escape.
    other->Buttons().at(1)->click();
    EXPECT_EQ(other->result(), mrRetry);

    // The seam keeps the same rule: a queued Escape has no button to press here, so Execute throws
    // and does not invent a result.
    DialogAnswers answers;
    answers.Escape();
    EXPECT_THROW(plain.Execute(), EDialogSeamError);
}

// Own buttons return their position, counted from 1, so the third one gives 3 when Escape presses
// it.
TEST(ExtDialog, EscapePressesAnOwnButtonMarkedToCancel)
{
    TExtDialog dialog;
    dialog.Info = QStringList { QStringLiteral("Text") };
    dialog.AddButton(QStringLiteral("&Querformat"), true, -1, -1);
    dialog.AddButton(QStringLiteral("&Hochformat"), true, -1, -1);
    dialog.AddButton(QStringLiteral("&Abbruch"), true, -1, -1);
    // The mark is set on the entry that AddButton has just appended to DlgButtons.
    dialog.DlgButtons.last().Cancel = true;
    // Has to come after the own buttons are added. While there are none, an empty set is turned
    // back into { mbOK }.
    dialog.SetBtnSystem({});
    auto window = dialog.CreateWindow(dialog.PreparedText());
    window->open();
    inputevents::keyPress(window->Buttons().first(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), 3);
    // The seam answers Escape as the window does.
    DialogAnswers answers;
    answers.Escape();
    EXPECT_EQ(dialog.Execute(), 3);
    EXPECT_EQ(answers.Last().cancelButton, 3);
}

// The close box of a box that can be cancelled cancels it, as Escape
// does; a box without a cancel button has none and stays.
TEST(ExtDialog, TheCloseBoxPressesTheCancelButton)
{
    struct Case
    {
        const char *what;
        TBtnSystemSet buttons;
        // Adds two own buttons and marks the second to cancel, so closing the box gives position
        // 2.
        bool ownCancel;
        int result; // 0: the box stays
    };
    for (const Case &c : { Case { "Cancel", { mbYes, mbNo, mbCancel }, false, mrCancel },
             Case { "an own button marked to cancel", {}, true, 2 },
             Case { "no cancel", { mbOK, mbRetry }, false, 0 } }) {
        SCOPED_TRACE(c.what);
        TExtDialog dialog;
        dialog.Info = QStringList { QStringLiteral("Text") };
        if (c.ownCancel) {
            dialog.AddButton(QStringLiteral("&Weiter"), true, -1, -1);
            dialog.AddButton(QStringLiteral("&Abbruch"), true, -1, -1);
            dialog.DlgButtons.last().Cancel = true;
        }
        dialog.SetBtnSystem(c.buttons);
        auto window = dialog.CreateWindow(dialog.PreparedText());
        // The window flags must agree with the behaviour: a close box is offered exactly when
        // there is a button it can press.
        EXPECT_EQ(bool(window->windowFlags() & Qt::WindowCloseButtonHint), c.result != 0);
        window->open();
        // close() sends the close event that the title bar would send. Without a cancel button the
        // event is refused, so the window stays visible and the result stays 0.
        window->close();
        EXPECT_EQ(window->isVisible(), c.result == 0);
        EXPECT_EQ(window->result(), c.result);
    }
}

// No is the default in all three cases. After one Tab the focus is on Ja, and Return must give
// mrYes although No is still the default.
TEST(ExtDialog, ReturnPressesTheFocusedButtonTheDefaultOnlyWhileItHasTheFocus)
{
    struct Case
    {
        const char *what;
        int tabs; // Tab presses before Return
        int result;
    } cases[] = {
        { "the default has the focus", 0, mrNo },
        { "Tab to Ja", 1, mrYes },
        { "Tab to Ja and back to Nein", 2, mrNo },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TExtDialog dialog;
        dialog.Info = QStringList { QStringLiteral("Soll der Titel gelöscht werden?") };
        dialog.SetBtnSystem({ mbYes, mbNo });
        dialog.SetBtnDefault(2);
        auto window = dialog.CreateWindow(dialog.PreparedText());
        window->open();
        // QApplication::focusWidget() gives a widget only while a window of the application is
        // active. Without this line the key presses below could have no target.
        QApplication::setActiveWindow(window.get());
        // Index 1 is button number 2, the default. The focus is set here so that the number of
        // Tabs counts from a known start.
        window->Buttons().at(1)->setFocus();
        // With two buttons Tab wraps round: from Nein one press reaches Ja and a second one
        // returns to Nein. The focus widget is asked for again before each key because Tab moves
        // it.
        for (int i = 0; i < c.tabs; ++i)
            inputevents::keyPress(QApplication::focusWidget(), Qt::Key_Tab);
        inputevents::keyPress(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->result(), c.result);
    }
}

// Every button of a question answers to its underlined letter on the real
// window, with Alt or without, whatever has the focus: "n" is "Nein".
TEST(ExtDialog, ButtonsAnswerToTheirUnderlinedLetters)
{
    // Captions that look alike differ in their letter: Cancel answers to "a" and Abort to "b",
    // though both read Abbrechen, and Alle answers to "l". The last two rows check that a foreign
    // letter and Ctrl leave the box open.
    struct Case
    {
        const char *what;
        TBtnSystemSet buttons;
        int key;
        Qt::KeyboardModifiers modifiers;
        int result; // 0: the box stays open
    } cases[] = {
        { "n is Nein", { mbYes, mbNo }, Qt::Key_N, Qt::NoModifier, mrNo },
        { "Alt+N is Nein", { mbYes, mbNo }, Qt::Key_N, Qt::AltModifier, mrNo },
        { "j is Ja", { mbYes, mbNo, mbCancel }, Qt::Key_J, Qt::NoModifier, mrYes },
        { "Alt+J is Ja", { mbYes, mbNo, mbCancel }, Qt::Key_J, Qt::AltModifier, mrYes },
        { "Shift+N is Nein", { mbYes, mbNo }, Qt::Key_N, Qt::ShiftModifier, mrNo },
        { "o is OK", { mbOK, mbCancel }, Qt::Key_O, Qt::NoModifier, mrOk },
        { "a is Abbrechen", { mbOK, mbCancel }, Qt::Key_A, Qt::NoModifier, mrCancel },
        { "b is Abbrechen of Abort", { mbAbort, mbRetry, mbIgnore }, Qt::Key_B, Qt::NoModifier, mrAbort },
        { "w is Wiederholen", { mbAbort, mbRetry, mbIgnore }, Qt::Key_W, Qt::NoModifier, mrRetry },
        { "Alt+I is Ignorieren", { mbAbort, mbRetry, mbIgnore }, Qt::Key_I, Qt::AltModifier, mrIgnore },
        { "l is Alle", { mbYes, mbNo, mbAll }, Qt::Key_L, Qt::NoModifier, mrAll },
        { "a letter no button underlines", { mbYes, mbNo }, Qt::Key_X, Qt::NoModifier, 0 },
        { "Ctrl+N is no answer", { mbYes, mbNo }, Qt::Key_N, Qt::ControlModifier, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TExtDialog dialog;
        dialog.DialogType = mtConfirmation;
        dialog.Info = QStringList { QStringLiteral("Druck beendet!") };
        dialog.SetBtnSystem(c.buttons);
        auto window = dialog.CreateWindow(dialog.PreparedText());
        window->open();
        QApplication::setActiveWindow(window.get());
        // Sends the key to whatever has the focus, as a user's key press would go, and to the
        // window when nothing has it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(),
            Qt::Key(c.key), c.modifiers);
        // A shortcut clicks its button after a short animation.
        if (c.result != 0) {
            // Waits up to two seconds and returns as soon as the box is hidden. The rows with
            // result 0 expect no click and are checked right away.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 2000));
        }
        EXPECT_EQ(window->result(), c.result);
        EXPECT_EQ(window->isVisible(), c.result == 0);
        // Closes the boxes that stayed open before the next round starts. It comes after the
        // checks because done() overwrites the result.
        window->done(mrCancel);
    }

    // A caption of the dialog's own answers to its letter too.
    TExtDialog own;
    own.Info = QStringList { QStringLiteral("Ausrichtung?") };
    own.AddButton(QStringLiteral("&Querformat"), true, -1, -1);
    own.AddButton(QStringLiteral("&Hochformat"), true, -1, -1);
    own.SetBtnSystem({});
    auto window = own.CreateWindow(own.PreparedText());
    window->open();
    QApplication::setActiveWindow(window.get());
    // The key goes to the window and not to a button. Hochformat is the second button, so its
    // result is 2.
    QTest::keyClick(window.get(), Qt::Key_H);
    EXPECT_EQ(window->result(), 2);
}

TEST(ExtDialog, OwnButtonsReturnTheirPosition)
{
    TExtDialog dialog;
    dialog.Info = QStringList { QStringLiteral("Wie soll sortiert werden?") };
    // While loading, an empty set is accepted as it stands. That allows it to be emptied here
    // before there are own buttons; outside loading it would become { mbOK }.
    dialog.SetLoading(true);
    dialog.SetBtnSystem({});
    dialog.SetLoading(false);
    dialog.AddButton(QStringLiteral("&Titel"), false, -1, -1);
    dialog.AddButton(QStringLiteral("&Datum"), false, -1, -1);
    dialog.AddButton(QStringLiteral("&Länge"), false, -1, -1);
    TExtDlgButton print;
    // A button can take its caption and its result from its kind. This one is fourth in the row,
    // yet it reads "Drucken" and returns 27 and not 4.
    print.Kind = bkPrinter;
    dialog.DlgButtons.append(print);
    // Follows the adding of the buttons, because a default above the button count is lowered to
    // that count.
    dialog.SetBtnDefault(2);
    DialogAnswers answers;
    answers.Answer(3);
    EXPECT_EQ(dialog.Execute(), 3);
    const AskedDialog &asked = answers.Last();
    EXPECT_EQ(asked.buttons,
        (QStringList { QStringLiteral("&Titel"), QStringLiteral("&Datum"), QStringLiteral("&Länge"),
            QStringLiteral("Drucken") }));
    EXPECT_EQ(asked.results, (QList<int> { 1, 2, 3, 27 }));
    EXPECT_EQ(asked.defaultButton, 2);
    // 0 stands for no cancel button: none of these is marked and the system set is empty.
    EXPECT_EQ(asked.cancelButton, 0);
}

// The setters correct what they are given. The set does not stay empty while there are no own
// buttons, and the default stays between 1 and the number of buttons.
TEST(ExtDialog, ButtonSetAndDefaultCorrections)
{
    TExtDialog dialog;
    EXPECT_EQ(dialog.BtnSystem(), (TBtnSystemSet { mbOK }));
    EXPECT_EQ(dialog.BtnDefault(), 1);
    dialog.SetBtnSystem({});
    EXPECT_EQ(dialog.BtnSystem(), (TBtnSystemSet { mbOK })) << "an empty set without own buttons";
    dialog.SetBtnSystem({ mbYes, mbNo, mbCancel });
    dialog.SetBtnDefault(3);
    EXPECT_EQ(dialog.BtnDefault(), 3);
    // Shrinking the set from three buttons to one pulls the default down from 3 to 1 without a
    // call of SetBtnDefault.
    dialog.SetBtnSystem({ mbOK });
    EXPECT_EQ(dialog.BtnDefault(), 1) << "lowered to the button count";
    // Below the range the default is raised to 1; the 9 further down is lowered to 1, as there is
    // one button.
    dialog.SetBtnDefault(0);
    EXPECT_EQ(dialog.BtnDefault(), 1);
    dialog.SetBtnDefault(9);
    EXPECT_EQ(dialog.BtnDefault(), 1);

    // Set while loading a form, without own buttons: one OK button shows.
    TExtDialog loaded;
    loaded.SetLoading(true);
    loaded.SetBtnSystem({});
    loaded.SetLoading(false);
    // The property stays empty even after loading has ended. The OK button is put in when the
    // dialog is shown.
    EXPECT_TRUE(loaded.BtnSystem().isEmpty());
    loaded.Info = QStringList { QStringLiteral("Fertig.") };
    DialogAnswers answers;
    answers.Answer(mrOk);
    EXPECT_EQ(loaded.Execute(), mrOk);
    EXPECT_EQ(answers.Last().buttons, QStringList { QStringLiteral("&OK") });
    EXPECT_EQ(answers.Last().defaultButton, 1);

    // NoToAll, YesToAll and Help in the set are ignored.
    TExtDialog ignored;
    ignored.SetBtnSystem({ mbOK, mbNoToAll, mbYesToAll, mbHelp });
    answers.Answer(mrOk);
    ignored.Execute();
    EXPECT_EQ(answers.Last().buttons, QStringList { QStringLiteral("&OK") });
}

// The box has its OK button and, because HelpContext is set, a second one for help, which must
// leave the box open when clicked.
TEST(ExtDialog, HelpContextAddsAHelpButtonThatOpensHelp)
{
    int opened = 0;
    // The handler is shared by the whole program and captures a local variable by reference. It
    // has to be cleared before the test ends, or a later help call would write to a variable that
    // is gone.
    SetHelpContextHandler([&](int context) { opened = context; });
    TExtDialog dialog;
    dialog.Info = QStringList { QStringLiteral("Text") };
    dialog.HelpContext = 130;
    auto window = dialog.CreateWindow(dialog.PreparedText());
    ASSERT_EQ(window->Buttons().size(), 2);
    TImgButton *help = window->Buttons().at(1);
    EXPECT_EQ(help->Caption(), QStringLiteral("&Hilfe"));
    // A modal result of 0 keeps a click from closing the box; the check after the click relies on
    // it.
    EXPECT_EQ(help->ModalResult(), 0);
    EXPECT_FALSE(help->ImageSize().isEmpty());
    window->open();
    help->click();
    EXPECT_EQ(opened, 130);
    EXPECT_TRUE(window->isVisible());
    SetHelpContextHandler({});
}

// F1 in a question box with a "Hilfe" button opens what the button opens:
// the box is modal, the main window's F1 does not reach it, and the box
// named no context of its own.
TEST(ExtDialog, FOneInABoxWithAHelpButtonOpensItsHelp)
{
    // The test before this one clicks the help button and needs no such call; here the key has to
    // be turned into a help request first.
    InstallMenuHelp();
    int opened = 0;
    SetHelpContextHandler([&](int context) { opened = context; });
    TExtDialog dialog;
    dialog.Title = QStringLiteral("Daten übernehmen?");
    dialog.Info = QStringList { QStringLiteral("Soll nun mit der Übernahme der Daten begonnen werden?") };
    dialog.SetBtnSystem({ mbYes, mbNo });
    dialog.HelpContext = 414;
    auto window = dialog.CreateWindow(dialog.PreparedText());
    window->open();
    // Keys are sent after the window is really on the screen; an ASSERT, since the rest depends on
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    TImgButton *yes = window->Buttons().at(0);
    yes->setFocus();
    // The key is pressed on Ja and not on Hilfe, so the context 414 must come from the box and not
    // from the focused button.
    QTest::keyClick(yes, Qt::Key_F1);
    EXPECT_EQ(opened, 414);
    EXPECT_TRUE(window->isVisible());
    SetHelpContextHandler({});
}

// Goes through the sources of the symbol in order of precedence. In the new style a picture beats
// the index and the index beats the message type; in the old style mtCustom takes the Icon.
TEST(ExtDialog, SymbolsOfTheNewStyle)
{
    TExtDialog dialog;
    dialog.DialogType = mtWarning;
    dialog.NewStyle = true;
    dialog.SymbolIndex = 5;
    dialog.Info = QStringList { QStringLiteral("Text") };
    auto window = dialog.CreateWindow(dialog.PreparedText());
    // The type is mtWarning, but the index decides the symbol as soon as the new style is on.
    EXPECT_EQ(window->SymbolKind(), QStringLiteral("index:5"));
    EXPECT_EQ(window->SymbolRect().size(), QSize(32, 32));
    // The new style uses 22 pixel button pictures; the old style further down uses 18.
    EXPECT_EQ(window->Buttons().first()->ImageSize(), QSize(22, 22));

    // A picture wins over the index and keeps its size.
    auto image = std::make_unique<GdiImage>();
    // Deliberately not 32 by 32 and not square, so that scaling to the usual symbol size would
    // show up in the rectangle below.
    image->image = QImage(48, 40, QImage::Format_ARGB32);
    image->image.fill(Qt::darkCyan);
    // Hands the image over to Symbol; the local pointer is empty afterwards.
    dialog.Symbol.SetImage(std::move(image));
    window = dialog.CreateWindow(dialog.PreparedText());
    EXPECT_EQ(window->SymbolKind(), QStringLiteral("picture"));
    EXPECT_EQ(window->SymbolRect(), QRect(10, 8, 48, 40)) << "a symbol taller than the text starts at 8";

    // The old style ignores both; mtCustom shows the Icon.
    TExtDialog custom;
    custom.Info = QStringList { QStringLiteral("Text") };
    // An empty kind means that no symbol is shown, as the Icon has not been filled yet.
    EXPECT_EQ(custom.CreateWindow(custom.PreparedText())->SymbolKind(), QString());
    custom.Icon = QImage(16, 16, QImage::Format_ARGB32);
    custom.Icon.fill(Qt::red);
    window = custom.CreateWindow(custom.PreparedText());
    EXPECT_EQ(window->SymbolKind(), QStringLiteral("icon"));
    EXPECT_EQ(window->SymbolRect().size(), QSize(16, 16));
    EXPECT_EQ(window->Buttons().first()->ImageSize(), QSize(18, 18));

    EXPECT_EQ(MessageSymbols().Count(), 43);
    // Counts through the enum values and so relies on the four types with a system symbol lying
    // next to each other, from mtWarning to mtConfirmation.
    for (int type = mtWarning; type <= mtConfirmation; ++type)
        EXPECT_EQ(SystemSymbol(type).size(), QSize(32, 32));
    EXPECT_TRUE(SystemSymbol(mtCustom).isNull());
}

// ModulSound chooses which switch counts: true takes the global ExtDlgSound, false takes the
// dialog's own Sound. In each row the two switches differ, so the result shows which one was read.
// In the first row ExtDlgSound is true and Sound is false, and the box beeps.
TEST(ExtDialog, SoundFollowsTheSwitch)
{
    struct Case
    {
        bool modulSound, extDlgSound, sound, beeps;
    };
    const Case cases[] = {
        { true, true, false, true },
        { true, false, true, false },
        { false, false, true, true },
        { false, true, false, false },
    };
    DialogAnswers answers;
    for (const Case &c : cases) {
        TExtDialog dialog;
        dialog.Info = QStringList { QStringLiteral("Piep") };
        dialog.ModulSound = c.modulSound;
        dialog.Sound = c.sound;
        ExtDlgSound = c.extDlgSound;
        answers.Answer(mrOk);
        dialog.Execute();
        EXPECT_EQ(answers.Last().sound, c.beeps)
            << "ModulSound " << c.modulSound << " ExtDlgSound " << c.extDlgSound << " Sound " << c.sound;
    }
    // ExtDlgSound is global and the last row is not the place to leave it to chance; later tests
    // start from true.
    ExtDlgSound = true;
}

// Each call that has no valid answer must throw, since a box that waited for a user would hang the
// test run.
TEST(ExtDialog, SeamFailsLoudlyInsteadOfBlocking)
{
    TExtDialog dialog;
    dialog.Info = QStringList { QStringLiteral("Niemand antwortet") };
    // No scope on the offscreen platform.
    EXPECT_THROW(dialog.Execute(), EDialogSeamError);
    DialogAnswers answers;
    // A scope with nothing queued: recorded, then refused.
    EXPECT_THROW(dialog.Execute(), EDialogSeamError);
    // The dialog is recorded before it is refused, so a test can still see which question had no
    // answer.
    EXPECT_EQ(answers.Last().text, QStringLiteral("Niemand antwortet"));
    // A result no button gives.
    answers.Answer(mrYes);
    EXPECT_THROW(dialog.Execute(), EDialogSeamError);
    // A check box the dialog does not have.
    answers.Answer(mrOk, true);
    EXPECT_THROW(dialog.Execute(), EDialogSeamError);

    // An answerer decides once the queue is empty.
    answers.SetAnswerer([](const AskedDialog &asked) {
        return DialogAnswer::Result(asked.text.contains(QStringLiteral("Niemand")) ? mrOk : mrCancel);
    });
    // That the answerer is reached shows that the two refused answers above were taken from the
    // queue and do not block later calls.
    EXPECT_EQ(dialog.Execute(), mrOk);
}

// Scopes nest. While the inner one lives it takes the dialog, and the outer one neither answers
// nor records it; when the inner block ends the outer one is in charge again with its answer still
// queued.
TEST(ExtDialog, InnermostScopeAnswers)
{
    TExtDialog dialog;
    dialog.Info = QStringList { QStringLiteral("Frage") };
    dialog.SetBtnSystem({ mbOK, mbCancel });
    DialogAnswers outer;
    outer.Answer(mrOk);
    {
        DialogAnswers inner;
        inner.Answer(mrCancel);
        EXPECT_EQ(dialog.Execute(), mrCancel);
        EXPECT_EQ(inner.Asked().size(), 1);
    }
    EXPECT_EQ(dialog.Execute(), mrOk);
    EXPECT_EQ(outer.Asked().size(), 1);
}

// Eight buttons need more room than "Ok?", so the strip decides the width: 15 pixels on either
// side, 6 between the buttons, and the text area stretched to 10 pixels before the right edge.
TEST(ExtDialog, ShortTextWidensToTheButtonStrip)
{
    TExtDialog dialog;
    dialog.Info = QStringList { QStringLiteral("Ok?") };
    dialog.SetBtnSystem({ mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll });
    auto window = dialog.CreateWindow(dialog.PreparedText());
    const auto &buttons = window->Buttons();
    ASSERT_EQ(buttons.size(), 8);
    EXPECT_EQ(buttons.first()->x(), 15);
    // QRect::right() is the last pixel inside the rectangle, so 1 is added to get the edge; 15 is
    // the margin.
    const int stripRight = buttons.last()->geometry().right() + 1 + 15;
    EXPECT_EQ(window->width(), stripRight);
    EXPECT_EQ(window->TextRect().right() + 1, stripRight - 10);
    // bsSameSize: one width and one height for all.
    for (const TImgButton *b : buttons) {
        EXPECT_EQ(b->size(), buttons.first()->size());
        // 18 is the width of the button picture in the old style, with 4 more pixels added. Since
        // all buttons share one size, the longest caption sets the width for the others too.
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->Caption()) + 18 + 4);
    }
    for (qsizetype i = 1; i < buttons.size(); ++i)
        EXPECT_EQ(buttons[i]->x(), buttons[i - 1]->geometry().right() + 1 + 6);
}

// The entry window's cancel question carries the window's long title over
// a short line: the window manager would cut the title of a window as
// narrow as the line ("Hinzufügen eine... einer Aufnahme").
TEST(ExtDialog, AShortQuestionIsAsWideAsItsTitleNeedsAndCentresItsButtons)
{
    TExtDialog dialog;
    dialog.DialogType = mtConfirmation;
    dialog.Title = QStringLiteral("Hinzufügen eines Titels / einer Aufnahme");
    dialog.Info = QStringList { QStringLiteral("Wollen Sie Ihre Eingaben wirklich verwerfen?") };
    dialog.SetBtnSystem({ mbYes, mbNo });
    auto window = dialog.CreateWindow(dialog.PreparedText());
    // The title is measured in bold, with 100 pixels on top for what the title bar holds besides
    // the text.
    QFont bold = QApplication::font();
    bold.setBold(true);
    EXPECT_GE(window->width(), QFontMetrics(bold).horizontalAdvance(dialog.Title) + 100);
    const auto &buttons = window->Buttons();
    ASSERT_EQ(buttons.size(), 2);
    const int leftGap = buttons.first()->x();
    const int rightGap = window->width() - (buttons.last()->geometry().right() + 1);
    // One pixel of difference is allowed, because an odd remainder cannot be halved: 101 pixels
    // leave 50 and 51.
    EXPECT_LE(std::abs(leftGap - rightGap), 1);
}

// The opposite case to the short text: the text sets the width of the window and the single button
// is centred below it.
TEST(ExtDialog, LongTextCentresTheButtons)
{
    TExtDialog dialog;
    dialog.DialogType = mtInformation;
    dialog.Info = QStringList { QStringLiteral("Die Sicherung der Datenbank wurde erfolgreich abgeschlossen, "
                                               "alle Tabellen und Bilder sind im Archiv.") };
    auto window = dialog.CreateWindow(dialog.PreparedText());
    const TImgButton *ok = window->Buttons().first();
    EXPECT_GT(window->TextRect().width(), 200);
    // Depends on a screen 800 pixels wide, half of which is 400; 2 pixels are left as slack.
    EXPECT_LE(window->TextRect().width(), 400 + 2) << "wrapped at half the screen width";
    const int leftGap = ok->x();
    const int rightGap = window->width() - (ok->geometry().right() + 1);
    EXPECT_LE(std::abs(leftGap - rightGap), 1);
    // The symbol sits left of the text, centred on it.
    EXPECT_EQ(window->SymbolRect().left(), 10);
    // Left margin 10, symbol 32 and gap 10 put the text at 52.
    EXPECT_EQ(window->TextRect().left(), 10 + 32 + 10);
    EXPECT_GT(ok->y(), window->TextRect().bottom());
    EXPECT_GE(window->height(), ok->geometry().bottom());
}

TEST(ExtDialog, AccelCharsShowLiterallyWhenSwitchedOff)
{
    TExtDialog dialog;
    dialog.Info = QStringList { QStringLiteral("A&&B &und C") };
    auto withPrefix = dialog.CreateWindow(dialog.PreparedText());
    // Read when a window is created, so the first window keeps its layout and the two can be
    // compared.
    dialog.ShowAccelChar = false;
    auto literal = dialog.CreateWindow(dialog.PreparedText());
    const QFontMetrics metrics(dialog.Font());
    // Drawn literally, the text is wider by the ampersands.
    EXPECT_NEAR(literal->TextRect().width() - withPrefix->TextRect().width(),
        metrics.horizontalAdvance(QStringLiteral("A&&B &und C"))
            - metrics.horizontalAdvance(QStringLiteral("A&B und C")),
        1);
}

TEST(ExtDialog, FontsFollowTheOwnerForm)
{
    QWidget form;
    QFont big = form.font();
    big.setPointSize(15);
    form.setFont(big);
    TExtDialog dialog(&form);
    EXPECT_EQ(dialog.Font().pointSize(), 15);
    EXPECT_EQ(dialog.BtnFont().pointSize(), 15);
    QFont small = big;
    small.setPointSize(7);
    // Giving the buttons a font of their own also switches BtnParentFont off; the font of the text
    // stays at 15.
    dialog.SetBtnFont(small);
    EXPECT_FALSE(dialog.BtnParentFont());
    EXPECT_EQ(dialog.BtnFont().pointSize(), 7);
    EXPECT_EQ(dialog.Font().pointSize(), 15);
    // Following the owner again drops the 7 point font in favour of the form's 15.
    dialog.SetBtnParentFont(true);
    EXPECT_EQ(dialog.BtnFont().pointSize(), 15);
}

// Checks on a full box that nothing is cut off or overlaps, then saves three pictures to be looked
// at by eye.
TEST(ExtDialog, RendersWithWholeCaptionsAndSymbol)
{
    TExtDialog dialog;
    dialog.DialogType = mtConfirmation;
    dialog.Info = QStringList { QStringLiteral(
                                    "Soll der Datenträger \"K-0815\" mit allen Aufnahmen gelöscht werden?"),
        QStringLiteral("Das kann nicht rückgängig gemacht werden.") };
    dialog.SetBtnSystem({ mbYes, mbNo, mbCancel });
    dialog.SetBtnDefault(2);
    dialog.CheckBoxCaption = QStringLiteral("Diese Frage nicht mehr stellen");
    dialog.Bevel = bsTextOnly;
    auto window = dialog.CreateWindow(dialog.PreparedText());
    for (const TImgButton *b : window->Buttons()) {
        // The layout gives the places of picture and caption in the coordinates of the button, so
        // they are compared with rect() and not with geometry().
        const auto layout = b->CurrentLayout();
        EXPECT_TRUE(b->rect().contains(layout.caption)) << b->Caption().toStdString();
        EXPECT_TRUE(b->rect().contains(layout.picture)) << b->Caption().toStdString();
        EXPECT_FALSE(layout.picture.intersects(layout.caption));
    }
    EXPECT_TRUE(window->rect().contains(window->CheckBox()->geometry()));
    EXPECT_FALSE(window->CheckBox()->geometry().intersects(window->Buttons().first()->geometry()));
    EXPECT_FALSE(window->SymbolRect().intersects(window->TextRect()));
    const QImage shot = window->grab().toImage();
    // The symbol is drawn.
    const QRect symbol = window->SymbolRect();
    // Compares the middle of the symbol with a point 3 pixels above and to the left of its corner.
    // That point is still inside the window, whose symbol starts 10 pixels from the left, and
    // shows plain background.
    EXPECT_NE(shot.pixelColor(symbol.center()), shot.pixelColor(symbol.topLeft() - QPoint(3, 3)));
    // The folder must exist and be writable: save() gives false otherwise and the test fails.
    // Without the variable the pictures go to the home folder.
    const QString dir = qEnvironmentVariableIsSet("TVX_RENDER_DIR") ? qEnvironmentVariable("TVX_RENDER_DIR")
                                                                    : QDir::homePath();
    EXPECT_TRUE(shot.save(dir + QStringLiteral("/message-box.png")));

    TExtDialog fancy;
    fancy.NewStyle = true;
    fancy.DialogType = mtError;
    fancy.Title = QStringLiteral("Datenbank");
    fancy.Info = QStringList { QStringLiteral("Die Tabelle \"TVX2-Medien.DB\" wurde nicht gefunden!") };
    fancy.SetBtnSystem({ mbAbort, mbRetry, mbIgnore });
    fancy.Bevel = bsAll;
    EXPECT_TRUE(
        fancy.CreateWindow(fancy.PreparedText())->grab().save(dir + QStringLiteral("/message-box-22.png")));

    TExtDialog symbols;
    symbols.NewStyle = true;
    symbols.SymbolIndex = 0;
    // 11 columns by 4 rows of 36 pixel cells make 396 by 144 pixels and 44 cells, enough for the
    // 43 symbols.
    QImage sheet(11 * 36, 4 * 36, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    {
        // The inner block ends the painter before the sheet is saved.
        QPainter painter(&sheet);
        // Each symbol of 32 pixels sits 2 pixels inside its cell. Number 12 falls in column 1 of
        // row 1 and is drawn at 38, 38.
        for (int i = 0; i < 43; ++i)
            MessageSymbols().Draw(painter, (i % 11) * 36 + 2, (i / 11) * 36 + 2, i);
    }
    EXPECT_TRUE(sheet.save(dir + QStringLiteral("/message-symbols.png")));
}

// The text goes in and out through one variable: it fills the edit at the start and is overwritten
// when the box is accepted. Refused or cancelled, it keeps its old value.
TEST(ExtInputQuery, AnswersThroughTheSeam)
{
    DialogAnswers answers;
    QString name = QStringLiteral("Alt");
    answers.AnswerInput(QStringLiteral("Neuer Ort"));
    EXPECT_TRUE(ExtInputQuery(QStringLiteral("Standort"), QStringLiteral("Name des Standorts:"), name));
    EXPECT_EQ(name, QStringLiteral("Neuer Ort"));
    const AskedDialog &asked = answers.Last();
    EXPECT_EQ(asked.kind, AskedDialog::InputBox);
    EXPECT_EQ(asked.title, QStringLiteral("Standort"));
    EXPECT_EQ(asked.text, QStringLiteral("Name des Standorts:"));
    // The record keeps the text the box opened with, not the answer.
    EXPECT_EQ(asked.inputText, QStringLiteral("Alt"));
    EXPECT_EQ(asked.buttons, (QStringList { QStringLiteral("&OK"), QStringLiteral("&Abbrechen") }));

    // Cancelling leaves the text.
    answers.CancelInput();
    EXPECT_FALSE(ExtInputQuery(QStringLiteral("Standort"), QStringLiteral("Name:"), name));
    EXPECT_EQ(name, QStringLiteral("Neuer Ort"));
    // For the input box a queued Escape counts as cancelling, as CancelInput does.
    answers.Escape();
    EXPECT_FALSE(ExtInputQuery(QStringLiteral("Standort"), QStringLiteral("Name:"), name));

    // OK stays disabled for blanks only.
    QString blank = QStringLiteral("   ");
    answers.AnswerInput(QStringLiteral("  "));
    // A user could not press OK on this text, so the seam refuses it as well, and the variable
    // keeps its three blanks.
    EXPECT_THROW(ExtInputQuery(QStringLiteral("Standort"), QStringLiteral("Name:"), blank), EDialogSeamError);
    EXPECT_EQ(blank, QStringLiteral("   "));

    // The edit's maximum length holds.
    QString code;
    answers.AnswerInput(QStringLiteral("ABCDEFGH"));
    // The last argument limits the length to 4, and the seam cuts the answer as the edit would:
    // "ABCDEFGH" becomes "ABCD".
    EXPECT_TRUE(ExtInputQuery(QStringLiteral("Kürzel"), QStringLiteral("Kürzel:"), code, 0, 4));
    EXPECT_EQ(code, QStringLiteral("ABCD"));

    // Yes and No in place of OK and Cancel.
    QString yes = QStringLiteral("x");
    // The box is accepted with mrOk even when its button reads Ja. The results below show it: 1
    // for Ja, but 7, mrNo, for Nein.
    answers.Answer(mrOk);
    EXPECT_TRUE(ExtInputQueryEx(QStringLiteral("Frage"), QStringLiteral("Text:"), yes, true));
    EXPECT_EQ(answers.Last().buttons, (QStringList { QStringLiteral("&Ja"), QStringLiteral("&Nein") }));
    EXPECT_EQ(answers.Last().results, (QList<int> { 1, 7 }));
}

// Builds the input window directly and checks its measures without showing it. The last two
// constructor arguments are the wanted width and the maximum length; 0 for the width lets the
// window work it out.
TEST(ExtInputQuery, WindowLayoutAndOkButton)
{
    TDlgForm form(
        QStringLiteral("Neue Kategorie"), QStringLiteral("Name der Kategorie:"), QString(), false, 0, 30);
    EXPECT_FALSE(form.OkButton()->isEnabled()) << "blank start";
    form.Edit()->setText(QStringLiteral("   "));
    EXPECT_FALSE(form.OkButton()->isEnabled());
    // Blanks around the word do no harm; one other character is enough to enable OK.
    form.Edit()->setText(QStringLiteral(" Doku "));
    EXPECT_TRUE(form.OkButton()->isEnabled());
    EXPECT_EQ(form.Edit()->maxLength(), 30);
    EXPECT_GE(form.width(), 232);
    EXPECT_EQ(form.OkButton()->size(), QSize(110, 30));
    EXPECT_EQ(form.CancelButton()->x() - form.OkButton()->geometry().right() - 1, 8);
    // Two buttons of 110 and the gap of 8 make 228, and that strip is centred in the window.
    EXPECT_EQ(form.OkButton()->x(), (form.width() - 228) / 2);
    EXPECT_EQ(form.height(), form.OkButton()->geometry().bottom() + 1 + 8);
    EXPECT_EQ(form.Edit()->x(), 8);
    // The margin of 8 on the left is repeated on the right, 16 in all.
    EXPECT_EQ(form.Edit()->width(), form.width() - 16);

    TDlgForm wide(QStringLiteral("T"), QStringLiteral("p"), QStringLiteral("x"), false, 500, 0);
    EXPECT_EQ(wide.width(), 500);

    // The title beside the window's buttons and a long given path both fit
    // whole.
    const QString path = QStringLiteral("/home/anna/.local/share/Tramvex/Datenbanken/Filmsammlung");
    TDlgForm folder(QStringLiteral("Neues Dateiverzeichnis"),
        QStringLiteral("Bitte geben Sie ein neues Dateiverzeichnis an:"), path, false, 0, 0);
    QFont bold = QApplication::font();
    bold.setBold(true);
    EXPECT_GE(folder.width(), QFontMetrics(bold).horizontalAdvance(folder.windowTitle()) + 120);
    // More than 8 pixels must be left beyond the text, since the edit's frame and inner margins
    // take part of its width.
    EXPECT_GT(folder.Edit()->width(), folder.Edit()->fontMetrics().horizontalAdvance(path) + 8);
}

struct FormatCase
{
    const char *pattern;
    QVariantList values;
    const char *expected;
};

// In "%1:s %0:s %s" an index moves the reading position: after index 0 the plain %s goes on with
// index 1, which gives "b a b". The star in "%*d" takes the 4 as width and prints the 9 in four
// places. 2.25 with one decimal rounds up to 2,3.
TEST(FormatValues, RuntimeFormatTheGermanWay)
{
    const FormatCase cases[] = {
        { "%s hat %d Titel", { QStringLiteral("Band 1"), 12 }, "Band 1 hat 12 Titel" },
        { "100%% sicher", {}, "100% sicher" },
        { "[%5d] [%-5d] [%.3d]", { 42, 42, 7 }, "[   42] [42   ] [007]" },
        { "%1:s %0:s %s", { QStringLiteral("a"), QStringLiteral("b") }, "b a b" },
        { "%x %.4x", { 255, 10 }, "FF 000A" },
        { "%f %.1f %n", { 3.14159, 2.25, 1234567.5 }, "3,14 2,3 1.234.567,50" },
        { "%.3s|%*d", { QStringLiteral("abcdef"), 4, 9 }, "abc|   9" },
        { "%e", { 1234.5 }, "1,23450000000000E+003" },
        { "%g", { 0.5 }, "0,5" },
    };
    for (const FormatCase &c : cases)
        EXPECT_EQ(FormatValues(QString::fromUtf8(c.pattern), c.values), QString::fromUtf8(c.expected))
            << c.pattern;

    // The patterns that must fail: text for %d, a number for %s, too few values, a fraction for
    // %d, an unknown letter, and a percent sign at the end of the text.
    for (const auto &[pattern, values] : std::vector<std::pair<const char *, QVariantList>> {
             { "%d", { QStringLiteral("x") } }, { "%s", { 1 } }, { "%s %s", { QStringLiteral("a") } },
             { "%d", { 1.5 } }, { "%q", { 1 } }, { "abc %", {} } })
        EXPECT_THROW(FormatValues(QString::fromUtf8(pattern), values), EConvertError) << pattern;
}

} // namespace

namespace {

TEST(ExtDialog, PlacedByPosition)
{
    // The owner is not shown; its geometry alone gives the centre the dialog is placed on.
    QWidget owner;
    owner.setGeometry(100, 80, 600, 400);
    TExtDialog dialog(&owner);
    dialog.Info = QStringList { QStringLiteral("Mitte") };
    dialog.Position = poParentCenter;
    auto window = dialog.CreateWindow(dialog.PreparedText());
    // The distance adds up both axes, so one pixel of rounding in each is allowed.
    EXPECT_LE((window->frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 2);

    // Without a main window the main-window placement falls back to the screen.
    dialog.Position = poAppCenter;
    // A new window is needed because the one above was placed for the earlier Position.
    window = dialog.CreateWindow(dialog.PreparedText());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_LE((window->frameGeometry().center() - screen.center()).manhattanLength(), 2);
}

// The text is formatted before the seam is asked. When that fails nothing is recorded and no
// answer is used up.
TEST(ExtDialog, APatternThatDoesNotFitItsValuesAsksNothing)
{
    TExtDialog dialog;
    dialog.Info = QStringList { QStringLiteral("%d Einträge") };
    DialogAnswers answers;
    answers.Answer(mrOk);
    EXPECT_THROW(dialog.ExecuteFmt({ QStringLiteral("viele") }), EConvertError);
    EXPECT_TRUE(answers.Asked().isEmpty());
    EXPECT_EQ(answers.Pending(), 1);
    // Uses the answer left over from the failed call, so none is queued in between.
    EXPECT_EQ(dialog.ExecuteFmt({ 3 }), mrOk);
    EXPECT_EQ(answers.Last().text, QStringLiteral("3 Einträge"));
}

} // namespace
