#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

// Moves and stretches chosen controls of a resizable container by fixed
// shares of its growth, where anchors alone would not do (two panels side
// by side sharing the extra width 50 : 50). A form makes one for a
// container when it is created, registers controls with four percentages
// and calls Resize from its resize handling.
class TDynObjects
{
public:
    explicit TDynObjects(QWidget *container);
    ~TDynObjects();
    TDynObjects(const TDynObjects &) = delete;
    TDynObjects &operator=(const TDynObjects &) = delete;

    // Registers the control so that it keeps its bounds at the current
    // growth; returns the entry's index.
    int Add(QWidget *control, int leftPct, int topPct, int widthPct, int heightPct);
    void Remove(QWidget *control);
    // A new height for the control, kept as the base for later growth.
    void SetHeight(QWidget *control, int height);
    // Applies the container's growth since creation; nothing when it has
    // not changed since the last call.
    void Resize(QWidget *container);

    int WidthDelta() const { return FWidthDelta; }
    int HeightDelta() const { return FHeightDelta; }
    int Count() const { return int(FEntries.size()); }

private:
    struct Entry
    {
        QPointer<QWidget> Control;
        qint16 BaseLeft, BaseTop, BaseWidth, BaseHeight;
        qint16 LeftPct, TopPct, WidthPct, HeightPct;
    };
    void Apply(const Entry &entry) const;
    Entry *Find(const QWidget *control);

    int FWidth;
    int FHeight;
    int FWidthDelta = 0;
    int FHeightDelta = 0;
    std::vector<std::unique_ptr<Entry>> FEntries;
};
