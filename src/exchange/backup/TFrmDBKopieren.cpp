/*
 * Shows the progress of a backup or restore in a small window with a drawn copy animation.
 * ShowBackup or ShowRestore puts the stop flag, button and bar back to their start and lets the
 * window appear. The button and reject merely set AbortRequested, so the running work has to ask
 * StopWanted or read the flag itself. The animation follows the activation of the window, and
 * HideWindow stops it. Ticks and clicks arrive only while events are processed, so work on the
 * same thread has to let them through.
 */
#include "TFrmDBKopieren.h"

#include "EventGuard.h"
#include "PendingMessages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

TCopyAnimation::TCopyAnimation(QWidget *parent)
    : QWidget(parent)
    , FTimer(new QTimer(this))
{
    FTimer->setInterval(60);
    Connect(FTimer, &QTimer::timeout, this, [this] {
        // Frames run from 0 to 34 and start over. At 60 ms each, one flight takes 2.1 seconds.
        FFrame = (FFrame + 1) % 35;
        update();
    });
    setMinimumSize(272, 60);
}

void TCopyAnimation::Start()
{
    FTimer->start();
}

void TCopyAnimation::Stop()
{
    FTimer->stop();
    // Frame 34 puts the sheet at the right folder. The first tick after a new start leads to frame
    // 0, so the flight begins at the left again.
    FFrame = 34;
    update();
}

bool TCopyAnimation::Active() const
{
    return FTimer->isActive();
}

void TCopyAnimation::paintEvent(QPaintEvent *)
{
    RunGuardedDeferred([&] {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor folder(230, 190, 80);
        auto drawFolder = [&](int x) {
            p.setPen(folder.darker(140));
            p.setBrush(folder);
            p.drawRect(x, 22, 46, 32);
            p.drawRect(x, 16, 18, 8);
        };
        drawFolder(8);
        drawFolder(width() - 56);
        // The sheet flies on an arc from the left folder to the right one.
        const double t = FFrame / 34.0;
        const int x = int(30 + t * (width() - 90));
        // A parabola that is 0 at both ends and 18 pixels high in the middle. At a width of 272,
        // frame 17 gives t = 0.5, x = 121 and y = 4; frames 0 and 34 both give y = 22.
        const int y = int(22 - 18 * 4 * t * (1 - t));
        p.setPen(QColor(90, 90, 90));
        p.setBrush(Qt::white);
        p.drawRect(x, y, 20, 26);
        for (int i = 0; i < 4; ++i)
            p.drawLine(x + 4, y + 6 + i * 5, x + 16, y + 6 + i * 5);
    });
}

TFrmDBKopieren::TFrmDBKopieren(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FrmDBKopieren"));
    auto *grid = new QGridLayout(this);
    Animate1 = new TCopyAnimation(this);
    Animate1->setObjectName(QStringLiteral("Animate1"));
    grid->addWidget(Animate1, 0, 0, 1, 2, Qt::AlignHCenter);
    auto *source = new QLabel(QStringLiteral("Quelle:"), this);
    auto *target = new QLabel(QStringLiteral("Ziel:"), this);
    LbQuelle = new QLabel(this);
    LbQuelle->setObjectName(QStringLiteral("LbQuelle"));
    LbZiel = new QLabel(this);
    LbZiel->setObjectName(QStringLiteral("LbZiel"));
    for (QLabel *l : { LbQuelle, LbZiel }) {
        l->setMinimumWidth(320);
        // Paths are shown literally, even if they contain characters that look like markup.
        l->setTextFormat(Qt::PlainText);
    }
    grid->addWidget(source, 1, 0);
    grid->addWidget(LbQuelle, 1, 1);
    grid->addWidget(target, 2, 0);
    grid->addWidget(LbZiel, 2, 1);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    grid->addWidget(ProgressBar1, 3, 0, 1, 2);
    BtnAbbruch = new QPushButton(QStringLiteral("Abbrechen"), this);
    BtnAbbruch->setObjectName(QStringLiteral("BtnAbbruch"));
    grid->addWidget(BtnAbbruch, 4, 0, 1, 2, Qt::AlignRight);
    Connect(BtnAbbruch, &QPushButton::clicked, this, [this] { AbortRequested = true; });
}

namespace {

// Changes a copy of the label's own palette, so its other colours stay as they are.
void colour(QLabel *label, const QColor &c)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, c);
    label->setPalette(p);
}

void showCentred(QDialog *window)
{
    // Modal to its dialog, so that the dialog never comes over it and
    // hides "Abbrechen".
    window->setWindowModality(Qt::WindowModal);
    // The size must be settled before the move, which centres the window by its own rectangle.
    window->adjustSize();
    if (QScreen *screen = window->screen())
        window->move(screen->availableGeometry().center() - window->rect().center());
    window->show();
    // Gives the window a chance to be painted before the caller starts its long work.
    ProcessPendingMessages();
}

} // namespace

void TFrmDBKopieren::ShowBackup(const QString &target)
{
    setWindowTitle(QStringLiteral("Sichern der Daten ..."));
    colour(LbZiel, Qt::gray);
    colour(LbQuelle, Qt::black);
    LbZiel->setText(target);
    LbQuelle->clear();
    // Reset before showCentred processes events, so that a click on "Abbrechen" made there is not
    // lost.
    AbortRequested = false;
    BtnAbbruch->setEnabled(true);
    ProgressBar1->setValue(0);
    showCentred(this);
}

void TFrmDBKopieren::ShowRestore(const QString &source)
{
    setWindowTitle(QStringLiteral("Wiederherstellen der Daten ..."));
    colour(LbQuelle, Qt::gray);
    colour(LbZiel, Qt::black);
    LbQuelle->setText(source);
    LbZiel->clear();
    AbortRequested = false;
    // A restore disables the button before it moves its parts into place, so each new run has to
    // enable it again.
    BtnAbbruch->setEnabled(true);
    ProgressBar1->setValue(0);
    showCentred(this);
}

bool TFrmDBKopieren::event(QEvent *event)
{
    return RunGuarded(true, [&] {
        if (event->type() == QEvent::WindowActivate)
            StartAnimation();
        else if (event->type() == QEvent::WindowDeactivate)
            StopAnimation();
        return QDialog::event(event);
    });
}

// A request to end the program is turned into a lasting stop only while the button is enabled. A
// stop that was already set is still reported after the button has been disabled.
bool TFrmDBKopieren::StopWanted()
{
    if (EndRequested() && BtnAbbruch->isEnabled())
        AbortRequested = true;
    return AbortRequested;
}

void TFrmDBKopieren::reject()
{
    // QDialog's close event asks reject and keeps a window it left visible.
    AbortRequested = true;
}

void TFrmDBKopieren::StartAnimation()
{
    Animate1->Start();
}

void TFrmDBKopieren::StopAnimation()
{
    Animate1->Stop();
}

void TFrmDBKopieren::HideWindow()
{
    StopAnimation();
    hide();
    QElapsedTimer timer;
    timer.start();
    // The caller gets control back only after this wait. With HideDelayMs 0 the loop is not
    // entered at all.
    while (timer.elapsed() < HideDelayMs)
        ProcessPendingMessages(QEventLoop::AllEvents, 50);
}
