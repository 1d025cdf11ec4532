/*
 * Joins two colour boxes and an owner-drawn list of fills into one control whose own fields hold
 * the values. Setters ignore an unchanged value, otherwise store it, pass it to the child and call
 * Changed(), which repaints the list and fires OnChange. FNotify mutes OnChange while several
 * values are set together. Clicks on a box go out to the owner's handler, which may edit the
 * colour and alpha; picks in the list come back through SetBlendFill.
 */
#include "TColorBlend.h"
#include "EventGuard.h"

#include "Colors.h"
#include "GdiPStuff.h"
#include "ItemStrings.h"
#include "TDataComboBox.h"
#include "TMyGraphics.h"

#include <QPainter>

TColorBlend::TColorBlend(QWidget *parent)
    : TCustomZorPanel(parent)
    , FBox1(new TZorColorBox(this))
    , FBox2(new TZorColorBox(this))
    , FList(new TDataComboBox(this))
{
    FBox1->setObjectName(QStringLiteral("ColorBox1"));
    FBox2->setObjectName(QStringLiteral("ColorBox2"));
    FList->setObjectName(QStringLiteral("FillList"));
    FBox1->SetInnerColor(FColor1);
    FBox2->SetInnerColor(FColor2);
    FBox1->OnBtnClick
        = [this](QObject *, TColor &c, quint8 &a, bool &changed) { BoxClicked(1, c, a, changed); };
    FBox2->OnBtnClick
        = [this](QObject *, TColor &c, quint8 &a, bool &changed) { BoxClicked(2, c, a, changed); };
    FList->SetStyle(csOwnerDrawFixed);
    FList->SetItemHeight(24);
    FList->OnDrawItem = [this](QWidget *, int index, const QRect &rect, TOwnerDrawState state) {
        DrawEntry(index, rect, state);
    };
    FList->OnSelect = [this](QObject *) { SetBlendFill(TBlendFillType(FList->GetValue())); };
    FillTypeList();
    setFixedHeight(34);
    resize(241, 34);
    // Places the parts now rather than waiting for a resize event, which Qt holds back while the
    // widget is hidden.
    LayoutParts();
}

void TColorBlend::FillTypeList()
{
    if (FList->Items().Count() > 0)
        return;
    // Each entry carries its fill type as its object, so the list's order need not match the
    // enum's values.
    for (TBlendFillType type : BlendFillListOrder())
        FList->Items().AddObject(BlendFillName(type), IntToObject(type));
    FList->SetItemIndex(0);
}

void TColorBlend::LayoutParts()
{
    const int top = FNewStyle ? 2 : 4;
    const int boxHeight = FNewStyle ? 30 : 26;
    // With width 241 and button width 75, the first box covers 4 to 79, the list starts at 83 and
    // is 75 wide, and the second box starts at 162, leaving gaps of 4.
    FBox1->setGeometry(4, top, FBtnWidths, boxHeight);
    FBox2->setGeometry(width() - FBtnWidths - 4, top, FBtnWidths, boxHeight);
    FList->setGeometry(FBtnWidths + 8, 2, width() - 2 * FBtnWidths - 16, 30);
}

void TColorBlend::resizeEvent(QResizeEvent *event)
{
    RunGuarded([&] {
        TCustomZorPanel::resizeEvent(event);
        LayoutParts();
    });
}

void TColorBlend::Changed()
{
    // Repaints even while notification is off, because the entries preview the current colours and
    // alphas.
    FList->update();
    if (FNotify && OnChange)
        OnChange(this);
}

void TColorBlend::SetColor1(TColor value)
{
    if (value == FColor1)
        return;
    FColor1 = value;
    FBox1->SetInnerColor(value);
    Changed();
}

void TColorBlend::SetAlpha1(quint8 value)
{
    if (value == FAlpha1)
        return;
    FAlpha1 = value;
    FBox1->SetInnerAlpha(value);
    Changed();
}

void TColorBlend::SetColor2(TColor value)
{
    if (value == FColor2)
        return;
    FColor2 = value;
    FBox2->SetInnerColor(value);
    Changed();
}

void TColorBlend::SetAlpha2(quint8 value)
{
    if (value == FAlpha2)
        return;
    FAlpha2 = value;
    FBox2->SetInnerAlpha(value);
    Changed();
}

void TColorBlend::SetBlendFill(TBlendFillType value)
{
    // A refused value puts the list back on the current fill. The equal case also ends the round
    // trip when selecting an entry leads back here.
    if (int(value) >= BlendFillTypeCount || value == FBlendFill) {
        FList->SetSelectedData(IntToObject(FBlendFill));
        return;
    }
    FBlendFill = value;
    FList->SetSelectedData(IntToObject(value));
    Changed();
}

void TColorBlend::SetBtnWidths(int value)
{
    FBtnWidths = value;
    LayoutParts();
}

void TColorBlend::SetNewStyle(bool value)
{
    FNewStyle = value;
    FBox1->SetNewStyle(value);
    FBox2->SetNewStyle(value);
    LayoutParts();
}

void TColorBlend::SetEnabled(bool value)
{
    TCustomZorPanel::SetEnabled(value);
    FBox1->SetEnabled(value);
    FBox2->SetEnabled(value);
    FList->setEnabled(value);
}

void TColorBlend::GetBlendInfo(TColorBlendInfo &info) const
{
    info = { FColor1, FAlpha1, FColor2, FAlpha2, FBlendFill, Enabled() };
}

void TColorBlend::SetBlendInfo(const TColorBlendInfo &info)
{
    // Mutes the setters so that up to five changes do not each reach OnChange with a half-updated
    // state.
    FNotify = false;
    SetColor1(info.Color1);
    SetAlpha1(info.Alpha1);
    SetColor2(info.Color2);
    SetAlpha2(info.Alpha2);
    SetBlendFill(info.BlendFill);
    SetEnabled(info.Enabled);
    FNotify = true;
    // Fires once even when none of the values differed.
    if (OnChange)
        OnChange(this);
}

void TColorBlend::BoxClicked(int box, TColor &color, quint8 &alpha, bool &changed)
{
    const TZCBBtnClick &handler = box == 1 ? OnColorBox1Click : OnColorBox2Click;
    // Without a handler the click has no effect, as the control brings no colour choice of its
    // own.
    if (!handler)
        return;
    // The handler edits colour and alpha by reference; they are taken over only when it also sets
    // changed.
    handler(this, color, alpha, changed);
    if (!changed)
        return;
    // The box takes the values itself when this returns; the control's own
    // fields follow here, with one change notification.
    FNotify = false;
    if (box == 1) {
        SetAlpha1(alpha);
        SetColor1(color);
    } else {
        SetAlpha2(alpha);
        SetColor2(color);
    }
    FNotify = true;
    // Called after FNotify is back on, so the handler's result is reported once, even if it equals
    // the old values.
    Changed();
}

void TColorBlend::DrawEntry(int index, const QRect &rect, TOwnerDrawState state)
{
    QPainter *canvas = FList->Canvas();
    // The canvas can be null, and an index outside the list has neither fill nor name to show.
    if (!canvas || index < 0 || index >= FList->Items().Count())
        return;
    const auto type = TBlendFillType(ObjectToInt(FList->Items().GetObject(index)));
    canvas->save();
    // The checkerboard is needed only when one of the colours is translucent; two opaque colours
    // skip it.
    if (FAlpha1 < 255 || FAlpha2 < 255)
        canvas->fillRect(rect, CheckerboardBrush());
    canvas->restore();
    {
        // The preview draws with the picture layer's surface in pixel units.
        QImage preview(rect.size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels; clearing it lets the checkerboard show through
        // translucent parts.
        preview.fill(Qt::transparent);
        {
            // The inner block ends the graphics object before the image it draws on is read.
            TMyGraphics graphics(&preview, true, false);
            BlendFillGP(graphics, QRectF(0, 0, rect.width(), rect.height()), ColorToQColor(FColor1, FAlpha1),
                ColorToQColor(FColor2, FAlpha2), type);
        }
        canvas->drawImage(rect.topLeft(), preview);
    }
    canvas->save();
    QFont font = canvas->font();
    font.setBold(true);
    canvas->setFont(font);
    const QString text = FList->Items().Get(index);
    canvas->setPen(Qt::white);
    // Four white copies, each shifted by one pixel, form an outline that keeps the name readable
    // on dark fills. The coloured text must come last to lie on top.
    for (const QPoint &offset : { QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1) })
        canvas->drawText(rect.translated(offset), Qt::AlignCenter | Qt::TextSingleLine, text);
    canvas->setPen(state.testFlag(TOwnerDrawStateFlag::odFocused) ? Qt::red : Qt::black);
    canvas->drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
    canvas->restore();
}
