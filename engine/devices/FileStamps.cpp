/*
 * Records what stat() tells of each path and later asks again, so a change is found without
 * reading the file's contents.
 */
#include "engine/devices/FileStamps.h"

#include <cerrno>

namespace
{
bool operator== (const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}
} // namespace

bool FileStamps::Stamp::operator== (const Stamp& other) const
{
    // The change time also catches a rewrite that kept the size and set the modification time
    // back.
    return error == other.error && device == other.device && inode == other.inode && mode == other.mode && size == other.size
           && modified == other.modified && changed == other.changed;
}

FileStamps::Stamp FileStamps::stampOf (const std::string& path)
{
    struct stat status {};
    if (::stat (path.c_str(), &status) != 0)
        return { errno };
    return { 0, status.st_dev, status.st_ino, status.st_mode, status.st_size, status.st_mtim, status.st_ctim };
}

void FileStamps::note (const std::string& path)
{
    // The first look stands: a file that changed while it was read again is read afresh next time.
    stamps.emplace (path, stampOf (path));
}

bool FileStamps::areCurrent() const
{
    // Stops at the first difference; with nothing noted the answer is true.
    for (const auto& [path, stamp] : stamps)
        if (! (stampOf (path) == stamp))
            return false;
    return true;
}
