// The screw holes: the joint's key, the screw position of the fire-protection systems from the cleat
// data, the mirrored macros of wide AK sash bars and the joints that cannot be worked.

#include "JointHolesFixture.h"

#include "eav/Texts.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzWorkPiece.h"
#include "working/PbzWorkerTables.h"
#include "workings/joint/TarmexNailsAndAdhesiveHole.h"
#include "workings/joint/TarmexScrewHole.h"

namespace {

class CMeasuredScrewHole : public CTarmexScrewHole
{
public:
    using CTarmexScrewHole::CTarmexScrewHole;
    CEavAttrList Measures() const { return GetFormula().GetMeasureList(); }
};

class ScrewHoleTest : public CJointHolesTest
{
protected:
    // Keys the screw working at joint 0; false when the joint is not worked.
    bool Classify(std::string& strKey, long& lJointID)
    {
        Bar().Working(2, 203, 4, 0);
        CTarmexScrewHole hole(Bar().Piece());
        hole.SetWorking(LastWorking());
        const bool bWorked = hole.SetWorkingConditions();
        strKey = KeyOf(hole);
        lJointID = hole.GetJointingType();
        return bWorked;
    }
    // The measures of the screw working at joint 0.
    CEavAttrList Measure()
    {
        Bar().Working(2, 203, 4, 0);
        CMeasuredScrewHole hole(Bar().Piece());
        hole.SetWorking(LastWorking());
        EXPECT_TRUE(hole.SetWorkingConditions());
        hole.SetFormulaMeasure();
        return hole.Measures();
    }
};

} // namespace

TEST_F(ScrewHoleTest, ThroughJointsKeepTheirTypeOnlyInSystem238)
{
    struct SCase
    {
        long lSystem, lRebateType;
        bool bWorked;
        long lJointID;
    };
    for (const SCase& c : {SCase{238, 100, true, 3}, SCase{12, 100, false, 6}, SCase{12, 8, false, 6}, SCase{12, 1, true, 6}}) {
        NewBar(8, 1000.0, L"470010", c.lSystem).Rebate(4, c.lRebateType, 10.0).Joint(4, 3, 400.0, 9);
        std::string strKey;
        long lJointID = 0;
        EXPECT_EQ(Classify(strKey, lJointID), c.bWorked) << c.lSystem << "/" << c.lRebateType;
        EXPECT_EQ(lJointID, c.lJointID) << c.lSystem;
    }
}

TEST_F(ScrewHoleTest, KeysByUseCaseAndConnectedProfile)
{
    struct SCase
    {
        const char* pszCase;
        long lSystem, lUseCase, lJointType, lConnUseCase;
        double dConnWidth;
        const char* pszKey;
    };
    const SCase aCases[] = {
        {"frame at a mullion", 12, 8, 1, 9, 0.0, "System=12|ProfileType=Blendrahmen|Dummy=-1|ConnProfileType=-1"},
        {"vent", 12, 27, 1, 9, 0.0, "System=12|ProfileType=Fensterfluegel|Dummy=-1|ConnProfileType=-1"},
        {"fire protection butt, 140.0", 68, 8, 1, 9, 140.0, "System=68|ProfileType=TELVOR|Dummy=-1|ConnProfileType=Width<140"},
        {"fire protection mitre, 140.01", 194, 8, 2, 9, 140.01, "System=194|ProfileType=TELVOR|Dummy=-1|ConnProfileType=Width>140"},
        {"fire protection reinforced", 203, 8, 4, 9, 80.0, "System=203|ProfileType=TELVOR|Dummy=-1|ConnProfileType=Width<140"},
        {"mullion against a QV120 frame", 12, 202, 6, 196, 0.0,
         "System=12|ProfileType=Mittelpfosten|Dummy=-1|ConnProfileType=Blendrahmen QV120"},
        {"profile joint", 12, 8, 18, 9, 0.0, "System=12|Dummy=-1|CleatType=0|Profile=470010"},
    };
    for (const SCase& c : aCases) {
        NewBar(c.lUseCase, 1000.0, L"470010", c.lSystem).Joint(4, c.lJointType, 400.0, c.lConnUseCase);
        Bar().GetJoined(0)->SetWidth(c.dConnWidth);
        std::string strKey;
        long lJointID = 0;
        EXPECT_TRUE(Classify(strKey, lJointID)) << c.pszCase;
        EXPECT_EQ(strKey, c.pszKey) << c.pszCase;
    }
}

TEST_F(ScrewHoleTest, FireProtectionScrewPositionFollowsTheCleat)
{
    AddCleatData(L"TS-1", {{L"Distance1", L"12.5"}, {L"Distance2", L"25.5"}});
    struct SCase
    {
        const char* pszCase;
        long lSide, lJointType;
        double dConnLeftWelt, dConnRightWelt;
        double dM1;
    };
    const SCase aCases[] = {
        // 12.75 + 12.5 + 7.0 - 10.0 = 22.25 on the side the open rebate and the two sides ask for.
        {"side 4, left open", 4, 6, 0.0, 5.0, 522.25},
        {"side 4, right open", 4, 6, 5.0, 0.0, 477.75},
        {"side 6, left open", 6, 6, 0.0, 5.0, 477.75},
        {"both welts", 4, 6, 5.0, 5.0, 500.0},
        {"a butt joint keeps the plain position", 4, 1, 0.0, 5.0, 500.0},
    };
    for (const SCase& c : aCases) {
        NewBar(8, 1000.0, L"470010", 68).Joint(c.lSide, c.lJointType, 500.0, 9);
        CPbzWorkPiece* pConn = Bar().GetJoined(0);
        pConn->SetChamber(20.0);
        pConn->SetFalz(PBZ::eSideLeft, CPbzFalz(1, c.dConnLeftWelt, 0.0, 0));
        pConn->SetFalz(PBZ::eSideRight, CPbzFalz(1, c.dConnRightWelt, 0.0, 0));
        Bar().GetJoint(0)->SetConnectors({CPbzConnector(L"", 1), CPbzConnector(L"NODATA", 1), CPbzConnector(L"TS-1", 1)});
        EXPECT_DOUBLE_EQ(Measure().GetDouble(L"M1"), c.dM1) << c.pszCase;
    }
}

TEST_F(ScrewHoleTest, MissingCleatDistanceGivesNoMacrosAfterTheMessage)
{
    AddCleatData(L"TS-2", {{L"Distance1", L"12.5"}});
    AddJointRule(1, 203, 6, {L"System", L"68", L"ProfileType", L"TELVOR", L"Dummy", L"-1", L"ConnProfileType", L"Width<140"},
                 100, {L"M1*10", L"Reinforce*10", L"55"});
    NewBar(8, 1000.0, L"470010", 68).Joint(4, 6, 500.0, 9).Working(2, 203, 4, 0);
    Bar().GetJoint(0)->SetConnectors({CPbzConnector(L"TS-2", 1)});
    EXPECT_TRUE(CTarmexScrewHole(Bar().Piece()).Go(LastWorking()).empty());
    ASSERT_EQ(m_ui->GetMessages().size(), 1u);
    EXPECT_EQ(m_ui->GetMessages()[0].strText, DbiGetText(30511) + L": TS-2");
    EXPECT_TRUE(m_ui->GetQuestions().empty()) << "no formula question for a data gap";
}

TEST_F(ScrewHoleTest, MissingDrillMeasureInSystem105GivesNoMacrosSilently)
{
    AddJointRule(1, 203, 1, {L"System", L"105", L"ProfileType", L"Blendrahmen QV120", L"Dummy", L"-1", L"ConnProfileType", L"-1"},
                 100, {L"M1*10", L"5", L"5"});
    NewBar(196, 1000.0, L"470010", 105).Joint(4, 1, 500.0, 9).Working(2, 203, 4, 0);
    EXPECT_TRUE(CTarmexScrewHole(Bar().Piece()).Go(LastWorking()).empty());
    EXPECT_TRUE(LastWorking()->IsFound()) << "the rule applies; the measure is what is missing";
    EXPECT_TRUE(m_ui->GetMessages().empty());
    EXPECT_TRUE(m_ui->GetQuestions().empty());
}

TEST_F(ScrewHoleTest, WideAkSashBarGetsMirroredTruncatedCopies)
{
    AddJointRule(1, 203, 1, {L"System", L"77", L"ProfileType", L"Blendrahmen", L"Dummy", L"-1", L"ConnProfileType", L"-1"}, 100,
                 {L"M1*10+0.6", L"Reinforce*10", L"55"});
    for (const auto& [dChamber, nMacros] : {std::pair{26.6, 2u}, {26.5, 1u}}) {
        NewBar(8, 1000.0, L"470010", 77).Joint(4, 1, 400.0, 9).Working(2, 203, 4, 0);
        Bar().Piece()->SetProfileType(490);
        Bar().Piece()->SetChamber(dChamber);
        Bar().Piece()->SetOutReinforce(2.5);
        const CTVector<CTarmexMacro> macros = CTarmexScrewHole(Bar().Piece()).Go(LastWorking());
        ASSERT_EQ(macros.size(), nMacros) << dChamber;
        // A bar without joints on side 6 changes left and right, the mirrored copy back again.
        EXPECT_EQ(MeasuresOf(macros[0]), "100:4001,25,55 AOR");
        if (nMacros == 2) {
            EXPECT_EQ(MeasuresOf(macros[1]), "100:4000,25,55,0,0,0,0,0,0,0,0,0 AOL");
        }
    }
}

TEST_F(ScrewHoleTest, IncompleteJointsGiveNoMacros)
{
    AddJointRule(1, 203, 1, {}, 100, {L"1", L"1", L"1"});
    NewBar(8).Working(2, 203, 4);
    EXPECT_TRUE(CTarmexScrewHole(Bar().Piece()).Go(LastWorking()).empty());
    NewBar(8).Joint(4, 1, 400.0, 9).Working(2, 203, 4, 0);
    Bar().GetJoint(0)->SetPartnerConnection(nullptr);
    EXPECT_TRUE(CTarmexScrewHole(Bar().Piece()).Go(LastWorking()).empty());
    NewBar(8).Joint(4, 1, 400.0, 9).Working(2, 203, 4, 0);
    Bar().GetJoint(0)->SetConnectedProfile(nullptr);
    EXPECT_TRUE(CTarmexScrewHole(Bar().Piece()).Go(LastWorking()).empty());
}

TEST(JointHolesDispatch, TheHoleTypesHaveTheirClasses)
{
    const CPbzWorkerTables& tables = CPbzWorkerTables::GetProduct();
    EXPECT_EQ(tables.FindJoint(201), &CPbzWorkerTables::Returned<CTarmexNailsHole>);
    EXPECT_EQ(tables.FindJoint(242), &CPbzWorkerTables::Returned<CTarmexNailsHole>);
    EXPECT_EQ(tables.FindJoint(244), &CPbzWorkerTables::Returned<CTarmexNailsHole>);
    EXPECT_EQ(tables.FindJoint(202), &CPbzWorkerTables::Returned<CTarmexAdhesiveHole>);
    EXPECT_EQ(tables.FindJoint(203), &CPbzWorkerTables::Returned<CTarmexScrewHole>);
}
