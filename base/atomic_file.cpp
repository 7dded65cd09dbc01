// atomic_file.cpp — whole-file reading and atomic replacement of user files.
#include "base/atomic_file.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Longest file name the file systems take (the temporary's name must fit it too).
constexpr size_t MAX_FILE_NAME = 255;
// What a temporary's or a kept copy's name adds to the target's: ".tmp-" and six
// letters chosen by mkstemp.
constexpr size_t TEMPORARY_SUFFIX = 11;

std::string SystemReason(int e) {
    return std::strerror(e);
}

// A short description of a file that is not a regular one.
const char* FileKind(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

// Opens `path` for reading without waiting on a FIFO or a device, and accepts only a
// regular file. Returns the descriptor (blocking again) or -1 with `error` set.
int OpenRegularForReading(const std::string& path, struct stat& st, std::string* error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (error) *error = SystemReason(errno);
        return -1;
    }
    if (::fstat(fd, &st) != 0) {
        if (error) *error = SystemReason(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        if (error) *error = std::string("it is not a regular file (") + FileKind(st.st_mode) + ")";
        ::close(fd);
        return -1;
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a write to `path` lands in: symbolic links are followed one by one, so a
// link whose target does not exist yet names that target.
std::string FollowLinks(const std::string& path) {
    std::string current = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st;
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        char target[PATH_MAX];
        ssize_t n = ::readlink(current.c_str(), target, sizeof target - 1);
        if (n < 0) return current;
        target[n] = '\0';
        current = target[0] == '/' ? std::string(target) : FolderOf(current) + "/" + target;
    }
    return current;
}

// True when a write to `path` must go straight into the existing file: a device, a
// FIFO or another file that is not regular, or a descriptor named through /proc (such
// as /dev/stdout), which must not be replaced by a new file.
bool WritesDirectly(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return false;
    if (!S_ISREG(st.st_mode)) return true;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return false;
    bool throughProc = std::strncmp(resolved, "/proc/", 6) == 0;
    std::free(resolved);
    std::string followed = FollowLinks(path);
    return throughProc || followed.compare(0, 6, "/proc/") == 0;
}

// Permissions for the new file: those of the file it replaces, else 0644.
mode_t ReplacedMode(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    return 0644;
}

// A mkstemp pattern beside `target` whose file name fits whenever the target's does.
std::string SiblingPattern(const std::string& target, const char* tag) {
    size_t slash = target.find_last_of('/');
    std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.size() + TEMPORARY_SUFFIX > MAX_FILE_NAME) name.resize(MAX_FILE_NAME - TEMPORARY_SUFFIX);
    return folder + name + tag + "XXXXXX";
}

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(w);
    }
    return true;
}

// Writes straight into an existing file that is not to be replaced. A FIFO that no
// program reads is refused rather than waited on.
bool WriteDirectly(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        int e = errno;
        if (error)
            *error = "cannot open " + path + ": " +
                     (e == ENXIO ? std::string("no program is reading from it") : SystemReason(e));
        return false;
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    bool ok = WriteAll(fd, bytes);
    int e = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (!ok && error) *error = "cannot write " + path + ": " + SystemReason(e);
    return ok;
}

// A target of a group write on its way into place.
struct Pending {
    std::string target;     // the file finally written (links followed)
    std::string temporary;  // the complete new content beside it; "" when written directly
    std::string kept;       // a second name of the replaced file while the group is renamed
    int lock = -1;          // the temporary, open and locked until it is renamed or removed
    bool existed = false;   // a regular file was at the target before
    bool renamed = false;
};

// Lets go of the temporary's lock (it is renamed into place or removed).
void Release(Pending& p) {
    if (p.lock >= 0) ::close(p.lock);
    p.lock = -1;
}

// Writes the complete temporary for `p`. False with `error` set (and nothing left).
bool WriteTemporary(Pending& p, const std::vector<uint8_t>& bytes, std::string* error) {
    const mode_t mode = ReplacedMode(p.target);
    std::string pattern = SiblingPattern(p.target, ".tmp-");
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = "cannot create a file beside " + p.target + ": " + SystemReason(errno);
        return false;
    }
    // Locked while it lives, so that no other writer of the target takes it for stale.
    ::flock(fd, LOCK_EX | LOCK_NB);
    const char* failed = nullptr;
    if (!WriteAll(fd, bytes))
        failed = "cannot write";
    else if (::fchmod(fd, mode) != 0)
        failed = "cannot set permissions of";
    else if (::fsync(fd) != 0)
        failed = "cannot flush";
    if (failed) {
        const int e = errno;
        ::unlink(name.data());
        ::close(fd);
        if (error) *error = std::string(failed) + " " + p.target + ": " + SystemReason(e);
        return false;
    }
    p.temporary = name.data();
    p.lock = fd;
    return true;
}

// Copies the file at `from` into a new file named by `pattern` (mkstemp). The new
// file's name, or "" with `error` set.
std::string CopyBeside(const std::string& from, const std::string& pattern, std::string* error) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(from, bytes, error)) return "";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        if (error) *error = SystemReason(errno);
        return "";
    }
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    int e = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (!ok) {
        ::unlink(name.data());
        if (error) *error = SystemReason(e);
        return "";
    }
    return name.data();
}

// Keeps the existing regular file at `p.target` under a second name, so that it can be
// put back when a later file of the group fails: a hard link, or where the file system
// makes none, a copy. False with `error` set when neither can be made: the group must
// then not replace the file.
bool KeepReplaced(Pending& p, std::string* error) {
    struct stat st;
    if (::lstat(p.target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;
    p.existed = true;
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string pattern = SiblingPattern(p.target, ".old-");
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        int fd = ::mkstemp(name.data());
        if (fd < 0) break;
        ::close(fd);
        ::unlink(name.data());
        if (::link(p.target.c_str(), name.data()) == 0) {
            p.kept = name.data();
            return true;
        }
        if (errno != EEXIST) break;
    }
    std::string reason;
    p.kept = CopyBeside(p.target, SiblingPattern(p.target, ".old-"), &reason);
    if (!p.kept.empty()) return true;
    if (error) *error = "cannot keep the previous " + p.target + " while the files are replaced: " + reason;
    return false;
}

void RemoveLeftovers(std::vector<Pending>& pending) {
    for (Pending& p : pending) {
        if (!p.temporary.empty() && !p.renamed) ::unlink(p.temporary.c_str());
        if (!p.kept.empty()) ::unlink(p.kept.c_str());
        Release(p);
    }
}

// True when `name` is `prefix` followed by six letters or digits, as mkstemp makes them.
bool IsTemporaryName(const char* name, const std::string& prefix) {
    if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0) return false;
    const char* rest = name + prefix.size();
    for (int i = 0; i < 6; ++i)
        if (!std::isalnum(static_cast<unsigned char>(rest[i]))) return false;
    return rest[6] == '\0';
}

// Puts back every target renamed already: the kept previous file, or no file when
// there was none before. Returns the targets that could not be put back (they hold
// their new content).
std::vector<std::string> PutBack(std::vector<Pending>& pending) {
    std::vector<std::string> changed;
    for (Pending& p : pending) {
        if (!p.renamed) continue;
        bool back = true;
        if (!p.kept.empty()) {
            back = std::rename(p.kept.c_str(), p.target.c_str()) == 0;
            if (back) p.kept.clear();
        } else if (!p.existed) {
            back = ::unlink(p.target.c_str()) == 0 || errno == ENOENT;
        } else {
            back = false;
        }
        if (!back) changed.push_back(p.target);
        p.renamed = false;
        p.temporary.clear();
    }
    return changed;
}

} // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, std::string* error, size_t maxSize) {
    out.clear();
    struct stat st;
    int fd = OpenRegularForReading(path, st, error);
    if (fd < 0) return false;
    if (static_cast<uint64_t>(st.st_size) > maxSize) {
        if (error)
            *error = "it is " + std::to_string(static_cast<long long>(st.st_size)) + " bytes long, more than the " +
                     std::to_string(maxSize) + " bytes it may have";
        ::close(fd);
        return false;
    }
    out.reserve(static_cast<size_t>(st.st_size));
    uint8_t buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (error) *error = SystemReason(errno);
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0) break;
        if (out.size() + static_cast<size_t>(n) > maxSize) {  // grew while being read
            if (error) *error = "it is more than the " + std::to_string(maxSize) + " bytes it may have";
            ::close(fd);
            out.clear();
            return false;
        }
        out.insert(out.end(), buffer, buffer + n);
    }
    ::close(fd);
    return true;
}

std::string InputFileProblem(const std::string& path) {
    struct stat st;
    std::string error;
    int fd = OpenRegularForReading(path, st, &error);
    if (fd < 0) return error;
    ::close(fd);
    return "";
}

void RemoveStaleTemporaries(const std::string& path, time_t now) {
    const std::string target = FollowLinks(path);
    const std::string folder = FolderOf(target);
    // The names SiblingPattern gives this target's temporaries and kept copies.
    std::string prefix = SiblingPattern(target, ".tmp-");
    prefix = prefix.substr(prefix.find_last_of('/') + 1);
    prefix.resize(prefix.size() - 6 - 5); // without "XXXXXX" and the tag
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const int at = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryName(entry->d_name, prefix + ".tmp-") &&
            !IsTemporaryName(entry->d_name, prefix + ".old-"))
            continue;
        struct stat st;
        if (::fstatat(at, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid() || now - st.st_ctime < STALE_TEMPORARY_SECONDS)
            continue;
        // A writer still at work holds its temporary locked.
        const int fd = ::openat(at, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) continue;
        struct stat opened;
        if (::fstat(fd, &opened) == 0 && opened.st_ino == st.st_ino && opened.st_dev == st.st_dev &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(at, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    return WriteFilesTogether({{path, &bytes}}, error);
}

bool WriteFilesTogether(const std::vector<FileToWrite>& files, std::string* error, size_t* failedFile,
                        std::vector<std::string>* leftChanged) {
    std::vector<Pending> pending(files.size());
    if (leftChanged) leftChanged->clear();
    auto fail = [&](size_t i) {
        if (failedFile) *failedFile = i;
        std::vector<std::string> changed = PutBack(pending);
        RemoveLeftovers(pending);
        for (const std::string& target : changed)
            if (error) *error += "\n" + target + " could not be put back and holds its new content";
        if (leftChanged) *leftChanged = changed;
        return false;
    };
    std::vector<size_t> direct;
    for (size_t i = 0; i < files.size(); ++i) {
        if (WritesDirectly(files[i].path)) {
            pending[i].target = files[i].path;
            direct.push_back(i);
            continue;
        }
        pending[i].target = FollowLinks(files[i].path);
        RemoveStaleTemporaries(pending[i].target, std::time(nullptr));
        if (!WriteTemporary(pending[i], *files[i].bytes, error)) return fail(i);
    }
    for (size_t i : direct)
        if (!WriteDirectly(pending[i].target, *files[i].bytes, error)) return fail(i);
    if (pending.size() > 1)
        for (size_t i = 0; i < pending.size(); ++i)
            if (!pending[i].temporary.empty() && !KeepReplaced(pending[i], error)) return fail(i);
    for (size_t i = 0; i < pending.size(); ++i) {
        Pending& p = pending[i];
        if (p.temporary.empty()) continue;
        if (std::rename(p.temporary.c_str(), p.target.c_str()) != 0) {
            if (error) *error = "cannot replace " + p.target + ": " + SystemReason(errno);
            return fail(i);
        }
        p.renamed = true;
        Release(p);
    }
    RemoveLeftovers(pending);
    return true;
}

namespace {

// The file name of `path` and the folder it lies in, symbolic links followed.
void SplitTarget(const std::string& path, std::string& folder, std::string& name) {
    std::string target = FollowLinks(path);
    folder = FolderOf(target);
    size_t slash = target.find_last_of('/');
    name = slash == std::string::npos ? target : target.substr(slash + 1);
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

bool SameFileTarget(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    std::string folderA, nameA, folderB, nameB;
    SplitTarget(a, folderA, nameA);
    SplitTarget(b, folderB, nameB);
    if (!SameIgnoringCase(nameA, nameB)) return false;
    if (::stat(folderA.c_str(), &sa) != 0 || ::stat(folderB.c_str(), &sb) != 0) return folderA == folderB;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}
