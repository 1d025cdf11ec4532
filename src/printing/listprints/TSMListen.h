#pragma once

#include "MultiLineList.h"
#include "TListTabPage.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class TFieldTreeView;
class TListFilterGroup;

// The tab "Mehrzeilige Listen": the primary order with the page of its
// secondary choices, the person and keyword limits, the information-field
// tree, margins, fonts and the filters.
class TSMListen : public TListTabPage
{
    Q_OBJECT

public:
    explicit TSMListen(QWidget *parent = nullptr);

    // The tree is built again from the opened database before its stored
    // set is applied.
    void DatabaseOpened() override;
    bool Print() override;
    // The filter choices of the tab (of the list kind shown).
    void SaveSettings() override;
    TMultiLineListOptions Options() const;

    QButtonGroup *RGSort10;
    QStackedWidget *NBSort2;
    // RGSort20, RGSort21, RGSort22, RGSort23, RGSort25, RGSort24, RGSort26,
    // RGSort27: the pages in the order of the primary orders.
    std::array<QButtonGroup *, 8> PageGroups {};
    QCheckBox *CBMZLAlphaSort;
    QDoubleSpinBox *FIMListLinks;
    QDoubleSpinBox *FIMListRechts;
    QRadioButton *RBMzlPersAlle;
    QRadioButton *RBMzlPersNur;
    QSpinBox *IIMzlPers;
    QCheckBox *CBMzlPersMehrere;
    QRadioButton *RBMzlStwAlle;
    QRadioButton *RBMzlStwNur;
    QSpinBox *IIMzlStw;
    QCheckBox *CBMzlStwMehrere;
    TFieldTreeView *TVMZListe;
    QPushButton *BtnLstLabel;
    QPushButton *BtnLstTexte;
    QLabel *TxtLstLabel;
    QLabel *TxtLstTexte;
    TListFilterGroup *GBFilter;
    TFont LabelFont { QStringLiteral("Times New Roman"), 10, 0, 0 };
    TFont ValueFont { QStringLiteral("Arial"), 10, 0, 0 };

private:
    QGroupBox *limitGroup(const QString &caption, QRadioButton *&all, QRadioButton *&only, QSpinBox *&count,
        QCheckBox *&wrap, const char *prefix);
};
