#include "TDlgVerleih.h"

#include "BorrowerFields.h"
#include "DatabaseSettings.h"
#include "EventGuard.h"
#include "FormHelpers.h"
#include "LendingData.h"
#include "LendingSupport.h"
#include "MediaModel.h"
#include "MessageParts.h"
#include "TDataComboBox.h"
#include "TDateEdit.h"
#include "TExtDialog.h"
#include "TFrmVerleihVerw.h"
#include "TImgButton.h"
#include "TMediumInfo.h"
#include "TSortList.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

QPointer<TDlgVerleih> &globalDialog()
{
    static QPointer<TDlgVerleih> dialog;
    return dialog;
}

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

// A click into a date puts the caret where it points, most often behind the
// year, which takes no more digits: a date typed then was lost. Entered by a
// click, the picker selects the part clicked (behind the year: the year), so
// that the keys typed next, Backspace among them, act on that part; a click
// behind the year into the picker that has the focus already selects the
// first part not yet typed, so the typing goes on where it stopped. A click
// into a part stays there, to change that part; a whole date typed after
// any click stands as typed, though a part takes only its own digits:
// behind a click into the year the day and month of a date were taken as
// its year, and the year was lost. A year typed with two digits is, once
// the picker is left, its year in the two-digit-year window: the picker
// itself put back the year it had before.
class TDatePicker : public QDateEdit
{
public:
    explicit TDatePicker(QWidget *parent)
        : QDateEdit(parent)
    {
        lineEdit()->installEventFilter(this);
    }

    // A date picked from the calendar is typed over from its first part,
    // as after a click: the picker took the keys at the caret the calendar
    // left before the year, and the year took no more digits.
    void WatchCalendar()
    {
        for (auto signal : { &QCalendarWidget::clicked, &QCalendarWidget::activated })
            Connect(calendarWidget(), signal, this, [this](QDate) {
                m_picked = true;
                m_typedRun.Clear();
                m_nextSection = 0;
                if (hasFocus())
                    selectFirstPart();
            });
    }

    // The date as the picker shows it, taken before anyone reads it: the
    // "OK" of a mnemonic leaves the focus in the picker. False when the
    // keys typed name a day that cannot be, which is said; the picker then
    // shows the date it had before them and keeps the focus.
    bool TakeTypedDate()
    {
        // Refused as the picker was left by a click on "OK": the click
        // does not go on with the date put back.
        if (m_refused) {
            m_refused = false;
            return false;
        }
        int day = 0;
        int month = 0;
        int year = 0;
        if (m_runFromStart && m_typedRun.Named(day, month, year) && !QDate(year, month, day).isValid()) {
            refuse(day, month, year);
            return false;
        }
        if ((m_typedRun.Leaving(day, month, year) || TwoDigitYearShown(lineEdit()->text(), day, month, year))
            && QDate(year, month, day).isValid())
            setDate(QDate(year, month, day));
        else
            interpretText();
        m_typedRun.Clear();
        return true;
    }

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        RunGuarded([&] {
            QDateEdit::focusInEvent(event);
            m_dayOnRelease = event->reason() == Qt::MouseFocusReason;
            if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) {
                m_nextSection = 0;
                m_typedRun.Clear();
            }
            if (m_picked)
                selectFirstPart();
        });
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        RunGuarded([&] {
            m_dayOnRelease = false;
            // Left with a year part not all typed, the picker itself puts back
            // the date it had.
            if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason
                && !m_refusing) {
                m_picked = false;
                TakeTypedDate();
            }
            QDateEdit::focusOutEvent(event);
        });
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        RunGuarded([&] {
            m_picked = false;
            m_refused = false;
            if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !TakeTypedDate())
                return;
            const QString typed = event->text();
            if (m_typedRun.Empty() && typed.size() == 1 && typed.at(0).isDigit()) {
                m_dateBeforeRun = date();
                m_runFromStart = currentSectionIndex() == 0;
            }
            QDateEdit::keyPressEvent(event);
            int day = 0;
            int month = 0;
            int year = 0;
            if (m_typedRun.Take(event, day, month, year)) {
                const QDate whole(year, month, day);
                if (!whole.isValid() && m_runFromStart) {
                    refuse(day, month, year);
                    return;
                }
                if (whole.isValid()) {
                    setDate(whole);
                    m_nextSection = sectionCount();
                    return;
                }
            }
            if (typed.size() != 1 || !typed.at(0).isDigit())
                return;
            // Behind the last digit the whole date is typed.
            const bool atEnd = lineEdit()->cursorPosition() >= int(lineEdit()->text().size());
            m_nextSection = std::max(m_nextSection, atEnd ? sectionCount() : currentSectionIndex());
        });
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return RunGuarded(true, [&]() -> bool {
            // The press has placed the caret by now; the release moves it no
            // more.
            if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress) {
                m_typedRun.Clear();
                m_picked = false;
            }
            if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease) {
                if (m_dayOnRelease) {
                    m_dayOnRelease = false;
                    setSelectedSection(currentSection());
                } else if (!lineEdit()->hasSelectedText()
                    && lineEdit()->cursorPosition() >= int(lineEdit()->text().size())
                    && m_nextSection < sectionCount()) {
                    setSelectedSection(sectionAt(m_nextSection));
                } else if (!lineEdit()->hasSelectedText()) {
                    // A caret inside a part took no digit: the part's text
                    // would grow past its length. The part clicked is typed
                    // over from its start, and the parts after it follow.
                    setSelectedSection(currentSection());
                }
            }
            return QDateEdit::eventFilter(watched, event);
        });
    }

private:
    void selectFirstPart()
    {
        m_picked = false;
        setSelectedSection(sectionAt(0));
    }

    // The keys typed named a day that cannot be: the picker made another
    // of them (31.02 became 28.02, and a year that made it no day was
    // dropped). It is said, as the other date fields do, and the typing is
    // taken back to the date before it, to be typed again.
    void refuse(int day, int month, int year)
    {
        m_typedRun.Clear();
        m_refusing = true;
        TExtDialog dialog(this);
        dialog.setObjectName(QStringLiteral("DlgDatumFehler"));
        dialog.Title = QStringLiteral("Fehler");
        dialog.DialogType = mtError;
        dialog.Info = { QStringLiteral("\"%s\" ist kein gültiges Datum!") };
        dialog.ExecuteFmt({ FormatDateWith(DateEditMasks().DisplayFormat, year, month, day) });
        if (m_dateBeforeRun.isValid())
            setDate(m_dateBeforeRun);
        setFocus(Qt::OtherFocusReason);
        m_nextSection = 0;
        setSelectedSection(sectionAt(0));
        m_refusing = false;
        m_refused = true;
    }

    bool m_dayOnRelease = false;
    bool m_picked = false;
    bool m_refusing = false;
    bool m_refused = false;
    int m_nextSection = 0;
    // The date before the keys typed since the last click or caret move,
    // and whether they began at the first part: then a day, a month and a
    // year among them are a whole date, not the rest of one.
    QDate m_dateBeforeRun;
    bool m_runFromStart = false;
    // The digits and separators typed since the last click or caret move.
    TWholeDateRun m_typedRun;
};

QDateEdit *datePicker(QWidget *parent, const char *name)
{
    auto *picker = new TDatePicker(parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    picker->setLocale(QLocale(QLocale::German, QLocale::Germany));
    picker->WatchCalendar();
    return picker;
}

} // namespace

TDlgVerleih *DlgVerleih()
{
    return globalDialog().data();
}

bool LendMedia(const QList<TMediumInfo *> &media)
{
    if (media.isEmpty())
        return false;
    if (!globalDialog())
        globalDialog() = new TDlgVerleih(ApplicationMainForm());
    return globalDialog()->LendMedia(media);
}

bool LendMedium(TMediumInfo *medium)
{
    return LendMedia({ medium });
}

void FreeDlgVerleih()
{
    delete globalDialog().data();
    globalDialog() = nullptr;
}

TDlgVerleih::TDlgVerleih(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgVerleih"));
    setWindowTitle(QStringLiteral("Verleihen an ..."));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *layout = new QVBoxLayout(this);
    LbMsg = new QLabel(this);
    LbMsg->setObjectName(QStringLiteral("LbMsg"));
    LbMsg->setAlignment(Qt::AlignCenter);
    LbMsg->setWordWrap(true);
    layout->addWidget(LbMsg);

    auto *panel = new QGridLayout;
    panel->addWidget(new QLabel(QStringLiteral("Ausleiher: "), this), 0, 0);
    CBAusleiher = new TDataComboBox(this);
    CBAusleiher->setObjectName(QStringLiteral("CBAusleiher"));
    CBAusleiher->SetStyle(csDropDownList);
    CBAusleiher->setMinimumWidth(260);
    Connect(CBAusleiher, &QComboBox::currentIndexChanged, this, &TDlgVerleih::updateOk);
    panel->addWidget(CBAusleiher, 0, 1);
    BtnNeuerAusleiher = new TImgButton(bkNew, this);
    BtnNeuerAusleiher->setObjectName(QStringLiteral("BtnNeuerAusleiher"));
    BtnNeuerAusleiher->SetCaption(QStringLiteral("&Neuer Ausleiher"));
    BtnNeuerAusleiher->SetModalResult(0);
    Connect(BtnNeuerAusleiher, &QPushButton::clicked, this, &TDlgVerleih::BtnNeuerAusleiherClick);
    panel->addWidget(BtnNeuerAusleiher, 0, 2);
    panel->addWidget(new QLabel(QStringLiteral("Beginn der Ausleihe: "), this), 1, 0);
    DTPVon = datePicker(this, "DTPVon");
    Connect(DTPVon, &QDateEdit::editingFinished, this, &TDlgVerleih::DTPVonExit);
    panel->addWidget(DTPVon, 1, 1, Qt::AlignLeft);
    panel->addWidget(new QLabel(QStringLiteral("Rückgabe bis zum: "), this), 2, 0);
    DTPBis = datePicker(this, "DTPBis");
    panel->addWidget(DTPBis, 2, 1, Qt::AlignLeft);
    layout->addLayout(panel);

    BtnOK = new TImgButton(bkOK, this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->SetCaption(QStringLiteral("&OK"));
    BtnOK->SetDefault(true);
    BtnOK->SetModalResult(0);
    Connect(BtnOK, &QPushButton::clicked, this, &TDlgVerleih::BtnOKClick);
    BtnCancel = new TImgButton(bkCancel, this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    MsgKeineAusleiher = MakeMessage(this, "MsgKeineAusleiher", QStringLiteral("Hinweis!"), mtInformation,
        { QStringLiteral("Es sind keine Ausleiher eingegeben worden!"), QString(),
            QStringLiteral("Bitte geben Sie zunächst mindestens einen Ausleiher"),
            QStringLiteral("in der \"Verleihverwaltung\" ein und rufen Sie dann diese"),
            QStringLiteral("Funktion erneut auf.") });
    DlgZukunft = MakeMessage(this, "DlgZukunft", QStringLiteral("Warnung!"), mtWarning,
        { QStringLiteral("Der Beginn der Ausleihe (%s)"), QStringLiteral("liegt in der Zukunft!"), QString(),
            QStringLiteral("Angabe dennoch übernehmen?") },
        { mbYes, mbNo });
    DlgVergangen = MakeMessage(this, "DlgVergangen", QStringLiteral("Warnung!"), mtWarning,
        { QStringLiteral("Der Termin (%s) der vorgesehenen Rückgabe"),
            QStringLiteral("liegt in der Vergangenheit oder "),
            QStringLiteral("vor dem Beginn (%s) der Ausleihe."), QString(),
            QStringLiteral("Angabe dennoch übernehmen?") },
        { mbYes, mbNo });

    const QDate today = LendingNow().date();
    DTPVon->setDate(today);
    DTPBis->setDate(today.addDays(7));
}

void TDlgVerleih::fillBorrowers(TVerlPerson *select)
{
    CBAusleiher->Items().Clear();
    const TSortList &borrowers = BorrowersByName();
    for (int i = 0; i < borrowers.Count(); ++i) {
        auto *b = borrowers.Item<TVerlPerson>(i);
        CBAusleiher->Items().AddObject(BorrowerDisplayName(b), b);
    }
    CBAusleiher->SetSelectedData(select);
    updateOk();
}

void TDlgVerleih::updateOk()
{
    BtnOK->setEnabled(CBAusleiher->currentIndex() >= 0);
}

bool TDlgVerleih::LendMedia(const QList<TMediumInfo *> &media)
{
    if (media.isEmpty())
        return false;
    FMedia = media;
    // A medium still lent loses its open lending on OK: the dialog says so
    // (to whom and since when) before anything is replaced.
    QStringList lent;
    for (const TMediumInfo *medium : media) {
        if (const TVerlInfo *open = medium->Ausleihe)
            lent << QStringLiteral("Das Medium \"%1\" ist noch an %2 verliehen (seit dem %3).")
                        .arg(MediumNumberText(medium), BorrowerDisplayName(open->Ausleiher),
                            dateText(LendingDate(open->Von)));
    }
    if (!lent.isEmpty())
        lent << QStringLiteral("Mit \"OK\" wird diese Ausleihe mit der Rückgabe heute abgeschlossen.")
             << QString();
    if (media.size() == 1)
        lent << QStringLiteral("Das ausgewählte Medium \"%1\" wird verliehen an:")
                    .arg(MediumNumberText(media.first()));
    else
        lent << QStringLiteral("Die ausgewählten %1 Medien werden verliehen an:").arg(media.size());
    LbMsg->setText(lent.join(QLatin1Char('\n')));
    if (BorrowersByName().Count() == 0) {
        MsgKeineAusleiher->Execute();
        return false;
    }
    // The borrower of the previous use, by number and only in its database:
    // the records of a closed database are gone.
    TVerlPerson *previous = nullptr;
    if (DatabaseIni && DatabaseIni->FileName() == FBorrowerDatabase) {
        previous = BorrowerByNumber(FBorrowerNr);
        if (previous == DefaultBorrower())
            previous = nullptr;
    }
    fillBorrowers(previous);
    CenterOnMainForm(this);
    if (exec() != mrOk) {
        FMedia.clear();
        return false;
    }
    try {
        lend();
    } catch (...) {
        FMedia.clear();
        throw;
    }
    FMedia.clear();
    return true;
}

bool TDlgVerleih::LendMedium(TMediumInfo *medium)
{
    return LendMedia({ medium });
}

void TDlgVerleih::BtnOKClick()
{
    for (QDateEdit *picker : { DTPVon, DTPBis })
        if (!static_cast<TDatePicker *>(picker)->TakeTypedDate())
            return;
    const QDate today = LendingNow().date();
    const QDate from = DTPVon->date();
    const QDate until = DTPBis->date();
    // Dates are whole days: a start tomorrow lies less than a day ahead.
    if (from > today.addDays(1) && DlgZukunft->ExecuteFmt({ dateText(from) }) != mrYes) {
        DTPVon->setFocus();
        return;
    }
    if ((until < today || until < from)
        && DlgVergangen->ExecuteFmt({ dateText(until), dateText(from) }) != mrYes) {
        DTPBis->setFocus();
        return;
    }
    done(mrOk);
}

void TDlgVerleih::DTPVonExit()
{
    DTPBis->setDate(DTPVon->date().addDays(7));
}

void TDlgVerleih::BtnNeuerAusleiherClick()
{
    TVerlPerson *borrower = nullptr;
    if (AskNewBorrower(borrower))
        fillBorrowers(borrower);
}

void TDlgVerleih::lend()
{
    auto *borrower = static_cast<TVerlPerson *>(CBAusleiher->GetSelectedData());
    FBorrowerNr = borrower->LfdNr;
    FBorrowerDatabase = DatabaseIni ? DatabaseIni->FileName() : QString();
    // One change for every medium: its open lending closed, the new one
    // stored; a refusal stores none of them and lends nothing.
    const double now = LendingDays(LendingNow());
    QList<TLendingChange> changes;
    std::vector<std::unique_ptr<TVerlInfo>> made;
    for (TMediumInfo *medium : FMedia) {
        if (medium->Ausleihe)
            changes.append(ReturnedLending(medium->Ausleihe, now));
        made.push_back(std::unique_ptr<TVerlInfo>(NewLending()));
        TLendingChange change { made.back().get(), *made.back() };
        change.values.Medium = medium;
        change.values.Ausleiher = borrower;
        change.values.Status = LendingLent;
        change.values.Von = LendingDays(DTPVon->date());
        change.values.Bis = LendingDays(DTPBis->date());
        changes.append(change);
    }
    StoreLendings(changes);
    // Stored: the lists own them now.
    for (std::unique_ptr<TVerlInfo> &lending : made)
        lending.release();
    if (TFrmVerleihVerw *window = FrmVerleihVerw())
        window->FillList();
}

// ---- new borrower --------------------------------------------------------

TDlgVerlVerwAusleiher::TDlgVerlVerwAusleiher(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgVerlVerwAusleiher"));
    setWindowTitle(QStringLiteral("Neuen Ausleiher anlegen ..."));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *grid = new QGridLayout(this);
    auto edit = [this](const char *name, int maxLength) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(maxLength);
        return e;
    };
    EdtTitel = edit("EdtTitel", 10);
    EdtVorname = edit("EdtVorname", 30);
    EdtNachname = edit("EdtNachname", 30);
    EdtStrasse = edit("EdtStrasse", 40);
    EdtLand = edit("EdtLand", 3);
    EdtPLZ = edit("EdtPLZ", 5);
    EdtOrt = edit("EdtOrt", 40);
    EdtTelPrivat = edit("EdtTelPrivat", 30);
    EdtTelDienst = edit("EdtTelDienst", 30);
    EdtEMail = edit("EdtEMail", 30);
    const int row = PlaceBorrowerFields(grid, this,
        { EdtTitel, EdtVorname, EdtNachname, nullptr, EdtStrasse, EdtLand, EdtPLZ, EdtOrt, EdtTelPrivat,
            EdtTelDienst, EdtEMail });
    grid->setColumnStretch(3, 1);

    BtnUebernehmen = new TImgButton(bkYes, this);
    BtnUebernehmen->setObjectName(QStringLiteral("BtnUebernehmen"));
    BtnUebernehmen->SetCaption(QStringLiteral("&Übernehmen"));
    BtnUebernehmen->SetDefault(true);
    BtnUebernehmen->SetModalResult(mrYes);
    BtnUebernehmen->setEnabled(false);
    BtnVerwerfen = new TImgButton(bkNo, this);
    BtnVerwerfen->setObjectName(QStringLiteral("BtnVerwerfen"));
    BtnVerwerfen->SetCaption(QStringLiteral("&Verwerfen"));
    BtnVerwerfen->SetModalResult(mrNo);
    BtnVerwerfen->SetCancel(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnUebernehmen);
    buttons->addWidget(BtnVerwerfen);
    buttons->addStretch(1);
    grid->addLayout(buttons, row, 0, 1, 4);
    Connect(EdtVorname, &QLineEdit::textChanged, this, &TDlgVerlVerwAusleiher::updateAccept);
    Connect(EdtNachname, &QLineEdit::textChanged, this, &TDlgVerlVerwAusleiher::updateAccept);
    setMinimumWidth(380);
}

void TDlgVerlVerwAusleiher::updateAccept()
{
    BtnUebernehmen->setEnabled(
        !EdtVorname->text().trimmed().isEmpty() && !EdtNachname->text().trimmed().isEmpty());
}

bool AskNewBorrower(TVerlPerson *&borrower)
{
    borrower = nullptr;
    QWidget *owner = QApplication::activeModalWidget();
    TDlgVerlVerwAusleiher dialog(owner ? owner : ApplicationMainForm());
    CenterOnMainForm(&dialog);
    if (dialog.exec() != mrYes)
        return false;
    TVerlPerson *person = NewBorrower();
    person->Titel = dialog.EdtTitel->text();
    person->Vorname = dialog.EdtVorname->text();
    person->Nachname = dialog.EdtNachname->text();
    person->Strasse = dialog.EdtStrasse->text();
    person->Land = dialog.EdtLand->text();
    person->PLZ = dialog.EdtPLZ->text();
    person->Ort = dialog.EdtOrt->text();
    person->TelPrivat = dialog.EdtTelPrivat->text();
    person->TelDienst = dialog.EdtTelDienst->text();
    person->EMail = dialog.EdtEMail->text();
    try {
        SaveBorrower(person);
    } catch (...) {
        if (BorrowersByNumber().IndexOf(person) < 0)
            delete person;
        throw;
    }
    if (TFrmVerleihVerw *window = FrmVerleihVerw())
        window->FillBorrowerChoices(window->ShownBorrower);
    borrower = person;
    return true;
}
