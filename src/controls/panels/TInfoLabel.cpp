/*
 * Paints a caption between two indents and shortens it when it is too wide. The setters store a
 * value and ask for a repaint; at paint time DisplayText picks the text, cutting a path in its
 * middle and other text at its end, and TextFlags supplies the alignment and wrapping. The same
 * flags serve measuring and painting, so sizeHint and SetCaptionFit agree with what is drawn.
 */
#include "TInfoLabel.h"
#include "EventGuard.h"

#include "DrawColors.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

int HorizontalFlags(TAlignment alignment)
{
    switch (alignment) {
    case TAlignment::taRightJustify:
        return Qt::AlignRight;
    case TAlignment::taCenter:
        return Qt::AlignHCenter;
    case TAlignment::taLeftJustify:
        break;
    }
    return Qt::AlignLeft;
}

const QString Ellipsis = QStringLiteral("...");

} // namespace

bool IsPathCaption(const QString &caption)
{
    const bool share = caption.startsWith(QLatin1String("\\\\")) || caption.startsWith(QLatin1String("//"));
    // The two characters after the first decide, so "C:\a" matches through ":\"; the first
    // character itself is not checked.
    const bool drive = caption.mid(1, 2) == QLatin1String(":\\") || caption.mid(1, 2) == QLatin1String(":/");
    const bool absolute = caption.startsWith(QLatin1Char('/'));
    const bool separator = caption.contains(QLatin1Char('\\')) || caption.contains(QLatin1Char('/'));
    return (share || drive || absolute) && separator;
}

QString ElidePath(const QString &path, const QFontMetrics &metrics, int width)
{
    if (metrics.horizontalAdvance(path) <= width)
        return path;
    const qsizetype lastSep = qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    // The tail starts with the separator itself. The path must contain one, which IsPathCaption
    // ensures for DisplayText.
    const QString tail = path.mid(lastSep);
    const QString head = path.left(lastSep);
    // The head loses one character at a time until the whole fits. "C:\docs\a.txt" is tried as
    // "C:\doc...\a.txt", then "C:\do...\a.txt", and finally as "...\a.txt". An empty head, as in
    // "/file", skips the loop.
    for (qsizetype keep = head.size() - 1; keep >= 0; --keep) {
        const QString candidate = head.left(keep) + Ellipsis + tail;
        if (metrics.horizontalAdvance(candidate) <= width)
            return candidate;
    }
    // Not even the last part fits: it loses its end as well.
    return metrics.elidedText(Ellipsis + tail, Qt::ElideRight, width);
}

TInfoLabel::TInfoLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void TInfoLabel::SetIndent(int value)
{
    FIndent = value;
    updateGeometry();
    update();
}

void TInfoLabel::SetColor(TColor value)
{
    FColor = value;
    update();
}

void TInfoLabel::SetTransparent(bool value)
{
    FTransparent = value;
    update();
}

void TInfoLabel::SetLayout(TTextLayout value)
{
    FLayout = value;
    update();
}

void TInfoLabel::SetAlignment(TAlignment value)
{
    FAlignment = value;
    update();
}

void TInfoLabel::SetWordWrap(bool value)
{
    FWordWrap = value;
    update();
}

void TInfoLabel::SetAutoSize(bool value)
{
    FAutoSize = value;
    if (value)
        resize(sizeHint());
    update();
}

void TInfoLabel::SetShowAccelChar(bool value)
{
    FShowAccelChar = value;
    update();
}

int TInfoLabel::TextFlags() const
{
    int flags = HorizontalFlags(FAlignment) | Qt::TextExpandTabs | Qt::AlignTop;
    if (FWordWrap)
        flags |= Qt::TextWordWrap;
    if (FShowAccelChar)
        flags |= Qt::TextShowMnemonic;
    return flags;
}

QSize TInfoLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    // A space stands in for empty text, so the label keeps the height of one line.
    const QString measured = text().isEmpty() ? QStringLiteral(" ") : text();
    const QRect bounds = metrics.boundingRect(QRect(0, 0, 10000, 10000), TextFlags(), measured);
    // With AutoSize the indent on both sides comes on top of the text.
    return { bounds.width() + 2 * FIndent, bounds.height() };
}

QString TInfoLabel::DisplayText(int width) const
{
    const QFontMetrics metrics(font());
    // Wrapped and auto-sized labels paint their text uncut, whatever the width.
    if (FAutoSize || FWordWrap)
        return text();
    if (IsPathCaption(text()))
        return ElidePath(text(), metrics, width);
    return metrics.elidedText(text(), Qt::ElideRight, width);
}

int TInfoLabel::SetCaptionFit(const QString &newText)
{
    const QFontMetrics metrics(font());
    const QRect area = rect().adjusted(FIndent, 0, -FIndent, 0);
    const QString measured = newText.isEmpty() ? QStringLiteral("X") : newText;
    // The text is measured as wrapped even when WordWrap is off.
    const int flags = TextFlags() | Qt::TextWordWrap;
    const QRect bounds
        = metrics.boundingRect(QRect(area.left(), 0, qMax(1, area.width()), 100000), flags, measured);
    const int oldHeight = height();
    // The measuring box starts at 0, so bottom() + 1 is the text height, and 2 pixels are added:
    // text 30 high gives a label of 32.
    resize(width(), bounds.bottom() + 1 + 2);
    setText(newText);
    // The height is read back because resize keeps to the widget's minimum and maximum, so the
    // result is the change that really took place.
    return height() - oldHeight;
}

void TInfoLabel::paintEvent(QPaintEvent *)
{
    RunGuardedDeferred([&] {
        QPainter painter(this);
        if (!FTransparent)
            painter.fillRect(rect(), ToQColor(FColor, palette()));
        painter.setFont(font());
        QRect textRect = rect().adjusted(FIndent, 0, -FIndent, 0);
        const QString shown = DisplayText(textRect.width());
        const QFontMetrics metrics(font());
        const int flags = TextFlags();
        // The flags align to the top, so the other layouts move the rectangle instead. In a label
        // 40 high, text of 16 moves down 12 when centred and 24 at the bottom; text taller than
        // the label gives a negative shift.
        if (FLayout != TTextLayout::tlTop) {
            const QString measured = shown.isEmpty() ? QStringLiteral(" ") : shown;
            const int textHeight = metrics.boundingRect(textRect, flags, measured).height();
            const int shift
                = FLayout == TTextLayout::tlCenter ? (height() - textHeight) / 2 : height() - textHeight;
            textRect.translate(0, shift);
        }
        if (isEnabled()) {
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(textRect, flags, shown);
        } else {
            DrawEmbossedText(painter, textRect, flags, shown, palette());
        }
    });
}
