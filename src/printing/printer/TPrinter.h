#pragma once

#include "EPrinter.h"

#include <QFont>
#include <QList>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QPrinter;
class TPrinter;

// One entry of the printer list. A system printer has its name as device
// and neither driver nor port; the program's own PDF output is the device
// "PDF" with the file name as its port, listed as "PDF an <file>". The flag
// tells the file output apart, never the name: a print system may well have
// a queue called "PDF" (Debian's cups-pdf names its queue so).
struct TPrinterDevice
{
    QString Driver;
    QString Device;
    QString Port;
    bool PdfFile = false;

    // Equal device names, and equal ports when this entry has one, of the
    // same kind (file output or system printer); the driver is not compared.
    bool IsEqual(const QString &device, const QString &port, bool pdfFile = false) const;
};

// The device name of PDF output in the printer list.
inline const QString PdfDeviceName = QStringLiteral("PDF");

enum TPrinterOrientation { poPortrait = 0, poLandscape = 1 };
enum TPrinterState { psNoHandle, psHandleIC, psHandleDC };
enum TPrinterCapability { pcCopies = 1, pcOrientation = 2, pcCollation = 4 };

// The drawing surface of the printer object. Every use of its painter
// counts as drawing on the current page: a deferred page break is carried
// out first, and the page is no longer empty. Outside a document there is
// no painter and the use raises "Der Drucker druckt aktuell nicht".
class TPrinterCanvas
{
public:
    explicit TPrinterCanvas(TPrinter &printer);

    // The painter of the running document, after the page-break bookkeeping.
    QPainter &Painter();
    // The font the next drawing uses; it survives documents.
    const QFont &Font() const { return m_font; }
    void SetFont(const QFont &font);
    // The font's height in logical units as a VCL font holds it: negative,
    // the em size (character height without leading).
    int FontHeight() const { return -m_font.pixelSize(); }
    // The font's size in points, as last set with a point size.
    int FontSize() const { return m_fontSize; }

    // Brings the painter's font up to date.
    void UpdateFont();

private:
    friend class TPrinter;
    void Changing();

    TPrinter &m_printer;
    QPainter m_painter;
    QFont m_font;
    int m_fontSize = 8;
    bool m_fontDirty = true;
};

// The program's printer object: one QPrinter, a printer list, measuring
// units by a painter transform whose logical origin is the paper's corner,
// page margins and a print area in the current unit, a deferred page break
// and font sizing for the metric units. Made on first use by ZorPrinter and
// kept to the end of the program.
class TPrinter
{
public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter &) = delete;
    TPrinter &operator=(const TPrinter &) = delete;

    TPrinterCanvas &GetCanvas();
    // The device the canvas draws on, for its capabilities.
    QPrinter &GetHandle();

    // The list texts of the printers; built on first request.
    const QStringList &GetPrinters();
    const TPrinterDevice &Device(int index);
    // Selects the default printer first when none is selected; -1 when there
    // is none.
    int GetPrinterIndex();
    // -1 selects the default printer.
    void SetPrinterIndex(int index);
    // A system printer by its names; one the list does not hold yet (a queue
    // added since the list was read) is appended.
    void SetPrinter(const QString &device, const QString &driver, const QString &port);
    // PDF output into the file, at the resolution given.
    void SetPdfOutput(const QString &fileName, int resolution = 600);
    // Whether the current printer is the program's own PDF file output.
    bool IsPdfOutput();
    // The list text of the current printer; empty when none is selected.
    QString PrinterName();
    // Whether the current printer can be driven (on Windows: has a device
    // mode).
    bool HasDeviceMode() const { return m_hasDeviceMode; }
    int Capabilities() const { return m_capabilities; }
    TPrinterState State() const { return m_state; }

    TPrinterOrientation GetOrientation();
    void SetOrientation(TPrinterOrientation orientation);

    quint8 Units() const { return m_units; }
    int UnitsPerInch() const { return m_unitsPerInch; }
    void SetUnits(quint8 units);
    void SetMargins(int left, int top, int right, int bottom);
    void SetMarginsMM(double left, double top, double right, double bottom);
    void SetMarginLeft(int value);
    void SetMarginTop(int value);
    void SetMarginRight(int value);
    void SetMarginBottom(int value);
    int MarginLeft() const { return m_marginLeft; }
    int MarginTop() const { return m_marginTop; }
    int MarginRight() const { return m_marginRight; }
    int MarginBottom() const { return m_marginBottom; }

    int GetPageWidth() const { return PixelsToUnitsX(m_physicalWidth); }
    int GetPageHeight() const { return PixelsToUnitsY(m_physicalHeight); }
    int GetMinMarginLeft() const { return PixelsToUnitsX(m_offsetX); }
    int GetMinMarginRight() const { return PixelsToUnitsX(m_physicalWidth - m_printableWidth - m_offsetX); }
    int GetMinMarginTop() const { return PixelsToUnitsY(m_offsetY); }
    int GetMinMarginBottom() const
    {
        return PixelsToUnitsY(m_physicalHeight - m_printableHeight - m_offsetY);
    }
    int GetPrintLeft() const { return m_printLeft; }
    int GetPrintTop() const { return m_printTop; }
    int GetPrintRight() const { return m_printRight; }
    int GetPrintBottom() const { return m_printBottom; }
    int GetPrintWidth() const { return m_printRight - m_printLeft; }
    int GetPrintCenter() const { return (m_printLeft + m_printRight) / 2; }

    int PixelsPerInchX() const { return m_pixelsPerInchX; }
    int PixelsPerInchY() const { return m_pixelsPerInchY; }
    // Device pixels of the page, its printable part and that part's offset.
    int PhysicalWidth() const { return m_physicalWidth; }
    int PhysicalHeight() const { return m_physicalHeight; }
    int PrintableWidth() const { return m_printableWidth; }
    int PrintableHeight() const { return m_printableHeight; }
    int OffsetX() const { return m_offsetX; }
    int OffsetY() const { return m_offsetY; }
    int UnprintableLeft() const { return m_unprintableLeft; }
    int UnprintableTop() const { return m_unprintableTop; }
    int OrientationTurn() const { return m_orientationTurn; }

    int PixelsToUnitsX(int v) const;
    int PixelsToUnitsY(int v) const;
    double UnitsToPixelsX(int v) const;
    double UnitsToPixelsY(int v) const;
    int MMToPixelsX(double mm) const;
    int MMToPixelsY(double mm) const;

    // The document name of the next print job.
    QString Title;
    bool Printing() const { return m_printing; }
    // Set by Abort; list prints test it between rows, labels and pages.
    bool Aborted() const { return m_aborted; }
    int PageNumber() const { return m_pageNumber; }
    bool PageEmpty() const { return m_pageEmpty; }
    bool PagePending() const { return m_pagePending; }

    void BeginDoc();
    // Immediate false only marks the break; the sheet changes with the next
    // drawing, so a break followed by no output leaves no blank sheet.
    void NewPage(bool immediate = false);
    // A document on which nothing was drawn is dropped: no sheet, no file,
    // and no job reaches the print system.
    void EndDoc();
    // The last document ended with nothing drawn on it and was dropped, as
    // when every page of a list lay outside the chosen pages; false again
    // from the next BeginDoc.
    bool NothingPrinted() const { return m_nothingPrinted; }
    // Cancels the job; PDF output leaves no file. Aborted() stays true
    // until the next BeginDoc, so a loop that checks it ends there.
    void Abort();

    // Who follows the job: a window that prints sets it for the run. The
    // stepper counts one row, medium or label, lets the window's messages
    // run and answers false once the user has cancelled. Step is what the
    // print loops call after each; a cancelled run is aborted there, so the
    // loop ends before the next one.
    void SetStepper(std::function<bool()> stepper) { m_stepper = std::move(stepper); }
    void Step();

    void SetFontSize(int points);
    void RefreshFont();
    void CheckPrinting(bool expected) const;

    // Text output in the current unit (tab stops are TabStops).
    void SetTabs(const std::vector<int> &widths);
    // Align 0 left (returns x + width), 1 centred (x 0: the print area's
    // centre), 2 right; 1 and 2 return x; other values draw nothing.
    int TextOutAligned(int x, int y, const QString &text, int align);
    int TextOutTabs(int x, int y, const QStringList &texts);
    int TextOutColumns(int x, int y, bool ellipsis, const QStringList &texts);
    void HorzLine(int x1, int x2, int y, int width);

    // Re-reads the resolution and the page from the device.
    void ReadCapabilities();
    void ReadPageMetrics();

private:
    friend class TPrinterCanvas;
    void buildPrinterList();
    void selectDefaultPrinter();
    void selectDevice(const TPrinterDevice &wanted);
    void applyDevice();
    void setupMapping();
    void setState(TPrinterState state);
    void removePdfOutput();
    void removeSpoolFile();
    // The PDF file output is written beside its file and takes its place
    // only once whole; a failure names the file and its cause.
    void beginPdfFile(const QString &target);
    void endPdfFile(bool keep);
    // The regular files this process holds open.
    static QStringList openFiles();

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<TPrinterCanvas> m_canvas;
    QList<TPrinterDevice> m_devices;
    QStringList m_printerTexts;
    bool m_listBuilt = false;
    int m_printerIndex = -1;
    bool m_hasDeviceMode = false;
    int m_capabilities = 0;
    TPrinterState m_state = psNoHandle;
    int m_pdfResolution = 600;

    int m_pageNumber = 0;
    bool m_printing = false;
    bool m_aborted = false;
    bool m_pageEmpty = true;
    bool m_pagePending = false;
    bool m_anythingDrawn = false;
    std::function<bool()> m_stepper;
    bool m_spooled = false; // the job goes to the print system's spool
    QString m_spoolFile; // the print system's job while it is spooled
    QString m_pdfTarget; // the PDF file a running job goes to, when it does
    bool m_nothingPrinted = false;

    int m_printLeft = 0;
    int m_printTop = 0;
    int m_printRight = 0;
    int m_printBottom = 0;
    quint8 m_units = 0;
    int m_marginLeft = 0;
    int m_marginTop = 0;
    int m_marginRight = 0;
    int m_marginBottom = 0;
    int m_pixelsPerInchX = 300;
    int m_pixelsPerInchY = 300;
    double m_pixelsPerMMX = 300 / 25.4;
    double m_pixelsPerMMY = 300 / 25.4;
    int m_physicalWidth = 0;
    int m_physicalHeight = 0;
    int m_printableWidth = 0;
    int m_printableHeight = 0;
    int m_offsetX = 0;
    int m_offsetY = 0;
    int m_unitsPerInch = 1;
    int m_unprintableLeft = 0;
    int m_unprintableTop = 0;
    // Qt turns landscape pages by 90 degrees on every device.
    int m_orientationTurn = 90;
};

// The single printer object, made on first use; it never fails.
TPrinter &ZorPrinter();
// Whether the object exists yet (the exception handler names its printer
// only then).
bool ZorPrinterExists();
// Frees the object; the next ZorPrinter makes a new one (program end, tests).
void FreeZorPrinter();

// Told whenever the printer object's page turns between portrait and
// landscape, by a print that sets its own orientation as much as by a
// set-up dialog, so that a window showing the orientation follows it. One
// listener; an empty function removes it.
void SetOrientationListener(std::function<void()> listener);

// A printer is selected and the print system can drive it.
bool PrinterAvailable();
// Selects the first usable printer whose name does not contain "fax";
// false when none qualifies (the last one tried stays selected).
bool SelectNonFaxPrinter();

// Column widths of TextOutTabs and TextOutColumns, in the printer's unit;
// a negative width is a right-aligned column.
extern std::vector<int> TabStops;
