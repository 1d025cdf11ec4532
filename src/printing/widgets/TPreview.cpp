/*
 * Fits a page into the control, lets the owner draw on it in an off-screen image and reports mouse
 * and drop positions in the page's logical units. layoutSheet derives rectangles and scale from
 * the printer or the user size; geometry setters call it, and readers first go through
 * ensureLayout, which repeats it after a size change. Painting maps logical units to pixels
 * through the painter's window and viewport, and ScreenToUnitsX and ScreenToUnitsY reverse that
 * for events, so both must use the same layout fields.
 */
#include "TPreview.h"

#include "ColorText.h"
#include "Colors.h"
#include "EventGuard.h"
#include "TPrinter.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
int roundEven(double value)
{
    return int(std::nearbyint(value));
}

} // namespace

TPreview::TPreview(QWidget *parent)
    : QWidget(parent)
    , m_sheetColor(clWhite)
{
    // paintEvent copies a picture over the whole control, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(105, 105);
    m_printerPage = PrinterAvailable();
    layoutSheet();
}

TPreview::~TPreview() = default;

void TPreview::SetAcceptFiles(bool value)
{
    m_acceptFiles = value;
    setAcceptDrops(value);
}

void TPreview::SetCentered(bool value)
{
    m_centered = value;
    layoutSheet();
}

void TPreview::SetPrinterPage(bool value)
{
    // Without a printer the request is dropped, not remembered: one added later needs another
    // call.
    m_printerPage = value && !ZorPrinter().GetPrinters().isEmpty() && PrinterAvailable();
    layoutSheet();
}

void TPreview::SetSheetColor(TColor value)
{
    m_sheetColor = value;
    update();
}

void TPreview::SetShowPrintRect(bool value)
{
    m_showPrintRect = value;
    update();
}

void TPreview::SetTransparent(bool value)
{
    m_transparent = value;
    update();
}

void TPreview::SetUserBorderX(int value)
{
    m_userBorderX = value;
    // With the printer's page on, the value is only stored for a later layout.
    if (!m_printerPage)
        layoutSheet();
}

void TPreview::SetUserBorderY(int value)
{
    m_userBorderY = value;
    if (!m_printerPage)
        layoutSheet();
}

void TPreview::SetUserWidth(int value)
{
    m_userWidth = value <= 0 ? 1 : value;
    if (!m_printerPage)
        layoutSheet();
}

void TPreview::SetUserHeight(int value)
{
    m_userHeight = value <= 0 ? 1 : value;
    if (!m_printerPage)
        layoutSheet();
}

void TPreview::SetZoom(int value)
{
    m_zoom = value <= 50 ? 50 : value;
    layoutSheet();
}

void TPreview::layoutSheet()
{
    if (m_printerPage && PrinterAvailable()) {
        TPrinter &printer = ZorPrinter();
        printer.GetHandle();
        // 25.4 mm per inch turns dots into whole millimetres: 4960 dots at 600 dpi are 209.97, so
        // 210.
        const double dpiX = printer.PixelsPerInchX();
        const double dpiY = printer.PixelsPerInchY();
        m_paperWidth = roundEven(printer.PhysicalWidth() * 25.4 / dpiX);
        m_paperHeight = roundEven(printer.PhysicalHeight() * 25.4 / dpiY);
        m_printOffsetX = roundEven(25.4 / dpiX * printer.OffsetX());
        m_printOffsetY = roundEven(25.4 / dpiY * printer.OffsetY());
        m_printAreaWidth = roundEven(printer.PrintableWidth() * 25.4 / dpiX);
        m_printAreaHeight = roundEven(printer.PrintableHeight() * 25.4 / dpiY);
    } else {
        m_paperWidth = m_userWidth;
        m_paperHeight = m_userHeight;
        m_printOffsetX = m_userBorderX;
        m_printOffsetY = m_userBorderY;
        m_printAreaWidth = m_userWidth - 2 * m_userBorderX;
        m_printAreaHeight = m_userHeight - 2 * m_userBorderY;
    }
    // ensureLayout compares with this size, so it is recorded even when no sheet fits.
    m_laidOutFor = size();
    // A control of 8 pixels or less has no room for a sheet, whichever way.
    m_hasSheet = width() > 8 && height() > 8 && m_paperHeight > 0 && m_paperWidth > 0;
    if (m_hasSheet) {
        const double ratio = m_paperWidth / m_paperHeight;
        // A control wider in shape than the page is limited by its height: a 210 x 297 page in 105
        // x 105 pixels gives 1 >= 0.707, so height 97 and width about 68.6.
        if (double(width() - 8) / (height() - 8) >= ratio) {
            m_sheetHeight = height() - 8;
            m_sheetWidth = ratio * m_sheetHeight;
        } else {
            m_sheetWidth = width() - 8;
            m_sheetHeight = m_sheetWidth / ratio;
        }
        m_zoomFactor = m_zoom / 100.0;
        m_unitPixels = m_sheetHeight / m_paperHeight * m_zoomFactor;
        int x0 = 0;
        int y0 = 0;
        if (m_centered) {
            x0 = roundEven((width() - m_zoomFactor * m_sheetWidth) / 2);
            y0 = roundEven((height() - m_zoomFactor * m_sheetHeight) / 2);
        }
        // Only the visible part: a sheet zoomed beyond the control has its start limited to 0 and
        // its size to the control's.
        m_sheetRect = QRect(std::max(0, x0), std::max(0, y0),
            std::min(width(), roundEven(m_sheetWidth * m_zoomFactor)),
            std::min(height(), roundEven(m_sheetHeight * m_zoomFactor)));
        // Unlike m_unitPixels these leave out the zoom, so the ScreenToUnits methods divide by
        // m_zoomFactor as well.
        m_unitPixelsX = m_sheetWidth / m_paperWidth;
        m_unitPixelsY = m_sheetHeight / m_paperHeight;
        m_printRect = QRect(x0 + roundEven(m_printOffsetX * m_unitPixels),
            y0 + roundEven(m_printOffsetY * m_unitPixels), roundEven(m_printAreaWidth * m_unitPixels),
            roundEven(m_printAreaHeight * m_unitPixels));
    } else {
        m_sheetRect = QRect();
        m_printRect = QRect();
    }
    update();
}

void TPreview::ensureLayout() const
{
    if (m_laidOutFor != size())
        const_cast<TPreview *>(this)->layoutSheet();
}

QRect TPreview::SheetRect() const
{
    ensureLayout();
    return m_sheetRect;
}

QRect TPreview::PrintRect() const
{
    ensureLayout();
    return m_printRect;
}

bool TPreview::HasSheet() const
{
    ensureLayout();
    return m_hasSheet;
}

void TPreview::resizeEvent(QResizeEvent *event)
{
    RunGuarded([&] {
        QWidget::resizeEvent(event);
        layoutSheet();
    });
}

void TPreview::paintBitmap()
{
    ensureLayout();
    // At least 1 x 1 pixel, because a painter cannot open on a null image.
    if (m_bitmap.size() != size())
        m_bitmap = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    QPainter painter(&m_bitmap);
    const QColor background = palette().color(QPalette::Window);
    painter.fillRect(m_bitmap.rect(), background);
    if (!m_hasSheet)
        return;
    // The hatch goes over the whole sheet; unless m_transparent is set, the fill below covers the
    // printable part and leaves it on the margins.
    if (m_showPrintRect) {
        painter.fillRect(m_sheetRect, Qt::white);
        painter.fillRect(m_sheetRect, QBrush(Qt::red, Qt::BDiagPattern));
    }
    if (!m_transparent)
        painter.fillRect(m_showPrintRect ? m_printRect.intersected(m_sheetRect) : m_sheetRect,
            ColorToQColor(m_sheetColor));

    painter.setPen(QPen(Qt::black, 0, Qt::SolidLine));
    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    // Must come before setWindow, while coordinates are still pixels. The extra pixel keeps lines
    // on the right and bottom edges visible.
    painter.setClipRect(m_sheetRect.adjusted(0, 0, 1, 1));
    // A 210 x 297 page becomes a window of 21000 x 29700 units. The viewport takes the full zoomed
    // size, not m_sheetRect's, or a sheet cut off by the control would be squeezed.
    painter.setViewport(m_sheetRect.left(), m_sheetRect.top(), roundEven(m_zoom * m_sheetWidth / 100),
        roundEven(m_zoom * m_sheetHeight / 100));
    painter.setWindow(0, 0, roundEven(Scale * m_paperWidth), roundEven(Scale * m_paperHeight));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    if (OnPaint) {
        // The painter ends with this method, so m_canvas is cleared on an exception too; otherwise
        // Canvas() would dangle.
        m_canvas = &painter;
        try {
            OnPaint(this);
        } catch (...) {
            m_canvas = nullptr;
            throw;
        }
        m_canvas = nullptr;
    }
}

const QImage &TPreview::Render()
{
    paintBitmap();
    return m_bitmap;
}

void TPreview::paintEvent(QPaintEvent *)
{
    RunGuardedDeferred([&] {
        // Nothing pumps events here: the owner's drawing runs on the picture
        // and the picture is copied.
        paintBitmap();
        QPainter painter(this);
        painter.drawImage(0, 0, m_bitmap);
    });
}

int TPreview::ScreenToUnitsX(int x) const
{
    ensureLayout();
    if (!m_hasSheet)
        return 0;
    // A 100 wide page on a 97 pixel sheet has 0.97 pixels per page unit: 97 pixels from the edge
    // give 10000, at zoom 200 half that. Positions left of the sheet are negative.
    return roundEven((x - m_sheetRect.left()) * double(Scale) / m_unitPixelsX / m_zoomFactor);
}

int TPreview::ScreenToUnitsY(int y) const
{
    ensureLayout();
    if (!m_hasSheet)
        return 0;
    return roundEven((y - m_sheetRect.top()) * double(Scale) / m_unitPixelsY / m_zoomFactor);
}

QRect TPreview::GetPrintRectUnits() const
{
    ensureLayout();
    const int left = ScreenToUnitsX(m_printRect.left());
    const int top = ScreenToUnitsY(m_printRect.top());
    // QRect::right() would lie one pixel short of the edge, hence left() + width().
    const int right = ScreenToUnitsX(m_printRect.left() + m_printRect.width());
    const int bottom = ScreenToUnitsY(m_printRect.top() + m_printRect.height());
    return QRect(left, top, right - left, bottom - top);
}

QPoint TPreview::toUnits(QPoint pixel) const
{
    if (RawMousePos)
        return pixel;
    return QPoint(ScreenToUnitsX(pixel.x()), ScreenToUnitsY(pixel.y()));
}

void TPreview::mousePressEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        m_pressed = true;
        m_leftWhilePressed = false;
        const QPoint p = toUnits(event->position().toPoint());
        if (OnMouseDown)
            OnMouseDown(this, event->button(), event->modifiers(), p.x(), p.y());
    });
}

void TPreview::mouseMoveEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        const QPoint pixel = event->position().toPoint();
        // Raised once per press: Qt keeps sending moves from outside while a button is held, and
        // only the next press rearms it.
        if (m_pressed && !m_leftWhilePressed && !rect().contains(pixel)) {
            m_leftWhilePressed = true;
            if (OnMouseLeaving)
                OnMouseLeaving(this);
        }
        const QPoint p = toUnits(pixel);
        if (OnMouseMove)
            OnMouseMove(this, event->modifiers(), p.x(), p.y());
    });
}

void TPreview::mouseReleaseEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        const QPoint pixel = event->position().toPoint();
        const QPoint p = toUnits(pixel);
        if (OnMouseUp)
            OnMouseUp(this, event->button(), event->modifiers(), p.x(), p.y());
        // A click needs press and release inside the control; m_pressed is read here before it is
        // cleared.
        const bool click = m_pressed && rect().contains(pixel);
        m_pressed = false;
        if (click && OnClick)
            OnClick(this);
    });
}

void TPreview::mouseDoubleClickEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        // Qt sends this event instead of the second press; without the press handling the second
        // release would raise no click.
        mousePressEvent(event);
        if (OnDblClick)
            OnDblClick(this);
    });
}

void TPreview::dragEnterEvent(QDragEnterEvent *event)
{
    RunGuarded([&] {
        if (OnDropFiles && event->mimeData()->hasUrls())
            event->acceptProposedAction();
    });
}

void TPreview::dropEvent(QDropEvent *event)
{
    RunGuarded([&] {
        event->acceptProposedAction();
        if (!OnDropFiles)
            return;
        QStringList files;
        for (const QUrl &url : event->mimeData()->urls()) {
            if (url.isLocalFile())
                files << url.toLocalFile();
        }
        bool accept = true;
        // Asked even when no local file was found, so the list may be empty here.
        if (OnAcceptFiles)
            OnAcceptFiles(this, files, accept);
        if (!accept || files.isEmpty())
            return;
        OnDropFiles(this, files, toUnits(event->position().toPoint()));
    });
}
