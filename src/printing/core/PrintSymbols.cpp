/*
 * Paints small square pictures for printed pages and returns the x where the next one starts, so
 * callers can chain the calls along a line. Both functions pass their picture through onWhite
 * first.
 */
#include "PrintSymbols.h"

#include "MediaModel.h"
#include "TAufnInfo.h"
#include "TAufnOpt.h"
#include "TDMPiktogramme.h"

#include <QPainter>

namespace {

// Magenta marks the pictures' background; on paper it is white.
QImage onWhite(const QImage &picture)
{
    // ARGB32 makes each pixel one QRgb, as the cast below needs. Writing to this image leaves the
    // caller's picture unchanged.
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The mask drops the alpha byte, so only exact magenta matches; 0xFE00FE would stay.
            if (qAlpha(line[x]) < 128 || (line[x] & 0xFFFFFF) == 0xFF00FF)
                line[x] = qRgb(255, 255, 255);
        }
    }
    return image;
}

} // namespace

int DrawMediumPictogram(QPainter &painter, int x, int y, int size, const TMediumInfo *medium)
{
    const int number = medium ? MediumSymbolNr(medium) : 0;
    if (number <= 0)
        return x;
    if (DMPiktogramme) {
        const QImage pictogram = DMPiktogramme->Pictogram(number);
        if (!pictogram.isNull())
            painter.drawImage(QRect(x, y, size, size), onWhite(pictogram));
    }
    // The room is taken even when no picture was available: x 100 and size 50 give 150.
    return x + size;
}

int DrawOptionSymbol(QPainter &painter, int x, int y, const TAufnInfo *recording, int option, bool draw,
    bool &drawn, int boxWidth, int blankWidth)
{
    // The range check must come first, as option indexes AufnOptList further on.
    if (option < 0 || option >= AufnOptCount || !recording || !RecordingHasOption(recording, option)
        || !(AufnOptList[size_t(option)].System & AufnOptInUse))
        return x;
    if (draw && !AufnOptList[size_t(option)].Symbol.isNull())
        painter.drawImage(QRect(x, y, boxWidth, boxWidth), onWhite(AufnOptList[size_t(option)].Symbol));
    // Set but never cleared here, so one flag can serve several calls; the caller has to start it
    // at false.
    drawn = true;
    return x + boxWidth + blankWidth;
}
