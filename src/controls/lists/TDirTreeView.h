#pragma once

#include "EventGuard.h"

#include <QFlags>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include <functional>
#include <optional>
#include <vector>

enum class TDriveType {
    dtUnknown = 0x01,
    dtNoDrive = 0x02,
    dtFloppy = 0x04,
    dtFixed = 0x08,
    dtNetwork = 0x10,
    dtCDROM = 0x20,
    dtRAM = 0x40
};
Q_DECLARE_FLAGS(TDriveTypes, TDriveType)
Q_DECLARE_OPERATORS_FOR_FLAGS(TDriveTypes)

// A drive: a mount point with its kind and the text the tree shows.
struct TDriveInfo
{
    QString rootPath; // ends with "/"
    QString displayName;
    TDriveType type = TDriveType::dtFixed;
};

// The mount points of this machine from /proc/self/mountinfo, pseudo file
// systems left out. Reads no mounted file system, so a dead network mount
// cannot hold it up.
std::vector<TDriveInfo> MountedDrives();
// The kind of a mount from its file-system type and whether its block
// device is removable.
TDriveType DriveTypeOf(const QString &fileSystemType, bool removable);

// The folder chooser: the computer at the root, the drives (mount points)
// of the chosen kinds below it and their folders, read only when a node is
// expanded, off the GUI thread and within a time limit, so a slow or gone
// network mount never hangs the window. Directory is the chosen folder,
// ending in "/".
class TDirTreeView : public QTreeWidget
{
    Q_OBJECT

public:
    explicit TDirTreeView(QWidget *parent = nullptr);
    ~TDirTreeView() override;

    const QString &Directory() const { return m_directory; }
    void SetDirectory(const QString &value);
    TDriveTypes DriveTypes() const { return m_driveTypes; }
    void SetDriveTypes(TDriveTypes value);
    bool DrivesOnly() const { return m_drivesOnly; }
    void SetDrivesOnly(bool value);
    QLabel *DirLabel() const { return m_dirLabel; }
    void SetDirLabel(QLabel *label);
    // Loads the drives when the tree is first shown.
    bool LoadOnCreate = true;
    // How long reading one folder may take before it counts as unreachable.
    int ReadTimeLimitMs = 2000;

    // Where drives and folders come from (tests give their own).
    std::function<std::vector<TDriveInfo>()> DriveSource = MountedDrives;
    // The names of the subfolders of a folder, hidden ones included; no
    // value when it cannot be read.
    std::function<std::optional<QStringList>(const QString &path)> FolderLister;

    std::function<void(TDirTreeView *)> OnChange;

    void Reload();
    QTreeWidgetItem *RootNode() const { return m_root; }
    QString NodePath(const QTreeWidgetItem *node) const;
    QTreeWidgetItem *FindChild(QTreeWidgetItem *node, const QString &name) const;
    // False when a node's folders could not be read in time.
    bool LoadFolders(QTreeWidgetItem *node);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void LoadDrives();
    bool SelectPath(QTreeWidgetItem *node, const QStringList &parts, int index);
    void SelectNode(QTreeWidgetItem *node);
    void Changed();
    void ShowOnLabel();

    QString m_directory;
    TDriveTypes m_driveTypes = TDriveType::dtFloppy | TDriveType::dtFixed | TDriveType::dtNetwork
        | TDriveType::dtCDROM | TDriveType::dtRAM;
    bool m_drivesOnly = false;
    QPointer<QLabel> m_dirLabel;
    QTreeWidgetItem *m_root = nullptr;
    bool m_loading = false;
    bool m_loaded = false;
    bool m_settingDirectory = false;
};
