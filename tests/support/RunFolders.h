#ifndef QUORIX_TESTS_RUNFOLDERS_H
#define QUORIX_TESTS_RUNFOLDERS_H

#include <QTemporaryDir>

// A home, the XDG user folders and a runtime folder of the test run's own,
// named by HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_DATA_HOME,
// XDG_STATE_HOME and XDG_RUNTIME_DIR from its creation on. Made before
// anything else runs, so that the windows' single-copy locks, the work files
// of a preview with a system-wide scanimage, Qt's own caches and whatever a
// started program writes for its user land in the run's folders, never in the
// user's home. A test that needs other folders sets them for itself.
class RunFolders {
public:
    RunFolders();
    RunFolders(const RunFolders&) = delete;
    RunFolders& operator=(const RunFolders&) = delete;

    bool Ready() const { return ready_; }

private:
    QTemporaryDir root_;
    bool ready_ = false;
};

#endif
