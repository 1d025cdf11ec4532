#include "MediumDrives.h"

#include <gtest/gtest.h>

TEST(MediumDrives, TheFileSystemTypeAndTheRemovableFlagGiveTheDriveKind)
{
    struct Case
    {
        const char *type;
        const char *device;
        bool drive;
        TDriveKind kind;
    };
    const Case cases[] = {
        { "iso9660", "/dev/sr0", true, TDriveKind::CdRom },
        { "udf", "/dev/sr1", true, TDriveKind::CdRom },
        { "nfs4", "server:/export", true, TDriveKind::Network },
        { "cifs", "//nas/filme", true, TDriveKind::Network },
        { "fuse.sshfs", "user@host:", true, TDriveKind::Network },
        { "tmpfs", "tmpfs", true, TDriveKind::Ram },
        { "ext4", "/dev/nonexistent-disk1", true, TDriveKind::Fixed },
        { "proc", "proc", false, TDriveKind::Fixed },
        { "sysfs", "sysfs", false, TDriveKind::Fixed },
        { "squashfs", "/dev/loop3", false, TDriveKind::Fixed },
        { "", "", false, TDriveKind::Fixed },
    };
    for (const Case &c : cases) {
        TDriveKind kind = TDriveKind::Fixed;
        EXPECT_EQ(DriveKindOf(c.type, c.device, kind), c.drive) << c.type;
        if (c.drive) {
            EXPECT_EQ(kind, c.kind) << c.type;
        }
    }
}

TEST(MediumDrives, TheFolderBelowTheMountPoint)
{
    EXPECT_EQ(FolderBelowDrive("/media/anna/URLAUB/Filme/2024", "/media/anna/URLAUB"), "/Filme/2024");
    EXPECT_EQ(FolderBelowDrive("/media/anna/URLAUB", "/media/anna/URLAUB/"), "/");
    EXPECT_EQ(FolderBelowDrive("/home/anna/Filme", "/"), "/home/anna/Filme");
    EXPECT_EQ(FolderBelowDrive("/media/anna/URLAUB2/x", "/media/anna/URLAUB"), "/media/anna/URLAUB2/x");
}

TEST(MediumDrives, NoPseudoFileSystemIsListed)
{
    const TDriveKinds all = DriveKindBit(TDriveKind::Fixed) | DriveKindBit(TDriveKind::Removable)
        | DriveKindBit(TDriveKind::CdRom) | DriveKindBit(TDriveKind::Network) | DriveKindBit(TDriveKind::Ram);
    for (const TDriveInfo &drive : MountedDrives(all)) {
        EXPECT_FALSE(drive.root.startsWith("/proc")) << drive.root.toStdString();
        EXPECT_FALSE(drive.root.startsWith("/sys")) << drive.root.toStdString();
    }
    const QList<TDriveInfo> cds = MountedDrives(DriveKindBit(TDriveKind::CdRom));
    for (const TDriveInfo &drive : cds)
        EXPECT_EQ(drive.kind, TDriveKind::CdRom);
}
