#pragma once

#include "ControlEvents.h"

#include <QSplitter>
#include <QSplitterHandle>

// A splitter whose double click gives the control it sizes its default size
// again, once the mouse button is released. Which control that is follows
// the side the splitter was placed against: the one before the handle
// (Before, as a left- or top-aligned splitter) or after it (After).
class TMySplitter : public QSplitter
{
    Q_OBJECT

public:
    enum class SizedSide { Before, After };

    explicit TMySplitter(Qt::Orientation orientation, QWidget *parent = nullptr);

    unsigned DefaultSize() const { return FDefaultSize; }
    void SetDefaultSize(unsigned value) { FDefaultSize = value; }
    SizedSide Side() const { return FSide; }
    void SetSide(SizedSide value) { FSide = value; }

    TNotifyEvent OnDblClick;

    // The control beside the handle that the splitter sizes: the nearest
    // visible and enabled one on its side; null when there is none.
    QWidget *SizedControl(int handleIndex) const;

protected:
    QSplitterHandle *createHandle() override;

private:
    friend class TMySplitterHandle;
    void HandleDoubleClicked();
    void HandleReleased(int handleIndex);

    unsigned FDefaultSize = 0;
    SizedSide FSide = SizedSide::Before;
    bool FRestorePending = false;
};

class TMySplitterHandle : public QSplitterHandle
{
    Q_OBJECT

public:
    TMySplitterHandle(Qt::Orientation orientation, TMySplitter *parent);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
