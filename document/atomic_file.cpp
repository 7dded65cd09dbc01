// atomic_file.cpp — whole-file reading and atomic replacement of user files.
#include "document/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Regular files only: fstat checks the descriptor that is then read, so a directory or FIFO gives
// false. An empty file gives true with empty `out`; a read error gives false, and `out` may
// already hold part of the file.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    out.clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(f);
        return false;
    }
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.insert(out.end(), buffer, buffer + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

namespace {
// The file a write to `path` must replace: the target of a symbolic link (so the
// link stays a link), otherwise `path` itself.
std::string ReplacedFile(const std::string& path) {
    struct stat st;
    // A dangling or unresolvable link falls back to `path` itself, so the rename then replaces the
    // link.
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return path;
    std::string target = resolved;
    std::free(resolved);
    return target;
}

// Permissions for the new file: those of the file it replaces, else 0644.
mode_t ReplacedMode(const std::string& path) {
    struct stat st;
    // stat follows links; the mask keeps the permission, setuid, setgid and sticky bits.
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    return 0644;
}
}  // namespace

bool WriteFileAtomically(const std::string& requested, const std::vector<uint8_t>& bytes, std::string* error) {
    const std::string path = ReplacedFile(requested);
    const mode_t mode = ReplacedMode(path);
    // The temporary file sits in the target's directory, so the rename stays on one file system
    // and readers see either the old file or the whole new one.
    std::string temp = path + ".tmp-XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) {
        if (error) *error = std::string("cannot create a file beside ") + path + ": " + std::strerror(errno);
        return false;
    }
    auto fail = [&](const char* what) {
        // errno is saved before close and unlink can change it.
        int e = errno;
        ::close(fd);
        ::unlink(name.data());
        if (error) *error = std::string(what) + " " + path + ": " + std::strerror(e);
        return false;
    };
    size_t done = 0;
    while (done < bytes.size()) {
        // Short writes continue from `done`, and EINTR retries.
        ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write");
        }
        done += static_cast<size_t>(w);
    }
    if (::fchmod(fd, mode) != 0) return fail("cannot set permissions of");
    if (::fsync(fd) != 0) return fail("cannot flush");
    // Handled apart from `fail` because the descriptor is already released and must not be closed
    // again.
    if (::close(fd) != 0) {
        int e = errno;
        ::unlink(name.data());
        if (error) *error = std::string("cannot close ") + path + ": " + std::strerror(e);
        return false;
    }
    if (std::rename(name.data(), path.c_str()) != 0) {
        int e = errno;
        ::unlink(name.data());
        if (error) *error = std::string("cannot replace ") + path + ": " + std::strerror(e);
        return false;
    }
    return true;
}
