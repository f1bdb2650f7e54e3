// What the system tells of this machine: its machine id (the same at every start), its boot id (new at each),
// and a process's start as the kernel counts it, which a time namespace shows shifted and the program counts
// as the machine's first time namespace does.

#include "afx/ThisMachine.h"
#include "support/EndedProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>

TEST(ThisMachineTest, TheMachineIdIsTheSystemsOrNone)
{
    std::ifstream in("/etc/machine-id");
    std::string strId;
    in >> strId;
    const bool bGiven = strId.size() == 32 && strId.find_first_not_of("0123456789abcdef") == std::string::npos &&
                        strId.find_first_not_of('0') != std::string::npos;
    EXPECT_EQ(CThisMachine::MachineId(), bGiven ? strId : std::string());
}

TEST(ThisMachineTest, ABootIdIsHexDigitsAndDashes)
{
    struct SCase
    {
        const char* pszText;
        bool bBootId;
    };
    const SCase aCases[] = {
        {"8f3a9c1e-0b2d-4e5f-9a8b-7c6d5e4f3a2b", true},
        {"8f3a9c1e", true},
        {"", false},
        {"8F3A9C1E-0B2D-4E5F-9A8B-7C6D5E4F3A2B", false}, // the system gives lower case only
        {"8f3a9c1e-0b2d-4e5f-9a8b-7c6d5e4f3a2b0", false}, // longer than any
        {"8f3a9c1e 0b2d", false},
        {"../../etc", false},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(CThisMachine::IsBootIdText(c.pszText), c.bBootId) << c.pszText;
    EXPECT_TRUE(CThisMachine::BootId().empty() || CThisMachine::IsBootIdText(CThisMachine::BootId()));
}

// Outside a time namespace, a process's start is what /proc shows; a process that is gone cannot be read.
TEST(ThisMachineTest, AProcessIsReadAsTheKernelCountsIt)
{
    if (!CThisMachine::StartsCanBeTold())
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
    CThisMachine::SProcess self;
    ASSERT_TRUE(CThisMachine::ReadProcess("self", self));
    EXPECT_EQ(self.lPid, static_cast<long>(::getpid()));
    EXPECT_FALSE(self.bZombie);
    EXPECT_EQ(static_cast<long long>(self.nStartTicks), static_cast<long long>(StartTicksOf(::getpid())) - nOffset);
    EXPECT_EQ(CThisMachine::OwnStartTicks(), self.nStartTicks);
    CThisMachine::SProcess gone;
    EXPECT_FALSE(CThisMachine::ReadProcess(std::to_string(EndedProcess()), gone));
}
