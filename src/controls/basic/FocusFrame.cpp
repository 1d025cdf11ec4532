#include "FocusFrame.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QWidget>

namespace {

// Lies above the control (a scroll area's viewport) while the control has
// the focus, passing every click through. Whatever repaints the control
// under it repaints it too, so it decides at each paint whether the frame
// is wanted: a list that gained a current row since has Qt's frame on that
// row instead.
class FocusFrameOverlay : public QWidget
{
public:
    explicit FocusFrameOverlay(QWidget *control)
        : QWidget(control)
        , FControl(control)
        , FArea(qobject_cast<QAbstractScrollArea *>(control))
        , FView(qobject_cast<QAbstractItemView *>(control))
    {
        setObjectName(QStringLiteral("qt_focus_frame"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
        control->installEventFilter(this);
        // The viewport shrinks when a scroll bar appears.
        if (FArea)
            FArea->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != FControl) {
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
    }

    void paintEvent(QPaintEvent *) override
    {
        if (FView && FView->currentIndex().isValid())
            return;
        QPainter painter(this);
        QPen pen(FControl->palette().color(FArea ? QPalette::Text : QPalette::ButtonText));
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }

private:
    void follow()
    {
        if (!FControl->hasFocus()) {
            hide();
            return;
        }
        // A button's face, inside its frame.
        setGeometry(FArea ? FArea->viewport()->geometry() : FControl->rect().adjusted(3, 3, -3, -3));
        raise();
        show();
        update();
    }

    QWidget *FControl;
    QAbstractScrollArea *FArea;
    QAbstractItemView *FView;
};

void install(QWidget *control)
{
    if (control
        && !control->findChild<QWidget *>(QStringLiteral("qt_focus_frame"), Qt::FindDirectChildrenOnly))
        new FocusFrameOverlay(control);
}

} // namespace

void ShowFocusFrame(QAbstractScrollArea *area)
{
    install(area);
}

void ShowFocusFrame(QPushButton *button)
{
    install(button);
}
