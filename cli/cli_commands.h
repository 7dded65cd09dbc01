// cli_commands.h — the subcommands of mapedit-cli, each returning the process's exit
// status: 0 done, 1 the operation was refused or its output could not be written,
// 2 bad input or arguments.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int EXIT_DONE = 0;
constexpr int EXIT_REFUSED = 1;
constexpr int EXIT_BAD_INPUT = 2;

// Reads the whole map file for a command; when it cannot be read, or is larger than
// any map, says why on standard error and returns false.
bool ReadMapForCommand(const std::string& mapPath, std::vector<uint8_t>& bytes);
// Prints "mapedit-cli: <message>" on standard error as one line, every byte outside
// printable ASCII written as \xNN (a path or name in it cannot move the cursor).
void Fail(const std::string& message);
// Loads the map as File > Open does: the library is rebuilt from TextureDirectory and
// every polygon's texture found again by name. A FIFO, a device or a folder is refused
// before anything waits on it; an unreadable or refused file says why. False then.
bool LoadForCommand(const std::string& mapPath);

// Loads MAP as File > Open does, lights it and exports it to OUT and its ".tui".
int RunExport(const std::string& mapPath, const std::string& outPath);
// Loads MAP, regenerates the walls once, refreshes the edge flags and saves to OUT.
int RunRegen(const std::string& mapPath, const std::string& outPath);
// Prints the counts of the loaded map, its format version and its texture names.
int RunInfo(const std::string& mapPath);
// Decodes one TIM file as the texture library does and writes it as an RGB PNG.
int RunTim2Png(const std::string& timPath, const std::string& pngPath);
