// A process's start as the kernel counts it, which a time namespace shows shifted and the program counts as the
// machine's first time namespace does.

#include "afx/ProcessTable.h"
#include "support/EndedProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#ifndef CLONE_NEWTIME
#define CLONE_NEWTIME 0x00000080
#endif

TEST(ProcessTableTest, ATimeNamespacesShiftIsItsSecondsWithItsNanosecondsAdded)
{
    struct SCase
    {
        const char* pszOffsets;
        bool bCounted;
        long long nTicks; // at 100 ticks a second, rounded down
        long long nPart;  // nanoseconds beyond them
    };
    const SCase aCases[] = {
        {"", true, 0, 0},
        {"monotonic 0 0\nboottime 0 0\n", true, 0, 0},
        {"monotonic           0         0\nboottime           -4         0\n", true, -400, 0},
        // The kernel writes -4.5 s as -5 s and half a second added; -0.25 s as -1 s and 0.75 s added.
        {"monotonic 0 0\nboottime -5 500000000\n", true, -450, 0},
        {"boottime -1 750000000\n", true, -25, 0},
        {"boottime 3 250000000\n", true, 325, 0},
        {"boottime -1 990000000\n", true, -1, 0},
        {"1 0 0\n7 -5 500000000\n", true, -450, 0}, // older kernels name the clock by its number
        {"monotonic -5 500000000\n", true, 0, 0},   // another clock shifts no start
        // A part of a tick: -4.995 s is 500 ticks back less half a tick, so 500 ticks back and half a tick on.
        {"boottime -5 5000000\n", true, -500, 5000000},
        {"boottime -5 500000001\n", true, -450, 1},
        {"boottime 0 5000000\n", true, 0, 5000000},
        {"boottime -1 999999999\n", true, -1, 9999999},
        {"boottime -5 -500000000\n", false, 0, 0},
        {"boottime 5 1000000000\n", false, 0, 0},
        {"boottime five 0\n", false, 0, 0},
        {"boottime 5\n", false, 0, 0},
    };
    for (const SCase& c : aCases) {
        long long nTicks = 12345;
        long long nPart = 12345;
        EXPECT_EQ(CProcessTable::ParseStartShift(c.pszOffsets, 100, nTicks, nPart), c.bCounted) << c.pszOffsets;
        if (c.bCounted) {
            EXPECT_EQ(nTicks, c.nTicks) << c.pszOffsets;
            EXPECT_EQ(nPart, c.nPart) << c.pszOffsets;
        }
    }
    long long nTicks = 0;
    long long nPart = 0;
    ASSERT_TRUE(CProcessTable::ParseStartShift("boottime -5 500000000\n", 1000, nTicks, nPart));
    EXPECT_EQ(nTicks, -4500);
    EXPECT_EQ(nPart, 0);
}

// Two counts of one start agree as far as the kernel's rounding lets them lie apart, and no further: a start
// shifted by a part p of a tick is cut down, so of a start s the reader counts (s + p) / tick rounded down.
TEST(ProcessTableTest, TwoCountsOfOneStartAgreeAsFarAsTheKernelRoundsThem)
{
    constexpr long long nTick = 10000000; // at 100 ticks a second
    struct SCase
    {
        const char* pszCase;
        unsigned long long nRecorded;
        long long nRecordersPart;
        unsigned long long nSeen;
        long long nOwnPart;
        bool bAgree;
    };
    const SCase aCases[] = {
        {"whole shifts: only the same tick", 1000, 0, 1000, 0, true},
        {"whole shifts: a tick later", 1001, 0, 1000, 0, false},
        {"whole shifts: a tick earlier", 999, 0, 1000, 0, false},
        {"one namespace, a part: the same count", 1000, nTick / 2, 1000, nTick / 2, true},
        {"one namespace, a part: a tick later", 1001, nTick / 2, 1000, nTick / 2, false},
        {"the recorder's part, ours whole: the same tick", 1000, nTick / 2, 1000, 0, true},
        {"the recorder's part, ours whole: a tick later", 1001, nTick / 2, 1000, 0, true},
        {"the recorder's part, ours whole: a tick earlier", 999, nTick / 2, 1000, 0, false},
        {"the recorder's part, ours whole: two ticks later", 1002, nTick / 2, 1000, 0, false},
        {"our part, the recorder's whole: a tick earlier", 999, 0, 1000, nTick / 2, true},
        {"our part, the recorder's whole: a tick later", 1001, 0, 1000, nTick / 2, false},
        {"a larger part than ours: a tick later", 1001, nTick - 1, 1000, 1, true},
        {"a larger part than ours: a tick earlier", 999, nTick - 1, 1000, 1, false},
        {"a smaller part than ours: a tick earlier", 999, 1, 1000, nTick - 1, true},
        {"the recorder's part unknown, ours whole: a tick later", 1001, -1, 1000, 0, true},
        {"the recorder's part unknown, ours whole: a tick earlier", 999, -1, 1000, 0, false},
        {"the recorder's part unknown, ours a part: a tick earlier", 999, -1, 1000, nTick / 2, true},
        {"the recorder's part unknown: two ticks apart", 1002, -1, 1000, nTick / 2, false},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(CProcessTable::StartsAgree(c.nRecorded, c.nRecordersPart, c.nSeen, c.nOwnPart, 100), c.bAgree) << c.pszCase;
}

// Outside a time namespace, a process's start is what /proc shows; a process that is gone cannot be read.
TEST(ProcessTableTest, AProcessIsReadAsTheKernelCountsIt)
{
    if (!CProcessTable::StartsCanBeTold())
        GTEST_SKIP() << "this run's time namespace cannot be read here";
    std::ifstream in("/proc/self/timens_offsets");
    std::string strClock;
    long long nSeconds = 0;
    long long nOffset = 0;
    while (in >> strClock >> nSeconds) {
        long long nNanoseconds = 0;
        in >> nNanoseconds;
        if (strClock == "boottime" || strClock == "7")
            nOffset = nSeconds * ::sysconf(_SC_CLK_TCK) + nNanoseconds / (1000000000 / ::sysconf(_SC_CLK_TCK));
    }
    CProcessTable::SProcess self;
    ASSERT_TRUE(CProcessTable::ReadProcess("self", self));
    EXPECT_EQ(self.lPid, static_cast<long>(::getpid()));
    EXPECT_FALSE(self.bZombie);
    EXPECT_EQ(static_cast<long long>(self.nStartTicks), static_cast<long long>(StartTicksOf(::getpid())) - nOffset);
    EXPECT_EQ(CProcessTable::OwnStartTicks(), self.nStartTicks);
    CProcessTable::SProcess gone;
    EXPECT_FALSE(CProcessTable::ReadProcess(std::to_string(EndedProcess()), gone));
}

namespace {

// Set in the copy of this test program that the test below starts in a time namespace shifted by a part of a
// second: the descriptor to write its own start to, as it counts it there.
constexpr const char* s_pszReportStart = "TARMEX_TEST_REPORT_START_FD";

} // namespace

// A run in a time namespace shifted back by a part of a second (as a container's restore leaves one) counts its
// own start as the machine's first time namespace shows it: to the tick where the shift is whole ticks (4.5 s
// back), and where it holds a part of a tick (4.995 s back) within the tick the kernel's rounding allows, which
// a look from outside takes for its start and no other. A start counted a second off would take a live run for
// an ended one, or an ended run for a live one.
TEST(ProcessTableTest, AStartInATimeNamespaceShiftedByAPartOfASecondIsCountedToTheTick)
{
    if (const char* pszReport = std::getenv(s_pszReportStart)) {
        // The copy inside the namespace: tell the start and wait for the test to read it from outside.
        const int fd = std::atoi(pszReport);
        const std::string strLine = std::to_string(::getpid()) + " " + std::to_string(CProcessTable::OwnStartTicks()) + "\n";
        if (::write(fd, strLine.data(), strLine.size()) < 0)
            std::_Exit(3);
        char c = 0;
        while (::read(0, &c, 1) > 0) {
        }
        std::_Exit(0);
    }
    long long nOwnShift = 0;
    long long nOwnPart = 0;
    {
        std::ifstream in("/proc/self/timens_offsets");
        const std::string strOffsets((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.is_open() || !CProcessTable::ParseStartShift(strOffsets, ::sysconf(_SC_CLK_TCK), nOwnShift, nOwnPart) || nOwnShift != 0 ||
            nOwnPart != 0)
            GTEST_SKIP() << "this test runs in a time namespace of its own already";
    }
    struct SCase
    {
        const char* pszOffsets;
        bool bWholeTicks;
    };
    static constexpr SCase s_aCases[] = {{"boottime -5 500000000", true}, {"boottime -5 5000000", false}};
    for (const SCase& c : s_aCases) {
        SCOPED_TRACE(c.pszOffsets);
        int aReport[2] = {-1, -1};
        int aGo[2] = {-1, -1};
        ASSERT_EQ(::pipe2(aReport, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(aGo, O_CLOEXEC), 0);
        // Everything the children use is made before the fork: a child of a program with threads does only what a
        // signal handler may until it runs the copy.
        const std::string strSelf = std::filesystem::read_symlink("/proc/self/exe").string();
        const std::string strFilter = "--gtest_filter=ProcessTableTest.AStartInATimeNamespaceShiftedByAPartOfASecondIsCountedToTheTick";
        const std::string strEnv = std::string(s_pszReportStart) + "=" + std::to_string(aReport[1]);
        char* apszArgs[] = {const_cast<char*>(strSelf.c_str()), const_cast<char*>(strFilter.c_str()), nullptr};
        char* apszEnv[] = {const_cast<char*>(strEnv.c_str()), nullptr};
        const char* pszOffsets = c.pszOffsets;
        const size_t nOffsets = std::strlen(pszOffsets);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Only the copy keeps the ends it uses: the test's reading end sees the copy's line, the copy sees the
            // test's end close.
            ::close(aGo[1]);
            ::close(aReport[0]);
            if (::unshare(CLONE_NEWTIME) != 0)
                ::_exit(10);
            const int fdOffsets = ::open("/proc/self/timens_offsets", O_WRONLY | O_CLOEXEC);
            if (fdOffsets < 0 || ::write(fdOffsets, pszOffsets, nOffsets) != static_cast<ssize_t>(nOffsets))
                ::_exit(11);
            ::close(fdOffsets);
            const pid_t pidInside = ::fork();
            if (pidInside == 0) {
                ::dup2(aGo[0], 0);
                if (const int fdQuiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC); fdQuiet >= 0)
                    ::dup2(fdQuiet, 1); // the copy's own report of its run is none of the test's
                ::fcntl(aReport[1], F_SETFD, 0);
                ::execve(apszArgs[0], apszArgs, apszEnv);
                ::_exit(12);
            }
            ::close(aReport[1]);
            ::close(aGo[0]);
            int iStatus = 0;
            ::waitpid(pidInside, &iStatus, 0);
            ::_exit(WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : 13);
        }
        ::close(aReport[1]);
        ::close(aGo[0]);
        std::string strReport;
        char acBuffer[64];
        ssize_t n = 0;
        while (strReport.find('\n') == std::string::npos && (n = ::read(aReport[0], acBuffer, sizeof acBuffer)) > 0)
            strReport.append(acBuffer, static_cast<size_t>(n));
        long lPidInside = 0;
        unsigned long long nStartInside = 0;
        std::istringstream(strReport) >> lPidInside >> nStartInside;
        // Read from outside while the copy still runs, so that its number names it.
        const unsigned long long nStartOutside = lPidInside > 0 ? StartTicksOf(static_cast<pid_t>(lPidInside)) : 0;
        const bool bAgree = CProcessTable::StartsAgreeOf(nStartInside, lPidInside, nStartOutside);
        const bool bTwoOffAgree = CProcessTable::StartsAgreeOf(nStartInside + 2, lPidInside, nStartOutside);
        const bool bEarlierAgrees = CProcessTable::StartsAgreeOf(nStartOutside - 1, lPidInside, nStartOutside);
        ::close(aGo[1]);
        ::close(aReport[0]);
        int iStatus = 0;
        ASSERT_EQ(::waitpid(pid, &iStatus, 0), pid);
        ASSERT_TRUE(WIFEXITED(iStatus));
        if (WEXITSTATUS(iStatus) == 10 || WEXITSTATUS(iStatus) == 11)
            GTEST_SKIP() << "a time namespace cannot be made here (it needs the right to make namespaces)";
        ASSERT_EQ(WEXITSTATUS(iStatus), 0);
        ASSERT_GT(lPidInside, 0) << strReport;
        ASSERT_NE(nStartOutside, 0u);
        // The copy counted its start at all: a start it could not count is 0, and its runs' marks then name no start.
        ASSERT_NE(nStartInside, 0u);
        if (c.bWholeTicks)
            EXPECT_EQ(nStartInside, nStartOutside);
        else
            EXPECT_TRUE(nStartInside == nStartOutside || nStartInside == nStartOutside + 1) << nStartInside << " " << nStartOutside;
        EXPECT_TRUE(bAgree);
        EXPECT_FALSE(bTwoOffAgree);
        // Outside, where no part shifts our count, a start the copy counted can only be later than ours.
        EXPECT_FALSE(bEarlierAgrees);
    }
}
