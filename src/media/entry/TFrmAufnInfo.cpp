/*
 * Shows one recording in a modal window and lets the user step to its neighbours, edit it or copy
 * it. ShowRecording stores the recording in FRecording, fills the window through ShowCategory,
 * ShowPlace and ShowValues, and runs it; the buttons change FRecording or its data and call the
 * same methods again. What happened meanwhile gathers in FResult, which goes back to the caller
 * together with the recording last reached. The window is reused between calls through theView and
 * deletes itself a minute after it was last closed.
 */
#include "TFrmAufnInfo.h"

#include "EventGuard.h"
#include "MusicColumns.h"

#include "CassetteOccupancy.h"
#include "Database.h"
#include "DatabaseSettings.h"
#include "FormHelpers.h"
#include "MediaModel.h"
#include "RecordingEntry.h"
#include "StringHelpers.h"
#include "TAufnInfo.h"
#include "TAufnOpt.h"
#include "TFrmEingabe.h"
#include "TFrmKopierZiel.h"
#include "TImgButton.h"
#include "TKategorie.h"
#include "TLookupClass.h"
#include "TMediumInfo.h"
#include "TMusikInfo.h"
#include "TPartialDate.h"
#include "TPersPool.h"
#include "TStandortInfo.h"
#include "TStwPool.h"
#include "TSzeneInfo.h"
#include "TTextPool.h"
#include "TTimeIndexFormat.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The window FrmAufnInfo hands out, null while there is none. The timer clears it before the
// window is deleted, and the destructor clears it if it still points to the dying window.
TFrmAufnInfo *theView = nullptr;
// When set, it takes the place of TFrmKopierZiel in BtnKopierenClick.
TRecordingCopyDialog copyDialog;

// Plain text is forced because QLabel otherwise guesses the format, and a title that looks like
// HTML would be rendered as markup.
QLabel *label(QWidget *parent, const QString &name, const QString &caption = QString())
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// A missing entry, or one whose number is 0 or below, gives an empty text, so the field stays
// blank.
QString lookupName(const TLookupInfo *entry)
{
    return entry && entry->LfdNr > 0 ? entry->Name : QString();
}

// One option symbol: white, with the option's symbol when the recording
// has the option.
class OptionSymbol : public QWidget
{
public:
    // The number is the option's index in AufnOptList. The 2 extra pixels make a border of one
    // pixel around the symbol, which paintEvent allows for by moving the origin.
    OptionSymbol(QWidget *parent, int number)
        : QWidget(parent)
        , m_number(number)
    {
        setFixedSize(AufnOptSymbolSize + 2, AufnOptSymbolSize + 2);
    }
    void SetShown(bool shown)
    {
        m_shown = shown;
        update();
    }
    bool Shown() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        RunGuardedDeferred([&] {
            QPainter painter(this);
            painter.fillRect(rect(), Qt::white);
            if (m_shown) {
                painter.translate(1, 1);
                DrawAufnOptSymbol(painter, m_number);
            }
        });
    }

private:
    int m_number;
    bool m_shown = false;
};

} // namespace

// A window made for a database that is no longer the open one is replaced before it is handed out.
// Callers should ask again each time instead of keeping the pointer, since the timer can delete
// the window between two uses.
TFrmAufnInfo *FrmAufnInfo()
{
    if (theView && !theView->BelongsToOpenDatabase())
        FreeFrmAufnInfo();
    if (!theView)
        theView = new TFrmAufnInfo;
    return theView;
}

void FreeFrmAufnInfo()
{
    // The destructor may still write the splitter ratios, so this has to run while the database is
    // open if they are to be kept. Without a window the call does nothing.
    delete theView;
    theView = nullptr;
}

void SetRecordingCopyDialog(TRecordingCopyDialog dialog)
{
    copyDialog = std::move(dialog);
}

// Builds the controls once for the life of the window. Captions that depend on the category stay
// empty here and are set by ShowCategory; the object name must be set before ReadSplitters, which
// forms its section name from it.
TFrmAufnInfo::TFrmAufnInfo(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmAufnInfo"));
    setWindowTitle(QStringLiteral("Informationen zum Titel / zur Aufnahme:"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    SetHelpContext(this, 1110);

    auto makeButton = [this](const char *name, const QString &caption, TImgButtonKind kind) {
        auto *b = new TImgButton(kind, this);
        b->setObjectName(QString::fromLatin1(name));
        b->SetModalResult(mrNone);
        if (!caption.isNull())
            b->SetCaption(caption);
        // Push buttons in a QDialog are auto-default, so Enter would otherwise click one of them.
        b->setAutoDefault(false);
        return b;
    };
    BtnPosDec = makeButton("BtnPosDec", QString(), bkArrowLeft);
    BtnPosInc = makeButton("BtnPosInc", QString(), bkArrowRight);
    for (TImgButton *b : { BtnPosDec, BtnPosInc }) {
        // The object name is part of the lookup key, for example "#BtnPosDec"; ExpandHint works on
        // the variable itself, and the outcome becomes the tooltip. Renaming the button changes
        // the key.
        QString hint = QLatin1Char('#') + b->objectName();
        TextPool().ExpandHint(hint);
        b->setToolTip(hint);
    }
    BtnAendern = makeButton("BtnAendern", QStringLiteral("&Ändern"), bkEdit);
    BtnAendern->setToolTip(QStringLiteral("Ändern der angezeigten Aufnahme"));
    BtnKopieren = makeButton("BtnKopieren", QStringLiteral("&Kopieren"), bkCopy);
    BtnKopieren->setToolTip(QStringLiteral("Kopiert die angezeigten Informationen auf eine andere Kassette"));
    BtnClose = makeButton("BtnClose", QStringLiteral("&Schließen"), bkClose);
    BtnHilfe = makeButton("BtnHilfe", QStringLiteral("&Hilfe"), bkHelp);
    Connect(BtnPosDec, &QPushButton::clicked, this, &TFrmAufnInfo::BtnPosDecClick);
    Connect(BtnPosInc, &QPushButton::clicked, this, &TFrmAufnInfo::BtnPosIncClick);
    Connect(BtnAendern, &QPushButton::clicked, this, &TFrmAufnInfo::BtnAendernClick);
    Connect(BtnKopieren, &QPushButton::clicked, this, &TFrmAufnInfo::BtnKopierenClick);
    Connect(BtnClose, &QPushButton::clicked, this, &TFrmAufnInfo::BtnCloseClick);
    Connect(BtnHilfe, &QPushButton::clicked, this, [this] { OpenHelpContext(HelpContextOf(this)); });

    LbKategorie = label(this, QStringLiteral("LbKategorie"));
    QFont bold = LbKategorie->font();
    bold.setBold(true);
    LbKategorie->setFont(bold);
    TxtGeloescht = label(this, QStringLiteral("TxtGeloescht"), QStringLiteral(" (Zum Löschen vorgesehen!) "));
    QPalette red = TxtGeloescht->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    TxtGeloescht->setPalette(red);
    LbKassInfos = label(this, QStringLiteral("LbKassInfos"), QStringLiteral("Medium:"));
    TxtKassInfos = label(this, QStringLiteral("TxtKassInfos"));
    LbStandort = label(this, QStringLiteral("LbStandort"), QStringLiteral("Standort:"));
    TxtStandort = label(this, QStringLiteral("TxtStandort"));
    LbTimeCode = label(this, QStringLiteral("LbTimeCode"));
    TxtTimeCode = label(this, QStringLiteral("TxtTimeCode"));
    LbLaenge = label(this, QStringLiteral("LbLaenge"));
    TxtLaenge = label(this, QStringLiteral("TxtLaenge"));
    LbTitel = label(this, QStringLiteral("LbTitel"));
    TxtTitel = label(this, QStringLiteral("TxtTitel"));
    TxtTitel->setFont(bold);
    TxtTitel->setWordWrap(true);
    LbKlasse = label(this, QStringLiteral("LbKlasse"));
    TxtKlasse = label(this, QStringLiteral("TxtKlasse"));
    for (QLabel *l : { TxtKassInfos, TxtStandort, TxtTimeCode, TxtLaenge, TxtKlasse })
        l->setFont(bold);

    auto *head = new QHBoxLayout;
    head->addWidget(LbKategorie);
    head->addWidget(TxtGeloescht);
    head->addStretch(1);
    auto *place = new QGridLayout;
    place->addWidget(LbKassInfos, 0, 0);
    place->addWidget(TxtKassInfos, 0, 1);
    place->addWidget(LbTimeCode, 0, 2);
    place->addWidget(TxtTimeCode, 0, 3);
    place->addWidget(LbStandort, 1, 0);
    place->addWidget(TxtStandort, 1, 1);
    place->addWidget(LbLaenge, 1, 2);
    place->addWidget(TxtLaenge, 1, 3);
    // A label keeps a gap to its value ("Zeitindex: 0:00:00"), whatever
    // the enclosing layouts' spacing.
    place->setHorizontalSpacing(8);
    place->setColumnStretch(1, 1);
    place->setColumnStretch(3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnAendern);
    buttons->addWidget(BtnKopieren);
    buttons->addSpacing(12);
    buttons->addWidget(BtnPosDec);
    buttons->addWidget(BtnPosInc);
    buttons->addSpacing(12);
    buttons->addLayout(place, 1);
    auto *titles = new QGridLayout;
    titles->addWidget(LbTitel, 0, 0, Qt::AlignTop);
    titles->addWidget(TxtTitel, 0, 1);
    titles->addWidget(LbKlasse, 1, 0);
    titles->addWidget(TxtKlasse, 1, 1);
    titles->setHorizontalSpacing(8);
    titles->setColumnStretch(1, 1);

    // Page "Übersicht": extra texts, the three memos, keywords and persons.
    auto *overview = new QWidget;
    overview->setObjectName(QStringLiteral("TSUebersicht"));
    auto *extras = new QGridLayout;
    // Caption and value take two grid columns, with two pairs to a row: i = 3 is extra D, in row
    // 1, with the caption in column 2 and the value in column 3. Hence the stretch on columns 1
    // and 3.
    for (int i = 0; i < 4; ++i) {
        LbExtra[size_t(i)] = label(overview, QStringLiteral("LbExtra%1").arg(QLatin1Char(char('A' + i))));
        TxtExtra[size_t(i)] = label(overview, QStringLiteral("TxtExtra%1").arg(QLatin1Char(char('A' + i))));
        extras->addWidget(LbExtra[size_t(i)], i / 2, (i % 2) * 2);
        extras->addWidget(TxtExtra[size_t(i)], i / 2, (i % 2) * 2 + 1);
    }
    extras->setHorizontalSpacing(8);
    extras->setColumnStretch(1, 1);
    extras->setColumnStretch(3, 1);
    // Puts a caption above a read-only edit. The panel is returned for the splitter, while the
    // edit comes back through the reference so that ShowValues can fill it.
    auto memo = [](QWidget *parent, const char *name, const QString &caption, QPlainTextEdit *&edit) {
        auto *panel = new QWidget(parent);
        panel->setObjectName(QString::fromLatin1(name));
        auto *v = new QVBoxLayout(panel);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(new QLabel(caption, panel));
        edit = new QPlainTextEdit(panel);
        edit->setReadOnly(true);
        v->addWidget(edit, 1);
        return panel;
    };
    Splitter1 = new QSplitter(Qt::Vertical);
    Splitter1->setObjectName(QStringLiteral("PnTexte"));
    Splitter1->addWidget(memo(Splitter1, "PnInhalt", QStringLiteral("Inhalt:"), MmInhalt));
    // Splitter2 is the second part of Splitter1, below the contents memo. The saved ratio is the
    // share of the first part, so swapping the parts would turn stored values around.
    Splitter2 = new QSplitter(Qt::Horizontal, Splitter1);
    Splitter2->setObjectName(QStringLiteral("PnInfos"));
    Splitter2->addWidget(memo(Splitter2, "PnKommentar", QStringLiteral("Kommentar / Infos:"), MmKommentar));
    Splitter2->addWidget(
        memo(Splitter2, "PnTechInfos", QStringLiteral("Techniche Informationen:"), MmTechInfos));
    Splitter1->addWidget(Splitter2);
    MmInhalt->setObjectName(QStringLiteral("MmInhalt"));
    MmKommentar->setObjectName(QStringLiteral("MmKommentar"));
    MmTechInfos->setObjectName(QStringLiteral("MmTechInfos"));
    SBStwPers = new QScrollArea;
    SBStwPers->setObjectName(QStringLiteral("SBStwPers"));
    // Lets the inner widget follow the width of the scroll area, so the word-wrapped names break
    // at its edge instead of widening the page.
    SBStwPers->setWidgetResizable(true);
    auto *links = new QWidget;
    auto *linkLayout = new QVBoxLayout(links);
    // ShowCategory and ShowValues index these labels by category slot, so the 4 here and the 6
    // below must cover TKategorie::StwGrpSlots and PersGrpSlots.
    for (int i = 0; i < 4; ++i) {
        LbStw[size_t(i)] = label(links, QStringLiteral("LbStw%1").arg(i + 1));
        LbStw[size_t(i)]->setFont(bold);
        TxtStw[size_t(i)] = label(links, QStringLiteral("TxtStw%1").arg(i + 1));
        TxtStw[size_t(i)]->setWordWrap(true);
        linkLayout->addWidget(LbStw[size_t(i)]);
        linkLayout->addWidget(TxtStw[size_t(i)]);
    }
    for (int i = 0; i < 6; ++i) {
        LbPers[size_t(i)] = label(links, QStringLiteral("LbPers%1").arg(i + 1));
        LbPers[size_t(i)]->setFont(bold);
        TxtPers[size_t(i)] = label(links, QStringLiteral("TxtPers%1").arg(i + 1));
        TxtPers[size_t(i)]->setWordWrap(true);
        linkLayout->addWidget(LbPers[size_t(i)]);
        linkLayout->addWidget(TxtPers[size_t(i)]);
    }
    linkLayout->addStretch(1);
    SBStwPers->setWidget(links);
    auto *overviewSplit = new QHBoxLayout;
    overviewSplit->addWidget(Splitter1, 60);
    overviewSplit->addWidget(SBStwPers, 40);
    auto *overviewLayout = new QVBoxLayout(overview);
    overviewLayout->addLayout(extras);
    overviewLayout->addLayout(overviewSplit, 1);

    // Page "Weitere Infos": scenes and music, options, recording infos.
    auto *more = new QWidget;
    more->setObjectName(QStringLiteral("TSWeitere"));
    Splitter3 = new QSplitter(Qt::Vertical);
    Splitter3->setObjectName(QStringLiteral("PnListen"));
    LVSzenen = new QTreeWidget(Splitter3);
    LVSzenen->setObjectName(QStringLiteral("LVSzenen"));
    LVSzenen->setRootIsDecorated(false);
    LVSzenen->setHeaderLabels(
        { QStringLiteral("Start"), QStringLiteral("Länge"), QStringLiteral("Szene / Motiv") });
    LVMusik = new QTreeWidget(Splitter3);
    LVMusik->setObjectName(QStringLiteral("LVMusik"));
    LVMusik->setRootIsDecorated(false);
    LVMusik->setHeaderLabels(
        { QStringLiteral("Start"), QStringLiteral("Länge"), QStringLiteral("Musik-Titel"),
            QStringLiteral("Interpret"), QStringLiteral("Quelle"), QStringLiteral("GEMA") });
    LayOutMusicColumns(LVMusik);
    Splitter3->addWidget(LVSzenen);
    Splitter3->addWidget(LVMusik);
    Connect(LVSzenen->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        FScenesByText = column == 2;
        FillScenes();
    });
    Connect(LVMusik->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        FMusicColumn = column;
        FillMusic();
    });
    GBAufnOpts = new QGroupBox(QStringLiteral("Aufnahme-Optionen: "));
    GBAufnOpts->setObjectName(QStringLiteral("GBAufnOpts"));
    auto *opts = new QGridLayout(GBAufnOpts);
    // Position i stands for option i + 2, so the 24 symbols cover options 2 to 25, three to a row.
    // ShowValues uses the same offset, and both must change together.
    for (int i = 0; i < 24; ++i) {
        auto *symbol = new OptionSymbol(GBAufnOpts, i + 2);
        symbol->setObjectName(QStringLiteral("PBOpt%1").arg(i + 2));
        OptionSymbols[size_t(i)] = symbol;
        opts->addWidget(symbol, i / 3, i % 3);
    }
    auto *infos = new QGroupBox(QStringLiteral("Aufnahme-Infos:"));
    infos->setObjectName(QStringLiteral("GBAufnInfos"));
    auto *infoGrid = new QGridLayout(infos);
    // The column counts pairs of caption and value: row 3, column 1 puts the caption into grid
    // column 2 and the value into grid column 3.
    auto infoRow = [infos, infoGrid](int row, int column, const char *name, const QString &caption) {
        infoGrid->addWidget(new QLabel(caption, infos), row, column * 2);
        QLabel *value = label(infos, QString::fromLatin1(name));
        infoGrid->addWidget(value, row, column * 2 + 1);
        return value;
    };
    TxtZeitraum = infoRow(0, 0, "TxtZeitraum", QStringLiteral("Zeitraum:"));
    TxtBildInfo = infoRow(1, 0, "TxtBildInfo", QStringLiteral("Bild-Info:"));
    TxtTonInfo = infoRow(2, 0, "TxtTonInfo", QStringLiteral("Ton-Info:"));
    TxtKanalA = infoRow(3, 0, "TxtKanalA", QStringLiteral("Kanal A:"));
    TxtAufnGeraet = infoRow(0, 1, "TxtAufnGeraet", QStringLiteral("Aufn.-Gerät:"));
    TxtBildQ = infoRow(1, 1, "TxtBildQ", QStringLiteral("Bild-Qualität:"));
    TxtTonQ = infoRow(2, 1, "TxtTonQ", QStringLiteral("Ton-Qualität:"));
    TxtKanalB = infoRow(3, 1, "TxtKanalB", QStringLiteral("Kanal B:"));
    infoGrid->setColumnStretch(1, 1);
    infoGrid->setColumnStretch(3, 1);
    auto *moreTop = new QHBoxLayout;
    moreTop->addWidget(Splitter3, 1);
    moreTop->addWidget(GBAufnOpts, 0, Qt::AlignTop);
    auto *moreLayout = new QVBoxLayout(more);
    moreLayout->addLayout(moreTop, 1);
    moreLayout->addWidget(infos);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(overview, QStringLiteral("Übersicht"));
    PageControl1->addTab(more, QStringLiteral("Weitere Infos"));

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(BtnHilfe);
    bottom->addStretch(1);
    bottom->addWidget(BtnClose);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(buttons);
    layout->addLayout(titles);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(bottom);
    // The buttons were made before the rows that hold them: Tab would go
    // from "Kopieren" to "Schließen" and reach the arrows last. The tab
    // widget keeps its place with all it holds.
    setTabOrder(BtnKopieren, BtnPosDec);
    setTabOrder(BtnPosDec, BtnPosInc);
    setTabOrder(LVMusik, BtnHilfe);
    setTabOrder(BtnHilfe, BtnClose);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(60000);
    // theView is cleared before deleteLater, because the deletion waits for the event loop and
    // FrmAufnInfo must not hand out a window that is about to go. The comparison spares a newer
    // window that has already taken the place.
    Connect(Timer1, &QTimer::timeout, this, [this] {
        if (theView == this)
            theView = nullptr;
        deleteLater();
    });

    PageControl1->setCurrentIndex(0);
    // Held weakly, so a waiting window does not keep a closed database alive.
    FDatabase = OpenCatalogueDatabase();
    ReadSplitters();
    for (QSplitter *splitter : { Splitter1, Splitter2, Splitter3 })
        Connect(splitter, &QSplitter::splitterMoved, this, [this] {
            // Percentage of the first part, rounded down: sizes 300 and 700 give 30. With no room
            // at all it is 50, which also avoids dividing by zero. The ratios are recorded while
            // dragging, and WriteSplitters saves these instead of asking the splitters.
            auto ratio = [](QSplitter *s) {
                const QList<int> sizes = s->sizes();
                const int total = sizes.value(0) + sizes.value(1);
                return total > 0 ? sizes.value(0) * 100 / total : 50;
            };
            FSplitterRatios = { ratio(Splitter1), ratio(Splitter2), ratio(Splitter3) };
        });
}

// Compares the database objects themselves, not their names: closing and reopening makes a new
// object, and a window from before then no longer belongs. An expired pointer also gives false.
bool TFrmAufnInfo::BelongsToOpenDatabase() const
{
    const std::shared_ptr<engine::Database> made = FDatabase.lock();
    return made && made == OpenCatalogueDatabase();
}

TFrmAufnInfo::~TFrmAufnInfo()
{
    // A window left over from another database must not write its ratios through DatabaseIni.
    if (BelongsToOpenDatabase())
        WriteSplitters();
    // After the timer has fired, theView may already point to a successor, which has to stay.
    if (theView == this)
        theView = nullptr;
}

// The section is "Status" plus the object name, thus "StatusFrmAufnInfo", with the keys Splitter1
// to Splitter3. Missing settings or a missing key mean 50.
void TFrmAufnInfo::ReadSplitters()
{
    const QString section = QStringLiteral("Status") + objectName();
    for (int i = 0; i < 3; ++i) {
        int value = DatabaseIni
            ? DatabaseIni->ReadInteger(section, QStringLiteral("Splitter%1").arg(i + 1), 50)
            : 50;
        // Keeps a damaged setting from giving a negative size below.
        FSplitterRatios[size_t(i)] = std::clamp(value, 0, 100);
    }
    QSplitter *splitters[3] = { Splitter1, Splitter2, Splitter3 };
    for (int i = 0; i < 3; ++i) {
        const int r = FSplitterRatios[size_t(i)];
        // QSplitter spreads the real room in proportion to these numbers, so they need not add up
        // to the true height or width: 30 becomes 300 to 700.
        splitters[i]->setSizes({ r * 10, (100 - r) * 10 });
    }
}

void TFrmAufnInfo::WriteSplitters()
{
    if (!DatabaseIni)
        return;
    const QString section = QStringLiteral("Status") + objectName();
    for (int i = 0; i < 3; ++i)
        DatabaseIni->WriteInteger(
            section, QStringLiteral("Splitter%1").arg(i + 1), FSplitterRatios[size_t(i)]);
}

// Keeps a waiting window from deleting itself. The timer runs again once the next ShowRecording
// ends.
void TFrmAufnInfo::StopReleaseTimer()
{
    Timer1->stop();
}

// Runs the window for a recording, which must not be null, and returns what the user did: 0
// nothing to report, 1 edited, 2 moved to another recording, 3 copied. Moving outranks editing in
// either order, so an edit followed by a move gives 2. The reference is set to the recording the
// window ended on, so the caller's pointer may change.
quint8 TFrmAufnInfo::ShowRecording(TAufnInfo *&recording)
{
    // The modal loop below also serves timers; a running one would delete the window while it is
    // open.
    Timer1->stop();
    FRecording = recording;
    FShown = recording;
    ShowCategory(recording->Kategorie);
    ShowPlace();
    // Extras A and B are set up for the whole database, C and D by the category. They are
    // refreshed here because ShowCategory returns early when the category stays the same.
    for (int i = 0; i < 2; ++i) {
        const bool used = DatabaseSettings.ExtraInUse[size_t(i)];
        LbExtra[size_t(i)]->setText(used ? DatabaseSettings.ExtraCaption[size_t(i)] + QLatin1Char(':')
                                         : QStringLiteral("(Extra %1):").arg(QLatin1Char(char('A' + i))));
        LbExtra[size_t(i)]->setEnabled(used);
    }
    UpdateNavigation();
    ShowValues();
    FChanged = false;
    FResult = 0;
    setResult(0);
    ShowAufnInfoModal(this);
    // The arrows and a copy replace FRecording while the window is open.
    recording = FRecording;
    Timer1->start();
    return FResult;
}

// Names the kind of medium and shows the place as medium number and running number: number text
// "12" and LaufNr 3 give "12/3". A recording without a medium is handled as kind 0 and has no
// location.
void TFrmAufnInfo::ShowPlace()
{
    const TMediumInfo *medium = FRecording->Medium;
    switch (medium ? medium->MedienArt : 0) {
    case MediumKindInternal:
        LbKassInfos->setText(QStringLiteral("Int. Medium:"));
        break;
    case MediumKindCassette:
        LbKassInfos->setText(QStringLiteral("Kassette:"));
        break;
    case MediumKindDvd:
        LbKassInfos->setText(QStringLiteral("DVD/CD:"));
        break;
    case MediumKindExternal:
        LbKassInfos->setText(QStringLiteral("Ext. Medium:"));
        break;
    default:
        LbKassInfos->setText(QStringLiteral("Medium:"));
    }
    TxtKassInfos->setText(MediumNumberText(medium) + QLatin1Char('/') + QString::number(FRecording->LaufNr));
    TxtStandort->setText(medium && medium->Standort ? medium->Standort->Name : QString());
}

// Sets what depends on the category alone: captions, visibility and whether copying is allowed.
// ShowValues fills in the recording's data afterwards. A null category leaves the window as it is,
// and so does the one already shown, which is recognised by its address.
void TFrmAufnInfo::ShowCategory(TKategorie *category)
{
    if (!category || category == FShownCategory)
        return;
    FShownCategory = category;
    LbKategorie->setText(QLatin1Char(' ') + category->Name + QLatin1Char(' '));
    // A category without a positive number has no pages and no class, and its recording cannot be
    // copied. The window is reused, so whatever is switched off here must be switched on again
    // further down for the next category.
    if (category->LfdNr <= 0) {
        PageControl1->hide();
        LbTitel->clear();
        LbKlasse->hide();
        TxtKlasse->hide();
        BtnKopieren->setEnabled(false);
        return;
    }
    PageControl1->show();
    LbTitel->setText(category->LbTitel + QLatin1Char(':'));
    LbKlasse->setText(category->LbKlasse + QLatin1Char(':'));
    LbKlasse->setVisible(category->ZeigeKlasse);
    TxtKlasse->setVisible(category->ZeigeKlasse);
    // C and D sit at positions 2 and 3 of the label arrays, hence i + 2 below. An unused one stays
    // visible but disabled, with a caption such as "(Extra C):".
    const bool shows[2] = { category->ZeigeExtraC, category->ZeigeExtraD };
    const QString captions[2] = { category->LbExtraC, category->LbExtraD };
    for (int i = 0; i < 2; ++i) {
        LbExtra[size_t(i + 2)]->setText(shows[i]
                ? captions[i] + QLatin1Char(':')
                : QStringLiteral("(Extra %1):").arg(QLatin1Char(char('C' + i))));
        LbExtra[size_t(i + 2)]->setEnabled(shows[i]);
    }
    for (int slot = 0; slot < TKategorie::StwGrpSlots; ++slot) {
        const TStwInfo *group = category->StwGrp(slot);
        const bool shown = group && group->number > 0;
        if (shown) {
            const QString &name = group->name;
            // Names of 22 characters or more stay whole and get no colon. Shorter ones get ": "
            // and are cut to 22: a name of 21 characters would come to 23 and loses the blank, one
            // of 20 fits exactly.
            LbStw[size_t(slot)]->setText(name.size() >= 22 ? name : (name + QStringLiteral(": ")).left(22));
        }
        LbStw[size_t(slot)]->setVisible(shown);
        TxtStw[size_t(slot)]->setVisible(shown);
    }
    // The group decides whether the slot shows, the function supplies its caption. A shown group
    // without a function has just ": " as its caption.
    for (int slot = 0; slot < TKategorie::PersGrpSlots; ++slot) {
        const TPersInfo *group = category->PersGrp(slot);
        const TLookupInfo *function = category->PersFkt(slot);
        const bool shown = group && group->number > 0;
        if (shown)
            LbPers[size_t(slot)]->setText((function ? function->Name : QString()) + QStringLiteral(": "));
        LbPers[size_t(slot)]->setVisible(shown);
        TxtPers[size_t(slot)]->setVisible(shown);
    }
    BtnKopieren->setEnabled(true);
}

// Fills every value field from FRecording. It relies on ShowCategory for the captions and the
// visible slots, so after a change of recording that has to be called too.
void TFrmAufnInfo::ShowValues()
{
    TAufnInfo *r = FRecording;
    // Remembers whose values are on display. MoveBy can leave FRecording on a free area without
    // coming here, and the two then differ.
    FShown = r;
    const TTimeIndexFormat positions = DatabaseSettings.RecordingPositionFormat;
    const TTimeIndexFormat lengths = DatabaseSettings.RecordingLengthFormat;
    const TFrameRateMode mode = TFrameRateMode(r->TimeFormat);
    // Position format 0 is captioned as a counter reading, the others as a time index.
    LbTimeCode->setText((positions == 0 ? QStringLiteral("Zählerstand") : QStringLiteral("Zeitindex"))
        + TimeFormatSuffix(positions) + QLatin1Char(':'));
    TxtTimeCode->setText(FormatTimeIndex(mode, positions, 0, r->TimeCode, false));
    LbLaenge->setText(QStringLiteral("Länge") + TimeFormatSuffix(lengths)
        + (RecordingIsLongPlay(r) ? QStringLiteral("[LP]") : QString()) + QLatin1Char(':'));
    TxtLaenge->setText(FormatTimeIndex(mode, lengths, 0, r->Laenge, false));
    const TKategorie *category = r->Kategorie;
    TxtGeloescht->setVisible(category && category->LfdNr > 0 && RecordingIsErasable(r));
    TxtTitel->setText(ToSingleLine(JoinTitle(r->Artikel, r->Titel, false)));
    TxtKlasse->setText(lookupName(r->Klasse));
    const QString extras[4] = { r->ExtraTextA, r->ExtraTextB, r->ExtraTextC, r->ExtraTextD };
    // Follows the same conditions as the captions, so a text stored in an extra that is no longer
    // in use does not appear beside a disabled caption.
    const bool used[4] = { DatabaseSettings.ExtraInUse[0], DatabaseSettings.ExtraInUse[1],
        category && category->ZeigeExtraC, category && category->ZeigeExtraD };
    for (int i = 0; i < 4; ++i)
        TxtExtra[size_t(i)]->setText(used[i] ? extras[i] : QString());
    QString period;
    FormatPartialDateRange(r->VonDatum, r->BisDatum, true, period);
    TxtZeitraum->setText(period);
    TxtBildInfo->setText(lookupName(r->BildInfo));
    TxtTonInfo->setText(lookupName(r->TonInfo));
    TxtKanalA->setText(lookupName(r->TonKanalA));
    TxtAufnGeraet->setText(lookupName(r->AufnGeraet));
    TxtBildQ->setText(lookupName(r->BildQualitaet));
    TxtTonQ->setText(lookupName(r->TonQualitaet));
    TxtKanalB->setText(lookupName(r->TonKanalB));
    MmInhalt->setPlainText(r->Inhalt);
    MmKommentar->setPlainText(r->Kommentar);
    MmTechInfos->setPlainText(r->TechInfos);
    // For a category numbered 0 or below the pages are hidden, so the lookups are spared. Unused
    // slots are emptied, which keeps the previous recording's names from lingering in the labels.
    if (category && category->LfdNr > 0) {
        for (int slot = 0; slot < TKategorie::StwGrpSlots; ++slot) {
            TStwInfo *group = category->StwGrp(slot);
            TxtStw[size_t(slot)]->setText(
                group && group->number > 0 ? StwTextsOfRecording(group, r->LfdNr) : QString());
        }
        for (int slot = 0; slot < TKategorie::PersGrpSlots; ++slot) {
            TPersInfo *group = category->PersGrp(slot);
            TxtPers[size_t(slot)]->setText(group && group->number > 0
                    ? PersTextsOfRecording(group, r->LfdNr, category->PersFkt(slot), false, false)
                    : QString());
        }
    }
    for (int i = 0; i < 24; ++i) {
        const int number = i + 2;
        const bool inUse = AufnOptList[size_t(number)].System & AufnOptInUse;
        // Every bit of the mask must be set: with mask 6, options of 2 give 2, which is not 6, so
        // no symbol appears. A mask of 0 would match any recording and is therefore ruled out. The
        // cast holds because the constructor puts nothing but OptionSymbol objects into the array.
        static_cast<OptionSymbol *>(OptionSymbols[size_t(i)])
            ->SetShown(inUse
                && (r->AufnOpts & AufnOptList[size_t(number)].BitMaske)
                    == AufnOptList[size_t(number)].BitMaske
                && AufnOptList[size_t(number)].BitMaske != 0);
    }
    // The fill methods read shared lists and do not say which recording they want, so both lists
    // must be loaded for this one first.
    LoadSzenenList(r);
    LoadMusikList(r);
    FillScenes();
    FillMusic();
}

// Rebuilds the scene list from one of two ready-sorted lists, chosen by FScenesByText. Scenes
// marked as deleted are left out.
void TFrmAufnInfo::FillScenes()
{
    LVSzenen->clear();
    TSortList &list = FScenesByText ? SzenenByDescription() : SzenenByPosition();
    const TFrameRateMode mode = TFrameRateMode(FRecording ? FRecording->TimeFormat : 0);
    for (int i = 0; i < list.Count(); ++i) {
        const auto *scene = list.Item<TSzeneInfo>(i);
        if (scene->Geloescht)
            continue;
        // The item adds itself to the tree given as its parent and belongs to it; clear() above
        // deletes the items of the previous fill.
        new QTreeWidgetItem(LVSzenen,
            { FormatTimeIndex(mode, DatabaseSettings.ScenePositionFormat, 4, scene->TimeCode, false),
                FormatTimeIndex(mode, DatabaseSettings.SceneLengthFormat, 0, scene->Laenge, false),
                scene->Beschreibung });
    }
}

// Rebuilds the music list in the order FMusicColumn asks for. The sorting works on a vector of
// pointers, so the shared list keeps its order by number; the pointers are not owned and serve
// just this call.
void TFrmAufnInfo::FillMusic()
{
    LVMusik->clear();
    std::vector<const TMusikInfo *> titles;
    TSortList &list = MusikByNumber();
    for (int i = 0; i < list.Count(); ++i) {
        const auto *music = list.Item<TMusikInfo>(i);
        if (!music->Geloescht)
            titles.push_back(music);
    }
    const int column = FMusicColumn;
    // Each branch compares its main column first and goes on to further keys on a tie, for example
    // length, then position. Titles equal in all keys keep their order by number because the sort
    // is stable. The comparison must stay a strict "less than", as the sort requires false for
    // equal entries.
    std::stable_sort(titles.begin(), titles.end(), [column](const TMusikInfo *a, const TMusikInfo *b) {
        // Ignores case, so "Walzer" and "WALZER" count as equal and the next key decides.
        auto text = [](const QString &x, const QString &y) {
            return QString::localeAwareCompare(x.toLower(), y.toLower());
        };
        int c = 0;
        switch (column) {
        case 1:
            c = compareSeconds(a->Laenge, b->Laenge);
            return (c ? c : compareSeconds(a->TimeCode, b->TimeCode)) < 0;
        case 2:
            c = text(a->Titel, b->Titel);
            return (c ? c : compareSeconds(a->TimeCode, b->TimeCode)) < 0;
        case 3:
            c = text(a->Interpret, b->Interpret);
            return (c ? c : text(a->Titel, b->Titel)) < 0;
        case 4:
            c = text(a->Quelle, b->Quelle);
            if (!c)
                c = text(a->Interpret, b->Interpret);
            return (c ? c : text(a->Titel, b->Titel)) < 0;
        case 5:
            // Titles with the mark come before those without; within both groups source, performer
            // and title decide.
            if (a->Gema != b->Gema)
                return a->Gema;
            c = text(a->Quelle, b->Quelle);
            if (!c)
                c = text(a->Interpret, b->Interpret);
            return (c ? c : text(a->Titel, b->Titel)) < 0;
        // Column 0 and any other value sort by position, then by length.
        default:
            c = compareSeconds(a->TimeCode, b->TimeCode);
            return (c ? c : compareSeconds(a->Laenge, b->Laenge)) < 0;
        }
    });
    const TFrameRateMode mode = TFrameRateMode(FRecording ? FRecording->TimeFormat : 0);
    for (const TMusikInfo *music : titles) {
        new QTreeWidgetItem(LVMusik,
            { FormatTimeIndex(mode, DatabaseSettings.ScenePositionFormat, 4, music->TimeCode, false),
                FormatTimeIndex(mode, DatabaseSettings.SceneLengthFormat, 0, music->Laenge, false),
                music->Titel, music->Interpret, music->Quelle,
                music->Gema ? QStringLiteral("Ja") : QStringLiteral("Nein") });
    }
}

// Positions count from 1 here. The way back is also closed at position 2 when the first entry is a
// free area, as there is no recording before it. With 5 entries, position 5 closes the way
// forward. Without a medium both numbers are 0 and both arrows are disabled.
void TFrmAufnInfo::UpdateNavigation()
{
    const TMediumInfo *medium = FRecording->Medium;
    const int count = medium ? medium->AufnListe.Count() : 0;
    const int index = medium ? medium->AufnListe.IndexOf(FRecording) + 1 : 0;
    const bool firstIsFree = count > 0 && IsFreeLongPlayArea(medium->AufnListe.Item<TAufnInfo>(0));
    BtnPosDec->setEnabled(index > 1 && !(index == 2 && firstIsFree));
    BtnPosInc->setEnabled(index < count);
}

// Goes one entry along the medium's list, with step -1 or 1, and passes over a free area: from
// position 2 with a free area at 3, a step of 1 ends at 4. Both moves are clamped to the list, so
// if the area at 3 is the last entry, the second one stays on it.
void TFrmAufnInfo::MoveBy(int step)
{
    TMediumInfo *medium = FRecording->Medium;
    if (!medium || medium->AufnListe.Count() == 0)
        return;
    const int count = medium->AufnListe.Count();
    auto at = [medium, count](
                  int index) { return medium->AufnListe.Item<TAufnInfo>(std::clamp(index, 1, count) - 1); };
    int index = std::clamp(medium->AufnListe.IndexOf(FRecording) + 1 + step, 1, count);
    TAufnInfo *reached = at(index);
    if (IsFreeLongPlayArea(reached)) {
        index = std::clamp(index + step, 1, count);
        reached = at(index);
    }
    FRecording = reached;
    if (IsFreeLongPlayArea(reached)) {
        // Nothing but a free area lies that way: the window keeps showing
        // the recording it came from; the next move starts from the area.
        UpdateNavigation();
        return;
    }
    ShowCategory(reached->Kategorie);
    ShowPlace();
    UpdateNavigation();
    ShowValues();
    // The quick info is optional; where it is installed, it follows the move.
    if (RecordingEntryWindows().showRecordingQuickInfo)
        RecordingEntryWindows().showRecordingQuickInfo(reached);
    // Overrides the 1 of an earlier edit: the caller learns of the move, while FChanged still
    // remembers the edit.
    FResult = 2;
}

void TFrmAufnInfo::BtnPosDecClick()
{
    MoveBy(-1);
}

void TFrmAufnInfo::BtnPosIncClick()
{
    MoveBy(1);
}

// A cancelled edit leaves window and result untouched. Otherwise the fields are read anew, the
// category first because the edit may have changed it. A result of 2 from an earlier move is kept.
void TFrmAufnInfo::BtnAendernClick()
{
    if (!EditRecording(FRecording, false))
        return;
    ShowCategory(FRecording->Kategorie);
    ShowPlace();
    ShowValues();
    FChanged = true;
    if (FResult < 2)
        FResult = 1;
}

void TFrmAufnInfo::BtnKopierenClick()
{
    // The dialog works on a local pointer, so FRecording keeps its recording when the copy is
    // cancelled.
    TAufnInfo *recording = FRecording;
    bool copied = false;
    if (copyDialog) {
        copied = copyDialog(this, recording);
    } else {
        // Made for this copy and freed afterwards, whatever happens.
        TFrmKopierZiel dialog(this);
        copied = dialog.AufnahmeKopieren(recording, true);
    }
    if (!copied)
        return;
    FRecording = recording;
    FChanged = false;
    // The medium of the recording handed back by the copy becomes the current one.
    CurrentMedium = recording->Medium;
    FResult = 3;
    // Ends the modal run, so ShowRecording returns 3 along with that recording.
    done(mrOk);
}

void TFrmAufnInfo::BtnCloseClick()
{
    // Depends on edits alone: after mere moving the dialog closes with mrNo, though ShowRecording
    // returns 2.
    done(FChanged ? mrOk : mrNo);
}
