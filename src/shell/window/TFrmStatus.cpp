/*
 * Shows a small frameless popup with a message and a progress bar while a long operation runs in
 * the same thread. ShowStatus makes the popup's bar the global one and paints the popup before
 * returning to the caller's work; HideStatus gives the bar up and hides or slides out the popup.
 * FWorkShown spans the time between the two and decides whether a close request is refused.
 */
#include "TFrmStatus.h"
#include "EventGuard.h"

#include "EventGuard.h"
#include "FontSubstitution.h"
#include "PendingMessages.h"
#include "PopupAnimation.h"
#include "TCustomZorPanel.h"
#include "TExtProgressBar.h"
#include "TInfoLabel.h"
#include "TProgressLine.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace {
// A QPointer becomes null when the popup is destroyed, so FrmStatus then returns nullptr and not a
// dangling pointer.
QPointer<TFrmStatus> g_status;
}

TFrmStatus *FrmStatus()
{
    return g_status;
}

void SetFrmStatus(TFrmStatus *popup)
{
    g_status = popup;
}

TFrmStatus::TFrmStatus(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmStatus"));
    setWindowTitle(QStringLiteral("Status ..."));
    setFont(ProgramFont(QStringLiteral("Arial"), 12));
    setFixedSize(441, 92);

    PnStatus = new TCustomZorPanel(this);
    PnStatus->setObjectName(QStringLiteral("PnStatus"));
    PnStatus->SetBevelInner(TBevelCut::bvLowered);
    PnStatus->setGeometry(rect().adjusted(4, 4, -4, -4));

    TxtMsg = new TInfoLabel(PnStatus);
    TxtMsg->setObjectName(QStringLiteral("TxtMsg"));
    TxtMsg->setAlignment(Qt::AlignCenter);
    TxtMsg->SetTransparent(true);
    TxtMsg->setGeometry(8, 14, PnStatus->width() - 16, 22);

    MyProgressBar = new TExtProgressBar(PnStatus);
    MyProgressBar->setObjectName(QStringLiteral("MyProgressBar"));
    // Centred in the panel: the panel is 441 - 8 = 433 wide, so the bar starts at (433 - 289) / 2
    // = 72.
    MyProgressBar->setGeometry((PnStatus->width() - 289) / 2, 48, 289, 17);

    const QRect screen = QGuiApplication::primaryScreen()
        ? QGuiApplication::primaryScreen()->availableGeometry()
        : QRect(0, 0, 1024, 768);
    move(screen.center() - rect().center());
}

TFrmStatus::~TFrmStatus()
{
    // Another window may have made its own bar the global one since; that pointer must stay.
    if (GlobalProgressBar == MyProgressBar)
        GlobalProgressBar = nullptr;
}

void TFrmStatus::ShowStatus(const QString &text)
{
    TxtMsg->SetCaption(text);
    // Set before messages are processed, so a close request delivered during that step is already
    // refused.
    FWorkShown = true;
    ProcessPendingMessages(QEventLoop::ExcludeUserInputEvents);
    show();
    raise();
    // Assigned on every call, because hideEvent clears the pointer each time the popup goes away.
    GlobalProgressBar = MyProgressBar;
    ResetBar();
    // The popup must be painted before the work starts, as the work runs
    // in this thread.
    repaint();
}

void TFrmStatus::HideStatus()
{
    FWorkShown = false;
    if (FAnimated && isVisible()) {
        // The sliding popup stays visible for a while, so the bar is given up before the
        // animation; a plain hide() leaves that to hideEvent.
        GlobalProgressBar = nullptr;
        AnimatePopup(this, PopupAnimation::SlideOutToRight);
        return;
    }
    hide();
}

void TFrmStatus::ResetBar()
{
    MyProgressBar->SetPosition(0);
    MyProgressBar->SetMarquee(false);
    MyProgressBar->SetAnimateMarquee(false);
}

void TFrmStatus::showEvent(QShowEvent *event)
{
    RunGuarded([&] {
        QWidget::showEvent(event);
        // Kept for HideStatus, so that a popup that slid in also slides out even if the setting
        // changes in between.
        FAnimated = PopupAnimationsEnabled();
        if (FAnimated)
            AnimatePopup(this, PopupAnimation::SlideInFromLeft);
    });
}

void TFrmStatus::hideEvent(QHideEvent *event)
{
    RunGuarded([&] {
        MyProgressBar->SetMarquee(false);
        MyProgressBar->SetAnimateMarquee(false);
        MyProgressBar->SetPosition(0);
        if (GlobalProgressBar == MyProgressBar)
            GlobalProgressBar = nullptr;
        QWidget::hideEvent(event);
    });
}

void TFrmStatus::closeEvent(QCloseEvent *event)
{
    RunGuarded([&] {
        if (!FWorkShown) {
            QWidget::closeEvent(event);
            return;
        }
        // Ignoring the event keeps the popup open until HideStatus has cleared FWorkShown.
        event->ignore();
        if (LongWorkRunning())
            RefuseEndDuringLongWork();
    });
}
