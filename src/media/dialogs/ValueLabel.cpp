/*
 * Draws a label whose text may be wider than its room, and IsCut is the one test both the painting
 * and the tooltip go by, so "…" and tooltip appear together.
 */
#include "ValueLabel.h"

#include "EventGuard.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

bool ValueLabel::IsCut() const
{
    // The margin counts on both sides: 100 pixels of contents with a margin of 2 leave 96.
    return fontMetrics().horizontalAdvance(text()) > contentsRect().width() - 2 * margin();
}

QString ValueLabel::ShownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width() - 2 * margin());
}

void ValueLabel::paintEvent(QPaintEvent *event)
{
    RunGuardedDeferred([&] {
        if (!IsCut()) {
            QLabel::paintEvent(event);
            return;
        }
        // Skips QLabel's drawing, which would put the whole text under the shortened one.
        QFrame::paintEvent(event);
        QPainter painter(this);
        const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        style()->drawItemText(
            &painter, area, int(alignment()), palette(), isEnabled(), ShownText(), foregroundRole());
    });
}

bool ValueLabel::event(QEvent *event)
{
    return RunGuarded(true, [&] {
        // A tooltip set by the window goes on to QLabel.
        if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
            auto *help = static_cast<QHelpEvent *>(event);
            if (IsCut())
                QToolTip::showText(help->globalPos(), text(), this);
            else
                QToolTip::hideText();
            return true;
        }
        return QLabel::event(event);
    });
}
