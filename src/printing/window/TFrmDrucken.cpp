// The print window's frame: the tab row with its change rules, the print
// and printer buttons, the hint and filter notebook, the status bar, the
// range control's events and the view hooks.

#include "TFrmDrucken.h"

#include "DatabaseSettings.h"
#include "EventGuard.h"
#include "LayoutTabOrder.h"
#include "MediaModel.h"
#include "MessageParts.h"
#include "TFrmEtikettenStart.h"
#include "TFrmMenue.h"
#include "TKategorie.h"
#include "TLayoutInfo.h"
#include "TLookupClass.h"
#include "TMediumInfo.h"
#include "TMyMemIniFile.h"
#include "TPrinter.h"
#include "TQDLKassVonBis.h"
#include "TZorPrinterSetup.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Built on the first call, so even a registration during another file's static initialisation
// finds the map ready. The map is sorted by tab number, and the constructor runs the factories in
// that order.
QMap<int, TPrintTabFactory> &tabFactories()
{
    static QMap<int, TPrintTabFactory> factories;
    return factories;
}

// The window made last. The destructor clears it only if it still points to the window going away,
// so a newer window stays reachable.
TFrmDrucken *theWindow = nullptr;

const QString FormSection = QStringLiteral("FrmDrucken");

// Indexed by tab number, 0 to 4; showTab() checks that range before it reads.
const int TabHelpContexts[] = { 43, 43, 183, 41, 356 };

} // namespace

// An empty factory removes the entry, and a second one for the same number replaces the first. A
// window already made keeps its pages, because the factories are called in the constructor.
void AddPrintTabFactory(int number, TPrintTabFactory factory)
{
    if (factory)
        tabFactories().insert(number, std::move(factory));
    else
        tabFactories().remove(number);
}

bool PrintTabRegistered(int number)
{
    return tabFactories().contains(number);
}

void ClearPrintTabFactories()
{
    tabFactories().clear();
}

TFrmDrucken *FrmDrucken()
{
    return theWindow;
}

// The frame has to come first, since AddTabPage() inserts into its Register. The settings are
// loaded last, when the window's controls and the factories' pages exist, and only with an open
// settings store; otherwise DatabaseOpened() of the view loads them later.
TFrmDrucken::TFrmDrucken(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmDrucken"));
    setWindowTitle(QStringLiteral("Drucken"));
    setProperty("HelpContext", 1300);
    // Set before the parts are built, so that FrmDrucken() already answers for code that a factory
    // calls.
    theWindow = this;
    buildFrame();
    buildLabelTabs();
    buildDesignControls();
    for (auto it = tabFactories().cbegin(); it != tabFactories().cend(); ++it)
        it.value()(*this);
    Buttons->setCurrentIndex(0);
    if (DatabaseIni)
        LoadSettings();
}

TFrmDrucken::~TFrmDrucken()
{
    SetDemoRecordingCount(0);
    // The child widgets are deleted by the base class after this body, so their state can still be
    // read here.
    if (DatabaseIni)
        SaveTabSettings();
    freeDemoMedium();
    if (theWindow == this)
        theWindow = nullptr;
}

void TFrmDrucken::buildFrame()
{
    // Everything sits in a scroll box, so that a small main window scrolls
    // the print window instead of squeezing its pages.
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("SCMain"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The box scrolls to the control that Tab reaches; as a stop of its own
    // it would take the focus and show none.
    scroll->setFocusPolicy(Qt::NoFocus);
    // Qt scrolls the box only for a Tab from a control inside it: the focus
    // coming in from the main window's toolbar, or round from the last
    // control, found the window still scrolled down and "Drucken" out of view.
    Connect(qApp, &QApplication::focusChanged, this, [scroll](QWidget *old, QWidget *now) {
        QWidget *client = scroll->widget();
        // Only a move from outside the box into it scrolls. A null old widget, as when the
        // application regains the focus, counts as outside.
        if (client && now && client->isAncestorOf(now) && !(old && client->isAncestorOf(old)))
            scroll->ensureWidgetVisible(now);
    });
    frame->addWidget(scroll);
    auto *client = new QWidget(scroll);
    client->setObjectName(QStringLiteral("PnClient"));
    client->setMinimumWidth(748);
    scroll->setWidget(client);
    auto *outer = new QVBoxLayout(client);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *pnTop = new QWidget(client);
    pnTop->setObjectName(QStringLiteral("PnTop"));
    auto *top = new QHBoxLayout(pnTop);
    top->setContentsMargins(6, 2, 6, 2);
    Buttons = new QStackedWidget(pnTop);
    Buttons->setObjectName(QStringLiteral("Buttons"));
    auto *bearbeiten = new QWidget(Buttons);
    auto *edit = new QHBoxLayout(bearbeiten);
    edit->setContentsMargins(0, 0, 0, 0);
    BtnDrucken = new QPushButton(QStringLiteral("&Drucken"), bearbeiten);
    BtnDrucken->setObjectName(QStringLiteral("BtnDrucken"));
    BtnDrucker = new QPushButton(QStringLiteral("Drucker &einrichten"), bearbeiten);
    BtnDrucker->setObjectName(QStringLiteral("BtnDrucker"));
    edit->addWidget(BtnDrucken);
    edit->addWidget(BtnDrucker);
    edit->addStretch();
    Buttons->addWidget(bearbeiten);
    auto *drucken = new QWidget(Buttons);
    auto *printRow = new QHBoxLayout(drucken);
    printRow->setContentsMargins(0, 0, 0, 0);
    PrintPanel = new QWidget(drucken);
    PrintPanel->setObjectName(QStringLiteral("PrintPanel"));
    auto *panelRow = new QHBoxLayout(PrintPanel);
    panelRow->setContentsMargins(0, 0, 0, 0);
    BtnDruckAbbruch = new QPushButton(QStringLiteral("Druck abbrechen"), PrintPanel);
    BtnDruckAbbruch->setObjectName(QStringLiteral("BtnDruckAbbruch"));
    BtnDruckAbbruch->setToolTip(QStringLiteral("Bricht den laufenden Druck ab."));
    ExtProgressBar1 = new QProgressBar(PrintPanel);
    ExtProgressBar1->setObjectName(QStringLiteral("ExtProgressBar1"));
    panelRow->addWidget(BtnDruckAbbruch);
    panelRow->addWidget(ExtProgressBar1, 1);
    printRow->addWidget(PrintPanel, 1);
    Buttons->addWidget(drucken);
    top->addWidget(Buttons, 1);

    NBZusatz = new QStackedWidget(pnTop);
    NBZusatz->setObjectName(QStringLiteral("NBZusatz"));
    auto *hinweis = new QWidget(NBZusatz);
    auto *hint = new QVBoxLayout(hinweis);
    hint->setContentsMargins(0, 0, 0, 0);
    hint->setSpacing(0);
    TxtAnzahl = new QLabel(hinweis);
    TxtAnzahl->setObjectName(QStringLiteral("TxtAnzahl"));
    TxtBlaetter = new QLabel(hinweis);
    TxtBlaetter->setObjectName(QStringLiteral("TxtBlaetter"));
    hint->addWidget(TxtAnzahl);
    hint->addWidget(TxtBlaetter);
    NBZusatz->addWidget(hinweis);
    auto *filter = new QWidget(NBZusatz);
    auto *kinds = new QHBoxLayout(filter);
    kinds->setContentsMargins(0, 0, 0, 0);
    kinds->addWidget(new QLabel(QStringLiteral("Druck begrenzen auf:"), filter));
    auto kindBox = [&](const char *name, const char *caption, int tag) {
        auto *box = new QCheckBox(QString::fromUtf8(caption), filter);
        box->setObjectName(QString::fromLatin1(name));
        box->setProperty("Tag", tag);
        // Checked before the signal is connected: mediumKindsClick() reads all four boxes, and the
        // later ones are still null while the first are being made.
        box->setChecked(true);
        kinds->addWidget(box);
        Connect(box, &QCheckBox::toggled, this, [this] { mediumKindsClick(); });
        return box;
    };
    CBIntern = kindBox("CBIntern", "Interne Medien", 1);
    CBKassetten = kindBox("CBKassetten", "Kassetten", 2);
    CBDVD = kindBox("CBDVD", "DVD / CD", 3);
    CBExtern = kindBox("CBExtern", "Externe Medien", 4);
    NBZusatz->addWidget(filter);
    top->addWidget(NBZusatz, 1);
    outer->addWidget(pnTop);

    Register = new QTabWidget(client);
    Register->setObjectName(QStringLiteral("Register"));
    outer->addWidget(Register, 1);

    auto *bar = new QWidget(client);
    bar->setObjectName(QStringLiteral("SBStatus"));
    auto *panels = new QHBoxLayout(bar);
    panels->setContentsMargins(4, 0, 4, 0);
    // Captions and values alternate, so the odd indexes are the ones written later: 1 media, 3
    // titles, 5 printer name, 7 page format.
    const char *captions[] = { "Ausgewählte Medien:", "", "Anzahl Titel (ungefiltert):", "", "Drucker:", "",
        "Seitenformat:", "" };
    for (const char *caption : captions) {
        auto *panel = new QLabel(QString::fromUtf8(caption), bar);
        panel->setFrameShape(QFrame::StyledPanel);
        panels->addWidget(panel);
        SBStatus.push_back(panel);
    }
    // Spare width goes to the printer name alone.
    panels->setStretch(5, 1);
    // The page format keeps the room of its longer word, with or without a
    // printer, beside a printer name of any length.
    const QFontMetrics metrics(SBStatus[7]->font());
    SBStatus[7]->setMinimumWidth(std::max(metrics.horizontalAdvance(QStringLiteral("Hochformat")),
                                     metrics.horizontalAdvance(QStringLiteral("Querformat")))
        + 2 * SBStatus[7]->frameWidth() + 8);
    SBStatus[5]->setMinimumWidth(metrics.horizontalAdvance(QLatin1Char('x')) * 12);
    // Ignored keeps the length of the text out of the layout, so a long printer name is cut off
    // instead of widening the window. The minimum of twelve letter widths set above still holds.
    SBStatus[5]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    outer->addWidget(bar);

    ZorPrinterSetup1 = new TZorPrinterSetup(this);
    ZorPrinterSetup1->setObjectName(QStringLiteral("ZorPrinterSetup1"));
    // "Einrichten..." of the print options may change the printer too.
    Connect(&TPrinterChoice::Instance(), &TPrinterChoice::Changed, this, &TFrmDrucken::showPrinterStatus);
    MsgVorgemerkt = MakeMessage(this, "MsgVorgemerkt", QStringLiteral("Etiketten-Druck"), mtInformation,
        { QStringLiteral("Es wurde%s zusätzlich zum Drucken vorgemerkt.") });
    DlgLetztesBlatt = MakeMessage(this, "DlgLetztesBlatt", QString(), mtConfirmation,
        { QStringLiteral("Auf dem letzten Blatt %s nur %d %s"), QStringLiteral("bedruckt, %d %s ungenutzt."),
            QString(), QStringLiteral("Soll das letzte Blatt trotzdem ausgedruckt werden?") },
        { mbYes, mbNo, mbCancel });
    DlgLetztesBlatt->SetBtnDefault(2);
    // Every print kind of the window writes the same file output, which the
    // last job may have written: as a save dialog does, the user is asked.
    DlgDateiErsetzen = MakeMessage(this, "DlgDateiErsetzen", QStringLiteral("Datei ersetzen?"),
        mtConfirmation,
        { QStringLiteral("Die Datei \"%s\" gibt es bereits."), QStringLiteral("Soll sie ersetzt werden?") },
        { mbYes, mbNo });
    DlgDateiErsetzen->SetBtnDefault(2);
    DlgDruckOK = MakeMessage(this, "DlgDruckOK", QStringLiteral("Druck beendet!"), mtConfirmation,
        { QStringLiteral("Es wurden %d %s an den Drucker gesendet."), QString(),
            QStringLiteral("Ist der Ausdruck O.K. und sollen die soeben gedruckten"),
            QStringLiteral("Kassetten-Nummern aus der Merkliste entfernt werden?"),
            QStringLiteral("(Bei \"Nein\" verbleiben die Kassetten-Nummern "),
            QStringLiteral("für einen erneuten Druck in der Merkliste!)") },
        { mbYes, mbNo });
    MsgLayout = MakeMessage(this, "MsgLayout", QStringLiteral("Layout fehlerhaft!"), mtWarning,
        { QStringLiteral("%s"), QString(),
            QStringLiteral("Bitte das Layout über \"Layout definieren\" ändern.") });
    MsgKeinLayout = MakeMessage(this, "MsgKeinLayout", QStringLiteral("Kein Layout!"), mtWarning,
        { QStringLiteral("Es gibt noch kein %s-Layout."),
            QStringLiteral("Es wurde nichts zum Drucken vorgemerkt.") });

    // Qt sends this signal after the index has changed, so m_shownTab still names the tab being
    // left until registerChange() moves it on. It is -1 before a tab was first shown, when there
    // is nothing to leave.
    Connect(Register, &QTabWidget::currentChanged, this, [this](int) {
        if (m_shownTab >= 0)
            registerChanging(m_shownTab);
        registerChange();
    });
    Connect(BtnDrucken, &QPushButton::clicked, this, [this] { btnDruckenClick(); });
    Connect(BtnDrucker, &QPushButton::clicked, this, [this] { btnDruckerClick(); });
    // The click only sets the flag; stopping is up to the job that reads it.
    Connect(BtnDruckAbbruch, &QPushButton::clicked, this, [this] { PrintAborted = true; });
}

void TFrmDrucken::AddTabPage(const TPrintTabPage &page)
{
    if (!page.Page)
        return;
    // Finds the first page whose number is not smaller, which keeps m_pages sorted and its indexes
    // equal to those of Register; ActiveTab() and ShowTab() rely on that. With tabs 0, 1 and 4
    // present, number 3 goes to index 2. A page with a number already present lands before the old
    // one.
    size_t index = 0;
    while (index < m_pages.size() && m_pages[index].Number < page.Number)
        ++index;
    // Qt may change the current tab when one is inserted, and currentChanged would then run the
    // leaving and showing rules in the middle of the insertion. The signals are dropped, not
    // delayed.
    const QSignalBlocker block(Register);
    m_pages.insert(m_pages.begin() + qsizetype(index), page);
    Register->insertTab(int(index), page.Page, page.Caption);
    // Keeps the same tab in view by its number, because inserting a page before it shifts its
    // index.
    if (m_shownTab >= 0)
        Register->setCurrentIndex(
            std::max(0, int(std::find_if(m_pages.begin(), m_pages.end(), [this](const TPrintTabPage &p) {
                return p.Number == m_shownTab;
            }) - m_pages.begin())));
}

// Translates the position in Register into a tab number. The two differ when a list tab is absent:
// with tabs 0, 1 and 3, index 2 means number 3.
int TFrmDrucken::ActiveTab() const
{
    const int index = Register->currentIndex();
    return index >= 0 && index < int(m_pages.size()) ? m_pages[size_t(index)].Number : -1;
}

void TFrmDrucken::ShowTab(int number)
{
    if (number >= 0) {
        for (size_t i = 0; i < m_pages.size(); ++i)
            if (m_pages[i].Number == number && Register->currentIndex() != int(i)) {
                // The change sends currentChanged, whose handler leaves the old tab and calls
                // registerChange(). Calling it here as well would run everything twice.
                Register->setCurrentIndex(int(i));
                return; // the change ran
            }
    }
    // Reached when the tab is already current, the number is negative or no page has it. No signal
    // comes then, so the tab in view is refreshed directly.
    registerChange();
}

// Takes the old number as a parameter because ActiveTab() already gives the new tab by the time
// this runs.
void TFrmDrucken::registerChanging(int oldNumber)
{
    if (oldNumber == TabEtiketten || oldNumber == TabEinleger)
        saveDesigns(oldNumber);
    // The callbacks of a page are optional, and calling an empty std::function throws, hence the
    // test before the call.
    for (const TPrintTabPage &page : m_pages)
        if (page.Number == oldNumber && page.Leaving)
            page.Leaving();
}

void TFrmDrucken::registerChange()
{
    showTab();
    // The shared controls have moved onto the tab shown: Tab follows the
    // screen there, not the order in which the controls first joined.
    SetTabOrderByLayout(this);
    // A click on a tab takes the focus to its row. Qt's rows take it by Tab
    // alone, and a click hands it to the first parent that takes it by a
    // click: none inside this window, so the focus stayed where it was,
    // often in the main window's quick search, where the keys typed next
    // started a search. (The order above may take a row's Tab stop with its
    // tab widget's, whose focus the row is.)
    for (QTabWidget *tabs : findChildren<QTabWidget *>())
        tabs->tabBar()->setFocusPolicy(Qt::FocusPolicy(tabs->tabBar()->focusPolicy() | Qt::ClickFocus));
}

void TFrmDrucken::showTab()
{
    const int tab = ActiveTab();
    // Kept as the tab to leave at the next change, and as the one AddTabPage() holds in view.
    m_shownTab = tab;
    // The NoLayout test stands first, so LfdNr is read only from a chosen layout. Outside the
    // label tab this enables the button; on a list tab ListRangeChanged() below sets it again from
    // the media counted.
    BtnDrucken->setEnabled(!(tab == TabEtiketten
        && (CurrentLabelLayout == NoLayout || QueueRowCount(false, CurrentLabelLayout->LfdNr) == 0)));
    if (tab >= 0 && tab <= 4)
        setProperty("HelpContext", TabHelpContexts[tab]);
    if (tab == TabEtiketten || tab == TabEinleger) {
        QWidget *host = tab == TabEtiketten ? TSEtiketten : TSEinleger;
        // Both tabs share one queue panel, which moves to whichever is shown; if it is already
        // there, nothing is done. Each of the two tabs must hold a child named PnQueueHost that
        // has a layout.
        if (PnVormerken->parentWidget() != host->findChild<QWidget *>(QStringLiteral("PnQueueHost"))) {
            QWidget *place = host->findChild<QWidget *>(QStringLiteral("PnQueueHost"));
            PnVormerken->setParent(place);
            place->layout()->addWidget(PnVormerken);
            // Qt hides a widget when it gets a new parent, so without this the panel would vanish
            // after the move.
            PnVormerken->show();
        }
        if (tab == TabEtiketten) {
            labelPageChange();
            ShowLabelQueueCount();
        } else {
            inlayPageChange();
            ShowInlayQueueCount();
        }
        // Page 0 holds the two hint labels and page 1 the medium kinds. ListRangeChanged() and
        // mediumKindsClick() read this index to tell whether a list tab is in view.
        NBZusatz->setCurrentIndex(0);
        rangeChange();
        return;
    }
    // Has to precede ListRangeChanged(), which returns at once while page 0 is up. That call comes
    // after Activated, so it counts the range as the page left it.
    NBZusatz->setCurrentIndex(1);
    for (const TPrintTabPage &page : m_pages)
        if (page.Number == tab && page.Activated)
            page.Activated();
    ListRangeChanged();
}

void TFrmDrucken::rangeChange()
{
    TMediumInfo *from = KassVonBis1->FromMedium;
    // With the control unchecked the range is a single medium, so its start also serves as its
    // end.
    TMediumInfo *to = KassVonBis1->Checked() ? KassVonBis1->ToMedium : from;
    // With an end missing, the former counts stay in the status bar; ListRangeChanged() shows 0 in
    // that case.
    if (from && to) {
        const TMediumKinds kinds = MediumKindSet({ MediumKindCassette });
        SBStatus[1]->setText(QString::number(CountMediaInRange(from, to, kinds)));
        SBStatus[3]->setText(QString::number(CountTitlesInRange(from, to, kinds)));
    }
    // ShownDesign() gives -1 when no design page is in view. The preview is redrawn for a new
    // range only while "Entwurfsansicht" is off for that design.
    const int design = ShownDesign();
    if (design >= 0 && Entwurf[design] && !Entwurf[design]->isChecked())
        RefreshPreview();
}

void TFrmDrucken::wireRange(TQDLKassVonBis *range)
{
    WireMediumRange(range);
    range->OnChange = [this](QObject *) { rangeChange(); };
}

void TFrmDrucken::mediumKindsClick()
{
    // At least one kind stays chosen: the last checked box cannot be cleared.
    const QList<QCheckBox *> boxes { CBIntern, CBKassetten, CBDVD, CBExtern };
    int checked = 0;
    m_mediumKinds = 0;
    for (QCheckBox *box : boxes)
        if (box->isChecked()) {
            ++checked;
            // Tags count from 1 and bits from 0: with CBKassetten (2) and CBExtern (4) checked the
            // mask is 2 | 8 = 10, and all four boxes give 15, the value the member starts with.
            m_mediumKinds |= 1 << (box->property("Tag").toInt() - 1);
        }
    // Works both ways: with one box left it is disabled, and as soon as a second is checked both
    // can be cleared again.
    for (QCheckBox *box : boxes)
        box->setEnabled(!(checked == 1 && box->isChecked()));
    if (NBZusatz->currentIndex() == 1)
        ListRangeChanged();
}

void TFrmDrucken::ListRangeChanged()
{
    // Looked up by name on each call, since the control may not exist. Without it, or on the label
    // and inlay tabs, the counts and the print button stay as they are.
    const auto *range = findChild<TQDLKassVonBis *>(QStringLiteral("KassVonBis2"));
    if (!range || NBZusatz->currentIndex() != 1)
        return;
    TMediumKinds kinds {};
    for (QCheckBox *box : { CBIntern, CBKassetten, CBDVD, CBExtern })
        if (box->isChecked())
            kinds |= MediumKindBit(box->property("Tag").toInt());
    TMediumInfo *from = range->FromMedium;
    TMediumInfo *to = range->Checked() ? range->ToMedium : from;
    // An incomplete range counts as 0, which also disables the print button below.
    const int media = from && to ? CountMediaInRange(from, to, kinds) : 0;
    SBStatus[1]->setText(QString::number(media));
    SBStatus[3]->setText(QString::number(from && to ? CountTitlesInRange(from, to, kinds) : 0));
    BtnDrucken->setEnabled(media > 0);
}

bool TFrmDrucken::pdfFileMayBeReplaced()
{
    TPrinter &printer = ZorPrinter();
    const int index = printer.GetPrinterIndex();
    // No printer or no PDF output means no file to replace, so the job may go on.
    if (index < 0 || !printer.IsPdfOutput())
        return true;
    const QString file = printer.Device(index).Port;
    // The dialog opens only if the file exists, because || stops at a true left side. Any answer
    // other than Yes refuses the job.
    return !QFileInfo(file).isFile() || DlgDateiErsetzen->ExecuteFmt({ file }) == mrYes;
}

void TFrmDrucken::btnDruckenClick()
{
    // Asked before anything is locked, so a refusal leaves the window as it was.
    if (!pdfFileMayBeReplaced())
        return;
    const int tab = ActiveTab();
    // Remembered now, so the page enabled again at the end is the one disabled here, even if the
    // current tab changes during the job.
    QWidget *page = Register->currentWidget();
    setCursor(Qt::WaitCursor);
    ExtProgressBar1->setValue(0);
    // Shows the cancel button and the progress bar in place of the print and printer buttons until
    // Restore switches back.
    Buttons->setCurrentIndex(1);
    if (page)
        page->setEnabled(false);
    // Undoes the lock in its destructor, so every way out, an exception included, enables the
    // page, brings the buttons back and redraws the preview.
    struct Restore
    {
        TFrmDrucken *w;
        QWidget *page;
        ~Restore()
        {
            if (page)
                page->setEnabled(true);
            w->Buttons->setCurrentIndex(0);
            w->unsetCursor();
            w->RefreshPreview();
        }
    } restore { this, page };
    if (tab == TabEtiketten) {
        if (CBTeilNutzen->isChecked()) {
            int start = 0;
            // A false result ends the job without printing; otherwise printing begins at the label
            // chosen, not at 0.
            if (TFrmEtikettenStart::ChooseStartLabel(this, start))
                PrintLabels(start);
        } else {
            PrintLabels(0);
        }
    } else if (tab == TabEinleger) {
        PrintInlays();
    } else {
        for (const TPrintTabPage &p : m_pages)
            if (p.Number == tab && p.Print)
                p.Print();
    }
}

void TFrmDrucken::btnDruckerClick()
{
    if (TFrmMenue *menu = FrmMenue())
        menu->ReportPrinterProblem(true);
    ZorPrinterSetup1->Execute(this);
    // The menu is looked up again instead of keeping the pointer across the dialog, during which
    // events run.
    if (TFrmMenue *menu = FrmMenue())
        menu->ReportPrinterProblem(false);
    showPrinterStatus();
    RefreshPreview();
}

void TFrmDrucken::showPrinterStatus()
{
    TPrinter &printer = ZorPrinter();
    const int index = printer.GetPrinterIndex();
    const QStringList &names = printer.GetPrinters();
    // The index is checked at both ends, so with no printer chosen the panel is simply empty.
    SBStatus[5]->setText(index >= 0 && index < names.size() ? names.at(index) : QString());
    // Without a printer there is no page to speak of.
    if (!PrinterAvailable()) {
        SBStatus[7]->clear();
        return;
    }
    SBStatus[7]->setText(
        printer.GetOrientation() == poPortrait ? QStringLiteral("Hochformat") : QStringLiteral("Querformat"));
}

void TFrmDrucken::PrepareShow()
{
    // Must come before the range is set, because CurrentMedium fills its empty ends.
    if (!CurrentMedium)
        CurrentMedium = FirstMedium();
    KassVonBis1->SetPraefix(DatabaseSettings.Prefix);
    KassVonBis1->SetTrenner(DatabaseSettings.Separator);
    KassVonBis1->SetMaxLength(DatabaseSettings.Digits);
    // The width to pad to, or 0 for no padding: with Digits at 4, the control gets 4 when leading
    // zeros are on.
    KassVonBis1->SetLeadingZeros(DatabaseSettings.LeadingZeros ? DatabaseSettings.Digits : 0);
    KassVonBis1->SetPrefixItems(DatabaseSettings.Prefix ? MediumPrefixes() : QStringList());
    // A range end already chosen is kept and only an empty one falls back to CurrentMedium. After
    // CloseWindow(), which empties both, the next showing therefore starts from the current
    // medium.
    KassVonBis1->SetRangeFrom(KassVonBis1->FromMedium ? KassVonBis1->FromMedium : CurrentMedium);
    KassVonBis1->SetRangeTo(KassVonBis1->ToMedium ? KassVonBis1->ToMedium : CurrentMedium);
    if (CBRKassPraefix)
        CBRKassPraefix->setEnabled(DatabaseSettings.Prefix);
    // Layouts made since the window last showed them.
    if (DatabaseIni)
        fillLayoutCombos();
    // A counter rather than a flag, so that locks can nest; each increase needs its matching
    // decrease. The view's ShowView() calls ShowTab() after this method, which refreshes the tab
    // once more outside this lock.
    ++ChangeLock;
    registerChange();
    --ChangeLock;
    showPrinterStatus();
    unsetCursor();
}

void TFrmDrucken::SaveSettings()
{
    // Saves the tab in view as if it were being left, but without changing it. Otherwise designs
    // edited there would be stored only at the next tab change.
    const int tab = ActiveTab();
    if (tab == TabEtiketten || tab == TabEinleger)
        saveDesigns(tab);
    for (const TPrintTabPage &page : m_pages)
        if (page.Number == tab && page.Leaving)
            page.Leaving();
    // The designs and the Leaving callbacks above run even without a settings store; only the
    // layout numbers below need it.
    if (!DatabaseIni)
        return;
    // -1 stands for no layout chosen, here and for the labels.
    SaveLayoutNumber(
        QStringLiteral("Drucken\\Einleger"), CurrentInlayLayout ? CurrentInlayLayout->LfdNr : -1);
    SaveLayoutNumber(
        QStringLiteral("Drucken\\Etiketten"), CurrentLabelLayout ? CurrentLabelLayout->LfdNr : -1);
}

void TFrmDrucken::CloseWindow()
{
    // Both saves read the state of the window, so they come before the demo data and the range are
    // cleared.
    SaveSettings();
    SaveTabSettings();
    // Stores the tab number, not the position, so the value keeps its meaning when a different set
    // of list tabs is registered.
    if (DatabaseIni)
        DatabaseIni->WriteInteger(FormSection, QStringLiteral("Register"), ActiveTab());
    SetDemoRecordingCount(0);
    freeDemoMedium();
    // The control holds plain pointers to media, and the view calls this method when the database
    // closes. They must not be kept beyond that; PrepareShow() fills the ends again.
    KassVonBis1->SetRangeFrom(nullptr);
    KassVonBis1->SetRangeTo(nullptr);
}
