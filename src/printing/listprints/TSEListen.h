#pragma once

#include "SingleLineList.h"
#include "TListPrintTab.h"

#include <array>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QRadioButton;
class QToolButton;

// The tab "Einzeilige Listen": the list kind, six columns of content, font
// attribute, colour and width (the first two also the sort keys with their
// directions), heads, margins, fonts and the filters. Each list kind keeps
// its own columns, margins, directions, heads and filter choice: stored
// when another kind is chosen or the tab is left, read back when the kind
// is shown again.
class TSEListen : public TListPrintTab
{
    Q_OBJECT

public:
    explicit TSEListen(QWidget *parent = nullptr);

    void DatabaseOpened() override;
    void SaveSettings() override;
    TSingleLineListOptions Options() const;
    TListKind ShownListKind() const;

    std::array<QRadioButton *, 3> RGEListenArt {};
    // Per column 1 to 6: content, attribute, colour, width.
    std::array<QComboBox *, 6> CBSpInhalt {};
    std::array<QComboBox *, 6> CBSpAttribut {};
    std::array<QComboBox *, 6> CBSpFarbe {};
    std::array<QComboBox *, 6> CBSpBreite {};
    QToolButton *BtnSortAbst1;
    QToolButton *BtnSortAbst2;
    QCheckBox *CBSpaltenKoepfe;
    QCheckBox *CBEZLAlphaSort;
    QDoubleSpinBox *FIEListLinks;
    QDoubleSpinBox *FIEListRechts;

protected:
    QString filterPrefix() const override;
    bool run(const TListFilters &filters) override;

private:
    // The list kind chosen becomes the one shown: its keys, its defaults,
    // then what is stored for it.
    void showKind(TListKind kind);
    void loadColumns();
    void saveColumns();
    QString kindKey(const char *key) const;
    void fillKeys();
    void columnChanged(int column);
    TListKind m_shownKind = lkNormal;
};
