#include "MnemonicPrecedence.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QShortcutEvent>

namespace {

bool insideMenuBar(const QWidget *widget)
{
    for (const QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (qobject_cast<const QMenuBar *>(w))
            return true;
    }
    return false;
}

// The controls of the window that answer the key with their own caption.
QList<QWidget *> controlsWithMnemonic(QWidget *window, const QKeySequence &key)
{
    QList<QWidget *> found;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window || !w->isVisibleTo(window) || !w->isEnabled() || insideMenuBar(w))
            continue;
        if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
            if (QKeySequence::mnemonic(button->text()) == key)
                found << w;
        } else if (const auto *label = qobject_cast<const QLabel *>(w)) {
            if (label->buddy() && label->buddy()->isEnabled() && QKeySequence::mnemonic(label->text()) == key)
                found << w;
        }
    }
    return found;
}

void activate(QWidget *control)
{
    if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        button->setFocus(Qt::ShortcutFocusReason);
        button->click();
    } else if (auto *label = qobject_cast<QLabel *>(control)) {
        label->buddy()->setFocus(Qt::ShortcutFocusReason);
    }
}

class MnemonicPrecedence : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Shortcut || !watched->isWidgetType())
            return false;
        const auto *shortcut = static_cast<QShortcutEvent *>(event);
        if (!shortcut->isAmbiguous())
            return false;
        auto *receiver = static_cast<QWidget *>(watched);
        QWidget *window = receiver->window();
        if (!window)
            return false;
        const QList<QWidget *> controls = controlsWithMnemonic(window, shortcut->key());
        // Qt hands an ambiguous key to its contenders in turn: whether the
        // menu bar or the control itself gets it, the one control answers.
        if (controls.size() != 1 || (!insideMenuBar(receiver) && receiver != controls.first()))
            return false;
        activate(controls.first());
        return true;
    }
};

QPointer<MnemonicPrecedence> installed;

} // namespace

void InstallMnemonicPrecedence()
{
    if (!installed && qApp)
        qApp->installEventFilter(installed = new MnemonicPrecedence(qApp));
}
