/*
 * Finds the unused numbers between the first and the last medium number and starts a new medium
 * from one of them. NummernLueckenSuchen drives it: it builds the dialog, calls Fill to load the
 * labels and the list, runs it and reads the selection from the dialog afterwards. The dialog
 * creates no medium itself but closes with a modal result: 1 asks for a medium with the selected
 * number, 6 for a medium without a given number, and other results for nothing.
 * MediumMitNummerAnlegen then hands prefix and number to the medium dialog.
 */
#include "TFrmLuecken.h"

#include "EventGuard.h"
#include "FocusFrame.h"
#include "MediaModel.h"
#include "MediumNumberGaps.h"
#include "ShellCommands.h"
#include "StringHelpers.h"
#include "TImgButton.h"
#include "TMediumInfo.h"
#include "TSortList.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Shared by all instances of the dialog; while it is empty, Run falls back to exec().
std::function<int(TFrmLuecken &)> lueckenExecHook;

// Each number drawn with its right end 60 pixels from the item's left.
class GapDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Works in two passes: the style paints the item without its text, so that background,
    // selection and focus look native, and the number is then drawn by hand into a narrower
    // rectangle. Right alignment at a fixed edge lines numbers of different length up at their
    // last digit.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // A copy is needed because the option is const and initStyleOption puts the item's text
        // into it, which has to go before the style draws.
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        plain.text.clear();
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);
        QRect text = option.rect;
        // Only the right edge moves: an item that starts at x = 2 has its number end at x = 62,
        // however wide the list is.
        text.setRight(option.rect.left() + 60);
        // The view uses one painter for its items, so the changed pen must not leak into the next
        // one.
        painter->save();
        painter->setPen(option.state & QStyle::State_Selected ? option.palette.highlightedText().color()
                                                              : option.palette.text().color());
        painter->drawText(text, Qt::AlignRight | Qt::AlignVCenter, index.data().toString());
        painter->restore();
    }
};

QLabel *whiteLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    // A plain child widget does not fill its background; without this the white Window colour set
    // below would not show.
    label->setAutoFillBackground(true);
    label->setFrameShape(QFrame::StyledPanel);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::white);
    label->setPalette(palette);
    label->setMinimumWidth(90);
    return label;
}

} // namespace

TFrmLuecken::TFrmLuecken(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmLuecken"));
    setWindowTitle(QStringLiteral("\"Lücken\" bei den Medien-Nummern"));
    setProperty("HelpContext", 1150);

    auto *numbers = new QGridLayout;
    numbers->addWidget(new QLabel(QStringLiteral("Erste Medien-Nr.:"), this), 0, 0);
    LbErste = whiteLabel(this, "LbErste");
    numbers->addWidget(LbErste, 0, 1);
    numbers->addWidget(new QLabel(QStringLiteral("Letzte Medien-Nr.:"), this), 1, 0);
    LbLetzte = whiteLabel(this, "LbLetzte");
    numbers->addWidget(LbLetzte, 1, 1);

    MemoHinweis = new QPlainTextEdit(this);
    MemoHinweis->setObjectName(QStringLiteral("MemoHinweis"));
    MemoHinweis->setReadOnly(true);
    MemoHinweis->setFocusPolicy(Qt::NoFocus);
    MemoHinweis->setPlainText(QStringList { QStringLiteral("In der rechts angezeigten Liste sind alle "),
        QStringLiteral("\"Lücken\" bei den Medien-Nummern "), QStringLiteral("aufgeführt."), QString(),
        QStringLiteral("Mit einem Doppelklick auf eine der "),
        QStringLiteral("angezeigten Nummern wird eine neues"),
        QStringLiteral("Medium mit dieser Nummer angelegt."), QString(),
        QStringLiteral("Ist die Liste leer, so wurden"), QStringLiteral("keine \"Lücken\" gefunden."),
        QString(), QStringLiteral("Weitere Hinweise: Taste <F1> drücken!") }
                                  .join(QLatin1Char('\n')));
    MemoHinweis->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoHinweis->setMinimumSize(300, 250);

    LbLuecken = new QListWidget(this);
    LbLuecken->setObjectName(QStringLiteral("LbLuecken"));
    // The list does not take ownership of a delegate; as its parent it deletes the delegate all
    // the same.
    LbLuecken->setItemDelegate(new GapDelegate(LbLuecken));
    LbLuecken->setFixedWidth(110);
    // Without gaps the list is empty, and Qt would show no focus in it.
    ShowFocusFrame(LbLuecken);
    Connect(LbLuecken, &QListWidget::itemSelectionChanged, this, &TFrmLuecken::UpdateButtons);
    // Closes with the same result as BtnNeuMitNummer, so both ways end in the same branch of
    // NummernLueckenSuchen.
    Connect(LbLuecken, &QListWidget::itemDoubleClicked, this, [this] { done(1); });

    BtnNeuMitNummer = new TImgButton(this);
    BtnNeuMitNummer->setObjectName(QStringLiteral("BtnNeuMitNummer"));
    BtnNeuMitNummer->SetKind(bkOK);
    BtnNeuMitNummer->SetCaption(QStringLiteral("Medium &anlegen"));
    BtnNeuMitNummer->SetModalResult(1);
    BtnNeuMitNummer->setToolTip(QStringLiteral("Legt eine neues Medium mit der ausgewählten Nummer an."));
    BtnNeuesMedium = new TImgButton(this);
    BtnNeuesMedium->setObjectName(QStringLiteral("BtnNeuesMedium"));
    BtnNeuesMedium->SetKind(bkFileNew);
    BtnNeuesMedium->SetCaption(QStringLiteral("&Neues Medium"));
    // This result needs no selected gap; a selected one lends the new medium just its prefix.
    BtnNeuesMedium->SetModalResult(6);
    BtnNeuesMedium->setToolTip(QStringLiteral("#KasNeu"));
    BtnSchliessen = new TImgButton(this);
    BtnSchliessen->setObjectName(QStringLiteral("BtnSchliessen"));
    BtnSchliessen->SetKind(bkClose);
    BtnSchliessen->SetCaption(QStringLiteral("&Schließen"));
    BtnSchliessen->SetModalResult(2);
    BtnSchliessen->SetCancel(true);
    BtnSchliessen->SetDefault(true);
    BtnSchliessen->setToolTip(QStringLiteral("#Zurück"));

    auto *left = new QVBoxLayout;
    left->addLayout(numbers);
    left->addWidget(MemoHinweis, 1);
    auto *upper = new QHBoxLayout;
    upper->addLayout(left, 1);
    upper->addWidget(LbLuecken);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnNeuMitNummer);
    buttons->addWidget(BtnNeuesMedium);
    buttons->addStretch(1);
    buttons->addWidget(BtnSchliessen);
    auto *column = new QVBoxLayout(this);
    column->addLayout(upper, 1);
    column->addLayout(buttons);
    BtnSchliessen->setFocus();
}

// Has to run before the dialog is shown, since the constructor leaves labels and list empty. A
// second call replaces the old content.
void TFrmLuecken::Fill()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TMediumNumberGaps gaps = FindMediumNumberGaps();
    QApplication::restoreOverrideCursor();
    LbErste->setText(gaps.first);
    LbLetzte->setText(gaps.last);
    LbLuecken->clear();
    LbLuecken->addItems(gaps.gaps);
    // Called directly because filling a list that had no selection emits no selection change, and
    // the buttons would keep their earlier state.
    UpdateButtons();
}

void TFrmLuecken::UpdateButtons()
{
    // Both buttons end in RunMediumDialog and therefore stay off without an installed medium
    // dialog.
    BtnNeuMitNummer->setEnabled(!LbLuecken->selectedItems().isEmpty() && MediumDialogInstalled());
    // With 14999 media the button is still on, with 15000 it is off.
    BtnNeuesMedium->setEnabled(CurrentMedium && MediaByLfdNr().Count() < 15000 && MediumDialogInstalled());
}

void TFrmLuecken::SetExecHook(std::function<int(TFrmLuecken &)> hook)
{
    lueckenExecHook = std::move(hook);
}

int TFrmLuecken::Run()
{
    return lueckenExecHook ? lueckenExecHook(*this) : exec();
}

TMediumInfo *MediumMitNummerAnlegen(const QString &prefix, const QString &numberText)
{
    // Receives the new medium from the dialog; a cancelled dialog gives nullptr to the caller
    // whatever was left here.
    TMediumInfo *medium = nullptr;
    if (!RunMediumDialog(medium, prefix, TrailingNumber(numberText), MediumKindCassette))
        return nullptr;
    return medium;
}

TMediumInfo *NummernLueckenSuchen(QWidget *owner)
{
    TFrmLuecken dialog(owner);
    dialog.Fill();
    const int result = dialog.Run();
    // The dialog has closed but still exists as a local object, so its list can be asked for the
    // selection.
    const QList<QListWidgetItem *> selected = dialog.LbLuecken->selectedItems();
    const QString gap = selected.isEmpty() ? QString() : selected.first()->text();
    if (result == 1 && !gap.isEmpty())
        return MediumMitNummerAnlegen(PrefixFromNumberText(gap), gap);
    if (result == 6) {
        // The prefix comes from the selected gap, but the empty number text leaves the number
        // open.
        if (!gap.isEmpty())
            return MediumMitNummerAnlegen(PrefixFromNumberText(gap), QString());
        // Without a selected gap the prefix is that of the current medium, or empty when there is
        // none.
        return MediumMitNummerAnlegen(CurrentMedium ? CurrentMedium->Praefix : QString(), QString());
    }
    return nullptr;
}
