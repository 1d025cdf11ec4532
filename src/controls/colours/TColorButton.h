#pragma once

#include "TColor.h"

#include <QToolButton>

// A speed button whose face is a colour (or, when Transparent, a pattern
// that stands for no colour); the layout editor's palette is made of them.
// No caption and no picture are drawn.
class TColorButton : public QToolButton
{
    Q_OBJECT

public:
    explicit TColorButton(QWidget *parent = nullptr);

    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool value);

    // Drawn down: pressed, or down in its group, and enabled.
    bool DrawnDown() const;

    // The pattern behind a transparent face.
    static const QPixmap &TransparentPattern();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TColor m_color = 0;
    bool m_transparent = false;
};
