#pragma once

#include "MediaModel.h"
#include "TFont.h"

#include <QWidget>

#include <functional>

class QDoubleSpinBox;
class QLabel;
class QPushButton;
class TQDLKassVonBis;

// What the contents tab and the two list tabs share: the range of media
// ("Drucken der folgenden Medien: "), the medium kinds of the window's
// "Druck begrenzen auf:" and a font button with its caption.
class TListTabPage : public QWidget
{
    Q_OBJECT

public:
    explicit TListTabPage(QWidget *parent = nullptr);

    // The open database's number format and the current medium as the
    // range; called at every opening and before the tab is shown.
    virtual void DatabaseOpened();
    // Stores what the tab keeps when it is left.
    virtual void SaveSettings() { }
    // The print of the tab's button; true when a job ran.
    virtual bool Print() = 0;

    const TMediumInfo *From() const;
    const TMediumInfo *To() const;
    void SetRange(TMediumInfo *from, TMediumInfo *to);

    TQDLKassVonBis *KassVonBis2;
    // The window's choice of kinds; all kinds without a window.
    std::function<TMediumKinds()> MediumKinds;

protected:
    TMediumKinds kinds() const { return MediumKinds ? MediumKinds() : AllMediumKinds; }
    // A font button: ChooseFont within the sizes, then the caption label
    // (when given) and the change.
    QPushButton *fontButton(const char *name, const QString &caption, TFont &font, int minSize, int maxSize,
        QLabel *shown, std::function<void()> changed);
    // A margin in mm, 0 to 100 with one decimal; its changes are changes.
    QDoubleSpinBox *marginBox(QWidget *parent, const char *name);
    // Any change of what the tab prints.
    virtual void changed() { }
};
