/*
 * Checks how a database password is encoded, stored, compared and asked for. The fixture gives
 * each test a new database. The password lives in the category returned by FreeLongPlayCategory,
 * and tests reopen the database to see what really reached the disk. The prompt tests block inside
 * AskDatabasePassword, so a zero timer queued beforehand acts as the user from within the modal
 * loop. Replies to message boxes must likewise be queued in DialogAnswers before the prompt
 * starts.
 */
#include "DatabasePassword.h"
#include "CreateDatabase.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "DialogSeam.h"
#include "NewDatabaseFixture.h"
#include "ProgramSettings.h"
#include "TDlgPassword.h"
#include "TExtDialog.h"
#include "TImgButton.h"
#include "TKategorie.h"
#include "TMyImageList.h"
#include "TMyTable.h"

#include "Database.h"

#include "testsupport.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A new database, opened as the program opens one.
class DatabasePasswordTest : public NewDatabaseFixture
{
protected:
    void TearDown() override
    {
        // A test may have installed a wait function that captures its own local variables by
        // reference. It has to be dropped here, since it would outlive them.
        SetPasswordWait({});
        NewDatabaseFixture::TearDown();
    }
    void reopen() { Reopen(); }
    // Reads the raw catalogue file rather than the loaded category, so a password left anywhere in
    // its bytes is found.
    QByteArray catalogueBytes() const
    {
        QFile file(engine::Database::catalogueFile(CurrentDBTablesFolder));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    // Stores a password in the form older versions wrote.
    void storeOldForm(const QString &password)
    {
        // ZeigeKlasse serves as the flag that a password is set and LbKlasse as its text. The old
        // form is the reversible EncodePassword result, not a hash.
        TKategorie *zero = FreeLongPlayCategory();
        zero->ZeigeKlasse = true;
        zero->LbKlasse = EncodePassword(password);
        SaveCategory(zero);
    }
};

} // namespace

TEST(EncodePassword, EachByteBecomesTwoCharactersOfItsNibbles)
{
    const QString encoded = EncodePassword("abc");
    ASSERT_EQ(encoded.size(), 6);
    // The low nibble comes first and 32 is added to each: 'a' is 0x61, giving 32 + 1 = 33 and 32 +
    // 6 = 38. Every result thus lies between 32 and 47.
    const int codes[] = { 33, 38, 34, 38, 35, 38 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(encoded.at(i).unicode(), codes[i]) << i;
    EXPECT_EQ(EncodePassword(""), "");
}

TEST_F(DatabasePasswordTest, ANewPasswordIsKeptOnlyAsAHash)
{
    EXPECT_FALSE(DatabasePasswordRequired());
    SetDatabasePassword("Geheim-42");
    // Reopening makes the following checks depend on what was saved, not on objects still in
    // memory.
    reopen();
    EXPECT_TRUE(DatabasePasswordRequired());
    // The text field holds only this marker once a hash exists, so it tells the new form from the
    // old one.
    EXPECT_EQ(FreeLongPlayCategory()->LbKlasse, "*");
    EXPECT_TRUE(PasswordMatches("Geheim-42"));
    // Case and trailing blanks count: the entry is neither folded nor trimmed before it is
    // compared.
    EXPECT_FALSE(PasswordMatches("geheim-42"));
    EXPECT_FALSE(PasswordMatches("Geheim-42 "));
    const QByteArray bytes = catalogueBytes();
    EXPECT_FALSE(bytes.contains("Geheim-42"));
    // The encoded form can be turned back into the password, so it must be as absent from the file
    // as the plain text.
    EXPECT_FALSE(bytes.contains(EncodePassword("Geheim-42").toLatin1()));

    // Setting an empty password removes the protection, and that too must survive reopening.
    SetDatabasePassword("");
    reopen();
    EXPECT_FALSE(DatabasePasswordRequired());
}

TEST_F(DatabasePasswordTest, AnOldStoredPasswordIsAcceptedOnceAndThenReplacedByTheHash)
{
    storeOldForm("alt");
    reopen();
    ASSERT_TRUE(DatabasePasswordRequired());
    EXPECT_FALSE(PasswordMatches("falsch"));
    EXPECT_EQ(FreeLongPlayCategory()->LbKlasse, EncodePassword("alt")) << "a wrong entry changes nothing";
    // A match against the old form has a side effect: it stores the hash. The reopening that
    // follows, with no save in between, shows that PasswordMatches writes the change itself.
    EXPECT_TRUE(PasswordMatches("alt"));
    reopen();
    EXPECT_EQ(FreeLongPlayCategory()->LbKlasse, "*");
    EXPECT_FALSE(catalogueBytes().contains(EncodePassword("alt").toLatin1()));
    // This second match runs against the hash, so the conversion has kept the password usable.
    EXPECT_TRUE(PasswordMatches("alt"));
}

TEST_F(DatabasePasswordTest, AFlagWithoutAStoredPasswordAsksNothing)
{
    TKategorie *zero = FreeLongPlayCategory();
    zero->ZeigeKlasse = true;
    zero->LbKlasse.clear();
    SaveCategory(zero);
    reopen();
    EXPECT_FALSE(DatabasePasswordRequired());
    // Returns true without opening a prompt. No timer is set to answer one, so a prompt would
    // block the test here.
    EXPECT_TRUE(AskDatabasePassword(nullptr));
}

TEST_F(DatabasePasswordTest, ThePromptWaitsLongerAfterEachWrongEntry)
{
    SetDatabasePassword("Rosebud");
    QList<int> waits;
    // The wait is recorded instead of spent, which keeps the test fast and makes the lengths
    // comparable.
    SetPasswordWait([&](int seconds) { waits.append(seconds); });
    DialogAnswers answers;
    answers.Answer(mrOk);
    answers.Answer(mrOk);
    answers.Answer(mrOk);

    // Starts as true so that the later check also fails if the timer function never gets as far as
    // reading the button.
    bool okEnabledForBlanks = true;
    // Runs once the modal loop of AskDatabasePassword is turning. The captured locals stay valid
    // because that call returns only after the prompt has closed.
    QTimer::singleShot(0, [&] {
        auto *prompt = qobject_cast<TDlgPassword *>(QApplication::activeModalWidget());
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->windowTitle(), "Kennwort-Abfrage");
        QTest::keyClicks(prompt->EdtPassword, "   ");
        okEnabledForBlanks = prompt->BtnOK->isEnabled();
        for (const char *wrong : { "rosebud", "Rose", "x" }) {
            prompt->EdtPassword->setText(wrong);
            QTest::mouseClick(prompt->BtnOK, Qt::LeftButton);
            EXPECT_TRUE(prompt->isVisible()) << "a wrong password never closes the prompt";
        }
        prompt->EdtPassword->setText("Rosebud");
        QTest::mouseClick(prompt->BtnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(AskDatabasePassword(nullptr));
    EXPECT_FALSE(okEnabledForBlanks);
    // The wait is the square of the number of wrong entries so far: 1 * 1, 2 * 2 and 3 * 3
    // seconds.
    EXPECT_EQ(waits, (QList<int> { 1, 4, 9 }));
    ASSERT_EQ(answers.Asked().size(), 3);
    EXPECT_EQ(answers.Last().title, "Falsches Kennwort!");
    EXPECT_EQ(answers.Last().text,
        "Das eingegeben Kennwort stimmt nicht!\n\nDie Datenbank kann nur bei Eingabe des\n"
        "korrekten Kennwortes geöffnet werden.");

    // A new prompt starts over at one second; Cancel refuses the database.
    waits.clear();
    answers.Answer(mrOk);
    QTimer::singleShot(0, [&] {
        auto *prompt = qobject_cast<TDlgPassword *>(QApplication::activeModalWidget());
        ASSERT_NE(prompt, nullptr);
        prompt->EdtPassword->setText("falsch");
        QTest::mouseClick(prompt->BtnOK, Qt::LeftButton);
        QTest::mouseClick(prompt->BtnCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(AskDatabasePassword(nullptr));
    EXPECT_EQ(waits, QList<int> { 1 });
}

// The prompt by keyboard alone: the focus starts in the field, Return
// tries what was typed, a wrong entry leaves it selected so that typing
// replaces it, Escape refuses the database, and the right one opens it.
TEST_F(DatabasePasswordTest, ThePromptIsAnsweredByKeyboard)
{
    SetDatabasePassword("Rosebud");
    // Replaces the pause after the wrong entry with nothing.
    SetPasswordWait([](int) {});
    DialogAnswers answers;
    answers.Answer(mrOk);
    QString state;
    QTimer::singleShot(0, [&] {
        auto *prompt = qobject_cast<TDlgPassword *>(QApplication::activeModalWidget());
        ASSERT_NE(prompt, nullptr);
        // Only an active window has a focus widget, and the keys below are sent to whatever has
        // the focus.
        prompt->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(prompt));
        EXPECT_TRUE(prompt->EdtPassword->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), "rosebud");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Three values are collected while the prompt is still open: visible, field focused, and
        // the number of selected characters. "1 1 7" means all 7 letters of "rosebud" are
        // selected.
        state = QStringLiteral("%1 %2 %3")
                    .arg(prompt->isVisible())
                    .arg(prompt->EdtPassword->hasFocus())
                    .arg(prompt->EdtPassword->selectedText().size());
        // The field is not cleared first. Without the selection the text would become
        // "rosebudRosebud" and be refused.
        QTest::keyClicks(QApplication::focusWidget(), "Rosebud");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_TRUE(AskDatabasePassword(nullptr));
    EXPECT_EQ(state.toStdString(), "1 1 7");
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Last().name, "MsgPassword");

    QTimer::singleShot(0, [&] {
        auto *prompt = qobject_cast<TDlgPassword *>(QApplication::activeModalWidget());
        ASSERT_NE(prompt, nullptr);
        QTest::keyClicks(prompt->EdtPassword, "Rose");
        QTest::keyClick(prompt->EdtPassword, Qt::Key_Escape);
    });
    EXPECT_FALSE(AskDatabasePassword(nullptr));
}
