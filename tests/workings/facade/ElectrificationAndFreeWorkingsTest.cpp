// The electrification passage and the free workings: the article number the rules see, the lookup
// under system -1 and then the bar's system, and the place of the joint.

#include "FacadeTestSupport.h"
#include "dbi/DirectSQL.h"
#include "eav/AttrList.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "rulesdb/TarmexDBHandling.h"
#include "support/TestBarBuilder.h"
#include "workings/facade/FreeWorkingFacade/TarmexFreeWorkingFacade.h"
#include "workings/facade/TarmexElectrification/TarmexElectrification.h"

#include <numbers>

namespace {

constexpr double s_dRight = std::numbers::pi / 2.0;
const CString s_none = L"-1";
using N = std::array<CString, 6>;

class ElectrificationAndFreeWorkingsTest : public CFacadeTest
{
protected:
    // A 3000 mm bar of the system joined at dDistance on lSide by a profile of the article.
    std::unique_ptr<CTestBarBuilder> MakeBar(long lSystem, long lWorkingType, double dDistance = 1000.0,
                                             long lSide = 4, const wchar_t* pszConnArticle = L"012345")
    {
        auto pBar = std::make_unique<CTestBarBuilder>(42, 3000.0, L"322150", lSystem);
        pBar->Piece()->SetCreator(&m_creator);
        pBar->Piece()->SetProfileType(60);
        pBar->Joint(lSide, 8, dDistance, 61, 0, 0, s_dRight).Working(2, lWorkingType, lSide, 0);
        pBar->GetJoined(0)->SetArticleNo(pszConnArticle);
        return pBar;
    }
    template <class T>
    static CTVector<CTarmexMacro> Run(T& facade, CTestBarBuilder& bar)
    {
        CTVector<CTarmexMacro> vct;
        facade.Go(vct, bar.Piece()->GetFirstWorking(), bar.Piece());
        return vct;
    }
    // The working of the type as the dispatcher makes it, for the bar.
    static std::unique_ptr<CTarmexFacade> Make(long lType, CTestBarBuilder& bar)
    {
        CPbzWorkPiece* pPiece = bar.Piece();
        CPbzWorking* pWorking = pPiece->GetFirstWorking();
        switch (lType) {
        case 246: return std::make_unique<CTarmexElectrification>(pPiece, pWorking);
        case 250: return std::make_unique<CTarmexFreeWorkingButtFacade>(pPiece, pWorking);
        case 251: return std::make_unique<CTarmexFreeWorkingDurchgendFacade>(pPiece, pWorking);
        default: return std::make_unique<CTarmexFreeWorkingMitreFacade>();
        }
    }
    static N Names(const CTarmexFacade& f)
    {
        return {f.GetName1(), f.GetName2(), f.GetName3(), f.GetName4(), f.GetName5(), f.GetName6()};
    }
};

TEST_F(ElectrificationAndFreeWorkingsTest, ConnArtNrTakesSixCharactersBeginningWithZero)
{
    const struct
    {
        const wchar_t* pszArticle;
        double dValue;
    } aCases[] = {{L"012345", 12345.0}, {L"12345", 0.0}, {L"0123456", 0.0}, {L"123456", 0.0}, {L"", 0.0}};
    for (const auto& c : aCases)
        EXPECT_DOUBLE_EQ(GetConnArtNr(c.pszArticle), c.dValue) << CString(c.pszArticle);
}

TEST_F(ElectrificationAndFreeWorkingsTest, ButtWorkingRetriesUnderTheBarsSystem)
{
    AddRows({FacadeRule(1, 41, 250, 8, -1, {L"FreeWorkingButtFacade", L"Rectangular", L"-1", L"-1", L"-1", L"-1"}, 100,
                        {L"ConnArtNr+40"})});
    auto pBar = MakeBar(41, 250, 1000.0, 2);
    CTarmexFreeWorkingButtFacade butt(pBar->Piece(), pBar->Piece()->GetFirstWorking());
    CTVector<CTarmexMacro> vct = Run(butt, *pBar);
    ASSERT_EQ(vct.size(), 1u);
    EXPECT_EQ(vct[0].GetMasses().at(1), 12385L);
    EXPECT_TRUE(vct[0].GetDontChangeDuringAdd());
    EXPECT_EQ(vct[0].GetReferencePoint(), CString(L"EOR"));
}

TEST_F(ElectrificationAndFreeWorkingsTest, ElectrificationOnlyOnTolvoBarsAndOnTheBar)
{
    const struct
    {
        long lSystem;
        double dDistance;
        CString strName1, strName4;
    } aCases[] = {
        {60, 1000.0, L"PrType60", L"Rectangular"},
        {60, 3000.0, L"PrType60", L"Rectangular"},
        {60, 3000.1, s_none, s_none},
        {41, 1000.0, s_none, L"Rectangular"},
    };
    for (const auto& c : aCases) {
        auto pBar = MakeBar(c.lSystem, 246, c.dDistance);
        CTarmexElectrification passage(pBar->Piece(), pBar->Piece()->GetFirstWorking());
        Run(passage, *pBar);
        EXPECT_EQ(passage.GetName1(), c.strName1) << c.lSystem << " " << c.dDistance;
        EXPECT_EQ(passage.GetName4(), c.strName4) << c.lSystem << " " << c.dDistance;
    }
}

TEST_F(ElectrificationAndFreeWorkingsTest, ThroughWorkingOnSideFourKeepsItsPlaceAndMirrors)
{
    AddRows({FacadeRule(1, -1, 251, 8, -1,
                        {L"FreeWorkingDurchgehendFacade", L"Rectangular", L"-1", L"-1", L"-1", L"-1"}, 100,
                        {L"Distance"})});
    auto pBar = MakeBar(41, 251, 1000.0, 4);
    CTarmexFreeWorkingDurchgendFacade through(pBar->Piece(), pBar->Piece()->GetFirstWorking());
    CTVector<CTarmexMacro> vct = Run(through, *pBar);
    ASSERT_EQ(vct.size(), 1u);
    EXPECT_EQ(vct[0].GetMasses().at(1), 1000L);
    EXPECT_TRUE(vct[0].GetDontChangeDuringAdd());
    EXPECT_EQ(vct[0].GetReferencePoint(), CString(L"AOR"));
}

// The key of each of the four workings by the joint's place and angle; only the passage and the through
// working look at the place.
TEST_F(ElectrificationAndFreeWorkingsTest, KeyByWorkingPlaceAndAngle)
{
    const CString r = L"Rectangular";
    const struct
    {
        long lType;
        long lSystem;
        double dDistance;
        double dAngleDeg;
        N names;
    } aCases[] = {
        {246, 60, 0.0, 90.0, {L"PrType60", s_none, s_none, r, s_none, s_none}},
        {246, 60, -0.5, 90.0, {s_none, s_none, s_none, s_none, s_none, s_none}},
        {246, 60, 1000.0, 80.0, {L"PrType60", s_none, s_none, s_none, s_none, s_none}},
        {250, 41, 1000.0, 90.0, {L"FreeWorkingButtFacade", r, s_none, s_none, s_none, s_none}},
        {250, 41, 1000.0, 80.0, {L"FreeWorkingButtFacade", s_none, s_none, s_none, s_none, s_none}},
        {250, 41, -0.5, 90.0, {L"FreeWorkingButtFacade", r, s_none, s_none, s_none, s_none}},
        {251, 41, 0.0, 90.0, {L"FreeWorkingDurchgehendFacade", r, s_none, s_none, s_none, s_none}},
        {251, 41, 1000.0, 80.0, {L"FreeWorkingDurchgehendFacade", s_none, s_none, s_none, s_none, s_none}},
        {251, 41, 3000.5, 90.0, {s_none, s_none, s_none, s_none, s_none, s_none}},
        {251, 41, -0.5, 90.0, {s_none, s_none, s_none, s_none, s_none, s_none}},
        {252, 41, 1000.0, 90.0, {L"FreeWorkingMitreFacade", s_none, s_none, s_none, s_none, s_none}},
        {252, 41, 1000.0, 80.0, {L"FreeWorkingMitreFacade", s_none, s_none, s_none, s_none, s_none}},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(testing::Message() << "type " << c.lType << ", system " << c.lSystem << " at " << c.dDistance << ", "
                                        << c.dAngleDeg << " degrees");
        auto pBar = MakeBar(c.lSystem, c.lType, c.dDistance);
        pBar->GetJoint(0)->SetAngle(c.dAngleDeg * std::numbers::pi / 180.0);
        std::unique_ptr<CTarmexFacade> pFacade = Make(c.lType, *pBar);
        Run(*pFacade, *pBar);
        EXPECT_EQ(Names(*pFacade), c.names);
    }
}

// The free workings look their rules up under system -1 and profile type -1 first, then under the
// system the retry chooses, again with profile type -1; the passage under the bar's own system and use
// case. "Distance" and "ConnArtNr" reach the formulas.
TEST_F(ElectrificationAndFreeWorkingsTest, WhereEachWorkingFindsItsRules)
{
    const struct
    {
        long lType;
        long lRowSystem;
        long lRowProfileType;
        const wchar_t* pszName1;
        const wchar_t* pszFormula;
        long lMeasure; // -1: no macro
    } aCases[] = {
        {250, -1, -1, L"FreeWorkingButtFacade", L"ConnArtNr", 12345},
        {250, -1, 42, L"FreeWorkingButtFacade", L"ConnArtNr", -1},
        {251, 41, -1, L"FreeWorkingDurchgehendFacade", L"Distance+ConnArtNr", 13345},
        {251, 41, 42, L"FreeWorkingDurchgehendFacade", L"Distance", -1},
        {252, -1, -1, L"FreeWorkingMitreFacade", L"ConnArtNr", 12345},
        {252, 41, -1, L"FreeWorkingMitreFacade", L"ConnArtNr+1", 12346},
        {252, 41, 42, L"FreeWorkingMitreFacade", L"ConnArtNr", -1},
        {246, 60, 42, L"PrType60", L"Distance", 1000},
        {246, -1, -1, L"PrType60", L"Distance", -1},
    };
    long lRow = 1;
    for (const auto& c : aCases) {
        SCOPED_TRACE(testing::Message() << "type " << c.lType << ", a row of system " << c.lRowSystem << " and profile type "
                                        << c.lRowProfileType);
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        {
            CDirectSQL sql;
            sql.Connect(L"GeneralWorking");
            sql.Execute(L"DELETE FROM FacadeWorking");
        }
        // The passage names the right angle in Name4, the butt and through workings in Name2, the mitre not.
        const bool bPassage = c.lType == 246;
        const wchar_t* pszName2 = bPassage || c.lType == 252 ? L"-1" : L"Rectangular";
        AddRows({FacadeRule(lRow++, c.lRowSystem, c.lType, 8, c.lRowProfileType,
                            {c.pszName1, pszName2, L"-1", bPassage ? L"Rectangular" : L"-1", L"-1", L"-1"}, 100,
                            {c.pszFormula})});
        auto pBar = MakeBar(bPassage ? 60 : 41, c.lType);
        std::unique_ptr<CTarmexFacade> pFacade = Make(c.lType, *pBar);
        const CTVector<CTarmexMacro> vct = Run(*pFacade, *pBar);
        if (c.lMeasure < 0) {
            EXPECT_TRUE(vct.empty());
            continue;
        }
        ASSERT_EQ(vct.size(), 1u);
        EXPECT_EQ(vct[0].GetMasses().at(1), c.lMeasure);
    }
}

// What each working does to its macros' reference points: the passage and the through working keep them
// as made and exchange R and L on side 4; the butt working keeps them and exchanges start and end on side
// 2 (at a right angle R and L too); the mitre working mirrors as the unitised workings do.
TEST_F(ElectrificationAndFreeWorkingsTest, ReferencePointsByWorkingAndSide)
{
    const struct
    {
        long lType;
        long lSide;
        double dAngleDeg;
        long lInfoSide;
        const char* pszExpected;
    } aCases[] = {
        {246, 4, 90.0, 0, "AOR unchanged"}, {246, 2, 90.0, 0, "AOL unchanged"},
        {250, 2, 90.0, 0, "EOR unchanged"}, {250, 2, 80.0, 0, "EOL unchanged"}, {250, 4, 90.0, 0, "AOL unchanged"},
        {251, 4, 80.0, 0, "AOR unchanged"}, {251, 2, 90.0, 0, "AOL unchanged"},
        {252, 4, 90.0, 0, "AOR"},           {252, 2, 90.0, 0, "AOL"},           {252, 1, 90.0, 2, "EOL"},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(testing::Message() << "type " << c.lType << " on side " << c.lSide << " at " << c.dAngleDeg
                                        << " degrees, profile side " << c.lInfoSide);
        auto pBar = MakeBar(c.lType == 246 ? 60 : 41, c.lType, 1000.0, c.lSide);
        pBar->GetJoint(0)->SetAngle(c.dAngleDeg * std::numbers::pi / 180.0);
        CEavAttrList info;
        info.AddLong(L"ProfileSide", c.lInfoSide);
        pBar->Piece()->GetFirstWorking()->SetWorkingInfo(info);
        std::unique_ptr<CTarmexFacade> pFacade = Make(c.lType, *pBar);
        Run(*pFacade, *pBar);
        EXPECT_EQ(ChangedReferencePoint(*pFacade), c.pszExpected);
    }
}

} // namespace
