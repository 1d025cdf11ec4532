#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class TImgButton;

// The window of the input box: the prompt, the edit and two buttons; the
// first is enabled only while the edit holds more than blanks.
class TDlgForm : public QDialog
{
    Q_OBJECT

public:
    TDlgForm(const QString &caption, const QString &prompt, const QString &text, bool yesNo, int minWidth,
        int maxLength, QWidget *parent = nullptr);

    QLabel *Prompt() const { return m_prompt; }
    QLineEdit *Edit() const { return m_edit; }
    TImgButton *OkButton() const { return m_ok; }
    TImgButton *CancelButton() const { return m_cancel; }

private:
    QLabel *m_prompt;
    QLineEdit *m_edit;
    TImgButton *m_ok;
    TImgButton *m_cancel;
};

// Asks for a text. On OK the edit's text goes to `text` and the result is
// true; otherwise false and `text` stays. maxLength 0 means no limit.
bool ExtInputQuery(
    const QString &caption, const QString &prompt, QString &text, int minWidth = 0, int maxLength = 0);
// The same; with yesNo the buttons are "Ja" and "Nein".
bool ExtInputQueryEx(const QString &caption, const QString &prompt, QString &text, bool yesNo,
    int minWidth = 0, int maxLength = 0);
