#pragma once

// The platform's part of the Linkplan benchmarks, one file per platform
// (bench_platform_posix.cpp, bench_platform_win32.cpp): the file-system work
// of one read/write cycle and nothing else, in two forms. The library's
// calls: the same system calls, in the same order and with the same bytes as
// the library's file layer of that platform makes for reading a whole file
// and for replacing one. The plain safe writes: what anyone writing the same
// files safely by hand would do. And where the generated nodes can live in
// memory.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace linkplan_bench {

// Reads a whole file the way the library does (POSIX: stat, open, fstat,
// read into a buffer of the file's size until the end, close; Windows:
// CreateFileW, GetFileType, GetFileSizeEx, ReadFile in 64 KiB chunks,
// CloseHandle). False when a call fails.
bool BaselineRead(const std::string& path, std::string& bytes);

struct FileImage {
    std::string path;  // file-system path
    std::string bytes;
};

// Replaces the files of one write, all in the directory dir, the way the
// library does. POSIX: the directory opened once; for each file fstatat of
// the target, a temporary file beside it (openat O_EXCL with the old bits),
// write, fsync, close, renameat over the target (the library's fchown and
// fchmod happen only for a file of another owner or bits the umask takes,
// never for the benchmark's own files); then fsync and close of the
// directory. Windows: for each file GetFileAttributesW of the target,
// CreateFileW (CREATE_NEW) of a temporary file beside it, WriteFile,
// FlushFileBuffers, CloseHandle, MoveFileExW (MOVEFILE_REPLACE_EXISTING |
// MOVEFILE_WRITE_THROUGH). False when a call fails.
bool BaselineWrite(const std::string& dir, const std::vector<FileImage>& files);

// The plain way: open, read until the end, close.
bool PlainRead(const std::string& path, std::string& bytes);

// The plain safe way of replacing one file: a temporary file opened with
// O_EXCL, write, fsync, close, rename, then open, fsync and close of the
// directory (Windows: CreateFileW CREATE_NEW, WriteFile, FlushFileBuffers,
// CloseHandle, MoveFileExW with MOVEFILE_WRITE_THROUGH, which makes the
// rename durable). A file of the node is named by its full path each time.
bool PlainSafeWrite(const std::string& path, std::string_view bytes);

// A directory on a file system in memory for the nodes; empty when the
// platform has none it knows of.
std::filesystem::path MemoryDirectory();

// Whether dir is on a file system in memory; nothing when the platform
// cannot tell.
std::optional<bool> InMemory(const std::filesystem::path& dir);

}  // namespace linkplan_bench
