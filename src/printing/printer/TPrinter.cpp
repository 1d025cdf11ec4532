#include "TPrinter.h"

#include "FileErrors.h"
#include "FontSubstitution.h"
#include "PrinterDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryFile>

#include <cerrno>
#include <cmath>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::vector<int> TabStops;

namespace {

const QString NotPrinting = QStringLiteral("Der Drucker druckt aktuell nicht");
const QString PrintingRuns = QStringLiteral("Druckvorgang läuft");
const QString NotAvailable = QStringLiteral("Operation auf ausgewähltem Drucker nicht verfügbar");
const QString IndexOutOfRange = QStringLiteral("Druckerindex außerhalb des zulässigen Bereichs");
const QString NoDefaultPrinter = QStringLiteral("Zur Zeit ist kein Standard-Drucker gewählt");
const QString InvalidPrinter = QStringLiteral("Ausgewählter Drucker ist ungültig");

[[noreturn]] void raisePdfFileError(const QString &file, const QString &cause)
{
    throw EFileError(
        QStringLiteral("Die PDF-Datei \"%1\" kann nicht geschrieben werden: %2.").arg(file, cause));
}

// Qt's PDF writer neither checks its writes nor says that one failed: a
// file that does not end with the trailer it writes last is incomplete.
bool pdfComplete(const QString &file)
{
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly) || pdf.size() < 8)
        return false;
    pdf.seek(pdf.size() - 8);
    return pdf.read(8).trimmed().endsWith("%%EOF");
}

// Why the writes into the file failed, found by writing more of it: a
// full disk (or a file-size limit) refuses again, with its error number.
int writeFailure(const QString &file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_APPEND);
    if (fd < 0)
        return errno;
    const std::vector<char> block(size_t(1) << 16);
    const ssize_t written = ::write(fd, block.data(), block.size());
    const int error = written < 0 ? errno : written < ssize_t(block.size()) ? ENOSPC : EIO;
    ::close(fd);
    return error;
}

// Nearest integer, halves to even, as the runtime's Round.
int roundEven(double value)
{
    return int(std::nearbyint(value));
}

int unitsPerInchOf(quint8 units)
{
    switch (units) {
    case 1:
        return 1000;
    case 2:
        return 254;
    case 3:
        return 2540;
    default:
        return 1;
    }
}

std::function<void()> &orientationListener()
{
    static std::function<void()> listener;
    return listener;
}

std::unique_ptr<TPrinter> &theInstance()
{
    static std::unique_ptr<TPrinter> instance;
    return instance;
}

} // namespace

void RaisePrinterError(const QString &text)
{
    throw EPrinter(text);
}

bool TPrinterDevice::IsEqual(const QString &device, const QString &port, bool pdfFile) const
{
    return PdfFile == pdfFile && Device == device && (Port.isEmpty() || Port == port);
}

// ---------------------------------------------------------------------------

TPrinterCanvas::TPrinterCanvas(TPrinter &printer)
    : m_printer(printer)
    , m_font(ProgramFont(QStringLiteral("MS Sans Serif"), 8))
{
    m_font.setHintingPreference(QFont::PreferNoHinting);
}

void TPrinterCanvas::SetFont(const QFont &font)
{
    m_font = font;
    m_font.setFamily(SubstituteFontFamily(font.family()));
    // Unhinted outlines scale linearly, so the preview measures what the
    // printer prints.
    m_font.setHintingPreference(QFont::PreferNoHinting);
    if (font.pointSize() > 0)
        m_fontSize = font.pointSize();
    m_fontDirty = true;
}

void TPrinterCanvas::UpdateFont()
{
    if (m_painter.isActive() && (m_fontDirty || m_painter.font() != m_font)) {
        m_painter.setFont(m_font);
        m_fontDirty = false;
    }
}

void TPrinterCanvas::Changing()
{
    m_printer.CheckPrinting(true);
    if (m_printer.m_pagePending)
        m_printer.NewPage(true);
    m_printer.m_pageEmpty = false;
    m_printer.m_anythingDrawn = true;
    UpdateFont();
}

QPainter &TPrinterCanvas::Painter()
{
    Changing();
    return m_painter;
}

// ---------------------------------------------------------------------------

TPrinter::TPrinter()
    : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    m_printer->setFullPage(true);
    ReadCapabilities();
}

TPrinter::~TPrinter()
{
    if (m_printing) {
        try {
            EndDoc();
        } catch (...) { }
    }
}

TPrinterCanvas &TPrinter::GetCanvas()
{
    if (!m_canvas)
        m_canvas = std::make_unique<TPrinterCanvas>(*this);
    return *m_canvas;
}

QPrinter &TPrinter::GetHandle()
{
    if (m_state == psNoHandle)
        setState(psHandleIC);
    return *m_printer;
}

void TPrinter::setState(TPrinterState state)
{
    if (state == m_state)
        return;
    if (state == psNoHandle)
        CheckPrinting(false);
    m_state = state;
}

void TPrinter::buildPrinterList()
{
    m_devices.clear();
    m_printerTexts.clear();
    try {
        for (const QString &name : CurrentPrinterDirectory().PrinterNames()) {
            m_devices.append({ QString(), name, QString() });
            m_printerTexts.append(name);
        }
    } catch (...) {
        m_devices.clear();
        m_printerTexts.clear();
        throw;
    }
    m_listBuilt = true;
}

const QStringList &TPrinter::GetPrinters()
{
    if (!m_listBuilt)
        buildPrinterList();
    return m_printerTexts;
}

const TPrinterDevice &TPrinter::Device(int index)
{
    GetPrinters();
    if (index < 0 || index >= m_devices.size())
        RaisePrinterError(IndexOutOfRange);
    return m_devices.at(index);
}

void TPrinter::selectDefaultPrinter()
{
    const QString name = CurrentPrinterDirectory().DefaultPrinterName();
    if (name.isEmpty())
        RaisePrinterError(NoDefaultPrinter);
    GetPrinters();
    for (const TPrinterDevice &device : std::as_const(m_devices)) {
        if (!device.PdfFile && device.Device == name && device.Port.isEmpty()) {
            SetPrinter(device.Device, device.Driver, device.Port);
            return;
        }
    }
    RaisePrinterError(NoDefaultPrinter);
}

int TPrinter::GetPrinterIndex()
{
    if (m_printerIndex < 0) {
        // Without a default printer the object simply has none selected:
        // previews use their own page and BeginDoc says why it cannot print.
        try {
            selectDefaultPrinter();
        } catch (const EPrinter &) { }
    }
    return m_printerIndex;
}

void TPrinter::SetPrinterIndex(int index)
{
    CheckPrinting(false);
    if (index == -1) {
        GetPrinterIndex();
        return;
    }
    GetPrinters();
    if (index < 0 || index >= m_devices.size())
        RaisePrinterError(IndexOutOfRange);
    selectDevice(m_devices.at(index));
}

void TPrinter::SetPrinter(const QString &device, const QString &driver, const QString &port)
{
    selectDevice({ driver, device, port, false });
}

void TPrinter::SetPdfOutput(const QString &fileName, int resolution)
{
    m_pdfResolution = resolution > 0 ? resolution : 600;
    selectDevice({ QString(), PdfDeviceName, fileName, true });
}

bool TPrinter::IsPdfOutput()
{
    const int index = GetPrinterIndex();
    return index >= 0 && index < m_devices.size() && m_devices.at(index).PdfFile;
}

void TPrinter::selectDevice(const TPrinterDevice &wanted)
{
    CheckPrinting(false);
    GetPrinters();
    int index = -1;
    for (int i = 0; i < m_devices.size(); ++i) {
        if (m_devices.at(i).IsEqual(wanted.Device, wanted.Port, wanted.PdfFile)) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        m_devices.append(wanted);
        // A queue is listed by its name, as the print system lists it; only
        // a device with a port names the port.
        m_printerTexts.append(wanted.Port.isEmpty() && !wanted.PdfFile
                ? wanted.Device
                : QStringLiteral("%1 an %2").arg(wanted.Device, wanted.Port));
        index = int(m_devices.size()) - 1;
    }
    m_printerIndex = index;
    m_state = psNoHandle;
    applyDevice();
    ReadCapabilities();
}

void TPrinter::applyDevice()
{
    const TPrinterDevice &device = m_devices.at(m_printerIndex);
    // Only what changed is set: switching a QPrinter's engine or printer
    // resets the page set-up a print dialog has just made.
    if (device.PdfFile) {
        if (m_printer->outputFormat() != QPrinter::PdfFormat)
            m_printer->setOutputFormat(QPrinter::PdfFormat);
        if (m_printer->outputFileName() != device.Port)
            m_printer->setOutputFileName(device.Port);
        if (m_printer->resolution() != m_pdfResolution)
            m_printer->setResolution(m_pdfResolution);
        m_hasDeviceMode = !device.Port.isEmpty();
    } else {
        if (!m_printer->outputFileName().isEmpty())
            m_printer->setOutputFileName(QString());
        if (m_printer->outputFormat() != QPrinter::NativeFormat)
            m_printer->setOutputFormat(QPrinter::NativeFormat);
        if (m_printer->printerName() != device.Device)
            m_printer->setPrinterName(device.Device);
        // The stand-in printers of the tests take their jobs into a file;
        // the print system's queues take them themselves.
        const QString jobFile = CurrentPrinterDirectory().JobFile(device.Device);
        if (!jobFile.isEmpty() && m_printer->outputFileName() != jobFile)
            m_printer->setOutputFileName(jobFile);
        m_hasDeviceMode = CurrentPrinterDirectory().IsUsable(device.Device);
    }
    m_printer->setFullPage(true);
    m_capabilities = m_hasDeviceMode ? (pcCopies | pcOrientation | pcCollation) : 0;
}

QString TPrinter::PrinterName()
{
    const int index = GetPrinterIndex();
    return index >= 0 && index < m_printerTexts.size() ? m_printerTexts.at(index) : QString();
}

TPrinterOrientation TPrinter::GetOrientation()
{
    if (!m_hasDeviceMode)
        RaisePrinterError(NotAvailable);
    return m_printer->pageLayout().orientation() == QPageLayout::Portrait ? poPortrait : poLandscape;
}

void TPrinter::SetOrientation(TPrinterOrientation orientation)
{
    CheckPrinting(false);
    if (!m_hasDeviceMode)
        RaisePrinterError(NotAvailable);
    setState(psNoHandle);
    const bool turned = GetOrientation() != orientation;
    m_printer->setPageOrientation(orientation == poPortrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    ReadPageMetrics();
    if (turned && orientationListener())
        orientationListener()();
}

void TPrinter::ReadCapabilities()
{
    m_pixelsPerInchX = m_printer->resolution();
    m_pixelsPerInchY = m_printer->resolution();
    ReadPageMetrics();
}

void TPrinter::ReadPageMetrics()
{
    const QPageLayout layout = m_printer->pageLayout();
    const QRect paper = layout.fullRectPixels(m_printer->resolution());
    // The unprintable border is what the device cannot reach, not the
    // margins a caller chose: the minimum margins of its page layout.
    const QPageLayout least(layout.pageSize(), layout.orientation(), layout.minimumMargins(), layout.units());
    const QMargins border = least.marginsPixels(m_printer->resolution());
    m_physicalWidth = paper.width();
    m_physicalHeight = paper.height();
    m_offsetX = border.left();
    m_offsetY = border.top();
    m_printableWidth = paper.width() - border.left() - border.right();
    m_printableHeight = paper.height() - border.top() - border.bottom();
    m_unprintableLeft = m_offsetX;
    m_unprintableTop = m_offsetY;
    if (layout.orientation() == QPageLayout::Landscape && m_orientationTurn == 270)
        m_unprintableTop = m_physicalHeight - m_offsetY - m_printableHeight;
    m_pixelsPerMMX = m_pixelsPerInchX / 25.4;
    m_pixelsPerMMY = m_pixelsPerInchY / 25.4;
    m_printRight = GetPageWidth() - m_marginRight;
    m_printBottom = GetPageHeight() - m_marginBottom;
}

int TPrinter::PixelsToUnitsX(int v) const
{
    return m_units == 0 ? v : int(qint64(v) * m_unitsPerInch / m_pixelsPerInchX);
}

int TPrinter::PixelsToUnitsY(int v) const
{
    return m_units == 0 ? v : int(qint64(v) * m_unitsPerInch / m_pixelsPerInchY);
}

double TPrinter::UnitsToPixelsX(int v) const
{
    return m_units == 0 ? double(v) : double(v) * m_pixelsPerInchX / m_unitsPerInch;
}

double TPrinter::UnitsToPixelsY(int v) const
{
    return m_units == 0 ? double(v) : double(v) * m_pixelsPerInchY / m_unitsPerInch;
}

int TPrinter::MMToPixelsX(double mm) const
{
    return roundEven(mm * m_pixelsPerMMX);
}

int TPrinter::MMToPixelsY(double mm) const
{
    return roundEven(mm * m_pixelsPerMMY);
}

void TPrinter::SetUnits(quint8 units)
{
    if (m_printing || units == m_units)
        return;
    const double left = UnitsToPixelsX(m_marginLeft);
    const double top = UnitsToPixelsY(m_marginTop);
    const double right = UnitsToPixelsX(m_marginRight);
    const double bottom = UnitsToPixelsY(m_marginBottom);
    m_units = units;
    m_unitsPerInch = unitsPerInchOf(units);
    SetMargins(PixelsToUnitsX(roundEven(left)), PixelsToUnitsY(roundEven(top)),
        PixelsToUnitsX(roundEven(right)), PixelsToUnitsY(roundEven(bottom)));
}

void TPrinter::SetMargins(int left, int top, int right, int bottom)
{
    ReadPageMetrics();
    SetMarginLeft(left);
    SetMarginTop(top);
    SetMarginRight(right);
    SetMarginBottom(bottom);
}

void TPrinter::SetMarginsMM(double left, double top, double right, double bottom)
{
    SetMargins(MMToPixelsX(left), MMToPixelsY(top), MMToPixelsX(right), MMToPixelsY(bottom));
}

void TPrinter::SetMarginLeft(int value)
{
    m_marginLeft = value;
    m_printLeft = value;
}

void TPrinter::SetMarginTop(int value)
{
    m_marginTop = value;
    m_printTop = value;
}

void TPrinter::SetMarginRight(int value)
{
    m_marginRight = value;
    m_printRight = GetPageWidth() - value;
}

void TPrinter::SetMarginBottom(int value)
{
    m_marginBottom = value;
    m_printBottom = GetPageHeight() - value;
}

void TPrinter::CheckPrinting(bool expected) const
{
    if (m_printing != expected)
        RaisePrinterError(expected ? NotPrinting : PrintingRuns);
}

void TPrinter::setupMapping()
{
    QPainter &painter = GetCanvas().m_painter;
    painter.resetTransform();
    // With the full page the device's origin is the paper's corner already;
    // a unit is a scale of the device's resolution.
    if (m_units != 0)
        painter.scale(double(m_pixelsPerInchX) / m_unitsPerInch, double(m_pixelsPerInchY) / m_unitsPerInch);
}

void TPrinter::BeginDoc()
{
    ReadPageMetrics();
    CheckPrinting(false);
    if (GetPrinterIndex() < 0)
        RaisePrinterError(NoDefaultPrinter);
    if (!m_hasDeviceMode)
        RaisePrinterError(InvalidPrinter);
    TPrinterCanvas &canvas = GetCanvas();
    m_printer->setDocName(Title);
    m_printer->setFullPage(true);
    // Qt spools a print system's job into a temporary file and hands that to
    // CUPS when the painter ends; it cannot cancel it (QPrinter::abort does
    // nothing there). The file the job opened is remembered, so that Abort
    // can take it away before the painter ends: the print system then gets
    // no job at all. Only a single new file in the temporary folder counts:
    // a font or any other file the painter opened meanwhile is never taken.
    const TPrinterDevice &device = m_devices.at(m_printerIndex);
    m_spooled = !device.PdfFile && CurrentPrinterDirectory().Spools(device.Device);
    m_nothingPrinted = false;
    const QStringList filesBefore = m_spooled ? openFiles() : QStringList();
    if (device.PdfFile)
        beginPdfFile(device.Port);
    if (!canvas.m_painter.begin(m_printer.get())) {
        if (!m_pdfTarget.isEmpty())
            endPdfFile(false);
        RaisePrinterError(InvalidPrinter);
    }
    m_spoolFile.clear();
    if (m_spooled) {
        const QString temp = QFileInfo(QDir::tempPath()).canonicalFilePath();
        QStringList made;
        for (const QString &file : openFiles())
            if (!filesBefore.contains(file) && QFileInfo(file).canonicalPath() == temp)
                made.append(file);
        if (made.size() == 1)
            m_spoolFile = made.front();
    }
    // The printer's paint engine keeps the pen and brush of the document
    // before, and a painter that starts with the same defaults hands it none:
    // the first page would take the grey of the last page footer. Changing
    // them back and forth hands them over with the first drawing.
    canvas.m_painter.setPen(Qt::NoPen);
    canvas.m_painter.setPen(QPen());
    canvas.m_painter.setBrush(Qt::SolidPattern);
    canvas.m_painter.setBrush(QBrush());
    m_state = psHandleDC;
    canvas.m_fontDirty = true;
    m_printing = true;
    m_aborted = false;
    m_pageNumber = 1;
    m_pageEmpty = true;
    m_pagePending = false;
    m_anythingDrawn = false;
    setupMapping();
    SetFontSize(canvas.m_fontSize);
    m_printRight = GetPageWidth() - m_marginRight;
    m_printBottom = GetPageHeight() - m_marginBottom;
}

void TPrinter::NewPage(bool immediate)
{
    CheckPrinting(true);
    if (!m_pagePending) {
        ++m_pageNumber;
        m_pageEmpty = true;
    }
    if (!immediate) {
        m_pagePending = true;
        return;
    }
    m_pagePending = false;
    if (!m_printer->newPage())
        RaisePrinterError(InvalidPrinter);
    GetCanvas().m_fontDirty = true;
    setupMapping();
    GetCanvas().UpdateFont();
}

void TPrinter::EndDoc()
{
    CheckPrinting(true);
    // A list whose pages were all skipped has drawn nothing: its job is
    // dropped rather than printed as a blank sheet. Qt hands a spooled job
    // to the print system when the painter ends, so its file goes first.
    const bool empty = !m_anythingDrawn && !m_aborted;
    if (empty) {
        m_printer->abort();
        removeSpoolFile();
    }
    GetCanvas().m_painter.end();
    if (empty && m_pdfTarget.isEmpty())
        removePdfOutput();
    m_nothingPrinted = empty;
    m_printing = false;
    m_pageNumber = 0;
    m_pagePending = false;
    m_state = psHandleIC;
    if (!m_pdfTarget.isEmpty())
        endPdfFile(!empty && !m_aborted);
}

void TPrinter::Abort()
{
    CheckPrinting(true);
    m_printer->abort();
    removeSpoolFile();
    m_aborted = true;
    // A file output's part is gone with EndDoc, and the file it would have
    // replaced stays.
    const bool pdfFile = !m_pdfTarget.isEmpty();
    EndDoc();
    if (!pdfFile)
        removePdfOutput();
}

void TPrinter::Step()
{
    if (m_printing && m_stepper && !m_stepper() && m_printing)
        Abort();
}

QStringList TPrinter::openFiles()
{
    QStringList files;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo &fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = fd.symLinkTarget();
        if (!target.isEmpty() && QFileInfo(target).isFile())
            files.append(target);
    }
    return files;
}

void TPrinter::removePdfOutput()
{
    // A cancelled job leaves nothing behind, also when it went to a file.
    // A spooled job's file is the print system's, taken by removeSpoolFile.
    if (!m_spooled && !m_printer->outputFileName().isEmpty())
        QFile::remove(m_printer->outputFileName());
}

void TPrinter::beginPdfFile(const QString &target)
{
    const QFileInfo info(target);
    const QFileInfo folder(info.absolutePath());
    if (!folder.exists())
        raisePdfFileError(
            target, QStringLiteral("das Verzeichnis \"%1\" gibt es nicht").arg(folder.filePath()));
    if (!folder.isDir())
        raisePdfFileError(target, FileErrorCause(ENOTDIR));
    if (info.isDir())
        raisePdfFileError(target, FileErrorCause(EISDIR));
    // The part has the suffix ".pdf", which keeps the device's PDF output.
    QTemporaryFile part(
        folder.filePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX.pdf"));
    part.setAutoRemove(false);
    errno = 0;
    if (!part.open()) {
        const int error = errno;
        raisePdfFileError(target,
            FileErrorCause(error == 0 || error == EACCES ? WriteRefusalError(folder.filePath()) : error));
    }
    part.close();
    m_pdfTarget = target;
    m_printer->setOutputFileName(part.fileName());
}

void TPrinter::endPdfFile(bool keep)
{
    const QString part = m_printer->outputFileName();
    const QString target = std::exchange(m_pdfTarget, QString());
    m_printer->setOutputFileName(target);
    if (!keep) {
        QFile::remove(part);
        return;
    }
    int error = pdfComplete(part) ? 0 : writeFailure(part);
    if (error == 0) {
        // The mode a file made by the user's programs has, not the part's
        // private one.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(QFile::encodeName(part).constData(), 0666 & ~mask);
        errno = 0;
        if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) == 0)
            return;
        error = errno;
    }
    QFile::remove(part);
    raisePdfFileError(target, FileErrorCause(error));
}

void TPrinter::removeSpoolFile()
{
    if (!m_spoolFile.isEmpty())
        QFile::remove(m_spoolFile);
    m_spoolFile.clear();
}

void TPrinter::SetFontSize(int points)
{
    CheckPrinting(true);
    TPrinterCanvas &canvas = GetCanvas();
    QFont font = canvas.m_font;
    int pixels = 0;
    if (m_units != 0)
        pixels = std::abs(m_unitsPerInch * -points / 72);
    else
        pixels = std::abs(roundEven(points * double(m_pixelsPerInchY) / 72));
    font.setPixelSize(std::max(1, pixels));
    canvas.m_font = font;
    canvas.m_fontSize = std::abs(points);
    canvas.m_fontDirty = true;
}

void TPrinter::RefreshFont()
{
    GetCanvas().UpdateFont();
}

void TPrinter::SetTabs(const std::vector<int> &widths)
{
    TabStops = widths;
}

namespace {

int textWidth(const QPainter &painter, const QString &text)
{
    return int(std::lround(QFontMetricsF(painter.font()).horizontalAdvance(text)));
}

// Positions are the top of the text, as on a VCL canvas.
void textOut(QPainter &painter, int x, int y, const QString &text)
{
    painter.drawText(QPointF(x, y + QFontMetricsF(painter.font()).ascent()), text);
}

} // namespace

int TPrinter::TextOutAligned(int x, int y, const QString &text, int align)
{
    QPainter &painter = GetCanvas().Painter();
    const int width = textWidth(painter, text);
    switch (align) {
    case 0:
        textOut(painter, x, y, text);
        return x + width;
    case 1:
        textOut(painter, (x == 0 ? GetPrintCenter() : x) - width / 2, y, text);
        return x;
    case 2:
        textOut(painter, x - width, y, text);
        return x;
    default:
        return x;
    }
}

int TPrinter::TextOutTabs(int x, int y, const QStringList &texts)
{
    for (int i = 0; i < texts.size(); ++i) {
        if (size_t(i) >= TabStops.size()) {
            x = TextOutAligned(x, y, texts.at(i), 0);
            continue;
        }
        const int w = TabStops[size_t(i)];
        if (w < 0) {
            x += -w;
            TextOutAligned(x, y, texts.at(i), 2);
        } else {
            TextOutAligned(x, y, texts.at(i), 0);
            x += w;
        }
    }
    return x;
}

int TPrinter::TextOutColumns(int x, int y, bool ellipsis, const QStringList &texts)
{
    if (texts.isEmpty())
        return x;
    QPainter &painter = GetCanvas().Painter();
    const QFontMetricsF metrics(painter.font());
    const int gap = int(std::lround(metrics.horizontalAdvance(QLatin1Char('n'))));
    const int rowHeight = int(std::lround(metrics.height()));
    for (int i = 0; i < texts.size(); ++i) {
        if (size_t(i) >= TabStops.size()) {
            x = TextOutAligned(x, y, texts.at(i), 0);
            continue;
        }
        const int w = TabStops[size_t(i)];
        const QRect rect(x, y, std::abs(w) - gap, rowHeight);
        if (rect.width() > 0 && !texts.at(i).isEmpty()) {
            const QString &text = texts.at(i);
            const double width = metrics.horizontalAdvance(text);
            if (width <= rect.width()) {
                // A text that fits needs neither a clip nor a text layout.
                const double left = w < 0 ? rect.left() + rect.width() - width : rect.left();
                painter.drawText(QPointF(left, rect.top() + metrics.ascent()), text);
            } else {
                // drawText clips what does not fit its rectangle.
                painter.drawText(rect,
                    int((w < 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop | Qt::TextSingleLine),
                    ellipsis ? metrics.elidedText(text, Qt::ElideRight, rect.width()) : text);
            }
        }
        x = x + std::abs(w);
    }
    return x;
}

void TPrinter::HorzLine(int x1, int x2, int y, int width)
{
    QPainter &painter = GetCanvas().Painter();
    QPen pen = painter.pen();
    pen.setWidth(width);
    pen.setStyle(Qt::SolidLine);
    painter.setPen(pen);
    painter.drawLine(x1, y, x2, y);
}

// ---------------------------------------------------------------------------

TPrinter &ZorPrinter()
{
    if (!theInstance())
        theInstance() = std::make_unique<TPrinter>();
    return *theInstance();
}

bool ZorPrinterExists()
{
    return bool(theInstance());
}

void FreeZorPrinter()
{
    theInstance().reset();
}

void SetOrientationListener(std::function<void()> listener)
{
    orientationListener() = std::move(listener);
}

bool PrinterAvailable()
{
    TPrinter &printer = ZorPrinter();
    return printer.GetPrinterIndex() >= 0 && printer.HasDeviceMode();
}

bool SelectNonFaxPrinter()
{
    TPrinter &printer = ZorPrinter();
    const QStringList names = printer.GetPrinters();
    for (int i = 0; i < names.size(); ++i) {
        printer.SetPrinterIndex(i);
        if (PrinterAvailable() && !names.at(i).toLower().contains(QStringLiteral("fax")))
            return true;
    }
    return false;
}
