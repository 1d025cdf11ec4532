#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>

// The one seam every message, question and input box of the program passes
// through. In a test, a DialogAnswers scope answers the dialogs from a
// queue (or a function) instead of showing them, and records what was
// asked. The dialog window is still built, so what is recorded is what the
// user would have seen. Without a scope, on a platform where nobody can
// answer (offscreen), a dialog fails loudly instead of blocking.

// A dialog that could not be answered: no answer queued, or an answer that
// the dialog could not have been given (a result none of its buttons
// returns, OK while OK is disabled, Escape without a cancel button).
class EDialogSeamError : public std::logic_error
{
public:
    explicit EDialogSeamError(const QString &message)
        : std::logic_error(message.toStdString())
    { }
};

// What the program asked.
struct AskedDialog
{
    enum Kind { MessageBox, InputBox };
    Kind kind = MessageBox;
    QString name; // the component's objectName; "ExtInputQuery" for input boxes
    QString title; // the window caption as shown
    // The text as shown: placeholders filled, lines separated by "\n",
    // without the line break that ends the last line. The prompt of an
    // input box.
    QString text;
    int dialogType = -1; // TMsgDlgType; -1 for input boxes
    // "warning", "error", "information", "confirmation" (the dialog
    // type's symbol), "index:N" (message symbol N), "picture", "icon";
    // empty without a symbol.
    QString symbol;
    QColor textColor; // the colour the text is drawn in
    QStringList buttons; // captions in order, "&" as given
    QList<int> results; // the modal result of each button
    int defaultButton = 0; // 1-based position; 0 when none
    int cancelButton = 0; // 1-based position of the button Escape presses; 0 when none
    bool hasCheckBox = false;
    QString checkBoxCaption;
    bool checkBoxChecked = false; // the state it was shown with
    bool sound = false; // whether the dialog beeped
    QString inputText; // input box: the text it started with
    int maxLength = 0; // input box: 0 = no limit
};

struct DialogAnswer
{
    int modalResult = 1;
    // The check box's state when the dialog closes; unset leaves it as shown.
    std::optional<bool> checkBox;
    // Input box: the text typed (replacing the text it started with).
    std::optional<QString> text;
    // Pressing Escape: the result of the dialog's cancel button.
    bool escape = false;

    static DialogAnswer Result(int result) { return { result, {}, {}, false }; }
    static DialogAnswer Escape() { return { 0, {}, {}, true }; }
};

using DialogAnswerer = std::function<DialogAnswer(const AskedDialog &)>;

// Answers the dialogs asked while it lives (the innermost scope answers).
// Queued answers go first, in order; then the answerer, when one is set.
class DialogAnswers
{
public:
    DialogAnswers();
    ~DialogAnswers();
    DialogAnswers(const DialogAnswers &) = delete;
    DialogAnswers &operator=(const DialogAnswers &) = delete;

    DialogAnswers &Answer(int modalResult);
    DialogAnswers &Answer(int modalResult, bool checkBox);
    DialogAnswers &Answer(const DialogAnswer &answer);
    DialogAnswers &Escape();
    // Input boxes: OK with this text, or Cancel.
    DialogAnswers &AnswerInput(const QString &text);
    DialogAnswers &CancelInput();
    void SetAnswerer(DialogAnswerer answerer);

    const QList<AskedDialog> &Asked() const { return m_asked; }
    // The last dialog asked; raises EDialogSeamError when none was.
    const AskedDialog &Last() const;
    // Answers queued and not yet used.
    int Pending() const { return int(m_queue.size()); }
    void ClearAsked() { m_asked.clear(); }

private:
    friend struct DialogSeamAccess;
    QList<DialogAnswer> m_queue;
    DialogAnswerer m_answerer;
    QList<AskedDialog> m_asked;
};

// For the dialogs themselves: the answer for a dialog about to be shown,
// or nothing when it is to be shown for real. Raises EDialogSeamError when
// a scope has no answer, or when no scope exists where nobody can answer.
struct DialogSeamAccess
{
    static std::optional<DialogAnswer> Ask(const AskedDialog &asked);
};
