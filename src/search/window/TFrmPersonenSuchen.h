#pragma once

#include "StringHelpers.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QRadioButton;
class TExtDialog;
struct TPersInfo;

// "Suche von Personen-Namen": finds the persons of one group by last and
// first name (exactly, by sound or by their beginning) and lets the user
// change, delete and merge them. The organizing window opens it and gets
// back the person chosen with "&Gehe zu Person".
class TFrmPersonenSuchen : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmPersonenSuchen(QWidget *parent = nullptr);
    ~TFrmPersonenSuchen() override;

    // Modes: 1 same last names, 2 same first names, 3 similar names, 4 merge.
    // True when closed with "&Gehe zu Person"; the reference is then the
    // chosen person's.
    bool Execute(TPoolRef &ref, int mode);

    // Item flags (the item's picture): 0 none, 1 to be merged, 2 to keep.
    static int Flag(const QListWidgetItem *item);

    QComboBox *CBPersGruppe = nullptr;
    QLineEdit *EdtNachname = nullptr;
    QLineEdit *EdtVorname = nullptr;
    QGroupBox *RGNachname = nullptr;
    QGroupBox *RGVorname = nullptr;
    QGroupBox *RGVerknuepfung = nullptr;
    QButtonGroup *ModesNachname = nullptr;
    QButtonGroup *ModesVorname = nullptr;
    QButtonGroup *Verknuepfung = nullptr;
    QPushButton *BtnNeueSuche = nullptr;
    QPushButton *BtnWeitereSuche = nullptr;
    QPushButton *BtnGeheZu = nullptr;
    QPushButton *BtnZusammenfuehren = nullptr;
    QPushButton *BtnSchliessen = nullptr;
    QPushButton *BtnHilfe = nullptr;
    QLabel *TxtErgebnis = nullptr;
    QListWidget *LVErgebnis = nullptr;
    QMenu *PMErgebnis = nullptr;
    QAction *MIAendern = nullptr;
    QAction *MILoeschen = nullptr;
    QAction *MIZusammen = nullptr;
    QAction *MIBehalten = nullptr;
    QAction *MIMarkeWeg = nullptr;
    TExtDialog *DlgZusammenfuehren = nullptr;

    // Handlers, public for the tests that drive the window as a user would.
    void RunSearch(bool extend);
    void SetFlag(QListWidgetItem *item, int flag);
    void Merge();
    void ChangeSelected();
    void DeleteSelected();
    void UpdateControls();
    TPersInfo *Group() const;

    // Deleting a person (TFrmOrganisieren.AskDeletePerson): true when it
    // went. The organizing window installs it with its tree updates; until
    // then "Löschen der ausgewählten Person" stays disabled.
    static void SetDeletePerson(std::function<bool(TPoolRef ref, const QString &name)> ask);
    // Merging one person into another (TFrmOrganisieren.MergePerson), which
    // the organizing window installs with its tree updates; without it the
    // model merges alone.
    static void SetMergePerson(std::function<void(TPoolRef from, TPoolRef to)> merge);
    // How the window is run (tests drive it instead of exec).
    static void SetRunner(std::function<int(TFrmPersonenSuchen &)> runner);

private:
    QListWidgetItem *addPerson(int number, const QString &last, const QString &first);
    TPoolRef m_kept = 0;
};
