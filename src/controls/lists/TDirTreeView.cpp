/*
 * Shows the mounted file systems and their folders as a tree and keeps one chosen path in step
 * with the current node. LoadDrives builds the root and one node per drive from DriveSource;
 * expanding a node, or walking down a path in SelectPath, calls LoadFolders, which gets the names
 * from FolderLister in a worker thread. A choice by the user runs from currentItemChanged to
 * Changed, which derives the path from the node. SetDirectory runs the other way and raises
 * m_settingDirectory, so that Changed leaves the given path alone. m_loading mutes the selection
 * signal while nodes are rebuilt.
 */
#include "TDirTreeView.h"

#include "EventGuard.h"
#include "StringHelpers.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLoggingCategory>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

Q_LOGGING_CATEGORY(lcDirTree, "tvx.controls.lists.dirtree")

namespace {

// FileSystemNameRole is set on drive nodes and holds their root path; folder nodes leave it unset
// and go by their text. LoadedRole is true once a node needs no further reading.
enum Role { FileSystemNameRole = Qt::UserRole, LoadedRole };

// Unescapes the octal escapes of mountinfo ("\040" for a blank).
QString unescapeMountField(const QByteArray &field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // Three characters must follow the backslash. "\040" gives 32, a blank, and the index then
        // skips the digits; a backslash without three octal digits is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int value = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(value));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    // Decoded only when all bytes are in place, since one UTF-8 character may span several of
    // them.
    return QString::fromUtf8(out);
}

// Compares the exact type name. tmpfs is not in the list, so it goes on to DriveTypeOf and counts
// as dtRAM.
bool isPseudoFileSystem(const QString &type)
{
    static const QStringList pseudo { QStringLiteral("proc"), QStringLiteral("sysfs"),
        QStringLiteral("devtmpfs"), QStringLiteral("devpts"), QStringLiteral("cgroup"),
        QStringLiteral("cgroup2"), QStringLiteral("securityfs"), QStringLiteral("pstore"),
        QStringLiteral("debugfs"), QStringLiteral("tracefs"), QStringLiteral("mqueue"),
        QStringLiteral("hugetlbfs"), QStringLiteral("configfs"), QStringLiteral("fusectl"),
        QStringLiteral("bpf"), QStringLiteral("autofs"), QStringLiteral("binfmt_misc"),
        QStringLiteral("nsfs"), QStringLiteral("rpc_pipefs"), QStringLiteral("efivarfs"),
        QStringLiteral("squashfs"), QStringLiteral("ramfs"), QStringLiteral("selinuxfs"),
        QStringLiteral("fuse.gvfsd-fuse"), QStringLiteral("fuse.portal") };
    return pseudo.contains(type);
}

bool isRemovableDevice(const QString &device)
{
    // Sources such as "tmpfs" or "server:/share" are no device nodes and have no entry under
    // /sys/class/block.
    if (!device.startsWith(QLatin1String("/dev/")))
        return false;
    // /dev/sdb1 -> /sys/class/block/sdb1 -> its disk's "removable".
    const QString name = QFileInfo(QFileInfo(device).canonicalFilePath()).fileName();
    // The canonical path is empty when the device node does not exist, and so is the name.
    if (name.isEmpty())
        return false;
    // The entry is a link into the device tree, where a partition's directory lies inside that of
    // its disk; only the resolved path has the disk as its parent.
    QString sysPath = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    if (sysPath.isEmpty())
        return false;
    if (!QFile::exists(sysPath + QStringLiteral("/removable")))
        sysPath = QFileInfo(sysPath).path(); // a partition: its disk
    QFile file(sysPath + QStringLiteral("/removable"));
    // The file ends in a line break, hence the trimming. A file that cannot be opened counts as
    // not removable.
    return file.open(QIODevice::ReadOnly) && file.readAll().trimmed() == "1";
}

// Keyed by the resolved device path, because the links in by-label and the device names in
// mountinfo can be different names of one device. Without that directory the result is empty and
// drives show their mount points alone.
QHash<QString, QString> volumeLabels()
{
    QHash<QString, QString> labels;
    QDirIterator it(QStringLiteral("/dev/disk/by-label"), QDir::Files | QDir::System);
    while (it.hasNext()) {
        it.next();
        labels.insert(
            QFileInfo(it.filePath()).canonicalFilePath(), unescapeMountField(it.fileName().toUtf8()));
    }
    return labels;
}

// No value and an empty list mean different things to LoadFolders: the first leaves the node to be
// tried again, the second marks it as read. The order does not matter here, as LoadFolders sorts.
std::optional<QStringList> listFolders(const QString &path)
{
    QDir dir(path);
    if (!dir.exists())
        return std::nullopt;
    return dir.entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
}

// Runs the listing in a thread of its own and waits at most timeoutMs: a
// listing that hangs (a dead network mount) is left to finish alone.
std::optional<QStringList> listWithTimeLimit(
    const std::function<std::optional<QStringList>(const QString &)> &lister, const QString &path,
    int timeoutMs, bool &timedOut)
{
    // Owned by the worker and the waiting call together, so a worker that finishes after the time
    // limit still writes into living memory.
    struct Shared
    {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        std::optional<QStringList> result;
    };
    auto shared = std::make_shared<Shared>();
    // The lister and the path are captured by value, as this call may be long over when the worker
    // uses them. The lister runs outside the GUI thread and must not touch widgets.
    std::thread([shared, lister, path] {
        // Listed before the mutex is taken: wait_for must get the mutex back before it can return,
        // so a worker holding it during a hanging read would defeat the time limit.
        auto result = lister(path);
        std::lock_guard lock(shared->mutex);
        shared->result = std::move(result);
        shared->finished = true;
        shared->done.notify_all();
    }).detach();
    std::unique_lock lock(shared->mutex);
    // The predicate covers a worker that was done before the wait began, as well as spurious
    // wake-ups.
    timedOut = !shared->done.wait_for(
        lock, std::chrono::milliseconds(timeoutMs), [&] { return shared->finished; });
    if (timedOut)
        return std::nullopt;
    return std::move(shared->result);
}

// Names that differ only by case fall back to the exact comparison, so "Music" and "music" have a
// fixed order and 0 is left for identical names.
int compareFileNames(const QString &a, const QString &b)
{
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    return folded != 0 ? folded : QString::compare(a, b);
}

} // namespace

// The file system type goes before the removable flag: a disc with iso9660 is dtCDROM even in a
// removable drive, while vfat on a removable disk is dtFloppy. The prefixes take in variants such
// as "nfs4" and "smb3".
TDriveType DriveTypeOf(const QString &fileSystemType, bool removable)
{
    const QString type = fileSystemType.toLower();
    if (type == QLatin1String("iso9660") || type == QLatin1String("udf"))
        return TDriveType::dtCDROM;
    if (type.startsWith(QLatin1String("nfs")) || type == QLatin1String("cifs")
        || type.startsWith(QLatin1String("smb")) || type == QLatin1String("fuse.sshfs")
        || type == QLatin1String("sshfs") || type == QLatin1String("9p") || type == QLatin1String("afs"))
        return TDriveType::dtNetwork;
    if (type == QLatin1String("tmpfs"))
        return TDriveType::dtRAM;
    if (removable)
        return TDriveType::dtFloppy;
    return TDriveType::dtFixed;
}

std::vector<TDriveInfo> MountedDrives()
{
    std::vector<TDriveInfo> drives;
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return drives;
    const QHash<QString, QString> labels = volumeLabels();
    // /proc files report a size of 0: read them to their end in one go.
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &rawLine : lines) {
        const QByteArray line = rawLine.trimmed();
        // The number of fields before " - " varies, so the line is split there first. From "41 29
        // 8:17 / /mnt/usb rw shared:5 - vfat /dev/sdb1 rw", head[4] is /mnt/usb, tail[0] vfat and
        // tail[1] /dev/sdb1.
        const qsizetype separator = line.indexOf(" - ");
        if (separator < 0)
            continue;
        const QList<QByteArray> head = line.left(separator).split(' ');
        const QList<QByteArray> tail = line.mid(separator + 3).split(' ');
        if (head.size() < 5 || tail.size() < 2)
            continue;
        const QString type = QString::fromUtf8(tail[0]);
        if (isPseudoFileSystem(type))
            continue;
        const QString mountPoint = unescapeMountField(head[4]);
        const QString device = unescapeMountField(tail[1]);
        TDriveInfo drive;
        // The closing slash matters to the prefix test in SetDirectory: "/mnt/usb2/" does not
        // begin with "/mnt/usb/".
        drive.rootPath = mountPoint.endsWith(QLatin1Char('/')) ? mountPoint : mountPoint + QLatin1Char('/');
        // Asked first so that a network mount's source is not looked up as a block device.
        const bool network = DriveTypeOf(type, false) == TDriveType::dtNetwork;
        drive.type = DriveTypeOf(type, !network && isRemovableDevice(device));
        const QString label = labels.value(QFileInfo(device).canonicalFilePath());
        drive.displayName = label.isEmpty() ? mountPoint : QStringLiteral("%1 (%2)").arg(label, mountPoint);
        // A path mounted twice is one drive.
        bool known = false;
        for (TDriveInfo &other : drives)
            if (other.rootPath == drive.rootPath) {
                other = drive; // the later mount hides the earlier one
                known = true;
            }
        if (!known)
            drives.push_back(drive);
    }
    return drives;
}

TDirTreeView::TDirTreeView(QWidget *parent)
    : QTreeWidget(parent)
    , FolderLister(listFolders)
{
    setObjectName(QStringLiteral("TDirTreeView"));
    setHeaderHidden(true);
    setIndentation(20);
    setRootIsDecorated(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Folders are read on the first expansion. A failed read leaves LoadedRole unset, so expanding
    // again tries again.
    Connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *node) {
        if (node != m_root && !node->data(0, LoadedRole).toBool())
            LoadFolders(node);
    });
    // Rebuilding the tree also moves the current item; m_loading keeps that from overwriting
    // m_directory.
    Connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (!m_loading && current)
            Changed();
    });
}

TDirTreeView::~TDirTreeView() = default;

void TDirTreeView::showEvent(QShowEvent *event)
{
    RunGuarded([&] {
        QTreeWidget::showEvent(event);
        // SetDirectory may have loaded the tree before it was shown; then m_loaded is set and
        // nothing is read twice.
        if (LoadOnCreate && !m_loaded)
            Reload();
    });
}

void TDirTreeView::LoadDrives()
{
    if (m_loading)
        return;
    m_loading = true;
    // Deletes all nodes, so item pointers taken earlier are invalid from here on. m_directory
    // stays, and Reload uses it to select the folder again.
    clear();
    QFileIconProvider icons;
    m_root = new QTreeWidgetItem(this, { QStringLiteral("Computer") });
    m_root->setIcon(0, icons.icon(QFileIconProvider::Computer));
    m_root->setFlags(Qt::ItemIsEnabled);
    for (const TDriveInfo &drive : DriveSource()) {
        if (!(m_driveTypes & drive.type))
            continue;
        auto *node = new QTreeWidgetItem(m_root, { drive.displayName });
        node->setData(0, FileSystemNameRole, drive.rootPath);
        node->setIcon(0, icons.icon(QFileIconProvider::Drive));
        // A drive has no children yet, so the expand button must be forced. DontShowIndicator also
        // tells SelectPath to stop at the drive.
        node->setChildIndicatorPolicy(
            m_drivesOnly ? QTreeWidgetItem::DontShowIndicator : QTreeWidgetItem::ShowIndicator);
        node->setData(0, LoadedRole, m_drivesOnly);
    }
    m_root->setExpanded(true);
    m_loaded = true;
    m_loading = false;
}

void TDirTreeView::Reload()
{
    LoadDrives();
    if (!m_directory.isEmpty()) {
        // SetDirectory returns at once for an unchanged value, so the member is emptied first and
        // the path handed over as a copy.
        const QString directory = m_directory;
        m_directory.clear();
        SetDirectory(directory);
    }
}

// Blocks the caller for up to ReadTimeLimitMs. It adds children without removing present ones, so
// callers check LoadedRole first.
bool TDirTreeView::LoadFolders(QTreeWidgetItem *node)
{
    if (!node || node == m_root)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString path = NodePath(node);
    bool timedOut = false;
    const auto names = listWithTimeLimit(FolderLister, path, ReadTimeLimitMs, timedOut);
    QApplication::restoreOverrideCursor();
    if (!names) {
        // Unreachable now: keep the expand button so it can be tried again.
        qCWarning(lcDirTree) << (timedOut ? "folder read timed out" : "folder not readable") << path;
        // The former value is put back instead of false, so a caller that has muted the signal
        // keeps it muted.
        const bool wasLoading = m_loading;
        m_loading = true;
        node->setExpanded(false);
        m_loading = wasLoading;
        return false;
    }
    QStringList sorted = *names;
    std::sort(sorted.begin(), sorted.end(),
        [](const QString &a, const QString &b) { return compareFileNames(a, b) < 0; });
    QFileIconProvider icons;
    const QIcon folderIcon = icons.icon(QFileIconProvider::Folder);
    for (const QString &name : sorted) {
        auto *child = new QTreeWidgetItem(node, { name });
        child->setIcon(0, folderIcon);
        child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    // Set for an empty folder too; the changed policy then takes away its expand button.
    node->setData(0, LoadedRole, true);
    node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    if (!sorted.isEmpty())
        scrollToItem(node);
    return true;
}

// Goes up to the drive and joins the names on the way back: "b" in "a" on the drive "/mnt/usb/"
// gives "/mnt/usb/a/b/". The drive supplies its stored path because its text may carry a label.
// Null and the root give an empty string.
QString TDirTreeView::NodePath(const QTreeWidgetItem *node) const
{
    if (!node || node == m_root)
        return QString();
    if (node->parent() == m_root)
        return node->data(0, FileSystemNameRole).toString();
    const QVariant name = node->data(0, FileSystemNameRole);
    return NodePath(node->parent()) + (name.isValid() ? name.toString() : node->text(0)) + QLatin1Char('/');
}

// Looks at both the text and the stored path, so a drive is found by its root path and a folder by
// its name.
QTreeWidgetItem *TDirTreeView::FindChild(QTreeWidgetItem *node, const QString &name) const
{
    if (!node)
        return nullptr;
    // Linux names differ by case: an exact match first, then one without case.
    for (Qt::CaseSensitivity cs : { Qt::CaseSensitive, Qt::CaseInsensitive }) {
        for (int i = 0; i < node->childCount(); ++i) {
            QTreeWidgetItem *child = node->child(i);
            if (QString::compare(child->text(0), name, cs) == 0
                || QString::compare(child->data(0, FileSystemNameRole).toString(), name, cs) == 0)
                return child;
        }
    }
    return nullptr;
}

void TDirTreeView::SelectNode(QTreeWidgetItem *node)
{
    setCurrentItem(node);
    scrollToItem(node);
    if (isVisible())
        setFocus();
    // Called directly as well, since setCurrentItem sends no signal when the node is already
    // current.
    Changed();
}

// Selects the deepest node that matches. For { "/", "home", "x" } without an "x", the call for "x"
// returns false, so the level above selects "home" and returns true, which ends the search. False
// thus means that nothing was selected from this level down.
bool TDirTreeView::SelectPath(QTreeWidgetItem *node, const QStringList &parts, int index)
{
    if (index >= parts.size())
        return false;
    QTreeWidgetItem *child = FindChild(node, parts[index]);
    if (!child)
        return false;
    if (index + 1 < parts.size() && child->childIndicatorPolicy() != QTreeWidgetItem::DontShowIndicator) {
        // The result needs no check: after a failed read the next level finds no child, and this
        // node is selected.
        if (!child->data(0, LoadedRole).toBool())
            LoadFolders(child);
        if (SelectPath(child, parts, index + 1))
            return true;
    }
    // The target itself stays closed; a node where the path broke off opens to show what it does
    // hold.
    child->setExpanded(index + 1 < parts.size() && child->childCount() > 0);
    SelectNode(child);
    return true;
}

void TDirTreeView::SetDirectory(const QString &value)
{
    if (value == m_directory)
        return;
    // Kept even where the tree finds only part of the path.
    m_directory = value;
    if (!m_root)
        LoadDrives();
    m_settingDirectory = true;
    // The signal handler ignores a null current item, so Changed is called by hand.
    if (value.isEmpty()) {
        setCurrentItem(nullptr);
        Changed();
    } else {
        // The drive is the longest mount point the path lies under; the
        // rest goes folder by folder.
        QTreeWidgetItem *drive = nullptr;
        QString rootPath;
        const QString path = value.endsWith(QLatin1Char('/')) ? value : value + QLatin1Char('/');
        for (int i = 0; i < m_root->childCount(); ++i) {
            const QString candidate = m_root->child(i)->data(0, FileSystemNameRole).toString();
            // With "/" and "/mnt/usb/" mounted, "/mnt/usb/photos/" begins with both and the longer
            // one wins, which leaves "photos" as the rest.
            if (path.startsWith(candidate) && candidate.size() > rootPath.size()) {
                drive = m_root->child(i);
                rootPath = candidate;
            }
        }
        if (drive) {
            QStringList parts { rootPath };
            parts += path.mid(rootPath.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
            SelectPath(m_root, parts, 0);
        }
    }
    m_settingDirectory = false;
}

void TDirTreeView::Changed()
{
    if (!m_settingDirectory) {
        QTreeWidgetItem *node = currentItem();
        m_directory = node && node != m_root ? NodePath(node) : QString();
    }
    ShowOnLabel();
    if (OnChange)
        OnChange(this);
}

void TDirTreeView::ShowOnLabel()
{
    if (!m_dirLabel)
        return;
    const QString shown = RemoveTrailing(m_directory, QLatin1Char('/'));
    // For "/" nothing is left after the slash is removed, so the path is shown unshortened.
    m_dirLabel->setText(shown.isEmpty() && !m_directory.isEmpty() ? m_directory : shown);
}

void TDirTreeView::SetDirLabel(QLabel *label)
{
    m_dirLabel = label;
    ShowOnLabel();
}

void TDirTreeView::SetDriveTypes(TDriveTypes value)
{
    if (value == m_driveTypes)
        return;
    m_driveTypes = value;
    // The chosen path is looked up again among the drives now shown, and may then lie under a
    // shorter mount point.
    Reload();
}

void TDirTreeView::SetDrivesOnly(bool value)
{
    if (value == m_drivesOnly)
        return;
    m_drivesOnly = value;
    Reload();
}
