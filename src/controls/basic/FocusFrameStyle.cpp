#include "FocusFrameStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionButton>

FocusFrameStyle::FocusFrameStyle(QStyle *base)
    : QProxyStyle(base)
{ }

void FocusFrameStyle::drawControl(
    ControlElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    // The bevel is what every push button draws, ours with pictures too;
    // the ring goes over it, inside the outline and clear of the caption.
    if (element != CE_PushButtonBevel || !(option->state & State_HasFocus)
        || !(option->state & State_Enabled))
        return;
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    if (!button || (button->features & QStyleOptionButton::Flat))
        return;
    const QRect ring = option->rect.adjusted(2, 2, -2, -2);
    if (ring.width() < 8 || ring.height() < 8)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    QPen pen(option->palette.color(QPalette::Active, QPalette::Highlight).darker(130), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // A pen of two pixels straddles its line: half a pixel in keeps it
    // wholly inside the ring's rectangle.
    painter->drawRect(QRectF(ring).adjusted(1, 1, -1, -1));
    painter->restore();
}

void FocusFrameStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    if (element != PE_FrameFocusRect || (option->state & State_KeyboardFocusChange)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    if (const auto *frame = qstyleoption_cast<const QStyleOptionFocusRect *>(option)) {
        QStyleOptionFocusRect shown = *frame;
        shown.state |= State_KeyboardFocusChange;
        QProxyStyle::drawPrimitive(element, &shown, painter, widget);
        return;
    }
    QStyleOption shown = *option;
    shown.state |= State_KeyboardFocusChange;
    QProxyStyle::drawPrimitive(element, &shown, painter, widget);
}

void InstallFocusFrameStyle()
{
    if (qobject_cast<FocusFrameStyle *>(QApplication::style()))
        return;
    QStyle *base = QStyleFactory::create(QApplication::style()->name());
    QApplication::setStyle(new FocusFrameStyle(base));
}
