/*
 * Runs poppler's command line programs on a PDF and parses what they print, or loads the image
 * they write. They all start through one process helper whose empty result stands for failure, so
 * a missing program or unreadable file ends as no words, empty text, a count of -1 or a null
 * image.
 */
#include "PdfReader.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace testsupport {

namespace {

QByteArray run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    // A program that cannot start, takes over 60 seconds or exits with a non-zero code gives the
    // same empty result.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

} // namespace

std::vector<PdfWord> pdfWords(const QString &pdf)
{
    const QString html = QString::fromUtf8(
        run(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), pdf, QStringLiteral("-") }));
    // One pattern matches page openings and words alike, so they come in document order: page,
    // word, page, word puts the words on pages 1 and 2.
    static const QRegularExpression token(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<PdfWord> words;
    int page = 0;
    for (auto it = token.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        PdfWord word;
        word.xMin = m.captured(1).toDouble();
        word.yMin = m.captured(2).toDouble();
        word.xMax = m.captured(3).toDouble();
        word.yMax = m.captured(4).toDouble();
        word.page = page;
        word.text = m.captured(5).replace(QLatin1String("&amp;"), QLatin1String("&"));
        words.push_back(word);
    }
    return words;
}

// Compares the whole word, case included, and takes the first match; the pointer goes into the
// vector and is valid only while that stays unchanged.
const PdfWord *findWord(const std::vector<PdfWord> &words, const QString &text)
{
    for (const PdfWord &w : words) {
        if (w.text == text)
            return &w;
    }
    return nullptr;
}

QString pdfText(const QString &pdf)
{
    return QString::fromUtf8(
        run(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") }));
}

int pdfPageCount(const QString &pdf)
{
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), { pdf }));
    static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    const auto m = pages.match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QImage pdfPageImage(const QString &pdf, int page, int dpi)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    // With -singlefile the page number is left out of the file name, so the output is the prefix
    // plus .png.
    run(QStringLiteral("pdftoppm"),
        { QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
            QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"),
            pdf, prefix });
    // Loaded before dir is destroyed and removes the file. A point is dpi / 72 pixels: at 144 dpi
    // a word's xMin of 100 lies at pixel 200.
    return QImage(prefix + QStringLiteral(".png"));
}

} // namespace testsupport
