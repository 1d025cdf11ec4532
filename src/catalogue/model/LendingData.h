#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class TSortList;
struct TMediumInfo;

// A borrower of media ("TVX2-VerlPersonen").
struct TVerlPerson
{
    qint32 LfdNr = -1; // -1 until first stored
    QString Nachname;
    QString Vorname;
    QString Titel;
    QString Firma;
    QString Strasse;
    QString Land;
    QString PLZ;
    QString Ort;
    QString TelPrivat;
    QString TelDienst;
    QString EMail;
    QString Kommentar;
};

// Lending states.
inline constexpr quint8 LendingLent = 2;
inline constexpr quint8 LendingReturned = 3;

// One lending of a medium to a borrower ("TVX2-VerlInfos"). Dates are days
// since 30.12.1899 as the table stores them; 0 means not set.
struct TVerlInfo
{
    qint32 LfdNr = -1; // -1 until first stored
    TMediumInfo *Medium = nullptr;
    TVerlPerson *Ausleiher = nullptr;
    quint8 Status = 0;
    double Von = 0; // lent from
    double Bis = 0; // due
    double Mahn1 = 0; // first reminder
    double Verl1 = 0; // due after the first extension
    double Mahn2 = 0;
    double Verl2 = 0;
    double Rueckgabe = 0; // returned
};

// The lending data of the open database. A medium refers to its open
// lending (status 2) through TMediumInfo::Ausleihe while that lending is
// lent and belongs to it.
TSortList &BorrowersByNumber(); // owns the borrowers
TSortList &BorrowersByName(); // in borrower order
TSortList &LendingsByNumber(); // owns the lendings
TSortList &OpenLendings(); // status 2, by the medium's LfdNr
// The borrower of a lending whose borrower number names nobody: number -1,
// empty texts. Never in a list, never freed.
TVerlPerson *DefaultBorrower();

// Reads every borrower, then every lending; a lending of a medium that no
// longer exists is deleted from the table. The media must be loaded.
void LoadLendingData();
// Empties the four lists, freeing borrowers and lendings, and clears the
// media's references to their open lendings.
void ClearLendingLists();

// By last name, first name and place, each without regard to case.
int CompareBorrowers(const TVerlPerson *a, const TVerlPerson *b);
// "Nachname, [Titel ]Vorname", then " [Firma]" or else " (Ort)".
QString BorrowerDisplayName(const TVerlPerson *borrower);
// Empty for no borrower and for the default borrower.
QString BorrowerDisplayNameOrEmpty(const TVerlPerson *borrower);

// The borrower of the medium's open lending; without one "<nicht
// verliehen>", or an empty text with emptyWhenNotLent.
QString MediumBorrowerText(const TMediumInfo *medium, bool emptyWhenNotLent);
// The dates of the medium's open lending as "dd.MM.yyyy"; empty for a date
// that is not set and for a medium without an open lending.
QString MediumLentFromText(const TMediumInfo *medium);
QString MediumLentUntilText(const TMediumInfo *medium);
QString MediumReminder1Text(const TMediumInfo *medium);
QString MediumExtended1Text(const TMediumInfo *medium);
QString MediumReminder2Text(const TMediumInfo *medium);
QString MediumExtended2Text(const TMediumInfo *medium);

TVerlPerson *NewBorrower();
// Number -1, the default borrower, no medium, status 0, no dates.
TVerlInfo *NewLending();
TVerlPerson *BorrowerByNumber(int number);
bool BorrowerHasOpenLending(const TVerlPerson *borrower);

// Write first, then change memory: every routine below writes its rows and
// only after they are stored changes the records, the lists and the media's
// references to their open lendings. A refused write (a read-only catalogue,
// a full disk) raises and leaves memory as the table holds it; a new record
// that was never listed stays the caller's.

// Stores the values under the borrower's number (appended when it has none,
// or its row had gone: true) and then takes them into the record and keeps
// the lists in step. The one-argument form stores the record as it is.
bool SaveBorrower(TVerlPerson *borrower, const TVerlPerson &values);
bool SaveBorrower(TVerlPerson *borrower);

// One user's change of lendings: the values for each lending, written as
// one transaction, then taken into the records. A lent lending's medium
// refers to it; a medium that referred to a lending that is returned now,
// or lent another medium, refers to none.
struct TLendingChange
{
    TVerlInfo *lending;
    TVerlInfo values; // the number is the record's (given when appended)
};
void StoreLendings(const QList<TLendingChange> &changes);
// The change that closes the lending as returned at that moment (days).
TLendingChange ReturnedLending(TVerlInfo *lending, double moment);
// StoreLendings of the record as it is; true when appended.
bool SaveLending(TVerlInfo *lending);

// Delete the row and take the record out of its lists, which frees it. A
// borrower's lendings are deleted by the caller first, or with him as one
// change by DeleteBorrowerWithLendings.
void DeleteBorrower(TVerlPerson *borrower);
void DeleteBorrowerWithLendings(TVerlPerson *borrower);
void DeleteLending(TVerlInfo *lending);

// Deletes the lending rows of a medium and drops those lendings from the
// lists; the medium is being deleted. Runs inside the caller's transaction
// for the rows; call DropLendingsOfMedium after it committed.
void DeleteLendingRowsOfMedium(int mediumLfdNr);
void DropLendingsOfMedium(const TMediumInfo *medium);
