/*
 * Lets the user look for media with enough free room and hand one back, with or without a
 * recording entered on it. Search gathers the fields into a query, keeps the hits in FHits and
 * fills the list with one row per hit in the same order; SelectedMedium relies on that order, and
 * the bar below shows the selected medium's occupancy. LeerstellenSuchen drives it: it loads the
 * saved filter, repeats the last search of this run, runs the dialog and saves the filter. Result
 * 1 hands over the selection; other results leave the caller's variables alone.
 */
#include "TFrmFreieKapazitaet.h"

#include "DatabaseSettings.h"
#include "DisplayTexts.h"
#include "EventGuard.h"
#include "HtmlHelp.h"
#include "LayoutTabOrder.h"
#include "LookupCaches.h"
#include "MediaModel.h"
#include "QuickInfoGrids.h"
#include "RecordingEntry.h"
#include "TAufnInfo.h"
#include "TImgButton.h"
#include "TLookupClass.h"
#include "TMediumInfo.h"
#include "TMyMemIniFile.h"
#include "TMyMemIniFileControls.h"
#include "TNumUpDown.h"
#include "TSortList.h"
#include "TUseBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedLayout>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// When set, Run calls this in place of exec, so the dialog can be driven without a modal loop.
std::function<int(TFrmFreieKapazitaet &)> execHook;
TFreeCapacityPrinter printer;

// What the dialog keeps for its next opening in this run.
int rememberedMinutes = 0;
bool rememberedLongPlay = false;
// Only compared with the media of new hits, never dereferenced here: it may point to a medium that
// has been freed since.
TMediumInfo *rememberedMedium = nullptr;

const QString SectionStatus = QStringLiteral("Status");

TNumUpDown *minutes(QWidget *parent, const char *name, int min, int max, int value)
{
    auto *edit = new TNumUpDown(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->SetMin(min);
    edit->SetMax(max);
    edit->SetIncrement(5);
    edit->SetValue(value);
    edit->setFixedWidth(70);
    return edit;
}

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Builds a tick list whose rows carry the entry's number in Qt::UserRole; ticked and tick work
// with these numbers, not with row positions, so the choice survives a changed order of the
// lookup. A null lookup leaves just the first row.
QListWidget *entryList(QWidget *parent, const char *name, TLookupClass *lookup)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    const auto add = [list](const QString &text, int number) {
        auto *item = new QListWidgetItem(text, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(Qt::UserRole, number);
    };
    // The row for media without an entry carries -1. Lookup entries with a negative number are
    // skipped below, so -1 stays unique to this row.
    add(QStringLiteral("<keine Angabe>"), -1);
    if (lookup) {
        const TSortList &entries = lookup->RankList();
        for (int i = 0; i < entries.Count(); ++i) {
            const auto *entry = entries.Item<TLookupInfo>(i);
            if (entry->LfdNr >= 0)
                add(entry->Name, entry->LfdNr);
        }
    }
    list->setMinimumHeight(60);
    // The column is at least as wide as "<keine Angabe>" with its tick
    // box; a longer name is cut with an ellipsis rather than widening the
    // dialog past the screen.
    const int frame
        = 2 * list->frameWidth() + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) + 4;
    list->setMinimumWidth(list->sizeHintForIndex(list->model()->index(0, 0)).width() + frame);
    return list;
}

QList<int> ticked(const QListWidget *list)
{
    QList<int> numbers;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            numbers.append(list->item(i)->data(Qt::UserRole).toInt());
    }
    return numbers;
}

// Sets every row, ticking or unticking it. A saved number whose entry no longer exists matches no
// row and is dropped at the next save: with rows -1, 3 and 7, the numbers 3 and 9 tick only row 3.
void tick(QListWidget *list, const QList<int> &numbers)
{
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *item = list->item(i);
        item->setCheckState(numbers.contains(item->data(Qt::UserRole).toInt()) ? Qt::Checked : Qt::Unchecked);
    }
}

// No value means the condition is off. An empty set means its switch is on but nothing is ticked,
// which the query can tell apart from "off".
std::optional<QSet<int>> tickedSet(const QCheckBox *box, const QListWidget *list)
{
    if (!box->isChecked())
        return std::nullopt;
    const QList<int> numbers = ticked(list);
    return QSet<int>(numbers.begin(), numbers.end());
}

// The kind brings a modal result and a default role of its own, so callers that need others set
// them after this call.
TImgButton *button(QWidget *parent, const char *name, TImgButtonKind kind, const QString &caption)
{
    auto *b = new TImgButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->SetKind(kind);
    b->SetCaption(caption);
    return b;
}

} // namespace

TFrmFreieKapazitaet::TFrmFreieKapazitaet(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmFreieKapazitaet"));
    setWindowTitle(QStringLiteral("Freie Kapazitäten / Leerstellen suchen"));
    setProperty("HelpContext", 1160);
    resize(560, 620);

    NUDSuchWert = minutes(this, "NUDSuchWert", 5, 600, 600);
    CBLongPlay = checkBox(this, "CBLongPlay", QStringLiteral("für LongPlay"));
    CBAuchExtMedien
        = checkBox(this, "CBAuchExtMedien", QStringLiteral("Auch \"Externe Medien\" berücksichtigen"));
    // This caption runs on into the title of the group box below it; the two read as one sentence
    // and have to be changed together.
    CBFilter = checkBox(this, "CBFilter", QStringLiteral("Nur Kassetten berücksichtigen,"));
    GBFilter = new QGroupBox(QStringLiteral("die folgende Bedingungen erfüllen:"), this);
    GBFilter->setObjectName(QStringLiteral("GBFilter"));
    CBMinLaenge = checkBox(GBFilter, "CBMinLaenge", QStringLiteral("mind. Kassetten-Länge: "));
    NUDMinLaenge = minutes(GBFilter, "NUDMinLaenge", 5, 420, 30);
    CBMaxLaenge = checkBox(GBFilter, "CBMaxLaenge", QStringLiteral("max. Kassetten-Länge:"));
    NUDMaxLaenge = minutes(GBFilter, "NUDMaxLaenge", 5, 420, 240);
    CBVideonormen = checkBox(GBFilter, "CBVideonormen", QStringLiteral("Videonormen:"));
    LBVideonormen = entryList(GBFilter, "LBVideonormen", VideonormenLookup);
    CBSysteme = checkBox(GBFilter, "CBSysteme", QStringLiteral("Systeme:"));
    LBSysteme = entryList(GBFilter, "LBSysteme", KassSystemeLookup);
    CBHersteller = checkBox(GBFilter, "CBHersteller", QStringLiteral("Hersteller:"));
    LBHersteller = entryList(GBFilter, "LBHersteller", KassHerstellerLookup);
    CBTypen = checkBox(GBFilter, "CBTypen", QStringLiteral("Typen:"));
    LBTypen = entryList(GBFilter, "LBTypen", KassTypenLookup);
    BtnSuchen = button(this, "BtnSuchen", bkFolderFind, QStringLiteral("&freie Kapazitäten suchen"));
    // The search and the print keep the dialog open; their kinds alone
    // would end it with their own modal results.
    BtnSuchen->SetModalResult(0);

    auto *wanted = new QHBoxLayout;
    wanted->addWidget(new QLabel(QStringLiteral("Mindestens"), this));
    wanted->addWidget(NUDSuchWert);
    wanted->addWidget(new QLabel(QStringLiteral("Min."), this));
    wanted->addSpacing(12);
    wanted->addWidget(CBLongPlay);
    wanted->addStretch(1);

    auto *filter = new QGridLayout(GBFilter);
    filter->addWidget(CBMinLaenge, 0, 0, 1, 2);
    filter->addWidget(NUDMinLaenge, 0, 2);
    filter->addWidget(new QLabel(QStringLiteral("Min."), GBFilter), 0, 3);
    filter->addWidget(CBMaxLaenge, 1, 0, 1, 2);
    filter->addWidget(NUDMaxLaenge, 1, 2);
    filter->addWidget(new QLabel(QStringLiteral("Min."), GBFilter), 1, 3);
    filter->addWidget(CBVideonormen, 2, 0);
    filter->addWidget(CBSysteme, 2, 1);
    filter->addWidget(CBHersteller, 2, 2, 1, 2);
    filter->addWidget(CBTypen, 2, 4);
    filter->addWidget(LBVideonormen, 3, 0);
    filter->addWidget(LBSysteme, 3, 1);
    filter->addWidget(LBHersteller, 3, 2, 1, 2);
    filter->addWidget(LBTypen, 3, 4);
    // The switches stand in one row above their lists: Tab reads the row of
    // switches, then the row of lists, as the screen shows them.
    SetTabOrderByLayout(this);

    PnResult = new QWidget(this);
    PnResult->setObjectName(QStringLiteral("PnResult"));
    auto *stack = new QStackedLayout(PnResult);
    LbKeine = new QLabel(QStringLiteral("Keine freie Kapazitäten gefunden!"), PnResult);
    LbKeine->setObjectName(QStringLiteral("LbKeine"));
    LbKeine->setAlignment(Qt::AlignCenter);
    auto *listPage = new QWidget(PnResult);
    auto *listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    LbMsg = new QLabel(QStringLiteral("Es wurden folgende Kassetten gefunden:"), listPage);
    LbMsg->setObjectName(QStringLiteral("LbMsg"));
    LbSuchen = new QLabel(QStringLiteral("Suchen ..."), listPage);
    LbSuchen->setObjectName(QStringLiteral("LbSuchen"));
    LbSuchen->hide();
    LVListe = new QTreeWidget(listPage);
    LVListe->setObjectName(QStringLiteral("LVListe"));
    LVListe->setRootIsDecorated(false);
    LVListe->setSelectionBehavior(QAbstractItemView::SelectRows);
    LVListe->setHeaderLabels({ QString(), QStringLiteral("mind. frei"), QStringLiteral("Nummer"),
        QStringLiteral("Aufnahmen"), QStringLiteral("Art") });
    LVListe->setColumnHidden(0, true);
    // The current cell lies in the hidden first column, where Qt's focus
    // frame cannot show: the whole row shows it.
    LVListe->setAllColumnsShowFocus(true);
    // The rows must stay in the order of FHits, because SelectedMedium uses the row number as the
    // index; the header therefore takes no clicks.
    LVListe->header()->setSectionsClickable(false);
    LVListe->header()->setStretchLastSection(true);
    LVListe->setColumnWidth(1, 100);
    LVListe->setColumnWidth(2, 100);
    LVListe->setColumnWidth(3, 80);
    Belegung = new TUseBar(listPage);
    Belegung->setObjectName(QStringLiteral("Belegung"));
    Belegung->setFixedHeight(40);
    listLayout->addWidget(LbMsg);
    listLayout->addWidget(LbSuchen);
    listLayout->addWidget(LVListe, 1);
    listLayout->addWidget(Belegung);
    // The order gives the page numbers UpdateButtons switches between: 0 for the message without
    // hits, 1 for the list.
    stack->addWidget(LbKeine);
    stack->addWidget(listPage);

    BtnAnzeigen = button(this, "BtnAnzeigen", bkOK, QStringLiteral("&Anzeigen"));
    // LeerstellenSuchen takes only result 1 as a choice; the close button ends with 2, which
    // leaves the caller's variables alone.
    BtnAnzeigen->SetModalResult(1);
    BtnAnzeigen->setToolTip(QStringLiteral("Verläßt diesen Dialog~und zeigt die ausgewählte Kassette an."));
    BtnDrucken = button(this, "BtnDrucken", bkPrinter, QStringLiteral("&Drucken"));
    BtnDrucken->SetModalResult(0);
    BtnDrucken->setToolTip(QStringLiteral("Druckt eine Liste der gefundenen Kassetten."));
    BtnHelp = button(this, "BtnHelp", bkHelp, QStringLiteral("&Hilfe"));
    BtnSchliessen = button(this, "BtnSchliessen", bkClose, QStringLiteral("&Schließen"));
    BtnSchliessen->SetModalResult(2);
    BtnSchliessen->SetCancel(true);
    // Enter searches, wherever it is typed; "&Anzeigen" took the default
    // role with its kind.
    BtnAnzeigen->SetDefault(false);
    BtnSuchen->SetDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnAnzeigen);
    buttons->addWidget(BtnDrucken);
    buttons->addStretch(1);
    buttons->addWidget(BtnHelp);
    buttons->addWidget(BtnSchliessen);

    auto *column = new QVBoxLayout(this);
    column->addLayout(wanted);
    column->addWidget(CBAuchExtMedien);
    column->addWidget(CBFilter);
    column->addWidget(GBFilter);
    auto *searchRow = new QHBoxLayout;
    searchRow->addStretch(1);
    searchRow->addWidget(BtnSuchen);
    column->addLayout(searchRow);
    column->addWidget(PnResult, 1);
    column->addLayout(buttons);

    // A condition's field can be used only while both CBFilter and its own switch are on. All of
    // them are computed afresh, so one routine serves every switch.
    const auto enableFilter = [this] {
        const bool on = CBFilter->isChecked();
        GBFilter->setEnabled(on);
        NUDMinLaenge->setEnabled(on && CBMinLaenge->isChecked());
        NUDMaxLaenge->setEnabled(on && CBMaxLaenge->isChecked());
        LBVideonormen->setEnabled(on && CBVideonormen->isChecked());
        LBSysteme->setEnabled(on && CBSysteme->isChecked());
        LBHersteller->setEnabled(on && CBHersteller->isChecked());
        LBTypen->setEnabled(on && CBTypen->isChecked());
    };
    for (QCheckBox *box :
        { CBFilter, CBMinLaenge, CBMaxLaenge, CBVideonormen, CBSysteme, CBHersteller, CBTypen })
        Connect(box, &QCheckBox::toggled, this, enableFilter);
    // No switch has been toggled yet, so the first state has to be set by hand.
    enableFilter();

    Connect(BtnSuchen, &QAbstractButton::clicked, this, &TFrmFreieKapazitaet::Search);
    // The number field keeps Return for itself; here it searches.
    NUDSuchWert->OnKeyDown = [this](QObject *, int &key, Qt::KeyboardModifiers shift) {
        // Enter on the number pad arrives with KeypadModifier, which is masked out here. Return
        // together with Shift, Ctrl or Alt does not start a search.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(shift & ~Qt::KeypadModifier)) {
            key = 0;
            BtnSuchen->click();
        }
    };
    // A list found for another length or LongPlay choice goes; Enter in the
    // field, which commits the value it searched for, keeps it.
    NUDSuchWert->OnChange = [this](QObject *) { wantedChanged(); };
    // One edit may be reported by both connections. That costs nothing: wantedChanged compares
    // values and has no more to do once the list is empty.
    Connect(NUDSuchWert->Edit(), &QLineEdit::textChanged, this, [this] { wantedChanged(); });
    Connect(CBLongPlay, &QCheckBox::toggled, this, [this] { wantedChanged(); });
    Connect(LVListe, &QTreeWidget::currentItemChanged, this, [this] { showSelected(); });
    // Ends with the same result as "&Anzeigen", so a double click on a row chooses it.
    Connect(LVListe, &QTreeWidget::itemDoubleClicked, this, [this] { done(1); });
    Connect(BtnHelp, &QAbstractButton::clicked, this, [] { HelpSystem().HelpContext(1160); });
    Connect(BtnDrucken, &QAbstractButton::clicked, this, [this] {
        // The fields still hold the searched values here, because wantedChanged empties the list
        // and thereby disables printing as soon as they differ. With LongPlay the printer gets
        // half the minutes: 90 become 45, and 95 become 47 by integer division.
        if (printer)
            printer(this, CollectFreeStretches(FHits, NUDSuchWert->Value(), CBLongPlay->isChecked()),
                CBLongPlay->isChecked() ? NUDSuchWert->Value() / 2 : NUDSuchWert->Value());
    });
    Belegung->OnClick = [this](TUseBar *, PUsedInfo segment) {
        // Only a click outside the segments switches the capacity display. The choice goes into
        // DatabaseSettings, from which the next dialog starts.
        if (segment)
            return;
        DatabaseSettings.ShowCapacity = !Belegung->ShowCapacity();
        Belegung->SetShowCapacity(DatabaseSettings.ShowCapacity);
    };
    Belegung->OnDblClick = [this](TUseBar *, PUsedInfo segment) { SegmentDoubleClicked(segment); };

    // Read once: a change of this setting takes effect at the next opening of the dialog.
    FShowBars = DatabaseSettings.ShowOccupancy;
    Belegung->SetShowCapacity(DatabaseSettings.ShowCapacity);
    if (FShowBars)
        ApplyUseBarColors(Belegung);
    Belegung->setVisible(false);
    // The switch is offered only when external media are in use. Search checks whether it was
    // hidden here and then leaves those media out.
    CBAuchExtMedien->setVisible(MediumKindUsed(MediumKindExternal));
    clearResult();
}

void TFrmFreieKapazitaet::LoadSettings()
{
    // Without a database the values set in the constructor stay in force.
    if (!DatabaseIni)
        return;
    const TMyMemIniFile &ini = *DatabaseIni;
    NUDMinLaenge->SetValue(ini.ReadInteger(SectionStatus, QStringLiteral("MinLaenge"), 30));
    NUDMaxLaenge->SetValue(ini.ReadInteger(SectionStatus, QStringLiteral("MaxLaenge"), 240));
    // The object names are the keys in the settings file, for reading and writing alike; renaming
    // a list would lose its saved choice.
    for (QListWidget *list : { LBVideonormen, LBSysteme, LBHersteller, LBTypen }) {
        QList<int> numbers;
        ini.ReadIntList(SectionStatus, list->objectName(), numbers);
        tick(list, numbers);
    }
    // A box that changes here emits toggled and so runs enableFilter, which keeps the enabled
    // fields in step with the loaded switches.
    for (QCheckBox *box :
        { CBMinLaenge, CBMaxLaenge, CBVideonormen, CBSysteme, CBHersteller, CBTypen, CBFilter })
        LoadCheckBox(ini, box, false);
}

// Saves the filter in the database's settings. The wanted length and LongPlay are not among them:
// LeerstellenSuchen keeps those in memory for this run.
void TFrmFreieKapazitaet::SaveSettings()
{
    if (!DatabaseIni)
        return;
    TMyMemIniFile &ini = *DatabaseIni;
    ini.WriteInteger(SectionStatus, QStringLiteral("MinLaenge"), NUDMinLaenge->Value());
    ini.WriteInteger(SectionStatus, QStringLiteral("MaxLaenge"), NUDMaxLaenge->Value());
    for (QListWidget *list : { LBVideonormen, LBSysteme, LBHersteller, LBTypen })
        ini.WriteIntList(SectionStatus, list->objectName(), ticked(list));
    for (QCheckBox *box :
        { CBMinLaenge, CBMaxLaenge, CBVideonormen, CBSysteme, CBHersteller, CBTypen, CBFilter })
        SaveCheckBox(ini, box);
    // LeerstellenSuchen saves before it hands over the chosen medium, so an exception leaving this
    // method would lose the user's choice.
    try {
        ini.UpdateFile();
    } catch (...) {
        // Written again when the database closes.
    }
}

TCassetteConditions TFrmFreieKapazitaet::conditions() const
{
    TCassetteConditions c;
    c.enabled = CBFilter->isChecked();
    c.lengthCondition = CBMinLaenge->isChecked() || CBMaxLaenge->isChecked();
    // The fields count minutes, the conditions seconds. A switched-off side becomes an open bound:
    // with only the minimum on at 30, the range runs from 1800 to 999999.
    c.minLength = CBMinLaenge->isChecked() ? qint64(NUDMinLaenge->Value()) * 60 : 0;
    c.maxLength = CBMaxLaenge->isChecked() ? qint64(NUDMaxLaenge->Value()) * 60 : 999999;
    c.videonormen = tickedSet(CBVideonormen, LBVideonormen);
    c.systeme = tickedSet(CBSysteme, LBSysteme);
    c.hersteller = tickedSet(CBHersteller, LBHersteller);
    c.typen = tickedSet(CBTypen, LBTypen);
    return c;
}

void TFrmFreieKapazitaet::Search()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor on every way out, also when the search throws; otherwise
    // the wait cursor would stay for the whole program.
    struct CursorBack
    {
        ~CursorBack() { QApplication::restoreOverrideCursor(); }
    } back;
    LbMsg->hide();
    LbSuchen->show();
    Belegung->hide();
    // Both buttons stay off while FHits and the rows are being replaced; UpdateButtons at the end
    // decides on them again.
    BtnDrucken->setEnabled(false);
    BtnAnzeigen->setEnabled(false);
    TFreeCapacityQuery query;
    query.wantedMinutes = NUDSuchWert->Value();
    query.longPlay = CBLongPlay->isChecked();
    // isHidden reports only the explicit hiding done in the constructor. isVisible would also be
    // false while the dialog itself is not on screen, as in the search LeerstellenSuchen starts
    // before Run.
    query.externalMedia = !CBAuchExtMedien->isHidden() && CBAuchExtMedien->isChecked();
    query.conditions = conditions();
    FHits = FindFreeCapacities(query);
    // Remembers what the list was found for, so that wantedChanged can tell a real change from a
    // mere commit of the same value.
    FSearchedMinutes = query.wantedMinutes;
    FSearchedLongPlay = query.longPlay;
    LVListe->clear();
    for (const TFreeCapacityHit &hit : FHits) {
        auto *item = new QTreeWidgetItem(LVListe);
        // The hidden column keeps the raw value behind the formatted text of the next one.
        item->setText(0, QString::number(hit.value));
        // Media measured by size show kilobytes formatted as a size, the others whole minutes
        // rounded down: 5400 and 5459 seconds both give "90 Min.", in keeping with the heading
        // "mind. frei".
        item->setText(1,
            hit.isSize ? FormatSizeKB(hit.value) : QString::number(hit.value / 60) + QStringLiteral(" Min."));
        item->setText(2, MediumNumberText(hit.medium));
        item->setText(3, QString::number(hit.titles));
        item->setText(4, MediumKindShortText(hit.medium->MedienArt));
        for (int column = 1; column <= 3; ++column)
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    if (LVListe->topLevelItemCount() > 0)
        LVListe->setCurrentItem(LVListe->topLevelItem(0));
    LbSuchen->hide();
    LbMsg->show();
    UpdateButtons();
}

void TFrmFreieKapazitaet::clearResult()
{
    // Hits and rows go together, as a row number is also an index into FHits.
    FHits.clear();
    LVListe->clear();
    Belegung->hide();
    UpdateButtons();
}

void TFrmFreieKapazitaet::wantedChanged()
{
    // After a search for 90 minutes, 95 in the field empties the list; going back to 90 does not
    // bring it back, only a new search does.
    if (LVListe->topLevelItemCount() > 0
        && (NUDSuchWert->Value() != FSearchedMinutes || CBLongPlay->isChecked() != FSearchedLongPlay))
        clearResult();
}

void TFrmFreieKapazitaet::UpdateButtons()
{
    const bool rows = LVListe->topLevelItemCount() > 0;
    // Printing needs a registered printer as well as rows; without one the button stays disabled.
    BtnDrucken->setEnabled(rows && bool(printer));
    BtnAnzeigen->setEnabled(rows);
    static_cast<QStackedLayout *>(PnResult->layout())->setCurrentIndex(rows ? 1 : 0);
    // The focus moves only when there are rows. clearResult also comes here while the user types
    // in the minutes field, which has to keep the focus then.
    if (rows) {
        LVListe->setFocus();
        showSelected();
    }
}

TMediumInfo *TFrmFreieKapazitaet::SelectedMedium() const
{
    // Gives nullptr when no row is current; the range test keeps a row without a matching hit from
    // being read.
    const int row = LVListe->currentItem() ? LVListe->indexOfTopLevelItem(LVListe->currentItem()) : -1;
    return row >= 0 && row < int(FHits.size()) ? FHits[size_t(row)].medium : nullptr;
}

void TFrmFreieKapazitaet::showSelected()
{
    TMediumInfo *medium = SelectedMedium();
    if (!FShowBars || !medium) {
        Belegung->hide();
        return;
    }
    FillUseBar(Belegung, medium);
    // The frame of the wanted length in the tape of this cassette.
    Belegung->SetFoundLength(
        int(NeededTape(medium, qint64(NUDSuchWert->Value()) * 60, CBLongPlay->isChecked())));
    Belegung->show();
}

// Double-clicking a free stretch enters a new recording there, and an erasable recording is opened
// for editing; either way the dialog then closes with 1. Other segments do nothing and leave the
// dialog open.
void TFrmFreieKapazitaet::SegmentDoubleClicked(const TUsedInfo *segment)
{
    TMediumInfo *medium = SelectedMedium();
    if (!segment || !medium)
        return;
    auto *recording = static_cast<TAufnInfo *>(segment->Data);
    if (segment->Free && !recording) {
        // hide() alone already ends the modal loop of exec, which returns once this handler is
        // finished. done(1) must therefore still run here, as it sets the result that exec gives
        // back.
        hide();
        // The recording starts where the free stretch starts, with the wanted length in seconds:
        // 90 minutes are passed as 5400.
        FRecording = NewRecording(medium, segment->Start, NUDSuchWert->Value() * 60, CBLongPlay->isChecked());
        done(1);
    } else if (recording && segment->Erasable) {
        hide();
        // When the edit is not confirmed FRecording keeps its value, yet the dialog still ends
        // with 1 and the caller receives the medium.
        if (EditRecording(recording, false))
            FRecording = recording;
        done(1);
    }
}

void TFrmFreieKapazitaet::SetExecHook(std::function<int(TFrmFreieKapazitaet &)> hook)
{
    execHook = std::move(hook);
}

int TFrmFreieKapazitaet::Run()
{
    // The hook's return value counts like that of exec: 1 hands over the selection.
    return execHook ? execHook(*this) : exec();
}

void SetFreeCapacityPrinter(TFreeCapacityPrinter newPrinter)
{
    printer = std::move(newPrinter);
}

// The settings must be loaded before the repeated search, which already applies the filter. The
// caller's variables are written only after result 1 with a row selected.
bool LeerstellenSuchen(QWidget *owner, TMediumInfo *&medium, TAufnInfo *&recording)
{
    TFrmFreieKapazitaet dialog(owner);
    dialog.LoadSettings();
    // 0 means there was no earlier opening in this run, as the field's smallest value is 5; the
    // constructor's 600 then stays and no search is made.
    if (rememberedMinutes > 0)
        dialog.NUDSuchWert->SetValue(rememberedMinutes);
    dialog.CBLongPlay->setChecked(rememberedLongPlay);
    if (rememberedMinutes > 0) {
        dialog.Search();
        // Row i belongs to hit i. The loop runs to the end, so if two hits share the medium the
        // later one is selected; if none has it, the first row stays current.
        for (size_t i = 0; i < dialog.Hits().size(); ++i) {
            if (dialog.Hits()[i].medium == rememberedMedium)
                dialog.LVListe->setCurrentItem(dialog.LVListe->topLevelItem(int(i)));
        }
    }
    const int result = dialog.Run();
    // The filter is kept after a cancel too, as are the minutes and LongPlay below; only the
    // remembered medium needs a confirmed choice.
    dialog.SaveSettings();
    const bool ok = result == 1;
    if (ok && dialog.SelectedMedium()) {
        medium = dialog.SelectedMedium();
        recording = dialog.Recording();
        rememberedMedium = medium;
    }
    rememberedMinutes = dialog.NUDSuchWert->Value();
    rememberedLongPlay = dialog.CBLongPlay->isChecked();
    return ok;
}
