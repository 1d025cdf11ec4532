#pragma once

#include <QImage>

namespace engine {
class Table;
}

// Pictures in the graphic fields of the catalogue tables: a bitmap in the
// classic bitmap stream form, which is a Windows BMP file. Reading accepts
// every format Qt reads (the data comes from a file on disk, so its size is
// checked before anything is decoded); writing always gives BMP.

// A null image for an empty field or bytes that are no picture.
QImage GraphicFieldImage(const engine::Table &table, int field);
// Stores the picture as BMP (an indexed picture of at most 16 colours as 4
// bits per pixel); a null image empties the field. The row must be in edit
// or insert state.
void SetGraphicFieldImage(engine::Table &table, int field, const QImage &bitmap);
