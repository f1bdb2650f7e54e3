/*
 * Tests the process-wide switch that names the rules database in use: L"PBZ" on a fresh switch or
 * once the maker is selected, L"PBZUser2" once the user is selected. The cases run sequences of
 * selections and deletions, check that repeated requests hand out the same object, and check that
 * a copy takes over the choice of its source but then changes on its own. Because the switch
 * outlives a test, the fixture deletes it before and after each one.
 */
#include "rulesdb/PbzDataBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class PbzDataBaseTest : public ::testing::Test
{
protected:
    // The switch is process-wide: every test starts and ends without it.
    void SetUp() override { CPbzDataBase::Delete(); }
    void TearDown() override { CPbzDataBase::Delete(); }
};

TEST_F(PbzDataBaseTest, SequencesOfSwitchesEndOnTheLastChoice)
{
    using Step = std::function<void()>;
    const Step selectUser = [] { CPbzDataBase::GetObjectW()->SetPbzUserDataBase(); };
    const Step selectMaker = [] { CPbzDataBase::GetObjectW()->SetPbzVelmoraDataBase(); };
    const Step remove = [] { CPbzDataBase::Delete(); };
    struct SCase
    {
        const char* pszName;
        std::vector<Step> vctSteps;
        const wchar_t* pszExpected;
    };
    const SCase aCases[] = {
        {"fresh switch", {}, L"PBZ"},
        {"user", {selectUser}, L"PBZUser2"},
        {"user then delete starts again", {selectUser, remove}, L"PBZ"},
        {"user twice, maker once: nothing is counted", {selectUser, selectUser, selectMaker}, L"PBZ"},
        {"maker then user", {selectMaker, selectUser}, L"PBZUser2"},
        {"delete without a switch does nothing", {remove, remove}, L"PBZ"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // SetUp runs once for the whole loop, so without this delete a case would start on the
        // choice the case before it left behind.
        CPbzDataBase::Delete();
        for (const Step& step : c.vctSteps)
            step();
        EXPECT_EQ(CPbzDataBase::GetObjectW()->GetPbzDataBase(), CString(c.pszExpected));
    }
}

TEST_F(PbzDataBaseTest, OneSwitchForTheWholeProcess)
{
    CPbzDataBase* pFirst = CPbzDataBase::GetObjectW();
    EXPECT_EQ(CPbzDataBase::GetObjectW(), pFirst);
    pFirst->SetPbzUserDataBase();
    EXPECT_EQ(CPbzDataBase::GetObjectW()->GetPbzDataBase(), CString(L"PBZUser2"));
}

TEST_F(PbzDataBaseTest, ACopyIsIndependentOfTheSwitch)
{
    CPbzDataBase::GetObjectW()->SetPbzUserDataBase();
    CPbzDataBase copy(*CPbzDataBase::GetObjectW());
    EXPECT_EQ(copy.GetPbzDataBase(), CString(L"PBZUser2"));
    copy.SetPbzVelmoraDataBase();
    EXPECT_EQ(CPbzDataBase::GetObjectW()->GetPbzDataBase(), CString(L"PBZUser2"));
    copy = *CPbzDataBase::GetObjectW();
    EXPECT_EQ(copy.GetPbzDataBase(), CString(L"PBZUser2"));
}

} // namespace
