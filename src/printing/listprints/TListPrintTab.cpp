/*
 * Adds filters and list fonts to a tab page and starts the print through the derived tab's run.
 * The derived class also supplies the key prefix under which the filter choice is stored.
 */
#include "TListPrintTab.h"

#include "DatabaseSettings.h"
#include "TListFilterGroup.h"
#include "TListFontPanel.h"

#include <QVBoxLayout>

TListPrintTab::TListPrintTab(QWidget *parent)
    : TListTabPage(parent)
    , GBFilter(new TListFilterGroup(this))
    , PnFonts(new TListFontPanel(this))
    , m_fontHost(new QWidget(this))
{
    m_fontHost->setObjectName(QStringLiteral("PnFontHost"));
    auto *hostLayout = new QVBoxLayout(m_fontHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    adopt(m_fontHost, PnFonts);
}

void TListPrintTab::ShareFonts(TListFontPanel *fonts)
{
    share(PnFonts, fonts);
}

void TListPrintTab::TakeSharedControls()
{
    TListTabPage::TakeSharedControls();
    adopt(m_fontHost, PnFonts);
}

void TListPrintTab::DatabaseOpened()
{
    TListTabPage::DatabaseOpened();
    // Fill must come before loadFilters: it empties the boxes and selects everything, which would
    // wipe out a choice loaded earlier.
    GBFilter->Fill();
    loadFilters();
    PnFonts->LoadFonts();
}

void TListPrintTab::loadFilters()
{
    if (DatabaseIni)
        GBFilter->LoadSelections(*DatabaseIni, filterPrefix());
}

void TListPrintTab::saveFilters()
{
    if (DatabaseIni)
        GBFilter->SaveSelections(*DatabaseIni, filterPrefix());
}

bool TListPrintTab::Print()
{
    TListFilters filters = GBFilter->Filters();
    // The filter group leaves the medium kinds unset; they come from the window.
    filters.Kinds = kinds();
    return run(filters);
}
