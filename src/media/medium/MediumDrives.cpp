#include "MediumDrives.h"

#include "FileRoutines.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include <algorithm>

namespace {

bool isPseudo(const QString &type)
{
    static const QStringList pseudo { QStringLiteral("proc"), QStringLiteral("sysfs"),
        QStringLiteral("devtmpfs"), QStringLiteral("devpts"), QStringLiteral("cgroup"),
        QStringLiteral("cgroup2"), QStringLiteral("securityfs"), QStringLiteral("pstore"),
        QStringLiteral("debugfs"), QStringLiteral("tracefs"), QStringLiteral("configfs"),
        QStringLiteral("fusectl"), QStringLiteral("mqueue"), QStringLiteral("hugetlbfs"),
        QStringLiteral("bpf"), QStringLiteral("autofs"), QStringLiteral("binfmt_misc"),
        QStringLiteral("rpc_pipefs"), QStringLiteral("nsfs"), QStringLiteral("efivarfs"),
        QStringLiteral("squashfs"), QStringLiteral("ramfs"), QStringLiteral("overlay"),
        QStringLiteral("fuse.portal"), QStringLiteral("fuse.gvfsd-fuse") };
    return pseudo.contains(type);
}

// "/dev/sdb1" → "sdb", "/dev/nvme0n1p2" → "nvme0n1", "/dev/mmcblk0p1" → "mmcblk0".
QString blockDeviceOf(const QString &device)
{
    QString name = QFileInfo(device).fileName();
    static const QRegularExpression partitioned(
        QStringLiteral("^((?:nvme|mmcblk|loop)\\d+(?:n\\d+)?)p\\d+$"));
    const QRegularExpressionMatch m = partitioned.match(name);
    if (m.hasMatch())
        return m.captured(1);
    static const QRegularExpression plain(QStringLiteral("^([a-z]+)\\d+$"));
    const QRegularExpressionMatch p = plain.match(name);
    if (p.hasMatch() && !name.startsWith(QLatin1String("sr")))
        return p.captured(1);
    return name;
}

bool isRemovable(const QString &device)
{
    if (!device.startsWith(QLatin1String("/dev/")))
        return false;
    QFile flag(QStringLiteral("/sys/block/%1/removable").arg(blockDeviceOf(device)));
    if (!flag.open(QIODevice::ReadOnly))
        return false;
    return flag.readAll().trimmed() == "1";
}

TDriveInfo infoOf(const QStorageInfo &storage, TDriveKind kind)
{
    TDriveInfo info;
    info.root = storage.rootPath();
    info.label = DriveVolumeLabel(info.root);
    info.kind = kind;
    info.totalBytes = storage.bytesTotal();
    info.freeBytes = storage.bytesAvailable();
    return info;
}

TFolderChooser &chooser()
{
    static TFolderChooser hook;
    return hook;
}

} // namespace

bool DriveKindOf(const QString &fileSystemType, const QString &device, TDriveKind &kind)
{
    const QString type = fileSystemType.toLower();
    if (type.isEmpty() || isPseudo(type))
        return false;
    if (type == QLatin1String("iso9660") || type == QLatin1String("udf"))
        kind = TDriveKind::CdRom;
    else if (type.startsWith(QLatin1String("nfs")) || type == QLatin1String("cifs")
        || type == QLatin1String("smb3") || type == QLatin1String("smbfs")
        || type == QLatin1String("fuse.sshfs"))
        kind = TDriveKind::Network;
    else if (type == QLatin1String("tmpfs"))
        kind = TDriveKind::Ram;
    else if (isRemovable(device))
        kind = TDriveKind::Removable;
    else
        kind = TDriveKind::Fixed;
    return true;
}

QList<TDriveInfo> MountedDrives(TDriveKinds kinds)
{
    QList<TDriveInfo> drives;
    for (const QStorageInfo &storage : QStorageInfo::mountedVolumes()) {
        if (!storage.isValid())
            continue;
        TDriveKind kind;
        if (!DriveKindOf(QString::fromLatin1(storage.fileSystemType()),
                QString::fromLocal8Bit(storage.device()), kind))
            continue;
        if (kinds & DriveKindBit(kind))
            drives.append(infoOf(storage, kind));
    }
    std::sort(drives.begin(), drives.end(),
        [](const TDriveInfo &a, const TDriveInfo &b) { return a.root < b.root; });
    return drives;
}

TDriveInfo DriveOfFolder(const QString &folder)
{
    const QStorageInfo storage(folder);
    TDriveKind kind = TDriveKind::Fixed;
    DriveKindOf(
        QString::fromLatin1(storage.fileSystemType()), QString::fromLocal8Bit(storage.device()), kind);
    TDriveInfo info = infoOf(storage, kind);
    if (info.root.isEmpty())
        info.root = QStringLiteral("/");
    return info;
}

QString FolderBelowDrive(const QString &folder, const QString &root)
{
    const QString clean = QDir::cleanPath(folder);
    const QString base = QDir::cleanPath(root);
    if (base == QLatin1String("/"))
        return clean;
    if (clean == base)
        return QStringLiteral("/");
    if (clean.startsWith(base + QLatin1Char('/')))
        return clean.mid(base.size());
    return clean;
}

void SetMediumFolderChooser(TFolderChooser hook)
{
    chooser() = std::move(hook);
}

bool ChooseMediumFolder(QWidget *owner, const TFolderRequest &request, QString &folder)
{
    if (chooser())
        return chooser()(owner, request, folder);
    QString start = request.start;
    if (start.isEmpty()) {
        const QList<TDriveInfo> drives = MountedDrives(request.kinds);
        start = drives.isEmpty() ? QDir::homePath() : drives.first().root;
    }
    QFileDialog::Options options = QFileDialog::ShowDirsOnly;
    if (!request.allowCreate)
        options |= QFileDialog::ReadOnly;
    const QString chosen = QFileDialog::getExistingDirectory(owner, request.info, start, options);
    if (chosen.isEmpty())
        return false;
    folder = chosen;
    return true;
}
