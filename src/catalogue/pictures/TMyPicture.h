#pragma once

#include "GdiPStuff.h"

#include <QByteArray>

#include <memory>

// A picture property with alpha, as the message box keeps its symbol: the
// picture (owned, may be absent) with its size. Its stored form ("Data") is
// the picture in its own format (SaveImageToStream) and exists only while
// there is a picture.
class TMyPicture
{
public:
    TMyPicture() = default;
    ~TMyPicture() = default;
    TMyPicture(const TMyPicture &) = delete;
    TMyPicture &operator=(const TMyPicture &) = delete;

    // From nothing: clears; from another picture: an own copy of its image.
    void Assign(const TMyPicture *source);
    void Clear();
    bool Empty() const { return !m_image; }
    int Height() const { return m_height; }
    int Width() const { return m_width; }
    const GdiImage *Image() const { return m_image.get(); }
    void SetImage(std::unique_ptr<GdiImage> image);

    // The "Data" property: written only when HasData(); reading bytes that
    // are no picture leaves the picture empty.
    bool HasData() const { return !Empty(); }
    QByteArray WriteData() const;
    void ReadData(const QByteArray &data);

private:
    std::unique_ptr<GdiImage> m_image;
    int m_height = 0;
    int m_width = 0;
};
