/*
 * Lets the user pick a target medium and then copies or assigns one recording to it, or copies a
 * whole medium's recordings onto it. The two entry methods set the mode, fill the list and run the
 * dialog. While it is open, the selection keeps m_target up to date, and Confirm checks the target
 * before closing. The copying or assigning itself happens after exec, guided by the dialog result
 * and m_target. A whole medium goes onto an occupied target only after the user agrees to delete
 * its recordings.
 */
#include "TFrmKopierZiel.h"

#include "ChangeHub.h"
#include "EventGuard.h"
#include "FormHelpers.h"
#include "ImageButtonKinds.h"
#include "Kopie.h"
#include "MediaModel.h"
#include "MessageParts.h"
#include "RecordingEntry.h"
#include "ShellCommands.h"
#include "StringHelpers.h"
#include "TAufnInfo.h"
#include "TImgButton.h"
#include "TMediumInfo.h"
#include "TMyListBox.h"
#include "TSortList.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// The medium's number text 10 pixels from the left.
class TargetDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The style draws the row with its text removed, which leaves the background and the
    // selection; the text then follows with its own indent. Without clearing item.text it would
    // appear twice.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        item.text.clear();
        item.widget->style()->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
        painter->save();
        painter->setPen(item.palette.color(
            item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(option.rect.adjusted(10, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
            index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
};

} // namespace

TMediumInfo *NewMediumAfterCurrent()
{
    TMediumInfo *medium = nullptr;
    const QString prefix = CurrentMedium ? CurrentMedium->Praefix : QString();
    const int number = CurrentMedium ? CurrentMedium->Nummer : 1;
    // The dialog hands the new medium back through the first argument, so both a refusal and a
    // pointer that is still null end here with nothing changed.
    if (!RunMediumDialog(medium, prefix, number, 0) || !medium)
        return nullptr;
    // The new medium becomes current before the notice goes out, so code handling the notice
    // already finds it in CurrentMedium.
    CurrentMedium = medium;
    NotifyMediumAdded(medium);
    return medium;
}

TFrmKopierZiel::TFrmKopierZiel(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmKopierZiel"));

    PnTitel = new QFrame(this);
    PnTitel->setObjectName(QStringLiteral("PnTitel"));
    PnTitel->setFrameShape(QFrame::StyledPanel);
    TxtTitel = new QLabel(PnTitel);
    TxtTitel->setObjectName(QStringLiteral("TxtTitel"));
    TxtTitel->setTextFormat(Qt::PlainText);
    auto *title = new QHBoxLayout(PnTitel);
    title->addWidget(TxtTitel);
    LbHinweis = new QLabel(this);
    LbHinweis->setObjectName(QStringLiteral("LbHinweis"));
    LbHinweis->setWordWrap(true);
    Label1 = new QLabel(QStringLiteral("Ziel-Medium:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    LBZiel = new TMyListBox(this);
    LBZiel->setObjectName(QStringLiteral("LBZiel"));
    LBZiel->setItemDelegate(new TargetDelegate(LBZiel));
    Label1->setBuddy(LBZiel);

    BtnOK = new TImgButton(bkOK, this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->SetCaption(QStringLiteral("&OK"));
    // The target is checked before the dialog closes.
    BtnOK->SetModalResult(mrNone);
    BtnAbbruch = new TImgButton(bkCancel, this);
    BtnAbbruch->setObjectName(QStringLiteral("BtnAbbruch"));
    BtnAbbruch->SetCaption(QStringLiteral("&Abbrechen"));
    BtnNeueKassette = new TImgButton(bkNew, this);
    BtnNeueKassette->setObjectName(QStringLiteral("BtnNeueKassette"));
    BtnNeueKassette->SetCaption(QStringLiteral("&Neues Medium"));
    BtnNeueKassette->SetModalResult(mrNone);
    BtnNeueKassette->setEnabled(MediumDialogInstalled());

    // CheckTarget acts on the answer number, which follows the button order: changing the order
    // here means changing its switch too.
    DlgNichtLeer
        = MakeMessage(this, "DlgNichtLeer", QStringLiteral("Ziel-Kassette nicht leer!"), mtConfirmation,
            { QStringLiteral("Das ausgewählte Medium \"%s\" ist nicht leer, sondern enthält %s!"), QString(),
                QStringLiteral(
                    "Das Kopieren eines kompletten Mediums kann nur auf ein leeres Ziel-Medium erfolgen."),
                QString(),
                QStringLiteral(
                    "Sollen ALLE vorhandenen Titel / Aufnahmen auf dem Ziel-Medium gelöscht werden?") },
            QStringList { QStringLiteral("&Löschen"), QStringLiteral("A&ndere Ziel-Kassette"),
                QStringLiteral("&Ziel-Kassette anzeigen"), QStringLiteral("&Abbrechen") });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnNeueKassette);
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnAbbruch);
    auto *column = new QVBoxLayout(this);
    column->addWidget(PnTitel);
    column->addWidget(LbHinweis);
    column->addWidget(Label1);
    column->addWidget(LBZiel, 1);
    column->addLayout(buttons);
    // "Neues Medium" was made after OK and Abbrechen but stands left of them.
    setTabOrder(LBZiel, BtnNeueKassette);
    setTabOrder(BtnNeueKassette, BtnOK);
    setTabOrder(BtnOK, BtnAbbruch);
    resize(420, 460);

    Connect(LBZiel, &QListWidget::itemSelectionChanged, this, &TFrmKopierZiel::LBZielClick);
    // Reads the selection once more before confirming, so that Confirm works with the row selected
    // at the time of the double click.
    Connect(LBZiel, &QListWidget::itemDoubleClicked, this, [this] {
        LBZielClick();
        Confirm();
    });
    Connect(BtnOK, &QPushButton::clicked, this, &TFrmKopierZiel::Confirm);
    Connect(BtnNeueKassette, &QPushButton::clicked, this, &TFrmKopierZiel::BtnNeueKassetteClick);
    BtnOK->setEnabled(false);
}

void TFrmKopierZiel::FillTargets(TMediumInfo *source, bool copy)
{
    m_source = source;
    m_copy = copy;
    // The dialog object can run more than once; a target left from an earlier run must not pass as
    // a choice in this one.
    m_target = nullptr;
    LBZiel->clear();
    const TSortList &media = MediaInNumberOrder();
    for (int i = 0; i < media.Count(); ++i) {
        // With media 1, 2 and 3 and source 2, copying lists 1 and 3, assigning lists all three.
        // Rows therefore need not match positions in the number order, which is why the medium is
        // attached to its row as an object.
        TMediumInfo *medium = media.Item<TMediumInfo>(i);
        if (copy && medium == source)
            continue;
        LBZiel->Items().AddObject(MediumNumberText(medium), medium);
    }
    BtnOK->setEnabled(false);
}

// Turns the selected row into m_target through the object stored with it. With no selection the
// target is nullptr and OK is disabled.
void TFrmKopierZiel::LBZielClick()
{
    const QList<QListWidgetItem *> selected = LBZiel->selectedItems();
    BtnOK->setEnabled(!selected.isEmpty());
    const int index = selected.isEmpty() ? -1 : LBZiel->row(selected.first());
    m_target = index < 0 ? nullptr : static_cast<TMediumInfo *>(LBZiel->Items().GetObject(index));
}

void TFrmKopierZiel::Confirm()
{
    if (!m_target)
        return;
    // A false result means the dialog either stays open or has already been closed by CheckTarget
    // with another result, so mrOk must not follow.
    if (m_wholeMedium && !CheckTarget())
        return;
    done(mrOk);
}

bool TFrmKopierZiel::CheckTarget()
{
    const int count = m_target->AufnListe.Count();
    if (count == 0)
        return true;
    const QString countText = count == 1 ? QStringLiteral("ein Titel bzw. eine Aufnahme")
                                         : QString::number(count) + QStringLiteral(" Titel / Aufnahmen");
    // An empty target passes without a question. Otherwise answer 1 deletes its recordings at once
    // and goes on, 2 returns to the list, 3 closes with mrNo so that the target is shown without
    // copying, and anything else cancels.
    switch (DlgNichtLeer->ExecuteFmt({ MediumNumberText(m_target), countText })) {
    case 1:
        DeleteRecordingsOfMedium(m_target);
        return true;
    case 2:
        LBZiel->setFocus();
        return false;
    case 3:
        done(mrNo);
        return false;
    default:
        done(mrCancel);
        return false;
    }
}

// A medium made here becomes the target straight away: it needs no row in the list, and the dialog
// closes without passing through Confirm.
void TFrmKopierZiel::BtnNeueKassetteClick()
{
    TMediumInfo *medium = NewMediumAfterCurrent();
    if (!medium)
        return;
    m_target = medium;
    done(mrOk);
}

// A result other than mrCancel is ignored while m_target is null, and the dialog simply stays
// open.
void TFrmKopierZiel::done(int result)
{
    RunGuarded([&] {
        // Only Cancel may close the dialog without a target.
        if (result != mrCancel && !m_target)
            return;
        QDialog::done(result);
    });
}

bool TFrmKopierZiel::AufnahmeKopieren(TAufnInfo *&recording, bool copy)
{
    // Switches off the question about an occupied target: a single recording may join others on a
    // medium.
    m_wholeMedium = false;
    FillTargets(recording->Medium, copy);
    setWindowTitle(
        copy ? QStringLiteral("Kopieren einer Aufnahme") : QStringLiteral("Zuordnen einer Aufnahme"));
    TxtTitel->setText(ToSingleLine(JoinTitle(recording->Artikel, recording->Titel, false)));
    LbHinweis->setText(QStringLiteral("Bitte wählen Sie das Medium aus, auf das die Aufnahme-Informationen ")
        + (copy ? QStringLiteral("kopiert") : QStringLiteral("zugeordnet"))
        + QStringLiteral(" werden sollen."));
    CenterOnMainForm(this);
    // On this return the caller's recording is untouched, since copying and assigning happen
    // further down.
    if (exec() == mrCancel || !m_target)
        return false;
    if (copy) {
        recording = KopiereAufnahme(recording, m_target);
    } else {
        AssignRecordingToMedium(recording, m_target);
    }
    return true;
}

bool TFrmKopierZiel::MediumKopieren(TMediumInfo *&medium)
{
    m_wholeMedium = true;
    FillTargets(medium, true);
    setWindowTitle(QStringLiteral("Kopieren eines kompletten Mediums"));
    TxtTitel->setText(MediumNumberText(medium));
    LbHinweis->setText(QStringLiteral(
        "Bitte wählen Sie das Medium aus, auf die alle Titel bzw. Aufnahmen kopiert werden sollen."));
    CenterOnMainForm(this);
    // The result is kept because two of its values count as success: mrOk copies the recordings,
    // while mrNo, from the answer to show the target, skips the copying.
    const int result = exec();
    if (result == mrCancel || !m_target)
        return false;
    if (result == mrOk)
        CopyAllRecordings(medium, m_target);
    // The variable names the source until the copying is done, so it may be redirected to the
    // target only now.
    medium = m_target;
    return true;
}
