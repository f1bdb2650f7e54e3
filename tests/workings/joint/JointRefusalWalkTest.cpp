// Every joint working that makes no macro names what stopped it. The walk runs every joint and facade
// working type of the dispatcher on a bank of window and door bars (systems of every family the joint
// classes weigh, use cases, joints of every type, side and angle, incomplete joints, profile types,
// rebates, fields and profile measures), first without rule rows, then with a row for every key the runs
// missed: no run may make nothing and name nothing.

#include "JointHolesFixture.h"
#include "dbi/DbiRecordset.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzField.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/TarmexDBHandling.h"
#include "dbi/DirectSQL.h"
#include "workings/RefusalWalk.h"

#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

class JointRefusalWalkTest : public CJointHolesTest
{
protected:
    ~JointRefusalWalkTest() override { CTarmexJobSummary::GetObjectW().Reinitialize(); }

    struct SShape
    {
        std::string strName;
        std::function<void(CTestBarBuilder&)> fnBuild; // joints and the rest; the working goes to joint 0
        long lJoint = 0;                               // the working's joint (-1: none)
    };

    static std::vector<SShape> Shapes()
    {
        const auto joint = [](long lSide, long lType, double dPosition, long lJoinedUseCase = 9) {
            return [=](CTestBarBuilder& bar) { bar.Joint(lSide, lType, dPosition, lJoinedUseCase); };
        };
        std::vector<SShape> vct = {
            {"no joint", [](CTestBarBuilder&) {}, -1},
            {"a joint without its joined profile", [](CTestBarBuilder& bar) {
                 bar.Joint(4, 1, 400.0, 9);
                 bar.GetJoint(0)->GetPartnerConnection()->SetPartnerConnection(nullptr);
                 bar.GetJoint(0)->SetPartnerConnection(nullptr);
                 bar.GetJoint(0)->SetConnectedProfile(nullptr);
             }},
            {"a joint without its partner", [](CTestBarBuilder& bar) {
                 bar.Joint(4, 1, 400.0, 9);
                 bar.GetJoint(0)->GetPartnerConnection()->SetPartnerConnection(nullptr);
                 bar.GetJoint(0)->SetPartnerConnection(nullptr);
             }},
            {"a joint at 75 degrees", [](CTestBarBuilder& bar) { bar.Joint(4, 1, 400.0, 9, 0, 0, 75.0 * std::numbers::pi / 180.0); }},
            {"a joint beyond the bar", joint(4, 1, 1500.0)},
            {"a joint at the bar's start", joint(1, 2, 0.0)},
            {"a joint at the bar's end", joint(2, 2, 1000.0)},
            {"a joint on face 3", joint(3, 1, 400.0)},
            {"a joint on face 6", joint(6, 6, 400.0)},
            {"a joint meeting a door frame", joint(4, 2, 400.0, 30)},
            {"a rebate of type 100 under a T-cleat joint", [](CTestBarBuilder& bar) { bar.Rebate(4, 100, 10.0).Joint(4, 6, 400.0, 9); }},
            {"a reinforced bar", [](CTestBarBuilder& bar) {
                 bar.Joint(4, 1, 400.0, 9);
                 bar.Piece()->SetInReinforce(12.5);
             }},
            {"a fixed field", [](CTestBarBuilder& bar) { bar.Field(1, 0).Joint(4, 1, 400.0, 9, 1, 1); }},
            {"a smoke vent in a field of type 11", [](CTestBarBuilder& bar) {
                 bar.Field(1, 0).Joint(4, 1, 400.0, 9, 1, 1);
                 bar.GetField(1)->SetTypeNumber(11);
                 bar.Piece()->SetPositionCode(16);
             }},
            {"a joint naming the faces beside it", [](CTestBarBuilder& bar) {
                 bar.Joint(4, 1, 400.0, 9);
                 bar.GetJoint(0)->SetPrevNextSide(PBZ::eSideLeft, PBZ::eSideRight);
             }},
            {"an opening field", [](CTestBarBuilder& bar) { bar.Field(1, 300, 5, 1).Joint(4, 1, 400.0, 9, 1, 1); }},
        };
        for (long lType : {1L, 2L, 3L, 5L, 6L, 8L})
            vct.push_back({"a joint of type " + std::to_string(lType), joint(4, lType, 400.0)});
        for (long lProfileType : {235L, 254L, 85L, 310L}) {
            vct.push_back({"a bar of profile type " + std::to_string(lProfileType), [lProfileType](CTestBarBuilder& bar) {
                               bar.Joint(4, 6, 400.0, 9);
                               bar.Piece()->SetProfileType(lProfileType);
                           }});
        }
        return vct;
    }

    // Runs every joint and facade working type of the dispatcher over the bank.
    void Walk(CRefusalWalk& walk)
    {
        const std::vector<SShape> vctShapes = Shapes();
        for (long lType : CRefusalWalk::JointTypes()) {
            const CPbzWorkerTables::Entry pfnEntry = CPbzWorkerTables::GetCurrent().FindJoint(lType);
            for (long lSystem : {12L, 55L, 77L, 90L, 57L, 59L, 52L, 1030L, 68L, 105L}) {
                for (long lUseCase : {8L, 230L}) {
                    for (const wchar_t* pszArticle : {L"470010", L"VENT"}) {
                        for (const SShape& shape : vctShapes) {
                            CTestBarBuilder& bar = NewBar(lUseCase, 1000.0, pszArticle, lSystem);
                            shape.fnBuild(bar);
                            bar.Working(2, lType, 4, shape.lJoint);
                            CPbzWorking* pWorking = LastWorking();
                            const std::string strFixture = "system " + std::to_string(lSystem) + ", use case " +
                                                           std::to_string(lUseCase) + ", " + CString(pszArticle).ToUtf8() +
                                                           ", " + shape.strName;
                            walk.Run(*pWorking, strFixture, [&](CTVector<CTarmexMacro>& vctMacros) {
                                pfnEntry(bar.Piece(), pWorking, vctMacros);
                            });
                        }
                    }
                }
            }
        }
    }

    // A row for every key the walk missed (macro 100, its formulas empty); the rules are read again.
    static void AddRowsForMissedKeys(const CRefusalWalk& walk)
    {
        CDbiTableSet<CTarmexJointWorkingData> set;
        set.Open();
        long lCurrentNr = 1;
        for (const CString& strKey : walk.GetMissedKeys()) {
            if (strKey.Find(L"WorkID=") != 0 || strKey.Find(L"JointID=") < 0)
                continue; // another table's key (a facade working's)
            set.AddNew();
            set.m_data = CRefusalWalk::RecordFromKey<CTarmexJointWorkingData>(strKey);
            set.m_data.SetCurrentNr(lCurrentNr++);
            set.m_data.SetMacroNr(100);
            set.m_data.SetTableNr(1);
            set.m_data.SetRefPoint(L"AOL");
            set.Update();
        }
        set.Close();
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    }
};

} // namespace

TEST_F(JointRefusalWalkTest, NoWorkingMakesNothingWithoutNamingWhy)
{
    CRefusalWalk walk;
    EXPECT_EQ(walk.Pass([&] { Walk(walk); }), "") << "without rule rows";
    ASSERT_FALSE(walk.GetMissedKeys().empty());
    EXPECT_EQ(walk.Pass([&] {
        AddRowsForMissedKeys(walk);
        Walk(walk);
    }), "") << "with a row for every key";
    // The bank reaches past every joint class's conditions to its macros; the facade workings are walked on
    // facade joints by a walk of their own.
    EXPECT_EQ(CRefusalWalk::TypeList(walk.TypesNeverMade()),
              "213 214 215 216 217 218 219 220 221 222 223 225 227 228 229 231 233 234 235 236 237 239 246 247 248 "
              "249 250 251 252 253 254 255 256 258 ")
        << "never made a macro";
    EXPECT_EQ(CRefusalWalk::TypeList(walk.TypesNeverRefused()), "") << "never refused";
}

// The walk would see a refusal nobody named: a joint working whose own conditions stop it without a word
// is recorded.
TEST_F(JointRefusalWalkTest, TheWalkCatchesAWorkingThatRefusesSilently)
{
    struct CSilent : public CTarmexWorking
    {
        using CTarmexWorking::CTarmexWorking;
        bool SetWorkingConditions() override { return false; }
    };
    const CPbzWorkerTables tables({}, {{200, &CPbzWorkerTables::Returned<CSilent>}});
    CPbzWorkerTablesScope scope(tables);
    CRefusalWalk walk;
    CTestBarBuilder& bar = NewBar(8).Joint(4, 1, 400.0, 9).Working(2, 200, 4, 0);
    walk.Run(*LastWorking(), "a frame", [&](CTVector<CTarmexMacro>& vctMacros) {
        CPbzWorkerTables::GetCurrent().FindJoint(200)(bar.Piece(), LastWorking(), vctMacros);
    });
    EXPECT_EQ(walk.SilentText(), "200 on a frame\n");
    EXPECT_EQ(CRefusalWalk::JointTypes(), std::vector<long>{200});
}
