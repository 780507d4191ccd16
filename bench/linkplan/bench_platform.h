#pragma once

// The platform's part of the Linkplan benchmarks, one file per platform
// (bench_platform_posix.cpp, bench_platform_win32.cpp): the file-system work
// of one read/write cycle and nothing else, with the same system calls, in
// the same order and with the same bytes as the library's file layer of that
// platform makes for reading a whole file and for replacing one; and where
// the generated nodes can live in memory.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace linkplan_bench {

// Reads a whole file the way the library does (POSIX: open, fstat, read in
// 64 KiB chunks until the end, close; Windows: CreateFileW, GetFileSizeEx,
// ReadFile in 64 KiB chunks, CloseHandle). False when a call fails.
bool BaselineRead(const std::string& path, std::string& bytes);

// Replaces a file the way the library does. POSIX: stat and access of the
// target, a temporary file with a random name beside it (getrandom, open
// O_EXCL), fchmod to the old bits, write, fsync, close, rename over the
// target, then open, fsync and close of the directory (the library's fchown
// happens only for a file of another owner, never for the benchmark's own
// files). Windows: GetFileAttributesW of the target, CreateFileW
// (CREATE_NEW) of a temporary file beside it, WriteFile, FlushFileBuffers,
// CloseHandle, MoveFileExW (MOVEFILE_REPLACE_EXISTING |
// MOVEFILE_WRITE_THROUGH). False when a call fails.
bool BaselineReplace(const std::string& path, std::string_view bytes);

// A directory on a file system in memory for the nodes; empty when the
// platform has none it knows of.
std::filesystem::path MemoryDirectory();

// Whether dir is on a file system in memory; nothing when the platform
// cannot tell.
std::optional<bool> InMemory(const std::filesystem::path& dir);

}  // namespace linkplan_bench
