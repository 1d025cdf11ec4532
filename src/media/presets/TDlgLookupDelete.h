#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class TImgButton;
class TLookupClass;
class TMyComboBox;
class TMyRadioButton;
struct TLookupInfo;

// "Löschen eines Eintrages?": asked before an entry of a lookup list is
// deleted that media, recordings or categories may still name. It warns and
// lets the user choose what those references become: no entry or another
// entry of the same list. It only answers; the caller moves the references
// and deletes the entry. One instance, made on first use and kept to the
// end of the program; the radio buttons keep the previous choice.
class TDlgLookupDelete : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgLookupDelete(QWidget *parent = nullptr);
    ~TDlgLookupDelete() override;

    // True when the user pressed OK. The phrase names the kind of entry
    // with its article in the genitive ("eines Aufnahme-Gerätes"). After
    // the call Replacement() holds the entry chosen under RBAndereInfo, or
    // nullptr for RBLoeschen and for Cancel.
    static bool Execute(const QString &phrase, TLookupClass *lookup, TLookupInfo *entry);
    static TDlgLookupDelete *Instance();
    TLookupInfo *Replacement() const { return m_replacement; }

    QLabel *LbWarnung;
    QLabel *LbHinweis;
    TMyRadioButton *RBLoeschen;
    TMyRadioButton *RBAndereInfo;
    TMyComboBox *CBAuswahl;
    TImgButton *BtnOK;
    TImgButton *BtnCancel;

private:
    bool Run(const QString &phrase, TLookupClass *lookup, TLookupInfo *entry);
    void UpdateChoice();

    TLookupInfo *m_replacement = nullptr;
};

// The dialog once made; nullptr before the first use and after it went.
extern TDlgLookupDelete *DlgLookupDelete;
