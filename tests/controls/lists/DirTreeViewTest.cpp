/*
 * Tests TDirTreeView on real temporary folders, and the functions that list mounted drives and
 * sort them into kinds. The tree gets its drives from DriveSource and reads folders only when a
 * node is expanded or a directory is set. The selected node, Directory and the label are kept in
 * step, in both directions. A listing that fails or takes too long must leave the tree usable, so
 * that the same node can be tried again.
 */
#include "TDirTreeView.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Members are destroyed in reverse order: first the tester, which watches the tree's model, then
// the tree, and last the folders it shows.
class DirTreeViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir root(temp.path());
        ASSERT_TRUE(root.mkpath("Filme/Serien/Staffel 1"));
        ASSERT_TRUE(root.mkpath("Filme/leer"));
        // A leading dot makes a folder hidden on Unix; the tree is expected to list it all the
        // same.
        ASSERT_TRUE(root.mkpath("Filme/.versteckt"));
        ASSERT_TRUE(root.mkpath("Musik"));
        ASSERT_TRUE(QDir(network.path()).mkpath("Freigabe"));
        // Replaces the real drives, so the results do not depend on the machine. The third path
        // does not exist and stands for a drive whose medium is gone.
        tree.DriveSource = [this] {
            return std::vector<TDriveInfo> {
                { temp.path() + "/", "Daten", TDriveType::dtFixed },
                { network.path() + "/", "Netz", TDriveType::dtNetwork },
                { "/gibt/es/nicht/", "Stick", TDriveType::dtFloppy },
            };
        };
        // Created before the first Reload, so that it watches the filling too. In this mode it
        // logs a breach of the model rules as a warning.
        tester = std::make_unique<QAbstractItemModelTester>(
            tree.model(), QAbstractItemModelTester::FailureReportingMode::Warning);
        tree.Reload();
    }

    QStringList childTexts(QTreeWidgetItem *node) const
    {
        QStringList texts;
        for (int i = 0; i < node->childCount(); ++i)
            texts << node->child(i)->text(0);
        return texts;
    }

    testsupport::TempFolder temp;
    testsupport::TempFolder network;
    TDirTreeView tree;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

} // namespace

TEST_F(DirTreeViewTest, DrivesOfTheChosenKindsUnderTheComputer)
{
    EXPECT_EQ(tree.RootNode()->text(0), "Computer");
    EXPECT_EQ(childTexts(tree.RootNode()), (QStringList { "Daten", "Netz", "Stick" }));
    // Only drives of the given kind stay; the network drive and the stick drop out.
    tree.SetDriveTypes(TDriveType::dtFixed);
    EXPECT_EQ(childTexts(tree.RootNode()), (QStringList { "Daten" }));
    EXPECT_EQ(tree.NodePath(tree.RootNode()->child(0)), temp.path() + "/");
}

TEST_F(DirTreeViewTest, FoldersLoadOnExpandSortedWithHiddenOnes)
{
    QTreeWidgetItem *drive = tree.RootNode()->child(0);
    // Nothing is read yet, but the button is shown anyway, because whether there are subfolders is
    // known only after expanding.
    EXPECT_EQ(drive->childCount(), 0);
    EXPECT_EQ(drive->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    drive->setExpanded(true);
    EXPECT_EQ(childTexts(drive), (QStringList { "Filme", "Musik" }));
    QTreeWidgetItem *films = drive->child(0);
    films->setExpanded(true);
    // Upper and lower case do not matter for the order: leer comes before Serien. The hidden
    // folder comes first because of its dot.
    EXPECT_EQ(childTexts(films), (QStringList { ".versteckt", "leer", "Serien" }));
    // A folder without subfolders loses its expand button.
    QTreeWidgetItem *empty = films->child(1);
    empty->setExpanded(true);
    EXPECT_EQ(empty->childCount(), 0);
    EXPECT_EQ(empty->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
    EXPECT_EQ(tree.NodePath(empty), temp.path() + "/Filme/leer/");
}

TEST_F(DirTreeViewTest, SettingADeepDirectorySelectsItAndShowsItOnTheLabel)
{
    QLabel label;
    tree.SetDirLabel(&label);
    int changes = 0;
    tree.OnChange = [&](TDirTreeView *) { ++changes; };
    const QString deep = temp.path() + "/Filme/Serien/Staffel 1/";
    // No node has been expanded so far, so the tree has to load each level on the way down to the
    // folder.
    tree.SetDirectory(deep);
    ASSERT_NE(tree.currentItem(), nullptr);
    EXPECT_EQ(tree.currentItem()->text(0), "Staffel 1");
    EXPECT_EQ(tree.Directory(), deep);
    // The label shows the path without the slash at its end, while Directory keeps it.
    EXPECT_EQ(label.text(), temp.path() + "/Filme/Serien/Staffel 1");
    // Only asks for at least one report; how many come on the way down is left open.
    EXPECT_GT(changes, 0);

    // A path whose last folder is missing selects the deepest existing one
    // and keeps the given value.
    const QString missing = temp.path() + "/Musik/Klassik/";
    tree.SetDirectory(missing);
    EXPECT_EQ(tree.currentItem()->text(0), "Musik");
    EXPECT_EQ(tree.Directory(), missing);

    // Choosing a node sets the directory to its path.
    tree.setCurrentItem(tree.RootNode()->child(0)->child(0));
    EXPECT_EQ(tree.Directory(), temp.path() + "/Filme/");
    EXPECT_EQ(label.text(), temp.path() + "/Filme");

    // An empty directory clears both the selection and the label.
    tree.SetDirectory("");
    EXPECT_EQ(tree.currentItem(), nullptr);
    EXPECT_EQ(label.text(), "");
}

TEST_F(DirTreeViewTest, DrivesOnlyShowsDrivesWithoutExpandButtons)
{
    QLabel label;
    tree.SetDirLabel(&label);
    tree.SetDrivesOnly(true);
    QTreeWidgetItem *net = tree.RootNode()->child(1);
    EXPECT_EQ(net->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
    tree.setCurrentItem(net);
    EXPECT_EQ(tree.Directory(), network.path() + "/");
    EXPECT_EQ(label.text(), network.path());
    // Even when expanded by code, a drive loads no folders in this mode.
    net->setExpanded(true);
    EXPECT_EQ(net->childCount(), 0);
}

TEST_F(DirTreeViewTest, AGoneOrHangingMountNeverBlocks)
{
    // The drive whose folder is gone shows nothing and keeps its button.
    QTreeWidgetItem *stick = tree.RootNode()->child(2);
    // Returns false for a folder that cannot be read. The button stays, so the user can try again
    // once the drive is back.
    EXPECT_FALSE(tree.LoadFolders(stick));
    EXPECT_EQ(stick->childCount(), 0);
    EXPECT_EQ(stick->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);

    // A listing that hangs (a dead network mount) is given up after the limit.
    auto release = std::make_shared<std::atomic<bool>>(false);
    tree.FolderLister = [release](const QString &) -> std::optional<QStringList> {
        while (!release->load())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return QStringList { "spät" };
    };
    tree.ReadTimeLimitMs = 100;
    QTreeWidgetItem *net = tree.RootNode()->child(1);
    QElapsedTimer timer;
    timer.start();
    net->setExpanded(true);
    // Far above the limit of 100 ms, so a slow machine does not fail the test, but a tree that
    // waits for the lister does.
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(net->childCount(), 0);
    // The node must be closed again, or the second setExpanded(true) would change nothing and
    // start no new attempt.
    EXPECT_FALSE(net->isExpanded());
    // Ends the loop of the listing that was given up and lets the next one return at once.
    release->store(true);
    // Reachable again: a second try loads it.
    tree.ReadTimeLimitMs = 5000;
    net->setExpanded(true);
    EXPECT_EQ(childTexts(net), (QStringList { "spät" }));
}

// Runs against the real mounts of the machine, so it checks only what holds everywhere: the root
// is there, /proc and /sys are not, and each path ends in a slash.
TEST(MountedDrivesTest, RootIsADriveAndPseudoFileSystemsAreLeftOut)
{
    const auto drives = MountedDrives();
    bool root = false;
    for (const TDriveInfo &drive : drives) {
        root |= drive.rootPath == "/";
        EXPECT_FALSE(drive.rootPath.startsWith("/proc/") || drive.rootPath == "/proc/")
            << drive.rootPath.toStdString();
        EXPECT_NE(drive.rootPath, "/sys/");
        EXPECT_TRUE(drive.rootPath.endsWith('/'));
    }
    EXPECT_TRUE(root);
}

TEST(MountedDrivesTest, KindFromTheFileSystemType)
{
    struct Case
    {
        const char *type;
        bool removable;
        TDriveType expected;
    };
    // A type with a kind of its own wins over the removable flag: udf stays a CD-ROM although it
    // is removable. The flag matters for ordinary file systems, where a removable vfat counts as
    // dtFloppy and a built-in ext4 as dtFixed.
    const Case cases[] = {
        { "iso9660", false, TDriveType::dtCDROM },
        { "udf", true, TDriveType::dtCDROM },
        { "nfs4", false, TDriveType::dtNetwork },
        { "cifs", false, TDriveType::dtNetwork },
        { "fuse.sshfs", false, TDriveType::dtNetwork },
        { "tmpfs", false, TDriveType::dtRAM },
        { "vfat", true, TDriveType::dtFloppy },
        { "ext4", false, TDriveType::dtFixed },
    };
    for (const Case &c : cases)
        EXPECT_EQ(DriveTypeOf(c.type, c.removable), c.expected) << c.type;
}
