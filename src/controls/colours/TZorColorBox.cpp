/*
 * Shows a colour with its alpha and lets the owner replace both through a button. A click runs
 * ButtonClicked, which hands copies to OnBtnClick and stores them only if the handler reports a
 * change; the setters then ask for a repaint. ApplyStyle alone decides the height and the place of
 * the button, and it runs again after each resize. paintEvent draws the bevels first and then one
 * of three faces: transparent, none or a plain colour.
 */
#include "TZorColorBox.h"
#include "EventGuard.h"

#include "CheckerPattern.h"
#include "Colors.h"
#include "TImgSpeedBtn.h"
#include "TMyImageList.h"

#include <QPainter>
#include <QResizeEvent>

TZorColorBox::TZorColorBox(QWidget *parent)
    : TCustomZorPanel(parent)
{
    SetBevelOuter(TBevelCut::bvRaised);
    SetBevelInner(TBevelCut::bvLowered);
    SetBorderWidth(1);
    FButton = new TImgSpeedBtn(this);
    FButton->setObjectName(QStringLiteral("Button"));
    FButton->SetDefaultImages(true);
    FButton->SetEnabledIndex(18);
    FButton->OnClick = [this](QObject *) { ButtonClicked(); };
    // The button has to exist by now, as ApplyStyle uses it. Qt holds back the resize event of a
    // widget not yet shown, so ApplyStyle is called directly as well.
    resize(100, 30);
    ApplyStyle();
}

void TZorColorBox::ApplyStyle()
{
    const int side = FNewStyle ? 30 : 25;
    setFixedHeight(side);
    FButton->SetDefaultSize(FNewStyle ? dsImages22 : dsImages18);
    // Keeps the button at the right edge: at a width of 100 it starts at 70 in the new style and
    // at 75 in the old one.
    FButton->setGeometry(width() - side, 0, side, side);
}

void TZorColorBox::resizeEvent(QResizeEvent *event)
{
    RunGuarded([&] {
        TCustomZorPanel::resizeEvent(event);
        ApplyStyle();
    });
}

void TZorColorBox::SetInnerColor(TColor value)
{
    if (value == FInnerColor)
        return;
    FInnerColor = value;
    update();
}

void TZorColorBox::SetInnerAlpha(quint8 value)
{
    if (value == FInnerAlpha)
        return;
    FInnerAlpha = value;
    update();
}

void TZorColorBox::SetNewStyle(bool value)
{
    FNewStyle = value;
    ApplyStyle();
}

void TZorColorBox::SetEnabled(bool value)
{
    TCustomZorPanel::SetEnabled(value);
    FButton->setEnabled(value);
    update();
}

void TZorColorBox::ButtonClicked()
{
    if (!OnBtnClick)
        return;
    // The handler works on copies, so what it writes is dropped unless it sets changed. OnChanged
    // comes after both setters and therefore sees the new colour together with the new alpha;
    // calling the setters from outside does not raise it.
    TColor color = FInnerColor;
    quint8 alpha = FInnerAlpha;
    bool changed = false;
    OnBtnClick(this, color, alpha, changed);
    if (!changed)
        return;
    SetInnerAlpha(alpha);
    SetInnerColor(color);
    if (OnChanged)
        OnChanged(this);
}

QString TZorColorBox::SwatchText() const
{
    if (FInnerColor == clTransparent)
        return QStringLiteral("Transparent");
    if (FInnerColor != clNone && FInnerAlpha != 255)
        return QString::number(FInnerAlpha * 100 / 255) + QLatin1Char('%');
    return {};
}

QRect TZorColorBox::SwatchRect() const
{
    return QRect(0, 0, width() - 25, height());
}

const QPixmap &TZorColorBox::TransparentPattern()
{
    // Our own pattern: a fine grey and white checkerboard.
    static const QPixmap pattern = CheckerPattern(3, QColor(0xD0, 0xD0, 0xD0));
    return pattern;
}

void TZorColorBox::paintEvent(QPaintEvent *)
{
    RunGuardedDeferred([&] {
        QPainter painter(this);
        const QPalette &pal = palette();
        QRect r = SwatchRect();
        painter.fillRect(rect(), ToQColor(clBtnFace, pal));
        const QColor highlight = ToQColor(clBtnHighlight, pal);
        const QColor shadow = ToQColor(clBtnShadow, pal);
        const auto bevel = [&](TBevelCut cut) {
            if (cut == TBevelCut::bvRaised)
                Frame3D(painter, r, highlight, shadow, BevelWidth());
            else if (cut == TBevelCut::bvLowered)
                Frame3D(painter, r, shadow, highlight, BevelWidth());
        };
        // Drawn from the outside in, all on the same r: outer bevel, border, inner bevel.
        bevel(BevelOuter());
        const QColor frame = ToQColor(Color(), pal);
        Frame3D(painter, r, frame, frame, BorderWidth());
        bevel(BevelInner());
        r.adjust(1, 1, -1, -1);
        if (r.isEmpty())
            return;

        if (FInnerColor == clTransparent) {
            painter.fillRect(r, QBrush(TransparentPattern()));
            QFont font(QStringLiteral("Liberation Sans Narrow"));
            font.setPointSize(8);
            painter.setFont(font);
            painter.setPen(Qt::black);
            const QString text = painter.fontMetrics().elidedText(SwatchText(), Qt::ElideRight, r.width());
            painter.drawText(r, Qt::AlignCenter, text);
            return;
        }
        if (FInnerColor == clNone) {
            // The none value names no colour: the window colour under the cross.
            painter.fillRect(r, ToQColor(clWindow, pal));
            QPen pen(ToQColor(clBtnFace, pal), 2);
            painter.setPen(pen);
            const QRect cross = r.adjusted(2, 2, -2, -2);
            painter.drawLine(cross.topLeft(), cross.bottomRight());
            painter.drawLine(cross.bottomLeft(), cross.topRight());
            return;
        }
        painter.fillRect(r, ColorToQColor(FInnerColor));
        const QString text = SwatchText();
        if (!text.isEmpty()) {
            // The alpha is not blended into the fill, so the ink depends on the plain colour
            // alone: dark ink from a luminance of 128 up, light ink below, and a softer grey of
            // either kind when disabled.
            const bool light = ColorLuminance(FInnerColor) >= 128;
            QColor ink = light ? QColor(Qt::black) : QColor(Qt::white);
            if (!Enabled())
                ink = ColorToQColor(light ? clGray : clSilver);
            painter.setPen(ink);
            painter.drawText(r, Qt::AlignCenter, text);
        }
    });
}
