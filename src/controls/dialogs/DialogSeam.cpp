/*
 * Supplies prepared answers in place of dialogs. Each living DialogAnswers object stands in one
 * shared list, and its Answer calls fill a queue. DialogSeamAccess::Ask turns to the newest object
 * only: it takes the next queued answer, else asks the answerer, else throws.
 */
#include "DialogSeam.h"

#include <QGuiApplication>

namespace {

QList<DialogAnswers *> &scopes()
{
    static QList<DialogAnswers *> list;
    return list;
}

QString describe(const AskedDialog &asked)
{
    return QStringLiteral("\"%1\": \"%2\"").arg(asked.title, asked.text);
}

} // namespace

DialogAnswers::DialogAnswers()
{
    scopes().append(this);
}

DialogAnswers::~DialogAnswers()
{
    // Removes by pointer, so objects may also end in another order than they began.
    scopes().removeAll(this);
}

DialogAnswers &DialogAnswers::Answer(int modalResult)
{
    return Answer(DialogAnswer::Result(modalResult));
}

DialogAnswers &DialogAnswers::Answer(int modalResult, bool checkBox)
{
    DialogAnswer answer = DialogAnswer::Result(modalResult);
    answer.checkBox = checkBox;
    return Answer(answer);
}

DialogAnswers &DialogAnswers::Answer(const DialogAnswer &answer)
{
    m_queue.append(answer);
    return *this;
}

DialogAnswers &DialogAnswers::Escape()
{
    return Answer(DialogAnswer::Escape());
}

DialogAnswers &DialogAnswers::AnswerInput(const QString &text)
{
    DialogAnswer answer = DialogAnswer::Result(1);
    answer.text = text;
    return Answer(answer);
}

DialogAnswers &DialogAnswers::CancelInput()
{
    return Answer(DialogAnswer::Result(2));
}

void DialogAnswers::SetAnswerer(DialogAnswerer answerer)
{
    m_answerer = std::move(answerer);
}

const AskedDialog &DialogAnswers::Last() const
{
    if (m_asked.isEmpty())
        throw EDialogSeamError(QStringLiteral("Es wurde kein Dialog gezeigt."));
    return m_asked.last();
}

std::optional<DialogAnswer> DialogSeamAccess::Ask(const AskedDialog &asked)
{
    // With no object alive the caller gets nullopt, except on the offscreen platform, where nobody
    // could answer a dialog and an error is thrown instead.
    if (scopes().isEmpty()) {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            throw EDialogSeamError(
                QStringLiteral("Dialog %1 ohne Antwort: kein Bildschirm und keine Testantworten")
                    .arg(describe(asked)));
        return std::nullopt;
    }
    DialogAnswers *scope = scopes().last();
    // Recorded before an answer is sought, so Last() also knows a dialog that found none.
    scope->m_asked.append(asked);
    if (!scope->m_queue.isEmpty())
        return scope->m_queue.takeFirst();
    if (scope->m_answerer)
        return scope->m_answerer(asked);
    throw EDialogSeamError(QStringLiteral("Keine Antwort für Dialog %1 vorgesehen").arg(describe(asked)));
}
