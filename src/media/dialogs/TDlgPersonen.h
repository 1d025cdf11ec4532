#pragma once

#include <QDialog>
#include <QList>
#include <QSize>

#include <memory>

class QGroupBox;
class QLabel;
class QWidget;
class TExtDialog;
class TImgButton;
class TMyEdit;
class TMyListBox;
class TMyTable;
struct TPersInfo;

// Search, choose (one or several), add and rename persons of one person
// group. Made on first use into DlgPersonen and kept until the database
// closes (FreePickDialogs); freeing it frees the rename dialog too.
class TDlgPersonen : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgPersonen(QWidget *parent = nullptr);
    ~TDlgPersonen() override;

    // The chosen number; 0 when several were chosen (see Selection); -1
    // when cancelled. Threshold as the keyword dialog's.
    int Execute(TPersInfo *group, const QString &captionSuffix, bool multiSelect, int threshold);

    QList<int> Selection;
    bool Renamed = false;

    // The search part.
    QWidget *PnSuchen;
    QGroupBox *GBSuchen;
    TMyEdit *EdtSuchen;
    TImgButton *BtnSuchen;
    TImgButton *BtnHinzufuegen;
    QLabel *LbListe;
    TMyListBox *LBPersonen;
    QLabel *LbWahl;
    TImgButton *BtnAendern;
    TImgButton *BtnUebernehmen;
    TImgButton *BtnAbbruch;
    // The new-person part.
    QGroupBox *PnNeu;
    TMyEdit *EdtNachname;
    TMyEdit *EdtVorname;
    TImgButton *BtnNeuOK;
    TImgButton *BtnNeuVerwerfen;
    TExtDialog *DlgNewNameExists;

    void FillList(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void ShowSearchPart();
    void SearchChanged();
    void ListClicked();
    void UebernehmenClick();
    void HinzufuegenClick();
    void NeuOKClick();
    void AendernClick();

    TPersInfo *m_group = nullptr;
    int m_threshold = 0;
    int m_chosen = -1;
    // The size the search part had when the new-person part replaced it.
    QSize m_searchSize;
    std::unique_ptr<TMyTable> m_table;
};

extern TDlgPersonen *DlgPersonen;
TDlgPersonen *PersonenDialog();

// Frees the keyword and person pick dialogs (and the rename dialog): the
// main window calls it when the database closes.
void FreePickDialogs();
