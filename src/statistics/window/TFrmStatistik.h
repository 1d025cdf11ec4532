#pragma once

#include "StatisticsCounts.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <array>

class BarMarks;
class PieMarks;
class QChart;
class QChartView;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabBar;
class QTimer;
class TFilterBox;

// The statistics window, view 5 of the main window: the counts of the
// catalogue's recordings and media, one at a time, as a pie, column or bar
// chart; small shares can be gathered into "Weitere".
class TFrmStatistik : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmStatistik(QWidget *parent = nullptr);
    ~TFrmStatistik() override;

    // View hooks; tab -1 is the stored tab.
    void ShowView(int tab);
    void SelectPage(int tab);
    void HideView();

    // Components, by their names.
    QTabBar *TCRegister = nullptr;
    QChartView *Diagramm = nullptr;
    QGroupBox *RGBDiaArt = nullptr;
    QRadioButton *RBKreis = nullptr;
    QRadioButton *RBSaeulen = nullptr;
    QRadioButton *RBBalken = nullptr;
    QRadioButton *RBProzent = nullptr;
    QRadioButton *RBAnzahl = nullptr;
    QWidget *PnWeitere = nullptr;
    QSpinBox *NUDWeitere = nullptr;
    QStackedWidget *NBKategorien = nullptr;
    QGroupBox *RGBAufnInfos = nullptr;
    std::array<QRadioButton *, 8> AufnInfos {}; // by Tag 1 to 7
    QWidget *PnKategorien = nullptr;
    QRadioButton *RBGesamt = nullptr;
    QRadioButton *RBAusgwKat = nullptr;
    TFilterBox *FBStatKategorien = nullptr;
    QGroupBox *RGBMedienInfos = nullptr;
    std::array<QRadioButton *, 16> MedienInfos {}; // by Tag 1 to 15
    QTimer *Timer1 = nullptr;

    StatisticsCounts Counts;
    // What the chart shows now.
    TChartData Shown;
    int ChartKind() const; // 1 pie, 2 columns, 3 bars

    // Handlers, public for the tests that drive the window as a user would.
    void TabChanged();
    void ShowChart(const TChartData &chart);
    void KindChanged();
    void CategoryFilterChanged();
    // The labels on the chart's points as drawn ("Krimi 25 %").
    QStringList PointLabels() const;

private:
    QGroupBox *radioGroup(QWidget *parent, const QString &title, const QStringList &items,
        QRadioButton **buttons, const std::function<void()> &clicked);
    void fillCategoryFilter();
    void countRecordingsIfNeeded();
    int checkedTag(const QRadioButton *const *buttons, int count) const;
    void storeSettings();
    void restoreSettings();
    bool FChanging = false;
    QPointer<PieMarks> FPieMarks;
    QPointer<BarMarks> FBarMarks;
    QMargins FChartMargins;
};
