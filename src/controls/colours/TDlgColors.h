#pragma once

#include "ColorDlgModel.h"

#include <QDialog>

class QCheckBox;
class QStackedWidget;
class TImgButton;
class TInfoLabel;
class TMyPageControl;
class TMyTabSheet;
class TZorPanel;
class ColorGridView;
class ColorSpaceView;
class ColorSliderView;
class ColorShape;
class QLabel;
class TNumUpDown;

// The program's own colour chooser ("Farben"): the named colours as a grid
// of 11 rows by 13 columns with keyboard selection ("Standard"), and a
// hue-saturation-value editor with a colour space, a slider and number
// fields ("Erweitert").
class TDlgColors : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgColors(QWidget *parent = nullptr);
    ~TDlgColors() override;

    // Runs the dialog; on OK sets `color` (the transparent value when
    // allowed and checked) and answers true; Cancel leaves it untouched.
    static bool Execute(TColor &color, bool allowTransparent, QWidget *parent = nullptr);

    // The steps of Execute, for the dialog's own use and for tests.
    void ShowColor(TColor color, bool allowTransparent);
    TColor ResultColor() const;

    const ColorDlgModel &Model() const { return m_model; }
    TMyPageControl *PageControl() const { return PageControl1; }
    bool TransparentChecked() const;

    // Selects a grid cell as a mouse press does.
    void PressCell(int column, int row);
    // The number fields of the editor ("NUDColorH" ... "NUDColorB").
    TNumUpDown *Spin(const QString &name) const;
    // Picks on the colour space or the slider as a press there does.
    void PickSpace(const QPoint &at);
    void PickSlider(int y);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class ColorGridView;
    friend class ColorSpaceView;
    friend class ColorSliderView;

    void BuildStandardPage();
    void BuildExtendedPage();
    void MakeCurrent(TColor color);
    void ModelChanged();
    void TransparentToggled(bool checked);
    void PageChanged(int index);
    void SetSpinValues();
    void UpdateNameLabel();
    void SpinChanged(TNumUpDown *spin);

    ColorDlgModel m_model;
    bool m_dragging = false;
    bool m_updatingSpins = false;

    TMyPageControl *PageControl1;
    TMyTabSheet *TSStandard;
    TMyTabSheet *TSErweitert;
    QLabel *LbFarbe;
    TInfoLabel *TxtFarbe;
    ColorGridView *DGColors;
    QStackedWidget *NBZusatz;
    QCheckBox *CBTransparent;
    TZorPanel *PnFarbraum;
    ColorSpaceView *PBFarbraum;
    ColorSliderView *PBSlider;
    TNumUpDown *NUDColorH;
    TNumUpDown *NUDColorS;
    TNumUpDown *NUDColorV;
    TNumUpDown *NUDColorR;
    TNumUpDown *NUDColorG;
    TNumUpDown *NUDColorB;
    ColorShape *ShNeu;
    ColorShape *ShAkt;
    TImgButton *BtnOK;
    TImgButton *BtnCancel;
};
