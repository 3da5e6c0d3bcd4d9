/*
 * Keeps one copy of the player per game folder by holding an exclusive flock on a lock file whose
 * name comes from the folder's path. TryAcquire opens and locks the file, writes our pid into it
 * and keeps the descriptor open, because closing it is what drops the lock; Release closes it. A
 * second copy that gets HeldByOther reads the pid back through RunningHolder, which returns it
 * only after checking it, and can pass it to EndProcess.
 */
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace qm {

InstanceLock::InstanceLock(std::string path) : path_(std::move(path)) {}

InstanceLock::~InstanceLock() { Release(); }

InstanceLock::Result InstanceLock::TryAcquire() {
    if (fd_ >= 0) return Result::Acquired;
    // O_CLOEXEC keeps child processes from inheriting the descriptor and with it the lock;
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link.
    int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return Result::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved first because close may change it; only EWOULDBLOCK means another process
        // holds the lock.
        int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Result::HeldByOther : Result::Failed;
    }
    // The pid is written only after the lock is won, over whatever an earlier holder left: pid
    // 4242 becomes "4242\n", which RunningHolder reads back.
    std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        ::close(fd);
        return Result::Failed;
    }
    fd_ = fd;
    return Result::Acquired;
}

void InstanceLock::Release() {
    if (fd_ < 0) return;
    // The file stays: removing it could let a third copy lock a fresh file
    // while a second still waits on the old one.
    ::close(fd_);
    fd_ = -1;
}

namespace {
std::filesystem::path ExecutableOf(pid_t pid) {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    return error ? std::filesystem::path() : path;
}

bool OwnedBySameUser(pid_t pid) {
    struct stat info {};
    return ::stat(("/proc/" + std::to_string(pid)).c_str(), &info) == 0 && info.st_uid == ::getuid();
}
}  // namespace

pid_t InstanceLock::RunningHolder() const {
    std::ifstream file(path_);
    long pid = 0;
    // An unreadable file, 0, 1 and our own id all give 0.
    if (!(file >> pid) || pid <= 1 || pid == ::getpid()) return 0;
    auto holder = static_cast<pid_t>(pid);
    auto own = ExecutableOf(::getpid());
    if (own.empty() || ExecutableOf(holder) != own || !OwnedBySameUser(holder)) return 0;
    return holder;
}

std::string InstanceLock::PathForGameFolder(const std::filesystem::path& gameFolder) {
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(std::filesystem::absolute(gameFolder), error);
    if (error) canonical = std::filesystem::absolute(gameFolder).lexically_normal();
    // FNV-1a over the path's bytes: a short, stable name for any path.
    uint64_t hash = 0xCBF29CE484222325ull;
    for (unsigned char byte : canonical.string()) hash = (hash ^ byte) * 0x100000001B3ull;
    char name[40];
    std::snprintf(name, sizeof name, "quillmont-%016llx.lock", static_cast<unsigned long long>(hash));

    std::filesystem::path folder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        folder = runtime;
    } else {
        folder = "/tmp/quillmont-" + std::to_string(::getuid());
        ::mkdir(folder.c_str(), 0700);
    }
    return (folder / name).string();
}

bool EndProcess(pid_t pid, int waitMs) {
    // True means the signal was sent, even when the wait runs out before the process is gone.
    if (::kill(pid, SIGKILL) != 0) return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (::kill(pid, 0) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

}  // namespace qm
