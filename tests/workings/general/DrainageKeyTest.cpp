// The rule keys of the drainage working and the rebate notch, their formula measures and their changes
// of reference points.

#include "GeneralWorkingsFixture.h"

#include "pbz/PbzField.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexTools.h"
#include "workings/general/TarmexDrainageWorking.h"
#include "workings/general/TarmexFalzNotch.h"
#include "workings/general/TarmexSideVentilationWorking.h"
#include "workings/joint/TarmexNailsAndAdhesiveHole.h"

namespace {

// The key a working builds: Type, UseCaseID, System and the two condition pairs, or "refused".
template <class TWorking>
class CKeyOf : public TWorking
{
public:
    using TWorking::TWorking;
    std::wstring Key(CPbzWorking* pWorking)
    {
        this->SetWorking(pWorking);
        if (!this->SetWorkingConditions())
            return L"refused";
        CString strKey;
        strKey.Format(L"%ld/%ld/%ld %s=%s %s=%s", this->GetType(), this->GetUseCaseID(), this->GetSystem(true),
                      static_cast<const wchar_t*>(this->GetExtraName(1)), static_cast<const wchar_t*>(this->GetExtraValue(1)),
                      static_cast<const wchar_t*>(this->GetExtraName(2)), static_cast<const wchar_t*>(this->GetExtraValue(2)));
        return static_cast<const wchar_t*>(strKey);
    }
};

class DrainageKeyTest : public GeneralWorkingsTest
{
protected:
    DrainageKeyTest()
        : m_drainage(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(101), PBZ::eSideLeft),
          m_notch(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(106), PBZ::eSideLeft)
    {
    }
    std::wstring DrainageKey(CTestBarBuilder& bar, long lDrainageType)
    {
        CKeyOf<CTarmexDrainageWorking> working(bar.Piece(), bar.Piece()->GetField());
        working.SetDrainageType(lDrainageType);
        return working.Key(&m_drainage);
    }

    CPbzWorking m_drainage;
    CPbzWorking m_notch;
};

} // namespace

TEST_F(DrainageKeyTest, DrainageKeysByUseCaseSystemAndProfile)
{
    struct SCase
    {
        const char* pszName;
        long lUseCase;
        long lSystem;
        long lDrainageType;
        std::wstring strExpected;
        long lProfileType = 0;
        bool bOpenOut = false;
    };
    const std::vector<SCase> vctCases = {
        {"outer frame, cover drainage", 8, 12, 1, L"1/8/12 FEBL=0 Dummy=-1"},
        {"sliding vent of system 111 keeps its use case", 201, 111, 1, L"1/201/111 Dummy=-1 Dummy=-1"},
        {"sliding vent of another system is a vent", 201, 12, 1, L"1/27/12 Dummy=-1 Dummy=-1"},
        {"outer frame of system 202: no cover drainage", 8, 202, 1, L"refused"},
        {"open drainage of an AK outer frame: FalzI with the welt", 8, 1, 2, L"2/8/1 Dummy=-1 FalzI=23"},
        {"Fervo profile, cover drainage", 8, 1, 1, L"1/8/1 ProfileType=L-Fervoprofil Dummy=-1", 565},
        {"Fervo profile, open drainage: none", 8, 1, 2, L"refused", 565},
        {"Pivora profile", 8, 1, 2, L"2/8/1 ProfileType=Pivora Dummy=-1", 553},
        {"open-out profile no rule names", 8, 1, 1, L"1/8/1 ProfileType=open out Dummy=-1", 2, true},
        {"sliding vent's chamber", 27, 105, 1, L"1/27/105 Chamber=24.0 Dummy=-1"},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(c.lUseCase, 1000.0, L"470010", c.lSystem);
        bar.Field(1, 0);
        bar.Rebate(4, 1, 23.0, 6.0, 3);
        bar.Piece()->SetProfileType(c.lProfileType);
        bar.Piece()->SetOpenOut(c.bOpenOut);
        bar.Piece()->SetChamber(24.0);
        EXPECT_EQ(DrainageKey(bar, c.lDrainageType), c.strExpected);
    }
}

TEST_F(DrainageKeyTest, OuterFrameUnderAChangeProfileOf547GetsNoDrainage)
{
    CTestBarBuilder rebate(188, 1000.0, L"470547");
    rebate.Piece()->SetProfileType(547);
    struct SCase
    {
        long lSystem;
        bool bOpenOut;
        bool bRefused;
    };
    for (const SCase& c : {SCase{1, false, true}, SCase{31, false, false}, SCase{31, true, true}}) {
        SCOPED_TRACE(c.lSystem);
        CTestBarBuilder bar(8, 1000.0, L"470010", c.lSystem);
        bar.Field(1, 0);
        bar.Piece()->SetOpenOut(c.bOpenOut);
        bar.GetField(1)->SetRebateProfiles(rebate.Piece(), nullptr);
        EXPECT_EQ(DrainageKey(bar, 1) == L"refused", c.bRefused);
    }
}

TEST_F(DrainageKeyTest, OutReinforceOfAnAKProfileComesFromItsWeltDepth)
{
    struct SCase
    {
        long lProfileType;
        double dWeltDepth;
        double dExpected;
    };
    for (const SCase& c : {SCase{514, 15.0, 10.0}, SCase{514, 14.0, 9.0}, SCase{514, 16.0, 25.0}, SCase{1, 15.0, 25.0}}) {
        CTestBarBuilder bar(8, 1000.0, L"470010", 1);
        bar.Piece()->SetProfileType(c.lProfileType);
        bar.Piece()->SetOutReinforce(25.0);
        bar.Rebate(4, 1, 20.0, c.dWeltDepth, 3);
        EXPECT_EQ(CTarmexTools::GetOutReinforceMeasure(*bar.Piece()), c.dExpected)
            << c.lProfileType << " " << c.dWeltDepth;
    }
}

TEST_F(DrainageKeyTest, RebateNotchKeys)
{
    struct SCase
    {
        const char* pszName;
        long lUseCase;
        long lSystem;
        long lProfileType;
        long lDirection;
        bool bOpenOut;
        std::wstring strExpected;
    };
    const std::vector<SCase> vctCases = {
        {"plain outer frame: Type 0, default pairs", 8, 12, 1, 3, false, L"0/8/12 Dummy=-1 Dummy=-1"},
        {"change profile opening outwards", 8, 1, 40, 5, false,
         L"0/8/1 PrOutsideOpen=1 ProfileType=Wechselprofil nach aussen öffnend"},
        {"open-out vent of type 563", 27, 1, 563, 3, true, L"0/27/1 ProfileType=open out ProfileType=Flr. mit eingerückter Bautiefe"},
        {"door vent: default pairs", 31, 1, 40, 5, true, L"0/31/1 Dummy=-1 Dummy=-1"},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(c.lUseCase, 1000.0, L"470010", c.lSystem);
        bar.Piece()->SetProfileType(c.lProfileType);
        bar.Piece()->SetOpenOut(c.bOpenOut);
        bar.Rebate(4, 1, 23.0, 6.0, c.lDirection);
        CKeyOf<CTarmexFalzNotch> notch(bar.Piece());
        EXPECT_EQ(notch.Key(&m_notch), c.strExpected);
    }
}

TEST_F(DrainageKeyTest, ReferencePointsTurnForWorkSide6AndForType562InRotation7)
{
    AddRule(101, 1, 8, 12, L"FEBL", L"0", 310, L"AOL");
    AddRule(106, 0, 8, 12, L"Dummy", L"-1", 857, L"AOL");
    struct SCase
    {
        long lWorkSide;
        std::wstring strExpected;
    };
    for (const SCase& c : {SCase{4, L"AOL"}, SCase{6, L"AOR"}}) {
        CTestBarBuilder bar(8, 1000.0);
        Join(bar);
        CTarmexDrainageWorking working(bar.Piece(), nullptr);
        working.SetDrainageType(1);
        working.SetWorkSide(static_cast<PBZ::EProfileSide>(c.lWorkSide));
        EXPECT_EQ(Placed(working.Go(&m_drainage)), (std::vector<SPlaced>{{310, 0, c.strExpected}})) << c.lWorkSide;
    }
    struct SRotation
    {
        PBZ::EPrRotation eRotation;
        std::wstring strExpected;
    };
    for (const SRotation& c : {SRotation{PBZ::eRot7, L"AUL"}, SRotation{PBZ::eRot1, L"AOL"}}) {
        CTestBarBuilder bar(8, 1000.0);
        Join(bar);
        bar.Piece()->SetProfileType(562);
        bar.Piece()->SetProfileRotation(c.eRotation);
        CTarmexFalzNotch notch(bar.Piece());
        EXPECT_EQ(Placed(notch.Go(&m_notch)), (std::vector<SPlaced>{{857, 0, c.strExpected}})) << c.eRotation;
    }
}

TEST_F(DrainageKeyTest, ArticleWithAQuoteIsLookedUpLikeAnyOther)
{
    // Profile type 1219 keys on its article; the article reaches the rules as a value, never as SQL.
    AddRule(101, 1, 8, 12, L"Dummy", L"-1", 310, L"AUL", {L"0", L"1", L"2", L"3"}, L"Profile", L"47'0 \"X\"");
    CTestBarBuilder bar(8, 1000.0, L"47'0 \"X\"");
    Join(bar);
    bar.Piece()->SetProfileType(1219);
    CTarmexDrainageWorking working(bar.Piece(), nullptr);
    working.SetDrainageType(1);
    EXPECT_EQ(Placed(working.Go(&m_drainage)), (std::vector<SPlaced>{{310, 0, L"AUL"}}));
}

// Three workings class a vent of profile type 15 as "Vantrix Fluegel,aufschlag" by one flag of its
// profile: the bit of value 2 of "lFittingFlags". The bit of value 4 is another flag and counts nowhere.
TEST_F(DrainageKeyTest, TheVantrixVentIsTheBitOfValueTwoOfTheFittingFlagsInEveryWorking)
{
    const CString strVantrix = L"Vantrix Fluegel,aufschlag";
    for (long lFlags : {0L, 2L, 4L, 6L}) {
        SCOPED_TRACE(lFlags);
        const bool bVantrix = (lFlags & 2) != 0;
        CTestBarBuilder vent(27, 1000.0, (L"VENT15-" + std::to_wstring(lFlags)).c_str(), 1);
        vent.Piece()->SetProfileType(15);
        vent.Piece()->SetChamber(24.0);
        vent.Joint(1, 2, 0.0, 27).Working(2, 201, 1, 0);

        CKeyOf<CTarmexDrainageWorking> drainage(vent.Piece(), vent.Piece()->GetField());
        drainage.SetDrainageType(1);
        drainage.Key(&m_drainage);
        EXPECT_EQ(drainage.GetExtraValue(1) == strVantrix, bVantrix) << "drainage";

        CPbzWorking sideWorking(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(102), PBZ::eSideLeft);
        CKeyOf<CTarmexSideVentilationWorking> side(vent.Piece());
        side.Key(&sideWorking);
        EXPECT_EQ(side.GetExtraValue(1) == strVantrix, bVantrix) << "side ventilation";

        CTarmexNailsHole nails(vent.Piece());
        nails.SetWorking(vent.Piece()->GetWorkingCollection().back());
        EXPECT_TRUE(nails.SetWorkingConditions());
        EXPECT_EQ(nails.GetExtraValue(2) == strVantrix, bVantrix) << "nail holes";
    }
}
