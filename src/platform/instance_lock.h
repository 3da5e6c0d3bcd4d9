// The rule that only one player runs a game at a time: a lock file held for
// the life of the process, holding the owner's process id so that a second
// copy can offer to end the first.
#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace qm {

class InstanceLock {
public:
    enum class Result { Acquired, HeldByOther, Failed };

    explicit InstanceLock(std::string path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    Result TryAcquire();
    void Release();

    // The holder's process id, but only when it is a live copy of this very
    // program run by the same user: a lock file is outside input, and a
    // planted id must never make us end some other process. 0 otherwise.
    pid_t RunningHolder() const;

    // The lock of one game folder: in the per-user folder ($XDG_RUNTIME_DIR,
    // else a private folder under /tmp), named by the folder's canonical
    // path, so copies playing other games never meet.
    static std::string PathForGameFolder(const std::filesystem::path& gameFolder);

private:
    std::string path_;
    int fd_ = -1;
};

// Ends process `pid` at once and waits up to `waitMs` for it to be gone.
// False when it may not be ended.
bool EndProcess(pid_t pid, int waitMs);

}  // namespace qm
