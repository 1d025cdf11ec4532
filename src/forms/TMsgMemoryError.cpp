/*
 * Builds the whole window in the constructor, with the two message labels still empty, so that
 * ShowMemoryError only has to set their texts and run the dialog. The labels are children of the
 * sunken frame and the button stands below it; ShowMemoryError returns when the dialog is closed.
 */
#include "TMsgMemoryError.h"

#include "FontSubstitution.h"
#include "TImgButton.h"
#include "TMyImageList.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

TMsgMemoryError::TMsgMemoryError(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MsgMemoryError"));
    setWindowTitle(QStringLiteral("Ressourcen- oder Speichermangel!"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFont(ProgramFont(QStringLiteral("Arial"), 13));
    QPalette red = palette();
    red.setColor(QPalette::WindowText, Qt::red);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::StyledPanel);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Label1 = new QLabel(QStringLiteral("In der Anwendung trat folgendes Problem auf:"), Bevel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setPalette(red);
    TxtMessage1 = new QLabel(Bevel1);
    TxtMessage1->setObjectName(QStringLiteral("TxtMessage1"));
    // Plain text keeps a message that contains angle brackets from being read as markup.
    TxtMessage1->setTextFormat(Qt::PlainText);
    TxtMessage1->setWordWrap(true);
    TxtMessage1->setPalette(red);
    TxtMessage2 = new QLabel(Bevel1);
    TxtMessage2->setObjectName(QStringLiteral("TxtMessage2"));
    TxtMessage2->setTextFormat(Qt::PlainText);
    TxtMessage2->setWordWrap(true);
    // Replaces the 13 point font that the other labels inherit from the dialog.
    TxtMessage2->setFont(ProgramFont(QStringLiteral("Arial"), 11));
    TxtMessage2->setPalette(red);
    auto *frame = new QVBoxLayout(Bevel1);
    frame->addWidget(Label1);
    frame->addWidget(TxtMessage1);
    frame->addWidget(TxtMessage2);

    BitBtn1 = new TImgButton(bkOK, this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Bevel1);
    layout->addWidget(BitBtn1, 0, Qt::AlignHCenter);
    setMinimumWidth(360);
}

void ShowMemoryError(TMsgMemoryError *window, const QString &message, const QString &extraAdvice)
{
    window->TxtMessage1->setText(message);
    // The advice is inserted before the full stop and so has to bring its own leading space; an
    // empty one gives "Beenden Sie andere (laufende) Programme."
    window->TxtMessage2->setText(
        QStringLiteral("Beenden Sie andere (laufende) Programme") + extraAdvice + QLatin1Char('.'));
    QApplication::beep();
    window->exec();
}
