// test_files.h — temporary folders and small file helpers for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A fresh empty folder under the system temporary directory, removed with its
// content when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    // Path() + "/" + name
    std::string File(const std::string& name) const;

private:
    std::string path_;
};

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);
bool FileExists(const std::string& path);

// A 16-bit direct-colour TIM of 2 x 2 pixels: the smallest texture the library loads.
std::vector<uint8_t> TinyTim();
