/*
 * Runs the dialog that creates or changes a medium. MediumAendern loads the defaults, fills the
 * controls and runs the dialog modally; the handlers keep dependent controls in step meanwhile. On
 * acceptance BtnOKClick checks the number, storeMedium inserts a new record or changes the
 * existing one, and storeFields copies the controls into it. EditedMedium is null for a new
 * medium, and StoredMedium carries the result from the click back to MediumAendern. One dialog
 * instance is reused for successive runs, so each run has to reset what the last one left.
 */
#include "TDlgMedien.h"

#include "CassetteOccupancy.h"
#include "ComboObjectStrings.h"
#include "DatabaseSettings.h"
#include "DisplayTexts.h"
#include "EventGuard.h"
#include "ExtInputQuery.h"
#include "FormHelpers.h"
#include "HtmlHelp.h"
#include "ItemStrings.h"
#include "LayoutTabOrder.h"
#include "LookupCaches.h"
#include "MediaModel.h"
#include "MediumDefaults.h"
#include "MediumDrives.h"
#include "MediumNumbers.h"
#include "MessageParts.h"
#include "NumEdit.h"
#include "ScreenFit.h"
#include "TAufnInfo.h"
#include "TDMPiktogramme.h"
#include "TDataComboBox.h"
#include "TExtComboBox.h"
#include "TExtDialog.h"
#include "TImgButton.h"
#include "TImgSpeedBtn.h"
#include "TLayoutInfo.h"
#include "TLookupClass.h"
#include "TPicChoiseBox.h"
#include "TProjektInfo.h"
#include "TSortList.h"
#include "TStandortInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <climits>
#include <cmath>

namespace {

// A QPointer, because the dialog has the main form as its parent and may be destroyed along with
// it. The pointer then turns null instead of dangling, and the next call builds a new dialog.
QPointer<TDlgMedien> &globalDialog()
{
    static QPointer<TDlgMedien> dialog;
    return dialog;
}

// The dialog's help is the page on media, which tells how a medium is
// entered.
constexpr int MediumDialogHelpContext = 1130;

// The record keeps sizes as 32-bit kilobytes, while drives report more: 3,000,000,000,000 bytes
// are 2,929,687,500 KB and are stored as 2,147,483,647. Negative sizes become 0.
qint32 clampKB(qint64 kb)
{
    return kb > INT_MAX ? INT_MAX : qint32(kb < 0 ? 0 : kb);
}

} // namespace

TDlgMedien *DlgMedien()
{
    return globalDialog().data();
}

bool MediumAendern(TMediumInfo *&medium, const QString &prefix, int number, quint8 kind)
{
    if (!globalDialog())
        globalDialog() = new TDlgMedien(ApplicationMainForm());
    return globalDialog()->MediumAendern(medium, prefix, number, kind);
}

// Safe to call when no dialog exists, since deleting a null pointer does nothing; a later
// MediumAendern creates the dialog again.
void FreeDlgMedien()
{
    delete globalDialog().data();
    globalDialog() = nullptr;
}

TDlgMedien::TDlgMedien(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgMedien"));
    setWindowTitle(QStringLiteral("Informationen zum Medium:"));
    SetHelpContext(this, MediumDialogHelpContext);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *layout = new QVBoxLayout(this);
    // The layout takes PnNummer from its member, so buildTop has to run first; the same holds for
    // buildKindPages and PCArtInfos.
    buildTop();
    layout->addWidget(PnNummer);

    PCMedienInfos = new QTabWidget(this);
    PCMedienInfos->setObjectName(QStringLiteral("PCMedienInfos"));
    PCMedienInfos->addTab(buildGeneralPage(), QStringLiteral("Allgemeine Informationen"));
    PCMedienInfos->addTab(buildInfosPage(), QStringLiteral("Weitere Infos zum Medium"));
    PCMedienInfos->addTab(buildExtraPage(), QStringLiteral("Zusätzliche Informationen"));
    layout->addWidget(PCMedienInfos);

    buildKindPages();
    layout->addWidget(PCArtInfos);

    BtnOK = new TImgButton(bkOK, this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->SetCaption(QStringLiteral("&Übernehmen"));
    BtnOK->SetDefault(true);
    // The number is checked before the dialog closes.
    BtnOK->SetModalResult(0);
    Connect(BtnOK, &QPushButton::clicked, this, &TDlgMedien::BtnOKClick);
    BtnCancel = new TImgButton(bkCancel, this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->SetCaption(QStringLiteral("&Verwerfen"));
    BtnHilfe = new TImgButton(bkHelp, this);
    BtnHilfe->setObjectName(QStringLiteral("BtnHilfe"));
    BtnHilfe->SetModalResult(0);
    Connect(BtnHilfe, &QPushButton::clicked, this, [this] { HelpSystem().HelpContext(HelpContextOf(this)); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    buttons->addWidget(BtnHilfe);
    layout->addLayout(buttons);

    makeDialogs();

    // FormCreate: the title label shares the place of the title edit.
    PCMedienInfos->setCurrentIndex(0);
}

TDlgMedien::~TDlgMedien()
{
    // Defaults still flagged when the dialog goes are written here, provided the database they
    // were read from is still open.
    SaveDefaults();
    if (globalDialog() == this)
        globalDialog() = nullptr;
}

bool TDlgMedien::event(QEvent *event)
{
    return RunGuarded(true, [&] {
        // The layout has set the grown size by the time the dialog sees the
        // request.
        const bool handled = QDialog::event(event);
        // Checked after the base class has handled the event, and only while visible, as a hidden
        // dialog has no place on the screen to correct.
        if (event->type() == QEvent::LayoutRequest && isVisible())
            FitOnScreen(this);
        return handled;
    });
}

void TDlgMedien::SaveDefaults()
{
    SaveMediumDefaults();
}

void TDlgMedien::makeDialogs()
{
    DlgDoppelteBezNeu
        = MakeMessage(this, "DlgDoppelteBezNeu", QStringLiteral("Doppelte Bezeichnung!"), mtConfirmation,
            { QStringLiteral("Bei %s gibt es die Bezeichnung"), QStringLiteral("\"%s\" bereits!"), QString(),
                QStringLiteral("Die Bezeichnungen müssen sich unterscheiden."), QString(),
                QStringLiteral("Wollen Sie eine andere (neue) Bezeichnung"),
                QStringLiteral("eingeben oder wollen Sie die vorhandenen"),
                QStringLiteral("Bezeichnung verwenden?") },
            TBtnSystemSet());
    for (const QString &caption :
        { QStringLiteral("&Neu"), QStringLiteral("&Vorhanden"), QStringLiteral("&Abbruch") })
        DlgDoppelteBezNeu->AddButton(caption, true, -1, -1);
    DlgDoppelteBezNeu->SetBtnSystem({});
    DlgMedienArt = MakeMessage(this, "DlgMedienArt", QStringLiteral("Hinweis!"), mtConfirmation,
        { QStringLiteral("Das nachträgliche Ändern der Medien-Art ist nicht zu empfehlen,"),
            QStringLiteral("da bei \"Übernehmen\" die ursprünglichen, artspezifischen"),
            QStringLiteral("Informationen verloren gehen."), QString(),
            QStringLiteral("Soll die Medien-Art dennoch geändert werden?") },
        { mbYes, mbNo });
    DlgMedienArt->SetBtnDefault(2);
    // The "%s" takes the whole text from TakenMediumNumberText, which can itself run over several
    // lines.
    MsgDoppelteNummer
        = MakeMessage(this, "MsgDoppelteNummer", QStringLiteral("Doppelte Kassetten-Nummer!"), mtWarning,
            { QStringLiteral("%s"), QString(), QStringLiteral("Bitte geben Sie eine andere Nummer an.") });
    MsgFalscheEingabe
        = MakeMessage(this, "MsgFalscheEingabe", QStringLiteral("Falsche Eingabe!"), mtInformation,
            { QStringLiteral("Bei der Eingabe ist folgender Fehler aufgetreten:"), QStringLiteral("%s") });
    MsgNichtNull = MakeMessage(this, "MsgNichtNull", QStringLiteral("Falsche Kassetten-Nummer!"),
        mtInformation, { QStringLiteral("Die Medien-Nummer darf nicht \"0\" sein!") });
}

// ---- handlers ------------------------------------------------------------

int TDlgMedien::ChosenKind() const
{
    if (RBKassette->isChecked())
        return MediumKindCassette;
    if (RBDVD->isChecked())
        return MediumKindDvd;
    if (RBExtern->isChecked())
        return MediumKindExternal;
    return MediumKindInternal;
}

void TDlgMedien::RGBArtClick()
{
    // Loading the fields may switch the radio buttons too; that must neither ask the user nor
    // change CurrentKind.
    if (FLoading)
        return;
    const int chosen = ChosenKind();
    // The question comes only when an existing medium moves to a kind that is neither its original
    // nor the current one. The order matters: Execute is reached only if all the cheaper tests
    // fail, so going back to the original kind never asks.
    const bool accepted
        = IsNewMedium || chosen == InitialKind || chosen == CurrentKind || DlgMedienArt->Execute() == mrYes;
    if (!accepted) {
        QRadioButton *const radios[] = { RBIntern, RBKassette, RBDVD, RBExtern };
        // The radios are listed in kind order starting at 1, so CurrentKind 3 selects RBDVD.
        // CurrentKind still holds the last accepted kind, which makes it the one to return to.
        radios[CurrentKind - 1]->setChecked(true);
        EnterGroupsAtChecked(PnNummer);
        return;
    }
    CurrentKind = chosen;
    CBMedienArtVorgabe->setChecked(CurrentKind == MediumDialogDefaults().Kind);
    // An internal medium has a fixed location, which storeFields assigns without reading this
    // panel.
    PnStandort->setVisible(CurrentKind != MediumKindInternal);
    PCArtInfos->setCurrentIndex(CurrentKind - 1);
}

void TDlgMedien::CBMedienArtVorgabeClick()
{
    // Only ticking sets a default. Unticking leaves the old one in place, as there is no other
    // kind to put there.
    if (CBMedienArtVorgabe->isChecked())
        SetMediumDefaultKind(ChosenKind());
}

void TDlgMedien::updateFreeButton()
{
    // The button is of use only while the typed number is taken; the lookup gives the medium
    // holding it, or null, which disables the button.
    BtnFreieMedNummer->setEnabled(
        MediumByNumber(NormalizeMediumPrefix(CBPraefix->currentText()), NENummer->Value()));
}

void TDlgMedien::NENummerExit()
{
    // Leaving the field for "Verwerfen", or the dialog going, discards what
    // it holds: there is nothing to check then.
    if (QApplication::focusWidget() == BtnCancel || !isVisible())
        return;
    if (NENummer->Value() > 0) {
        // A taken number is not refused on leaving the field, only offered a replacement; the
        // refusal comes in BtnOKClick. Zero or less is reported at once and the focus goes back.
        updateFreeButton();
        return;
    }
    MsgNichtNull->Execute();
    NENummer->setFocus();
}

void TDlgMedien::CBPraefixExit()
{
    const QString normalized = NormalizeMediumPrefix(CBPraefix->currentText());
    // Written back only if it differs, so that an already normalized prefix causes no needless
    // change of the box.
    if (normalized != CBPraefix->currentText())
        CBPraefix->setCurrentText(normalized);
    updateFreeButton();
}

void TDlgMedien::BtnFreieMedNummerClick()
{
    NENummer->SetValue(
        ProposeMediumNumber(NormalizeMediumPrefix(CBPraefix->currentText()), NENummer->Value()));
    // The proposed number is free, so there is nothing more to propose until the number or prefix
    // changes.
    BtnFreieMedNummer->setEnabled(false);
}

bool TDlgMedien::LengthValid() const
{
    bool ok = false;
    // The whole text must be an integer: "5" passes, while "4", "90 min" and an empty box do not.
    const int minutes = CBLaenge->currentText().trimmed().toInt(&ok);
    return ok && minutes > 4;
}

void TDlgMedien::CBLaengeChange()
{
    // A disabled "Übernehmen" says why, on itself and on the length.
    const bool valid = LengthValid();
    BtnOK->setEnabled(valid);
    const QString why
        = valid ? QString() : QStringLiteral("Die Länge (in Min.) muss eine ganze Zahl über 4 sein.");
    BtnOK->setToolTip(why);
    CBLaenge->setToolTip(why);
    bool ok = false;
    int minutes = CBLaenge->currentText().trimmed().toInt(&ok);
    // A failed conversion gives 0; -1 marks the text as unreadable, so it cannot match a default
    // length of 0.
    if (!ok)
        minutes = -1;
    CBLaengenVorgabe->setChecked(minutes == MediumDialogDefaults().Length);
}

void TDlgMedien::CBLaengenVorgabeClick()
{
    if (!CBLaengenVorgabe->isChecked())
        return;
    bool ok = false;
    const QString text = CBLaenge->currentText().trimmed();
    const int minutes = text.toInt(&ok);
    if (!ok) {
        // The conversion error as the application's handler shows it; it is
        // reported here, since an exception must not unwind through the
        // button's signal.
        CBLaengenVorgabe->setChecked(false);
        MsgFalscheEingabe->ExecuteFmt(
            { QStringLiteral("'%1' ist kein gültiger Integerwert").arg(CBLaenge->currentText()) });
        return;
    }
    SetMediumDefaultLength(minutes);
}

void TDlgMedien::CBLPFaktorVorgabeClick()
{
    // Takes the spin box's value at the moment of ticking; changing the factor afterwards does not
    // alter the default by itself.
    if (CBLPFaktorVorgabe->isChecked())
        SetMediumDefaultLPFactor(FILPFaktor->value());
}

void TDlgMedien::UpdateTitleDisplay()
{
    const bool derived = CBKlasse->isChecked() || CBAufnTitel->isChecked();
    EdtTitel->setVisible(!derived);
    TxtTitel->setVisible(derived);
    QString text;
    // A new medium has no recordings yet, so a derived title stays empty for it, as it does for an
    // existing medium with an empty list.
    if (derived && EditedMedium && EditedMedium->AufnListe.Count() > 0) {
        const auto *first = EditedMedium->AufnListe.Item<TAufnInfo>(0);
        // The class comes first. If it is missing or is the "none" entry, the recording's title is
        // used, but only when its own box is ticked as well; otherwise the label stays empty.
        if (CBKlasse->isChecked() && first->Klasse && KlassenLookup
            && first->Klasse != KlassenLookup->NoneEntry())
            text = first->Klasse->Name;
        else if (CBAufnTitel->isChecked())
            text = JoinTitle(first->Artikel, first->Titel, false);
    }
    TxtTitel->setText(text);
}

void TDlgMedien::BtnIntVerzeichnisClick()
{
    TFolderRequest request { QStringLiteral("Verzeichnis auswählen:"), EdtIntVerzeichnis->text(),
        TDriveType::dtFixed | TDriveType::dtNetwork, true };
    QString folder;
    // The chosen folder arrives in a separate variable, so cancelling leaves the edit as it was.
    if (ChooseMediumFolder(this, request, folder))
        EdtIntVerzeichnis->setText(folder);
}

void TDlgMedien::BtnDvdBezeichnungClick()
{
    TFolderRequest request { QStringLiteral("DVD bzw. CD auswählen:"), QString(), TDriveType::dtCDROM,
        false };
    QString folder;
    if (!ChooseMediumFolder(this, request, folder))
        return;
    const TMediumDrive drive = MediumDriveOf(folder);
    // The mount point is kept in a member and shown in a label; storeFields reads the member for
    // the drive but the label for the medium's name.
    DvdLastDrive = drive.root;
    TxtDvdBezeichnung->setText(drive.label);
    TxtDvdLastDrive->setText(DvdLastDrive);
}

void TDlgMedien::BtnExtBezeichnungClick()
{
    TFolderRequest request { QStringLiteral("Externes Medium auswählen:"), QString(),
        TDriveType::dtFloppy | TDriveType::dtCDROM, false };
    QString folder;
    if (!ChooseMediumFolder(this, request, folder))
        return;
    const TMediumDrive drive = MediumDriveOf(folder);
    ExtLastDrive = drive.root;
    // Whole kilobytes, rounded down: 1,474,560 bytes give 1440. The members stay 64 bits wide for
    // display, and clampKB narrows them only when the record is stored.
    ExtCapacityKB = drive.totalBytes / 1024;
    ExtFreeKB = drive.freeBytes / 1024;
    ExtSubDirPath = FolderBelowDrive(folder, drive.root);
    TxtExtBezeichnung->setText(drive.label);
    TxtExtSubDirPath->setText(ExtSubDirPath);
    TxtExtLastDrive->setText(ExtLastDrive);
    TxtExtKapazitaet->setText(FormatSizeKB(ExtCapacityKB));
    TxtExtVerfuegbar->setText(FormatSizeKB(ExtFreeKB));
}

void TDlgMedien::BtnOKClick()
{
    // Normalizes the prefix before it is checked and stored, since the button can be triggered
    // without the prefix box having run its exit handler. Without this, "ab" and "AB" could be
    // looked up as different prefixes.
    CBPraefixExit();
    if (NENummer->Value() <= 0) {
        MsgNichtNull->Execute();
        NENummer->setFocus();
        return;
    }
    const QString prefix = DatabaseSettings.Prefix ? CBPraefix->currentText() : QString();
    // For a new medium EditedMedium is null, so any holder of the number counts as a conflict.
    const QString taken = TakenMediumNumberText(prefix, NENummer->Value(), EditedMedium);
    if (!taken.isEmpty()) {
        MsgDoppelteNummer->ExecuteFmt({ taken });
        NENummer->setFocus();
        return;
    }
    // Stored before the dialog closes: a write the file refuses (a full
    // disk, a read-only catalogue) reaches the user with the dialog still
    // showing what was typed, to be accepted again once the cause is gone.
    storeMedium();
    done(mrOk);
}

// ---- the run -------------------------------------------------------------

bool TDlgMedien::storeFields(TMediumInfo *medium)
{
    const QString prefix = DatabaseSettings.Prefix ? CBPraefix->currentText() : QString();
    // Compared before the record is overwritten, because afterwards the old number and prefix are
    // gone. The result tells storeMedium whether the number order has to be rebuilt. A changed
    // prefix counts only when numbers may repeat across prefixes.
    bool sortKeyChanged = NENummer->Value() != medium->Nummer;
    if (!sortKeyChanged && !DatabaseSettings.NumbersUniqueOverPrefixes)
        sortKeyChanged = prefix != medium->Praefix;

    medium->MedienArt = quint8(CurrentKind);
    medium->Nummer = NENummer->Value();
    medium->Praefix = prefix;
    medium->Titel = EdtTitel->text();
    medium->KlassenTitel = CBKlasse->isChecked();
    medium->ErsterTitel = CBAufnTitel->isChecked();
    auto *project = static_cast<TProjektInfo *>(Field(mdProjekt)->box->SelectedData());
    if (!project)
        project = OhneProjekt();
    // The move has to precede the assignment: the test needs the old project, and once the field
    // is overwritten it would always find the two equal. A new medium has no earlier project to
    // move from.
    if (!IsNewMedium && project != medium->Projekt)
        MoveMediumToProjekt(medium, project);
    medium->Projekt = project;
    medium->Art = static_cast<TLookupInfo *>(Field(mdGenArt)->box->SelectedData());
    // Counts on mdAnwInfoA to mdAnwInfoF being consecutive, so that i = 2 reads the field of
    // mdAnwInfoC.
    for (int i = 0; i < 6; ++i)
        medium->AnwInfo(i) = static_cast<TLookupInfo *>(Field(mdAnwInfoA + i)->box->SelectedData());
    medium->Infos = MmInfos->toPlainText();
    medium->SymbolQu = RBPicKat->isChecked() ? 1 : 0;
    // A negative picture number, as when none is chosen, is stored as 0.
    medium->SymbolNr = qMax(0, CBKassPic->GetPicNr());
    medium->Geschuetzt = CBGeschuetzt->isChecked();

    // Internal media get the fixed location whatever the hidden box holds. Other kinds take the
    // chosen one, or the "no assignment" entry if nothing is selected, so the box's null does not
    // reach the record.
    TStandortInfo *location = StandortInternesMedium();
    if (CurrentKind != MediumKindInternal) {
        location = static_cast<TStandortInfo *>(Field(mdStandort)->box->SelectedData());
        if (!location)
            location = StandortKeineZuordnung();
    }
    if (!IsNewMedium && location != medium->Standort)
        MoveMediumToStandort(medium, location);
    medium->Standort = location;

    auto lookup = [this](int which) { return static_cast<TLookupInfo *>(Field(which)->box->SelectedData()); };
    // The accessors tell which kind-specific part the record has, so only that part is written.
    // DVDs and external media share ExtMed, hence the extra test of CurrentKind there.
    if (TIntMedInfo *i = medium->IntMed()) {
        i->Verzeichnis = EdtIntVerzeichnis->text();
    } else if (TKassettenInfo *k = medium->Kassette()) {
        bool ok = false;
        const int minutes = CBLaenge->currentText().trimmed().toInt(&ok);
        // Entered in minutes but stored in seconds: 240 becomes 14400. Text that is no integer
        // gives 0.
        k->Laenge = ok ? minutes * 60 : 0;
        k->LPFaktor = float(FILPFaktor->value());
        k->Videonorm = lookup(mdVideonorm);
        k->System = lookup(mdKassSystem);
        k->Hersteller = lookup(mdKassHerst);
        k->Typ = lookup(mdKassTyp);
        k->TonSpur1 = lookup(mdTonSpur1);
        k->TonSpur2 = lookup(mdTonSpur2);
        k->TonSpur3 = lookup(mdTonSpur3);
        k->TonSpur4 = lookup(mdTonSpur4);
        k->EtikettNr = static_cast<TLayoutInfo *>(CBEtiketten->GetSelectedData())->LfdNr;
        k->EinlegerNr = static_cast<TLayoutInfo *>(CBEinleger->GetSelectedData())->LfdNr;
    } else if (TExtMedInfo *e = medium->ExtMed()) {
        // A DVD writes neither folder nor sizes, since its page collects only the label and the
        // drive.
        if (CurrentKind == MediumKindDvd) {
            e->Bezeichnung = TxtDvdBezeichnung->text();
            e->LastDrive = DvdLastDrive;
            e->System = lookup(mdDvdSystem);
            e->Hersteller = lookup(mdDvdHerst);
            e->Typ = lookup(mdDvdTyp);
        } else {
            e->Bezeichnung = TxtExtBezeichnung->text();
            e->SubDirPath = ExtSubDirPath;
            e->LastDrive = ExtLastDrive;
            e->Kapazitaet = clampKB(ExtCapacityKB);
            e->Verfuegbar = clampKB(ExtFreeKB);
            e->System = lookup(mdExtSystem);
            e->Hersteller = lookup(mdExtHerst);
            e->Typ = lookup(mdExtTyp);
        }
    }
    // Computed only: the views hear of the medium once it is stored.
    ComputeCassetteOccupancy(medium);

    bool sortFlagsChanged = false;
    // These flags belong to the database settings rather than the medium, and they are taken over
    // only on acceptance because storeFields runs only then. They are saved once after the loop,
    // and only if one of them changed.
    for (const TLookupField &field : FFields) {
        bool &flag = DatabaseSettings.SortByName[std::size_t(field.sortFlag)];
        if (flag != field.az->isChecked()) {
            flag = field.az->isChecked();
            sortFlagsChanged = true;
        }
    }
    if (sortFlagsChanged)
        SaveLookupSortFlags();
    return sortKeyChanged;
}

void TDlgMedien::storeMedium()
{
    // Null means a new medium. Its record belongs to this function until InsertMedium succeeds; if
    // that throws, the record is freed and the exception passed on, with EditedMedium still null,
    // so another attempt starts from a fresh record.
    if (!EditedMedium) {
        TMediumInfo *target = NewMediumInfo(CurrentKind);
        storeFields(target);
        try {
            InsertMedium(target);
        } catch (...) {
            FreeMediumInfo(target);
            throw;
        }
        StoredMedium = target;
    } else {
        bool sortKeyChanged = false;
        // storeFields runs inside ChangeMedium, so its result comes out through the captured
        // variable. Resorting waits until ChangeMedium has returned and is skipped when neither
        // number nor relevant prefix changed.
        ChangeMedium(
            EditedMedium, CurrentKind, [&](TMediumInfo *medium) { sortKeyChanged = storeFields(medium); });
        if (sortKeyChanged)
            MediaInNumberOrder().Resort();
        StoredMedium = EditedMedium;
    }
    // The media window's prefix box and the import dialogs offer the known
    // prefixes: a prefix first given here joins them at once.
    AddMediumPrefix(StoredMedium->Praefix);
}

bool TDlgMedien::MediumAendern(TMediumInfo *&medium, const QString &prefix, int number, quint8 kind)
{
    // The defaults always come from the open database, and each run writes
    // its changed defaults back into that database's settings before it
    // returns: nothing of one database reaches another.
    SaveMediumDefaults();
    // Comes after the save because loading resets the values and their changed flags. Flags left
    // from a different database's file are not written by the save, and end here.
    LoadMediumDefaults();
    struct SaveAtEnd
    {
        // Runs on both returns and when an exception passes through, so defaults ticked in the
        // dialog are kept even if the medium itself is discarded.
        ~SaveAtEnd() { SaveMediumDefaults(); }
    } saveAtEnd;
    PCMedienInfos->setCurrentIndex(0);
    fillLists();
    // Taken from the caller before the dialog runs; the handlers and storeMedium use it to tell a
    // change from a new entry.
    EditedMedium = medium;
    loadFields(medium, prefix, number, kind);
    // Shift+Tab from "Vorgabe" enters the kinds at the medium's own, from
    // where the arrows choose another.
    EnterGroupsAtChecked(PnNummer);
    CenterOnMainForm(this);
    // Cleared so that a record from an earlier run cannot pass for this one's result. BtnOKClick
    // sets it through storeMedium before closing the dialog.
    StoredMedium = nullptr;
    const int result = exec();
    // The caller's pointer is left untouched unless a medium was really stored; for a new medium
    // it then receives the inserted record.
    if (result != mrOk || !StoredMedium) {
        EditedMedium = nullptr;
        return false;
    }
    medium = StoredMedium;
    StoredMedium = nullptr;
    // The record may be freed by others later: the dialog keeps no hold on it.
    EditedMedium = nullptr;
    return true;
}
