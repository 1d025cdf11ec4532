/*
 * Gives a pane its default size back after a double click on the handle beside it. The handle
 * passes the double click to the splitter, which runs OnDblClick and arms FRestorePending; the
 * next release on a handle then does the resizing. The handle casts its splitter to TMySplitter,
 * which holds because createHandle makes the handles.
 */
#include "TMySplitter.h"
#include "EventGuard.h"

#include <QMouseEvent>

TMySplitter::TMySplitter(Qt::Orientation orientation, QWidget *parent)
    : QSplitter(orientation, parent)
{
    setChildrenCollapsible(false);
}

QSplitterHandle *TMySplitter::createHandle()
{
    return new TMySplitterHandle(orientation(), this);
}

void TMySplitter::HandleDoubleClicked()
{
    if (OnDblClick)
        OnDblClick(this);
    // With a default size of 0 there is nothing to restore, but the callback above still runs.
    if (FDefaultSize != 0)
        FRestorePending = true;
}

QWidget *TMySplitter::SizedControl(int handleIndex) const
{
    // Handle i sits between widgets i - 1 and i.
    if (FSide == SizedSide::Before) {
        for (int i = handleIndex - 1; i >= 0; --i) {
            QWidget *w = widget(i);
            if (!w->isHidden() && w->isEnabled())
                return w;
        }
    } else {
        for (int i = handleIndex; i < count(); ++i) {
            QWidget *w = widget(i);
            if (!w->isHidden() && w->isEnabled())
                return w;
        }
    }
    return nullptr;
}

void TMySplitter::HandleReleased(int handleIndex)
{
    if (!FRestorePending)
        return;
    // Cleared before the search, so a release that finds no pane does not leave the restore armed
    // for a later one.
    FRestorePending = false;
    QWidget *sized = SizedControl(handleIndex);
    if (!sized)
        return;
    const int index = indexOf(sized);
    QList<int> sizes = this->sizes();
    const int wanted = int(FDefaultSize);
    // The neighbour on the other side of the handle gives or takes the
    // difference, so the splitter keeps its total size.
    const int neighbour = FSide == SizedSide::Before ? handleIndex : handleIndex - 1;
    if (neighbour >= 0 && neighbour < sizes.size() && neighbour != index) {
        // With sizes 200 and 300 and a default of 120 for the first, the second becomes 300 + 200
        // - 120 = 380.
        sizes[neighbour] += sizes[index] - wanted;
        if (sizes[neighbour] < 0)
            sizes[neighbour] = 0;
    }
    sizes[index] = wanted;
    setSizes(sizes);
}

TMySplitterHandle::TMySplitterHandle(Qt::Orientation orientation, TMySplitter *parent)
    : QSplitterHandle(orientation, parent)
{ }

void TMySplitterHandle::mouseDoubleClickEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        static_cast<TMySplitter *>(splitter())->HandleDoubleClicked();
        event->accept();
    });
}

void TMySplitterHandle::mouseReleaseEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        auto *owner = static_cast<TMySplitter *>(splitter());
        if (owner->FRestorePending) {
            // QSplitter::indexOf also takes a handle and gives the index of the widget after it.
            owner->HandleReleased(owner->indexOf(this));
            event->accept();
            return;
        }
        QSplitterHandle::mouseReleaseEvent(event);
    });
}
