#pragma once

#include "MultiLineList.h"
#include "TListPrintTab.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class TFieldTreeView;

// The tab "Mehrzeilige Listen": the primary order with the page of its
// secondary choices, the person and keyword limits, the information-field
// tree, margins, fonts and the filters. Everything but the fonts is stored
// when the tab is left and read back at the next opening of the database.
class TSMListen : public TListPrintTab
{
    Q_OBJECT

public:
    explicit TSMListen(QWidget *parent = nullptr);

    // The tree is built again from the opened database before its stored
    // set is applied.
    void DatabaseOpened() override;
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

protected:
    QString filterPrefix() const override { return QStringLiteral("TSMListen-"); }
    bool run(const TListFilters &filters) override;

private:
    QGroupBox *limitGroup(const QString &caption, QRadioButton *&all, QRadioButton *&only, QSpinBox *&count,
        QCheckBox *&wrap, const char *prefix);
};
