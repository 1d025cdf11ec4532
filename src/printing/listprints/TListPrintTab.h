#pragma once

#include "ListRecordings.h"
#include "TListTabPage.h"

class TListFilterGroup;
class TListFontPanel;

// What the two list tabs add to a tab page: the filter group, whose choice
// each tab stores under its own key prefix, the two list fonts (one panel
// per print window, moving with the tab shown) and the start of a print
// with the filters and the window's medium kinds.
class TListPrintTab : public TListTabPage
{
    Q_OBJECT

public:
    explicit TListPrintTab(QWidget *parent = nullptr);

    // The filter boxes filled, then the tab's stored filter choice and the
    // list fonts.
    void DatabaseOpened() override;
    bool Print() override;
    void TakeSharedControls() override;
    // The page gives up its own font panel for the window's one.
    void ShareFonts(TListFontPanel *fonts);

    TListFilterGroup *GBFilter;
    TListFontPanel *PnFonts;

protected:
    // The section of the list tabs' settings.
    static QString listSection() { return QStringLiteral("Drucken\\Listen"); }
    // Where the font panel sits on the page.
    QWidget *fontHost() const { return m_fontHost; }
    // The key prefix of the filter choice shown ("TSMListen-").
    virtual QString filterPrefix() const = 0;
    void loadFilters();
    void saveFilters();
    // The print of the list with the filters of the group and the kinds.
    virtual bool run(const TListFilters &filters) = 0;

private:
    QWidget *m_fontHost;
};
