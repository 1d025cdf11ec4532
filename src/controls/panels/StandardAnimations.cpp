/*
 * Draws animation frames from scratch with QPainter; no image is loaded and no state is kept
 * between calls. ClipOf is the one table of number, frame count and size, read by the three
 * getters and by Frame alike, so they agree. Frame turns the frame number into a progress t from 0
 * to 1, and positions, angles and opacity follow from t. The helpers paint single objects in image
 * coordinates, and whatever is drawn later covers what came before.
 */
#include "StandardAnimations.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace standardanimations {

namespace {

const QColor FolderFace(0xF2, 0xC8, 0x4B);
const QColor FolderEdge(0xB0, 0x84, 0x1C);
const QColor PaperFace(Qt::white);
const QColor PaperEdge(0x70, 0x70, 0x70);
const QColor GlassRim(0x40, 0x40, 0x48);
const QColor Screen(0x3A, 0x6E, 0xA5);
const QColor BinFace(0x9A, 0xA4, 0xAE);

void DrawFolder(QPainter &p, const QRectF &r)
{
    // The outline starts a fifth of the height down and rises to the top edge between 35% and 45%
    // of the width, which forms the step of the folder.
    QPainterPath path;
    path.moveTo(r.left(), r.top() + r.height() * 0.2);
    path.lineTo(r.left() + r.width() * 0.35, r.top() + r.height() * 0.2);
    path.lineTo(r.left() + r.width() * 0.45, r.top());
    path.lineTo(r.right(), r.top());
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(FolderEdge, 1.2));
    p.setBrush(FolderFace);
    p.drawPath(path);
    p.drawLine(
        QPointF(r.left(), r.top() + r.height() * 0.32), QPointF(r.right(), r.top() + r.height() * 0.32));
}

void DrawPaper(QPainter &p, const QRectF &r, qreal angle = 0)
{
    p.save();
    // The origin moves to the sheet's centre first so that the rotation turns the sheet in place
    // instead of swinging it around the image corner.
    p.translate(r.center());
    p.rotate(angle);
    const QRectF sheet(-r.width() / 2, -r.height() / 2, r.width(), r.height());
    p.setPen(QPen(PaperEdge, 1));
    p.setBrush(PaperFace);
    p.drawRect(sheet);
    p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 1));
    for (int i = 1; i <= 3; ++i) {
        // Dividing by 4.5 puts the three lines at about 22%, 44% and 67% of the height, leaving
        // the lower part blank.
        const qreal y = sheet.top() + sheet.height() * i / 4.5;
        p.drawLine(QPointF(sheet.left() + 2, y), QPointF(sheet.right() - 2, y));
    }
    // Drops the shift and rotation; without this the caller's next object would be drawn turned
    // and displaced.
    p.restore();
}

void DrawGlass(QPainter &p, const QPointF &centre, qreal radius)
{
    p.setPen(QPen(GlassRim, radius * 0.35, Qt::SolidLine, Qt::RoundCap));
    // The handle starts 0.7 of the radius right and down, which is about 0.99 of the radius from
    // the centre, so it begins on the rim. The glass drawn afterwards covers its inner end.
    p.drawLine(centre + QPointF(radius * 0.7, radius * 0.7), centre + QPointF(radius * 1.7, radius * 1.7));
    p.setPen(QPen(GlassRim, radius * 0.25));
    p.setBrush(QColor(0xC8, 0xE6, 0xFF, 0xA0));
    p.drawEllipse(centre, radius, radius);
}

void DrawMonitor(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1.2));
    p.setBrush(QColor(0xD0, 0xD0, 0xD0));
    p.drawRect(QRectF(r.left(), r.top(), r.width(), r.height() * 0.75));
    p.setBrush(Screen);
    p.drawRect(QRectF(r.left() + 3, r.top() + 3, r.width() - 6, r.height() * 0.75 - 6));
    p.setBrush(QColor(0xB0, 0xB0, 0xB0));
    p.drawRect(QRectF(r.center().x() - r.width() * 0.25, r.bottom() - r.height() * 0.15, r.width() * 0.5,
        r.height() * 0.15));
}

void DrawBin(QPainter &p, const QRectF &r, bool full)
{
    p.setPen(QPen(QColor(0x50, 0x58, 0x60), 1.2));
    p.setBrush(BinFace);
    QPolygonF body;
    body << QPointF(r.left(), r.top() + r.height() * 0.15) << QPointF(r.right(), r.top() + r.height() * 0.15)
         << QPointF(r.right() - r.width() * 0.12, r.bottom())
         << QPointF(r.left() + r.width() * 0.12, r.bottom());
    p.drawPolygon(body);
    p.drawRect(QRectF(r.left() - 2, r.top() + r.height() * 0.05, r.width() + 4, r.height() * 0.1));
    // The sheet is drawn last and begins slightly above the bin's top, so it sticks out over the
    // rim.
    if (full)
        DrawPaper(p,
            QRectF(
                r.left() + r.width() * 0.25, r.top() - r.height() * 0.05, r.width() * 0.5, r.height() * 0.3),
            -15);
}

// A sheet flying from one folder (or place) to another along an arc.
QPointF Arc(const QPointF &from, const QPointF &to, qreal t, qreal height)
{
    // The sine is zero at t = 0 and t = 1, so the path meets both end points, and it lifts the
    // sheet by the full height at t = 0.5. The lift is subtracted because y grows downwards.
    return QPointF(
        from.x() + (to.x() - from.x()) * t, from.y() + (to.y() - from.y()) * t - height * std::sin(M_PI * t));
}

struct Clip
{
    int number;
    int frames;
    QSize size;
};

Clip ClipOf(TCommonAVI avi)
{
    switch (avi) {
    case TCommonAVI::aviFindFolder:
        return { 150, 29, { 80, 60 } };
    case TCommonAVI::aviFindFile:
        return { 151, 24, { 80, 60 } };
    case TCommonAVI::aviFindComputer:
        return { 152, 24, { 80, 60 } };
    case TCommonAVI::aviCopyFiles:
        return { 160, 34, { 272, 60 } };
    case TCommonAVI::aviCopyFile:
        return { 161, 30, { 272, 60 } };
    case TCommonAVI::aviRecycleFile:
        return { 162, 24, { 160, 60 } };
    case TCommonAVI::aviEmptyRecycle:
        return { 163, 24, { 160, 60 } };
    case TCommonAVI::aviDeleteFile:
        return { 164, 24, { 160, 60 } };
    case TCommonAVI::aviNone:
        break;
    }
    // With 0 frames no frame number passes the range check in Frame, so aviNone yields a null
    // image there.
    return { 0, 0, { 0, 0 } };
}

} // namespace

int ResourceNumber(TCommonAVI avi)
{
    return ClipOf(avi).number;
}

int FrameCount(TCommonAVI avi)
{
    return ClipOf(avi).frames;
}

QSize FrameSize(TCommonAVI avi)
{
    return ClipOf(avi).size;
}

QImage Frame(TCommonAVI avi, int frame)
{
    const Clip clip = ClipOf(avi);
    if (frame < 1 || frame > clip.frames)
        return {};
    QImage image(clip.size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be cleared before anything is drawn over it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Frame 1 gives 0 and the last frame gives 1: with 24 frames, frame 13 gives 12 / 23, about
    // 0.52. The test for more than one frame avoids dividing by zero.
    const qreal t = clip.frames > 1 ? qreal(frame - 1) / (clip.frames - 1) : 0;
    // One full turn over the clip, so the last frame shows the glass where the first had it and a
    // repeat does not jump.
    const qreal angle = 2 * M_PI * t;
    const qreal w = clip.size.width();
    const qreal h = clip.size.height();
    switch (avi) {
    case TCommonAVI::aviFindFolder:
    case TCommonAVI::aviFindFile:
    case TCommonAVI::aviFindComputer: {
        // The magnifying glass circles over what is searched.
        const QRectF target(w * 0.2, h * 0.25, w * 0.5, h * 0.55);
        if (avi == TCommonAVI::aviFindFolder)
            DrawFolder(p, target);
        else if (avi == TCommonAVI::aviFindFile)
            DrawPaper(p, QRectF(w * 0.3, h * 0.15, w * 0.32, h * 0.7));
        else
            DrawMonitor(p, target);
        const QPointF centre(w * 0.45 + w * 0.14 * std::cos(angle), h * 0.42 + h * 0.14 * std::sin(angle));
        DrawGlass(p, centre, h * 0.16);
        break;
    }
    case TCommonAVI::aviCopyFiles:
    case TCommonAVI::aviCopyFile: {
        const QRectF source(w * 0.04, h * 0.35, w * 0.16, h * 0.55);
        const QRectF target(w * 0.80, h * 0.35, w * 0.16, h * 0.55);
        DrawFolder(p, source);
        DrawFolder(p, target);
        const int sheets = avi == TCommonAVI::aviCopyFiles ? 3 : 1;
        for (int s = 0; s < sheets; ++s) {
            // Several sheets one after the other along the same arc.
            qreal ts = std::fmod(t * sheets + qreal(s) / sheets, 1.0);
            // For a single sheet the remainder would turn t = 1 into 0 and put the sheet back on
            // the source folder in the last frame.
            if (sheets == 1)
                ts = t;
            const QPointF at = Arc(source.center(), target.center(), ts, h * 0.35);
            DrawPaper(p, QRectF(at.x() - 9, at.y() - 11, 18, 22), -30 + 60 * ts);
        }
        break;
    }
    case TCommonAVI::aviRecycleFile:
    case TCommonAVI::aviEmptyRecycle: {
        const QRectF bin(w * 0.7, h * 0.3, w * 0.2, h * 0.6);
        const QRectF place(w * 0.08, h * 0.3, w * 0.15, h * 0.55);
        const bool recycling = avi == TCommonAVI::aviRecycleFile;
        // When emptying, the bin looks full only at the start: with 24 frames t is 2 / 23 = 0.087
        // in frame 3 and 0.13 in frame 4, so frames 1 to 3 show it full.
        DrawBin(p, bin, !recycling && t < 0.1);
        if (recycling)
            DrawFolder(p, place);
        const QPointF from = recycling ? place.center() : bin.center();
        // The emptied sheet heads for a point above the image, at y = -18 for a height of 60, and
        // so leaves the picture by the last frame.
        const QPointF to = recycling ? bin.center() : QPointF(w * 0.15, -h * 0.3);
        const QPointF at = Arc(from, to, t, h * 0.3);
        DrawPaper(p, QRectF(at.x() - 8, at.y() - 10, 16, 20), 120 * t);
        break;
    }
    case TCommonAVI::aviDeleteFile: {
        // The sheet fades away as it flies off.
        DrawFolder(p, QRectF(w * 0.08, h * 0.3, w * 0.15, h * 0.55));
        const QPointF at = Arc(QPointF(w * 0.16, h * 0.55), QPointF(w * 0.85, h * 0.45), t, h * 0.3);
        // Opacity falls from 1 to 0.15. It is set after the folder is drawn, so only the sheet
        // fades.
        p.setOpacity(1.0 - 0.85 * t);
        DrawPaper(p, QRectF(at.x() - 8, at.y() - 10, 16, 20), 90 * t);
        break;
    }
    case TCommonAVI::aviNone:
        break;
    }
    return image;
}

} // namespace standardanimations
