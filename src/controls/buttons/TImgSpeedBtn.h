#pragma once

#include "TCustomSpeedBtn.h"

// The speed button with the picture rules of TImgButton. Its kind gives it
// only a picture: no caption, no result.
class TImgSpeedBtn : public TCustomSpeedBtn
{
    Q_OBJECT

public:
    explicit TImgSpeedBtn(QWidget *parent = nullptr);

    TImgButtonKind Kind() const { return m_settings.kind; }
    void SetKind(TImgButtonKind kind);
    bool DefaultImages() const { return m_settings.defaultImages; }
    void SetDefaultImages(bool value);
    TBtnDefaultSize DefaultSize() const { return m_settings.defaultSize; }
    void SetDefaultSize(TBtnDefaultSize size);
    void SetEnabledImages(ButtonImageList list);
    void SetDisabledImages(ButtonImageList list);
    int EnabledIndex() const { return m_settings.enabledIndex; }
    // A disabled index that equalled the old enabled index follows it.
    void SetEnabledIndex(int index);
    int DisabledIndex() const { return m_settings.disabledIndex; }
    void SetDisabledIndex(int index);

    ButtonPicture CurrentPicture() const { return ChooseButtonPicture(m_settings, isEnabled()); }

protected:
    QSize GlyphSize() const override;
    void DrawGlyph(QPainter &painter, const QRect &area, bool enabled) const override;
    void AdjustSize() override;

private:
    void changed();
    ButtonPictureSettings m_settings;
};
