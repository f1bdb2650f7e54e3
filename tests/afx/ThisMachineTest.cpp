// What the system tells of this machine: its machine id (the same at every start) and its boot id (new at each).

#include "afx/ThisMachine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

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
