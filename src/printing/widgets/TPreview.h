#pragma once

#include "EventGuard.h"
#include "TColor.h"

#include <QImage>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QPainter;

// A sheet of paper, scaled to fit the control and optionally zoomed, on
// which the owner draws in logical units through OnPaint: one unit is 1/100
// of the page unit (0.01 mm for pages in millimetres), so the code that
// prints a page draws its preview too. The sheet is the current printer's
// page or a page of the owner's size with an optional printable rectangle.
class TPreview : public QWidget
{
    Q_OBJECT

public:
    explicit TPreview(QWidget *parent = nullptr);
    ~TPreview() override;

    bool AcceptFiles() const { return m_acceptFiles; }
    void SetAcceptFiles(bool value);
    bool Centered() const { return m_centered; }
    void SetCentered(bool value);
    bool PrinterPage() const { return m_printerPage; }
    // True only takes effect while a printer is available.
    void SetPrinterPage(bool value);
    bool RawMousePos = false;
    TColor SheetColor() const { return m_sheetColor; }
    void SetSheetColor(TColor value);
    bool ShowPrintRect() const { return m_showPrintRect; }
    void SetShowPrintRect(bool value);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool value);
    int UserBorderX() const { return m_userBorderX; }
    void SetUserBorderX(int value);
    int UserBorderY() const { return m_userBorderY; }
    void SetUserBorderY(int value);
    int UserWidth() const { return m_userWidth; }
    // Values of 0 or less become 1.
    void SetUserWidth(int value);
    int UserHeight() const { return m_userHeight; }
    void SetUserHeight(int value);
    int Zoom() const { return m_zoom; }
    // Percent; 50 or less becomes 50.
    void SetZoom(int value);

    // Draws on Canvas() in logical units while the control paints.
    std::function<void(TPreview *sender)> OnPaint;
    std::function<void(TPreview *sender, const QStringList &files, bool &accept)> OnAcceptFiles;
    std::function<void(TPreview *sender, const QStringList &files, QPoint point)> OnDropFiles;
    std::function<void(TPreview *sender)> OnMouseLeaving;
    // Mouse positions in logical units (control pixels with RawMousePos).
    std::function<void(
        TPreview *sender, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y)>
        OnMouseDown;
    std::function<void(TPreview *sender, Qt::KeyboardModifiers modifiers, int x, int y)> OnMouseMove;
    std::function<void(
        TPreview *sender, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y)>
        OnMouseUp;
    std::function<void(TPreview *sender)> OnClick;
    std::function<void(TPreview *sender)> OnDblClick;

    // The painter of the off-screen picture during OnPaint; null otherwise.
    QPainter *Canvas() const { return m_canvas; }
    // The picture as last painted.
    const QImage &Bitmap() const { return m_bitmap; }
    QRect SheetRect() const;
    QRect PrintRect() const;
    // Whether a sheet is laid out (a control of 8 pixels or less has none).
    bool HasSheet() const;
    QRect GetPrintRectUnits() const;
    int ScreenToUnitsX(int x) const;
    int ScreenToUnitsY(int y) const;
    // Paints the picture now (as the paint event does) and returns it.
    const QImage &Render();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void layoutSheet();
    // A hidden control gets its resize event only when shown; whatever asks
    // for the sheet before then gets it for the size it has now.
    void ensureLayout() const;
    void paintBitmap();
    QPoint toUnits(QPoint pixel) const;

    bool m_acceptFiles = false;
    bool m_centered = true;
    bool m_printerPage = true;
    TColor m_sheetColor;
    bool m_showPrintRect = false;
    bool m_transparent = false;
    int m_userBorderX = 0;
    int m_userBorderY = 0;
    int m_userWidth = 100;
    int m_userHeight = 100;
    int m_zoom = 100;

    double m_paperWidth = 0;
    double m_paperHeight = 0;
    double m_printOffsetX = 0;
    double m_printOffsetY = 0;
    double m_printAreaWidth = 0;
    double m_printAreaHeight = 0;
    static constexpr int Scale = 100;
    double m_sheetWidth = 0;
    double m_sheetHeight = 0;
    double m_zoomFactor = 1;
    double m_unitPixels = 0;
    double m_unitPixelsX = 0;
    double m_unitPixelsY = 0;
    QRect m_sheetRect;
    QRect m_printRect;
    bool m_hasSheet = false;
    QSize m_laidOutFor;
    QImage m_bitmap;
    QPainter *m_canvas = nullptr;
    bool m_pressed = false;
    bool m_leftWhilePressed = false;
};
