#pragma once

#include "PanelTypes.h"

#include <QLabel>
#include <QList>

// A label with tab stops ("40;-80;100;"), as the panel stack's labels
// write columns into one caption.
class TTabbedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TTabbedLabel(QWidget *parent = nullptr);

    QString TabStops() const { return FTabStopsText; }
    // Fields that are no integers or 0 are skipped; a value is kept only
    // when its magnitude exceeds that of the last kept one.
    void SetTabStops(const QString &value);
    const QList<int> &TabPositions() const { return FTabPositions; }

    bool AutoSize() const { return FAutoSize; }
    // Switching it on clears the tab stops.
    void SetAutoSize(bool value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);

    // Draws a caption as the label draws its own, into any rectangle.
    void DrawText(QPainter &painter, const QRect &rect, const QString &caption, bool ellipsis) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString FTabStopsText;
    QList<int> FTabPositions;
    bool FAutoSize = true;
    TTextLayout FLayout = TTextLayout::tlTop;
    TAlignment FAlignment = TAlignment::taLeftJustify;
    bool FTransparent = false;
    bool FWordWrap = false;
};
