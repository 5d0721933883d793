// A mount whose reads never answer, as a network share whose server stopped answering mid-read:
// names, sizes and opens answer at once, a read of a file's bytes never does (an interrupted one
// fails). Serves one file, by the name and size of a file given, read-only:
//   SonolumeStalledMount MOUNT-POINT FILE
// Mounts over the folder (as root, which the tests run as), says "mounted" and serves until it is
// killed, which ends every read still waiting with an error; the folder then stays a dead mount
// until it is unmounted (umount -l). Speaks the kernel's FUSE protocol itself.
#include <linux/fuse.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr uint64_t fileNode = 2;
constexpr uint64_t forever = 1u << 30;

struct Served
{
    std::string name;
    uint64_t size = 0;
};

fuse_attr attributesOf (uint64_t node, const Served& served)
{
    fuse_attr attr {};
    attr.ino = node;
    attr.blksize = 4096;
    if (node == FUSE_ROOT_ID)
    {
        attr.mode = S_IFDIR | 0755;
        attr.nlink = 2;
    }
    else
    {
        attr.mode = S_IFREG | 0444;
        attr.nlink = 1;
        attr.size = served.size;
        attr.blocks = (served.size + 511) / 512;
    }
    return attr;
}

void reply (int device, uint64_t unique, int error, const void* body = nullptr, size_t size = 0)
{
    std::vector<char> out (sizeof (fuse_out_header) + size);
    const fuse_out_header header { (uint32_t) out.size(), error, unique };
    std::memcpy (out.data(), &header, sizeof header);
    if (size > 0)
        std::memcpy (out.data() + sizeof header, body, size);
    // A request whose caller has gone is no longer known: the kernel refuses its answer.
    [[maybe_unused]] const auto written = ::write (device, out.data(), out.size());
}

void answer (int device, const fuse_in_header& in, const char* body, const Served& served)
{
    switch (in.opcode)
    {
        case FUSE_INIT:
        {
            const auto& asked = *reinterpret_cast<const fuse_init_in*> (body);
            fuse_init_out init {};
            init.major = FUSE_KERNEL_VERSION;
            init.minor = asked.minor < FUSE_KERNEL_MINOR_VERSION ? asked.minor : FUSE_KERNEL_MINOR_VERSION;
            init.max_readahead = asked.max_readahead;
            // Each read waits in the thread that reads, its page locked meanwhile: a second read
            // of the page waits behind it in the kernel, where no signal reaches it.
            init.flags = 0;
            init.max_background = 16;
            init.congestion_threshold = 12;
            init.max_write = 4096;
            reply (device, in.unique, 0, &init, sizeof init);
            return;
        }
        case FUSE_LOOKUP:
        {
            if (in.nodeid != FUSE_ROOT_ID || served.name != body)
                return reply (device, in.unique, -ENOENT);
            fuse_entry_out entry {};
            entry.nodeid = fileNode;
            entry.entry_valid = entry.attr_valid = forever;
            entry.attr = attributesOf (fileNode, served);
            return reply (device, in.unique, 0, &entry, sizeof entry);
        }
        case FUSE_GETATTR:
        {
            fuse_attr_out attr {};
            attr.attr_valid = forever;
            attr.attr = attributesOf (in.nodeid, served);
            return reply (device, in.unique, 0, &attr, sizeof attr);
        }
        case FUSE_OPEN:
        case FUSE_OPENDIR:
        {
            const fuse_open_out open {};
            return reply (device, in.unique, 0, &open, sizeof open);
        }
        case FUSE_READ:
            return; // never answered
        case FUSE_INTERRUPT:
            return reply (device, reinterpret_cast<const fuse_interrupt_in*> (body)->unique, -EINTR);
        case FUSE_READDIR:
        case FUSE_FLUSH:
        case FUSE_RELEASE:
        case FUSE_RELEASEDIR:
            return reply (device, in.unique, 0);
        case FUSE_FORGET:
        case FUSE_BATCH_FORGET:
            return;
        default:
            return reply (device, in.unique, -ENOSYS);
    }
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 3)
    {
        std::fprintf (stderr, "usage: %s MOUNT-POINT FILE\n", argv[0]);
        return 2;
    }

    struct stat file {};
    if (::stat (argv[2], &file) != 0)
    {
        std::perror (argv[2]);
        return 1;
    }
    const std::string path (argv[2]);
    const Served served { path.substr (path.find_last_of ('/') + 1), (uint64_t) file.st_size };

    const auto device = ::open ("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (device < 0)
    {
        std::perror ("/dev/fuse");
        return 1;
    }
    const auto options = "fd=" + std::to_string (device) + ",rootmode=40000,user_id=0,group_id=0";
    if (::mount ("sonolume-stalled", argv[1], "fuse.sonolume-stalled", MS_NOSUID | MS_NODEV | MS_RDONLY, options.c_str()) != 0)
    {
        std::perror ("mount");
        return 1;
    }
    std::printf ("mounted\n");
    std::fflush (stdout);

    std::vector<char> buffer (FUSE_MIN_READ_BUFFER + (1 << 20));
    for (;;)
    {
        const auto got = ::read (device, buffer.data(), buffer.size());
        if (got < 0 && (errno == EINTR || errno == ENOENT || errno == EAGAIN))
            continue;
        if (got < (ssize_t) sizeof (fuse_in_header))
            return got < 0 && errno == ENODEV ? 0 : 1; // unmounted
        const auto& in = *reinterpret_cast<const fuse_in_header*> (buffer.data());
        answer (device, in, buffer.data() + sizeof (fuse_in_header), served);
    }
}
