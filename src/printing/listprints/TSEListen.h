#pragma once

#include "SingleLineList.h"
#include "TListTabPage.h"

#include <array>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;
class TListFilterGroup;

// The tab "Einzeilige Listen": the list kind, six columns of content, font
// attribute, colour and width (the first two also the sort keys with their
// directions), heads, margins, fonts and the filters.
class TSEListen : public TListTabPage
{
    Q_OBJECT

public:
    explicit TSEListen(QWidget *parent = nullptr);

    void DatabaseOpened() override;
    bool Print() override;
    // The filter choices of the tab (of the list kind shown).
    void SaveSettings() override;
    TSingleLineListOptions Options() const;
    TListKind ShownListKind() const;

    std::array<QRadioButton *, 3> RGEListenArt {};
    // Per column 1 to 6: content, attribute, colour, width.
    std::array<QComboBox *, 6> CBSpInhalt {};
    std::array<QComboBox *, 6> CBSpAttribut {};
    std::array<QComboBox *, 6> CBSpFarbe {};
    std::array<QComboBox *, 6> CBSpBreite {};
    QToolButton *BtnSortAbst1;
    QToolButton *BtnSortAbst2;
    QCheckBox *CBSpaltenKoepfe;
    QCheckBox *CBEZLAlphaSort;
    QDoubleSpinBox *FIEListLinks;
    QDoubleSpinBox *FIEListRechts;
    QPushButton *BtnLstLabel;
    QPushButton *BtnLstTexte;
    QLabel *TxtLstLabel;
    QLabel *TxtLstTexte;
    TListFilterGroup *GBFilter;
    TFont LabelFont { QStringLiteral("Times New Roman"), 10, 0, 0 };
    TFont ValueFont { QStringLiteral("Arial"), 10, 0, 0 };

private:
    void fillKeys();
    void columnChanged(int column);
    TListKind m_shownKind = lkNormal;
};
