#include "TPrintProgress.h"

#include "EventGuard.h"
#include "MessageParts.h"
#include "PendingMessages.h"
#include "TPrinter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

int printGuards = 0;

} // namespace

PrintInputGuard::PrintInputGuard(QWidget *abortButton)
    : m_abort(abortButton)
{
    ++printGuards;
    qApp->installEventFilter(this);
}

bool PrintInputGuard::Active()
{
    return printGuards > 0;
}

PrintInputGuard::~PrintInputGuard()
{
    // Clicks and keys the window system has delivered by now were made
    // during the print; with the filter still in place they are consumed
    // here instead of landing on the question or button that follows.
    ProcessPendingMessages();
    qApp->removeEventFilter(this);
    --printGuards;
}

bool PrintInputGuard::eventFilter(QObject *watched, QEvent *event)
{
    return RunGuarded(true, [&]() -> bool {
        // The window system hands clicks and keys to the native window first,
        // which passes them on to the widget under the mouse or with the focus:
        // they are judged there, or the abort button would never be reached.
        // Shortcuts go to actions and shortcut objects, which are no widgets.
        if (!watched->isWidgetType())
            return event->type() == QEvent::Shortcut;
        // The word that refuses a close during the print takes its own answer.
        if (QWidget *modal = QApplication::activeModalWidget();
            modal && static_cast<QWidget *>(watched)->window() == modal)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Drop:
            return !(m_abort && watched == m_abort.data());
        case QEvent::Close:
            // A close event that is filtered but still accepted would close.
            event->ignore();
            RefuseEndDuringLongWork();
            return true;
        default:
            return false;
        }
    });
}

namespace {

// The print box of the windows without a print panel of their own.
QWidget *makeBox(QWidget *owner, QProgressBar *&bar, QAbstractButton *&cancel)
{
    QWidget *window = owner ? owner->window() : nullptr;
    auto *box = new QWidget(window, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    box->setObjectName(QStringLiteral("FrmDruckStatus"));
    box->setWindowTitle(QStringLiteral("Drucken"));
    auto *layout = new QVBoxLayout(box);
    auto *text = new QLabel(QStringLiteral("Die Liste wird gedruckt ..."), box);
    text->setObjectName(QStringLiteral("TxtDruck"));
    layout->addWidget(text);
    bar = new QProgressBar(box);
    bar->setObjectName(QStringLiteral("ExtProgressBar1"));
    bar->setMinimumWidth(280);
    layout->addWidget(bar);
    auto *button = new QPushButton(QStringLiteral("Druck abbrechen"), box);
    button->setObjectName(QStringLiteral("BtnDruckAbbruch"));
    layout->addWidget(button, 0, Qt::AlignHCenter);
    cancel = button;
    box->adjustSize();
    if (window)
        box->move(window->geometry().center() - box->rect().center());
    box->show();
    return box;
}

} // namespace

TPrintProgress::TPrintProgress(QWidget *owner, int count, QProgressBar *bar, QAbstractButton *cancel)
    : m_printer(ZorPrinter())
{
    if (!bar || !cancel)
        m_box = makeBox(owner, bar, cancel);
    m_bar = bar;
    m_bar->setRange(0, std::max(count, 1));
    m_bar->setValue(0);
    m_clicked = Connect(cancel, &QAbstractButton::clicked, [this] { m_cancelled = true; });
    m_guard = new PrintInputGuard(cancel);
    m_printer.SetStepper([this] { return step(); });
    // The panel shows before the first row is drawn.
    ProcessPendingMessages();
}

TPrintProgress::~TPrintProgress()
{
    m_printer.SetStepper({});
    delete m_guard;
    QObject::disconnect(m_clicked);
    delete m_box.data();
}

bool TPrintProgress::step()
{
    if (m_bar && m_bar->value() < m_bar->maximum())
        m_bar->setValue(m_bar->value() + 1);
    ProcessPendingMessages();
    return !m_cancelled;
}

bool ConfirmJobPrinted(QWidget *owner)
{
    if (!ZorPrinter().NothingPrinted())
        return true;
    const std::unique_ptr<TExtDialog> dialog(
        MakeMessage(owner, "MsgNichtsGedruckt", QStringLiteral("Drucken"), mtWarning,
            { QStringLiteral("Auf den gewählten Seiten steht nichts."), QString(),
                QStringLiteral("Es wurde nichts gedruckt.") }));
    dialog->Execute();
    return false;
}
