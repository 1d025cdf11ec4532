#pragma once

#include "MediumContents.h"
#include "TListTabPage.h"

class QCheckBox;
class QDoubleSpinBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TFieldTreeView;
class TPreview;

// The tab "Inhaltsverzeichnis": the fields of the table of contents, its
// options, margins and six fonts, and the live preview of the range's
// first medium, repainted by every change.
class TSInhalt : public TListTabPage
{
    Q_OBJECT

public:
    explicit TSInhalt(QWidget *parent = nullptr);

    // The tree is built again from the opened database before its stored
    // set is applied.
    void DatabaseOpened() override;
    // The options, margins and limits; fonts are stored when chosen.
    void SaveSettings() override;
    bool Print() override;
    TContentsOptions Options() const;
    // How often the preview was painted (for the tests of its repaints).
    int PreviewPaints() const { return m_paints; }

    TFieldTreeView *TVInhalt;
    TPreview *PvInhalt = nullptr;
    QCheckBox *CBNeueSeite;
    QCheckBox *CBLeereAngaben;
    QCheckBox *CBTitelRahmen;
    QRadioButton *RBInhStwAlle;
    QRadioButton *RBInhStwNur;
    QSpinBox *NUDInhStw;
    QRadioButton *RBInhPersAlle;
    QRadioButton *RBInhPersNur;
    QSpinBox *NUDInhPers;
    QDoubleSpinBox *FIInhRandLinks;
    QDoubleSpinBox *FIInhRandRechts;
    QPushButton *BtnInhKassNr;
    QPushButton *BtnInhPosNr;
    QPushButton *BtnInhLabel;
    QPushButton *BtnInhTexte;
    QPushButton *BtnInhalt;
    QPushButton *BtnKommentar;
    TContentsOptions Fonts;

protected:
    void changed() override;

private:
    void paintPreview();
    int m_paints = 0;
};
