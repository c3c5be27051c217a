#pragma once
// Builds zip archives for the package tests with libzip: regular files, folders and symbolic links, under
// any entry name (including ones a safe unpacker must refuse).

#include <string>
#include <vector>

namespace qxtest {

struct ZipEntry {
    enum class Kind { File, Folder, SymbolicLink };
    std::string name;
    std::string contents;  // a link's target for SymbolicLink
    Kind kind = Kind::File;
};

// The archive's bytes; "" when libzip could not build it.
std::string buildZip(const std::vector<ZipEntry>& entries);

}  // namespace qxtest
