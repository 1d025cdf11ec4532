#include "TProgressLine.h"
#include "EventGuard.h"

#include "PendingMessages.h"

#include <QApplication>
#include <QMainWindow>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace {

constexpr int LineThickness = 2;

// The top of a form's client area: a main window's menu bar is part of
// the widget on Linux, where it would be frame on Windows.
int clientTop(const QWidget *control)
{
    const auto *mainWindow = qobject_cast<const QMainWindow *>(control);
    if (!mainWindow)
        return 0;
    const QWidget *menu = mainWindow->menuWidget();
    if (!menu || !menu->isVisibleTo(mainWindow))
        return 0;
    return menu->geometry().bottom() + 1;
}

} // namespace

// The line itself. Qt draws only inside paint events, so the line lives in
// a transparent child laid over the top rows of the control; hiding it
// brings back whatever the control painted there.
class ProgressLineOverlay final : public QWidget
{
public:
    explicit ProgressLineOverlay(QWidget *control)
        : QWidget(control)
    {
        setObjectName(QStringLiteral("ProgressLineOverlay"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    void setLine(const QColor &color, int length)
    {
        m_color = color;
        m_length = length;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        RunGuardedDeferred([&] {
            QPainter painter(this);
            painter.fillRect(QRect(0, 0, m_length, height()), m_color);
        });
    }

private:
    QColor m_color;
    int m_length = 0;
};

QPointer<TExtProgressBar> GlobalProgressBar;

TProgressLine::TProgressLine()
    : FLineColor(255, 0, 0)
{ }

TProgressLine::~TProgressLine()
{
    if (ProgressLine == this)
        SetProgressLine(nullptr);
}

int TProgressLine::GetPercent() const
{
    if (FPosition >= FCount)
        return 100;
    if (FPosition <= 0 || FCount <= 0)
        return 0;
    // Exact in integers, so that halves are really halves (12.5 -> 12,
    // 37.5 -> 38) whatever the count.
    const qint64 scaled = qint64(FPosition) * 100;
    const qint64 whole = scaled / FCount;
    const qint64 twiceRest = 2 * (scaled % FCount);
    if (twiceRest > FCount || (twiceRest == FCount && whole % 2 != 0))
        return int(whole + 1);
    return int(whole);
}

void TProgressLine::Start(int count, bool onForm, bool processMsgs)
{
    beginRun(count);
    if (GlobalProgressBar) {
        startBar(true);
        return;
    }
    QWidget *form = QApplication::activeWindow();
    startLine(onForm || !form ? form : form->focusWidget(), processMsgs);
}

void TProgressLine::StartOnPanel(int count, QWidget *panel, bool processMsgs)
{
    beginRun(count);
    if (GlobalProgressBar) {
        startBar(false);
        return;
    }
    startLine(panel, processMsgs);
}

void TProgressLine::beginRun(int count)
{
    FCount = std::max(count, 1);
    FPosition = 0;
    // A line left over from an unfinished run must not stay on its control.
    hideLine();
}

void TProgressLine::startBar(bool resetPosition)
{
    TExtProgressBar *bar = GlobalProgressBar;
    if (resetPosition)
        bar->SetPosition(0);
    bar->SetMax(100);
    // A popup shown with a running marquee now shows percentages.
    bar->SetMarquee(false);
    bar->SetAnimateMarquee(false);
    bar->SetVisible(true);
    processMessages();
}

void TProgressLine::startLine(QWidget *control, bool processMsgs)
{
    if (FOverlay && FOverlay->parentWidget() != control)
        delete FOverlay.data();
    FControl = control;
    if (FControl) {
        FControl->repaint();
        FBackColor = ReadBackColor();
    } else {
        FBackColor = QApplication::palette().color(QPalette::Button);
    }
    DrawLine(true);
    if (processMsgs)
        processMessages();
}

void TProgressLine::Step()
{
    if ((GlobalProgressBar || FControl) && FPosition < FCount)
        SetPosition(FPosition + 1);
}

void TProgressLine::SetPosition(int value)
{
    const int oldPercent = GetPercent();
    FPosition = value;
    const int newPercent = GetPercent();
    if (newPercent == oldPercent)
        return;
    if (GlobalProgressBar) {
        hideLine();
        GlobalProgressBar->SetPosition(newPercent);
    } else {
        if (newPercent < oldPercent)
            DrawLine(true);
        DrawLine(false);
    }
    processMessages();
}

void TProgressLine::Finish()
{
    if (GlobalProgressBar) {
        // The bar stays visible: hiding the popup is its owner's business.
        hideLine();
        GlobalProgressBar->SetPosition(0);
        GlobalProgressBar->SetMarquee(false);
        GlobalProgressBar->SetAnimateMarquee(false);
    } else {
        DrawLine(true);
        delete FOverlay.data();
        FControl = nullptr;
        FCount = 0;
    }
    processMessages();
}

void TProgressLine::DrawLine(bool erase)
{
    if (!FControl)
        return;
    FLineWidth = FControl->width();
    if (erase) {
        hideLine();
        return;
    }
    const int length = GetPercent() * FLineWidth / 100;
    if (length < 1)
        return;
    if (!FOverlay)
        FOverlay = new ProgressLineOverlay(FControl);
    FOverlay->setLine(FLineColor, std::min(length, FLineWidth));
    FOverlay->setGeometry(0, clientTop(FControl), FLineWidth, LineThickness);
    // Children added since the last step would otherwise cover the line.
    FOverlay->raise();
    FOverlay->show();
}

QColor TProgressLine::ReadBackColor() const
{
    const QImage pixel = FControl->grab(QRect(2, clientTop(FControl) + 1, 1, 1)).toImage();
    if (pixel.isNull())
        return QApplication::palette().color(QPalette::Button);
    return pixel.pixelColor(0, 0);
}

void TProgressLine::hideLine()
{
    if (FOverlay)
        FOverlay->hide();
}

void TProgressLine::processMessages()
{
    if (QCoreApplication::instance())
        ProcessPendingMessages();
}

TProgressLine &TheProgressLine()
{
    static TProgressLine instance;
    return instance;
}

void InstallProgressLine()
{
    SetProgressLine(&TheProgressLine());
}
