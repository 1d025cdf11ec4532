#pragma once

#include "StringHelpers.h"

#include <QDialog>
#include <QList>

#include <memory>

class QGroupBox;
class QLabel;
class TExtDialog;
class TImgButton;
class TMyEdit;
class TMyListBox;
class TMyTable;
struct TStwInfo;

// Search, choose (one or several), add and rename keywords of one keyword
// group. Made on first use into DlgStichworte and kept until the database
// closes (FreePickDialogs).
class TDlgStichworte : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgStichworte(QWidget *parent = nullptr);
    ~TDlgStichworte() override;

    // The chosen number; 0 when several were chosen (their numbers stand in
    // Selection, in list order); -1 when cancelled. A threshold of -1 lets
    // the pool's size decide, 0 lists only through "&Suchen".
    int Execute(TStwInfo *group, int threshold);
    // True when the keyword's text was changed.
    bool EditKeyword(TStwInfo *group, int number);
    // False for an unknown group.
    bool EditKeywordRef(TPoolRef ref);

    QList<int> Selection;
    // A keyword was renamed while the dialog was open.
    bool Renamed = false;

    QGroupBox *GBSuchen;
    TMyEdit *EdtSuchen;
    TImgButton *BtnSuchen;
    TImgButton *BtnHinzufuegen;
    QLabel *LbListe;
    TMyListBox *LBStichworte;
    TImgButton *BtnHilfe;
    TImgButton *BtnAendern;
    TImgButton *BtnUebernehmen;
    TImgButton *BtnAbbruch;
    TExtDialog *DlgNewStwExists;
    TExtDialog *DlgStwExists;

    // Lists the keywords that begin with the text.
    void FillList(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void OpenPool(TStwInfo *group);
    void SearchChanged();
    void ListClicked();
    void UebernehmenClick();
    void HinzufuegenClick();
    void AendernClick();
    // Asks the new text and writes it; the text written goes to `text`.
    bool RenameKeyword(int number, QString &text);

    TStwInfo *m_group = nullptr;
    int m_threshold = 0;
    int m_chosen = -1;
    std::unique_ptr<TMyTable> m_table;
};

extern TDlgStichworte *DlgStichworte;
// The dialog, made when needed.
TDlgStichworte *StichworteDialog();
