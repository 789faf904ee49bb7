// Stand-ins for the system's executable version-information functions.
//
// The build embeds one version record in the executable (VersionInfo.cpp),
// preceded by VersionRecordMarker(). The record uses the 16-bit Windows
// version-resource layout, which keeps keys and string values as 8-bit
// text: every node is
//   uint16 length      the whole node with its children, little-endian
//   uint16 valueLength bytes of the value (strings count their zero)
//   key                text with a terminating zero, padded to 4 bytes
//   value              padded to 4 bytes
//   children           nodes, each starting on a 4-byte boundary
// The root is "VS_VERSION_INFO" with the children "StringFileInfo" (string
// tables keyed by translation, e.g. "041103A4", holding "FileVersion") and
// "VarFileInfo" (the value "Translation": 32-bit entries, language in the
// low half, code page in the high half).
//
// A damaged record reads as "not there"; nothing reads outside the bytes
// that were copied. Qt-free.
#pragma once

#include <cstdint>
#include <string>

namespace pel {

// Size of the version record in the file, 0 when it has none or cannot be
// read. *handle (may be null) is set to 0.
uint32_t GetFileVersionInfoSizeA(const std::string& fileName, uint32_t* handle);

// Copies at most `length` bytes of the record into data; false when the file
// has no record. The copy's root length is cut to the bytes copied.
bool GetFileVersionInfoA(const std::string& fileName, uint32_t handle, uint32_t length, void* data);

// Looks up a path such as "\VarFileInfo\Translation" (keys compare without
// regard to letter case) in a block filled by GetFileVersionInfoA. On success
// *buffer points at the value inside the block and *length is its size in
// bytes; otherwise *buffer is null, *length 0 and the result false.
bool VerQueryValueA(const void* block, const std::string& subBlock, const void** buffer, uint32_t* length);

// The 16 bytes that precede the record in the file.
std::string VersionRecordMarker();

// The file whose version the program shows: the running executable, or the
// file set for tests.
std::string VersionFilePath();

// Tests only: read the version of another file (empty = the executable).
void SetVersionFileForTests(const std::string& path);

} // namespace pel
