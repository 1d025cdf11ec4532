/*
 * Lets the user thin out the print queue of one layout in a modal window. Execute picks the queue,
 * throws out numbers whose medium can no longer be printed and fills the list with the rest. Each
 * list item carries its medium's LfdNr under Qt::UserRole, and that number is the key a deletion
 * hands to the model. Deletions go to the model at once, so closing the window has nothing left to
 * save and cancelling takes nothing back. Both deletions work on m_inlays and m_layoutNr and
 * therefore need Execute to have set them.
 */
#include "TFrmMerkliste.h"

#include "EventGuard.h"
#include "MediaModel.h"
#include "TLayoutInfo.h"
#include "TMediumInfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The static inside the function is built at the first call, so a hook can be set at any time
// without depending on the order in which globals are initialised.
std::function<int(TFrmMerkliste &)> &merklisteExecHook()
{
    static std::function<int(TFrmMerkliste &)> hook;
    return hook;
}

} // namespace

TFrmMerkliste::TFrmMerkliste(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmMerkliste"));
    setProperty("HelpContext", 1320);
    // A title without minimise and maximise buttons: with the title alone
    // the window manager is told nothing about the frame and draws them
    // all; the close button cancels, as Escape does.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::MSWindowsFixedSizeDialogHint);
    // Every widget here ends up as a child of the dialog and is deleted with it, which is why the
    // raw pointers need no cleanup.
    auto *layout = new QHBoxLayout(this);
    LVMerkListe = new QListWidget(this);
    LVMerkListe->setObjectName(QStringLiteral("LVMerkListe"));
    LVMerkListe->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(LVMerkListe, 1);
    auto *side = new QVBoxLayout;
    auto *layoutRow = new QHBoxLayout;
    layoutRow->addWidget(new QLabel(QStringLiteral("Layout:"), this));
    TxtLayout = new QLabel(this);
    TxtLayout->setObjectName(QStringLiteral("TxtLayout"));
    layoutRow->addWidget(TxtLayout, 1);
    side->addLayout(layoutRow);
    auto *memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setReadOnly(true);
    // A note to read, whole on screen: no Tab stop, where its focus showed
    // nothing.
    memo->setFocusPolicy(Qt::ClickFocus);
    memo->setPlainText(QStringList(
        { QStringLiteral("Aus der Liste der zum Druck vorgemerkten"),
            QStringLiteral("Medien-Nummern können markierte"),
            QStringLiteral("Nummern mit \"Löschen\" entfernt werden."), QString(),
            QStringLiteral("Mit gedrückter \"Umschalt\"-Taste kann ein "),
            QStringLiteral("zusammenhängender Nummernbereich "), QStringLiteral("markiert werden."),
            QString(), QStringLiteral("Mit gedrückter \"Strg\"-Taste können "),
            QStringLiteral("mehrere nichtzusammenhängende "), QStringLiteral("Nummern markiert werden.") })
                           .join(QLatin1Char('\n')));
    side->addWidget(memo, 1);
    BtnLoeschen = new QPushButton(QStringLiteral("&Löschen"), this);
    BtnLoeschen->setObjectName(QStringLiteral("BtnLoeschen"));
    BtnAlleLoeschen = new QPushButton(QStringLiteral("&Alle löschen"), this);
    BtnAlleLoeschen->setObjectName(QStringLiteral("BtnAlleLoeschen"));
    BtnSchliessen = new QPushButton(QStringLiteral("&Schließen"), this);
    BtnSchliessen->setObjectName(QStringLiteral("BtnSchliessen"));
    // Return pressed in the list thus closes the window and deletes nothing. A focused delete
    // button still takes Return for itself, because push buttons in a dialog are auto-default.
    BtnSchliessen->setDefault(true);
    side->addWidget(BtnLoeschen);
    side->addWidget(BtnAlleLoeschen);
    side->addWidget(BtnSchliessen);
    layout->addLayout(side);
    Connect(BtnLoeschen, &QPushButton::clicked, this, [this] { deleteSelected(); });
    Connect(BtnAlleLoeschen, &QPushButton::clicked, this, [this] { deleteAll(); });
    Connect(BtnSchliessen, &QPushButton::clicked, this, &QDialog::accept);
    Connect(LVMerkListe, &QListWidget::itemSelectionChanged, this,
        [this] { BtnLoeschen->setEnabled(!LVMerkListe->selectedItems().isEmpty()); });
}

void TFrmMerkliste::SetExecHook(std::function<int(TFrmMerkliste &)> hook)
{
    merklisteExecHook() = std::move(hook);
}

// The result tells only how the window was closed, not whether anything was removed. Without a
// layout the number is -1 and the layout's name stays blank.
bool TFrmMerkliste::Execute(bool inlays, TLayoutInfo *layout)
{
    m_inlays = inlays;
    m_layoutNr = layout ? layout->LfdNr : -1;
    setWindowTitle(QStringLiteral("Zum ")
        + (inlays ? QStringLiteral("Einleger") : QStringLiteral("Etiketten"))
        + QStringLiteral("-Druck vorgemerkte Medien-Nummern"));
    LVMerkListe->clear();
    std::vector<TMediumInfo *> media;
    std::vector<int> gone;
    // Numbers without a medium, or with a pseudo medium, are gathered first and removed in one
    // call after the loop, so the stored queue itself is cleaned and not just the display.
    for (int number : QueuedMedia(inlays, m_layoutNr)) {
        TMediumInfo *medium = MediumByLfdNr(number);
        if (medium && medium->MedienArt != MediumKindPseudo)
            media.push_back(medium);
        else
            gone.push_back(number);
    }
    if (!gone.empty())
        RemoveQueueRows(inlays, m_layoutNr, gone);
    // Stable, so media whose numbers compare equal keep the order they have in the queue.
    std::stable_sort(media.begin(), media.end(),
        [](const TMediumInfo *a, const TMediumInfo *b) { return CompareMediumNumbers(a, b) < 0; });
    for (TMediumInfo *medium : media) {
        // Giving the list to the constructor appends the item and makes the list its owner.
        auto *item = new QListWidgetItem(MediumNumberText(medium), LVMerkListe);
        item->setData(Qt::UserRole, medium->LfdNr);
    }
    BtnLoeschen->setEnabled(false);
    keepListStop();
    TxtLayout->setText(layout ? layout->Name : QString());
    // A hook's return value is read like that of exec(), so it has to return QDialog::Accepted for
    // Execute to give true.
    const int result = merklisteExecHook() ? merklisteExecHook()(*this) : exec();
    return result == QDialog::Accepted;
}

void TFrmMerkliste::deleteSelected()
{
    std::vector<int> numbers;
    const QList<QListWidgetItem *> selected = LVMerkListe->selectedItems();
    for (QListWidgetItem *item : selected)
        numbers.push_back(item->data(Qt::UserRole).toInt());
    RemoveQueueRows(m_inlays, m_layoutNr, numbers);
    // "Löschen" disables itself once nothing is selected, and Qt would hand
    // its focus on to "Alle löschen", where the next Return empties the
    // queue: the focus goes to the list, or with the list empty to
    // "Schließen", before the rows go.
    if (focusWidget() == BtnLoeschen) {
        // The selected rows still count here: with five rows and two selected, 5 > 2 leaves
        // something to focus, while five of five leaves an empty list.
        if (LVMerkListe->count() > selected.size())
            LVMerkListe->setFocus(Qt::OtherFocusReason);
        else
            BtnSchliessen->setFocus(Qt::OtherFocusReason);
    }
    // Deleting an item takes it out of its list widget. The numbers were copied out above, so
    // nothing reads the items afterwards.
    qDeleteAll(selected);
    BtnLoeschen->setEnabled(!LVMerkListe->selectedItems().isEmpty());
    keepListStop();
}

void TFrmMerkliste::deleteAll()
{
    ClearLayoutQueue(m_inlays, m_layoutNr);
    if (focusWidget() == LVMerkListe)
        BtnSchliessen->setFocus(Qt::OtherFocusReason);
    LVMerkListe->clear();
    BtnLoeschen->setEnabled(false);
    keepListStop();
}

void TFrmMerkliste::keepListStop()
{
    // An empty list has nothing to mark or to show the focus on: the
    // dialog opens on "Schließen" then, and Tab passes the list.
    const bool any = LVMerkListe->count() > 0;
    // Set in both directions, because a later Execute on the same dialog may fill a list that was
    // empty before.
    LVMerkListe->setFocusPolicy(any ? Qt::StrongFocus : Qt::ClickFocus);
    if (!any && (!focusWidget() || focusWidget() == LVMerkListe))
        BtnSchliessen->setFocus(Qt::OtherFocusReason);
}
