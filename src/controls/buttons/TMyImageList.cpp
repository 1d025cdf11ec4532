/*
 * Holds pictures in one premultiplied format and scales them to the list's size only when drawing.
 * Each way of adding ends in AddBitmap, so every change of content emits Changed() after the pool
 * is complete.
 */
#include "TMyImageList.h"

#include "GdiPStuff.h"

#include <QFile>
#include <QPainter>

EResNotFound::EResNotFound(const QString &name)
    : std::runtime_error(QStringLiteral("Ressource %1 wurde nicht gefunden").arg(name).toStdString())
    , m_name(name)
{ }

TMyImageList::TMyImageList(QObject *parent)
    : TMyImageList(22, 22, parent)
{ }

TMyImageList::TMyImageList(int width, int height, QObject *parent)
    : QObject(parent)
    , m_width(width)
    , m_height(height)
{ }

int TMyImageList::AddBitmap(const QImage &bitmap)
{
    m_pool.Add(std::make_unique<QImage>(bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied)));
    emit Changed();
    // The pool has no compare function and so appends, which makes the last index the new
    // picture's.
    return Count() - 1;
}

int TMyImageList::LoadFromResourceStream(QIODevice &stream)
{
    const auto picture = BitmapFromStream(stream);
    if (!picture || picture->image.isNull())
        return -1;
    return AddBitmap(picture->image);
}

int TMyImageList::LoadFromResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EResNotFound(path);
    const int index = LoadFromResourceStream(file);
    // A file that opens but holds no picture raises the same error as a missing one.
    if (index < 0)
        throw EResNotFound(path);
    return index;
}

void TMyImageList::Clear()
{
    m_pool.Clear();
    emit Changed();
}

void TMyImageList::Assign(const TMyImageList &source)
{
    // Without this check, assigning a list to itself would empty the pool before copying from it.
    if (&source == this)
        return;
    m_width = source.m_width;
    m_height = source.m_height;
    m_pool.Clear();
    for (int i = 0; i < source.Count(); ++i)
        m_pool.Add(std::make_unique<QImage>(source.m_pool[i]));
    emit Changed();
}

QImage TMyImageList::Image(int index) const
{
    return valid(index) ? m_pool[index] : QImage();
}

void TMyImageList::Draw(QPainter &painter, int x, int y, int index, bool enabled) const
{
    // An index such as -1 draws nothing, so callers need not test it first.
    if (!valid(index))
        return;
    const QImage &picture = m_pool[index];
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(x, y, m_width, m_height), enabled ? picture : GrayedImage(picture));
    painter.restore();
}

void LoadNumberedImages(TMyImageList &list, const QString &prefix, int highest, const QString &suffix)
{
    // The number is padded to two digits: 7 becomes "07", 12 stays "12".
    for (int n = 0; n <= highest; ++n)
        list.LoadFromResource(prefix + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) + suffix);
}
