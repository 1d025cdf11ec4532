#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

class QWidget;
class TSortListView;
struct TMediumInfo;
struct TVerlInfo;

// What the lending window and the lend dialogs share apart from their
// controls: the clock they compare dates with, the seams to later
// libraries, the page count of the printed list and the reading of a
// typed medium number.

// The current moment; tests set their own clock (an empty function
// restores the system's).
QDateTime LendingNow();
void SetLendingClock(std::function<QDateTime()> clock);

// Days since 30.12.1899, as the lending table stores moments; 0 for none.
double LendingDays(const QDateTime &moment);
double LendingDays(const QDate &date);
QDate LendingDate(double days);

// The main window's quick-info panel for the medium (nullptr: none); tests
// and other hosts may install their own.
using TMediumQuickInfo = std::function<void(TMediumInfo *medium)>;
void SetLendingQuickInfo(TMediumQuickInfo show);
void ShowLendingQuickInfo(TMediumInfo *medium);

// Printing the shown list belongs to the printing library: it installs the
// routine (title, the list as shown); until then the print button stays
// disabled.
using TLendingListPrint = std::function<void(QWidget *owner, const QString &title, TSortListView *list)>;
void SetLendingListPrint(TLendingListPrint print);
bool LendingListPrintInstalled();
void PrintLendingList(QWidget *owner, const QString &title, TSortListView *list);

// The page of the header: "Seite 3/7"; empty when the list fits on one page.
QString LendingPageText(int page, int pageCount);

// A medium number as typed in the lending editor: the prefix (before the
// separator, or the leading capital letters, or none when it begins with a
// digit or prefixes are off) and the trailing digits.
void SplitTypedMediumNumber(const QString &text, QString &prefix, int &number);
