#pragma once

#include "ControlEvents.h"
#include "EventGuard.h"
#include "TCustomZorPanel.h"

#include <QPointer>

#include <functional>

class TImgSpeedBtn;

// Asks the owner for a new colour and alpha; Changed comes in false.
using TZCBBtnClick = std::function<void(QObject *sender, TColor &color, quint8 &alpha, bool &changed)>;

// A colour swatch with a button at its right edge that asks the owner for
// a new colour. Transparent shows a pattern and the word "Transparent", the
// none value a cross, a colour with alpha its opacity in percent.
class TZorColorBox : public TCustomZorPanel
{
    Q_OBJECT

public:
    explicit TZorColorBox(QWidget *parent = nullptr);

    TColor InnerColor() const { return FInnerColor; }
    void SetInnerColor(TColor value);
    quint8 InnerAlpha() const { return FInnerAlpha; }
    void SetInnerAlpha(quint8 value);
    // New style: 30 high with a 30 x 30 button; old style 25 and 25 x 25.
    bool NewStyle() const { return FNewStyle; }
    void SetNewStyle(bool value);
    void SetEnabled(bool value) override;

    TImgSpeedBtn *Button() const { return FButton; }
    // The text written over the swatch: "Transparent", "50%" or nothing.
    QString SwatchText() const;
    QRect SwatchRect() const;

    TZCBBtnClick OnBtnClick;
    TNotifyEvent OnChanged;

    // The pattern behind the transparent value.
    static const QPixmap &TransparentPattern();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ButtonClicked();
    void ApplyStyle();

    TColor FInnerColor = clWhite;
    quint8 FInnerAlpha = 255;
    bool FNewStyle = true;
    TImgSpeedBtn *FButton = nullptr;
};
