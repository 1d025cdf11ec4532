#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class TImgButton;

// Reports that memory or system resources ran out. It is made before it is
// needed, so that showing it allocates as little as possible; the program ends
// after it.
class TMsgMemoryError : public QDialog
{
    Q_OBJECT

public:
    explicit TMsgMemoryError(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLabel *TxtMessage1 = nullptr;
    QLabel *TxtMessage2 = nullptr;
    QFrame *Bevel1 = nullptr;
    TImgButton *BitBtn1 = nullptr;
};

// Fills the two texts, beeps and shows the window modally. The exception
// handler passes " oder erweitern Sie Ihren Arbeitsspeicher" as extra
// advice when memory ran out, nothing for other resources.
void ShowMemoryError(TMsgMemoryError *window, const QString &message, const QString &extraAdvice);
