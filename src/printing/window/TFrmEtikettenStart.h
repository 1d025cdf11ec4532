#pragma once

#include "EventGuard.h"

#include <QDialog>
#include <QLabel>

#include <functional>
#include <vector>

class QPushButton;

// One label of the picture.
class TLabelPanel : public QLabel
{
    Q_OBJECT

public:
    TLabelPanel(int position, QWidget *parent);
    int Position() const { return m_position; }
    std::function<void(int position, bool close)> OnChoose;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    int m_position;
};

// "Etikettendruck": a picture of the current label layout's sheet on which
// the user clicks the first label to print (a partly used sheet). Labels 1
// to 9 and 10 to 35 also answer the keys 1 to 9 and A to Z.
class TFrmEtikettenStart : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmEtikettenStart(QWidget *parent = nullptr);

    // True on "Weiter" with the chosen place (0 = the sheet's first label).
    static bool ChooseStartLabel(QWidget *owner, int &start);
    // Tests run the dialog here instead of exec().
    static void SetExecHook(std::function<int(TFrmEtikettenStart &)> hook);

    int Chosen() const { return m_chosen; }
    void Choose(int position);
    // The panels in place order (one list per format in use).
    const std::vector<TLabelPanel *> &Panels() const { return m_panels; }

    QWidget *PnRahmen = nullptr;
    QWidget *PnSeite = nullptr;
    QPushButton *BtnOK = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void addLabelPanels();
    void recolour();

    std::vector<TLabelPanel *> m_panels;
    int m_chosen = 0;
};

// The place a key chooses on a sheet of count labels, -1 for none: "1" to
// "9" the first nine, "A" to "Z" (either case) labels 10 to 35.
int StartLabelKeyPosition(QChar key, int count);
// A panel's caption: "#n (&k)" with its key, "#n" for a narrow panel or a
// label past 35.
QString StartLabelCaption(int number, bool narrow);
