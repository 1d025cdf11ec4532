#include "ShellFixture.h"

#include "InstallStatisticsWindow.h"
#include "LookupCaches.h"
#include "TFrmStatistik.h"
#include "TLookupClass.h"
#include "TabChainWalk.h"

#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QMap>
#include <QPieSeries>
#include <QPieSlice>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <set>

// Qt's object hooks, the ones its debugging tools use: told of every
// QObject as it is made and as it goes.
extern Q_CORE_EXPORT quintptr qtHookData[];

namespace {

// The objects made while it lives that have not gone yet.
class ObjectsLeftBehind
{
public:
    ObjectsLeftBehind()
    {
        current = this;
        previousAdd = qtHookData[AddObject];
        previousRemove = qtHookData[RemoveObject];
        qtHookData[AddObject] = reinterpret_cast<quintptr>(&added);
        qtHookData[RemoveObject] = reinterpret_cast<quintptr>(&removed);
    }
    ~ObjectsLeftBehind()
    {
        qtHookData[AddObject] = previousAdd;
        qtHookData[RemoveObject] = previousRemove;
        current = nullptr;
    }
    ObjectsLeftBehind(const ObjectsLeftBehind &) = delete;
    ObjectsLeftBehind &operator=(const ObjectsLeftBehind &) = delete;

    template<class T> int Count() const
    {
        return int(std::count_if(
            objects.cbegin(), objects.cend(), [](QObject *object) { return qobject_cast<T *>(object); }));
    }

private:
    // The places of the two hooks in Qt's table.
    static constexpr int AddObject = 3;
    static constexpr int RemoveObject = 4;
    static void added(QObject *object) { current->objects.insert(object); }
    static void removed(QObject *object) { current->objects.erase(object); }

    static inline ObjectsLeftBehind *current = nullptr;
    quintptr previousAdd = 0;
    quintptr previousRemove = 0;
    std::set<QObject *> objects;
};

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

    // Eight recordings on a cassette without location: six of them each of
    // its own class, two without class; none names a device.
    void EightRecordings()
    {
        TMediumInfo *m = Cassette(1);
        for (int i = 0; i < 8; ++i) {
            TAufnInfo *r = Recording(m, QStringLiteral("Film %1").arg(i), i * 600.0, 600);
            if (i < 6)
                r->Klasse = KlassenLookup->Add(QStringLiteral("Klasse %1").arg(i + 1));
            SaveRecording(r, false);
        }
    }

    // The texts on the chart as it draws them.
    static QStringList DrawnTexts(TFrmStatistik *w)
    {
        QCoreApplication::processEvents();
        // The items of the chart shown before go only now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList texts;
        for (QGraphicsItem *item : w->Diagramm->scene()->items())
            if (auto *text = dynamic_cast<QGraphicsTextItem *>(item); text && text->isVisible())
                texts.append(text->toPlainText());
        return texts;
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

// The window is built anew each time it is shown after a minute away: the
// chart view made a chart of its own, gave it up for the window's and left
// it behind, some 30 KB a visit. A visit leaves no chart.
// Tab goes from the tab row to the window's choices: the chart is a picture
// that takes no key, and as a stop it showed no focus. Every stop of the
// window shows the focus Tab gives it.
TEST_F(StatisticsWindowTest, TabGoesFromTheTabRowToTheChoicesAndEveryStopShowsItsFocus)
{
    start();
    EightRecordings();
    form->resize(1024, 740);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    TFrmStatistik *w = Open(1);
    ASSERT_NE(w, nullptr);
    QCoreApplication::processEvents();
    const auto chain = tabchain::checkBothWays(w).expected;
    ASSERT_GE(chain.size(), 2U);
    EXPECT_EQ(chain.front(), w->TCRegister);
    EXPECT_EQ(std::find(chain.begin(), chain.end(), w->Diagramm), chain.end());
    // Round from the last stop Tab goes on into the main window, so only
    // what each stop shows is asked here.
    EXPECT_EQ(tabchain::stopsShowingNoFocus(chain).filter(QStringLiteral(" shows no focus")), QStringList());
}

TEST_F(StatisticsWindowTest, AVisitLeavesNoChartBehind)
{
    start();
    EightRecordings();
    // The first visit makes what Qt keeps for the whole run.
    ASSERT_NE(Open(1), nullptr);
    form->ShowViewNumber(ViewMedienVerw, -1);
    form->FreeView(ViewStatistik);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ObjectsLeftBehind left;
    for (int visit = 0; visit < 2; ++visit) {
        TFrmStatistik *w = Open(1);
        ASSERT_NE(w, nullptr);
        w->RBSaeulen->click();
        w->RBKreis->click();
        form->ShowViewNumber(ViewMedienVerw, -1);
        form->FreeView(ViewStatistik);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(form->View(ViewStatistik), nullptr);
    }
    EXPECT_EQ(left.Count<QChart>(), 0);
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
        // The bars' axis runs upwards: the first point is its last name.
        EXPECT_EQ(names->categories(),
            kind == w->RBSaeulen ? QStringList({ "normal", "LongPlay" })
                                 : QStringList({ "LongPlay", "normal" }));
        EXPECT_EQ(w->PointLabels(), QStringList({ "normal 50", "LongPlay 50" }));
        for (QAbstractSeries *series : chart->series()) {
            for (QBarSet *set : qobject_cast<QAbstractBarSeries *>(series)->barSets()) {
                EXPECT_NE(set->borderColor(), set->color()) << set->label().toStdString();
                EXPECT_NE(set->labelColor(), set->color()) << set->label().toStdString();
            }
        }
    }
}

class StatisticsNamesTest : public StatisticsWindowTest
{
protected:
    struct AngleCase
    {
        int tab;
        int info; // the info chosen on the tab
        QString pie; // the mark of the pie slice
        QString name; // the name on the bars' axis
    };

    // The chart took the labels for rich text: "<ohne Angabe>" and "<keine
    // Zuordnung>" looked like tags and were drawn as bare numbers.
    void ExpectDrawnAsWritten(std::initializer_list<AngleCase> cases)
    {
        start();
        EightRecordings();
        form->resize(1024, 768);
        form->show();
        TFrmStatistik *w = Open(0);
        ASSERT_NE(w, nullptr);
        for (const AngleCase &c : cases) {
            w->TCRegister->setCurrentIndex(c.tab);
            if (c.tab == 2)
                w->AufnInfos[size_t(c.info)]->click();
            else if (c.tab == 3)
                w->MedienInfos[size_t(c.info)]->click();
            SCOPED_TRACE(w->Diagramm->chart()->title().toStdString());
            w->RBKreis->click();
            EXPECT_TRUE(DrawnTexts(w).contains(c.pie))
                << DrawnTexts(w).join(QStringLiteral(" | ")).toStdString();
            for (QRadioButton *kind : { w->RBSaeulen, w->RBBalken }) {
                kind->click();
                EXPECT_TRUE(DrawnTexts(w).contains(c.name))
                    << kind->text().toStdString() << ": "
                    << DrawnTexts(w).join(QStringLiteral(" | ")).toStdString();
            }
        }
    }
};

TEST_F(StatisticsNamesTest, RecordingNamesInAngleBracketsAreDrawnAsWritten)
{
    ExpectDrawnAsWritten({
        { 1, 0, QStringLiteral("<ohne Angabe> 25 %"), QStringLiteral("<ohne Angabe>") }, // classes
        { 2, 1, QStringLiteral("<ohne Angabe> 100 %"), QStringLiteral("<ohne Angabe>") }, // devices
    });
    if (HasFatalFailure())
        return;
    // A name with an ampersand keeps it.
    TAufnInfo *r = RecordingsByLfdNr().Item<TAufnInfo>(7);
    r->Klasse = KlassenLookup->Add(QStringLiteral("Krimi & Thriller"));
    SaveRecording(r, false);
    form->ShowViewNumber(ViewMedienVerw, -1);
    TFrmStatistik *w = Open(1);
    w->RBKreis->click();
    w->RBAnzahl->click();
    EXPECT_TRUE(DrawnTexts(w).contains(QStringLiteral("Krimi & Thriller 1")))
        << DrawnTexts(w).join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(w->PointLabels().contains(QStringLiteral("Krimi & Thriller 1")));
}

TEST_F(StatisticsNamesTest, MediaNamesInAngleBracketsAreDrawnAsWritten)
{
    // The location that a new database holds for media without one.
    const QString nowhere = QStringLiteral("<keine Zuordnung>");
    ExpectDrawnAsWritten({
        { 3, 2, QStringLiteral("<ohne Angabe> 100 %"), QStringLiteral("<ohne Angabe>") }, // kinds
        { 3, 3, nowhere + QStringLiteral(" 100 %"), nowhere }, // locations
    });
}

// The fifth colour was the chart's white: "Unterhaltung" or "Märchen" had
// an invisible slice or bar.
TEST_F(StatisticsWindowTest, EveryPointStandsOutFromTheWhiteChart)
{
    start();
    EightRecordings();
    TFrmStatistik *w = Open(1); // seven points
    // The chart's back is white (its brush a gradient of white).
    const QColor white(Qt::white);
    auto apart = [&white](const QColor &c) {
        const int r = c.red() - white.red(), g = c.green() - white.green(), b = c.blue() - white.blue();
        return r * r + g * g + b * b >= 100 * 100;
    };
    w->RBKreis->click();
    QPieSeries *pie = qobject_cast<QPieSeries *>(w->Diagramm->chart()->series().value(0));
    ASSERT_NE(pie, nullptr);
    ASSERT_EQ(pie->count(), 7);
    for (QPieSlice *slice : pie->slices())
        EXPECT_TRUE(apart(slice->color())) << slice->label().toStdString();
    w->RBSaeulen->click();
    auto *bars = qobject_cast<QAbstractBarSeries *>(w->Diagramm->chart()->series().value(0));
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->count(), 7);
    for (QBarSet *set : bars->barSets())
        EXPECT_TRUE(apart(set->color())) << set->label().toStdString();
}

// The drawn texts that are the given ones, with where they are drawn.
static QMap<QString, QRectF> DrawnRects(TFrmStatistik *w, const QStringList &wanted)
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QMap<QString, QRectF> rects;
    for (QGraphicsItem *item : w->Diagramm->scene()->items())
        if (auto *text = dynamic_cast<QGraphicsTextItem *>(item);
            text && text->isVisible() && wanted.contains(text->toPlainText()))
            rects.insert(text->toPlainText(), text->sceneBoundingRect());
    return rects;
}

// "Balken": the left axis is inverted, so the first point, the largest
// class, stands at the top and the others follow downwards; it stood at
// the foot.
TEST_F(StatisticsWindowTest, TheBarsBeginWithTheFirstPointAtTheTop)
{
    start();
    EightRecordings();
    form->resize(1024, 768);
    form->show();
    TFrmStatistik *w = Open(1);
    w->RBBalken->click();
    // The points in their order: the largest class first.
    QStringList categories;
    for (const TChartPoint &p : w->Shown.Points)
        categories.append(p.Label);
    ASSERT_EQ(categories.size(), 7);
    EXPECT_EQ(categories.first(), QStringLiteral("<ohne Angabe>"));
    const QMap<QString, QRectF> drawn = DrawnRects(w, categories);
    ASSERT_EQ(drawn.size(), categories.size());
    for (qsizetype i = 1; i < categories.size(); ++i)
        EXPECT_LT(drawn[categories[i - 1]].center().y(), drawn[categories[i]].center().y())
            << categories[i - 1].toStdString() << " above " << categories[i].toStdString();
}

// "Unter 0 % zusammenfassen" over one large class and many of a single
// recording each: the marks of the small slices printed over each other.
// Every mark stands apart from the others and on the chart.
TEST_F(StatisticsWindowTest, PieMarksOfManySmallSlicesStandApart)
{
    start();
    TMediumInfo *m = Cassette(1);
    TLookupInfo *large = KlassenLookup->Add(QStringLiteral("Spielfilm"));
    for (int i = 0; i < 60; ++i) {
        TAufnInfo *r = Recording(m, QStringLiteral("Film %1").arg(i), i * 60.0, 60);
        r->Klasse = i < 40 ? large : KlassenLookup->Add(QStringLiteral("Klasse %1").arg(i - 39));
        SaveRecording(r, false);
    }
    form->resize(1024, 768);
    form->show();
    TFrmStatistik *w = Open(1);
    w->RBKreis->click();
    w->NUDWeitere->setFocus();
    while (w->NUDWeitere->value() > 0)
        QTest::keyClick(w->NUDWeitere, Qt::Key_Down);
    const QStringList marks = w->PointLabels();
    ASSERT_EQ(marks.size(), 21);
    const QMap<QString, QRectF> drawn = DrawnRects(w, marks);
    ASSERT_EQ(drawn.size(), marks.size());
    const QRectF chart = w->Diagramm->chart()->sceneBoundingRect();
    for (auto a = drawn.cbegin(); a != drawn.cend(); ++a) {
        EXPECT_TRUE(chart.contains(a.value())) << a.key().toStdString();
        for (auto b = std::next(a); b != drawn.cend(); ++b)
            EXPECT_FALSE(a.value().intersects(b.value()))
                << a.key().toStdString() << " meets " << b.key().toStdString();
    }
}

// Whether the item is drawn whole: within the chart and within each item
// above it that cuts its children to its own shape.
static bool DrawnWhole(const QGraphicsItem *item, const QRectF &chart)
{
    const QRectF rect = item->sceneBoundingRect();
    if (!chart.contains(rect))
        return false;
    for (const QGraphicsItem *above = item->parentItem(); above; above = above->parentItem())
        if ((above->flags() & QGraphicsItem::ItemClipsChildrenToShape)
            && !above->sceneBoundingRect().adjusted(-0.5, -0.5, 0.5, 0.5).contains(rect))
            return false;
    return true;
}

// The visible texts on the chart with their items.
static QList<QGraphicsTextItem *> DrawnItems(TFrmStatistik *w)
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QList<QGraphicsTextItem *> drawn;
    for (QGraphicsItem *item : w->Diagramm->scene()->items())
        if (auto *text = dynamic_cast<QGraphicsTextItem *>(item); text && text->isVisible())
            drawn.append(text);
    return drawn;
}

class StatisticsOnScreenSizes : public StatisticsWindowTest
{
protected:
    // The main window of a first start on a screen of 1024 x 768, and a
    // large one.
    const QList<QSize> sizes { QSize(900, 640), QSize(1600, 1000) };

    TFrmStatistik *OpenWithoutGathering(int tab, const QSize &size)
    {
        form->resize(size);
        form->show();
        TFrmStatistik *w = Open(tab);
        w->NUDWeitere->setFocus();
        while (w->NUDWeitere->value() > 0)
            QTest::keyClick(w->NUDWeitere, Qt::Key_Down);
        return w;
    }

    // 23 classifications of one to four recordings each, some of long names.
    QStringList TwentyThreeClasses()
    {
        const QStringList classes = { "Spielfilm", "Dokumentation", "Zeichentrick", "Kurzfilm",
            "Fernsehserie", "Nachrichten", "Magazin", "Konzert", "Oper", "Theater", "Kabarett", "Talkshow",
            "Quiz", "Sport", "Reportage", "Kinderprogramm", "Musikvideo", "Werbung", "Naturfilm",
            "Reisebericht", "Wissenschaft und Technik", "Zeitgeschichte", "Fernsehspiel" };
        TMediumInfo *m = Cassette(1, 600);
        int at = 0;
        for (qsizetype i = 0; i < classes.size(); ++i) {
            TLookupInfo *entry = KlassenLookup->Add(classes.at(i));
            for (qsizetype k = 0; k <= i % 4; ++k) {
                TAufnInfo *r = Recording(m, QStringLiteral("Film %1").arg(at), at * 60.0, 60);
                ++at;
                r->Klasse = entry;
                SaveRecording(r, false);
            }
        }
        return classes;
    }
};

// "Balken" over 23 classifications in the statistics window at its size
// in the main window: the chart gave each name no more than its row less
// paddings, and every name read "…". Each name is shown whole or with its
// start before the "…", in letters that can be read.
TEST_F(StatisticsOnScreenSizes, EveryBarOfManyIsNamedReadably)
{
    start();
    const QStringList classes = TwentyThreeClasses();
    for (const QSize &size : sizes) {
        SCOPED_TRACE(size.width());
        TFrmStatistik *w = OpenWithoutGathering(1, size);
        w->RBBalken->click();
        ASSERT_EQ(w->Shown.Points.size(), 23);
        const QList<QGraphicsTextItem *> drawn = DrawnItems(w);
        for (const QString &name : classes) {
            const auto readable = [&name](const QGraphicsTextItem *item) {
                const QString text = item->toPlainText();
                const QString start = text.endsWith(QChar(0x2026)) ? text.chopped(1)
                    : text.endsWith(QStringLiteral("..."))         ? text.chopped(3)
                                                                   : QString();
                const bool cut = start.size() >= 3 && name.startsWith(start);
                return (text == name || cut) && QFontInfo(item->font()).pixelSize() >= 8;
            };
            EXPECT_TRUE(std::any_of(drawn.cbegin(), drawn.cend(), readable))
                << name.toStdString()
                << " among: " << DrawnTexts(w).join(QStringLiteral(" | ")).toStdString();
        }
        form->ShowViewNumber(ViewMedienVerw, -1);
    }
}

// "Kreis" over the same 23 classifications: at the window's size on a
// screen of 1024 x 768 the long names beside the pie ran past the chart's
// edge ("Wissenschaft und Technik 3 %" cut at its start). Every mark is
// shown whole, within the chart and the view that shows it.
TEST_F(StatisticsOnScreenSizes, EveryMarkOfAPieOfManyStandsWholeOnTheChart)
{
    start();
    const QStringList classes = TwentyThreeClasses();
    for (const QSize &size : sizes) {
        SCOPED_TRACE(size.width());
        TFrmStatistik *w = OpenWithoutGathering(1, size);
        w->RBKreis->click();
        const QStringList marks = w->PointLabels();
        ASSERT_EQ(marks.size(), classes.size());
        const QMap<QString, QRectF> drawn = DrawnRects(w, marks);
        EXPECT_EQ(drawn.size(), marks.size());
        const QRectF chart = w->Diagramm->chart()->sceneBoundingRect();
        const QRectF seen = w->Diagramm->mapToScene(w->Diagramm->viewport()->rect()).boundingRect();
        for (auto it = drawn.cbegin(); it != drawn.cend(); ++it) {
            EXPECT_TRUE(chart.contains(it.value()) && seen.contains(it.value())) << it.key().toStdString();
            for (auto b = std::next(it); b != drawn.cend(); ++b)
                EXPECT_FALSE(it.value().intersects(b.value()))
                    << it.key().toStdString() << " meets " << b.key().toStdString();
        }
        form->ShowViewNumber(ViewMedienVerw, -1);
    }
}

// A class of one recording in 120 (0,833 %) beside one of all the others:
// the chart centred the small bar's mark on the bar and cut it at the plot
// area's edge ("33 %", "833"). Each mark is drawn whole, beside its bar
// where the bar is too short for it, and meets no name.
TEST_F(StatisticsOnScreenSizes, MarksOfSmallBarsAreDrawnWhole)
{
    start();
    TMediumInfo *m = Cassette(1, 600);
    TLookupInfo *large = KlassenLookup->Add(QStringLiteral("Spielfilm"));
    TLookupInfo *small = KlassenLookup->Add(QStringLiteral("Kurzfilm"));
    for (int i = 0; i < 120; ++i) {
        TAufnInfo *r = Recording(m, QStringLiteral("Film %1").arg(i), i * 60.0, 60);
        r->Klasse = i == 0 ? small : large;
        SaveRecording(r, false);
    }
    const QStringList marks = { QStringLiteral("99,2 %"), QStringLiteral("0,833 %") };
    for (const QSize &size : sizes) {
        TFrmStatistik *w = OpenWithoutGathering(1, size);
        for (QRadioButton *kind : { w->RBSaeulen, w->RBBalken }) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(kind->text()).arg(size.width()).toStdString());
            kind->click();
            const QList<QGraphicsTextItem *> drawn = DrawnItems(w);
            const QRectF chart = w->Diagramm->chart()->sceneBoundingRect();
            for (const QString &mark : marks) {
                const auto it = std::find_if(drawn.cbegin(), drawn.cend(),
                    [&mark](const QGraphicsTextItem *item) { return item->toPlainText() == mark; });
                ASSERT_NE(it, drawn.cend())
                    << mark.toStdString()
                    << " among: " << DrawnTexts(w).join(QStringLiteral(" | ")).toStdString();
                EXPECT_TRUE(DrawnWhole(*it, chart)) << mark.toStdString();
                for (const QGraphicsTextItem *other : drawn) {
                    if (other != *it && other->toPlainText() != QStringLiteral("Klassifizierungen")) {
                        EXPECT_FALSE((*it)->sceneBoundingRect().intersects(other->sceneBoundingRect()))
                            << mark.toStdString() << " meets " << other->toPlainText().toStdString();
                    }
                }
            }
        }
        form->ShowViewNumber(ViewMedienVerw, -1);
    }
}

// A class of one recording in 120 (0,833 %): the pie marked its slice
// "1 %", a smaller one "0 %", where the bars said "0,833 %". Pie and bars
// mark each share alike.
TEST_F(StatisticsOnScreenSizes, PieAndBarsMarkASmallShareAlike)
{
    start();
    TMediumInfo *m = Cassette(1, 600);
    TLookupInfo *large = KlassenLookup->Add(QStringLiteral("Spielfilm"));
    TLookupInfo *small = KlassenLookup->Add(QStringLiteral("Kurzfilm"));
    for (int i = 0; i < 120; ++i) {
        TAufnInfo *r = Recording(m, QStringLiteral("Film %1").arg(i), i * 60.0, 60);
        r->Klasse = i == 0 ? small : large;
        SaveRecording(r, false);
    }
    TFrmStatistik *w = OpenWithoutGathering(1, sizes.first());
    w->RBKreis->click();
    const QStringList pie = { QStringLiteral("Spielfilm 99,2 %"), QStringLiteral("Kurzfilm 0,833 %") };
    EXPECT_EQ(w->PointLabels(), pie);
    const QStringList drawn = DrawnTexts(w);
    for (const QString &mark : pie)
        EXPECT_TRUE(drawn.contains(mark))
            << mark.toStdString() << " among: " << drawn.join(" | ").toStdString();
    w->RBSaeulen->click();
    EXPECT_TRUE(DrawnTexts(w).contains(QStringLiteral("0,833 %")));
}

// A name so long that the pie, shrunk to half its size, still leaves it no
// room beside it: its mark ran past the chart's edge, cut. Every mark stands
// whole on the chart or is not shown, and the others still show.
TEST_F(StatisticsOnScreenSizes, APieMarkWithoutRoomIsNotShownCut)
{
    start();
    TMediumInfo *m = Cassette(1, 600);
    const QString longName
        = QStringLiteral("Dokumentationen über Wissenschaft, Technik und Geschichte der Raumfahrt");
    const QStringList names = { QStringLiteral("Spielfilm"), longName, QStringLiteral("Kurzfilm") };
    int at = 0;
    for (qsizetype i = 0; i < names.size(); ++i) {
        TLookupInfo *entry = KlassenLookup->Add(names.at(i));
        for (qsizetype k = 0; k < 3 - i; ++k) {
            TAufnInfo *r = Recording(m, QStringLiteral("Film %1").arg(at), at * 60.0, 60);
            ++at;
            r->Klasse = entry;
            SaveRecording(r, false);
        }
    }
    TFrmStatistik *w = OpenWithoutGathering(1, sizes.first());
    w->RBKreis->click();
    const QStringList marks = w->PointLabels();
    ASSERT_EQ(marks.size(), 3);
    const QRectF chart = w->Diagramm->chart()->sceneBoundingRect();
    QStringList shown;
    for (const QGraphicsTextItem *item : DrawnItems(w)) {
        if (!marks.contains(item->toPlainText()))
            continue;
        shown.append(item->toPlainText());
        EXPECT_TRUE(DrawnWhole(item, chart)) << item->toPlainText().toStdString();
    }
    EXPECT_FALSE(shown.contains(marks.at(1))) << "the long name has no room at this size";
    EXPECT_TRUE(shown.contains(marks.at(0)) && shown.contains(marks.at(2)))
        << shown.join(" | ").toStdString();
}

// "Säulen" and "Balken": the value axis wrote no numbers, its labels empty.
// It shows the scale from 0, in the German way.
TEST_F(StatisticsOnScreenSizes, TheValueAxisShowsItsScale)
{
    start();
    EightRecordings();
    TFrmStatistik *w = OpenWithoutGathering(1, sizes.first());
    for (QRadioButton *kind : { w->RBSaeulen, w->RBBalken }) {
        SCOPED_TRACE(kind->text().toStdString());
        kind->click();
        const QStringList drawn = DrawnTexts(w);
        EXPECT_TRUE(drawn.contains(QStringLiteral("0"))) << drawn.join(" | ").toStdString();
        const QRegularExpression number(QStringLiteral("^\\d+(,\\d+)?$"));
        EXPECT_GE(drawn.filter(number).size(), 3) << drawn.join(" | ").toStdString();
    }
}

// With "Unter 0 %" the categories without a recording ("Serie",
// "Unterhaltung") and the LongPlay chart's "LongPlay" of none were left out
// of the columns and bars. They are named with a bar of 0 and its mark.
TEST_F(StatisticsOnScreenSizes, PointsOfNothingAreListedWithZero)
{
    start();
    TMediumInfo *m = Cassette(1, 600);
    for (int i = 0; i < 6; ++i)
        Recording(m, QStringLiteral("Film %1").arg(i), i * 60.0, 60, 0, i < 4 ? 1 : 4);
    const struct
    {
        int tab;
        int info;
        QStringList zero; // the points of 0
    } cases[] = { { 0, 0, { QStringLiteral("Serie"), QStringLiteral("Unterhaltung") } },
        { 2, 7, { QStringLiteral("LongPlay") } } };
    TFrmStatistik *w = OpenWithoutGathering(0, sizes.first());
    for (const auto &c : cases) {
        w->TCRegister->setCurrentIndex(c.tab);
        if (c.info > 0)
            w->AufnInfos[size_t(c.info)]->click();
        for (QRadioButton *kind : { w->RBSaeulen, w->RBBalken }) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.tab).arg(kind->text()).toStdString());
            kind->click();
            const QStringList points = w->PointLabels();
            const QStringList drawn = DrawnTexts(w);
            for (const QString &name : c.zero) {
                EXPECT_TRUE(points.contains(name + QStringLiteral(" 0"))) << points.join(" | ").toStdString();
                EXPECT_TRUE(drawn.contains(name)) << drawn.join(" | ").toStdString();
            }
            EXPECT_GE(drawn.count(QStringLiteral("0 %")), c.zero.size()) << drawn.join(" | ").toStdString();
        }
    }
}

} // namespace
