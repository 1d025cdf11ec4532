/*
 * Moves and stretches controls as their container grows, each edge and size taking its own
 * percentage of the growth. The container's size at construction is the zero point, and Resize
 * measures the growth from there rather than from the previous call, so rounding does not build
 * up. Add and SetHeight take the current growth out of the bounds they are given to get a base,
 * and Apply puts the share back on top of it.
 */
#include "TDynObjects.h"

#include <QLayout>
#include <QScrollArea>

namespace {

// Shares lose their fraction toward zero in both directions: 50 percent of 5 is 2, and of -5 is
// -2.
int Share(int pct, int delta)
{
    // 32-bit product, the division truncating toward zero.
    return pct * delta / 100;
}

} // namespace

TDynObjects::TDynObjects(QWidget *container)
    : FWidth(container ? container->width() : 0)
    , FHeight(container ? container->height() : 0)
{ }

TDynObjects::~TDynObjects() = default;

int TDynObjects::Add(QWidget *control, int leftPct, int topPct, int widthPct, int heightPct)
{
    auto entry = std::make_unique<Entry>();
    entry->Control = control;
    const QRect g = control ? control->geometry() : QRect();
    // The share already due is subtracted, so a control added late does not jump. At x 300 with 50
    // percent and a growth of 40 the base is 280; a growth of 100 then puts it at 330.
    entry->BaseLeft = qint16(g.x() - Share(leftPct, FWidthDelta));
    entry->BaseTop = qint16(g.y() - Share(topPct, FHeightDelta));
    entry->BaseWidth = qint16(g.width() - Share(widthPct, FWidthDelta));
    entry->BaseHeight = qint16(g.height() - Share(heightPct, FHeightDelta));
    entry->LeftPct = qint16(leftPct);
    entry->TopPct = qint16(topPct);
    entry->WidthPct = qint16(widthPct);
    entry->HeightPct = qint16(heightPct);
    FEntries.push_back(std::move(entry));
    return int(FEntries.size()) - 1;
}

TDynObjects::Entry *TDynObjects::Find(const QWidget *control)
{
    for (auto &entry : FEntries) {
        if (entry->Control == control)
            return entry.get();
    }
    return nullptr;
}

void TDynObjects::Remove(QWidget *control)
{
    for (auto it = FEntries.begin(); it != FEntries.end(); ++it) {
        if ((*it)->Control == control) {
            FEntries.erase(it);
            return;
        }
    }
}

void TDynObjects::SetHeight(QWidget *control, int height)
{
    Entry *entry = Find(control);
    if (!entry)
        return;
    entry->BaseHeight = qint16(height - Share(entry->HeightPct, FHeightDelta));
    Apply(*entry);
}

void TDynObjects::Apply(const Entry &entry) const
{
    QWidget *control = entry.Control;
    if (!control)
        return;
    const QRect g = control->geometry();
    int left = entry.BaseLeft;
    int width = entry.BaseWidth;
    // At zero growth the base bounds are restored in full. Otherwise a side with 0 percent keeps
    // its present value, so a move made elsewhere survives until the growth returns to zero.
    if (FWidthDelta != 0) {
        left = entry.LeftPct != 0 ? Share(entry.LeftPct, FWidthDelta) + entry.BaseLeft : g.x();
        width = entry.WidthPct != 0 ? Share(entry.WidthPct, FWidthDelta) + entry.BaseWidth : g.width();
    }
    int top = entry.BaseTop;
    int height = entry.BaseHeight;
    if (FHeightDelta != 0) {
        top = entry.TopPct != 0 ? Share(entry.TopPct, FHeightDelta) + entry.BaseTop : g.y();
        height = entry.HeightPct != 0 ? Share(entry.HeightPct, FHeightDelta) + entry.BaseHeight : g.height();
    }
    control->setGeometry(left, top, width, height);
}

void TDynObjects::Resize(QWidget *container)
{
    if (!container)
        return;
    const int widthDelta = container->width() - FWidth;
    const int heightDelta = container->height() - FHeight;
    if (widthDelta == FWidthDelta && heightDelta == FHeightDelta)
        return;
    // A layout of the container would move the controls back: it is held
    // off while the entries are applied.
    QLayout *layout = container->layout();
    const bool layoutWasEnabled = layout && layout->isEnabled();
    if (layout)
        layout->setEnabled(false);
    // Both deltas must be stored before the loop, since Apply reads them.
    FWidthDelta = widthDelta;
    FHeightDelta = heightDelta;
    for (const auto &entry : FEntries)
        Apply(*entry);
    if (layout)
        layout->setEnabled(layoutWasEnabled);
}
