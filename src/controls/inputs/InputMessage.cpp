#include "InputMessage.h"

#include <QMessageBox>

namespace {
std::function<void(QWidget *, const QString &)> &errorHook()
{
    static std::function<void(QWidget *, const QString &)> hook;
    return hook;
}
} // namespace

void ShowInputError(QWidget *owner, const QString &text)
{
    if (errorHook()) {
        errorHook()(owner, text);
        return;
    }
    QMessageBox::warning(owner, QStringLiteral("Fehler!"), text);
}

void SetInputErrorHook(std::function<void(QWidget *owner, const QString &text)> hook)
{
    errorHook() = std::move(hook);
}
