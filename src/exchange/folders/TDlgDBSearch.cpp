/*
 * Lets the user tick drives, searches them for databases in a second thread and hands back the one
 * chosen. BtnSearchStartClick collects the ticked mount points and starts a TDatabaseWalk in a
 * QThread together with a timer. The walk's callbacks leave the current folder and the databases
 * found in FCurrentFolder and FPending under FMutex, and takeResults carries them into the widgets
 * on the timer's ticks. When the thread finishes, searchEnded joins it, fetches the rest and frees
 * the walk. FBusy stays set from the start until then and decides which controls work and whether
 * the dialog may close.
 */
#include "TDlgDBSearch.h"

#include "EventGuard.h"
#include "ExtInputQuery.h"
#include "FocusFrame.h"
#include "FontSubstitution.h"
#include "TExtProgressBar.h"
#include "TFrmMenue.h"
#include "TFrmStatus.h"
#include "TImgButton.h"
#include "TInfoLabel.h"
#include "TWin7Animate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMutexLocker>
#include <QScreen>
#include <QThread>
#include <QTimer>

namespace {

// When set, Execute calls it instead of exec() and takes its return value as the dialog's result.
TDlgDBSearch::TModalRunner modalRunner;
// The walking thread reads this without a lock, so it may be replaced only while no search runs.
std::function<void(const QString &)> folderHook;

// Data role in column 0 that holds the mount point, kept apart from the display name shown there.
constexpr int RootRole = Qt::UserRole + 1;

QString searchedPrefix()
{
    return QStringLiteral("Suche in ");
}

// The status popup goes below the dialog (above it when there is no room),
// so that it never hides the cancel button.
void placeBeside(QWidget *popup, const QWidget *dialog)
{
    // Example: a frame from y 100 to 579 and a popup 80 high, on a screen whose room ends at 600,
    // give 579 + 8 = 587 first. 587 + 80 passes 600, so the popup goes to 100 - 80 - 8 = 12. If
    // that lies above the room, the room's upper edge wins and the popup may overlap the dialog.
    const QRect frame = dialog->frameGeometry();
    const QScreen *screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    int top = frame.bottom() + 8;
    if (top + popup->height() > room.bottom())
        top = qMax(room.top(), frame.top() - popup->height() - 8);
    popup->move(frame.center().x() - popup->width() / 2, top);
}

} // namespace

TMyShellListView::TMyShellListView(QWidget *parent)
    : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("LVDrives"));
    setRootIsDecorated(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHeaderLabels({ QStringLiteral("Laufwerk"), QStringLiteral("Typ") });
    header()->setSectionsClickable(false);
    const int x = fontMetrics().horizontalAdvance(QLatin1Char('X'));
    setColumnWidth(0, 25 * x);
    setColumnWidth(1, 17 * x);
}

// Rebuilds the list from DriveSource and so drops the user's ticks; an empty DriveSource gives an
// empty list. The dialog's constructor fills it once from the default source, so after setting
// another DriveSource, Fill has to be called again.
void TMyShellListView::Fill()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setUpdatesEnabled(false);
    clear();
    for (const TDriveInfo &drive : DriveSource ? DriveSource() : std::vector<TDriveInfo>()) {
        const bool fixed = drive.type == TDriveType::dtFixed;
        if (!fixed && drive.type != TDriveType::dtNetwork)
            continue;
        auto *item = new QTreeWidgetItem(this);
        item->setText(0, drive.displayName);
        item->setText(1, fixed ? QStringLiteral("Lokales Laufwerk") : QStringLiteral("Netzwerkverbindung"));
        item->setData(0, RootRole, drive.rootPath);
        item->setIcon(
            0, QIcon::fromTheme(fixed ? QStringLiteral("drive-harddisk") : QStringLiteral("folder-remote")));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // BtnSearchStartClick reads this tick. Network drives start unticked and are searched only
        // when the user ticks them.
        item->setCheckState(0, fixed ? Qt::Checked : Qt::Unchecked);
    }
    setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
}

// A null item gives an empty string.
QString TMyShellListView::RootPath(const QTreeWidgetItem *item)
{
    return item ? item->data(0, RootRole).toString() : QString();
}

void TDlgDBSearch::SetModalRunner(TModalRunner runner)
{
    modalRunner = std::move(runner);
}

void TDlgDBSearch::SetFolderHook(std::function<void(const QString &folder)> hook)
{
    folderHook = std::move(hook);
}

TDlgDBSearch::TDlgDBSearch(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgDBSearch"));
    setWindowTitle(QStringLiteral("Datenbank suchen ..."));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setProperty("HelpContext", 413);
    setFont(ProgramFont(QStringLiteral("MS Sans Serif"), 9));

    auto *drivesCaption = new QLabel(
        QStringLiteral("Bitte markieren Sie die Laufwerke, die durchsucht werden sollen:"), this);
    LVDrives = new TMyShellListView(this);
    auto *foundCaption = new QLabel(QStringLiteral("Gefundene Datenbanken der Version 2:"), this);
    LVFound = new QTreeWidget(this);
    LVFound->setObjectName(QStringLiteral("LVFound"));
    LVFound->setRootIsDecorated(false);
    LVFound->setSelectionBehavior(QAbstractItemView::SelectRows);
    LVFound->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LVFound->setHeaderLabels({ QStringLiteral("Name"), QStringLiteral("Verzeichnis") });
    LVFound->header()->setSectionsClickable(false);
    LVFound->setColumnWidth(0, 160);
    // Empty until a search finds something, and Qt would show no focus.
    ShowFocusFrame(LVFound);
    Connect(LVFound, &QTreeWidget::itemSelectionChanged, this, &TDlgDBSearch::UpdateControls);
    // A double click counts as OK under the same condition as the button: no search running and a
    // row selected.
    Connect(LVFound, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (BtnOK->isEnabled())
            BtnOKClick();
    });
    TxtStatus = new TInfoLabel(this);
    TxtStatus->setObjectName(QStringLiteral("TxtStatus"));
    // The folder being searched can be of any length: the line ends it in
    // "..." within the dialog's width instead of widening the dialog.
    TxtStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Animate1 = new TWin7Animate(this);
    Animate1->setObjectName(QStringLiteral("Animate1"));
    Animate1->SetCommonAVI(TCommonAVI::aviFindFolder);
    Animate1->hide();

    BtnSearchStart = new TImgButton(bkFolderFind, this);
    BtnSearchStart->setObjectName(QStringLiteral("BtnSearchStart"));
    BtnSearchStart->SetCaption(QStringLiteral("Suche &starten"));
    BtnSearchStart->SetModalResult(0);
    Connect(BtnSearchStart, &QPushButton::clicked, this, &TDlgDBSearch::BtnSearchStartClick);
    BtnSearchAbort = new TImgButton(bkAbort, this);
    BtnSearchAbort->setObjectName(QStringLiteral("BtnSearchAbort"));
    BtnSearchAbort->SetCaption(QStringLiteral("Suche &abbrechen"));
    BtnSearchAbort->SetModalResult(0);
    BtnSearchAbort->SetCancel(false);
    Connect(BtnSearchAbort, &QPushButton::clicked, this, &TDlgDBSearch::BtnSearchAbortClick);
    BtnOK = new TImgButton(bkOK, this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->SetCaption(QStringLiteral("&Datenbank öffnen"));
    BtnOK->SetModalResult(0);
    BtnOK->SetDefault(true);
    Connect(BtnOK, &QPushButton::clicked, this, &TDlgDBSearch::BtnOKClick);
    BtnCancel = new TImgButton(bkCancel, this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));

    auto *layout = new QGridLayout(this);
    layout->addWidget(drivesCaption, 0, 0, 1, 2);
    layout->addWidget(LVDrives, 1, 0, 1, 2);
    layout->addWidget(foundCaption, 2, 0, 1, 2);
    layout->addWidget(LVFound, 3, 0, 1, 2);
    layout->addWidget(Animate1, 4, 0);
    layout->addWidget(TxtStatus, 4, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnSearchStart);
    buttons->addWidget(BtnSearchAbort);
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons, 5, 0, 1, 2);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(1, 1);
    resize(560, 480);

    // The walk does not signal the GUI for each folder; this timer looks ten times a second,
    // however many folders go by. It runs from BtnSearchStartClick until searchEnded.
    FPoll = new QTimer(this);
    FPoll->setInterval(100);
    Connect(FPoll, &QTimer::timeout, this, &TDlgDBSearch::takeResults);

    LVDrives->Fill();
    // The buttons and lists have to exist by now, because UpdateControls uses their pointers
    // without a check.
    UpdateControls();
}

// The walk's callbacks use this dialog's mutex and lists, so the thread must have ended before the
// members are destroyed. The walk looks at Abort before the next folder, so the wait lasts about
// as long as the folder in hand. FThread is null when no search runs.
TDlgDBSearch::~TDlgDBSearch()
{
    if (FThread) {
        FWalk->Abort = true;
        FThread->wait();
        delete FThread;
        FThread = nullptr;
    }
}

// Derives the state of the controls from FBusy and the selection, so it has to run after each
// change of FBusy. Selection changes reach it through LVFound's signal.
void TDlgDBSearch::UpdateControls()
{
    BtnSearchAbort->setEnabled(FBusy);
    BtnSearchStart->setEnabled(!FBusy);
    BtnCancel->setEnabled(!FBusy);
    LVDrives->setEnabled(!FBusy);
    LVFound->setEnabled(!FBusy);
    BtnOK->setEnabled(!FBusy && !LVFound->selectedItems().isEmpty());
}

void TDlgDBSearch::BtnSearchStartClick()
{
    if (FBusy)
        return;
    FBusy = true;
    UpdateControls();
    Animate1->show();
    try {
        Animate1->SetActive(true);
    } catch (const EAnimateError &) {
        // The search runs without its animation.
    }
    LVFound->clear();
    LVDrives->clearSelection();

    // The ticks are read here because widgets may be used only in the GUI thread; the thread's
    // lambda gets its own copy of the list.
    QStringList roots;
    for (int i = 0; i < LVDrives->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = LVDrives->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            roots.append(TMyShellListView::RootPath(item));
    }
    // A new walk starts with Abort false. Using the last one again after an abort would end the
    // next search at once.
    FWalk = std::make_unique<TDatabaseWalk>();
    FWalk->OnFolder = [this](const QString &folder) {
        {
            QMutexLocker lock(&FMutex);
            FCurrentFolder = folder;
        }
        // The hook runs after the lock is released, so one that blocks holds up the walk but not
        // takeResults in the GUI thread.
        if (folderHook)
            folderHook(folder);
    };
    FWalk->OnFound = [this](const TFoundDatabase &found) {
        QMutexLocker lock(&FMutex);
        FPending.append(found);
    };
    if (TFrmStatus *popup = FrmStatus()) {
        popup->ShowStatus(QStringLiteral("Datenbanken werden gesucht ..."));
        popup->MyProgressBar->SetMarquee(true);
        popup->MyProgressBar->SetAnimateMarquee(true);
        placeBeside(popup, this);
    }
    // The thread gets a plain pointer while FWalk keeps the ownership, so FWalk must not be reset
    // before the thread has been waited for.
    TDatabaseWalk *walk = FWalk.get();
    FThread = QThread::create([walk, roots] { walk->Run(roots); });
    // Connected before start(): a short walk may be over at once, and a missed signal would leave
    // FBusy set and the dialog impossible to close.
    Connect(FThread, &QThread::finished, this, &TDlgDBSearch::searchEnded);
    FPoll->start();
    FThread->start();
}

// Raises the flag and returns; the controls stay as they are until the thread has ended and
// searchEnded runs. Databases found before the abort stay in the list. Without a search FWalk is
// null and nothing happens.
void TDlgDBSearch::BtnSearchAbortClick()
{
    if (FWalk)
        FWalk->Abort = true;
}

void TDlgDBSearch::takeResults()
{
    QString folder;
    QList<TFoundDatabase> found;
    {
        QMutexLocker lock(&FMutex);
        folder = FCurrentFolder;
        // The swap empties FPending in one step, so a database is listed once, and the lock is not
        // held while the rows are built. Of the folders just the latest is kept, so those passed
        // between two ticks are not shown.
        found.swap(FPending);
    }
    if (!folder.isEmpty() && FBusy)
        TxtStatus->SetCaption(searchedPrefix() + folder);
    for (const TFoundDatabase &entry : std::as_const(found)) {
        auto *item = new QTreeWidgetItem(LVFound);
        item->setText(0, entry.Name);
        item->setText(1, entry.Folder);
    }
}

void TDlgDBSearch::searchEnded()
{
    FPoll->stop();
    // The finished signal comes shortly before the thread has really ended, and deleting a QThread
    // that still runs crashes the program. After wait() nothing more can arrive in FPending.
    FThread->wait();
    // Has to be read before FWalk is reset.
    const bool aborted = FWalk->Abort;
    delete FThread;
    FThread = nullptr;
    // Fetches what was found since the last tick. It has to come before the closing text is set,
    // because with FBusy still true it writes the folder into TxtStatus.
    takeResults();
    FWalk.reset();
    {
        // Otherwise the first tick of the next search could show the last folder of this one.
        QMutexLocker lock(&FMutex);
        FCurrentFolder.clear();
    }
    if (TFrmStatus *popup = FrmStatus())
        popup->HideStatus();
    Animate1->Stop();
    Animate1->hide();
    LVDrives->clearSelection();
    TxtStatus->SetCaption(
        aborted ? QStringLiteral("Suche wurde abgebrochen!") : QStringLiteral("Suche wurde beendet."));
    // Has to come before the focus is moved, as a disabled widget does not take it.
    FBusy = false;
    UpdateControls();
    // "Suche abbrechen" goes disabled while the other controls still are:
    // the focus it had went nowhere, and Tab or Space did nothing visible.
    // It goes on with what the user does next: choose a database found,
    // else search again.
    if (!focusWidget() && isVisible())
        (LVFound->topLevelItemCount() > 0 ? static_cast<QWidget *>(LVFound) : BtnSearchStart)
            ->setFocus(Qt::OtherFocusReason);
}

void TDlgDBSearch::BtnOKClick()
{
    LVFound->setFocus();
    const QList<QTreeWidgetItem *> selected = LVFound->selectedItems();
    if (selected.isEmpty())
        return;
    QString name = selected.first()->text(0);
    const QString folder = selected.first()->text(1);
    // The walk gives this name to a folder without a settings file. The question comes back with
    // the user's last entry until the name is accepted; cancelling it returns to the open dialog
    // with nothing chosen.
    if (name == QLatin1String("???")) {
        for (;;) {
            if (!ExtInputQuery(QStringLiteral("Datenbank-Namen festlegen ..."),
                    QStringLiteral(
                        "Damit die Datenbank geöffnet werden kann, muss ein Name festgelegt werden:"),
                    name))
                return;
            // Without a main window there is nothing to check the name against, and it is taken as
            // entered.
            TFrmMenue *menu = FrmMenue();
            if (!menu || menu->CheckDatabaseName(name))
                break;
        }
    }
    // Set just before closing, so both fields stay empty unless a database was chosen.
    FName = name;
    FFolder = folder;
    done(mrOk);
}

void TDlgDBSearch::reject()
{
    // QDialog sends the Escape key here too, so the check stops that as well. The return inside
    // leaves just the lambda.
    RunGuarded([&] {
        // No closing while the search runs.
        if (FBusy)
            return;
        QDialog::reject();
    });
}

void TDlgDBSearch::closeEvent(QCloseEvent *event)
{
    RunGuarded([&] {
        if (FBusy) {
            event->ignore();
            return;
        }
        QDialog::closeEvent(event);
    });
}

// Blocks until the dialog ends. On a result other than mrOk the caller's name and folder stay
// unchanged.
bool TDlgDBSearch::Execute(QWidget *owner, QString &name, QString &folder)
{
    TDlgDBSearch dialog(owner);
    dialog.TxtStatus->SetCaption(QString());
    const int result = modalRunner ? modalRunner(dialog) : dialog.exec();
    if (result != mrOk)
        return false;
    name = dialog.FName;
    folder = dialog.FFolder;
    return true;
}
