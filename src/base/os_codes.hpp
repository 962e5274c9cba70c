#pragma once
// The Windows error codes the tool gives a category of its own, by number so
// the portable core can name them without <windows.h>; src/win/os_error.cpp
// checks each against the system's own constant.

#include <cstdint>

namespace varnelo {

inline constexpr std::uint32_t WIN_INVALID_FUNCTION = 1;
inline constexpr std::uint32_t WIN_FILE_NOT_FOUND = 2;
inline constexpr std::uint32_t WIN_PATH_NOT_FOUND = 3;
inline constexpr std::uint32_t WIN_ACCESS_DENIED = 5;
inline constexpr std::uint32_t WIN_NOT_ENOUGH_MEMORY = 8;
inline constexpr std::uint32_t WIN_BAD_FORMAT = 11;
inline constexpr std::uint32_t WIN_OUTOFMEMORY = 14;
inline constexpr std::uint32_t WIN_INVALID_DRIVE = 15;
inline constexpr std::uint32_t WIN_WRITE_PROTECT = 19;
inline constexpr std::uint32_t WIN_SHARING_VIOLATION = 32;
inline constexpr std::uint32_t WIN_LOCK_VIOLATION = 33;
inline constexpr std::uint32_t WIN_HANDLE_DISK_FULL = 39;
inline constexpr std::uint32_t WIN_NOT_SUPPORTED = 50;
inline constexpr std::uint32_t WIN_BAD_NETPATH = 53;
inline constexpr std::uint32_t WIN_BAD_NET_NAME = 67;
inline constexpr std::uint32_t WIN_FILE_EXISTS = 80;
inline constexpr std::uint32_t WIN_INVALID_PARAMETER = 87;
inline constexpr std::uint32_t WIN_BROKEN_PIPE = 109;
inline constexpr std::uint32_t WIN_DISK_FULL = 112;
inline constexpr std::uint32_t WIN_INVALID_NAME = 123;
inline constexpr std::uint32_t WIN_DIR_NOT_EMPTY = 145;
inline constexpr std::uint32_t WIN_BAD_PATHNAME = 161;
inline constexpr std::uint32_t WIN_ALREADY_EXISTS = 183;
inline constexpr std::uint32_t WIN_INVALID_EXE_SIGNATURE = 191;
inline constexpr std::uint32_t WIN_BAD_EXE_FORMAT = 193;
inline constexpr std::uint32_t WIN_FILENAME_EXCED_RANGE = 206;
inline constexpr std::uint32_t WIN_EXE_MACHINE_TYPE_MISMATCH = 216;
inline constexpr std::uint32_t WIN_NO_DATA = 232;
inline constexpr std::uint32_t WIN_WAIT_TIMEOUT = 258;  // a wait's result, also met as an error
inline constexpr std::uint32_t WIN_DIRECTORY = 267;
inline constexpr std::uint32_t WIN_OPERATION_ABORTED = 995;
inline constexpr std::uint32_t WIN_TIMEOUT = 1460;
inline constexpr std::uint32_t WIN_CANT_ACCESS_FILE = 1920;
inline constexpr std::uint32_t WIN_CANT_RESOLVE_FILENAME = 1921;

}  // namespace varnelo
