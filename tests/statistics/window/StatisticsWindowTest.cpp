#include "ShellFixture.h"

#include "InstallStatisticsWindow.h"
#include "TFrmStatistik.h"

#include <QChart>
#include <QChartView>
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

} // namespace
