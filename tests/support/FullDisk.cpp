/*
 * Mounts a small tmpfs and fills it through one nameless file, whose descriptor is the only state
 * kept between calls. Fill writes until the disk refuses, then shortens the file to leave the room
 * asked for; closing the descriptor frees the rest.
 */
#include "support/FullDisk.h"

#include "support/MountNamespace.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace {

constexpr off_t s_nPage = 4096;

} // namespace

CFullDisk::CFullDisk(const std::filesystem::path& place, unsigned nKilobytes) : m_place(place)
{
    const std::string strOptions = "size=" + std::to_string(nKilobytes) + "k";
    if (::mount("tarmex-full", place.c_str(), "tmpfs", 0, strOptions.c_str()) != 0)
        ScenarioLacks("a tmpfs cannot be mounted here");
}

CFullDisk::~CFullDisk() { MakeRoom(); }

void CFullDisk::Fill(unsigned nPagesLeft)
{
    // Dropping an earlier filler first lets a repeated Fill measure the whole room again.
    MakeRoom();
    m_fdFiller = ::open(m_place.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    ASSERT_GE(m_fdFiller, 0) << "a nameless file in " << m_place << ": " << errno;
    static const std::string s_strPage(s_nPage, 'f');
    off_t nFilled = 0;
    for (;;) {
        const ssize_t n = ::write(m_fdFiller, s_strPage.data(), s_strPage.size());
        // A short write still counts; only one that takes nothing ends the loop.
        if (n <= 0)
            break;
        nFilled += n;
    }
    ASSERT_EQ(errno, ENOSPC);
    // Whole pages only, so that the pages given back are whole pages of room.
    const off_t nKept = nFilled / s_nPage * s_nPage - static_cast<off_t>(nPagesLeft) * s_nPage;
    // With 256 pages filled, Fill(2) keeps 254 * 4096 = 1040384 bytes.
    ASSERT_GE(nKept, 0) << "the disk at " << m_place << " has fewer than " << nPagesLeft << " pages";
    ASSERT_EQ(::ftruncate(m_fdFiller, nKept), 0);
}

void CFullDisk::MakeRoom()
{
    if (m_fdFiller >= 0)
        ::close(m_fdFiller);
    m_fdFiller = -1;
}
