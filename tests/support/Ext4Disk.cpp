#include "support/Ext4Disk.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <linux/loop.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

CExt4Disk::CExt4Disk(int nMegabytes)
{
    const int fd = ::open(std::filesystem::temp_directory_path().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // mkfs.ext4 reaches the nameless image through this process's descriptor.
    const std::string strImage = "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(fd);
    if (::ftruncate(fd, static_cast<off_t>(nMegabytes) * 1024 * 1024) != 0 ||
        std::system(("mkfs.ext4 -q -F " + strImage + " >/dev/null 2>&1").c_str()) != 0) {
        ::close(fd);
        return;
    }
    m_fdImage = fd;
}

CExt4Disk::~CExt4Disk()
{
    for (const int fd : m_vctLoops)
        ::close(fd);
    if (m_fdImage >= 0)
        ::close(m_fdImage);
}

bool CExt4Disk::Mount(const std::filesystem::path& place)
{
    const int fdControl = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
    if (fdControl < 0)
        return false;
    // A free device may be taken by another process before it is set up: another one is asked for then.
    int fdLoop = -1;
    std::string strDevice;
    for (int iAttempt = 0; iAttempt < 8 && fdLoop < 0; ++iAttempt) {
        const int iLoop = ::ioctl(fdControl, LOOP_CTL_GET_FREE);
        if (iLoop < 0)
            break;
        strDevice = "/dev/loop" + std::to_string(iLoop);
        const int fd = ::open(strDevice.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            continue;
        // Let go of the image once nothing holds the device: no mount, no descriptor of this object.
        struct loop_config config = {};
        config.fd = static_cast<__u32>(m_fdImage);
        config.info.lo_flags = LO_FLAGS_AUTOCLEAR;
        bool bSet = ::ioctl(fd, LOOP_CONFIGURE, &config) == 0;
        // A kernel before LOOP_CONFIGURE sets the image and the flags in two steps.
        if (!bSet && (errno == EINVAL || errno == ENOTTY) && ::ioctl(fd, LOOP_SET_FD, m_fdImage) == 0) {
            bSet = ::ioctl(fd, LOOP_SET_STATUS64, &config.info) == 0;
            if (!bSet)
                ::ioctl(fd, LOOP_CLR_FD, 0);
        }
        if (bSet)
            fdLoop = fd;
        else
            ::close(fd);
    }
    ::close(fdControl);
    if (fdLoop < 0)
        return false;
    m_vctLoops.push_back(fdLoop);
    return ::mount(strDevice.c_str(), place.c_str(), "ext4", 0, nullptr) == 0;
}
