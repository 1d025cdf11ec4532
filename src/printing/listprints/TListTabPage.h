#pragma once

#include "MediaModel.h"

#include <QWidget>

#include <functional>

class QDoubleSpinBox;
class QString;
class TQDLKassVonBis;

// What the contents tab and the two list tabs share: the range of media
// ("Drucken der folgenden Medien: "), the medium kinds of the window's
// "Druck begrenzen auf:" and the margins. Inside the print window the three
// tabs share one range control, which moves onto the tab shown with its
// range (TakeSharedControls); a page on its own keeps its own.
class TListTabPage : public QWidget
{
    Q_OBJECT

public:
    explicit TListTabPage(QWidget *parent = nullptr);

    // The open database's number format, the current medium as the range
    // and the stored settings of the tab; called at every opening before
    // the tab is shown.
    virtual void DatabaseOpened();
    // Stores what the tab keeps when it is left.
    virtual void SaveSettings() { }
    // The print of the tab's button; true when a job ran.
    virtual bool Print() = 0;

    // The page gives up its own range control for the window's one.
    void ShareRange(TQDLKassVonBis *range);
    // The shared controls move onto this page (when it becomes shown).
    virtual void TakeSharedControls();

    const TMediumInfo *From() const;
    const TMediumInfo *To() const;
    void SetRange(TMediumInfo *from, TMediumInfo *to);

    TQDLKassVonBis *KassVonBis2;
    // The window's choice of kinds; all kinds without a window.
    std::function<TMediumKinds()> MediumKinds;
    // Told when the user changes the range, so that the window counts it.
    std::function<void()> OnRangeChanged;

protected:
    TMediumKinds kinds() const { return MediumKinds ? MediumKinds() : AllMediumKinds; }
    // Where the range control sits on the page.
    QWidget *rangeHost() const { return m_rangeHost; }
    // "Rand links:" and "Rand rechts:" side by side, in mm from 0 to 100
    // with one decimal; their changes are changes.
    QWidget *marginRow(
        const char *leftName, const char *rightName, QDoubleSpinBox *&left, QDoubleSpinBox *&right);
    // Margins are stored in mm x 100 under the keys of the section.
    static void loadMargins(const QString &section, const QString &leftKey, const QString &rightKey,
        QDoubleSpinBox *left, QDoubleSpinBox *right);
    static void saveMargins(const QString &section, const QString &leftKey, const QString &rightKey,
        const QDoubleSpinBox *left, const QDoubleSpinBox *right);
    // Moves a shared control into a host of this page.
    static void adopt(QWidget *host, QWidget *control);
    // The page's own control gives way to the window's one.
    template<class Control> static void share(Control *&own, Control *shared)
    {
        if (!shared || shared == own)
            return;
        delete own;
        own = shared;
    }
    // Any change of what the tab prints.
    virtual void changed() { }

private:
    void wireRange();
    QWidget *m_rangeHost;
};
