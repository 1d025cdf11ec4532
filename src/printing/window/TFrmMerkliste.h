#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
struct TLayoutInfo;

// The queue of one layout: its media numbers, of which the user removes
// the marked ones or all.
class TFrmMerkliste : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmMerkliste(QWidget *parent = nullptr);

    // Shows the queue modally; true when closed with "&Schließen".
    bool Execute(bool inlays, TLayoutInfo *layout);
    static void SetExecHook(std::function<int(TFrmMerkliste &)> hook);

    QListWidget *LVMerkListe = nullptr;
    QPushButton *BtnLoeschen = nullptr;
    QPushButton *BtnAlleLoeschen = nullptr;
    QPushButton *BtnSchliessen = nullptr;
    QLabel *TxtLayout = nullptr;

private:
    void deleteSelected();
    void deleteAll();
    void keepListStop();

    bool m_inlays = false;
    int m_layoutNr = -1;
};
