#include "TFrmStatistik.h"

#include "BarMarks.h"
#include "DatabaseSettings.h"
#include "EventGuard.h"
#include "OwnerForm.h"
#include "PieMarks.h"
#include "TDynSet.h"
#include "TFilterBox.h"
#include "TFrmMenue.h"
#include "TKategorie.h"
#include "TView.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QLegend>
#include <QPieSeries>
#include <QPieSlice>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedBarSeries>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

const QString Section = QStringLiteral("FrmStatistik");

// One colour per point, as the chart component gives them; none of them
// is the chart's white, on which a slice or a bar would vanish.
QColor PointColor(int i)
{
    static const QColor colours[] = { QColor(255, 0, 0), QColor(0, 128, 0), QColor(255, 255, 0),
        QColor(0, 0, 255), QColor(255, 128, 0), QColor(128, 128, 128), QColor(255, 0, 255),
        QColor(0, 128, 128), QColor(0, 0, 128), QColor(128, 0, 0), QColor(0, 255, 0), QColor(128, 128, 0),
        QColor(128, 0, 128), QColor(192, 192, 192), QColor(0, 255, 255), QColor(0, 0, 0) };
    return colours[i % int(std::size(colours))];
}

// A percentage to three places, as the chart wrote it ("0,833 %"): pie
// and bars mark the same point alike, and a small share does not read 0.
QString PercentText(double share)
{
    return QLocale(QLocale::German, QLocale::Germany).toString(share, 'g', 3) + QStringLiteral(" %");
}

QString Percent(double value, double base)
{
    return PercentText(base > 0 ? value * 100.0 / base : 0.0);
}

// A bar's mark: its percentage, or its count.
QString BarMark(double value, bool percent)
{
    return percent ? PercentText(value) : QLocale(QLocale::German, QLocale::Germany).toString(qint64(value));
}

// The chart draws its labels as rich text: a name such as "<ohne Angabe>"
// would be taken for a tag and vanish. Names are shown as they are written.
QString PlainLabel(const QString &text)
{
    return text.toHtmlEscaped();
}

struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

QGroupBox *TFrmStatistik::radioGroup(QWidget *parent, const QString &title, const QStringList &items,
    QRadioButton **buttons, const std::function<void()> &clicked)
{
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(box);
    layout->setSpacing(1);
    auto *group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), box);
        button->setProperty("Tag", i + 1);
        group->addButton(button, i + 1);
        layout->addWidget(button);
        buttons[i + 1] = button;
        Connect(button, &QRadioButton::clicked, this, [this, clicked] {
            if (!FChanging)
                clicked();
        });
    }
    buttons[1]->setChecked(true);
    return box;
}

TFrmStatistik::TFrmStatistik(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmStatistik"));
    setWindowTitle(QStringLiteral("Statistik"));
    setProperty("HelpContext", 484);
    MarkAsForm(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    TCRegister = new QTabBar(this);
    TCRegister->setObjectName(QStringLiteral("TCRegister"));
    for (const char16_t *tab : { u"Kategorien", u"Klassifizierungen", u"Aufnahme-Infos", u"Medien" })
        TCRegister->addTab(QString::fromUtf16(tab));
    layout->addWidget(TCRegister);
    auto *body = new QHBoxLayout;
    layout->addLayout(body, 1);
    // Made with its chart: the view gives up the chart it makes for itself
    // when given another, without deleting it.
    Diagramm = new QChartView(new QChart, this);
    Diagramm->setObjectName(QStringLiteral("Diagramm"));
    Diagramm->setRenderHint(QPainter::Antialiasing);
    // A picture that takes no key: as a Tab stop it showed no focus.
    Diagramm->setFocusPolicy(Qt::NoFocus);
    Diagramm->chart()->legend()->hide();
    // Marks and axes write numbers the German way ("7,22 %").
    Diagramm->chart()->setLocale(QLocale(QLocale::German, QLocale::Germany));
    Diagramm->chart()->setLocalizeNumbers(true);
    Diagramm->chart()->setTitleFont(QFont(QStringLiteral("Arial"), 12));
    FChartMargins = Diagramm->chart()->margins();
    body->addWidget(Diagramm, 1);

    auto *left = new QWidget(this);
    left->setObjectName(QStringLiteral("PnLeft"));
    left->setFixedWidth(220);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(2, 2, 2, 2);
    QRadioButton *kinds[4] = {};
    RGBDiaArt = radioGroup(left, QStringLiteral("Diagramm-Art:"),
        { QStringLiteral("Kreis"), QStringLiteral("Säulen"), QStringLiteral("Balken") }, kinds,
        [this] { KindChanged(); });
    RGBDiaArt->setObjectName(QStringLiteral("RGBDiaArt"));
    RBKreis = kinds[1];
    RBSaeulen = kinds[2];
    RBBalken = kinds[3];
    RBKreis->setObjectName(QStringLiteral("RBKreis"));
    RBSaeulen->setObjectName(QStringLiteral("RBSaeulen"));
    RBBalken->setObjectName(QStringLiteral("RBBalken"));
    leftLayout->addWidget(RGBDiaArt);
    auto *values = new QWidget(left);
    values->setObjectName(QStringLiteral("PnWerte"));
    auto *valuesLayout = new QVBoxLayout(values);
    valuesLayout->setContentsMargins(0, 0, 0, 0);
    RBProzent = new QRadioButton(QStringLiteral("Prozent anzeigen"), values);
    RBProzent->setObjectName(QStringLiteral("RBProzent"));
    RBProzent->setChecked(true);
    RBAnzahl = new QRadioButton(QStringLiteral("Anzahl anzeigen"), values);
    RBAnzahl->setObjectName(QStringLiteral("RBAnzahl"));
    valuesLayout->addWidget(RBProzent);
    valuesLayout->addWidget(RBAnzahl);
    for (QRadioButton *b : { RBProzent, RBAnzahl })
        Connect(b, &QRadioButton::clicked, this, [this] { ShowChart(Shown); });
    leftLayout->addWidget(values);
    PnWeitere = new QWidget(left);
    PnWeitere->setObjectName(QStringLiteral("PnWeitere"));
    auto *weitere = new QHBoxLayout(PnWeitere);
    weitere->setContentsMargins(0, 0, 0, 0);
    weitere->addWidget(new QLabel(QStringLiteral("Unter"), PnWeitere));
    NUDWeitere = new QSpinBox(PnWeitere);
    NUDWeitere->setObjectName(QStringLiteral("NUDWeitere"));
    NUDWeitere->setRange(0, 9);
    NUDWeitere->setValue(3);
    weitere->addWidget(NUDWeitere);
    weitere->addWidget(new QLabel(QStringLiteral("% zusammenfassen"), PnWeitere));
    Connect(NUDWeitere, &QSpinBox::valueChanged, this, [this](int value) {
        Counts.Threshold = value;
        if (!FChanging)
            TabChanged();
    });
    leftLayout->addWidget(PnWeitere);

    NBKategorien = new QStackedWidget(left);
    NBKategorien->setObjectName(QStringLiteral("NBKategorien"));
    auto *nothing = new QWidget;
    nothing->setObjectName(QStringLiteral("KatNichts"));
    NBKategorien->addWidget(nothing);
    auto *filterPage = new QWidget;
    filterPage->setObjectName(QStringLiteral("KatFilter"));
    auto *filterLayout = new QVBoxLayout(filterPage);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    RGBAufnInfos = radioGroup(filterPage, QString(),
        { QStringLiteral("Aufnahme-Geräte"), QStringLiteral("Bild-Infos"), QStringLiteral("Bild-Qualitäten"),
            QStringLiteral("Ton-Infos"), QStringLiteral("Ton-Qualitäten"),
            QStringLiteral("Aufnahme-Optionen"), QStringLiteral("LongPlay-Aufnahmen") },
        AufnInfos.data(), [this] { TabChanged(); });
    RGBAufnInfos->setObjectName(QStringLiteral("RGBAufnInfos"));
    filterLayout->addWidget(RGBAufnInfos);
    PnKategorien = new QWidget(filterPage);
    PnKategorien->setObjectName(QStringLiteral("PnKategorien"));
    auto *categories = new QVBoxLayout(PnKategorien);
    categories->setContentsMargins(0, 0, 0, 0);
    RBGesamt = new QRadioButton(QStringLiteral("Gesamt (Alle Kategorien)"), PnKategorien);
    RBGesamt->setObjectName(QStringLiteral("RBGesamt"));
    RBGesamt->setChecked(true);
    RBAusgwKat = new QRadioButton(QStringLiteral("Nur die folgenden Kategorien:"), PnKategorien);
    RBAusgwKat->setObjectName(QStringLiteral("RBAusgwKat"));
    FBStatKategorien = new TFilterBox(PnKategorien);
    FBStatKategorien->setObjectName(QStringLiteral("FBStatKategorien"));
    FBStatKategorien->setEnabled(false);
    FBStatKategorien->OnGetSelItem
        = [](TFilterBox *, void *ptr, int &nr) { nr = static_cast<TKategorie *>(ptr)->LfdNr; };
    FBStatKategorien->OnSetSelItem = [](TFilterBox *, int nr, void *&ptr) { ptr = CategoryByNumber(nr); };
    categories->addWidget(RBGesamt);
    categories->addWidget(RBAusgwKat);
    categories->addWidget(FBStatKategorien, 1);
    filterLayout->addWidget(PnKategorien, 1);
    NBKategorien->addWidget(filterPage);
    auto *mediaPage = new QWidget;
    mediaPage->setObjectName(QStringLiteral("KassInfos"));
    auto *mediaLayout = new QVBoxLayout(mediaPage);
    mediaLayout->setContentsMargins(0, 0, 0, 0);
    RGBMedienInfos = radioGroup(mediaPage, QString(),
        { QStringLiteral("Medien-Art"), QStringLiteral("Arten"), QStringLiteral("Standorte"),
            QStringLiteral("Projekte"), QStringLiteral("Kassetten-Längen"),
            QStringLiteral("Kassetten-Systeme"), QStringLiteral("Kassetten-Hersteller"),
            QStringLiteral("Kassetten-Typen"), QStringLiteral("Videonormen"),
            QStringLiteral("Ext. Medien-Systeme"), QStringLiteral("Ext. Medien-Hersteller"),
            QStringLiteral("Ext. Medien-Typen"), QStringLiteral("DVD/CD-Systeme"),
            QStringLiteral("DVD/CD-Hersteller"), QStringLiteral("DVD/CD-Typen") },
        MedienInfos.data(), [this] { TabChanged(); });
    RGBMedienInfos->setObjectName(QStringLiteral("RGBMedienInfos"));
    mediaLayout->addWidget(RGBMedienInfos);
    mediaLayout->addStretch(1);
    NBKategorien->addWidget(mediaPage);
    leftLayout->addWidget(NBKategorien, 1);
    body->addWidget(left);

    Connect(RBGesamt, &QRadioButton::clicked, this, [this] {
        FBStatKategorien->setEnabled(false);
        CategoryFilterChanged();
    });
    Connect(RBAusgwKat, &QRadioButton::clicked, this, [this] {
        FBStatKategorien->setEnabled(true);
        CategoryFilterChanged();
    });
    Connect(FBStatKategorien, &QListWidget::itemClicked, this, &TFrmStatistik::CategoryFilterChanged);
    Connect(TCRegister, &QTabBar::currentChanged, this, [this] {
        if (!FChanging)
            TabChanged();
    });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(60000);
    Timer1->setSingleShot(true);
    Connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        if (TFrmMenue *main = FrmMenue())
            main->FreeView(ViewStatistik);
    });
}

TFrmStatistik::~TFrmStatistik() = default;

int TFrmStatistik::ChartKind() const
{
    return RBBalken->isChecked() ? 3 : RBSaeulen->isChecked() ? 2 : 1;
}

int TFrmStatistik::checkedTag(const QRadioButton *const *buttons, int count) const
{
    for (int i = 1; i <= count; ++i)
        if (buttons[i] && buttons[i]->isChecked())
            return i;
    return 1;
}

void TFrmStatistik::fillCategoryFilter()
{
    FBStatKategorien->clear();
    const TSortList &byRank = CategoriesByRank();
    for (int i = 0; i < byRank.Count(); ++i) {
        TKategorie *c = byRank.Item<TKategorie>(i);
        if (c->LfdNr > 0)
            FBStatKategorien->AddItem(c->Name, c);
    }
    if (DatabaseIni)
        FBStatKategorien->LoadSelection(*DatabaseIni, QString());
}

void TFrmStatistik::restoreSettings()
{
    if (!DatabaseIni)
        return;
    const TMyMemIniFile &ini = *DatabaseIni;
    FChanging = true;
    NUDWeitere->setValue(ini.ReadInteger(Section, QStringLiteral("NUDWeitere"), 3));
    Counts.Threshold = NUDWeitere->value();
    (ini.ReadBoolValue(Section, QStringLiteral("RBAnzahl"), false) ? RBAnzahl : RBProzent)->setChecked(true);
    const bool filtered = ini.ReadBoolValue(Section, QStringLiteral("RBAusgwKat"), false);
    (filtered ? RBAusgwKat : RBGesamt)->setChecked(true);
    FBStatKategorien->setEnabled(filtered);
    TCRegister->setCurrentIndex(qBound(0, ini.ReadInteger(Section, QStringLiteral("TCRegister"), 0), 3));
    QRadioButton *kinds[] = { nullptr, RBKreis, RBSaeulen, RBBalken };
    kinds[qBound(1, ini.ReadInteger(Section, QStringLiteral("RGBDiaArt"), 1), 3)]->setChecked(true);
    AufnInfos[size_t(qBound(1, ini.ReadInteger(Section, QStringLiteral("RGBAufnInfos"), 1), 7))]->setChecked(
        true);
    MedienInfos[size_t(qBound(1, ini.ReadInteger(Section, QStringLiteral("RGBMedienInfos"), 1), 15))]
        ->setChecked(true);
    FChanging = false;
}

void TFrmStatistik::storeSettings()
{
    if (!DatabaseIni)
        return;
    TMyMemIniFile &ini = *DatabaseIni;
    ini.WriteInteger(Section, QStringLiteral("NUDWeitere"), NUDWeitere->value());
    ini.WriteBoolValue(Section, QStringLiteral("RBProzent"), RBProzent->isChecked());
    ini.WriteBoolValue(Section, QStringLiteral("RBAnzahl"), RBAnzahl->isChecked());
    ini.WriteBoolValue(Section, QStringLiteral("RBGesamt"), RBGesamt->isChecked());
    ini.WriteBoolValue(Section, QStringLiteral("RBAusgwKat"), RBAusgwKat->isChecked());
    ini.WriteInteger(Section, QStringLiteral("TCRegister"), TCRegister->currentIndex());
    ini.WriteInteger(Section, QStringLiteral("RGBDiaArt"), ChartKind());
    ini.WriteInteger(Section, QStringLiteral("RGBAufnInfos"), checkedTag(AufnInfos.data(), 7));
    ini.WriteInteger(Section, QStringLiteral("RGBMedienInfos"), checkedTag(MedienInfos.data(), 15));
    FBStatKategorien->SaveSelection(ini, QString());
}

void TFrmStatistik::ShowView(int tab)
{
    Timer1->stop();
    Counts.CategoriesCounted = false;
    Counts.MediaCounted = false;
    fillCategoryFilter();
    restoreSettings();
    SelectPage(tab);
}

void TFrmStatistik::SelectPage(int tab)
{
    if (tab >= 0 && tab <= 3) {
        FChanging = true;
        TCRegister->setCurrentIndex(tab);
        FChanging = false;
    }
    TabChanged();
}

void TFrmStatistik::HideView()
{
    storeSettings();
    Timer1->start();
}

void TFrmStatistik::countRecordingsIfNeeded()
{
    if (Counts.CategoriesCounted)
        return;
    WaitCursor wait;
    if (RBGesamt->isChecked()) {
        Counts.CountRecordings(nullptr);
    } else {
        TDynSet selected;
        FBStatKategorien->GetSelection(selected);
        Counts.CountRecordings(&selected);
    }
}

void TFrmStatistik::CategoryFilterChanged()
{
    Counts.CategoriesCounted = false;
    countRecordingsIfNeeded();
    if (TCRegister->currentIndex() == 1)
        ShowChart(Counts.ClassChart());
    else
        ShowChart(Counts.RecordingInfoChart(checkedTag(AufnInfos.data(), 7)));
}

void TFrmStatistik::TabChanged()
{
    RBKreis->setEnabled(true);
    const int tab = TCRegister->currentIndex();
    static const int contexts[] = { 484, 407, 157, 481 };
    setProperty("HelpContext", contexts[qBound(0, tab, 3)]);
    switch (tab) {
    case 0:
        NBKategorien->setCurrentIndex(0);
        countRecordingsIfNeeded();
        ShowChart(Counts.CategoryChart());
        break;
    case 1:
        NBKategorien->setCurrentIndex(1);
        RGBAufnInfos->hide();
        countRecordingsIfNeeded();
        ShowChart(Counts.ClassChart());
        break;
    case 2:
        NBKategorien->setCurrentIndex(1);
        RGBAufnInfos->show();
        countRecordingsIfNeeded();
        ShowChart(Counts.RecordingInfoChart(checkedTag(AufnInfos.data(), 7)));
        break;
    default: {
        NBKategorien->setCurrentIndex(2);
        WaitCursor wait;
        Counts.CountMedia();
        ShowChart(Counts.MediaInfoChart(checkedTag(MedienInfos.data(), 15)));
        break;
    }
    }
}

void TFrmStatistik::KindChanged()
{
    ShowChart(Shown);
}

void TFrmStatistik::ShowChart(const TChartData &chart)
{
    Shown = chart;
    PnWeitere->setEnabled(chart.GatherEnabled);
    if (chart.BarsOnly) {
        // The option chart has no pie: "Kreis" switches to "Säulen".
        if (RBKreis->isChecked())
            RBSaeulen->setChecked(true);
        RBKreis->setEnabled(false);
    }
    QChart *c = Diagramm->chart();
    delete FPieMarks;
    delete FBarMarks;
    // The bars' names take a margin of their own.
    c->setMargins(FChartMargins);
    c->removeAllSeries();
    // The chart gives up a removed axis without deleting it.
    for (QAbstractAxis *axis : c->axes()) {
        c->removeAxis(axis);
        delete axis;
    }
    c->setTitle(chart.Title);
    double base = chart.PercentBase;
    if (base <= 0) {
        base = 0;
        for (const TChartPoint &p : chart.Points)
            base += p.Value;
    }
    const bool percent = RBProzent->isChecked();
    const int kind = ChartKind();
    if (kind == 1) {
        auto *pie = new QPieSeries;
        pie->setPieSize(0.6);
        int i = 0;
        QStringList marks;
        for (const TChartPoint &p : chart.Points) {
            if (p.Value <= 0)
                continue;
            const QString mark = p.Label + QLatin1Char(' ')
                + (percent ? Percent(p.Value, base) : QString::number(qint64(p.Value)));
            QPieSlice *slice = pie->append(PlainLabel(mark), p.Value);
            slice->setColor(PointColor(i++));
            slice->setBorderColor(Qt::darkGray);
            marks.append(mark);
        }
        c->addSeries(pie);
        c->legend()->hide();
        // The window sets the marks apart; the chart's own would meet.
        FPieMarks = new PieMarks(c, pie, marks);
    } else {
        // One set per point, each with its value at the point's own
        // category and nothing at the others, so that each bar has its own
        // colour and the category axis names it: the legend cut the names
        // to their first letters, and side by side in one category the bars
        // were too narrow for their marks. Points of 0 keep their place and
        // their mark: the chart lists every category it counts.
        const bool columns = kind == 2;
        QAbstractBarSeries *bars = columns
            ? static_cast<QAbstractBarSeries *>(new QStackedBarSeries)
            : static_cast<QAbstractBarSeries *>(new QHorizontalStackedBarSeries);
        const qsizetype count = chart.Points.size();
        // "Balken": the left axis is inverted, so that the first point
        // stands at the top, as the list reads. The chart's axis runs
        // upwards and cannot turn round for bars: the points go onto it from
        // the last to the first.
        const auto place = [count, columns](qsizetype i) { return int(columns ? i : count - 1 - i); };
        QStringList names(count);
        QList<BarMarks::Point> marks;
        for (qsizetype i = 0; i < count; ++i) {
            const TChartPoint &p = chart.Points.at(i);
            // The marks are the percentages of the series' base or the counts.
            auto *set = new QBarSet(PlainLabel(p.Label));
            const QColor colour = PointColor(int(i));
            set->setColor(colour);
            // An outline sets the light colours off the white chart.
            set->setBorderColor(Qt::darkGray);
            // Marks within their bars: dark on light colours, light on dark.
            const int luminance = (299 * colour.red() + 587 * colour.green() + 114 * colour.blue()) / 1000;
            set->setLabelColor(luminance > 140 ? Qt::black : Qt::white);
            const double value = percent ? (base > 0 ? p.Value * 100.0 / base : 0.0) : p.Value;
            for (qsizetype j = 0; j < count; ++j)
                *set << (j != place(i) ? 0.0 : value);
            bars->append(set);
            names[place(i)] = PlainLabel(p.Label);
            marks.append({ p.Label, BarMark(value, percent), place(i), value, set->labelColor() });
        }
        bars->setBarWidth(0.8);
        // The window draws the marks (`BarMarks`): the chart's own are cut
        // at the plot area's edge.
        bars->setLabelsVisible(false);
        c->addSeries(bars);
        auto *categories = new QBarCategoryAxis;
        categories->append(names);
        auto *values = new QValueAxis;
        // With the numbers localised the chart takes only a format with a
        // precision; "%g" gave every label empty.
        values->setLabelFormat(QStringLiteral("%.4g"));
        values->setMin(0);
        if (columns) {
            // Upright, names and marks keep to their own narrow columns.
            categories->setLabelsAngle(-90);
            c->addAxis(categories, Qt::AlignBottom);
            c->addAxis(values, Qt::AlignLeft);
        } else {
            c->addAxis(categories, Qt::AlignLeft);
            c->addAxis(values, Qt::AlignBottom);
        }
        bars->attachAxis(categories);
        bars->attachAxis(values);
        // A scale in round steps ("0, 2, 4"), not in fifths of the largest
        // point ("2,083").
        values->applyNiceNumbers();
        // The bars' names stand beside them, drawn by the window.
        if (!columns)
            categories->setVisible(false);
        c->legend()->hide();
        FBarMarks = new BarMarks(c, bars, columns, marks);
    }
    Diagramm->update();
}

QStringList TFrmStatistik::PointLabels() const
{
    QStringList labels;
    for (QAbstractSeries *series : Diagramm->chart()->series()) {
        if (auto *pie = qobject_cast<QPieSeries *>(series)) {
            for (QPieSlice *slice : pie->slices())
                labels.append(QTextDocumentFragment::fromHtml(slice->label()).toPlainText());
        } else if (auto *bars = qobject_cast<QAbstractBarSeries *>(series)) {
            const QList<QBarSet *> sets = bars->barSets();
            // Each point's set holds its value at its own place only.
            for (const QBarSet *set : sets)
                labels.append(QTextDocumentFragment::fromHtml(set->label()).toPlainText() + QLatin1Char(' ')
                    + QString::number(set->sum()));
        }
    }
    return labels;
}
