#pragma once

#include "ListRecordings.h"

#include <QGroupBox>

class TFilterBox;
class TMyMemIniFile;
class QMenu;

// "Filter / Einschränkungen: ": the six filter boxes of the list tabs with
// their popup menu. Every box keeps its entries' record numbers, never
// their places, so a project or location added or deleted later leaves the
// stored choice on the same entries. Filled again at every opening of a
// database (Fill), before a stored choice is applied.
class TListFilterGroup : public QGroupBox
{
    Q_OBJECT

public:
    explicit TListFilterGroup(QWidget *parent = nullptr);

    void Fill();
    TListFilters Filters() const;
    void LoadSelections(const TMyMemIniFile &ini, const QString &prefix);
    void SaveSelections(TMyMemIniFile &ini, const QString &prefix) const;

    TFilterBox *FBKategorien;
    TFilterBox *FBKlassen;
    TFilterBox *FBAufnGeraete;
    TFilterBox *FBProjekte;
    TFilterBox *FBVideonormen;
    TFilterBox *FBStandorte;
    QMenu *PMFilterBoxen;

private:
    TFilterBox *box(const char *name, const QString &label, int tag);
    TFilterBox *m_popupBox = nullptr;
};
