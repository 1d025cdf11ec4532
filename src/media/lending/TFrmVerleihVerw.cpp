/*
 * Runs the lending administration window: a borrower card on one side, a list of lent or returned
 * media with the details of one lending on the other. FillList filters the stored lendings by tab
 * and borrower into the list, and a selected row goes through rowSelected to ShowBorrower and
 * ShowLending. ShownBorrower, ShownLending and ChosenMedium are the shared state; a null
 * ShownBorrower or ShownLending during an edit means a new record. setEditMode locks the list and
 * the choices while fields are edited, and the accept handlers store a copy of the values before
 * the list is refilled.
 */
#include "TFrmVerleihVerw.h"

#include "DatabaseSettings.h"
#include "EventGuard.h"
#include "FormHelpers.h"
#include "LendingData.h"
#include "LendingSupport.h"
#include "MediaModel.h"
#include "MessageParts.h"
#include "OwnerForm.h"
#include "StringHelpers.h"
#include "TAufnInfo.h"
#include "TDataComboBox.h"
#include "TDateEdit.h"
#include "TExtDialog.h"
#include "TFrmMenue.h"
#include "TImgButton.h"
#include "TMediumInfo.h"
#include "TSLVHeader.h"
#include "TSortList.h"
#include "TSortListView.h"

#include "Collation.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// The pointer lives inside the function, so it is built on first use, and as a QPointer it turns
// null by itself when the window is destroyed.
QPointer<TFrmVerleihVerw> &globalWindow()
{
    static QPointer<TFrmVerleihVerw> window;
    return window;
}

// A value that LendingDate turns into an invalid date gives an empty cell instead of some
// formatted date.
QString dateText(double days)
{
    const QDate date = LendingDate(days);
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// Later dates first; dates less than half a day apart are equal.
int compareDates(double a, double b)
{
    // With a = 100.0 and b = 103.0 the result is 1, so a sorts after the later b; with b = 100.4
    // the difference rounds to 0 and the two count as the same day.
    const double rounded = std::round(b - a);
    return rounded < 0 ? -1 : rounded > 0 ? 1 : 0;
}

// A medium without a title text of its own is named after its first real recording, article
// included, put on a single line. Both the title cell and the title sort use this, so the order
// matches what is shown. No medium or no such recording gives an empty string.
QString titleOf(const TMediumInfo *medium)
{
    if (!medium)
        return QString();
    QString title = MediumTitleText(medium);
    if (title.isEmpty()) {
        if (const TAufnInfo *first = FirstRealRecording(medium))
            title = ToSingleLine(JoinTitle(first->Artikel, first->Titel, false));
    }
    return title;
}

} // namespace

TFrmVerleihVerw *FrmVerleihVerw()
{
    return globalWindow().data();
}

// The widgets, dialogs and column menu must exist before DatabaseOpened at the end, which fills
// the borrower boxes, the details and the list and sets the button states.
TFrmVerleihVerw::TFrmVerleihVerw(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmVerleihVerw"));
    setWindowTitle(QStringLiteral("Verleihverwaltung"));
    setProperty("HelpContext", 534);
    MarkAsForm(this);
    globalWindow() = this;

    auto *layout = new QHBoxLayout(this);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    FSplitter = splitter;
    auto *left = new QWidget(splitter);
    auto *right = new QWidget(splitter);
    buildBorrowerSide(left);
    buildListSide(right);
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter);
    makeDialogs();
    buildColumnMenu();

    // One-shot timer of one minute, started by HideView and stopped by ShowView: a view that stays
    // hidden that long is handed to the main window's FreeView, while a quick return finds it as
    // it was.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(60000);
    Timer1->setSingleShot(true);
    Connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        if (TFrmMenue *main = FrmMenue())
            main->FreeView(6);
    });

    DatabaseOpened();
}

// The column layout can be saved only while DatabaseIni exists. The global pointer is cleared only
// if it still names this window, so that another instance registered since then stays reachable.
TFrmVerleihVerw::~TFrmVerleihVerw()
{
    if (DatabaseIni)
        LVVerlInfos->SaveLayout(DatabaseIni.get());
    if (globalWindow() == this)
        globalWindow() = nullptr;
}

void TFrmVerleihVerw::makeDialogs()
{
    MsgNameLeer = MakeMessage(this, "MsgNameLeer", QStringLiteral("Fehler!"), mtError,
        { QStringLiteral("Das Feld \"Vorname\" bzw. \"Nachname\""),
            QStringLiteral("darf nicht leer bleiben!"), QString(),
            QStringLiteral("Bitte geben Sie dort etwas ein oder"),
            QStringLiteral("verlassen den Eingabe-Modus mit \"Verwerfen\".") });
    DlgAuslLoeschen = MakeMessage(this, "DlgAuslLoeschen", QStringLiteral("Löschen?"), mtConfirmation,
        { QStringLiteral("Soll der angezeigte Ausleiher gelöscht werden?"), QString(),
            QStringLiteral("(Dabei werden alle historisierten Informationen"),
            QStringLiteral("zu diesem Ausleiher ebenfalls gelöscht!)") },
        { mbYes, mbNo });
    DlgAuslLoeschen->SetBtnDefault(2);
    DlgInfoLoeschen = MakeMessage(this, "DlgInfoLoeschen", QStringLiteral("Löschen?"), mtConfirmation,
        { QStringLiteral("Sollen die aktuell angezeigten "), QStringLiteral("Informationen zur Ausleihe"),
            QStringLiteral("wirklich gelöscht werden? ") },
        { mbYes, mbNo });
    DlgInfoLoeschen->SetBtnDefault(2);
    // The two %s are filled by EdtInfoMediumExit: first the typed text, then either the question
    // with the nearest number or an empty string. The buttons are set there too, to suit the case.
    MsgKeinMedium = MakeMessage(this, "MsgKeinMedium", QStringLiteral("Fehler!"), mtError,
        { QStringLiteral("Das angegeben Medium \"%s\" gibt es nicht!"), QString(),
            QStringLiteral("Es muss die Nummer eines existrierenden"),
            QStringLiteral("Mediums eingegeben werden!"), QStringLiteral("%s") });
    // A medium is lent to one borrower at a time.
    DlgSchonVerliehen
        = MakeMessage(this, "DlgSchonVerliehen", QStringLiteral("Medium ist verliehen!"), mtConfirmation,
            { QStringLiteral("Das Medium \"%s\" ist noch an"), QStringLiteral("%s verliehen."), QString(),
                QStringLiteral("Soll diese Ausleihe mit der Rückgabe heute"),
                QStringLiteral("abgeschlossen werden? (Sonst wird nichts gespeichert.)") },
            { mbYes, mbNo });
    DlgSchonVerliehen->SetBtnDefault(2);
}

// ---- view hooks ----------------------------------------------------------

void TFrmVerleihVerw::ShowView()
{
    // The timer is stopped first so that a view back in use is not freed. The list is rebuilt
    // because lendings may have changed while it was hidden.
    Timer1->stop();
    FillList();
    LVVerlInfos->SetSelectedItem(ShownLending);
    ShowLendingQuickInfo(ShownLending ? ShownLending->Medium : nullptr);
}

void TFrmVerleihVerw::HideView()
{
    // Starting a running QTimer restarts it, so the minute counts from the latest hiding.
    Timer1->start();
}

// Called by the constructor and again for a newly opened database. Begins with the first borrower
// by name, or with an empty card when there is none, shows no lending and leaves any edit mode
// before the list is filled.
void TFrmVerleihVerw::DatabaseOpened()
{
    TVerlPerson *first = BorrowersByName().Count() > 0 ? BorrowersByName().Item<TVerlPerson>(0) : nullptr;
    FillBorrowerChoices(first);
    ShowBorrower(first);
    ShowLending(nullptr);
    if (DatabaseIni)
        LVVerlInfos->LoadLayout(DatabaseIni.get());
    setEditMode(false, false);
    FillList();
}

// Rows, combo box entries and the three members are plain pointers to borrowers, lendings and
// media, so all of them are dropped here. The layout is saved beforehand, while the settings are
// still at hand.
void TFrmVerleihVerw::DatabaseClosed()
{
    if (DatabaseIni)
        LVVerlInfos->SaveLayout(DatabaseIni.get());
    LVVerlInfos->Clear();
    ShownBorrower = nullptr;
    ShownLending = nullptr;
    ChosenMedium = nullptr;
    CBAusleiher->Items().Clear();
    CBInfoAusleiher->Items().Clear();
}

// A wheel turn that no child widget consumed ends up here and scrolls the list, even with the
// pointer over the borrower card. Accepting the event keeps it from going on to the parent.
void TFrmVerleihVerw::wheelEvent(QWheelEvent *event)
{
    RunGuarded([&] {
        const bool down = event->angleDelta().y() < 0;
        if (down)
            LVVerlInfos->MouseWheelDown(event->modifiers());
        else
            LVVerlInfos->MouseWheelUp(event->modifiers());
        event->accept();
    });
}

// ---- the list ------------------------------------------------------------

namespace {

// Titles without regard to case, their numbers by value: "3" before "10"
// before "250", "Folge 9" before "Folge 10".
int compareTitles(const QString &a, const QString &b)
{
    // Both titles are cut into runs of digits and runs of other characters, and the first pair of
    // runs that differs decides. For "Folge 9" and "Folge 10" the runs "Folge " are equal, then
    // "9" is shorter than "10", which gives -1.
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const bool digitA = a[i].isDigit();
        const bool digitB = b[j].isDigit();
        qsizetype endA = i;
        qsizetype endB = j;
        while (endA < a.size() && a[endA].isDigit() == digitA)
            ++endA;
        while (endB < b.size() && b[endB].isDigit() == digitB)
            ++endB;
        int result = 0;
        if (digitA && digitB) {
            // By value: leading zeros dropped, then the longer run is larger.
            QStringView runA = QStringView(a).mid(i, endA - i);
            QStringView runB = QStringView(b).mid(j, endB - j);
            // "007" becomes "7", while the size check leaves one digit of "000". Comparing lengths
            // and then digits needs no conversion to an integer, so a digit run of any length
            // cannot overflow.
            while (runA.size() > 1 && runA.front() == u'0')
                runA = runA.mid(1);
            while (runB.size() > 1 && runB.front() == u'0')
                runB = runB.mid(1);
            result = runA.size() != runB.size() ? (runA.size() < runB.size() ? -1 : 1) : runA.compare(runB);
        } else if (digitA != digitB) {
            // A number against text has no value to compare, so the whole remainders are compared
            // by the German collation.
            result = engine::compareGerman(QStringView(a).mid(i), QStringView(b).mid(j));
        } else {
            result = engine::compareGerman(QStringView(a).mid(i, endA - i), QStringView(b).mid(j, endB - j));
        }
        if (result != 0)
            return result < 0 ? -1 : 1;
        i = endA;
        j = endB;
    }
    // All compared runs were equal, so the title with text left over comes later: "Folge 2"
    // against "Folge 2b" gives 0 - 1 = -1. Two titles that end together give 0.
    return (i < a.size()) - (j < b.size());
}

} // namespace

// The column numbers are the original ones, matching the cases in compareLendings and the indexes
// of the ten-entry width arrays. A new column has to be added in all of these places.
QString TFrmVerleihVerw::cellText(int column, const TVerlInfo *l) const
{
    if (!l)
        return QString();
    switch (column) {
    case 0:
        return BorrowerDisplayNameOrEmpty(l->Ausleiher);
    case 1:
        return l->Medium ? MediumNumberText(l->Medium) : QString();
    case 2:
        return titleOf(l->Medium);
    case 3:
        return dateText(l->Von);
    case 4:
        return dateText(l->Bis);
    case 5:
        return dateText(l->Rueckgabe);
    case 6:
        return dateText(l->Mahn1);
    case 7:
        return dateText(l->Verl1);
    case 8:
        return dateText(l->Mahn2);
    case 9:
        return dateText(l->Verl2);
    default:
        return QString();
    }
}

int TFrmVerleihVerw::compareLendings(const TVerlInfo *a, const TVerlInfo *b) const
{
    // SortColumn is a position in the header, which can differ from the original number once
    // columns have been moved, so it is translated through OrgIndex. A position outside the header
    // sorts by borrower.
    const int sortColumn = LVVerlInfos->SortColumn;
    const int column = sortColumn >= 0 && sortColumn < LVVerlInfos->Columns().Count()
        ? LVVerlInfos->Columns()[sortColumn]->OrgIndex
        : 0;
    int result = 0;
    switch (column) {
    case 0:
        result = CompareBorrowers(a->Ausleiher, b->Ausleiher);
        break;
    case 1:
        // A lending without a medium counts as equal here and is placed by the tie-breaks below.
        result = a->Medium && b->Medium ? CompareMediumNumbers(a->Medium, b->Medium) : 0;
        break;
    case 2:
        result = compareTitles(titleOf(a->Medium), titleOf(b->Medium));
        break;
    case 3:
        result = compareDates(a->Von, b->Von);
        break;
    case 4:
        result = compareDates(a->Bis, b->Bis);
        break;
    case 5:
        result = compareDates(a->Rueckgabe, b->Rueckgabe);
        break;
    case 6:
        result = compareDates(a->Mahn1, b->Mahn1);
        break;
    case 7:
        result = compareDates(a->Verl1, b->Verl1);
        break;
    case 8:
        result = compareDates(a->Mahn2, b->Mahn2);
        break;
    case 9:
        result = compareDates(a->Verl2, b->Verl2);
        break;
    default:
        break;
    }
    // Equal rows are ordered by start date, later first, and then by medium number, so that for
    // example the lendings of one borrower appear in a steady order.
    if (result == 0)
        result = compareDates(a->Von, b->Von);
    if (result == 0 && a->Medium && b->Medium)
        result = CompareMediumNumbers(a->Medium, b->Medium);
    // The sign is turned after the tie-breaks, so a descending sort reverses them as well: with
    // equal borrowers the earlier start then comes first.
    return LVVerlInfos->SortDescending ? -result : result;
}

void TFrmVerleihVerw::FillList()
{
    // The first tab lists open lendings, any other tab the returned ones.
    const quint8 status = TCUebersicht->currentIndex() == 0 ? LendingLent : LendingReturned;
    // Without a shown borrower there is nothing to filter by, so all borrowers' lendings are
    // listed even when the choice is set to one borrower.
    const bool all = RBAlleInfos->isChecked() || !ShownBorrower;
    LVVerlInfos->BeginUpdate();
    LVVerlInfos->Clear();
    const TSortList &lendings = LendingsByNumber();
    for (int i = 0; i < lendings.Count(); ++i) {
        auto *l = lendings.Item<TVerlInfo>(i);
        if (l->Status == status && (all || l->Ausleiher == ShownBorrower))
            LVVerlInfos->AddItem(l);
    }
    LVVerlInfos->Resort();
    LVVerlInfos->EndUpdate();
    // Clearing the list lost the selection, so the shown lending is selected again. During a
    // lending edit this is left out.
    if (ShownLending && !EditingLending)
        LVVerlInfos->SetSelectedItem(ShownLending);
    updateButtons();
}

int TFrmVerleihVerw::ListedCount() const
{
    return LVVerlInfos->GetItemCount();
}

// The cast holds because FillList puts nothing but TVerlInfo pointers into the list.
TVerlInfo *TFrmVerleihVerw::Listed(int index) const
{
    return static_cast<TVerlInfo *>(LVVerlInfos->GetItem(index));
}

// Ignored during an edit, since showing another lending or borrower would overwrite the typed
// fields and change the record that accepting them stores to.
void TFrmVerleihVerw::rowSelected()
{
    if (EditingBorrower || EditingLending)
        return;
    auto *lending = static_cast<TVerlInfo *>(LVVerlInfos->GetSelectedItem());
    if (!lending) {
        ShowLending(nullptr);
        updateButtons();
        return;
    }
    // The default borrower, stored for a lending when none was chosen, is treated as no borrower:
    // the card then stays as it is while the details still follow the row.
    TVerlPerson *borrower
        = lending->Ausleiher && lending->Ausleiher != DefaultBorrower() ? lending->Ausleiher : nullptr;
    // The card follows the row only while all lendings are listed; in the other mode the list
    // already depends on the shown borrower.
    if (borrower && RBAlleInfos->isChecked()) {
        CBAusleiher->SetSelectedData(borrower);
        ShowBorrower(borrower);
    }
    ShowLendingQuickInfo(lending->Medium);
    ShowLending(lending);
    updateButtons();
}

// ---- borrower card -------------------------------------------------------

void TFrmVerleihVerw::FillBorrowerChoices(TVerlPerson *select)
{
    for (TDataComboBox *box : { CBAusleiher, CBInfoAusleiher }) {
        // The selection is read before the entries are cleared. The card's box moves to the
        // requested borrower, while the details' box keeps its own, so a refill does not change
        // the borrower of the shown lending.
        void *keep = box == CBAusleiher ? static_cast<void *>(select) : box->GetSelectedData();
        // Signals stay blocked during the refill so that emptying and reselecting do not run the
        // change handlers. The card is therefore not updated here; callers set ShownBorrower or
        // call ShowBorrower themselves.
        box->blockSignals(true);
        box->Items().Clear();
        const TSortList &borrowers = BorrowersByName();
        for (int i = 0; i < borrowers.Count(); ++i) {
            auto *b = borrowers.Item<TVerlPerson>(i);
            box->Items().AddObject(BorrowerDisplayName(b), b);
        }
        box->SetSelectedData(keep);
        box->blockSignals(false);
    }
    updateButtons();
}

// Null empties the card. The selection in CBAusleiher is left alone, which lets
// BtnAuslVerwerfenClick find the previous borrower after a new one was begun.
void TFrmVerleihVerw::ShowBorrower(TVerlPerson *b)
{
    ShownBorrower = b;
    EdtTitel->setText(b ? b->Titel : QString());
    EdtVorname->setText(b ? b->Vorname : QString());
    EdtNachname->setText(b ? b->Nachname : QString());
    EdtFirma->setText(b ? b->Firma : QString());
    EdtStrasse->setText(b ? b->Strasse : QString());
    EdtLand->setText(b ? b->Land : QString());
    EdtPLZ->setText(b ? b->PLZ : QString());
    EdtOrt->setText(b ? b->Ort : QString());
    EdtTelPrivat->setText(b ? b->TelPrivat : QString());
    EdtTelDienst->setText(b ? b->TelDienst : QString());
    EdtEMail->setText(b ? b->EMail : QString());
    MmKommentare->setPlainText(b ? b->Kommentar : QString());
    updateButtons();
}

void TFrmVerleihVerw::CBAusleiherChange()
{
    ShowBorrower(static_cast<TVerlPerson *>(CBAusleiher->GetSelectedData()));
    // A list of all lendings does not depend on the chosen borrower and needs no refill.
    if (RBNurAusleiher->isChecked())
        FillList();
}

void TFrmVerleihVerw::BtnAuslZurueckClick()
{
    if (CBAusleiher->currentIndex() > 0) {
        // The change handler is called directly after the index is set, so that card and list
        // follow the step.
        CBAusleiher->SetItemIndex(CBAusleiher->currentIndex() - 1);
        CBAusleiherChange();
    }
}

void TFrmVerleihVerw::BtnAuslWeiterClick()
{
    if (CBAusleiher->currentIndex() + 1 < CBAusleiher->count()) {
        CBAusleiher->SetItemIndex(CBAusleiher->currentIndex() + 1);
        CBAusleiherChange();
    }
}

void TFrmVerleihVerw::BtnAuslEditClick()
{
    if (!ShownBorrower)
        return;
    setEditMode(true, false);
    EdtVorname->setFocus();
}

void TFrmVerleihVerw::BtnAuslNewClick()
{
    // Empties the card and sets ShownBorrower to null, which BtnAuslUebernehmenClick reads as a
    // request for a new borrower.
    ShowBorrower(nullptr);
    setEditMode(true, false);
    EdtVorname->setFocus();
}

void TFrmVerleihVerw::BtnAuslVerwerfenClick()
{
    // Restores the stored values of the borrower still selected in the box, whether an existing
    // one was edited or a new one begun.
    ShowBorrower(static_cast<TVerlPerson *>(CBAusleiher->GetSelectedData()));
    setEditMode(false, false);
}

void TFrmVerleihVerw::BtnAuslUebernehmenClick()
{
    // Trimming comes before the check, so a name made of spaces counts as empty.
    for (QLineEdit *e : PnAusleiher->findChildren<QLineEdit *>())
        e->setText(e->text().trimmed());
    MmKommentare->setPlainText(MmKommentare->toPlainText().trimmed());
    if (EdtVorname->text().isEmpty() || EdtNachname->text().isEmpty()) {
        MsgNameLeer->Execute();
        (EdtVorname->text().isEmpty() ? EdtVorname : EdtNachname)->setFocus();
        return;
    }
    const bool isNew = !ShownBorrower;
    // An existing borrower's values are copied first, so that anything not shown on the card is
    // kept. The edits go into the copy, and the object itself is left to SaveBorrower.
    TVerlPerson values = isNew ? TVerlPerson() : *ShownBorrower;
    values.Titel = EdtTitel->text();
    values.Vorname = EdtVorname->text();
    values.Nachname = EdtNachname->text();
    values.Firma = EdtFirma->text();
    values.Strasse = EdtStrasse->text();
    values.Land = EdtLand->text();
    values.PLZ = EdtPLZ->text();
    values.Ort = EdtOrt->text();
    values.TelPrivat = EdtTelPrivat->text();
    values.TelDienst = EdtTelDienst->text();
    values.EMail = EdtEMail->text();
    values.Kommentar = MmKommentare->toPlainText();
    TVerlPerson *b = isNew ? NewBorrower() : ShownBorrower;
    try {
        SaveBorrower(b, values);
    } catch (...) {
        // A new borrower that never reached the borrower list belongs to nobody and is deleted
        // here. Once listed it must stay, or the list would hold a dangling pointer. Rethrowing
        // skips the lines below, so edit mode and the typed text remain.
        if (isNew && BorrowersByNumber().IndexOf(b) < 0)
            delete b;
        throw;
    }
    // The card already holds the stored text, so setting ShownBorrower is enough. It is set before
    // setEditMode and FillList, which use it for the buttons and the filter.
    FillBorrowerChoices(b);
    ShownBorrower = b;
    setEditMode(false, false);
    FillList();
}

void TFrmVerleihVerw::BtnAuslDeleteClick()
{
    // An open lending would be deleted along with the borrower, so such a borrower is refused here
    // as well as by the disabled button.
    if (!ShownBorrower || BorrowerHasOpenLending(ShownBorrower))
        return;
    if (DlgAuslLoeschen->Execute() != mrYes)
        return;
    TVerlPerson *borrower = ShownBorrower;
    // The list and the details let the lendings go only once they are gone.
    DeleteBorrowerWithLendings(borrower);
    // The rows, the details and the card still point to deleted objects and are cleared before
    // anything reads them. ShowLending(nullptr) also empties the details' borrower box, whose
    // selection FillBorrowerChoices would otherwise carry over.
    LVVerlInfos->Clear();
    ShowLending(nullptr);
    ShownBorrower = nullptr;
    FillBorrowerChoices(nullptr);
    ShowBorrower(nullptr);
    FillList();
}

// ---- lending details -----------------------------------------------------

void TFrmVerleihVerw::clearDetails()
{
    CBInfoAusleiher->SetItemIndex(-1);
    EdtInfoMedium->clear();
    for (TDateEdit *e :
        { DEInfoVon, DEInfoBis, DEInfoMahn1, DEInfoVerl1, DEInfoMahn2, DEInfoVerl2, DEInfoRueckgabe })
        e->SetDate(QDate());
    // Reset together with the text field, so that no medium stays chosen behind an empty field.
    ChosenMedium = nullptr;
}

// Sets the number text and ChosenMedium from the same medium, so BtnInfoUebernehmenClick sees an
// untouched field as unchanged. It does not select a row in the list; callers do that where
// needed. Null empties the details.
void TFrmVerleihVerw::ShowLending(TVerlInfo *l)
{
    ShownLending = l;
    if (!l) {
        clearDetails();
        updateButtons();
        return;
    }
    CBInfoAusleiher->SetSelectedData(l->Ausleiher);
    EdtInfoMedium->setText(l->Medium ? MediumNumberText(l->Medium) : QString());
    ChosenMedium = l->Medium;
    DEInfoVon->SetDate(LendingDate(l->Von));
    DEInfoBis->SetDate(LendingDate(l->Bis));
    DEInfoMahn1->SetDate(LendingDate(l->Mahn1));
    DEInfoVerl1->SetDate(LendingDate(l->Verl1));
    DEInfoMahn2->SetDate(LendingDate(l->Mahn2));
    DEInfoVerl2->SetDate(LendingDate(l->Verl2));
    DEInfoRueckgabe->SetDate(LendingDate(l->Rueckgabe));
    updateButtons();
}

void TFrmVerleihVerw::BtnInfoNewClick()
{
    if (!ShownBorrower)
        return;
    // Has to come first: it marks the lending as new by setting ShownLending to null and empties
    // the fields that are then filled with defaults. The period offered is a week, for example the
    // 3rd to the 10th.
    ShowLending(nullptr);
    CBInfoAusleiher->SetSelectedData(ShownBorrower);
    const QDate today = LendingNow().date();
    DEInfoVon->SetDate(today);
    DEInfoBis->SetDate(today.addDays(7));
    setEditMode(false, true);
    EdtInfoMedium->setFocus();
}

void TFrmVerleihVerw::BtnInfoEditClick()
{
    if (!ShownLending)
        return;
    ChosenMedium = ShownLending->Medium;
    setEditMode(false, true);
    DEInfoRueckgabe->setFocus();
}

// Resolves the typed number to a medium. True means that ChosenMedium is set and may be stored; in
// the other cases it is null, including empty text, which is refused without a message.
bool TFrmVerleihVerw::EdtInfoMediumExit()
{
    const QString text = EdtInfoMedium->text().trimmed();
    EdtInfoMedium->setText(text);
    if (text.isEmpty()) {
        ChosenMedium = nullptr;
        return false;
    }
    QString prefix;
    int number = 0;
    SplitTypedMediumNumber(text, prefix, number);
    if (TMediumInfo *found = MediumByNumber(prefix, number)) {
        ChosenMedium = found;
        return true;
    }
    ChosenMedium = nullptr;
    // With a nearest medium the message becomes a yes/no question, and yes takes over that medium
    // and writes its number into the field. Without one the message can only be acknowledged.
    TMediumInfo *nearest = NearestMedium(prefix, number);
    if (nearest) {
        MsgKeinMedium->SetBtnSystem({ mbYes, mbNo });
        const QString guess
            = QStringLiteral("\rOder meinten Sie die Medien-Nummer \"%1\"?").arg(MediumNumberText(nearest));
        if (MsgKeinMedium->ExecuteFmt({ text, guess }) == mrYes) {
            ChosenMedium = nearest;
            EdtInfoMedium->setText(MediumNumberText(nearest));
            return true;
        }
    } else {
        MsgKeinMedium->SetBtnSystem({ mbOK });
        MsgKeinMedium->ExecuteFmt({ text, QString() });
    }
    // Back to the field, with the refused text still in it for correction.
    EdtInfoMedium->setFocus();
    return false;
}

void TFrmVerleihVerw::lendingDates(TVerlInfo &l) const
{
    // A date that was not touched keeps its stored moment (with its time).
    auto take = [](TDateEdit *edit, double &stored) {
        // The comparison is by day: a lending stored at 18:00 keeps its time as long as the field
        // shows the same day. Two invalid dates are equal in Qt, so a field left empty does not
        // touch a date that was not set.
        const QDate shown = edit->GetDate();
        if (shown != LendingDate(stored))
            stored = LendingDays(shown);
    };
    take(DEInfoVon, l.Von);
    take(DEInfoBis, l.Bis);
    take(DEInfoMahn1, l.Mahn1);
    take(DEInfoVerl1, l.Verl1);
    take(DEInfoMahn2, l.Mahn2);
    take(DEInfoVerl2, l.Verl2);
    take(DEInfoRueckgabe, l.Rueckgabe);
}

void TFrmVerleihVerw::BtnInfoUebernehmenClick()
{
    // The medium text is resolved first: no lending is stored without a medium.
    const bool typedChanged
        = !ChosenMedium || EdtInfoMedium->text().trimmed() != MediumNumberText(ChosenMedium);
    // Text that still matches the chosen medium is not looked up again, so a medium already
    // confirmed raises no second question.
    if (typedChanged && !EdtInfoMediumExit())
        return;
    if (!ChosenMedium)
        return;
    // A valid return date alone decides between lent and returned; it sets the status below and
    // makes the check for another open lending needless.
    const bool returned = DEInfoRueckgabe->GetDate().isValid();
    QList<TLendingChange> changes;
    // A medium is lent to one borrower at a time: another open lending of
    // the medium is closed in the same change, or nothing is stored.
    TVerlInfo *other = ChosenMedium->Ausleihe;
    // Editing the medium's own open lending is no conflict. For a new lending ShownLending is
    // null, so an open lending found on the medium is one.
    if (!returned && other && other != ShownLending) {
        if (DlgSchonVerliehen->ExecuteFmt(
                { MediumNumberText(ChosenMedium), BorrowerDisplayName(other->Ausleiher) })
            != mrYes)
            return;
        // Only collected here and passed to StoreLendings together with the lending itself, so
        // that the old lending is not closed on its own.
        changes.append(ReturnedLending(other, LendingDays(LendingNow())));
    }
    const bool isNew = !ShownLending;
    TVerlInfo *l = isNew ? NewLending() : ShownLending;
    // The edits go into a copy, so the lending in the list is not altered by this method if
    // storing fails.
    TVerlInfo values = *l;
    auto *borrower = static_cast<TVerlPerson *>(CBInfoAusleiher->GetSelectedData());
    values.Ausleiher = borrower ? borrower : DefaultBorrower();
    values.Medium = ChosenMedium;
    lendingDates(values);
    values.Status = returned ? LendingReturned : LendingLent;
    changes.append({ l, values });
    try {
        StoreLendings(changes);
    } catch (...) {
        // As with a new borrower: deleted only if it did not get into the lending list, which
        // would otherwise keep a dangling pointer.
        if (isNew && LendingsByNumber().IndexOf(l) < 0)
            delete l;
        throw;
    }
    // Edit mode ends before the refill, because FillList and rowSelected hold back while a lending
    // is edited. ShowLending at the end keeps the lending in the details even if its new status
    // belongs to the other tab and the list has no row for it.
    ShownLending = l;
    setEditMode(false, false);
    FillList();
    LVVerlInfos->SetSelectedItem(l);
    ShowLending(l);
}

void TFrmVerleihVerw::BtnInfoVerwerfenClick()
{
    // The stored values first: the field that loses the focus when the
    // details are disabled has nothing of the discarded typing to check.
    ShowLending(static_cast<TVerlInfo *>(LVVerlInfos->GetSelectedItem()));
    setEditMode(false, false);
}

namespace {

// The borrower's and the medium title's: the columns that give and take
// the list's room.
constexpr int textColumns[] = { 0, 2 };

} // namespace

// The text columns (borrower and medium title) take a wide list's spare
// room and give it back as the list narrows, down to their captions in a
// list too narrow for every column as designed; the date columns keep
// theirs, so that every shown column stays in view.
void TFrmVerleihVerw::fitTextColumns()
{
    // Setting widths can resize the viewport, which leads back here through eventFilter; the flag
    // makes such a nested call return at once.
    if (FFittingColumns)
        return;
    FFittingColumns = true;
    const TSLVHeaderSections &columns = LVVerlInfos->Columns();
    // What the columns leave of the visible width; negative when they are wider than the list.
    int spare = LVVerlInfos->viewport()->width();
    for (int i = 0; i < columns.Count(); ++i)
        spare -= columns[i]->Width();
    QList<int> text;
    for (const int column : textColumns) {
        if (columns[LVVerlInfos->ColumnPosition(column)]->Width() > 0)
            text << column;
    }
    // Each column takes its share of what is still left, so the last one gets the rounding
    // remainder. With -60 to spare and a first column of 100 that may not go below 90, the share
    // is -30, but only 10 are given up; the remaining -50 fall to the second column.
    for (qsizetype i = 0; i < text.size(); ++i) {
        TSLVHeaderSection *section = columns[LVVerlInfos->ColumnPosition(text[i])];
        const int share = spare / int(text.size() - i);
        const int width = std::max(FLeastWidths[std::size_t(text[i])], section->Width() + share);
        spare -= width - section->Width();
        section->SetWidth(width);
    }
    FFittingColumns = false;
}

// The borrower card and the list share the window two to three, but the
// list first gets the room its columns were designed for, as far as the
// card can give it without going below its own least width.
void TFrmVerleihVerw::splitForList()
{
    QWidget *card = FSplitter->widget(0);
    QWidget *list = FSplitter->widget(1);
    const int room = FSplitter->width() - FSplitter->handleWidth();
    if (room <= 0)
        return;
    const int designed = listWidth(FDesignWidths);
    // With room 1000, designed columns of 700 and a card that needs 350, the list gets max(600,
    // min(700, 650)) = 650 and the card keeps its 350. The list's own minimum is applied last and
    // wins over the card's.
    int width = std::max(room * 3 / 5, std::min(designed, room - card->minimumSizeHint().width()));
    width = std::max(width, list->minimumSizeHint().width());
    FSplitter->setSizes({ room - width, width });
}

// The list's shown columns at those widths, with its frame and room for
// the scroll bar it shows once the rows run past its foot.
int TFrmVerleihVerw::listWidth(const std::array<int, 10> &widths) const
{
    const TSLVHeaderSections &columns = LVVerlInfos->Columns();
    int width = 2 * LVVerlInfos->frameWidth() + LVVerlInfos->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int i = 0; i < columns.Count(); ++i) {
        // The current width only tells whether the column is shown; its contribution comes from
        // the given array, by original number.
        if (columns[i]->Width() > 0)
            width += widths[std::size_t(columns[i]->OrgIndex)];
    }
    return width;
}

// The smallest window width at which card and list fit side by side, with the text columns at
// their least widths. It follows the columns currently shown.
int TFrmVerleihVerw::LeastWidth() const
{
    // Only the text columns narrow; the others keep their designed room.
    std::array<int, 10> least = FDesignWidths;
    for (const int column : textColumns)
        least[std::size_t(column)] = FLeastWidths[std::size_t(column)];
    const QMargins margins = layout()->contentsMargins();
    return margins.left() + margins.right() + FSplitter->widget(0)->minimumSizeHint().width()
        + FSplitter->handleWidth()
        + std::max(listWidth(least), FSplitter->widget(1)->minimumSizeHint().width());
}

void TFrmVerleihVerw::resizeEvent(QResizeEvent *event)
{
    RunGuarded([&] {
        QWidget::resizeEvent(event);
        // Dividing the window resizes the list, and the viewport's resize event then has
        // eventFilter fit the text columns.
        splitForList();
    });
}

// The list's width fits its text columns. "Verwerfen" is the cancel button
// of a lending being edited: Esc in a date field discards the whole edit at
// once, where the field alone would only take back its own typing. A date
// field that refused its text has told the user that Esc takes back that
// typing: there Esc is the field's, and the other changes stay.
bool TFrmVerleihVerw::eventFilter(QObject *watched, QEvent *event)
{
    return RunGuarded(true, [&] {
        if (watched == LVVerlInfos->viewport() && event->type() == QEvent::Resize) {
            fitTextColumns();
            // Not consumed, so the viewport still handles its own resize.
            return false;
        }
        if (event->type() == QEvent::KeyPress && EditingLending && BtnInfoVerwerfen->isEnabled()) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const auto *date = qobject_cast<TDateEdit *>(watched);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier
                && !(date && date->InputRefused())) {
                // Goes through the button, so Esc and a click take the same path. Returning true
                // keeps the key from the field, which would otherwise act on it too.
                BtnInfoVerwerfen->click();
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    });
}

void TFrmVerleihVerw::BtnInfoDeleteClick()
{
    if (!ShownLending || DlgInfoLoeschen->Execute() != mrYes)
        return;
    TVerlInfo *l = ShownLending;
    // Off the list only once the row is gone.
    LVVerlInfos->RemoveItem(l);
    try {
        DeleteLending(l);
    } catch (...) {
        // If deleting fails, the row is put back, selected and shown again before the exception is
        // passed on.
        FillList();
        LVVerlInfos->SetSelectedItem(l);
        ShowLending(l);
        throw;
    }
    // The details let go of the deleted lending before the refill, since FillList selects whatever
    // ShownLending points to.
    ShowLending(nullptr);
    FillList();
}

void TFrmVerleihVerw::ReturnShownLending(int daysBack)
{
    // Only open lendings can be returned, and these are listed on the first tab.
    if (!ShownLending || TCUebersicht->currentIndex() != 0)
        return;
    TVerlInfo *l = ShownLending;
    // A daysBack of 0 records the return now, 1 at the same time yesterday.
    StoreLendings({ ReturnedLending(l, LendingDays(LendingNow().addDays(-daysBack))) });
    // The lending leaves the tab, and with it the details: a closed lending
    // is no longer offered for change or delete here.
    FillList();
    // The refill can move the selection and thereby show another lending; that one is left in the
    // details.
    if (ShownLending == l)
        ShowLending(nullptr);
}

QString TFrmVerleihVerw::ListTitle() const
{
    return TCUebersicht->currentIndex() == 0 ? QStringLiteral("Liste der ausgeliehenen Medien")
                                             : QStringLiteral("Liste der zurückgegebenen Medien");
}

void TFrmVerleihVerw::BtnInfoDruckenClick()
{
    PrintLendingList(this, ListTitle(), LVVerlInfos);
}

// ---- states --------------------------------------------------------------

void TFrmVerleihVerw::setEditMode(bool borrower, bool lending)
{
    // The flags are set first because updateButtons at the end reads them.
    EditingBorrower = borrower;
    EditingLending = lending;
    const bool editing = borrower || lending;
    // While something is edited, the main window's actions, the borrower box, the tabs, the filter
    // and the list are locked, so that the record being edited cannot be exchanged underneath the
    // typed fields.
    if (TFrmMenue *main = FrmMenue())
        main->EnableActions(!editing);
    PnAusleiher->setEnabled(borrower);
    BtnAuslUebernehmen->setEnabled(borrower);
    BtnAuslVerwerfen->setEnabled(borrower);
    PnInfos->setEnabled(lending);
    CBAusleiher->setEnabled(!editing);
    TCUebersicht->setEnabled(!editing);
    RBAlleInfos->setEnabled(!editing);
    RBNurAusleiher->setEnabled(!editing);
    LVVerlInfos->setEnabled(!editing);
    updateButtons();
}

// Derives the buttons from the edit flags, the shown records and the position in the borrower box,
// so it has to run after any of these change. Without a selection the index is -1 and both step
// buttons are off; with three borrowers, index 2 turns off the forward one.
void TFrmVerleihVerw::updateButtons()
{
    const bool editing = EditingBorrower || EditingLending;
    const int index = CBAusleiher->currentIndex();
    BtnAuslEdit->setEnabled(!editing && ShownBorrower);
    BtnAuslDelete->setEnabled(!editing && ShownBorrower && !BorrowerHasOpenLending(ShownBorrower));
    BtnAuslZurueck->setEnabled(!editing && index > 0);
    BtnAuslWeiter->setEnabled(!editing && index >= 0 && index + 1 < CBAusleiher->count());
    BtnAuslNew->setEnabled(!editing);
    BtnInfoNew->setEnabled(!editing && ShownBorrower);
    BtnInfoDrucken->setEnabled(!editing && ShownBorrower && LendingListPrintInstalled());
    BtnInfoEdit->setEnabled(!editing && ShownLending);
    BtnInfoDelete->setEnabled(!editing && ShownLending);
    // Checks only that some text is there; whether it names a medium is settled when the edit is
    // accepted.
    BtnInfoUebernehmen->setEnabled(EditingLending && !EdtInfoMedium->text().trimmed().isEmpty());
    BtnInfoVerwerfen->setEnabled(EditingLending);
}
