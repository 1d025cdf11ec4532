/*
 * Shows the progress of long work in one shared popup, driven by static calls so the working code
 * needs no pointer to it. Start makes the window on first use and resets the bars, the step and
 * message calls update it, and Finish hides it without freeing it, so the next Start finds it
 * again. The work blocks the event loop, so all of these calls but SetItemSteps also let pending
 * events run; without that the window could not repaint nor Timer1 fire.
 */
#include "TFrmActionStatus.h"

#include "EventGuard.h"
#include "FontSubstitution.h"
#include "PendingMessages.h"
#include "PopupAnimation.h"
#include "TCustomZorPanel.h"
#include "TExtProgressBar.h"
#include "TInfoLabel.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Null whenever no shared window exists; Release and the destructor both clear it.
TFrmActionStatus *actionStatus = nullptr;

// User input is left out, so a click cannot start another action in the middle of the calling
// work.
void processMessages()
{
    ProcessPendingMessages(QEventLoop::ExcludeUserInputEvents);
}

// Hands the bar back through the reference; row, label and bar belong to the parent's object tree.
// The fixed label width makes both bars start at the same x.
QWidget *barRow(QWidget *parent, const char *name, const QString &caption, TExtProgressBar *&bar)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QString::fromLatin1(name));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(caption, row);
    label->setFixedWidth(60);
    bar = new TExtProgressBar(row);
    bar->setFixedHeight(17);
    layout->addWidget(label);
    layout->addWidget(bar, 1);
    return row;
}

// The position goes to 0 before the maximum changes, so an old position never stands above a
// smaller new maximum.
void resetBar(TExtProgressBar *bar, int steps)
{
    bar->SetPosition(0);
    bar->SetStep(1);
    bar->SetMax(qMax(0, steps));
    bar->SetPosition(0);
}

} // namespace

TFrmActionStatus::TFrmActionStatus(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmActionStatus"));
    setFont(ProgramFont(QStringLiteral("Arial"), 10));
    setFixedSize(458, 111);

    PnStatus = new TCustomZorPanel(this);
    PnStatus->setObjectName(QStringLiteral("PnStatus"));
    PnStatus->SetBevelInner(TBevelCut::bvLowered);
    PnStatus->SetBevelWidth(2);
    PnStatus->setGeometry(rect());
    auto *column = new QVBoxLayout(PnStatus);
    column->setContentsMargins(12, 8, 12, 10);
    TxtMessage = new TInfoLabel(PnStatus);
    TxtMessage->setObjectName(QStringLiteral("TxtMessage"));
    TxtMessage->SetAlignment(TAlignment::taCenter);
    TxtMessage->SetTransparent(true);
    column->addWidget(TxtMessage);
    PnItem = barRow(PnStatus, "PnItem", QStringLiteral("Aktuell:"), PBItem);
    PBItem->setObjectName(QStringLiteral("PBItem"));
    column->addWidget(PnItem);
    PnTotal = barRow(PnStatus, "PnTotal", QStringLiteral("Gesamt:"), PBTotal);
    PBTotal->setObjectName(QStringLiteral("PBTotal"));
    column->addWidget(PnTotal);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    Timer1->setSingleShot(true);
    Connect(Timer1, &QTimer::timeout, this, &TFrmActionStatus::Timer1Timer);

    // Without a primary screen a 1024 x 768 area is assumed: its centre (511, 383) less the
    // window's own (228, 55) puts the corner at (283, 328).
    const QRect screen = QGuiApplication::primaryScreen()
        ? QGuiApplication::primaryScreen()->availableGeometry()
        : QRect(0, 0, 1024, 768);
    move(screen.center() - rect().center());
}

TFrmActionStatus::~TFrmActionStatus()
{
    // A window built directly through the public constructor must not clear the shared pointer.
    if (actionStatus == this)
        actionStatus = nullptr;
}

TFrmActionStatus *TFrmActionStatus::Instance()
{
    return actionStatus;
}

void TFrmActionStatus::Release()
{
    delete actionStatus;
    actionStatus = nullptr;
}

void TFrmActionStatus::showAnimated()
{
    if (isVisible())
        return;
    show();
    raise();
    AnimatePopup(this, PopupAnimation::SlideInFromLeft);
}

void TFrmActionStatus::hideAnimated()
{
    // Stopped even when the window is hidden, or a pending timeout would show it after Finish.
    Timer1->stop();
    if (!isVisible())
        return;
    if (PopupAnimationsEnabled()) {
        AnimatePopup(this, PopupAnimation::SlideOutToRight);
        return;
    }
    hide();
}

void TFrmActionStatus::Start(const QString &caption, int itemSteps, int totalSteps)
{
    bool first = false;
    if (!actionStatus) {
        actionStatus = new TFrmActionStatus;
        first = true;
    }
    actionStatus->TxtMessage->SetCaption(caption);
    resetBar(actionStatus->PBItem, itemSteps);
    if (totalSteps > 0)
        resetBar(actionStatus->PBTotal, totalSteps);
    // With a single total step the second bar would tell nothing beyond the first, so its row
    // stays hidden.
    actionStatus->PnTotal->setVisible(totalSteps > 1);
    // The first actionStatus shows at once; later ones only when the work takes
    // its time.
    if (first)
        actionStatus->showAnimated();
    else if (!actionStatus->isVisible())
        actionStatus->Timer1->start();
    processMessages();
}

void TFrmActionStatus::SetMessage(const QString &text, bool showNow)
{
    if (!actionStatus)
        return;
    actionStatus->TxtMessage->SetCaption(text);
    if (showNow) {
        actionStatus->Timer1->stop();
        actionStatus->showAnimated();
    }
    processMessages();
}

void TFrmActionStatus::SetItemSteps(int steps)
{
    if (actionStatus)
        resetBar(actionStatus->PBItem, steps);
}

void TFrmActionStatus::StepIt()
{
    if (!actionStatus)
        return;
    actionStatus->PBItem->StepIt();
    processMessages();
}

void TFrmActionStatus::StepTotal()
{
    if (!actionStatus)
        return;
    actionStatus->PBTotal->StepIt();
    processMessages();
}

void TFrmActionStatus::Finish()
{
    if (actionStatus)
        actionStatus->hideAnimated();
    processMessages();
}

double TFrmActionStatus::DoneFraction(const TExtProgressBar *bar)
{
    const int span = bar->Max() - bar->Min();
    if (span <= 0)
        return 1.0;
    return double(bar->Position() - bar->Min()) / double(span);
}

// One bar below 0.6 is enough: total 3 of 4 (0.75) with item 5 of 10 (0.5) shows the window, while
// 3 of 4 with 6 of 10 leaves it hidden.
void TFrmActionStatus::Timer1Timer()
{
    Timer1->stop();
    if (DoneFraction(PBTotal) < 0.6 || DoneFraction(PBItem) < 0.6)
        showAnimated();
}

void TFrmActionStatus::closeEvent(QCloseEvent *event)
{
    RunGuarded([&] {
        if (!LongWorkRunning()) {
            QWidget::closeEvent(event);
            return;
        }
        event->ignore();
        RefuseEndDuringLongWork();
    });
}
