/*
 * Builds and keeps four image lists for the buttons: normal and disabled at 18 pixels, normal at
 * 22 and at 32. Both accessors call ensure, which fills all four on the first request; each
 * picture comes from the icon theme or, failing that, from the compiled-in resources. The lists
 * live in one static object and are handed out by reference, so a reload replaces their contents
 * and not the objects. Pixmaps are used on the way, so the application object must exist before
 * the first request.
 */
#include "StandardButtonImages.h"

#include "GdiPStuff.h"
#include "TMyImageList.h"

#include <QIcon>
#include <QPainter>

#include <memory>

// Q_INIT_RESOURCE cannot stand inside a namespace.
static void initButtonResources()
{
    // Registers the compiled-in pictures explicitly, since a linker may drop the resource's own
    // initialiser when it sits in a static library.
    Q_INIT_RESOURCE(ButtonImages);
}

namespace {

constexpr int PictureCount = 77;
// The 18 pixel set ends with index 43, the picture of bkArrowEnd (kind 44).
constexpr int PictureCount18 = 44;

struct Lists
{
    std::unique_ptr<TMyImageList> enabled18;
    std::unique_ptr<TMyImageList> disabled18;
    std::unique_ptr<TMyImageList> images22;
    std::unique_ptr<TMyImageList> images32;
};

Lists &lists()
{
    static Lists instance;
    return instance;
}

// A theme icon rendered at exactly size x size, centred when the theme only
// has another aspect.
QImage themePicture(const QString &name, int size)
{
    if (name.isEmpty() || !QIcon::hasThemeIcon(name))
        return {};
    // The ratio of 1.0 keeps the result in real pixels, so a high-resolution screen does not
    // enlarge it.
    const QPixmap pixmap = QIcon::fromTheme(name).pixmap(QSize(size, size), 1.0);
    if (pixmap.isNull())
        return {};
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.size() == QSize(size, size))
        return image;
    QImage fitted(size, size, QImage::Format_ARGB32_Premultiplied);
    fitted.fill(Qt::transparent);
    QPainter painter(&fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A 16 x 12 icon wanted at 32 is scaled to 32 x 24 and drawn at (0, 4); the rest stays
    // transparent.
    const QSize scaled = image.size().scaled(size, size, Qt::KeepAspectRatio);
    painter.drawImage(
        QRect(QPoint((size - scaled.width()) / 2, (size - scaled.height()) / 2), scaled), image);
    return fitted;
}

QImage picture(int index, int size)
{
    // List index 0 belongs to bkOK, kind 1, hence the + 1.
    QImage image = themePicture(KindIconName(TImgButtonKind(index + 1)), size);
    return image.isNull() ? BuiltInButtonPicture(index, size) : image;
}

// Disabled pictures at 18 pixels: grey and faded.
QImage disabledPicture(const QImage &image)
{
    QImage grey = GrayedImage(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage faded(grey.size(), QImage::Format_ARGB32_Premultiplied);
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setOpacity(0.55);
    painter.drawImage(0, 0, grey);
    return faded;
}

std::unique_ptr<TMyImageList> makeList(int size, int count)
{
    initButtonResources();
    auto list = std::make_unique<TMyImageList>(size, size);
    for (int i = 0; i < count; ++i)
        list->AddBitmap(picture(i, size));
    return list;
}

void ensure()
{
    Lists &l = lists();
    // The first list stands for all four, as they are only ever filled together. The disabled list
    // is made from the finished enabled one and so must come after it.
    if (l.enabled18)
        return;
    l.enabled18 = makeList(18, PictureCount18);
    l.disabled18 = std::make_unique<TMyImageList>(18, 18);
    for (int i = 0; i < PictureCount18; ++i)
        l.disabled18->AddBitmap(disabledPicture(l.enabled18->Image(i)));
    l.images22 = makeList(22, PictureCount);
    l.images32 = makeList(32, PictureCount);
}

} // namespace

int ImageSizeOf(TBtnDefaultSize size)
{
    switch (size) {
    case dsImages22:
        return 22;
    case dsImages32:
        return 32;
    case dsImages18:
        break;
    }
    return 18;
}

QImage BuiltInButtonPicture(int index, int size)
{
    initButtonResources();
    // Beyond the counts there is no picture; index 44 exists at 22 and 32 pixels but not at 18.
    if (index < 0 || index >= PictureCount || (size == 18 && index >= PictureCount18))
        return {};
    // The index is padded to two digits: size 22 and index 5 give STDIMAGE22E05.png.
    return QImage(QStringLiteral(":/buttons/STDIMAGE%1E%2.png").arg(size).arg(index, 2, 10, QLatin1Char('0')))
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

const TMyImageList &StandardButtonImages(TBtnDefaultSize size)
{
    ensure();
    switch (size) {
    case dsImages22:
        return *lists().images22;
    case dsImages32:
        return *lists().images32;
    case dsImages18:
        break;
    }
    return *lists().enabled18;
}

const TMyImageList &StandardDisabledImages18()
{
    ensure();
    return *lists().disabled18;
}

void ReloadStandardButtonImages()
{
    Lists &l = lists();
    if (!l.enabled18)
        return;
    // The lists stay the same objects, so buttons that hold them keep working.
    Lists fresh;
    // The old lists move to fresh, which leaves the static object empty so that ensure builds
    // anew. The new contents are then copied into the old list objects, and the second swap puts
    // those back; the temporary new lists go away with fresh.
    std::swap(fresh, l);
    ensure();
    fresh.enabled18->Assign(*l.enabled18);
    fresh.disabled18->Assign(*l.disabled18);
    fresh.images22->Assign(*l.images22);
    fresh.images32->Assign(*l.images32);
    std::swap(fresh, l);
}
