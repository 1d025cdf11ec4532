#include "ShellFixture.h"

#include "InstallStatisticsWindow.h"
#include "TFrmStatistik.h"

#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>

namespace {

class StatisticsWindowTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        InstallStatisticsWindow();
    }

    TFrmStatistik *Open(int tab)
    {
        form->ShowViewNumber(ViewStatistik, tab);
        return qobject_cast<TFrmStatistik *>(form->View(ViewStatistik)->Form());
    }
};

TEST_F(StatisticsWindowTest, AnEmptyCatalogueGivesEmptyChartsWithoutNan)
{
    start();
    TFrmStatistik *w = Open(0);
    ASSERT_NE(w, nullptr);
    for (int tab = 0; tab < 4; ++tab) {
        w->TCRegister->setCurrentIndex(tab);
        for (QRadioButton *kind : { w->RBKreis, w->RBSaeulen, w->RBBalken }) {
            if (!kind->isEnabled())
                continue;
            kind->click();
            for (const QString &label : w->PointLabels())
                EXPECT_FALSE(label.contains(QStringLiteral("nan"), Qt::CaseInsensitive))
                    << label.toStdString();
        }
    }
}

TEST_F(StatisticsWindowTest, TheOptionChartSwitchesThePieToColumns)
{
    start();
    TMediumInfo *m = Cassette(1);
    Recording(m, QStringLiteral("Das Boot"), 0, 3600, LongPlay);
    Recording(m, QStringLiteral("Tagesschau"), 3600, 900);
    TFrmStatistik *w = Open(2);
    w->RBKreis->click();
    EXPECT_EQ(w->ChartKind(), 1);
    w->AufnInfos[7]->click(); // LongPlay
    EXPECT_EQ(w->Diagramm->chart()->title(), QStringLiteral("normal / LongPlay (Aufnahmen)"));
    EXPECT_EQ(w->PointLabels(), QStringList({ "normal 50 %", "LongPlay 50 %" }));
    w->RBAnzahl->click();
    EXPECT_EQ(w->PointLabels(), QStringList({ "normal 1", "LongPlay 1" }));
    w->AufnInfos[6]->click(); // options
    EXPECT_EQ(w->ChartKind(), 2);
    EXPECT_FALSE(w->RBKreis->isEnabled());
    w->AufnInfos[1]->click();
    EXPECT_TRUE(w->RBKreis->isEnabled());
    // Freed 60 s after being hidden.
    form->ShowViewNumber(ViewMedienVerw, -1);
    ASSERT_TRUE(w->Timer1->isActive());
    QMetaObject::invokeMethod(w->Timer1, "timeout");
    EXPECT_EQ(form->View(ViewStatistik), nullptr);
}

// Columns and bars: the legend cut the names to their first letters and
// the marks of side-by-side bars ran into each other; a white bar vanished
// on the white chart and its mark with it.
TEST_F(StatisticsWindowTest, ColumnsAndBarsAreNamedByTheirAxisWithReadableMarks)
{
    start();
    TMediumInfo *m = Cassette(1);
    Recording(m, QStringLiteral("Das Boot"), 0, 3600, LongPlay);
    Recording(m, QStringLiteral("Tagesschau"), 3600, 900);
    TFrmStatistik *w = Open(2);
    w->AufnInfos[7]->click(); // LongPlay: "normal" and "LongPlay"
    for (QRadioButton *kind : { w->RBSaeulen, w->RBBalken }) {
        SCOPED_TRACE(kind->text().toStdString());
        kind->click();
        QChart *chart = w->Diagramm->chart();
        EXPECT_FALSE(chart->legend()->isVisible());
        const QList<QAbstractAxis *> axes = chart->axes(kind == w->RBSaeulen ? Qt::Horizontal : Qt::Vertical);
        ASSERT_EQ(axes.size(), 1);
        auto *names = qobject_cast<QBarCategoryAxis *>(axes.first());
        ASSERT_NE(names, nullptr);
        EXPECT_EQ(names->categories(), QStringList({ "normal", "LongPlay" }));
        EXPECT_EQ(w->PointLabels(), QStringList({ "normal 50", "LongPlay 50" }));
        for (QAbstractSeries *series : chart->series()) {
            for (QBarSet *set : qobject_cast<QAbstractBarSeries *>(series)->barSets()) {
                EXPECT_NE(set->borderColor(), set->color()) << set->label().toStdString();
                EXPECT_NE(set->labelColor(), set->color()) << set->label().toStdString();
            }
        }
    }
}

} // namespace
