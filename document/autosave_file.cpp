// autosave_file.cpp — writing the autosave while keeping the two previous copies, and
// the note saying whose autosave it is.
#include "document/autosave_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "base/atomic_file.h"

namespace {

// `path` with `infix` before its file name's extension, or at its end without one.
std::string BeforeExtension(const std::string& path, const std::string& infix) {
    // The dot counts as an extension only when it comes after the last slash, so a dot in a
    // directory name is never used: "dir.v2/autosave" with "-1" gives "dir.v2/autosave-1", while
    // "autosave.map" gives "autosave-1.map".
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return hasExtension ? path.substr(0, dot) + infix + path.substr(dot) : path + infix;
}

} // namespace

std::string AutosaveCopyPath(const std::string& path, int generation) {
    // Generation 0, or any negative number, gives `path` unchanged; generation 2 of "autosave.map"
    // gives "autosave-2.map".
    return generation <= 0 ? path : BeforeExtension(path, "-" + std::to_string(generation));
}

std::string AutosaveSlotPath(const std::string& path, int slot) {
    // Slots use a dot rather than a dash, so slot 2 of "autosave.map" is "autosave.2.map" and
    // never collides with a generation copy name.
    return slot <= 0 ? path : BeforeExtension(path, "." + std::to_string(slot));
}

namespace {

// Keeps the newest autosave (whose content is `newest`, empty when unknown) as copy 1
// while it stays in place: a second name for it, or a copy where links cannot be made.
bool KeepNewestAsCopy(const std::string& path, const std::vector<uint8_t>& newest) {
    const std::string copy = AutosaveCopyPath(path, 1);
    // link() fails when the target name already exists, so any copy 1 still here is removed first.
    unlink(copy.c_str()); // normally moved to copy 2 already
    // A hard link gives copy 1 the newest file's content without copying; once the new autosave is
    // renamed over `path`, copy 1 alone still names the old content.
    if (link(path.c_str(), copy.c_str()) == 0) return true;
    std::vector<uint8_t> bytes = newest;
    // Empty `newest` means the caller had no content, so the file is read again before falling
    // back to writing a copy.
    if (bytes.empty() && !ReadWholeFile(path, bytes)) return false;
    return WriteFileAtomically(copy, bytes);
}

std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Backslashes are doubled first so that an escaped line break can never be mistaken for a
        // literal backslash followed by "n".
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

std::string Unescaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        // Any other escaped character stands for itself, so "\\\\" gives one backslash back.
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
}

// A whole unsigned decimal (or, with base 16, hexadecimal) number.
bool ReadNumber(const std::string& text, int base, unsigned long long* value) {
    // strtoull would skip leading spaces and accept a sign, negating the value for "-", so these
    // are refused before it runs.
    if (text.empty() || text[0] == '-' || text[0] == '+' || text[0] == ' ') return false;
    // errno is cleared so that an ERANGE overflow from this call alone is detected.
    errno = 0;
    char* end = nullptr;
    *value = std::strtoull(text.c_str(), &end, base);
    // The number must use up the whole text; "12x" or a trailing space is refused.
    return errno == 0 && end && *end == '\0';
}

} // namespace

bool WriteAutosave(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    std::vector<uint8_t> newest;
    const bool haveNewest = ReadWholeFile(path, newest);
    // An autosave equal to the newest one writes nothing and moves no copy, so unchanged ticks
    // keep the older, different copies.
    if (haveNewest && newest == bytes) return true;

    const std::string incoming = path + ".new";
    // The new content goes to "<path>.new" first; if that fails, no copy has moved yet.
    if (!WriteFileAtomically(incoming, bytes, error)) return false;

    // Oldest first, so every copy moves one place down without overwriting another; the
    // newest stays where it is until the new one replaces it in one rename.
    for (int generation = AUTOSAVE_PREVIOUS_COPIES; generation >= 2; --generation) {
        std::string from = AutosaveCopyPath(path, generation - 1);
        // Copies that do not exist are skipped; the rename onto the last generation drops the
        // oldest copy.
        if (access(from.c_str(), F_OK) == 0) std::rename(from.c_str(), AutosaveCopyPath(path, generation).c_str());
    }
    if (haveNewest) KeepNewestAsCopy(path, newest);
    if (std::rename(incoming.c_str(), path.c_str()) != 0) {
        if (error) *error = "cannot replace " + path + ": " + std::strerror(errno);
        unlink(incoming.c_str());
        return false;
    }
    return true;
}

std::string AutosaveOwnerPath(const std::string& path) {
    return path + ".owner";
}

uint64_t AutosaveChecksum(const std::vector<uint8_t>& bytes) {
    // The 64-bit FNV offset basis and prime; each byte is XORed in before the multiply.
    uint64_t h = 14695981039346656037ull;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

std::string AutosaveOwnerText(const AutosaveOwner& owner) {
    char checksum[32];
    // The checksum is written as sixteen zero-padded hex digits, which ReadNumber reads back with
    // base 16.
    std::snprintf(checksum, sizeof checksum, "%016llx", static_cast<unsigned long long>(owner.checksum));
    return "run=" + Escaped(owner.run) + "\nmap=" + Escaped(owner.map) +
           "\nsaved=" + std::to_string(owner.saved) + "\nmodified=" + (owner.modified ? "1" : "0") +
           "\nsize=" + std::to_string(owner.size) + "\nchecksum=" + checksum + "\n";
}

bool ParseAutosaveOwner(const std::string& text, AutosaveOwner* owner) {
    AutosaveOwner read;
    bool haveRun = false, haveSize = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const size_t eq = line.find('=');
        // Lines without "=" are skipped, and names that are not known are ignored further down; a
        // later line with the same name overrides an earlier one.
        if (eq == std::string::npos) continue;
        // The split is at the first "=", so an escaped map path may itself contain "=".
        const std::string name = line.substr(0, eq), value = line.substr(eq + 1);
        unsigned long long number = 0;
        if (name == "run") {
            read.run = Unescaped(value);
            haveRun = !read.run.empty();
        } else if (name == "map") {
            read.map = Unescaped(value);
        } else if (name == "saved") {
            // The 2^62 cap keeps the value well inside long long before the cast.
            if (!ReadNumber(value, 10, &number) || number > 1ull << 62) return false;
            read.saved = static_cast<long long>(number);
        } else if (name == "modified") {
            if (value != "0" && value != "1") return false;
            read.modified = value == "1";
        } else if (name == "size") {
            if (!ReadNumber(value, 10, &number)) return false;
            read.size = number;
            haveSize = true;
        } else if (name == "checksum") {
            if (!ReadNumber(value, 16, &number)) return false;
            read.checksum = number;
        }
    }
    // The checksum may be missing and stays 0; `owner` is changed only when the note is accepted.
    if (!haveRun || !haveSize) return false;
    *owner = read;
    return true;
}

bool WriteOwnedAutosave(const std::string& path, const std::vector<uint8_t>& bytes, AutosaveOwner owner,
                        std::string* error) {
    // The autosave is written before its note, and the note's size and checksum are always taken
    // from `bytes`, whatever the caller set. If the note then fails to be written, the older
    // note's size and checksum do not match the new autosave, so FindRecovery refuses it.
    if (!WriteAutosave(path, bytes, error)) return false;
    owner.size = bytes.size();
    owner.checksum = AutosaveChecksum(bytes);
    const std::string text = AutosaveOwnerText(owner);
    std::vector<uint8_t> noteBytes(text.begin(), text.end());
    std::vector<uint8_t> standing;
    // A note identical to the one on disk is not written again.
    if (ReadWholeFile(AutosaveOwnerPath(path), standing) && standing == noteBytes) return true;
    return WriteFileAtomically(AutosaveOwnerPath(path), noteBytes, error);
}

bool FindRecovery(const std::string& path, const std::string& crashedRun, RecoveryOffer* offer) {
    // An empty run id never matches any note.
    if (crashedRun.empty()) return false;
    std::vector<uint8_t> noteBytes, autosave;
    AutosaveOwner owner;
    if (!ReadWholeFile(AutosaveOwnerPath(path), noteBytes, nullptr, 1 << 16)) return false;
    if (!ParseAutosaveOwner(std::string(noteBytes.begin(), noteBytes.end()), &owner)) return false;
    // A note naming another run belongs to a run that ended cleanly.
    if (owner.run != crashedRun) return false; // an earlier run's, ended cleanly
    if (!ReadWholeFile(path, autosave)) return false;
    // Size and checksum must match, so the note vouches only for the autosave it was written with.
    if (autosave.size() != owner.size || AutosaveChecksum(autosave) != owner.checksum) return false;
    bool differs;
    if (owner.map.empty()) {
        // An untitled map has no file to compare against, so the recorded modified flag decides.
        differs = owner.modified;
    } else {
        std::vector<uint8_t> saved;
        // A map file that cannot be read counts as differing, so the autosave is still offered.
        differs = !ReadWholeFile(owner.map, saved) || saved != autosave;
    }
    if (!differs) return false;
    offer->autosave = path;
    // The bytes are moved into the offer, so later autosaves writing over the file do not change
    // what is recovered.
    offer->bytes = std::move(autosave);
    offer->owner = owner;
    return true;
}
