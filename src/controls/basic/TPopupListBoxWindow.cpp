/*
 * Sizes the popup to the rows of its list and keeps the list box spread over the window's contents
 * at every resize, the steps of the slide animation included.
 */
#include "TPopupListBoxWindow.h"
#include "EventGuard.h"

#include "TMyListBox.h"

TPopupListBoxWindow::TPopupListBoxWindow(QWidget *owner)
    : TPopupWindow(owner)
    , FListBox(new TMyListBox(this))
{
    FListBox->setFrameShape(QFrame::NoFrame);
    FListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FListBox->setMinimumSize(0, 0);
}

void TPopupListBoxWindow::resizeEvent(QResizeEvent *event)
{
    RunGuarded([&] {
        // No layout: it would hold the window at the list's minimum height.
        TPopupWindow::resizeEvent(event);
        FListBox->setGeometry(contentsRect());
    });
}

void TPopupListBoxWindow::ShowAt(QWidget *control, const QPoint &point)
{
    // With 3 items and a limit of 8 the list is 3 rows high; with 20 items it is 8 rows high and
    // the rest is reached by scrolling.
    const int rows = qMin(FRowCount, FListBox->count());
    PopupUnder(control, QRect(point, QSize(FWidth, rows * FListBox->ItemHeight())));
    if (FListBox->count() > 0)
        FListBox->scrollToTop();
}
