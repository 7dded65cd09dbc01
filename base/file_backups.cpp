// file_backups.cpp — earlier versions of a file kept as NAME.1, NAME.2 … on each write.
#include "base/file_backups.h"

#include <sys/stat.h>

#include <algorithm>

#include "base/atomic_file.h"

int BackupCountFromText(const std::string& text, int fallback) {
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '0' + MAX_FILE_BACKUPS) return text[0] - '0';
    return fallback;
}

std::string BackupName(const std::string& path, int n) {
    return path + "." + std::to_string(n);
}

bool WriteFileKeepingBackups(const std::string& path, const std::vector<uint8_t>& bytes, int backups,
                             std::string* error, size_t maxSize) {
    backups = std::clamp(backups, 0, MAX_FILE_BACKUPS);
    struct stat st;
    // Only a regular file written over has a previous version (a device or a FIFO is
    // written directly, a new file has none).
    if (backups == 0 || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return WriteFileAtomically(path, bytes, error);
    // versions[0] is the file as it is, versions[k] backup k; a missing backup ends
    // the row, so nothing moves past a gap.
    std::vector<std::vector<uint8_t>> versions(1);
    std::string reason;
    if (!ReadWholeFile(path, versions[0], &reason, maxSize)) {
        if (error) *error = "cannot keep the previous " + path + ": " + reason;
        return false;
    }
    if (versions[0] == bytes) return WriteFileAtomically(path, bytes, error);
    for (int k = 1; k < backups; ++k) {
        const std::string name = BackupName(path, k);
        if (::lstat(name.c_str(), &st) != 0) break;
        versions.emplace_back();
        if (!S_ISREG(st.st_mode) || !ReadWholeFile(name, versions.back(), &reason, maxSize)) {
            if (error)
                *error = "cannot move the backup " + name +
                         " on: " + (S_ISREG(st.st_mode) ? reason : "it is not a regular file");
            return false;
        }
    }
    const std::string last = BackupName(path, static_cast<int>(versions.size()));
    if (::lstat(last.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (error) *error = "cannot write the backup " + last + ": it is not a regular file";
        return false;
    }
    // The oldest backups first and the file itself last, all renamed into place only
    // when every one of them was written completely.
    std::vector<FileToWrite> group;
    for (int k = static_cast<int>(versions.size()); k >= 1; --k)
        group.push_back({BackupName(path, k), &versions[k - 1]});
    group.push_back({path, &bytes});
    return WriteFilesTogether(group, error);
}
