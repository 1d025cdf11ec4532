#include "NodePictures.h"

#include "LookupCaches.h"
#include "RecordingsModel.h"
#include "TAufnInfo.h"
#include "TDMPiktogramme.h"
#include "TKategorie.h"
#include "TLookupClass.h"

#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace NodePictures {

int CategoryImage(const TKategorie *category)
{
    if (!category || category->LfdNr < 0)
        return -1;
    return TDMPiktogramme::ImageIndexOf(qMax(0, category->PicNr));
}

int RecordingImage(const TAufnInfo *recording)
{
    return recording ? CategoryImage(recording->Kategorie) : -1;
}

int FunctionImage(int fkt)
{
    if (fkt <= 0 || !PersFktsLookup)
        return -1;
    const TLookupInfo *entry = PersFktsLookup->ByNumber(fkt);
    if (!entry || entry->LfdNr != fkt)
        return -1;
    // A function's Data counts the user pictograms from 0, where a
    // category's PicNr counts them from 1 (0 being the empty pictogram):
    // a new database's "Regie" has 16, the 17th user pictogram "PersRegie".
    return entry->Data < 0 ? PicBase : TDMPiktogramme::ImageIndexOf(entry->Data + 1);
}

int PlaceNodeImage(TPlaceTree tree, const TOrgNode &node)
{
    switch (node.level) {
    case 0:
        return tree == TPlaceTree::Locations ? PicStandort : PicProjekt;
    case 1:
        return PicKassette;
    case 2:
        return RecordingImage(NodeRecording(node));
    default:
        return -1;
    }
}

int LinkNodeImage(TLinkPage page, const TLinkNode &node)
{
    const bool keywords = page == TLinkPage::Keywords;
    switch (node.kind) {
    case TLinkKind::Entry:
        return keywords ? PicStichwort : PicPerson;
    case TLinkKind::Recording:
        return RecordingImage(FindRecordingByLfdNr(node.recording));
    case TLinkKind::Group:
        return keywords ? PicStwGrp : FunctionImage(node.fkt);
    case TLinkKind::None:
        break;
    }
    return -1;
}

int ClassNodeImage(int level, qint32 number)
{
    if (level == 0)
        return PicKlasse;
    return RecordingImage(FindRecordingByLfdNr(number));
}

namespace {

// A small green dot with a light rim at the lower right, where it hides
// the least of the picture.
QImage WithUsedMark(const QImage &image)
{
    QImage marked = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&marked);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.0));
    painter.setBrush(QColor(0, 128, 0));
    const qreal size = marked.width() * 0.4;
    painter.drawEllipse(QRectF(marked.width() - size - 0.5, marked.height() - size - 0.5, size, size));
    return marked;
}

struct CachedIcon
{
    qint64 imageKey = 0;
    QIcon icon;
};

// Plain and marked icons by image index. Pixmaps must go while the
// application still exists, so the cache empties when it ends.
QHash<int, CachedIcon> *IconCache()
{
    static QHash<int, CachedIcon> cache[2];
    static const bool cleared = [] {
        qAddPostRoutine([] {
            cache[0].clear();
            cache[1].clear();
        });
        return true;
    }();
    Q_UNUSED(cleared);
    return cache;
}

} // namespace

QIcon Icon(int imageIndex, bool usedMark)
{
    if (!DMPiktogramme || imageIndex < 0)
        return {};
    const QImage image = DMPiktogramme->ILPiktogramme.Image(imageIndex);
    if (image.isNull())
        return {};
    // An image replaced in the list is a new image with a new key: its
    // icon is made again.
    CachedIcon &cached = IconCache()[usedMark ? 1 : 0][imageIndex];
    if (cached.icon.isNull() || cached.imageKey != image.cacheKey()) {
        cached.imageKey = image.cacheKey();
        cached.icon = QIcon(QPixmap::fromImage(usedMark ? WithUsedMark(image) : image));
    }
    return cached.icon;
}

} // namespace NodePictures
