#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class TExtDialog;
class TImgButton;

// The prompt for the database password. A wrong entry keeps it open and
// makes the user wait a growing time (1, 4, 9 ... seconds) before the next
// try; the window stays responsive meanwhile.
class TDlgPassword : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgPassword(QWidget *parent = nullptr);

    QLabel *Label2 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *EdtPassword = nullptr;
    TImgButton *BtnOK = nullptr;
    TImgButton *BtnCancel = nullptr;
    TExtDialog *MsgPassword = nullptr;

    void EdtPasswordChange();
    void BtnOKClick();

    int FailedAttempts() const { return FFailed; }

private:
    int FFailed = 0;
};

// Asks for the password when the open database has one; true when there is
// none or the right one was given, false when the user cancelled.
bool AskDatabasePassword(QWidget *owner);

// How the prompt waits after a wrong entry (seconds); tests replace it.
using PasswordWait = std::function<void(int seconds)>;
void SetPasswordWait(PasswordWait wait);
