#pragma once

#include <QDialog>
#include <QStringList>

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDynSet;

// "Erweiterte Stichwort-Suche ...": a term with the options of a text
// search; every keyword text of the chosen groups that it matches moves
// from the keyword chooser into the set list.
class TDlgSucheStw : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgSucheStw(QWidget *parent = nullptr);

    QLineEdit *EdtSuch = nullptr;
    QCheckBox *CBGanz = nullptr;
    QCheckBox *CBKlein = nullptr;
    std::array<QRadioButton *, 4> Modes {}; // RBExakt, RBAnfang, RBEnde, RBBeliebig
    QPushButton *BtnSuchen = nullptr;
    QPushButton *BtnAbbrechen = nullptr;

    // Adds the matches to the set list (none twice, whatever its case) and
    // takes them out of the chooser's texts.
    void Search(const TDynSet &groups, QStringList &setList, QStringList &chooser) const;
};

// Shows the dialog modally; true when it was closed with "&Suchen", the
// lists then changed.
bool ErweiterteStichwortSuche(
    QWidget *owner, const TDynSet &groups, QStringList &setList, QStringList &chooser);

// How the dialog is run (tests drive it instead of exec): the result of exec.
void SetSucheStwRunner(std::function<int(TDlgSucheStw &)> runner);
