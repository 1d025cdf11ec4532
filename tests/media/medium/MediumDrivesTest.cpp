/*
 * Checks how a folder path is split into its mount point and the rest, and that a folder's drive
 * data agree with what Qt reports for the same storage. The label comes from a stub, so it does
 * not depend on the machine.
 */
#include "MediumDrives.h"
#include "FileRoutines.h"

#include "testsupport.h"

#include <QStorageInfo>

#include <gtest/gtest.h>

TEST(MediumDrives, TheFolderBelowTheMountPoint)
{
    EXPECT_EQ(FolderBelowDrive("/media/anna/URLAUB/Filme/2024", "/media/anna/URLAUB"), "/Filme/2024");
    EXPECT_EQ(FolderBelowDrive("/media/anna/URLAUB/Filme/2024/", "/media/anna/URLAUB/"), "/Filme/2024");
    EXPECT_EQ(FolderBelowDrive("/media/anna/URLAUB", "/media/anna/URLAUB/"), "/");
    EXPECT_EQ(FolderBelowDrive("/home/anna/Filme", "/"), "/home/anna/Filme");
    // URLAUB2 begins with the same characters as URLAUB but is another folder, so the path comes
    // back unchanged.
    EXPECT_EQ(FolderBelowDrive("/media/anna/URLAUB2/x", "/media/anna/URLAUB"), "/media/anna/URLAUB2/x");
}

TEST(MediumDrives, AFolderGivesItsMountPointLabelAndSizes)
{
    testsupport::TempFolder folder;
    SetVolumeLabelLookup([](const QString &) { return VolumeLabelAnswer { true, QStringLiteral("FILME") }; });
    const TMediumDrive drive = MediumDriveOf(folder.path());
    SetVolumeLabelLookup(nullptr);
    const QStorageInfo storage(folder.path());
    EXPECT_EQ(drive.root, storage.rootPath());
    EXPECT_EQ(drive.label, "FILME");
    EXPECT_EQ(drive.totalBytes, storage.bytesTotal());
    EXPECT_GT(drive.freeBytes, 0);
    EXPECT_TRUE(folder.path().startsWith(drive.root));
}
