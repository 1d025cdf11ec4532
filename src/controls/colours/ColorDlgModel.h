#pragma once

#include "Colors.h"

#include <QImage>
#include <QPoint>

// What the colour dialog knows without its widgets: the colour being made
// with its bytes and hue, saturation and value, the selected cell of the
// named-colour grid, the keys of the grid, and picking on the colour space
// and the slider of the hue-saturation-value editor.
class ColorDlgModel
{
public:
    // The colour space: x = hue; rows 0..127 saturation 2y at value 255,
    // rows 128..255 saturation 255 at value 255 - 2 (y - 128).
    static const QImage &ColorSpace();

    TColor Color() const { return m_color; }
    quint8 R() const { return m_r; }
    quint8 G() const { return m_g; }
    quint8 B() const { return m_b; }
    qint16 H() const { return m_h; }
    qint16 S() const { return m_s; }
    qint16 V() const { return m_v; }
    // -1 when no cell is selected.
    int Column() const { return m_column; }
    int Row() const { return m_row; }

    // The colour the dialog opens with: transparent counts as white, none as
    // black, a system colour as its plain colour. Returns whether it has a
    // cell in the grid (which is then selected).
    bool Show(TColor color);
    void MakeCurrent(TColor color);
    // The first cell (by columns, then rows) with the colour; false and no
    // selection when there is none.
    bool FindCell(TColor color);
    void SelectCell(int column, int row);
    // A key of the grid page (Qt key code and its text); true when used.
    bool GridKey(int key, const QString &text);

    // Picking on the colour space (0..255 each way) and on the slider (in
    // slider coordinates: its lines start 2 pixels down).
    void PickSpace(int x, int y);
    void PickSlider(int y);
    void SetHue(int h);
    void SetSaturation(int s);
    void SetValue(int v);
    void SetRed(int r);
    void SetGreen(int g);
    void SetBlue(int b);

    QPoint CrossHair() const;
    int SliderIndicatorY() const;
    // The slider's colour for line i (0..255) at the current hue.
    TColor SliderColor(int i) const;

private:
    void fromBytes();
    void fromHSV();

    TColor m_color = clBlack;
    quint8 m_r = 0, m_g = 0, m_b = 0;
    qint16 m_h = 0, m_s = 0, m_v = 0;
    int m_column = -1;
    int m_row = -1;
};
