#include "PrivateMounts.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Failed(const std::string& what)
{
    // This must run straight after the failing call, before anything else can change errno.
    return what + ": " + std::strerror(errno);
}

// Empty once the calling thread has a private copy of the machine's mounts.
std::string OwnMountNamespace()
{
    if (::geteuid() != 0)
        return "mounting a file system needs root";
    // CLONE_NEWNS also unshares the thread's file-system attributes, so only this thread and the
    // programs it starts see the copy.
    if (::unshare(CLONE_NEWNS) != 0)
        return Failed("no mount namespace of its own");
    // Making every mount under "/" private, recursively, stops mount events from propagating back
    // to the machine's shared mounts.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return Failed("the mounts cannot be made private");
    return {};
}

}

SmallFileSystem::SmallFileSystem(const std::string& folder, const std::string& size) : folder_(folder)
{
    problem_ = OwnMountNamespace();
    if (!problem_.empty())
        return;
    // The size text becomes the tmpfs option, so "1m" gives "size=1m".
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0) {
        problem_ = Failed("a tmpfs cannot be mounted");
        return;
    }
    mounted_ = true;
}

SmallFileSystem::~SmallFileSystem()
{
    if (mounted_)
        ::umount2(folder_.c_str(), MNT_DETACH);
}

StandInRoot::StandInRoot()
{
    problem_ = Enter();
}

// The tmpfs is unbindable, so that binding the folder that holds it (the
// temporary folder) does not bind it into itself again.
std::string StandInRoot::Enter()
{
    if (!mountPoint_.isValid())
        return "no temporary folder to mount on";
    if (std::string problem = OwnMountNamespace(); !problem.empty())
        return problem;
    const std::string point = mountPoint_.path().toStdString();
    if (::mount("tmpfs", point.c_str(), "tmpfs", 0, "size=16m,mode=755") != 0)
        return Failed("a tmpfs cannot be mounted");
    mounted_ = true;
    if (::mount(nullptr, point.c_str(), nullptr, MS_UNBINDABLE, nullptr) != 0)
        return Failed("the tmpfs cannot be made unbindable");
    std::error_code error;
    // Top-level links are copied with the same target, and folders are created and bound
    // recursively; plain files at the top level are not carried over.
    for (const fs::directory_entry& entry : fs::directory_iterator("/", error)) {
        const fs::path inside = fs::path(point) / entry.path().filename();
        if (entry.is_symlink()) {
            fs::create_symlink(fs::read_symlink(entry.path()), inside, error);
        } else if (entry.is_directory()) {
            fs::create_directory(inside, error);
            if (!error && ::mount(entry.path().c_str(), inside.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0)
                return Failed("cannot bind " + entry.path().string());
        }
        // This holds the error from creating the link or the folder.
        if (error)
            return "cannot make " + inside.string() + ": " + error.message();
    }
    // This holds the error of the listing itself.
    if (error)
        return "cannot list the root folder: " + error.message();
    const std::string current = fs::current_path().string();
    // The descriptor is kept so the destructor can fchdir out of the chroot; O_CLOEXEC keeps it
    // out of child programs.
    machineRoot_ = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (machineRoot_ < 0)
        return Failed("cannot open the root folder");
    if (::chroot(point.c_str()) != 0) {
        ::close(machineRoot_);
        machineRoot_ = -1;
        return Failed("cannot change the root folder");
    }
    // The thread stays in the same folder by name; if that folder cannot be entered inside the new
    // root, it falls back to "/".
    if (::chdir(current.c_str()) != 0)
        (void)::chdir("/");
    return {};
}

// Back to the machine's root, in the same current folder by name.
StandInRoot::~StandInRoot()
{
    if (machineRoot_ >= 0) {
        const std::string current = fs::current_path().string();
        // After fchdir to the machine's root, chroot(".") makes it the root again; any failing
        // step leaves the thread at "/".
        if (::fchdir(machineRoot_) != 0 || ::chroot(".") != 0 || ::chdir(current.c_str()) != 0)
            (void)::chdir("/");
        ::close(machineRoot_);
    }
    if (mounted_)
        ::umount2(mountPoint_.path().toStdString().c_str(), MNT_DETACH);
}
