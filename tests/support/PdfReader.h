#pragma once

#include <QImage>
#include <QString>

#include <vector>

namespace testsupport {

// Printed output read back with poppler's tools.
struct PdfWord
{
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0; // points from the page's top-left
    int page = 0; // 1-based
    QString text;
};

// Every word with its box, page by page in reading order.
std::vector<PdfWord> pdfWords(const QString &pdf);
const PdfWord *findWord(const std::vector<PdfWord> &words, const QString &text);
// The text of the pages (pdftotext -layout), pages separated by form feeds.
QString pdfText(const QString &pdf);
// -1 when the file is no PDF.
int pdfPageCount(const QString &pdf);
// One page rendered at the resolution (pdftoppm), grey if asked.
QImage pdfPageImage(const QString &pdf, int page, int dpi);

} // namespace testsupport
