#include "FocusFrame.h"
#include "EventGuard.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QPen>
#include <QWidget>

namespace {

// Lies above the viewport while the area has the focus, passing every
// click through. Whatever repaints the viewport under it repaints it too,
// so it decides at each paint whether the frame is wanted: a list that
// gained a current row since has Qt's frame on that row instead.
class FocusFrameOverlay : public QWidget
{
public:
    explicit FocusFrameOverlay(QAbstractScrollArea *area)
        : QWidget(area)
        , FArea(area)
        , FView(qobject_cast<QAbstractItemView *>(area))
    {
        setObjectName(QStringLiteral("qt_focus_frame"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
        area->installEventFilter(this);
        // The viewport shrinks when a scroll bar appears.
        area->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return RunGuarded(true, [&]() -> bool {
            if (watched != FArea) {
                if (event->type() == QEvent::Resize && isVisible())
                    follow();
                return false;
            }
            switch (event->type()) {
            case QEvent::FocusIn:
            case QEvent::FocusOut:
            case QEvent::Resize:
            case QEvent::LayoutRequest:
                follow();
                break;
            default:
                break;
            }
            return false;
        });
    }

    void paintEvent(QPaintEvent *) override
    {
        RunGuardedDeferred([&] {
            if (FView && FView->currentIndex().isValid())
                return;
            QPainter painter(this);
            QPen pen(FArea->palette().color(QPalette::Text));
            pen.setStyle(Qt::DotLine);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect().adjusted(1, 1, -2, -2));
        });
    }

private:
    void follow()
    {
        if (!FArea->hasFocus()) {
            hide();
            return;
        }
        setGeometry(FArea->viewport()->geometry());
        raise();
        show();
        update();
    }

    QAbstractScrollArea *FArea;
    QAbstractItemView *FView;
};

} // namespace

void ShowFocusFrame(QAbstractScrollArea *area)
{
    if (area && !area->findChild<QWidget *>(QStringLiteral("qt_focus_frame"), Qt::FindDirectChildrenOnly))
        new FocusFrameOverlay(area);
}
