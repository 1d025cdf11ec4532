#pragma once

#include "PanelTypes.h"

#include <QScrollBar>

// A scroll bar with a page size whose position stays within
// Max - PageSize + 1, so the last page fills the view.
class TScrollBar95 : public QScrollBar
{
    Q_OBJECT

public:
    explicit TScrollBar95(Qt::Orientation orientation, QWidget *parent = nullptr);

    int Max() const { return FMax; }
    void SetMax(int value);
    int PageSize() const { return FPageSize; }
    void SetPageSize(int value);
    int Position() const { return value(); }
    void SetPosition(int value);
    // Takes the keyboard focus only when set.
    bool Focus() const { return FFocus; }
    void SetFocus(bool value);

    TScrollEvent OnScroll;

private:
    // The position the bar may take, the handler heard.
    int Limit(int position, TScrollCode code);
    void ApplyRange();

    int FMax = 100;
    int FPageSize = 0;
    bool FFocus = false;
    bool FLimiting = false;
};
