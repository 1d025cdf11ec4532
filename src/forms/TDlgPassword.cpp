/*
 * Asks for the database password in a modal dialog and gives the caller a plain yes or no.
 * AskDatabasePassword opens the dialog only when a password is required; typing enables the OK
 * button, and its click compares the entry. A match ends the dialog with mrOk, a mismatch runs the
 * wait function, shows the error box and leaves the dialog open. The wait function is one static
 * object outside the dialog, exchanged through SetPasswordWait.
 */
#include "TDlgPassword.h"

#include "DatabasePassword.h"
#include "EventGuard.h"
#include "FontSubstitution.h"
#include "FormHelpers.h"
#include "TExtDialog.h"
#include "TImgButton.h"
#include "TMyImageList.h"

#include <QApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

// Waits in an event loop, so that the window still paints; the dialog takes
// no input meanwhile.
void waitResponsively(int seconds)
{
    QEventLoop loop;
    // unguarded: Qt's own slot, nothing of the program runs.
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// Returned by reference, so that SetPasswordWait can assign through it; the static is built at the
// first call, whichever caller comes first.
PasswordWait &waitHook()
{
    static PasswordWait wait = waitResponsively;
    return wait;
}

} // namespace

void SetPasswordWait(PasswordWait wait)
{
    // An empty function brings the default back, so BtnOKClick can call the hook without testing
    // it.
    waitHook() = wait ? std::move(wait) : PasswordWait(waitResponsively);
}

TDlgPassword::TDlgPassword(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgPassword"));
    setWindowTitle(QStringLiteral("Kennwort-Abfrage"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QFont font = ProgramFont(QStringLiteral("Arial"), 0);
    font.setPointSize(9);
    setFont(font);

    Label2 = new QLabel(QStringLiteral("Die Video-Datenbank ist durch ein Kennwort geschützt!"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setWordWrap(true);
    QFont bold = font;
    bold.setBold(true);
    Label2->setFont(bold);
    QPalette red = Label2->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label2->setPalette(red);

    Label1 = new QLabel(QStringLiteral("Kennwort eingeben:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    EdtPassword = new QLineEdit(this);
    EdtPassword->setObjectName(QStringLiteral("EdtPassword"));
    EdtPassword->setEchoMode(QLineEdit::Password);
    Label1->setBuddy(EdtPassword);
    Connect(EdtPassword, &QLineEdit::textChanged, this, &TDlgPassword::EdtPasswordChange);

    BtnOK = new TImgButton(bkOK, this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    // The empty field the dialog starts with sends no textChanged, so the button is disabled here
    // by hand.
    BtnOK->setEnabled(false);
    // The button's own modal result would close the dialog; the password is
    // checked first.
    BtnOK->SetModalResult(0);
    Connect(BtnOK, &QPushButton::clicked, this, &TDlgPassword::BtnOKClick);
    BtnCancel = new TImgButton(bkCancel, this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));

    MsgPassword = new TExtDialog(this);
    MsgPassword->setObjectName(QStringLiteral("MsgPassword"));
    MsgPassword->DialogType = mtError;
    MsgPassword->Title = QStringLiteral("Falsches Kennwort!");
    MsgPassword->Info = { QStringLiteral("Das eingegeben Kennwort stimmt nicht!"), QString(),
        QStringLiteral("Die Datenbank kann nur bei Eingabe des"),
        QStringLiteral("korrekten Kennwortes geöffnet werden.") };

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label2, 0, 0, 1, 2);
    layout->addWidget(Label1, 1, 0);
    layout->addWidget(EdtPassword, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    buttons->addStretch(1);
    layout->addLayout(buttons, 2, 0, 1, 2);
    setMinimumWidth(320);
}

void TDlgPassword::EdtPasswordChange()
{
    // Trimming only decides about the button; BtnOKClick compares the text as typed, blanks
    // included.
    BtnOK->setEnabled(!EdtPassword->text().trimmed().isEmpty());
}

void TDlgPassword::BtnOKClick()
{
    if (PasswordMatches(EdtPassword->text())) {
        done(mrOk);
        return;
    }
    // Counted before the wait, so the first wrong entry gives 1 * 1 and the third 3 * 3 = 9
    // seconds; the count lives as long as this dialog object.
    ++FFailed;
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        waitHook()(FFailed * FFailed);
    } catch (...) {
        // Override cursors are stacked, so either way out of the wait takes back the one set above
        // and enables the dialog again, here before the exception goes on.
        QApplication::restoreOverrideCursor();
        setEnabled(true);
        throw;
    }
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    MsgPassword->Execute();
    // Comes after setEnabled(true), as a disabled widget takes no focus; with the old entry
    // selected, the next key replaces it.
    EdtPassword->setFocus();
    EdtPassword->selectAll();
}

bool AskDatabasePassword(QWidget *owner)
{
    if (!DatabasePasswordRequired())
        return true;
    TDlgPassword dialog(owner ? owner : ApplicationMainForm());
    CenterOnMainForm(&dialog);
    return dialog.exec() == mrOk;
}
