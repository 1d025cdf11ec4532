/*
 * Holds three replaceable hooks (clock, quick info, list printing) and small conversions for the
 * lending dialogs. Each hook is empty until its setter is called: the clock then falls back to the
 * system time, the quick info to the main window, and printing does nothing. Moments become day
 * numbers in which 0 stands for no date, in both directions.
 */
#include "LendingSupport.h"

#include "DatabaseSettings.h"
#include "LendingData.h"
#include "MediaModel.h"
#include "StringHelpers.h"
#include "TFrmMenue.h"
#include "TMediumInfo.h"

#include "Table.h"

namespace {

// A local static is created on first use, so a setter may run during start-up of other modules.
std::function<QDateTime()> &clockHook()
{
    static std::function<QDateTime()> hook;
    return hook;
}

TMediumQuickInfo &quickInfo()
{
    static TMediumQuickInfo hook;
    return hook;
}

TLendingListPrint &listPrint()
{
    static TLendingListPrint hook;
    return hook;
}

// Besides A to Z the capital umlauts Ä, Ö and Ü count; small letters do not.
bool isPrefixLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QChar(0x00C4) || c == QChar(0x00D6)
        || c == QChar(0x00DC);
}

} // namespace

QDateTime LendingNow()
{
    return clockHook() ? clockHook()() : QDateTime::currentDateTime();
}

void SetLendingClock(std::function<QDateTime()> hook)
{
    clockHook() = std::move(hook);
}

double LendingDays(const QDateTime &moment)
{
    return moment.isValid() ? engine::Table::toDays(moment) : 0.0;
}

double LendingDays(const QDate &date)
{
    // The start of the day gives a date no time part.
    return date.isValid() ? engine::Table::toDays(date.startOfDay()) : 0.0;
}

QDate LendingDate(double days)
{
    return days == 0 ? QDate() : engine::Table::fromDays(days).date();
}

void SetLendingQuickInfo(TMediumQuickInfo show)
{
    quickInfo() = std::move(show);
}

void ShowLendingQuickInfo(TMediumInfo *medium)
{
    if (quickInfo())
        quickInfo()(medium);
    else if (TFrmMenue *main = FrmMenue())
        main->ShowMediumQuickInfo(medium);
}

void SetLendingListPrint(TLendingListPrint print)
{
    listPrint() = std::move(print);
}

bool LendingListPrintInstalled()
{
    return bool(listPrint());
}

void PrintLendingList(QWidget *owner, const QString &title, TSortListView *list)
{
    if (listPrint())
        listPrint()(owner, title, list);
}

QString LendingPageText(int page, int pageCount)
{
    return pageCount > 1 ? QStringLiteral("Seite %1/%2").arg(page).arg(pageCount) : QString();
}

void SplitTypedMediumNumber(const QString &text, QString &prefix, int &number)
{
    prefix.clear();
    const QString trimmed = text.trimmed();
    // With prefixes on and no separator typed, "AB12" gives prefix "AB" and number 12, "12" an
    // empty prefix. "ab12" also gets an empty prefix, since the scan stops at its first letter.
    if (DatabaseSettings.Prefix && !trimmed.isEmpty()) {
        if (!DatabaseSettings.Separator.isEmpty() && trimmed.contains(DatabaseSettings.Separator))
            prefix = PrefixFromNumberText(trimmed);
        else if (!trimmed.at(0).isDigit()) {
            int end = 0;
            while (end < trimmed.size() && isPrefixLetter(trimmed.at(end)))
                ++end;
            prefix = trimmed.left(end);
        }
    }
    number = TrailingNumber(trimmed);
}
