// test_files.cpp — temporary folders and file helpers for tests.
#include "tests/support/test_files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "base/byte_io.h"
#include "textures/texture_library.h"

// mkdtemp rewrites the trailing XXXXXX in place, so the pattern is copied into a writable,
// null-terminated buffer; on failure it throws, so a TempDir always has a folder.
TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mapedit-test-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
    path_ = name.data();
}

// The error_code overload keeps the destructor from throwing when removal fails.
TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::File(const std::string& name) const { return path_ + "/" + name; }

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream's state after the write tells whether both the open and the write succeeded.
    return static_cast<bool>(out);
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

std::vector<uint8_t> TinyTim() {
    ByteWriter out;
    // Block length is the 12 header bytes plus 2 x 2 pixels of 2 bytes each, 20; then the image
    // sits at 0,0, 2 units wide and 2 high, with 8 zero pixel bytes.
    out.U32(0x10), out.U32(TIM_MODE_16BIT), out.U32(12 + 2 * 2 * 2);
    out.I16(0), out.I16(0), out.I16(2), out.I16(2);
    out.Zeros(8);
    return std::move(out.bytes);
}
