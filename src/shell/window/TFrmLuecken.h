#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class TImgButton;
struct TMediumInfo;

// The gaps between the medium numbers: the first and the last number of
// the catalogue, every number between them that no medium has, and a new
// cassette with a chosen gap's number.
class TFrmLuecken : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmLuecken(QWidget *parent = nullptr);

    QLabel *LbErste = nullptr;
    QLabel *LbLetzte = nullptr;
    QListWidget *LbLuecken = nullptr;
    QPlainTextEdit *MemoHinweis = nullptr;
    TImgButton *BtnNeuMitNummer = nullptr;
    TImgButton *BtnNeuesMedium = nullptr;
    TImgButton *BtnSchliessen = nullptr;

    // Fills the labels and the list from the catalogue.
    void Fill();
    void UpdateButtons();

    // Runs the dialog in place of exec() (tests); the result is the modal
    // result the dialog closed with.
    static void SetExecHook(std::function<int(TFrmLuecken &)> hook);
    int Run();
};

// The dialog, then what its result asks for: the new medium or nullptr.
TMediumInfo *NummernLueckenSuchen(QWidget *owner);
// A new cassette through the medium dialog with the prefix and the number
// at the end of the number text (0, the dialog's choice, when it has none).
TMediumInfo *MediumMitNummerAnlegen(const QString &prefix, const QString &numberText);
