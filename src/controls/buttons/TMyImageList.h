#pragma once

#include "TObjPool.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <stdexcept>

class QIODevice;
class QPainter;

// A resource the program looks for is not there.
class EResNotFound : public std::runtime_error
{
public:
    explicit EResNotFound(const QString &name);
    QString name() const { return m_name; }

private:
    QString m_name;
};

// A list of pictures with alpha (soft edges), all drawn at the list's size.
// Drawing index i always draws picture i, scaled into the list's rectangle
// when the picture has another size; a disabled picture is drawn greyed.
// Controls that draw from the list follow it through Changed().
class TMyImageList : public QObject
{
    Q_OBJECT

public:
    // New lists are 22 x 22 pixels.
    explicit TMyImageList(QObject *parent = nullptr);
    TMyImageList(int width, int height, QObject *parent = nullptr);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Count() const { return m_pool.Count(); }

    // Stores a copy of the picture at the end and returns its index.
    int AddBitmap(const QImage &bitmap);
    // A picture read from the rest of the stream (PNG, BMP, JPEG ...);
    // -1 and nothing added when the data is no picture.
    int LoadFromResourceStream(QIODevice &stream);
    // The picture of a Qt resource path (":/..."); raises EResNotFound when
    // there is no such resource or it holds no picture.
    int LoadFromResource(const QString &path);
    void Clear();
    // Takes the other list's size and copies of all its pictures.
    void Assign(const TMyImageList &source);

    // A null image for an index outside the list.
    QImage Image(int index) const;
    // Draws picture `index` into (x, y, Width(), Height()); nothing for an
    // index outside the list.
    void Draw(QPainter &painter, int x, int y, int index, bool enabled = true) const;

signals:
    void Changed();

private:
    bool valid(int index) const { return index >= 0 && index < Count(); }

    int m_width;
    int m_height;
    TObjPool<QImage> m_pool; // ARGB32_Premultiplied, in adding order
};

// Adds the resources prefix + "00", prefix + "01", ... up to prefix + n
// (two digits) + suffix in this order, n + 1 pictures. A missing resource
// raises EResNotFound and stops there, the pictures before it staying added.
void LoadNumberedImages(
    TMyImageList &list, const QString &prefix, int highest, const QString &suffix = QStringLiteral(".png"));
