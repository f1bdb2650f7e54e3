// Every fitting working that makes nothing names what stopped it. The door walk makes the helper of
// every door-fitting working type the dispatcher lists, for fitting parts of the kinds the helpers tell
// apart on bars of the use cases and profile types they weigh: a helper that does not take the bar must
// have named why (the dispatcher would otherwise only say that the helper did not take it), and one that
// takes it leaves the working to its rules, which hold no row here. The window
// walk runs every window-fitting working type the dispatcher lists, and the types machined without a
// helper, as the dispatcher runs them (helper, conditions and the catalogue's lookup, which holds no row
// here) on vents of every opening and position: none may make nothing and name nothing.

#include "DoorHelperFixture.h"
#include "WindowFittingFixture.h"

#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "rulesdb/TarmexDBHandling.h"
#include "support/TestRulesDatabase.h"
#include "workings/RefusalWalk.h"
#include "workings/fitting/TarmexDoorFittingWorking.h"
#include "workings/fitting/TarmexWindowsFittingWorking.h"

#include <string>
#include <vector>

namespace {

// The fitting parts of the walks: fitting type, fitting-part code, article.
struct SWalkPart
{
    long lFittingType;
    long lCode;
    const wchar_t* pszArticle;
};
constexpr SWalkPart s_aWalkParts[] = {{0, 0, L"TEIL-0"},        {1, 0, L"BA-1"},       {7, 0, L"GR-1"},
                              {8, 0, L"GR-2"},          {13, 32107, L"TL-1"},  {22, 0, L"DI-1"},
                              {60, 0, L"LA-1"},         {63, 0, L"MS-1"},      {84, 31853, L"AP-1"},
                              {21, 31415, L"TS-1"},     {21, 31416, L"TS-2"},  {6, 0, L"SL-1K"},
                              {100, 0, L"EG-85"},       {26, 31899, L"DR-1"},  {30, 30622, L"EG-30"}};

class DoorHelperWalkTest : public CDoorHelperTest
{
protected:
    ~DoorHelperWalkTest() override { CTarmexJobSummary::GetObjectW().Reinitialize(); }
};

// The window fixture over an empty rules database: the catalogue holds no row, so every lookup misses.
class WindowFittingWalkTest : public CWindowFittingTest
{
protected:
    ~WindowFittingWalkTest() override
    {
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        CTarmexJobSummary::GetObjectW().Reinitialize();
    }

    CTestRulesDatabase m_db{false};
};

} // namespace

TEST_F(DoorHelperWalkTest, NoHelperRefusesWithoutNamingWhy)
{
    std::vector<long> vctTypes;
    for (long lType = 1; lType < 400; ++lType) {
        if (CPbzWorkerTables::GetCurrent().FindDoorHelper(lType))
            vctTypes.push_back(lType);
    }
    ASSERT_FALSE(vctTypes.empty());
    CRefusalWalk walk;
    for (long lType : vctTypes) {
        const CPbzWorkerTables::HelperEntry pfnEntry = CPbzWorkerTables::GetCurrent().FindDoorHelper(lType);
        for (const SWalkPart& part : s_aWalkParts) {
            CPbzWorking* pWorking = AddWorking(lType, AddPart(part.lFittingType, part.lCode, part.pszArticle));
            for (long lUseCase : {8L, 9L, 31L, 58L, 204L, 230L, 231L}) {
                for (long lProfileType : {0L, 207L, 85L, 310L}) {
                    m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(lUseCase));
                    m_bar.Piece()->SetProfileType(lProfileType);
                    pWorking->SetWorkingType(static_cast<PBZ::EWorkingType>(lType));
                    const std::string strFixture = CString(part.pszArticle).ToUtf8() + " on use case " +
                                                   std::to_string(lUseCase) + ", profile type " +
                                                   std::to_string(lProfileType);
                    walk.Run(*pWorking, strFixture, [&](CTVector<CTarmexMacro>& vctMacros) {
                        CTarmexDoorFittingWorking fittingWorking(m_bar.Piece());
                        const std::unique_ptr<CTarmexWorkingHelper> pHelper = pfnEntry(pWorking, m_bar.Piece(), &fittingWorking);
                        // A helper that takes the bar leaves the working to its rules, which hold no row
                        // here: the working names the rows it lacks, as the dispatcher runs it.
                        if (pHelper->Init()) {
                            fittingWorking.SetWorkingHelper(pHelper.get());
                            vctMacros = fittingWorking.Go(pWorking);
                            fittingWorking.SetWorkingHelper(nullptr);
                        }
                    });
                }
            }
        }
    }
    m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(8));
    m_bar.Piece()->SetProfileType(0);
    EXPECT_EQ(walk.SilentText(), "");
    // A bank in which every run machines proves nothing of the refusals: each helper is refused at least once.
    EXPECT_EQ(CRefusalWalk::TypeList(walk.TypesNeverRefused()), "") << "never refused";
}

TEST_F(WindowFittingWalkTest, NoWorkingMakesNothingWithoutNamingWhy)
{
    std::vector<long> vctTypes = {8, 26, 29, 30, 31, 37, 45, 46, 85};
    for (long lType = 1; lType < 400; ++lType) {
        if (CPbzWorkerTables::GetCurrent().FindWindowHelper(lType) &&
            std::find(vctTypes.begin(), vctTypes.end(), lType) == vctTypes.end())
            vctTypes.push_back(lType);
    }
    CRefusalWalk walk;
    for (long lType : vctTypes) {
        for (const SWalkPart& part : s_aWalkParts) {
            CPbzWorking* pWorking = AddWorking(lType, AddPart(part.lFittingType, part.lCode, part.pszArticle));
            for (long lOpeningType : {0L, 202L, 300L, 500L}) {
                for (long lPositionCode : {1L, 2L, 4L, 8L}) {
                    for (long lUseCase : {s_lVent, s_lFrame, s_lDoubleVent, 231L}) {
                        m_pField->SetOpeningType(CString(), lOpeningType);
                        m_bar.Piece()->SetPositionCode(lPositionCode);
                        m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(lUseCase));
                        pWorking->SetWorkingType(static_cast<PBZ::EWorkingType>(lType));
                        pWorking->SetExecuted(false);
                        const std::string strFixture = CString(part.pszArticle).ToUtf8() + " in opening type " +
                                                       std::to_string(lOpeningType) + ", position code " +
                                                       std::to_string(lPositionCode) + ", use case " +
                                                       std::to_string(lUseCase);
                        walk.Run(*pWorking, strFixture, [&](CTVector<CTarmexMacro>& vctMacros) {
                            // The helper first on its own: the dispatcher would name a helper that refuses
                            // silently only as "did not take it".
                            CTarmexWindowsFittingWorking fittingWorking(m_bar.Piece());
                            const std::unique_ptr<CTarmexWorkingHelper> pHelper =
                                CPbzWorkerTables::CreateWindowHelper(lType, pWorking, m_bar.Piece(), &fittingWorking);
                            if (pHelper && !pHelper->Init())
                                return;
                            CPbzWorkerTables::RunWindowsFittingWorking(m_bar.Piece(), pWorking, vctMacros);
                        });
                    }
                }
            }
        }
    }
    EXPECT_EQ(walk.SilentText(), "");
    // A bank in which every run machines proves nothing of the refusals: each type is refused at least once.
    EXPECT_EQ(CRefusalWalk::TypeList(walk.TypesNeverRefused()), "") << "never refused";
}

// The walks would see a helper that refuses without a word: its working is recorded as naming nothing.
TEST_F(DoorHelperWalkTest, TheWalkCatchesAHelperThatRefusesSilently)
{
    struct CSilentHelper : public CTarmexWorkingHelper
    {
        using CTarmexWorkingHelper::CTarmexWorkingHelper;
        bool Init() override { return false; }
    };
    CPbzWorking* pWorking = AddWorking(6, AddPart(6, 0, L"SL-1"));
    CRefusalWalk walk;
    walk.Run(*pWorking, "a lock", [&](CTVector<CTarmexMacro>&) {
        CSilentHelper helper(pWorking, m_bar.Piece(), nullptr);
        helper.Init();
    });
    EXPECT_EQ(walk.SilentText(), "6 on a lock\n");
}

// The guard of the walks would see a bank that trips nothing: a type whose every run machines is a type
// never refused.
TEST_F(DoorHelperWalkTest, TheWalkCatchesABankThatTripsNoRefusal)
{
    CPbzWorking* pWorking = AddWorking(6, AddPart(6, 0, L"SL-1"));
    CRefusalWalk walk;
    for (const char* pszFixture : {"a lock", "another lock"}) {
        walk.Run(*pWorking, pszFixture, [&](CTVector<CTarmexMacro>& vctMacros) {
            CTarmexMacro macro;
            macro.SetMakroNr(105);
            vctMacros.Add(macro);
        });
    }
    EXPECT_EQ(walk.SilentText(), "");
    EXPECT_EQ(CRefusalWalk::TypeList(walk.TypesNeverRefused()), "6 ");
}
