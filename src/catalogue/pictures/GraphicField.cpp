/*
 * Moves pictures between a table field and QImage: reading goes through BitmapFromBytes and its
 * pixel limit, while writing encodes a BMP in memory first, so that a failed encoding throws
 * before the field is touched.
 */
#include "GraphicField.h"

#include "GdiPStuff.h"
#include "Table.h"

#include <QBuffer>
#include <QImageWriter>

#include <stdexcept>

QImage GraphicFieldImage(const engine::Table &table, int field)
{
    if (table.isNull(field))
        return {};
    const std::unique_ptr<GdiImage> picture = BitmapFromBytes(table.asBytes(field));
    return picture ? picture->image : QImage();
}

void SetGraphicFieldImage(engine::Table &table, int field, const QImage &bitmap)
{
    if (bitmap.isNull()) {
        table.setNull(field);
        return;
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(bitmap))
        throw std::runtime_error(
            "Bild kann nicht als Bitmap gespeichert werden: " + writer.errorString().toStdString());
    table.setValue(field, buffer.data());
}
