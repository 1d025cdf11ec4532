// The label and inlay tabs of the print window: their layouts and queues,
// the queueing of a range, the queue list and the prints.

#include "EventGuard.h"
#include "TFrmDrucken.h"

#include "DatabaseSettings.h"
#include "LabelGeometry.h"
#include "LabelPrintRun.h"
#include "MainUnit.h"
#include "MediaModel.h"
#include "PendingMessages.h"
#include "RecordingsModel.h"
#include "TAufnInfo.h"
#include "TAufnOpt.h"
#include "TExtDialog.h"
#include "TFrmEtikettenStart.h"
#include "TFrmLayoutDefDlg.h"
#include "TFrmMerkliste.h"
#include "TKategorie.h"
#include "TLayoutInfo.h"
#include "TLookupClass.h"
#include "TMediumInfo.h"
#include "TMyMemIniFile.h"
#include "TPreview.h"
#include "TPrintProgress.h"
#include "TPrinter.h"
#include "TQDLKassVonBis.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// These two live as long as the program, which matters because the page tables in LoadSettings and
// SaveTabSettings keep references to them instead of copies.
const QString LabelSection = QStringLiteral("Drucken\\Etiketten");
const QString InlaySection = QStringLiteral("Drucken\\Einleger");

// A static inside the function exists from its first use, whatever the order in which files are
// initialised. It is empty until SetColourCheck fills it, and it is shared by all windows.
std::function<bool()> &colourCheck()
{
    static std::function<bool()> check;
    return check;
}

// Empty by default; printStep calls it when set.
std::function<void(TFrmDrucken &)> &printStepHook()
{
    static std::function<void(TFrmDrucken &)> hook;
    return hook;
}

// An empty row on each of the two tabs that can take the queue panel. Both carry the same object
// name, so a search must start at the tab's own page and not at the window.
QWidget *queueHost(QWidget *parent)
{
    auto *host = new QWidget(parent);
    host->setObjectName(QStringLiteral("PnQueueHost"));
    auto *layout = new QHBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    return host;
}

// Builds one design page: the preview with its draft switch on top, the host for the shared groups
// below. It enters preview, switch and spin box in the window's arrays under the kind, and the
// rest of the window finds them there.
QWidget *designPage(TFrmDrucken *w, QTabWidget *pages, TPrintDesignKind kind, const char *name,
    const char *caption, int widthMM, int heightMM, const char *entwurfName, const char *zeilenName,
    const char *zeilenCaption, int zeilenDefault)
{
    auto *page = new QWidget(pages);
    page->setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    auto *top = new QHBoxLayout;
    auto *preview = new TPreview(page);
    // The preview is named after its page: TSEtiRuecken gives PvEtiRuecken.
    preview->setObjectName(QString::fromLatin1(name).replace(QStringLiteral("TS"), QStringLiteral("Pv")));
    preview->SetUserWidth(widthMM);
    preview->SetUserHeight(heightMM);
    // The sheet's size as made; a larger label or area widens it.
    preview->setProperty("SheetMM", QSize(widthMM, heightMM));
    preview->SetZoom(100);
    preview->SetPrinterPage(false);
    preview->SetShowPrintRect(false);
    // One and a half pixels for each millimetre, but at least 80: a sheet of 65 mm gets 97, while
    // 50 mm would give 75 and is raised to 80.
    preview->setMinimumHeight(std::max(80, heightMM * 3 / 2));
    top->addWidget(preview, 3);
    auto *side = new QVBoxLayout;
    auto *entwurf = new QCheckBox(QStringLiteral("Entwurfsansicht"), page);
    entwurf->setObjectName(QString::fromLatin1(entwurfName));
    side->addWidget(entwurf);
    auto *countPanel = new QWidget(page);
    auto *countRow = new QHBoxLayout(countPanel);
    countRow->setContentsMargins(0, 0, 0, 0);
    countRow->addWidget(new QLabel(QString::fromUtf8(zeilenCaption), countPanel));
    auto *zeilen = new QSpinBox(countPanel);
    zeilen->setObjectName(QString::fromLatin1(zeilenName));
    // LoadSettings clamps the stored number to the same 1 to 15.
    zeilen->setRange(1, 15);
    zeilen->setValue(zeilenDefault);
    countRow->addWidget(zeilen);
    // Agrees with the draft switch, which starts unchecked; its handler below keeps the two in
    // step from then on.
    countPanel->setEnabled(false);
    side->addWidget(countPanel);
    side->addStretch();
    top->addLayout(side, 1);
    layout->addLayout(top);
    auto *host = new QWidget(page);
    // showDesignPage looks the host up by this name and casts its layout to a grid, so name and
    // layout type must stay as they are.
    host->setObjectName(QStringLiteral("PnDesignHost"));
    auto *hostLayout = new QGridLayout(host);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    // The first column is wide enough for the colour blend's three parts.
    hostLayout->setColumnStretch(0, 3);
    hostLayout->setColumnStretch(1, 2);
    hostLayout->setColumnStretch(2, 3);
    layout->addWidget(host, 1);
    pages->addTab(page, QString::fromUtf8(caption));
    w->Previews[kind] = preview;
    w->Entwurf[kind] = entwurf;
    w->Zeilen[kind] = zeilen;
    // The window is the context of the connection, so the handler ends with it. The number of
    // titles matters in the draft view alone, hence the panel follows the switch.
    Connect(entwurf, &QCheckBox::toggled, w, [w, countPanel](bool on) {
        countPanel->setEnabled(on);
        w->RefreshPreview();
    });
    // The demo medium is shared by all previews, so this sets the count for whichever page is
    // shown next as well; showDesignPage sets it anew for its own page.
    Connect(zeilen, &QSpinBox::valueChanged, w, [w](int count) {
        w->SetDemoRecordingCount(count);
        w->RefreshPreview();
    });
    return page;
}

} // namespace

// Replaces the question to the printer in colour(). An empty function brings that question back.
void TFrmDrucken::SetColourCheck(std::function<bool()> check)
{
    colourCheck() = std::move(check);
}

void TFrmDrucken::SetPrintStepHook(std::function<void(TFrmDrucken &)> hook)
{
    printStepHook() = std::move(hook);
}

// The check is asked on each call and its answer is not kept, so a change of printer between two
// prints is noticed.
bool TFrmDrucken::colour() const
{
    return colourCheck() ? colourCheck()() : PrinterPrintsColour(ZorPrinter());
}

// Builds both tabs, the queue panel and the five design pages, and wires them last. The order
// matters: the panel needs the host made by the tab lambda, and the paint handlers need all
// previews entered by designPage.
void TFrmDrucken::buildLabelTabs()
{
    // Makes what the two tabs have in common and sets the member pointers for combo box and button
    // through the references. The page is also recorded in m_pages, together with its number and
    // caption.
    auto tab = [this](TTab number, const char *name, const char *caption, const char *layoutCaption,
                   QComboBox *&combo, const char *comboName, QPushButton *&define, const char *defineName) {
        auto *page = new QWidget(Register);
        page->setObjectName(QString::fromLatin1(name));
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(6, 4, 6, 4);
        layout->setSpacing(4);
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QString::fromUtf8(layoutCaption), page));
        combo = new QComboBox(page);
        combo->setObjectName(QString::fromLatin1(comboName));
        combo->setMinimumWidth(220);
        row->addWidget(combo);
        define = new QPushButton(QStringLiteral("&Layout definieren"), page);
        define->setObjectName(QString::fromLatin1(defineName));
        row->addWidget(define);
        // The use of partly printed sheets is offered for labels alone. PrintInlays has no such
        // switch and asks about its last page each time.
        if (number == TabEtiketten) {
            CBTeilNutzen = new QCheckBox(QStringLiteral("Etiketten-Blätter teilweise nutzen"), page);
            CBTeilNutzen->setObjectName(QStringLiteral("CBTeilNutzen"));
            row->addWidget(CBTeilNutzen);
        }
        row->addStretch();
        layout->addLayout(row);
        layout->addWidget(queueHost(page));
        TPrintTabPage entry;
        entry.Number = number;
        entry.Caption = QString::fromUtf8(caption);
        entry.HelpContext = 43;
        entry.Page = page;
        m_pages.push_back(entry);
        Register->addTab(page, entry.Caption);
        return page;
    };
    // Adding a first tab makes it current and emits currentChanged. The blocker lives to the end
    // of the method, so no handler of Register runs while pages and controls are still missing.
    const QSignalBlocker block(Register);
    TSEtiketten = tab(TabEtiketten, "TSEtiketten", "Etiketten", "Etiketten-Layout:", CBEtikettName,
        "CBEtikettName", BtnEtiDefinieren, "BtnEtiDefinieren");
    TSEinleger = tab(TabEinleger, "TSEinleger", "Einleger", "Einleger-Layout:", CBEinlegerName,
        "CBEinlegerName", BtnEinDefinieren, "BtnEinDefinieren");

    // There is one panel for both tabs. It starts on the label tab, and its handlers look at
    // ActiveTab to tell labels from inlays.
    PnVormerken = new QWidget(TSEtiketten->findChild<QWidget *>(QStringLiteral("PnQueueHost")));
    PnVormerken->setObjectName(QStringLiteral("PnVormerken"));
    auto *queue = new QHBoxLayout(PnVormerken);
    queue->setContentsMargins(0, 0, 0, 0);
    KassVonBis1 = new TQDLKassVonBis(PnVormerken);
    KassVonBis1->setObjectName(QStringLiteral("KassVonBis1"));
    KassVonBis1->SetCaption(QStringLiteral("Vormerken der folgenden Medien: "));
    KassVonBis1->setMinimumSize(KassVonBis1->sizeHint());
    queue->addWidget(KassVonBis1);
    BtnEtiVormerken = new QPushButton(QStringLiteral("&Vormerken"), PnVormerken);
    BtnEtiVormerken->setObjectName(QStringLiteral("BtnEtiVormerken"));
    BtnEtiListeSehen = new QPushButton(QStringLiteral("Liste &sehen"), PnVormerken);
    BtnEtiListeSehen->setObjectName(QStringLiteral("BtnEtiListeSehen"));
    CBEtiNurKass = new QCheckBox(QStringLiteral("Nur Kassetten berücksichtigen"), PnVormerken);
    CBEtiNurKass->setObjectName(QStringLiteral("CBEtiNurKass"));
    CBEtiNurKass->setToolTip(QStringLiteral("Beim Vormerken werden nur Kassetten berücksichtigt."));
    CBEtiNurKass->setChecked(true);
    queue->addWidget(BtnEtiVormerken);
    queue->addWidget(BtnEtiListeSehen);
    queue->addWidget(CBEtiNurKass);
    queue->addStretch();
    TSEtiketten->findChild<QWidget *>(QStringLiteral("PnQueueHost"))->layout()->addWidget(PnVormerken);
    wireRange(KassVonBis1);

    // The order of the pages is fixed: index 0 is the back label and 1 the top label, as
    // ShownDesign and labelLayoutChange assume.
    PCEtiketten = new QTabWidget(TSEtiketten);
    PCEtiketten->setObjectName(QStringLiteral("PCEtiketten"));
    TSEtiRuecken = designPage(this, PCEtiketten, pdBackLabel, "TSEtiRuecken", "Rückseiten-Etiketten", 160, 21,
        "CBEtiREntwurf", "NUDEtiRZeilen", "Anzahl der Titel in der Entwurfsansicht:", 3);
    TSEtiOberseite = designPage(this, PCEtiketten, pdTopLabel, "TSEtiOberseite", "Oberseiten-Etiketten", 86,
        50, "CBEtiOEntwurf", "NUDEtiOZeilen", "Anzahl der Titel in der Entwurfsansicht:", 3);
    TSEtiketten->layout()->addWidget(PCEtiketten);
    // Areas A, B and C must stand at 0, 1 and 2. ShownDesign adds the index to pdInlayA, and
    // inlayLayoutChange hides index 2 when there is no area C.
    PCEinleger = new QTabWidget(TSEinleger);
    PCEinleger->setObjectName(QStringLiteral("PCEinleger"));
    TSEinBereichA = designPage(this, PCEinleger, pdInlayA, "TSEinBereichA", "Bereich A", 100, 65,
        "CBEinAEntwurf", "NUDEinAZeilen", "Titel in der Entwurfsansicht:", 3);
    TSEinBereichB = designPage(this, PCEinleger, pdInlayB, "TSEinBereichB", "Bereich B", 100, 25,
        "CBEinBEntwurf", "NUDEinBZeilen", "Titel in der Entwurfsansicht:", 3);
    TSEinBereichC = designPage(this, PCEinleger, pdInlayC, "TSEinBereichC", "Bereich C", 100, 25,
        "CBEinCEntwurf", "NUDEinCZeilen", "Titel in der Entwurfsansicht:", 1);
    TSEinleger->layout()->addWidget(PCEinleger);
    // Set after all pages exist. The kind is captured by value, so each preview paints its own
    // design.
    for (int kind = 0; kind < PrintDesignCount; ++kind)
        Previews[kind]->OnPaint = [this, kind](TPreview *) { paintPreview(TPrintDesignKind(kind)); };

    // activated comes from the user's choice and not from setCurrentIndex, so refilling a combo
    // box does not load a layout. Code that wants the load calls labelLayoutChange or
    // inlayLayoutChange itself.
    Connect(CBEtikettName, &QComboBox::activated, this, [this](int) { labelLayoutChange(); });
    Connect(CBEinlegerName, &QComboBox::activated, this, [this](int) { inlayLayoutChange(); });
    // Connected after the pages were added, so building them does not run it. The designs are
    // saved before the new page is loaded into the shared controls.
    Connect(PCEtiketten, &QTabWidget::currentChanged, this, [this](int) {
        saveDesigns(TabEtiketten);
        labelPageChange();
    });
    Connect(PCEinleger, &QTabWidget::currentChanged, this, [this](int) {
        saveDesigns(TabEinleger);
        inlayPageChange();
    });
    Connect(BtnEtiVormerken, &QPushButton::clicked, this, [this] { btnVormerkenClick(); });
    Connect(BtnEtiListeSehen, &QPushButton::clicked, this, [this] { btnListeSehenClick(); });
    Connect(BtnEtiDefinieren, &QPushButton::clicked, this, [this] { defineLayouts(true); });
    Connect(BtnEinDefinieren, &QPushButton::clicked, this, [this] { defineLayouts(false); });
}

// Saves the designs in use, runs the layout dialog and then loads the current layout again, even
// if the dialog reports no change, because the formats in memory may no longer match.
void TFrmDrucken::defineLayouts(bool labels)
{
    saveDesigns(labels ? TabEtiketten : TabEinleger);
    QPushButton *button = labels ? BtnEtiDefinieren : BtnEinDefinieren;
    // Its destructor gives the focus back to the button at the end of the method, after the dialog
    // has closed and the layout has been loaded again.
    struct Refocus
    {
        QPushButton *button;
        ~Refocus() { button->setFocus(); }
    } refocus { button };
    bool changed = false;
    {
        // The block ends the dialog's life before combo boxes and layouts are touched.
        TFrmLayoutDefDlg dialog(this);
        changed = dialog.Execute(labels, ApplicationTitle());
    }
    if (changed)
        fillLayoutCombos();
    // The dialog may have chosen another layout, or deleted the one shown.
    QComboBox *combo = labels ? CBEtikettName : CBEinlegerName;
    TLayoutInfo *current = labels ? CurrentLabelLayout : CurrentInlayLayout;
    {
        // The blocker keeps the combo box quiet; the load follows explicitly below. Without a
        // current layout the index becomes -1, which the change method takes as no choice.
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(current != NoLayout ? combo->findData(current->LfdNr) : -1);
    }
    if (labels)
        labelLayoutChange();
    else
        inlayLayoutChange();
}

// Writes the designs of a tab to the database settings. The loaded number must equal that of the
// current layout, for otherwise the designs in memory might be written for a layout they do not
// belong to.
void TFrmDrucken::saveDesigns(int tab)
{
    if (!DatabaseIni)
        return;
    if (tab == TabEtiketten && CurrentLabelLayout != NoLayout
        && LoadedLabelLayoutNr == CurrentLabelLayout->LfdNr)
        SaveLabelDesigns();
    else if (tab == TabEinleger && CurrentInlayLayout != NoLayout
        && LoadedInlayLayoutNr == CurrentInlayLayout->LfdNr)
        SaveInlayDesigns();
}

void TFrmDrucken::fillLayoutCombos()
{
    // Each entry carries the layout's LfdNr as its data. Everything else looks entries up by this
    // number and not by position, so the sorting by name is free to change.
    auto fill = [](QComboBox *combo, TSortList &byName, TLayoutInfo *current) {
        const QSignalBlocker block(combo);
        combo->clear();
        for (int i = 0; i < byName.Count(); ++i) {
            auto *info = byName.Item<TLayoutInfo>(i);
            combo->addItem(info->Name, info->LfdNr);
        }
        const int index = current ? combo->findData(current->LfdNr) : -1;
        // If the current layout is not in the list, the first entry is shown, and in an empty list
        // none. This alone loads nothing: until the change method runs, the combo box may show
        // another layout than the current one.
        combo->setCurrentIndex(index >= 0 ? index : (combo->count() > 0 ? 0 : -1));
    };
    fill(CBEtikettName, LabelLayoutsByName(), CurrentLabelLayout);
    fill(CBEinlegerName, InlayLayoutsByName(), CurrentInlayLayout);
}

// Takes the layout chosen in the combo box. If it is known and can be loaded, formats, designs,
// pages and sheet capacity are renewed in turn; if not, the combo box goes back to the layout that
// was current.
void TFrmDrucken::labelLayoutChange()
{
    // Without a selected entry the data is invalid, and -1 stands for no layout.
    const int number = CBEtikettName->currentData().isValid() ? CBEtikettName->currentData().toInt() : -1;
    TLayoutInfo *chosen = LabelLayoutByNumber(number);
    if (chosen != NoLayout && LoadLabelLayout(number)) {
        ++ChangeLock;
        LoadLabelDesigns();
        // Set after the designs are loaded and before the pages change. Hiding the page in view
        // makes the tab widget switch, and that handler calls saveDesigns; by then the designs and
        // the current layout already belong together.
        CurrentLabelLayout = chosen;
        PCEtiketten->setTabVisible(0, BackLabelsInUse(PageFormat));
        PCEtiketten->setTabVisible(1, TopLabelsInUse(PageFormat));
        // The :: is needed because the member of the same name hides the function. A negative
        // result is stored as 0, which ShowLabelQueueCount takes as unknown and then gives no
        // number of sheets.
        LabelsPerSheet = std::max(0, ::LabelsPerSheet(PageFormat, BackLabelFormat, TopLabelFormat));
        AdoptUnknownQueueRows(false, chosen->LfdNr);
        --ChangeLock;
        // Called after this method's own lock is released. It loads the new designs into the
        // controls and fits the preview to the new format.
        labelPageChange();
    } else {
        const QSignalBlocker block(CBEtikettName);
        CBEtikettName->setCurrentIndex(
            CurrentLabelLayout != NoLayout ? CBEtikettName->findData(CurrentLabelLayout->LfdNr) : -1);
        LabelsPerSheet = 99;
    }
    ShowLabelQueueCount();
}

// The counterpart of labelLayoutChange for inlays, with the same order of steps. Areas A and B are
// part of every inlay; area C is the one page that can be hidden.
void TFrmDrucken::inlayLayoutChange()
{
    const int number = CBEinlegerName->currentData().isValid() ? CBEinlegerName->currentData().toInt() : -1;
    TLayoutInfo *chosen = InlayLayoutByNumber(number);
    if (chosen != NoLayout && LoadInlayLayout(number)) {
        ++ChangeLock;
        LoadInlayDesigns();
        CurrentInlayLayout = chosen;
        PCEinleger->setTabVisible(2, InlayHasAreaC(InlayFormat));
        InlaysPerPage = ::InlaysPerPage(InlayFormat);
        AdoptUnknownQueueRows(true, chosen->LfdNr);
        --ChangeLock;
        inlayPageChange();
    } else {
        // The choice failed, so the combo box returns to the current layout, without a signal.
        const QSignalBlocker block(CBEinlegerName);
        CBEinlegerName->setCurrentIndex(
            CurrentInlayLayout != NoLayout ? CBEinlegerName->findData(CurrentInlayLayout->LfdNr) : -1);
    }
    ShowInlayQueueCount();
}

// Counts the rows queued for the current layout, 0 when none is loaded, and shows the number and
// the sheets needed. Whatever changes queue or layout calls it or its inlay counterpart
// afterwards.
void TFrmDrucken::ShowLabelQueueCount()
{
    const int n = LoadedLabelLayoutNr >= 0 && CurrentLabelLayout != NoLayout
        ? QueueRowCount(false, CurrentLabelLayout->LfdNr)
        : 0;
    // The print button is shared by the tabs, so it is touched only while the label tab is active,
    // or while there is no active tab yet.
    if (ActiveTab() == TabEtiketten || ActiveTab() == -1)
        BtnDrucken->setEnabled(n > 0);
    if (ActiveTab() != TabEtiketten)
        return;
    if (n == 0) {
        TxtAnzahl->setText(QStringLiteral("Es sind z.Z. keine Etiketten für dieses Layout"));
        TxtBlaetter->setText(QStringLiteral("zum Drucken vorgemerkt."));
    } else {
        TxtAnzahl->setText(QStringLiteral("%1 Etiketten für dieses Layout zum Drucken vorgemerkt.").arg(n));
        // Tested first, as the capacity can be 0. Ten labels at four to a sheet read as "2,5",
        // with the German decimal comma.
        TxtBlaetter->setText(LabelsPerSheet > 0
                ? QStringLiteral("Dies entspricht ca. %1 Blättern.")
                      .arg(QLocale(QLocale::German).toString(double(n) / LabelsPerSheet, 'f', 1))
                : QString());
    }
}

// Like the label count, but here the button is left alone unless the inlay tab is active.
void TFrmDrucken::ShowInlayQueueCount()
{
    const int n = LoadedInlayLayoutNr >= 0 && CurrentInlayLayout != NoLayout
        ? QueueRowCount(true, CurrentInlayLayout->LfdNr)
        : 0;
    if (ActiveTab() != TabEinleger)
        return;
    BtnDrucken->setEnabled(n > 0);
    if (n == 0) {
        TxtAnzahl->setText(QStringLiteral("Es sind z.Z. keine Einleger für dieses Layout"));
        TxtBlaetter->setText(QStringLiteral("zum Drucken vorgemerkt."));
    } else {
        TxtAnzahl->setText(QStringLiteral("%1 Einleger für dieses Layout zum Drucken vorgemerkt.").arg(n));
        TxtBlaetter->setText(InlaysPerPage > 0
                ? QStringLiteral("Dies entspricht ca. %1 Blättern.")
                      .arg(QLocale(QLocale::German).toString(double(n) / InlaysPerPage, 'f', 1))
                : QString());
    }
}

// Turns the queue of the current layout into media, ordered by their numbers. Rows whose medium is
// gone or cannot be printed are deleted on the way, so a call can shorten the queue; callers show
// the count again afterwards.
std::vector<TMediumInfo *> TFrmDrucken::LoadQueueMedia(bool inlays)
{
    TLayoutInfo *layout = inlays ? CurrentInlayLayout : CurrentLabelLayout;
    std::vector<TMediumInfo *> media;
    if (layout == NoLayout)
        return media;
    std::vector<int> gone;
    for (int number : QueuedMedia(inlays, layout->LfdNr)) {
        TMediumInfo *medium = MediumByLfdNr(number);
        if (medium && medium->MedienArt != MediumKindPseudo && medium != DemoMedium)
            media.push_back(medium);
        else
            gone.push_back(number);
    }
    // Deleted in one go after the loop, so the queue is not changed while it is being read.
    if (!gone.empty())
        RemoveQueueRows(inlays, layout->LfdNr, gone);
    // A stable sort: media that compare as equal keep the order they had in the queue.
    std::stable_sort(media.begin(), media.end(),
        [](const TMediumInfo *a, const TMediumInfo *b) { return CompareMediumNumbers(a, b) < 0; });
    return media;
}

// Handed to the print runs as their Step; false asks the run to stop. Pending messages are handled
// before the flag is read, so a click on the cancel button made meanwhile counts for this very
// step, and so does anything the hook does.
bool TFrmDrucken::printStep()
{
    ExtProgressBar1->setValue(ExtProgressBar1->value() + 1);
    ProcessPendingMessages();
    if (printStepHook())
        printStepHook()(*this);
    return !PrintAborted;
}

namespace {

// "Auf dem letzten Blatt ..." for r of capacity places; the answer.
int askLastSheet(TExtDialog *dialog, const QString &title, int r, int capacity, bool labels)
{
    dialog->Title = title;
    // For 5 labels on a sheet of 8 the dialog gets "werden", 5, "Etiketten", 3 and "bleiben"; for
    // one label on the same sheet "wird", 1, "Etikett", 7 and "bleiben". The order of the values
    // must fit the places in the dialog's text.
    const int unused = capacity - r;
    return dialog->ExecuteFmt({ r == 1 ? QStringLiteral("wird") : QStringLiteral("werden"), r,
        labels ? (r == 1 ? QStringLiteral("Etikett") : QStringLiteral("Etiketten"))
               : QStringLiteral("Einleger"),
        unused, unused == 1 ? QStringLiteral("bleibt") : QStringLiteral("bleiben") });
}

// The numbers of the first count media, used to remove what was printed from the queue. It relies
// on the run printing from the front of the list; a count beyond the end is cut off.
std::vector<int> numbersOf(const std::vector<TMediumInfo *> &media, int count)
{
    std::vector<int> numbers;
    for (int i = 0; i < count && i < int(media.size()); ++i)
        numbers.push_back(media[size_t(i)]->LfdNr);
    return numbers;
}

} // namespace

// Checks the layout, settles what happens to a last sheet that is not full, prints, and removes
// the printed rows once the user confirms. start is passed on to the run and lengthens the
// progress bar by as many steps.
void TFrmDrucken::PrintLabels(int start)
{
    // The formats in memory must be those of the current layout; otherwise nothing is printed.
    if (CurrentLabelLayout == NoLayout || LoadedLabelLayoutNr != CurrentLabelLayout->LfdNr)
        return;
    const QString problem
        = LabelLayoutProblem(CurrentLabelLayout->Name, PageFormat, BackLabelFormat, TopLabelFormat);
    if (!problem.isEmpty()) {
        MsgLayout->ExecuteFmt({ problem });
        return;
    }
    // The media loaded decide, not the rows: rows of deleted media are gone.
    const std::vector<TMediumInfo *> media = LoadQueueMedia(false);
    int n = int(media.size());
    const int capacity = LabelsPerSheet;
    // What is left for a last sheet. With 20 labels and 8 to a sheet r is 4. The answer "No"
    // lowers n to 16, and the last 4 stay in the queue for another time.
    const int r = n % capacity;
    // With partial use of sheets switched on, a last sheet that is not full is no waste, and the
    // question is left out.
    if (!CBTeilNutzen->isChecked() && r > 0) {
        const int answer
            = askLastSheet(DlgLetztesBlatt, QStringLiteral("Etiketten drucken ..."), r, capacity, true);
        // Any other answer, such as cancelling, prints nothing. The count is still shown again,
        // since LoadQueueMedia may have removed rows.
        if (answer != mrYes && answer != mrNo) {
            ShowLabelQueueCount();
            return;
        }
        if (answer == mrNo)
            n -= r;
    }
    // n can have become 0: with 4 labels on a sheet of 8, the answer "No" leaves nothing to print.
    if (n > 0) {
        TLabelRun run;
        run.Page = PageFormat;
        run.Back = BackLabelFormat;
        run.Top = TopLabelFormat;
        run.BackDesign = &PrintDesigns()[pdBackLabel];
        run.TopDesign = &PrintDesigns()[pdTopLabel];
        run.Title = CBEtikettName->currentText();
        run.Media = media;
        // The full list is handed over and Count limits it, so labels held back for the next time
        // are in the list but not printed.
        run.Count = n;
        run.Start = start;
        run.Colour = colour();
        run.Step = [this] { return printStep(); };
        ExtProgressBar1->setMaximum(n + start);
        ExtProgressBar1->setValue(0);
        PrintPanel->show();
        // Cleared before the run starts. A flag left from an earlier cancelled print would make
        // the first step return false.
        PrintAborted = false;
        int printed = 0;
        {
            // The guard lasts to the end of this block and is gone before the question below,
            // which needs the user's input again.
            PrintInputGuard guard(BtnDruckAbbruch);
            printed = PrintLabelRun(ZorPrinter(), run);
        }
        unsetCursor();
        // Rows are removed only after the user confirms the result, and then just as many as were
        // printed. After a cancelled run, or paper that came out spoilt, the rest or all of it
        // stays queued.
        if (printed > 0 && DlgDruckOK->ExecuteFmt({ printed, QStringLiteral("Etiketten") }) == mrYes)
            RemoveQueueRows(false, CurrentLabelLayout->LfdNr, numbersOf(media, printed));
    }
    ShowLabelQueueCount();
}

// Follows PrintLabels, with two differences: there is no starting place on the first page, and
// there is no switch for partial use, so the question comes whenever the last page is not full.
void TFrmDrucken::PrintInlays()
{
    if (CurrentInlayLayout == NoLayout || LoadedInlayLayoutNr != CurrentInlayLayout->LfdNr)
        return;
    const QString problem = InlayLayoutProblem(CurrentInlayLayout->Name, PageFormat, InlayFormat);
    if (!problem.isEmpty()) {
        MsgLayout->ExecuteFmt({ problem });
        return;
    }
    const std::vector<TMediumInfo *> media = LoadQueueMedia(true);
    int n = int(media.size());
    const int capacity = InlaysPerPage;
    // With 5 inlays and 2 to a page r is 1. "No" prints 4 and leaves the last one in the queue.
    const int r = n % capacity;
    if (r > 0) {
        const int answer
            = askLastSheet(DlgLetztesBlatt, QStringLiteral("Einleger drucken ..."), r, capacity, false);
        if (answer != mrYes && answer != mrNo) {
            ShowInlayQueueCount();
            return;
        }
        if (answer == mrNo)
            n -= r;
    }
    if (n > 0) {
        TInlayRun run;
        run.Format = InlayFormat;
        run.DesignA = &PrintDesigns()[pdInlayA];
        run.DesignB = &PrintDesigns()[pdInlayB];
        run.DesignC = &PrintDesigns()[pdInlayC];
        run.Title = CBEinlegerName->currentText();
        run.Media = media;
        run.Count = n;
        run.Colour = colour();
        run.Step = [this] { return printStep(); };
        ExtProgressBar1->setMaximum(n);
        ExtProgressBar1->setValue(0);
        PrintPanel->show();
        // As for labels, a cancel from an earlier run must not stop this one.
        PrintAborted = false;
        int printed = 0;
        {
            // Ends before the question whether the print came out well.
            PrintInputGuard guard(BtnDruckAbbruch);
            printed = PrintInlayRun(ZorPrinter(), run);
        }
        unsetCursor();
        if (printed > 0 && DlgDruckOK->ExecuteFmt({ printed, QStringLiteral("Einleger") }) == mrYes)
            RemoveQueueRows(true, CurrentInlayLayout->LfdNr, numbersOf(media, printed));
    }
    ShowInlayQueueCount();
}

// Queues the chosen range for the current layout of the active tab. The panel is the same for both
// tabs, so the tab alone decides between labels and inlays.
void TFrmDrucken::btnVormerkenClick()
{
    const bool inlays = ActiveTab() == TabEinleger;
    TLayoutInfo *layout = inlays ? CurrentInlayLayout : CurrentLabelLayout;
    if (layout == NoLayout) {
        MsgKeinLayout->ExecuteFmt({ inlays ? QStringLiteral("Einleger") : QStringLiteral("Etiketten") });
        return;
    }
    TMediumInfo *from = KassVonBis1->FromMedium;
    // When the range control is not checked, the range is the first medium alone.
    TMediumInfo *to = KassVonBis1->Checked() ? KassVonBis1->ToMedium : from;
    std::vector<int> numbers;
    // With an end missing, or a first medium that sorts after the last, the list stays empty, and
    // the message reports what the queue took up.
    if (from && to && CompareMediumNumbers(from, to) <= 0) {
        // Goes from medium to medium in their order, both ends included. If the last one is never
        // met, the walk stops where NextMedium gives null. Media that are neither cassettes nor
        // external are passed over.
        for (TMediumInfo *m = from; m; m = NextMedium(m)) {
            // "Nur Kassetten berücksichtigen" leaves the external media out.
            if (m->MedienArt == MediumKindCassette
                || (m->MedienArt == MediumKindExternal && !CBEtiNurKass->isChecked()))
                numbers.push_back(m->LfdNr);
            if (m == to)
                break;
        }
    }
    const int added = QueueMediaForLayout(inlays, layout->LfdNr, numbers);
    // The text starts with a blank for one piece and with "n " for any other number, which turns
    // the verb in the message into its plural: " 1 Etikett", but "n 3 Etiketten". Zero takes the
    // plural too.
    QString what;
    if (inlays)
        what = added == 1 ? QStringLiteral(" %1 Einleger").arg(added)
                          : QStringLiteral("n %1 Einleger").arg(added);
    else
        what = added == 1 ? QStringLiteral(" %1 Etikett").arg(added)
                          : QStringLiteral("n %1 Etiketten").arg(added);
    MsgVorgemerkt->ExecuteFmt({ what });
    if (inlays)
        ShowInlayQueueCount();
    else
        ShowLabelQueueCount();
}

// The count is shown again after the list closes, so that rows removed there disappear from the
// number and from the state of the print button.
void TFrmDrucken::btnListeSehenClick()
{
    const bool inlays = ActiveTab() == TabEinleger;
    TFrmMerkliste list(this);
    list.Execute(inlays, inlays ? CurrentInlayLayout : CurrentLabelLayout);
    if (inlays)
        ShowInlayQueueCount();
    else
        ShowLabelQueueCount();
}

// Builds the cassette that the draft view paints. It exists in memory only and is made once; later
// calls return at the start. The recording is not put into its list here: SetDemoRecordingCount
// does that, as often as the page asks.
void TFrmDrucken::createDemoMedium()
{
    if (DemoMedium)
        return;
    // m_demoLookups owns the entries, while medium and recording keep plain pointers to them. The
    // pointers stay valid when the container grows, because only the unique_ptr moves and not the
    // entry.
    auto lookup = [this](const char *name) {
        auto info = std::make_unique<TLookupInfo>();
        info->LfdNr = -2;
        info->Name = QString::fromUtf8(name);
        TLookupInfo *raw = info.get();
        m_demoLookups.push_back(std::move(info));
        return raw;
    };
    DemoMedium = NewMediumInfo(MediumKindCassette);
    DemoMedium->LfdNr = -2;
    DemoMedium->Praefix = QStringLiteral("WWW");
    DemoMedium->Nummer = 9999;
    DemoMedium->Titel = QStringLiteral("Kassetten-Titel");
    DemoMedium->Kassette()->Laenge = 59940;
    DemoMedium->Kassette()->Videonorm = lookup("VNorm");
    m_demoCategory = std::make_unique<TKategorie>();
    m_demoCategory->LfdNr = -2;
    m_demoCategory->Name = QStringLiteral("Dummy");
    m_demoCategory->Kurz = QStringLiteral("Kat.");
    // The recording refers to the category but does not own it, so the category has to outlive it.
    m_demoRecording = NewAufnInfo(m_demoCategory.get());
    m_demoRecording->LfdNr = -2;
    m_demoRecording->Medium = DemoMedium;
    m_demoRecording->LaufNr = 99;
    m_demoRecording->TimeCode = 0;
    m_demoRecording->Laenge = 9999;
    m_demoRecording->Titel = QStringLiteral("Titel");
    m_demoRecording->Artikel.clear();
    m_demoRecording->TonInfo = lookup("Ton-Info");
    m_demoRecording->BildInfo = lookup("Bild-Info");
    m_demoRecording->AufnOpts = (1u << 0) | (1u << 3) | (1u << 5) | (1u << 9) | (1u << 11);
    m_demoRecording->Generation = 0;
}

// Takes apart what createDemoMedium built, the users before the used: cassette and recording go
// before the category and the lookup entries they point to.
void TFrmDrucken::freeDemoMedium()
{
    if (!DemoMedium)
        return;
    // The demo cassette holds its one recording many times: the list lets
    // go of them before the recording itself is freed, once.
    while (DemoMedium->AufnListe.Count() > 0)
        DemoMedium->AufnListe.Delete(DemoMedium->AufnListe.Count() - 1);
    FreeMediumInfo(DemoMedium);
    // Set to null so that a second call returns at once and createDemoMedium can build a new one.
    DemoMedium = nullptr;
    FreeRecordingInfo(m_demoRecording);
    m_demoCategory.reset();
    m_demoLookups.clear();
}

// Brings the demo cassette's list to the wanted length by adding or dropping entries at its end.
// The entries are all the same recording: going from 3 to 5 inserts one pointer twice more and
// creates nothing.
void TFrmDrucken::SetDemoRecordingCount(int count)
{
    if (!DemoMedium)
        return;
    while (DemoMedium->AufnListe.Count() > count)
        DemoMedium->AufnListe.Delete(DemoMedium->AufnListe.Count() - 1);
    while (DemoMedium->AufnListe.Count() < count)
        DemoMedium->AufnListe.Insert(DemoMedium->AufnListe.Count(), m_demoRecording);
}

// Restores the tabs from the database settings, and does nothing without a database. The demo
// medium comes first because the previews can need it; the layouts are loaded while ChangeLock is
// held, and the tab is shown after it is released.
void TFrmDrucken::LoadSettings()
{
    if (!DatabaseIni)
        return;
    createDemoMedium();
    TMyMemIniFile &ini = *DatabaseIni;
    ++ChangeLock;
    CBEtiNurKass->setChecked(ini.ReadBool(QStringLiteral("Drucken"), QStringLiteral("Kassetten"), true));
    CBTeilNutzen->setChecked(ini.ReadBool(LabelSection, QStringLiteral("Teilnutzen"), false));
    const struct
    {
        TPrintDesignKind kind;
        const QString &section;
        const char *prefix;
        // The number of titles when none is stored, the same as in buildLabelTabs: 3, but 1 for
        // area C.
        int lines;
    } pages[] = { { pdBackLabel, LabelSection, "R", 3 }, { pdTopLabel, LabelSection, "O", 3 },
        { pdInlayA, InlaySection, "A", 3 }, { pdInlayB, InlaySection, "B", 3 },
        { pdInlayC, InlaySection, "C", 1 } };
    for (const auto &p : pages) {
        const QString prefix = QString::fromLatin1(p.prefix);
        // The key is the prefix and a suffix, "R-Entwurf" for example. The signal is left on so
        // that the handler in designPage enables the number of titles; the spin box below is
        // blocked, as its handler would set the demo count for a page that is not shown.
        Entwurf[p.kind]->setChecked(ini.ReadBool(p.section, prefix + QStringLiteral("-Entwurf"), false));
        const QSignalBlocker block(Zeilen[p.kind]);
        Zeilen[p.kind]->setValue(
            std::clamp(ini.ReadInteger(p.section, prefix + QStringLiteral("-Zeilen"), p.lines), 1, 15));
    }
    // "Druck begrenzen auf:": bit k for medium kind k; a stored set without
    // any kind would leave nothing to print and is ignored.
    TSet40 kinds;
    const bool stored = ini.ReadSet(QStringLiteral("FrmDrucken"), QStringLiteral("PnFilter"), kinds);
    const QList<int> chosen = kinds.Elements();
    if (stored
        && std::any_of(chosen.cbegin(), chosen.cend(), [](int kind) { return kind >= 1 && kind <= 4; })) {
        for (QCheckBox *box : { CBIntern, CBKassetten, CBDVD, CBExtern }) {
            // Blocked for each box, so that mediumKindsClick runs once after all four are set and
            // not on states in between.
            const QSignalBlocker blockKind(box);
            box->setChecked(kinds.Contains(box->property("Tag").toInt()));
        }
        mediumKindsClick();
    }
    int tab = ini.ReadInteger(QStringLiteral("FrmDrucken"), QStringLiteral("Register"), 0);
    // A tab number outside 0 to 4 falls back to the first tab.
    if (tab < 0 || tab > 4)
        tab = 0;
    // The stored layouts become current before the combo boxes are filled, because the filling
    // selects by them. The two change methods then read the combo boxes and load the formats and
    // designs, so the order of these steps must be kept.
    CurrentLabelLayout = LabelLayoutByNumber(ReadLayoutNumber(LabelSection));
    CurrentInlayLayout = InlayLayoutByNumber(ReadLayoutNumber(InlaySection));
    fillLayoutCombos();
    labelLayoutChange();
    inlayLayoutChange();
    --ChangeLock;
    ShowTab(tab);
    SetDemoRecordingCount(1);
}

// Writes what LoadSettings reads, under the same sections, keys and prefixes; a change to one
// needs the same change in the other. The tab shown and the chosen layouts are not written here.
void TFrmDrucken::SaveTabSettings()
{
    if (!DatabaseIni)
        return;
    TMyMemIniFile &ini = *DatabaseIni;
    ini.WriteBool(QStringLiteral("Drucken"), QStringLiteral("Kassetten"), CBEtiNurKass->isChecked());
    ini.WriteBool(LabelSection, QStringLiteral("Teilnutzen"), CBTeilNutzen->isChecked());
    const struct
    {
        TPrintDesignKind kind;
        const QString &section;
        const char *prefix;
    } pages[] = { { pdBackLabel, LabelSection, "R" }, { pdTopLabel, LabelSection, "O" },
        { pdInlayA, InlaySection, "A" }, { pdInlayB, InlaySection, "B" }, { pdInlayC, InlaySection, "C" } };
    for (const auto &p : pages) {
        const QString prefix = QString::fromLatin1(p.prefix);
        ini.WriteBool(p.section, prefix + QStringLiteral("-Entwurf"), Entwurf[p.kind]->isChecked());
        ini.WriteInteger(p.section, prefix + QStringLiteral("-Zeilen"), Zeilen[p.kind]->value());
    }
    // Holds the Tag of each checked box. With none checked an empty set is written, which
    // LoadSettings ignores, so the boxes then keep their initial states at the next start.
    TSet40 kinds;
    for (QCheckBox *box : { CBIntern, CBKassetten, CBDVD, CBExtern })
        if (box->isChecked())
            kinds.Include(box->property("Tag").toInt());
    ini.WriteSet(QStringLiteral("FrmDrucken"), QStringLiteral("PnFilter"), kinds);
}
