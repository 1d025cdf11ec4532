#pragma once

// A disk of its own for one piece of work: a small tmpfs mounted over a
// folder in a mount namespace of a forked child, so that nothing outside
// the child sees it. As root the child takes a mount namespace alone; as
// another user it takes a user namespace too, in which it is root. The
// disk is read-only or full: what prepare puts there is written first,
// then the disk is made read-only, or filled to the last byte.

#include "FullDisk.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace testsupport {

enum class MountedDisk { ReadOnly, Full };

// The report a run gives when this machine lets no one mount in a
// namespace; the test then skips, saying so.
inline const std::string NoMountReport = "no mount namespace";

namespace detail {

inline bool writeProcFile(const char *path, const std::string &text)
{
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return written;
}

inline bool enterMountNamespace()
{
    if (::geteuid() != 0) {
        const std::string uid = std::to_string(::geteuid());
        const std::string gid = std::to_string(::getegid());
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        writeProcFile("/proc/self/setgroups", "deny");
        if (!writeProcFile("/proc/self/uid_map", "0 " + uid + " 1")
            || !writeProcFile("/proc/self/gid_map", "0 " + gid + " 1"))
            return false;
    } else if (::unshare(CLONE_NEWNS) != 0) {
        return false;
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Writes a file of zeros until the disk takes no more.
inline void fill(const QString &mountPoint)
{
    const int fd = ::open(QFile::encodeName(mountPoint + QStringLiteral("/Füllung")).constData(),
        O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    const QByteArray block(4096, '\0');
    while (::write(fd, block.constData(), std::size_t(block.size())) > 0) { }
    // The last pages of a tmpfs go by single bytes.
    while (::write(fd, "", 1) > 0) { }
    ::close(fd);
}

} // namespace detail

// Runs work in a child on a disk of the size mounted at mountPoint (a
// folder that exists), after prepare put there what the work needs.
inline FullDiskRun RunOnMountedDisk(const QString &mountPoint, MountedDisk kind,
    const std::function<void()> &prepare, const std::function<std::string()> &work, qint64 bytes = 256 << 10)
{
    const QByteArray point = QFile::encodeName(mountPoint);
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    return RunOnFullDisk(RLIM_INFINITY, [&]() -> std::string {
        if (!detail::enterMountNamespace()
            || ::mount("tmpfs", point.constData(), "tmpfs", 0, options.constData()) != 0)
            return NoMountReport;
        prepare();
        if (kind == MountedDisk::ReadOnly) {
            if (::mount(nullptr, point.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                return NoMountReport;
        } else {
            detail::fill(mountPoint);
        }
        return work();
    });
}

} // namespace testsupport
