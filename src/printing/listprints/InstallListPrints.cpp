#include "InstallListPrints.h"

#include "FreeCapacity.h"
#include "FreeCapacityList.h"
#include "LendingSupport.h"
#include "ShellCommands.h"
#include "SortListViewPrint.h"
#include "TFrmDrucken.h"
#include "TFrmFreieKapazitaet.h"
#include "TFrmPrintOptions.h"
#include "TListFontPanel.h"
#include "TPrintProgress.h"
#include "TPrinter.h"
#include "TQDLKassVonBis.h"
#include "TSEListen.h"
#include "TSInhalt.h"
#include "TSMListen.h"
#include "TSortListView.h"

#include <QCheckBox>
#include <QPointer>

#include <memory>
#include <type_traits>

namespace {

template<class Page> void addTab(TFrmDrucken &window, int number, const QString &caption, int helpContext)
{
    auto *page = new Page;
    // The tabs of one window share one range control and one pair of list
    // fonts: the first tab's, moving onto the tab shown.
    page->ShareRange(window.findChild<TQDLKassVonBis *>(QStringLiteral("KassVonBis2")));
    if constexpr (std::is_base_of_v<TListPrintTab, Page>)
        page->ShareFonts(window.findChild<TListFontPanel *>(QStringLiteral("PnFonts")));
    QPointer<TFrmDrucken> host(&window);
    page->OnRangeChanged = [host] {
        if (host)
            host->ListRangeChanged();
    };
    page->MediumKinds = [host]() -> TMediumKinds {
        if (!host)
            return AllMediumKinds;
        TMediumKinds kinds = 0;
        for (QCheckBox *box : { host->CBIntern, host->CBKassetten, host->CBDVD, host->CBExtern })
            if (box && box->isChecked())
                kinds |= MediumKindBit(box->property("Tag").toInt());
        return kinds ? kinds : AllMediumKinds;
    };
    // A page takes up the opened database when it is next shown.
    auto stale = std::make_shared<bool>(true);
    TPrintTabPage tab;
    tab.Number = number;
    tab.Caption = caption;
    tab.HelpContext = helpContext;
    tab.Page = page;
    tab.Activated = [page, stale] {
        page->TakeSharedControls();
        if (*stale) {
            page->DatabaseOpened();
            *stale = false;
        }
    };
    // A page not shown since the opening holds nothing of this database.
    tab.Leaving = [page, stale] {
        if (!*stale)
            page->SaveSettings();
    };
    tab.Print = [page] { page->Print(); };
    window.AddTabPage(tab);
    // Every page of a newly opened database starts from it again, and no
    // medium of the closed one stays in the range.
    QPointer<TQDLKassVonBis> range(page->KassVonBis2);
    AddDatabaseClosedHandler([stale, range] {
        *stale = true;
        if (range) {
            range->SetRangeFrom(nullptr);
            range->SetRangeTo(nullptr);
        }
    });
}

} // namespace

void InstallListPrints()
{
    SetLendingListPrint([](QWidget *owner, const QString &title, TSortListView *list) {
        if (!list)
            return;
        TSortListViewPrint how;
        how.Title = title;
        PrintSortListView(owner, *list, how);
    });
    SetFreeCapacityPrinter([](QWidget *owner, const std::vector<TFreeStretch> &stretches, int neededMinutes) {
        if (!AskPrintOptions())
            return;
        {
            TPrintProgress progress(owner, int(stretches.size()));
            PrintFreeCapacityList(ZorPrinter(), stretches, neededMinutes);
        }
        ConfirmJobPrinted(owner);
    });
    AddPrintTabFactory(TFrmDrucken::TabInhalt, [](TFrmDrucken &window) {
        addTab<TSInhalt>(window, TFrmDrucken::TabInhalt, QStringLiteral("Inhaltsverzeichnis"), 183);
    });
    AddPrintTabFactory(TFrmDrucken::TabMListen, [](TFrmDrucken &window) {
        addTab<TSMListen>(window, TFrmDrucken::TabMListen, QStringLiteral("Mehrzeilige Listen"), 41);
    });
    AddPrintTabFactory(TFrmDrucken::TabEListen, [](TFrmDrucken &window) {
        addTab<TSEListen>(window, TFrmDrucken::TabEListen, QStringLiteral("Einzeilige Listen"), 356);
    });
}
