#pragma once

#include "BlendFill.h"
#include "ColorBlendInfo.h"
#include "TCustomZorPanel.h"
#include "TZorColorBox.h"

class TDataComboBox;

// Two colour boxes with the list of the 31 blend-fill shapes between them;
// each list entry previews its shape in the current colours. The print
// window's layout editor chooses the background of layout areas with it.
class TColorBlend : public TCustomZorPanel
{
    Q_OBJECT

public:
    explicit TColorBlend(QWidget *parent = nullptr);

    TColor Color1() const { return FColor1; }
    void SetColor1(TColor value);
    quint8 Alpha1() const { return FAlpha1; }
    void SetAlpha1(quint8 value);
    TColor Color2() const { return FColor2; }
    void SetColor2(TColor value);
    quint8 Alpha2() const { return FAlpha2; }
    void SetAlpha2(quint8 value);
    TBlendFillType BlendFill() const { return FBlendFill; }
    void SetBlendFill(TBlendFillType value);
    int BtnWidths() const { return FBtnWidths; }
    void SetBtnWidths(int value);
    bool NewStyle() const { return FNewStyle; }
    void SetNewStyle(bool value);
    void SetEnabled(bool value) override;

    void GetBlendInfo(TColorBlendInfo &info) const;
    // Sets all six values and fires OnChange once.
    void SetBlendInfo(const TColorBlendInfo &info);

    TZorColorBox *ColorBox1() const { return FBox1; }
    TZorColorBox *ColorBox2() const { return FBox2; }
    TDataComboBox *FillList() const { return FList; }

    TNotifyEvent OnChange;
    // The sender is the TColorBlend.
    TZCBBtnClick OnColorBox1Click;
    TZCBBtnClick OnColorBox2Click;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Changed();
    void LayoutParts();
    void FillTypeList();
    void DrawEntry(int index, const QRect &rect, TOwnerDrawState state);
    void BoxClicked(int box, TColor &color, quint8 &alpha, bool &changed);

    TColor FColor1 = clAqua;
    quint8 FAlpha1 = 255;
    TColor FColor2 = clBlue;
    quint8 FAlpha2 = 255;
    TBlendFillType FBlendFill = bfColor1;
    int FBtnWidths = 75;
    bool FNewStyle = true;
    bool FNotify = true;
    TZorColorBox *FBox1;
    TZorColorBox *FBox2;
    TDataComboBox *FList;
};
