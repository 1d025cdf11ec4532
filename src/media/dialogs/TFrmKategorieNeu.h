#pragma once

#include <QDialog>

class QLabel;
class TExtDialog;
class TImgButton;
class TMyCheckBox;
class TMyComboBox;
class TMyEdit;
struct TKategorie;

// "Neue Kategorie anlegen ...": a category with its names and captions,
// optionally based on a standard category and optionally with the keyword
// and person groups of another one. Made for each use and freed afterwards.
class TFrmKategorieNeu : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmKategorieNeu(QWidget *parent = nullptr);

    // The new, stored category, or nullptr when the user cancelled.
    static TKategorie *Execute(QWidget *parent = nullptr);

    // The stored category after "&Übernehmen"; nullptr before.
    TKategorie *Created() const { return m_created; }
    // The category as "&Übernehmen" would build it (not stored, owned by the caller).
    TKategorie *BuildCategory() const;

    TMyEdit *EdtKatName;
    TMyEdit *EdtKatKurz;
    TMyEdit *EdtKatTitel;
    TMyEdit *EdtKatKlasse;
    TMyCheckBox *CBKatKlasse;
    TMyCheckBox *CBBasiertAuf;
    TMyComboBox *CBBasis;
    TMyCheckBox *CBWieKategorie;
    TMyComboBox *CBKategorie;
    QLabel *LbHinweis;
    TImgButton *BtnUebernehmen;
    TImgButton *BtnVerwerfen;
    TExtDialog *DlgKatExists;

private:
    void UpdateButtons();
    void UebernehmenClick();
    void DrawCategoryItem(TMyComboBox *box, int index, const QRect &rect);

    TKategorie *m_created = nullptr;
};
