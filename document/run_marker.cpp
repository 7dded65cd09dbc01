// run_marker.cpp — the running editors' markers, locked for as long as each runs.
#include "document/run_marker.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// What the marker open on `fd` holds, without its trailing newline.
std::string ReadMarker(int fd) {
    std::string text;
    char buffer[256];
    if (lseek(fd, 0, SEEK_SET) < 0) return text;
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || text.size() > 4096) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// Replaces the marker's content by `text` and a newline. False when it could not.
bool WriteMarker(int fd, const std::string& text) {
    const std::string line = text + "\n";
    if (ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) < 0) return false;
    size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Opens and locks the marker at `path` without waiting. -1 when a running editor holds
// it or it cannot be opened. The lock is taken again when the file was removed or
// replaced between the open and the lock (an editor closing at that moment), so the
// lock always belongs to the file that stands at `path`.
int LockMarker(const std::string& path, bool create) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
        if (fd < 0) return -1;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            close(fd);
            return -1;
        }
        struct stat held, standing;
        if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && stat(path.c_str(), &standing) == 0 &&
            held.st_dev == standing.st_dev && held.st_ino == standing.st_ino)
            return fd;
        const bool regular = fstat(fd, &held) == 0 && S_ISREG(held.st_mode);
        close(fd);
        if (!regular) return -1; // a folder or a device where the marker should be
    }
    return -1;
}

} // namespace

std::string RunMarkerPath(const std::string& folder, int slot) {
    return folder + "/editor-" + std::to_string(slot) + ".running";
}

std::string MakeRunId(long pid, long long startSeconds) {
    return std::to_string(pid) + "-" + std::to_string(startSeconds);
}

RunSlot ClaimRunSlot(const std::string& folder, const std::string& runId,
                     bool (*prefer)(int slot, const std::string& crashedRun, void* context), void* context) {
    // The markers left by crashed runs, locked while the choice is made.
    struct Candidate {
        int slot, fd;
        std::string left;
    };
    std::vector<Candidate> crashed;
    for (int slot = 0; slot < RUN_SLOTS; ++slot) {
        const std::string path = RunMarkerPath(folder, slot);
        const int fd = LockMarker(path, false);
        if (fd < 0) continue;
        std::string left = ReadMarker(fd);
        if (left.empty()) {
            close(fd);
            continue;
        }
        crashed.push_back({slot, fd, std::move(left)});
    }
    int chosen = -1;
    for (size_t i = 0; i < crashed.size() && chosen < 0 && prefer; ++i)
        if (prefer(crashed[i].slot, crashed[i].left, context)) chosen = static_cast<int>(i);
    if (chosen < 0 && !crashed.empty()) chosen = 0;

    RunSlot run;
    for (size_t i = 0; i < crashed.size(); ++i) {
        if (static_cast<int>(i) == chosen) {
            run.slot = crashed[i].slot;
            run.fd = crashed[i].fd;
            run.crashedRun = crashed[i].left;
        } else {
            close(crashed[i].fd); // left for a later run to find
        }
    }
    for (int slot = 0; slot < RUN_SLOTS && run.slot < 0; ++slot) {
        const int fd = LockMarker(RunMarkerPath(folder, slot), true);
        if (fd < 0) continue;
        if (!ReadMarker(fd).empty()) { // a crashed run's marker, appeared meanwhile: keep it
            close(fd);
            continue;
        }
        run.slot = slot;
        run.fd = fd;
    }
    if (run.slot < 0) return run;
    run.path = RunMarkerPath(folder, run.slot);
    if (!WriteMarker(run.fd, runId)) {
        // A marker that cannot say it is running would read as clean after a crash.
        unlink(run.path.c_str());
        close(run.fd);
        return RunSlot{};
    }
    return run;
}

void ReleaseRunSlot(RunSlot& slot) {
    if (slot.fd < 0) return;
    unlink(slot.path.c_str()); // removed while still locked: no one takes it half-gone
    close(slot.fd);
    slot = RunSlot{};
}

bool RunSlotBusy(const std::string& folder, int slot) {
    const std::string path = RunMarkerPath(folder, slot);
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool busy = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    return busy;
}
