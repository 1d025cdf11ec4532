#pragma once

#include "DatabaseSettings.h"
#include "ProgramSettings.h"
#include "TColor.h"

#include <QDialog>
#include <QHash>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class TExtDialog;
class TUseBar;
struct TLookupInfo;

// The options dialog: display, input, title sorting, occupancy bars,
// medium numbers, protection and the rest, of the program and of the open
// database. Every page is written by "&Übernehmen" alone; "&Verwerfen"
// writes nothing.
class TFrmOptionen : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmOptionen(QWidget *parent = nullptr);
    ~TFrmOptionen() override;

    QTabWidget *PageControl1 = nullptr;
    QPushButton *BtnOK = nullptr;
    QPushButton *BtnNein = nullptr;
    QPushButton *BtnHilfe = nullptr;
    // Anzeige
    QComboBox *CBAufnTimeCode = nullptr;
    QComboBox *CBAufnLaenge = nullptr;
    QComboBox *CBMotivTimeCode = nullptr;
    QComboBox *CBMotivLaenge = nullptr;
    QCheckBox *CBExtraA = nullptr;
    QCheckBox *CBExtraB = nullptr;
    QLineEdit *EdtExtraA = nullptr;
    QLineEdit *EdtExtraB = nullptr;
    // Automatische Suche
    std::array<QRadioButton *, 6> RG_AutoSuch {};
    QCheckBox *CBTitelCheck = nullptr;
    // Sortierung von Titeln
    QCheckBox *CBTitelSort = nullptr;
    QWidget *PnTitelSort = nullptr;
    QListWidget *ELVArtikel = nullptr;
    QPushButton *BtnArtikelNeu = nullptr;
    QPushButton *BtnArtikelLoeschen = nullptr;
    // Belegungsanzeige
    std::array<QComboBox *, 7> ColorBoxes {}; // Tags 4 to 10
    QPushButton *BtnVorgabe = nullptr;
    TUseBar *Belegung = nullptr;
    QCheckBox *CBKapazitaet = nullptr;
    QRadioButton *RBBelegAnzImmer = nullptr;
    QRadioButton *RBBelegAnzZeitIndex = nullptr;
    QRadioButton *RBBelegAnzNie = nullptr;
    // Medien-Nummer
    QComboBox *CBZiffernAnzahl = nullptr;
    QCheckBox *CBKassVornullen = nullptr;
    QCheckBox *CBKassPraefix = nullptr;
    QWidget *PnKasPraefix = nullptr;
    QComboBox *CBPraefixLaenge = nullptr;
    QLineEdit *EdtPraefixTrenner = nullptr;
    QWidget *PnEindeutig = nullptr;
    QRadioButton *RBKassNrEindeutig = nullptr;
    QRadioButton *RBKassNrNurPraefix = nullptr;
    QLabel *TxtKassVorschau = nullptr;
    // Schutz
    QLabel *LbPwdAlt = nullptr;
    QLineEdit *EdtPwdAlt = nullptr;
    QWidget *PnSchutz = nullptr;
    QLineEdit *EdtPwdNeu1 = nullptr;
    QLineEdit *EdtPwdNeu2 = nullptr;
    QCheckBox *CBPwdAktiv = nullptr;
    // Sonstiges
    QCheckBox *CBDruckOptionen = nullptr;
    QCheckBox *CBTeilNutzen = nullptr;
    QCheckBox *CBProgEnde = nullptr;
    QCheckBox *CBKlaenge = nullptr;

    TExtDialog *DlgPassword = nullptr;
    TExtDialog *MsgZiffern = nullptr;
    TExtDialog *MsgZeichen = nullptr;
    TExtDialog *MsgNichtGespeichert = nullptr;
    TExtDialog *DlgDoppelteBezNeu = nullptr;
    TExtDialog *DlgDoppelteBezAlt = nullptr;
    TExtDialog *DlgLeereEingabe = nullptr;
    TExtDialog *DlgArtikelLoeschen = nullptr;

    // Handlers, public for the tests that drive the dialog as a user would.
    void UpdateNumberPreview();
    void DigitsChanged();
    void PrefixLengthChanged();
    void SeparatorChanged();
    void OldPasswordEntered();
    int CheckPassword();
    void LoadProtectionPage();
    void NewArticle();
    void DeleteArticle();
    void ArticleEdited(int row);
    void ColourChosen(int tag);
    // "&Übernehmen": false when the dialog stays open.
    bool Accept();
    void Discard();

    // The page shown at the next opening (the page closed on last).
    static int RememberedPage;

private:
    // What the settings were before "&Übernehmen", in memory and in their
    // files' texts.
    struct StoredSettings
    {
        StoredSettings();
        void Restore() const;
        TDatabaseSettings Database;
        TProgramOptions Program;
        bool Sound; // the colours are program options
        QString DatabaseText;
        QString ProgramText;
    };
    // Writes the catalogue's settings file, then the program's; false,
    // with the user told which file failed, when either cannot be written.
    bool writeSettingsFiles(const StoredSettings &before);
    void load();
    void commitArticles();
    TColor chosenColour(int tag) const;
    bool FPwdModified = false;
    bool FChanging = false;
    int FDigits = 3;
    int FPrefixLength = 2;
    int FLastPage = 4;
    QHash<TLookupInfo *, QString> FStoredNames;
};

// Runs the dialog; true when it was closed with "&Übernehmen".
bool ExecuteOptions();
// How the dialog is run (tests drive it instead of exec): the result of exec.
void SetOptionsRunner(std::function<int(TFrmOptionen &)> runner);
// Installs "&Optionen" (AcExOptionen) with the main window.
void InstallOptionsDialog();
