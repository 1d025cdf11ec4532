/*
 * Shows the backup window with one of three pages (automatic backup settings, writing a backup,
 * reading one back) and carries out what the user starts there. Execute creates the dialog, lets
 * Prepare pick the page and runs it modally. A backup goes from ChooseTarget through StartBackup
 * to WriteBackup, which reports to the progress window. A restore takes its row from
 * LoadBackupList or ChooseSource and goes through StartRestore to restoreArchive. BackupPending
 * and RestorePending record a choice not yet carried out, so that CloseRequested can ask about it.
 * FBackups and the rows of LVDateien must stay in the same order.
 */
#include "TDlgBackup.h"

#include "ArchiveErrors.h"
#include "AutoBackupSettings.h"
#include "BackupSeams.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "EConvertError.h"
#include "EventGuard.h"
#include "FileErrors.h"
#include "FocusFrame.h"
#include "HtmlHelp.h"
#include "ImageButtonKinds.h"
#include "PendingMessages.h"
#include "ProgramFolders.h"
#include "ProgramSettings.h"
#include "TDirTreeView.h"
#include "TExtDialog.h"
#include "TFrmDBKopieren.h"
#include "TMyMemIniFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Called by Execute with the prepared dialog just before its modal loop starts; empty means nobody
// watches. It stays set for later dialogs until it is replaced.
std::function<void(TDlgBackup &)> dialogObserver;

// Builds one message dialog as a child of the owner, which deletes it. The lines may hold %s and
// %d, filled in order when the dialog is shown with ExecuteFmt, so a changed text must keep their
// number, order and kind. The questions whose Yes overwrites or discards data pass 2 as the
// default button.
TExtDialog *makeDialog(QWidget *owner, const char *name, const QString &title, TMsgDlgType type,
    const QStringList &lines, TBtnSystemSet buttons = { mbOK }, int defaultButton = 1)
{
    auto *dialog = new TExtDialog(owner);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->Title = title;
    dialog->DialogType = type;
    dialog->Info = lines;
    dialog->SetBtnSystem(buttons);
    dialog->SetBtnDefault(defaultButton);
    return dialog;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// The German locale and the fixed pattern make the text independent of the system's settings, for
// example "05.03.2024 17:08".
QString dateTimeText(TDateTime when)
{
    return QLocale(QLocale::German, QLocale::Germany)
        .toString(ArchiveDateToDateTime(when), QStringLiteral("dd.MM.yyyy hh:mm"));
}

} // namespace

// One flag for the whole program run and not for one window, since Execute builds a new dialog
// each time.
bool TDlgBackup::Postponed = false;

// The pages come first, because the labels filled at the end are created by buildAutoBackupPage. A
// last backup of 0 means there has been none, and its label stays empty instead of showing the
// origin date of the time count.
TDlgBackup::TDlgBackup(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("DlgBackup"));
    setWindowTitle(QStringLiteral("Datensicherung"));
    auto *layout = new QVBoxLayout(this);
    PageControl = new QStackedWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    layout->addWidget(PageControl);
    buildBackupPage();
    buildRestorePage();
    buildAutoBackupPage();
    buildMessages();
    FrmDBKopieren = new TFrmDBKopieren(this);
    TxtLetzteSicherung->setText(
        AutoBackupSettings.LastBackup > 0 ? dateTimeText(AutoBackupSettings.LastBackup) : QString());
    TxtNeueAufnahmen->setText(QString::number(AutoBackupSettings.NewRecordings));
}

TDlgBackup::~TDlgBackup() = default;

void TDlgBackup::SetDialogObserver(std::function<void(TDlgBackup &)> observer)
{
    dialogObserver = std::move(observer);
}

void TDlgBackup::buildBackupPage()
{
    TSBackup = new QWidget(PageControl);
    TSBackup->setObjectName(QStringLiteral("TSBackup"));
    TSBackup->setProperty("HelpContext", 329);
    auto *outer = new QVBoxLayout(TSBackup);
    GBBackup = new QGroupBox(QStringLiteral("Datensicherung: "), TSBackup);
    GBBackup->setObjectName(QStringLiteral("GBBackup"));
    outer->addWidget(GBBackup);
    auto *grid = new QGridLayout(GBBackup);
    grid->addWidget(new QLabel(QStringLiteral("Die Sicherung erfolgt nach: "), GBBackup), 0, 0);
    TxtZiel = new QLabel(QStringLiteral("???"), GBBackup);
    TxtZiel->setObjectName(QStringLiteral("TxtZiel"));
    // Shows the path literally; with automatic format detection a file name containing something
    // like a tag could be rendered as rich text.
    TxtZiel->setTextFormat(Qt::PlainText);
    TxtZiel->setFrameShape(QFrame::StyledPanel);
    TxtZiel->setMinimumWidth(360);
    grid->addWidget(TxtZiel, 1, 0, 1, 3);
    BtnZiel = button(GBBackup, "BtnZiel", QStringLiteral("&Andere Sicherungsdatei festlegen ..."));
    grid->addWidget(BtnZiel, 2, 0, 1, 3, Qt::AlignLeft);
    GBBackupOpts = new QGroupBox(QStringLiteral("Optionen:"), GBBackup);
    GBBackupOpts->setObjectName(QStringLiteral("GBBackupOpts"));
    CBBackupBilder = new QCheckBox(QStringLiteral("Bilder ebenfalls sichern"), GBBackupOpts);
    CBBackupBilder->setObjectName(QStringLiteral("CBBackupBilder"));
    (new QVBoxLayout(GBBackupOpts))->addWidget(CBBackupBilder);
    GBBackupOpts->setVisible(false);
    grid->addWidget(GBBackupOpts, 3, 0, 1, 3);
    auto *buttons = new QHBoxLayout;
    BtnBackupStart = button(GBBackup, "BtnBackupStart", QStringLiteral("&Sicherung starten "));
    BtnBackupStart->setDefault(true);
    BtnBackupClose = button(GBBackup, "BtnBackupClose", QStringLiteral("Abbruch"));
    BtnBackupHilfe = button(GBBackup, "BtnBackupHilfe", QStringLiteral("&Hilfe"));
    buttons->addStretch();
    buttons->addWidget(BtnBackupStart);
    buttons->addWidget(BtnBackupClose);
    buttons->addWidget(BtnBackupHilfe);
    grid->addLayout(buttons, 4, 0, 1, 3);
    PageControl->addWidget(TSBackup);
    Connect(BtnZiel, &QPushButton::clicked, this, [this] { ChooseTarget(); });
    Connect(BtnBackupStart, &QPushButton::clicked, this, [this] { StartBackup(); });
    // Goes through CloseRequested, so that a chosen but unwritten target leads to a question
    // before the window closes.
    Connect(BtnBackupClose, &QPushButton::clicked, this, [this] { CloseRequested(); });
    Connect(BtnBackupHilfe, &QPushButton::clicked, this, [] { HtmlHelpContext(BuiltInHelpFile(), 329); });
}

void TDlgBackup::buildRestorePage()
{
    TSRestore = new QWidget(PageControl);
    TSRestore->setObjectName(QStringLiteral("TSRestore"));
    TSRestore->setProperty("HelpContext", 330);
    auto *outer = new QVBoxLayout(TSRestore);
    GBRestore = new QGroupBox(QStringLiteral("Wiederherstellung der gesicherten Daten: "), TSRestore);
    GBRestore->setObjectName(QStringLiteral("GBRestore"));
    outer->addWidget(GBRestore);
    auto *v = new QVBoxLayout(GBRestore);
    v->addWidget(new QLabel(
        QStringLiteral("Wählen Sie eine der dem Programm bekannten Sicherungs-Dateien aus:"), GBRestore));
    LVDateien = new QTreeWidget(GBRestore);
    LVDateien->setObjectName(QStringLiteral("LVDateien"));
    LVDateien->setRootIsDecorated(false);
    LVDateien->setSelectionBehavior(QAbstractItemView::SelectRows);
    LVDateien->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LVDateien->setHeaderLabels({ QStringLiteral("Zeitpunkt"), QStringLiteral("Art"), QStringLiteral("Datei"),
        QStringLiteral("Ort") });
    // The widths of the old form, widened where this font needs more for a date.
    const int widths[] = { 70, 60, 100, 300 };
    for (int i = 0; i < 4; ++i)
        LVDateien->setColumnWidth(i, widths[i]);
    // Replaces the 70 the loop has just given column 0 by the width of a date in the current font
    // plus 16 pixels, if that is more. A date 75 pixels wide gives 91; one of 50 pixels gives 66
    // and leaves the column at 70.
    LVDateien->setColumnWidth(
        0, qMax(70, LVDateien->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000")) + 16));
    LVDateien->setMinimumSize(540, 140);
    // Without known backups the list is empty, and Qt would show no focus.
    ShowFocusFrame(LVDateien);
    v->addWidget(LVDateien);
    auto *other = new QHBoxLayout;
    other->addWidget(
        new QLabel(QStringLiteral("... oder wählen Sie eine andere Sicherungs-Datei aus:"), GBRestore));
    BtnQuelle = button(GBRestore, "BtnQuelle", QStringLiteral("&Andere Sicherungs-Datei auswählen"));
    other->addWidget(BtnQuelle);
    v->addLayout(other);
    RB_Komplett = new QRadioButton(QStringLiteral("&Alle Informationen wiederherstellen"), GBRestore);
    RB_Komplett->setObjectName(QStringLiteral("RB_Komplett"));
    RB_Komplett->setChecked(true);
    RB_Teilweise = new QRadioButton(QStringLiteral("&Nur die folgenden Informationen:"), GBRestore);
    RB_Teilweise->setObjectName(QStringLiteral("RB_Teilweise"));
    v->addWidget(RB_Komplett);
    v->addWidget(RB_Teilweise);
    GBTeilweise = new QGroupBox(GBRestore);
    GBTeilweise->setObjectName(QStringLiteral("GBTeilweise"));
    auto *g = new QVBoxLayout(GBTeilweise);
    CBDatenbank = new QCheckBox(QStringLiteral("Datenbank"), GBTeilweise);
    CBDatenbank->setObjectName(QStringLiteral("CBDatenbank"));
    CBDatenbank->setChecked(true);
    CBBilder = new QCheckBox(QStringLiteral("Bilder (falls in Sicherungsdatei vorhanden)"), GBTeilweise);
    CBBilder->setObjectName(QStringLiteral("CBBilder"));
    CBBilder->setVisible(false);
    CBOptsGlobal = new QCheckBox(QStringLiteral("Generelle Optionen des Programms"), GBTeilweise);
    CBOptsGlobal->setObjectName(QStringLiteral("CBOptsGlobal"));
    CBOptsDatabase = new QCheckBox(QStringLiteral("Datenbank-spezifische Optionen"), GBTeilweise);
    CBOptsDatabase->setObjectName(QStringLiteral("CBOptsDatabase"));
    // Each box reports its changes, because the start button must go grey when the last part is
    // unticked. The initial tick of CBDatenbank is set before the connection and so causes no
    // call.
    for (QCheckBox *c : { CBDatenbank, CBBilder, CBOptsGlobal, CBOptsDatabase }) {
        g->addWidget(c);
        Connect(c, &QCheckBox::toggled, this, [this] { UpdateRestoreButton(); });
    }
    // Matches the initial choice of RB_Komplett. A disabled group keeps the ticks of its boxes, so
    // switching to the partial restore and back loses no selection.
    GBTeilweise->setEnabled(false);
    v->addWidget(GBTeilweise);
    auto *buttons = new QHBoxLayout;
    BtnRestoreStart = button(GBRestore, "BtnRestoreStart", QStringLiteral("&Einlesen der gesicherten Daten"));
    BtnRestoreStart->setDefault(true);
    // Stays disabled until a row of the list is selected; UpdateRestoreButton decides from then
    // on.
    BtnRestoreStart->setEnabled(false);
    BtnClose_W = button(GBRestore, "BtnClose_W", QStringLiteral("Abbruch"));
    BtnHilfe_W = button(GBRestore, "BtnHilfe_W", QStringLiteral("&Hilfe"));
    buttons->addStretch();
    buttons->addWidget(BtnRestoreStart);
    buttons->addWidget(BtnClose_W);
    buttons->addWidget(BtnHilfe_W);
    v->addLayout(buttons);
    PageControl->addWidget(TSRestore);
    // Switching from one radio button to the other sends two signals, one for each. That does no
    // harm, as the handler works from the present state and not from the signal's value.
    for (QRadioButton *r : { RB_Komplett, RB_Teilweise })
        Connect(r, &QRadioButton::toggled, this, [this] {
            GBTeilweise->setEnabled(RB_Teilweise->isChecked());
            UpdateRestoreButton();
        });
    Connect(LVDateien, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateRestoreButton(); });
    Connect(BtnQuelle, &QPushButton::clicked, this, [this] { ChooseSource(); });
    Connect(BtnRestoreStart, &QPushButton::clicked, this, [this] { StartRestore(); });
    Connect(BtnClose_W, &QPushButton::clicked, this, [this] { CloseRequested(); });
    Connect(BtnHilfe_W, &QPushButton::clicked, this, [] { HtmlHelpContext(BuiltInHelpFile(), 330); });
}

void TDlgBackup::buildAutoBackupPage()
{
    TSAutoBackup = new QWidget(PageControl);
    TSAutoBackup->setObjectName(QStringLiteral("TSAutoBackup"));
    auto *outer = new QVBoxLayout(TSAutoBackup);
    GBAutoBackup = new QGroupBox(QStringLiteral("Automatische Sicherung: "), TSAutoBackup);
    GBAutoBackup->setObjectName(QStringLiteral("GBAutoBackup"));
    outer->addWidget(GBAutoBackup);
    auto *grid = new QGridLayout(GBAutoBackup);
    RGZeitpunkt = new QGroupBox(QStringLiteral("Sicherungszeitpunkt: "), GBAutoBackup);
    RGZeitpunkt->setObjectName(QStringLiteral("RGZeitpunkt"));
    auto *rv = new QVBoxLayout(RGZeitpunkt);
    // The order of the captions is the order in ZeitpunktItems, so an index stands for a moment: 0
    // is disabled, 1 the start or opening, 2 the end or closing, 3 after new recordings. A caption
    // inserted between them would shift the later ones.
    for (const QString &caption :
        { QStringLiteral("&Deaktiviert"), QStringLiteral("beim Programm-&Start / Öffnen der Datenbank"),
            QStringLiteral("beim Programm-&Ende / Schließen der Datenbank"),
            QStringLiteral("nach ... &neuen Aufnahmen") }) {
        auto *r = new QRadioButton(caption, RGZeitpunkt);
        rv->addWidget(r);
        ZeitpunktItems << r;
        // Uses clicked and not toggled: clicked comes from the user's action alone, so code that
        // checks a button with setChecked does not run MomentClicked.
        Connect(r, &QRadioButton::clicked, this, [this] { MomentClicked(); });
    }
    grid->addWidget(RGZeitpunkt, 0, 0, 1, 2);
    BtnAutoBackup = button(GBAutoBackup, "BtnAutoBackup", QStringLiteral("&Jetzt sichern"));
    BtnAutoBackup->setToolTip(QStringLiteral("Führt sofort eine\n\"Automatische Sicherung\" durch."));
    grid->addWidget(BtnAutoBackup, 0, 2, Qt::AlignTop);
    CBAutoBilder = new QCheckBox(QStringLiteral("Bilder ebenfalls sichern"), GBAutoBackup);
    CBAutoBilder->setObjectName(QStringLiteral("CBAutoBilder"));
    CBAutoBilder->setVisible(false);
    auto *lbGen = new QLabel(QStringLiteral("Anzahl der &Generationen:"), GBAutoBackup);
    NUDGenerationen = new QSpinBox(GBAutoBackup);
    NUDGenerationen->setObjectName(QStringLiteral("NUDGenerationen"));
    // A spin box clamps what is set from code as well, so a stored number outside 1 to 9 appears
    // as the nearest limit: 0 becomes 1 and 12 becomes 9. The same holds for the interval (0 to
    // 99) and the new recordings (1 to 50) below.
    NUDGenerationen->setRange(1, 9);
    lbGen->setBuddy(NUDGenerationen);
    grid->addWidget(lbGen, 1, 0);
    grid->addWidget(NUDGenerationen, 1, 1);
    NbOptionen = new QStackedWidget(GBAutoBackup);
    NbOptionen->setObjectName(QStringLiteral("NbOptionen"));
    auto *page0 = new QWidget(NbOptionen);
    auto *g0 = new QGridLayout(page0);
    g0->setContentsMargins(0, 0, 0, 0);
    LbIntervall = new QLabel(QStringLiteral("Sicherungsintervall (in &Tagen):"), page0);
    NUDIntervall = new QSpinBox(page0);
    NUDIntervall->setObjectName(QStringLiteral("NUDIntervall"));
    NUDIntervall->setRange(0, 99);
    LbIntervall->setBuddy(NUDIntervall);
    TxtLetzteSicherung = new QLabel(page0);
    TxtLetzteSicherung->setObjectName(QStringLiteral("TxtLetzteSicherung"));
    g0->addWidget(LbIntervall, 0, 0);
    g0->addWidget(NUDIntervall, 0, 1);
    g0->addWidget(new QLabel(QStringLiteral("Letzte Sicherung:"), page0), 1, 0);
    g0->addWidget(TxtLetzteSicherung, 1, 1);
    auto *page1 = new QWidget(NbOptionen);
    auto *g1 = new QGridLayout(page1);
    g1->setContentsMargins(0, 0, 0, 0);
    auto *lbNeu = new QLabel(QStringLiteral("&Anzahl der neuen Aufnahmen:"), page1);
    NUDNeueAufn = new QSpinBox(page1);
    NUDNeueAufn->setObjectName(QStringLiteral("NUDNeueAufn"));
    NUDNeueAufn->setRange(1, 50);
    NUDNeueAufn->setValue(10);
    lbNeu->setBuddy(NUDNeueAufn);
    TxtNeueAufnahmen = new QLabel(page1);
    TxtNeueAufnahmen->setObjectName(QStringLiteral("TxtNeueAufnahmen"));
    g1->addWidget(lbNeu, 0, 0);
    g1->addWidget(NUDNeueAufn, 0, 1);
    g1->addWidget(new QLabel(QStringLiteral("Neue Aufnahmen:"), page1), 1, 0);
    g1->addWidget(TxtNeueAufnahmen, 1, 1);
    NbOptionen->addWidget(page0);
    NbOptionen->addWidget(page1);
    grid->addWidget(NbOptionen, 2, 0, 1, 3);
    grid->addWidget(
        new QLabel(QStringLiteral("Dateiverzeichnis für Datensicherung:"), GBAutoBackup), 3, 0, 1, 3);
    TxtDBPath = new QLabel(GBAutoBackup);
    TxtDBPath->setObjectName(QStringLiteral("TxtDBPath"));
    TxtDBPath->setTextFormat(Qt::PlainText);
    grid->addWidget(TxtDBPath, 4, 0, 1, 3);
    Verzeichnis = new TDirTreeView(GBAutoBackup);
    Verzeichnis->setObjectName(QStringLiteral("Verzeichnis"));
    Verzeichnis->SetDriveTypes(TDriveType::dtFloppy | TDriveType::dtFixed | TDriveType::dtNetwork);
    Verzeichnis->setMinimumSize(360, 160);
    // Keeps the label in step with the folder tree, so that the full path can be read while only a
    // branch is visible. The handler uses the dialog's own members, and the tree is a child of the
    // dialog.
    Verzeichnis->OnChange = [this](TDirTreeView *) { TxtDBPath->setText(Verzeichnis->Directory()); };
    grid->addWidget(Verzeichnis, 5, 0, 1, 3);
    BtnCreate = button(GBAutoBackup, "BtnCreate", QStringLiteral("&Neues Verzeichnis anlegen ..."));
    grid->addWidget(BtnCreate, 6, 0, 1, 3, Qt::AlignLeft);
    auto *buttons = new QHBoxLayout;
    BtnOK = button(GBAutoBackup, "BtnOK", QStringLiteral("&OK"));
    BtnClose_A = button(GBAutoBackup, "BtnClose_A", QStringLiteral("Abbruch"));
    BtnHilfe_A = button(GBAutoBackup, "BtnHilfe_A", QStringLiteral("&Hilfe"));
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnClose_A);
    buttons->addWidget(BtnHilfe_A);
    grid->addLayout(buttons, 7, 0, 1, 3);
    PageControl->addWidget(TSAutoBackup);
    // The help topic follows the visible options page: 315 for the interval in days, 549 for the
    // number of new recordings. It is kept as a property of the stack, where the handler of
    // BtnHilfe_A reads it when clicked.
    Connect(NbOptionen, &QStackedWidget::currentChanged, this,
        [this](int page) { NbOptionen->setProperty("HelpContext", page == 0 ? 315 : 549); });
    Connect(BtnCreate, &QPushButton::clicked, this, [this] { CreateFolder(); });
    Connect(BtnOK, &QPushButton::clicked, this, [this] { SaveAutoSettingsAndClose(); });
    Connect(BtnClose_A, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    Connect(BtnAutoBackup, &QPushButton::clicked, this, [this] { AutoBackupNow(); });
    Connect(BtnHilfe_A, &QPushButton::clicked, this,
        [this] { HtmlHelpContext(BuiltInHelpFile(), NbOptionen->property("HelpContext").toInt()); });
}

// Builds the message dialogs once, ahead of their use, so that the code that needs one only fills
// in its values and runs it. They are children of this dialog and go with it.
void TDlgBackup::buildMessages()
{
    // The placeholder takes the name of the finished action: StartBackup passes "Sicherung", which
    // makes the first line read "Die Sicherung der Datenbank".
    MsgErfolg = makeDialog(this, "MsgErfolg", QStringLiteral("Information"), mtInformation,
        { QStringLiteral("Die %s der Datenbank "), QStringLiteral("wurde erfolgreich beendet!") });
    // The default button is the second one here, so that pressing Enter by habit does not
    // overwrite an existing backup. StartBackup goes on only with mrYes.
    DlgErsetzen = makeDialog(this, "DlgErsetzen", QStringLiteral("Warnung!"), mtWarning,
        { QStringLiteral("Sie haben für die aktuelle Datensicherung"),
            QStringLiteral("eine bereits bestehende Datensicherung-Datei"), QStringLiteral("\"%s\""),
            QStringLiteral("ausgewählt."), QString(),
            QStringLiteral("Der alte Inhalt dieser Datei wird dabei durch"),
            QStringLiteral("die aktuellen Daten ersetzt. Die alten Daten"),
            QStringLiteral("sind damit endgültig verloren."), QString(),
            QStringLiteral("Soll die alte Datei trotzdem überschrieben werden?") },
        { mbYes, mbNo }, 2);
    DlgRestore = makeDialog(this, "DlgRestore", QStringLiteral("Wiederherstellen"), mtConfirmation,
        { QStringLiteral("Sind Sie sicher, dass Sie die"), QStringLiteral("%s"),
            QStringLiteral("mit dem Stand vom %s"), QStringLiteral("wiederherstellen möchten."),
            QStringLiteral("Alle Änderungen, die nach der Erzeugung"),
            QStringLiteral("der Sicherung erfolgten, werden damit verworfen!"), QString(),
            QStringLiteral("Mit dem Wiederherstellen fortfahren?") },
        { mbYes, mbNo }, 2);
    // What the user is about to lose stands out in red.
    DlgRestore->FontColor = QColor(255, 0, 0);
    MsgInfoFehlt = makeDialog(this, "MsgInfoFehlt", QStringLiteral("Fehler!"), mtError,
        { QStringLiteral("Die ausgewählte Datei \"%s\""),
            QStringLiteral("scheint trotz der Datei-Endung \"%s\""),
            QStringLiteral("keine Sicherungs-Datei dieses Programms zu sein"),
            QStringLiteral("und kann daher nicht verarbeitet werden."), QString(),
            QStringLiteral("Bitte wählen Sie eine andere Sicherungs-Datei aus.") });
    MsgProgIdentError = makeDialog(this, "MsgProgIdentError",
        QStringLiteral("Problem beim Wiederherstellen!"), mtInformation,
        { QStringLiteral("Die ausgewählte Sicherungs-Datei wurde von einem anderen"),
            QStringLiteral("Programm erstellt und kann nicht verwendet werden."), QString(),
            QStringLiteral("Bitte wählen Sie eine andere Sicherungs-Datei aus.") });
    MsgAlteTVX = makeDialog(this, "MsgAlteTVX", QStringLiteral("Alte Sicherungs-Datei!"), mtInformation,
        { QStringLiteral("Die Sicherungs-Datei ist mit einer Version %d erstellt worden und "),
            QStringLiteral("kann von diesem Programm nicht mehr gelesen werden."), QString(),
            QStringLiteral("Sollten Sie keine Datensicherung besitzen, die mit einer Version %d "),
            QStringLiteral("dieses Programms erstellt wurde, so können Sie sich an den Hersteller wenden,"),
            QStringLiteral("der Ihnen die Datensicherung auf die aktuelle Version konvertiert. "), QString(),
            QStringLiteral("Schicken Sie eine (bzw. mehrere) Diskette(n) mit der (alten) Datensicherung"),
            QStringLiteral("und einen V-Scheck über EUR 10,- [Ausland EUR 12,-] "),
            QStringLiteral("(als Bearbeitungspauschale) an den Hersteller (Adresse: Siehe Hilfe)  ") });
    MsgAlteTVX->HelpContext = 241;
    // The version is filled in as a number and a text, "%d.%s", so the minor part must be passed
    // as a string. The same applies to DlgMinorError.
    MsgMajorError
        = makeDialog(this, "MsgMajorError", QStringLiteral("Problem beim Wiederherstellen!"), mtInformation,
            { QStringLiteral("Die ausgewählte Sicherungs-Datei wurde von einer"),
                QStringLiteral("höheren Programm-Version (%d.%s) erstellt."), QString(),
                QStringLiteral("Diese Sicherungs-Datei kann nicht verarbeitet werden."), QString(),
                QStringLiteral("Bitte wählen Sie eine andere Sicherungs-Datei aus.") });
    DlgMinorError
        = makeDialog(this, "DlgMinorError", QStringLiteral("Problem beim Wiederherstellen!"), mtWarning,
            { QStringLiteral("Die ausgewählte Sicherungs-Datei wurde von einer"),
                QStringLiteral("höheren Programm-Version (%d.%s) erstellt."), QString(),
                QStringLiteral("Diese Sicherungs-Datei kann von diesem Programm zwar"),
                QStringLiteral("gelesen und verarbeit werden, allerdings ist die Verwendung"),
                QStringLiteral("dieser Sicherungs-Datei nicht zu empfehlen."), QString(),
                QStringLiteral("Die ausgewählte Sicherungs-Datei trotzdem verwenden?") },
            { mbYes, mbNo });
    DlgAndererDBName
        = makeDialog(this, "DlgAndererDBName", QStringLiteral("Anderer Datenbank-Name?"), mtConfirmation,
            { QStringLiteral("Dies ist eine Sicherungs-Datei der Datenbank mit dem Namen \"%s\"."), QString(),
                QStringLiteral("Die aktuelle Datenbank hat aber den Namen \"%s\"!"), QString(),
                QStringLiteral("Sollen die gesicherten Daten dennoch, trotz der unterschiedlichen"),
                QStringLiteral("Datenbank-Namen wiederhergestellt werden?") },
            { mbYes, mbNo }, 2);
    DlgNoBackup = makeDialog(this, "DlgNoBackup", QStringLiteral("Bestätigung"), mtConfirmation,
        { QStringLiteral("Sie haben eine Zieldatei für die Datensicherung ausgewählt"),
            QStringLiteral("es wurde aber keine Datensicherung durchgeführt."), QString(),
            QStringLiteral("Soll die Datensicherung nun durchgeführt werden?") },
        { mbYes, mbNo });
    DlgNoRestore = makeDialog(this, "DlgNoRestore", QStringLiteral("Bestätigung"), mtConfirmation,
        { QStringLiteral("Sie haben eine Sicherung-Datei ausgewählt,"),
            QStringLiteral("es wurde aber keine Wiederherstellung durchgeführt."), QString(),
            QStringLiteral("Soll die Wiederherstellung nun durchgeführt werden?") },
        { mbYes, mbNo });
    // The first placeholder takes either nothing or "NOCH EINMAL " with its space at the end. The
    // sentence therefore reads "legen Sie die Diskette #2" at the first request and "legen Sie
    // NOCH EINMAL die Diskette #2" at a repeated one.
    DlgNeueDiskette = makeDialog(this, "DlgNeueDiskette", QStringLiteral("Diskettenwechsel!"), mtInformation,
        { QStringLiteral("Bitte legen Sie %sdie Diskette #%d"), QStringLiteral("in das Laufwerk %s ein!") },
        { mbOK, mbCancel });
    DlgAutoSave = makeDialog(this, "DlgAutoSave", QStringLiteral("Automatische Datensicherung"),
        mtConfirmation, { QStringLiteral("%s") });
    // The system button that makeDialog has set by default is taken away and two buttons with
    // their own captions are added. The changes are made between SetLoading(true) and
    // SetLoading(false), so keep them inside that pair.
    DlgAutoSave->SetLoading(true);
    DlgAutoSave->SetBtnSystem({});
    DlgAutoSave->AddButton(QStringLiteral("&Datensicherung"), false, -1, -1);
    DlgAutoSave->AddButton(QStringLiteral("&Verschieben"), false, -1, -1);
    DlgAutoSave->SetLoading(false);
    DlgAutoPath = makeDialog(this, "DlgAutoPath", QStringLiteral("Automatische Sicherung"), mtWarning,
        { QStringLiteral("Es muss noch ein Ziel-Verzeichnis angegeben werden!") });
    // Ours: a manifest whose values point elsewhere or do not fit.
    MsgManifestFehler
        = makeDialog(this, "MsgManifestFehler", QStringLiteral("Problem beim Wiederherstellen!"), mtError,
            { QStringLiteral("Die ausgewählte Sicherungs-Datei kann nicht verwendet werden:"),
                QStringLiteral("%s"), QString(),
                QStringLiteral("Bitte wählen Sie eine andere Sicherungs-Datei aus.") });
    // Ours: any failure of a restore, in German, with what became of the data.
    MsgRestoreFehler
        = makeDialog(this, "MsgRestoreFehler", QStringLiteral("Problem beim Wiederherstellen!"), mtError,
            { QStringLiteral("Die Wiederherstellung ist fehlgeschlagen:"), QStringLiteral("%s"), QString(),
                QStringLiteral("%s") });
    // Ours: a restore stopped by the user ("Abbrechen", Escape, the
    // progress window's close, a disk request cancelled) changed nothing.
    MsgRestoreAbbruch = makeDialog(this, "MsgRestoreAbbruch", QStringLiteral("Information"), mtInformation,
        { QStringLiteral("Die Wiederherstellung wurde abgebrochen."), QString(),
            QStringLiteral("Die vorhandenen Daten wurden nicht verändert.") });
    // Ours: the archive is written beside its target, so the target's
    // folder must take it.
    MsgZielGeschuetzt
        = makeDialog(this, "MsgZielGeschuetzt", QStringLiteral("Problem beim Sichern!"), mtError,
            { QStringLiteral("In das Verzeichnis"), QStringLiteral("\"%s\""),
                QStringLiteral("kann nicht geschrieben werden: %s."), QString(),
                QStringLiteral(
                    "Die Sicherung wurde nicht angelegt. Bitte wählen Sie ein anderes Verzeichnis aus.") });
    // Ours: a folder "Neues Verzeichnis anlegen ..." could not make.
    MsgNewDirFailed = makeDialog(this, "MsgNewDirFailed", QStringLiteral("Fehler!"), mtError,
        { QStringLiteral("Das Verzeichnis"), QStringLiteral("\"%s\""),
            QStringLiteral("kann nicht angelegt werden: %s.") });
    // Ours: a backup stopped by the user, and what it left.
    MsgSicherungAbbruch
        = makeDialog(this, "MsgSicherungAbbruch", QStringLiteral("Information"), mtInformation,
            { QStringLiteral("Die Datensicherung wurde abgebrochen."), QString(), QStringLiteral("%s") });
    // Ours: a backup that the disk or the file system could not take.
    MsgSicherungFehler = makeDialog(this, "MsgSicherungFehler", QStringLiteral("Problem beim Sichern!"),
        mtError,
        { QStringLiteral("Die Sicherung \"%s\" konnte nicht angelegt werden:"), QStringLiteral("%s"),
            QString(),
            QStringLiteral("Es wurde keine Sicherungs-Datei angelegt; eine vorhandene blieb unverändert.") });
}

// Runs one dialog from start to finish and returns true only when it was accepted; every other way
// out gives false. The dialog lives on the stack, so nothing of it outlasts the call. Flag and
// page are set before the observer sees it.
bool TDlgBackup::Execute(int mode, int flag)
{
    TDlgBackup dialog(QApplication::activeWindow());
    dialog.FFlag = flag;
    dialog.Prepare(mode);
    // Opens the file dialog by itself when a backup is to be written. The timer fires only once
    // the event loop of exec runs, so the window is already there as the parent. With the dialog
    // as its context, the call is dropped if the dialog is gone before.
    if (mode == 1)
        QTimer::singleShot(0, &dialog, Guarded([&dialog] { dialog.ChooseTarget(); }));
    if (dialogObserver)
        dialogObserver(dialog);
    return dialog.exec() == QDialog::Accepted;
}

// Turns the general dialog into the window for one task: 0 is the automatic backup's settings, 1
// writing a backup, and any other value the restore. It loads what the page shows, then fits the
// window to that page.
void TDlgBackup::Prepare(int mode)
{
    FPage = mode;
    QWidget *page = nullptr;
    QGroupBox *group = nullptr;
    switch (mode) {
    case 0:
        setWindowTitle(QStringLiteral("Einstellungen für die automatiche Datensicherung:"));
        LoadAutoBackupControls();
        page = TSAutoBackup;
        group = GBAutoBackup;
        break;
    case 1:
        setWindowTitle(QStringLiteral("Daten sichern ..."));
        TxtZiel->setText(QStringLiteral("???"));
        BtnBackupStart->setEnabled(false);
        page = TSBackup;
        group = GBBackup;
        break;
    default:
        setWindowTitle(QStringLiteral("Daten wiederherstellen ..."));
        page = TSRestore;
        group = GBRestore;
        LoadBackupList();
        break;
    }
    PageControl->setCurrentWidget(page);
    // A stacked widget is normally as large as its largest page. With an ignored policy a page
    // adds nothing to the size hint, so only the shown page counts for the width. No page counts
    // for the height, which resize sets below.
    for (QWidget *p : { TSBackup, TSRestore, TSAutoBackup })
        p->setSizePolicy(p == page ? QSizePolicy::Preferred : QSizePolicy::Ignored, QSizePolicy::Ignored);
    setProperty("HelpContext", page->property("HelpContext"));
    adjustSize();
    // The height comes from the page's group box, plus 16 pixels and the dialog's own margins. A
    // hint of 300 with margins of 9 above and below gives 334. The width is the one adjustSize has
    // just found.
    resize(width(),
        group->sizeHint().height() + 16 + layout()->contentsMargins().top()
            + layout()->contentsMargins().bottom());
}

// Called by the archive while it works. It first passes on a wish to stop, then shows the entry's
// name, in the target label for a restore and in the source label for a backup.
void TDlgBackup::showArchiveProgress(TYsflCompress &archive, const TlzhFileStats &stats)
{
    if (FrmDBKopieren->StopWanted())
        archive.Abort = true;
    (FrmDBKopieren->Restore ? FrmDBKopieren->LbZiel : FrmDBKopieren->LbQuelle)->setText(stats.FileName);
    FrmDBKopieren->ProgressBar1->setValue(stats.TotalPercent);
    // Lets the window repaint and take clicks while the work goes on. A click on "Abbrechen"
    // handled here is seen through StopWanted at the next call. It also means that other events of
    // this dialog can arrive in the middle of a backup, which is why CloseRequested checks for
    // running work.
    ProcessPendingMessages();
}

// Asks for the next volume and leaves the folder as it is; it is only shown in the text. Cancel
// sets Abort, and the archive ends as it does after a stop in the progress window. The animation
// rests while the question is open.
void TDlgBackup::askForDisk(TYsflCompress &archive, int disk, QString &folder, bool again)
{
    FrmDBKopieren->StopAnimation();
    if (DlgNeueDiskette->ExecuteFmt({ again ? QStringLiteral("NOCH EINMAL ") : QString(), disk, folder })
        == mrCancel)
        archive.Abort = true;
    FrmDBKopieren->StartAnimation();
}

// Writes one backup and tells the user about a failure it can name. Progress mode 0 shows the
// progress window and hides it at the end, 1 works without it, and other values show it and leave
// hiding it to the caller. Wherever the result is false, a message has been shown and Refused is
// true. Other failures leave as exceptions.
bool TDlgBackup::WriteBackup(const QString &target, const QString &displayName, TCompressionLevel level,
    int progressMode, bool automatic)
{
    FrmDBKopieren->Restore = false;
    Refused = false;
    const QFileInfo targetFolder(QFileInfo(target).absolutePath());
    // The folder is checked before the progress window appears and before the archive is begun, so
    // a missing or write-protected target costs no work. An absolute path is used, because a bare
    // file name would have no folder to check or to show.
    if (const QString problem = BackupTargetProblem(targetFolder.absoluteFilePath()); !problem.isEmpty()) {
        Refused = true;
        MsgZielGeschuetzt->ExecuteFmt({ QDir::toNativeSeparators(targetFolder.absoluteFilePath()), problem });
        return false;
    }
    if (progressMode != 1) {
        FrmDBKopieren->ShowBackup(displayName);
        FrmDBKopieren->StartAnimation();
    }
    // Stays empty in mode 1, which means that no progress is reported. The progress window is then
    // not asked for a stop either.
    TBackupProgress progress;
    if (progressMode != 1)
        progress = [this](TYsflCompress &a, const TlzhFileStats &stats) { showArchiveProgress(a, stats); };
    bool ok = false;
    try {
        ok = WriteBackupArchive(
            target, level, progress,
            [this](TYsflCompress &a, int disk, QString &folder, bool again) {
                askForDisk(a, disk, folder, again);
            },
            VolumeSize);
    } catch (...) {
        // The window goes before a message appears or the exception travels on, so that it does
        // not remain standing over a job that has ended.
        if (progressMode == 0)
            FrmDBKopieren->HideWindow();
        // A full disk or a file that cannot be made is said as such; the
        // archive was written beside the target and is gone.
        const QString cause = BackupWriteFailureText(std::current_exception());
        // An empty cause means that the failure has nothing to do with the disk. The bare throw
        // passes on the original exception unchanged, and Refused is still false then.
        if (cause.isEmpty())
            throw;
        Refused = true;
        MsgSicherungFehler->ExecuteFmt({ QDir::toNativeSeparators(target), cause });
        return false;
    }
    if (progressMode == 0)
        FrmDBKopieren->HideWindow();
    // Reached without an exception, where false can only mean that the archive was aborted. A
    // successful run clears the flag.
    Refused = !ok;
    // A stop by the user ("Abbrechen", Escape or the close button of the
    // progress window, a disk request cancelled) is said, with what it left.
    if (!ok)
        MsgSicherungAbbruch->ExecuteFmt({ IsRemovableDrive(target)
                ? QStringLiteral("Auf den bereits beschriebenen Datenträgern steht keine vollständige "
                                 "Sicherung.")
                : QStringLiteral("Es wurde keine Sicherungs-Datei angelegt; eine vorhandene Datei "
                                 "dieses Namens blieb unverändert.") });
    // Records manual backups only, under the path as key and with kind 0; the records of automatic
    // ones are written when their generations are rotated. LoadBackupList reads this section for
    // the restore page. UpdateFile writes the record out at once, and without ProgramIni the
    // backup still counts as done.
    if (ok && !automatic && ProgramIni) {
        ProgramIni->WriteString(KnownBackupsSection(CurrentDBName), target, KnownBackupValue(0, BackupNow()));
        ProgramIni->UpdateFile();
    }
    return ok;
}

// Takes a target and makes it ready to start, but writes nothing yet. Cancelling leaves an earlier
// choice and its pending state as they were.
void TDlgBackup::ChooseTarget()
{
    TBackupFileQuestion q;
    q.name = QStringLiteral("DlgZieldatei");
    q.title = QStringLiteral("Datei für die Datensicherung angeben ...");
    q.filter = QStringLiteral("Tramvex 2 Sicherungs-Datei (*.tx2bk)");
    q.defaultSuffix = BackupExtension;
    q.acceptCaption = QStringLiteral("&Festlegen");
    // The first choice starts in the database folder, a later one at the file chosen before.
    q.start = TxtZiel->text() == QLatin1String("???") ? CurrentDBFolder : TxtZiel->text();
    QString file = AskBackupFile(this, q);
    if (file.isEmpty())
        return;
    // Adds the extension only to a name that has none: "stand" becomes "stand.tx2bk", while
    // "stand.alt" is kept as typed.
    if (QFileInfo(file).suffix().isEmpty())
        file += QLatin1Char('.') + BackupExtension;
    // From here on closing the window asks whether the backup is to be made. StartBackup clears
    // the flag after success.
    BackupPending = true;
    TxtZiel->setText(file);
    BtnBackupStart->setEnabled(true);
    BtnBackupStart->setFocus();
}

void TDlgBackup::StartBackup()
{
    const QString target = TxtZiel->text();
    // Asked only for a file that exists. An answer other than Yes, closing the question included,
    // ends the start and leaves the window open for another choice.
    if (QFile::exists(target) && DlgErsetzen->ExecuteFmt({ target }) != mrYes)
        return;
    // WriteBackup has already said why it failed. The dialog stays open and BackupPending stays
    // set, so the user can try again or pick another target.
    if (!WriteBackup(target, target, colDefault, 0, false))
        return;
    BackupPending = false;
    MsgErfolg->ExecuteFmt({ QStringLiteral("Sicherung") });
    accept();
}

// Adds the row at the end of the list. StartRestore finds the entry by its row number, so callers
// must add rows in the order of FBackups and must not sort the widget.
void TDlgBackup::addBackupRow(const TBackupEntry &entry, bool showKind)
{
    auto *item = new QTreeWidgetItem(LVDateien);
    item->setText(0,
        QLocale(QLocale::German, QLocale::Germany)
            .toString(ArchiveDateToDateTime(entry.When).date(), QStringLiteral("dd.MM.yyyy")));
    item->setText(
        1, showKind ? (entry.Automatic ? QStringLiteral("autom.") : QStringLiteral("manuell")) : QString());
    item->setText(2, entry.BaseName);
    item->setText(3, entry.Folder);
}

// Rebuilds the list of known backups of the current database. FBackups and the rows are cleared
// together, before the check for ProgramIni, so that they match in the empty case too.
void TDlgBackup::LoadBackupList()
{
    FBackups.clear();
    LVDateien->clear();
    if (!ProgramIni)
        return;
    const QString section = KnownBackupsSection(CurrentDBName);
    for (const QString &key : ProgramIni->ReadSection(section)) {
        // The key is the path of the backup file. One that is gone, or lies on a drive not mounted
        // now, is left out of the list, but its record stays and shows up again once the file can
        // be reached.
        if (!QFile::exists(key))
            continue;
        TBackupEntry entry;
        const QFileInfo info(key);
        entry.Folder = FolderWithSlash(info.absolutePath());
        // Drops only the last extension, so "tramvex_1.alt.tx2bk" gives "tramvex_1.alt", and
        // StartRestore gets the full name back by adding the extension.
        entry.BaseName = info.completeBaseName();
        // A value that cannot be parsed raises and ends the loading here, before a row has been
        // added. The message quotes the stored text.
        if (!ParseKnownBackupValue(
                ProgramIni->ReadString(section, key, QString()), entry.Automatic, entry.When))
            throw EConvertError(QStringLiteral("\"%1\" ist kein gültiger Wert.")
                                    .arg(ProgramIni->ReadString(section, key, QString())));
        // Newest first; less than half a day apart counts as equal, and of
        // equal ones the later added stands first.
        qsizetype at = 0;
        // The difference in days is rounded to a whole number. An entry 0.4 days older than the
        // first gives -0.4, rounded to 0, and goes in front of it; one 0.6 days older gives -1 and
        // moves on behind it.
        while (at < FBackups.size() && std::nearbyint(entry.When - FBackups[at].When) < 0)
            ++at;
        FBackups.insert(at, entry);
    }
    // The rows are made only after the sorting is complete, which gives row n the entry
    // FBackups[n].
    for (const TBackupEntry &entry : FBackups)
        addBackupRow(entry, true);
}

// Adds a file picked by hand to the list and selects it. The restore itself still waits for the
// start button.
void TDlgBackup::ChooseSource()
{
    TBackupFileQuestion q;
    q.name = QStringLiteral("DlgQuelldatei");
    q.title = QStringLiteral("Andere Sicherungsdatei auswählen...");
    q.filter = QStringLiteral("Tramvex 2 Sicherungs-Datei (*.tx2bk)");
    q.defaultSuffix = BackupExtension;
    q.acceptCaption = QStringLiteral("A&uswählen");
    q.start = CurrentDBFolder;
    const QString file = AskBackupFile(this, q);
    if (file.isEmpty())
        return;
    // A name typed into the file dialog may name nothing, or a folder: the
    // user reads why, and no restore of it is pending.
    if (const QString problem = ArchiveFileProblem(file); !problem.isEmpty()) {
        MsgRestoreFehler->ExecuteFmt(
            { problem, QStringLiteral("Die vorhandenen Daten wurden nicht verändert.") });
        return;
    }
    // Set only after the file has proved readable, so that closing the window does not ask about a
    // file that was refused.
    RestorePending = true;
    TBackupEntry entry;
    const QFileInfo info(file);
    entry.Folder = FolderWithSlash(info.absolutePath());
    entry.BaseName = info.completeBaseName();
    // The time of the file's last change stands in for the time of the backup, since the archive
    // is not opened here.
    entry.When = DateTimeToArchiveDate(info.lastModified());
    // A file chosen by hand is a manual backup, unless the list of known
    // backups says otherwise.
    if (ProgramIni) {
        TDateTime when = 0;
        bool automatic = false;
        // Looks the file up by its absolute path. A file not on record gives an empty text, which
        // is not expected to parse, and the entry keeps its default kind. The time read along with
        // it is not used.
        if (ParseKnownBackupValue(ProgramIni->ReadString(
                                      KnownBackupsSection(CurrentDBName), info.absoluteFilePath(), QString()),
                automatic, when))
            entry.Automatic = automatic;
    }
    // Entry and row both go to the end, without regard to the date, so that row numbers and
    // FBackups still agree.
    FBackups.append(entry);
    addBackupRow(entry, true);
    // Selecting the new last row also triggers itemSelectionChanged, and through it
    // UpdateRestoreButton, so the start button becomes available without another click.
    LVDateien->setCurrentItem(LVDateien->topLevelItem(LVDateien->topLevelItemCount() - 1));
}

// Allows the start when a row is selected and there is something to restore. The complete restore
// is enough by itself; for the partial one at least one box must be ticked.
void TDlgBackup::UpdateRestoreButton()
{
    // The current item can exist without being selected, for instance after a click that takes the
    // selection away, so both are checked.
    const bool selected = LVDateien->currentItem() && LVDateien->currentItem()->isSelected();
    const bool some = RB_Komplett->isChecked() || CBDatenbank->isChecked() || CBBilder->isChecked()
        || CBOptsGlobal->isChecked() || CBOptsDatabase->isChecked();
    BtnRestoreStart->setEnabled(selected && some);
}

// The common way out for the close buttons of the backup and restore pages and for reject. It
// first refuses while work is running, then asks about a pending backup or else a pending restore,
// and closes only after that.
void TDlgBackup::CloseRequested()
{
    // A backup or restore that lets messages run goes on when they are
    // done: the dialog stays with it (the pending question would start a
    // second one), and the progress window's "Abbrechen" stops it.
    if (LongWorkRunning()) {
        RefuseEndDuringLongWork();
        return;
    }
    if (BackupPending) {
        // With Yes the backup starts and closes the dialog itself when it succeeds; if it fails or
        // is declined, the window stays. With another answer the choice is dropped and the window
        // closes.
        if (DlgNoBackup->Execute() == mrYes) {
            StartBackup();
            return;
        }
    } else if (RestorePending) {
        if (DlgNoRestore->Execute() == mrYes) {
            StartRestore();
            return;
        }
    }
    // Names the base class on purpose: the dialog's own reject calls this method, so a plain
    // reject() would recurse without end.
    QDialog::reject();
}

// Qt calls this for Escape and for the window's close button. Sending both through CloseRequested
// gives them the same checks and questions as the "Abbruch" button.
void TDlgBackup::reject()
{
    RunGuarded([&] { CloseRequested(); });
}

void TDlgBackup::StartRestore()
{
    QTreeWidgetItem *item = LVDateien->currentItem();
    if (!item)
        return;
    // The row number is the index into FBackups. The check of its range below keeps a row without
    // an entry from reading past the end of the list.
    const int row = LVDateien->indexOfTopLevelItem(item);
    if (row < 0 || row >= FBackups.size())
        return;
    // A copy and not a reference, so it stays valid even if the list is refilled while the restore
    // runs.
    const TBackupEntry entry = FBackups[row];
    // Puts the path together from its parts: the folder already ends in a slash, and the base name
    // has no extension. "/daten/" and "stand" give "/daten/stand.tx2bk".
    restoreArchive(entry.Folder + entry.BaseName + QLatin1Char('.') + BackupExtension);
}
