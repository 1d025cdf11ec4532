/*
 * Keeps its picture choice in one settings record and asks ChooseButtonPicture for list, index and
 * state whenever it measures or paints. Setters that can alter the glyph's size go through
 * changed(), which measures again before repainting. Handing over an image list or an enabled
 * index also switches the kind to bkCustom.
 */
#include "TImgSpeedBtn.h"

#include "EventGuard.h"

#include <QPainter>

TImgSpeedBtn::TImgSpeedBtn(QWidget *parent)
    : TCustomSpeedBtn(parent)
{ }

void TImgSpeedBtn::changed()
{
    AdjustSize();
    update();
}

void TImgSpeedBtn::SetKind(TImgButtonKind kind)
{
    // A kind below bkCustom, or from ImgButtonKindCount up, is stored as bkCustom.
    m_settings.kind = (kind < bkCustom || kind >= ImgButtonKindCount) ? bkCustom : kind;
    changed();
}

void TImgSpeedBtn::SetDefaultImages(bool value)
{
    m_settings.defaultImages = value;
    changed();
}

void TImgSpeedBtn::SetDefaultSize(TBtnDefaultSize size)
{
    m_settings.defaultSize = size;
    changed();
}

void TImgSpeedBtn::SetEnabledImages(ButtonImageList list)
{
    m_settings.enabledImages = list;
    m_settings.kind = bkCustom;
    if (list.alpha)
        // unguarded: a repaint request, connected once however often the list is set.
        QObject::connect(list.alpha.data(), &TMyImageList::Changed, this, qOverload<>(&QWidget::update),
            Qt::UniqueConnection);
    changed();
}

void TImgSpeedBtn::SetDisabledImages(ButtonImageList list)
{
    m_settings.disabledImages = list;
    m_settings.kind = bkCustom;
    changed();
}

void TImgSpeedBtn::SetEnabledIndex(int index)
{
    // Compared before the enabled index is overwritten: with both at 3, setting 5 moves both to 5;
    // with 3 and 4, the 4 stays.
    if (m_settings.disabledIndex == m_settings.enabledIndex)
        m_settings.disabledIndex = index;
    m_settings.enabledIndex = index;
    m_settings.kind = bkCustom;
    changed();
}

void TImgSpeedBtn::SetDisabledIndex(int index)
{
    m_settings.disabledIndex = index;
    update();
}

QSize TImgSpeedBtn::GlyphSize() const
{
    const ButtonPicture picture = CurrentPicture();
    // A negative index means no picture, so no room is taken for one.
    return picture.index >= 0 ? picture.list.size() : QSize();
}

void TImgSpeedBtn::DrawGlyph(QPainter &painter, const QRect &area, bool enabled) const
{
    const ButtonPicture picture = ChooseButtonPicture(m_settings, enabled);
    picture.list.draw(painter, area.topLeft(), picture.index, picture.enabled, palette());
}

void TImgSpeedBtn::AdjustSize()
{
    TCustomSpeedBtn::AdjustSize();
}
