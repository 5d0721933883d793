#pragma once

#include <map>
#include <string>
#include <sys/stat.h>

// What some files looked like when they were read, paths the reader looked for and did not find
// among them: whether one of them changed since, so that what was read from them still stands.
// Made and used on one thread.
class FileStamps
{
public:
    /** Notes the path as it is now: a missing or unreachable one too. */
    void note (const std::string& path);

    /** Whether every path noted is still as it was: the same file, size and times, or the same
        reason it could not be reached. */
    bool areCurrent() const;

private:
    struct Stamp
    {
        int error = 0; // why the path could not be reached, or 0
        dev_t device = 0;
        ino_t inode = 0;
        mode_t mode = 0;
        off_t size = 0;
        timespec modified {};
        timespec changed {};

        bool operator== (const Stamp&) const;
    };

    static Stamp stampOf (const std::string& path);

    std::map<std::string, Stamp> stamps;
};
