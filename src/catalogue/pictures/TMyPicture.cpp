/*
 * Holds one owned picture and keeps the stored size in step with it; copying and reading bytes
 * both end in SetImage.
 */
#include "TMyPicture.h"

#include <QBuffer>

void TMyPicture::Assign(const TMyPicture *source)
{
    if (source == this)
        return;
    if (!source || source->Empty()) {
        Clear();
        return;
    }
    SetImage(std::make_unique<GdiImage>(*source->m_image));
}

void TMyPicture::Clear()
{
    m_image.reset();
    m_height = 0;
    m_width = 0;
}

void TMyPicture::SetImage(std::unique_ptr<GdiImage> image)
{
    m_image = std::move(image);
    // The move has left the parameter null, so the size has to be read from the member.
    m_height = m_image ? m_image->height() : 0;
    m_width = m_image ? m_image->width() : 0;
}

QByteArray TMyPicture::WriteData() const
{
    if (!m_image)
        return {};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SaveImageToStream(*m_image, buffer);
    return buffer.data();
}

void TMyPicture::ReadData(const QByteArray &data)
{
    SetImage(BitmapFromBytes(data));
}
