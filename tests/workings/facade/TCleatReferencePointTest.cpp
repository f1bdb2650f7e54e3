// The reference points of the spring-loaded T-cleat and of the T-cleat top and two-level drillings: by
// system, bar and the side of the joint, a working's macros are kept, mirrored at side 2 or side 4, and
// marked to stay unchanged when the dispatcher adds them, or not.

#include "TCleatDrillingTestSupport.h"
#include "workings/facade/TarmexBFTrFixingHole.h"
#include "workings/facade/TarmexDrainageTrTrBF.h"
#include "workings/facade/TarmexFixingDrillSide.h"
#include "workings/facade/TarmexSpringLoadedFacade.h"
#include "workings/facade/TarmexTCleat2Level.h"
#include "workings/facade/TarmexTCleatDrillSide.h"
#include "workings/facade/TarmexTCleatDrillThrough.h"
#include "workings/facade/TarmexTCleatDrillingTop.h"
#include "workings/facade/TarmexTCleatTwoSidedDrilling.h"

#include <memory>
#include <string>

namespace {

class TCleatReferencePointTest : public CTCleatDrillingTest
{
protected:
    TCleatReferencePointTest() : CTCleatDrillingTest(215)
    {
        // 41 Korsa 50 Plus, 51 Korsa 50 Plus S (a Korsa Plus system too), 7 and 232 of no family, 60 Tolvo
        // 50, 96 Korsa fire-rated, 98 Korsa fire-rated and Korsa Plus.
        SetSystems({{41, {L"Facade", L"KorsaPlus", L"Korsa50Plus"}},
                    {51, {L"Facade", L"KorsaPlus", L"Korsa50Plus", L"Korsa50PlusS"}},
                    {7, {L"Facade"}},
                    {232, {L"Facade"}},
                    {96, {L"Facade", L"Korsa_BF"}},
                    {98, {L"Facade", L"Korsa_BF", L"KorsaPlus"}}});
    }

    // The macro "AOL" of working type lWorkType on a bar of the system, use case and profile type joined on
    // lSide (joint type lJointType) after the working's ChangeReferencePoint: its reference point, and
    // " unchanged" when it is marked to stay as it is.
    std::string ReferencePoint(long lWorkType, long lSystem, long lUseCase, long lProfileType, long lSide,
                               long lJointType = 6)
    {
        CTestBarBuilder bar(lUseCase, 3000.0, L"322150", lSystem);
        bar.Piece()->SetCreator(&m_creator);
        bar.Piece()->SetProfileType(lProfileType);
        bar.Piece()->SetDepth(100.0);
        bar.Joint(lSide, lJointType, 1000.0, 61).Working(2, lWorkType, lSide, 0);
        bar.GetJoined(0)->SetArticleNo(L"322160");
        bar.GetJoined(0)->SetDepth(100.0);
        CPbzWorking* pWorking = bar.Piece()->GetFirstWorking();
        std::unique_ptr<CTarmexFacade> pFacade;
        if (lWorkType == 215)
            pFacade = std::make_unique<CTarmexSpringLoadedFacade>(bar.Piece(), pWorking);
        else if (lWorkType == 220)
            pFacade = std::make_unique<CTarmexTCleatDrillingTop>(bar.Piece(), pWorking);
        else if (lWorkType == 223)
            pFacade = std::make_unique<CTarmexTCleatDrillSide>(bar.Piece(), pWorking);
        else if (lWorkType == 229)
            pFacade = std::make_unique<CTarmexTCleatTwoSidedDrilling>(bar.Piece(), pWorking);
        else if (lWorkType == 233)
            pFacade = std::make_unique<CTarmexFixingDrillSide>();
        else if (lWorkType == 217)
            pFacade = std::make_unique<CTarmexBFTrFixingHole>(bar.Piece(), pWorking);
        else if (lWorkType == 222)
            pFacade = std::make_unique<CTarmexDrainageTrTrBF>(bar.Piece(), pWorking);
        else if (lWorkType == 234)
            pFacade = std::make_unique<CTarmexTCleatDrillThrough>(bar.Piece(), pWorking);
        else
            pFacade = std::make_unique<CTarmexTCleat2Level>(bar.Piece(), pWorking);
        // No rule rows: Go only takes the bar, the working and the key, and makes no macro.
        CTVector<CTarmexMacro> vctNone;
        pFacade->Go(vctNone, pWorking, bar.Piece());
        EXPECT_TRUE(vctNone.empty());

        CTarmexMacro macro;
        macro.SetTableNr(1);
        macro.SetMakroNr(100);
        macro.SetReferencePoint(L"AOL");
        CTVector<CTarmexMacro> vctMacros;
        vctMacros.push_back(macro);
        pFacade->ChangeReferencePoint(vctMacros);
        return vctMacros[0].GetReferencePoint().ToUtf8() + (vctMacros[0].GetDontChangeDuringAdd() ? " unchanged" : "");
    }
};

TEST_F(TCleatReferencePointTest, EachCaseKeepsMirrorsOrMarksByTheJointsSide)
{
    constexpr long lCorner = 44; // the corner mullion's use case; its profile type 84 has sides
    const struct
    {
        const char* pszCase;
        long lWorkType;
        long lSystem;
        long lUseCase;
        long lProfileType;
        long lSide;
        long lJointType;
        const char* pszExpected;
    } aCases[] = {
        // Spring-loaded T-cleat: mirrors at both sides (side 2 A/E, side 4 R/L); the sided corner mullion
        // of Korsa Plus at a T joint on side 5 is marked and kept; Korsa 50 Plus S marks and mirrors.
        {"spring, corner mullion, T joint, side 5", 215, 41, lCorner, 84, 5, 6, "AOL unchanged"},
        {"spring, corner mullion, joint type 3, side 5", 215, 41, lCorner, 84, 5, 3, "AOL unchanged"},
        {"spring, corner mullion, T joint, side 4", 215, 41, lCorner, 84, 4, 6, "AOR"},
        {"spring, corner mullion, T joint, side 2", 215, 41, lCorner, 84, 2, 6, "EOL"},
        {"spring, corner mullion, butt joint, side 5", 215, 41, lCorner, 84, 5, 1, "AOL"},
        {"spring, corner mullion of another type, side 5", 215, 41, lCorner, 85, 5, 6, "AOL"},
        {"spring, a mullion, side 5", 215, 41, 60, 84, 5, 6, "AOL"},
        {"spring, Korsa 50 Plus S corner mullion, side 5", 215, 51, lCorner, 84, 5, 6, "AOL unchanged"},
        {"spring, Korsa 50 Plus S, side 4", 215, 51, 60, 60, 4, 6, "AOR unchanged"},
        {"spring, Korsa 50 Plus S, side 2", 215, 51, 60, 60, 2, 6, "EOL unchanged"},
        {"spring, other system, side 4", 215, 7, 60, 60, 4, 6, "AOR"},
        {"spring, other system, side 2", 215, 7, 60, 60, 2, 6, "EOL"},
        // Top drilling: mirrors at side 4 only; the sided corner mullion of Korsa Plus on side 5 is marked
        // and kept, on other sides only mirrored; other Korsa Plus bars are marked and mirrored; the
        // system 232 bar of use case 398 and profile type 763 too.
        {"top, system 232 special bar, side 4", 220, 232, 398, 763, 4, 6, "AOR unchanged"},
        {"top, system 232 special bar, side 2", 220, 232, 398, 763, 2, 6, "AOL unchanged"},
        {"top, system 232 other bar, side 4", 220, 232, 398, 762, 4, 6, "AOR"},
        {"top, corner mullion, side 5", 220, 41, lCorner, 84, 5, 6, "AOL unchanged"},
        {"top, corner mullion, side 4", 220, 41, lCorner, 84, 4, 6, "AOR"},
        {"top, Korsa 50 Plus S corner mullion, side 5", 220, 51, lCorner, 84, 5, 6, "AOL unchanged"},
        {"top, Korsa Plus mullion, side 4", 220, 41, 60, 84, 4, 6, "AOR unchanged"},
        {"top, Korsa Plus mullion, side 2", 220, 41, 60, 60, 2, 6, "AOL unchanged"},
        {"top, other system, side 4", 220, 7, 60, 60, 4, 6, "AOR"},
        {"top, other system, side 2", 220, 7, 60, 60, 2, 6, "AOL"},
        // Two-level drilling: as the top drilling, without the system 232 bar.
        {"two-level, system 232 bar, side 4", 221, 232, 398, 763, 4, 6, "AOR"},
        {"two-level, corner mullion, side 5", 221, 41, lCorner, 84, 5, 6, "AOL unchanged"},
        {"two-level, corner mullion, side 4", 221, 41, lCorner, 84, 4, 6, "AOR"},
        {"two-level, Korsa Plus mullion, side 4", 221, 41, 60, 60, 4, 6, "AOR unchanged"},
        {"two-level, Korsa Plus mullion, side 5", 221, 41, 60, 60, 5, 6, "AOL unchanged"},
        {"two-level, other system, side 2", 221, 7, 60, 60, 2, 6, "AOL"},
        // Side drilling: mirrors at side 4; the sided bars of system 51, Tolvo 50, the Korsa fire-rated
        // and the Korsa Plus systems keep their macros on side 5; the rows are tried from the top.
        {"side, 51 sided bar, side 5", 223, 51, lCorner, 1304, 5, 6, "AOL unchanged"},
        {"side, 51 sided bar, side 4", 223, 51, lCorner, 1304, 4, 6, "AOR"},
        {"side, 51 other corner mullion, side 4", 223, 51, lCorner, 1305, 4, 6, "AOR unchanged"},
        {"side, 51 other bar, side 4", 223, 51, 60, 1304, 4, 6, "AOR"},
        {"side, Tolvo sided bar, side 5", 223, 60, lCorner, 1055, 5, 6, "AOL unchanged"},
        {"side, Tolvo sided bar, side 4", 223, 60, lCorner, 1055, 4, 6, "AOR"},
        {"side, Tolvo other corner mullion, side 4", 223, 60, lCorner, 1056, 4, 6, "AOR unchanged"},
        {"side, Tolvo other bar, side 4", 223, 60, 60, 1055, 4, 6, "AOR"},
        {"side, 232 special bar, side 4", 223, 232, 398, 763, 4, 6, "AOR unchanged"},
        {"side, 232 other bar, side 4", 223, 232, 398, 762, 4, 6, "AOR"},
        {"side, Korsa fire-rated sided bar, side 5", 223, 96, lCorner, 478, 5, 6, "AOL unchanged"},
        {"side, Korsa fire-rated sided bar, side 4", 223, 96, lCorner, 478, 4, 6, "AOR"},
        {"side, Korsa fire-rated other bar, side 4", 223, 96, lCorner, 479, 4, 6, "AOR"},
        {"side, Korsa fire-rated Korsa Plus other bar, side 4", 223, 98, lCorner, 479, 4, 6, "AOR unchanged"},
        {"side, Korsa Plus sided bar, side 5", 223, 41, lCorner, 84, 5, 6, "AOL unchanged"},
        {"side, Korsa Plus sided bar, side 4", 223, 41, lCorner, 84, 4, 6, "AOR"},
        {"side, Korsa Plus other bar, side 4", 223, 41, 60, 84, 4, 6, "AOR unchanged"},
        {"side, other system, side 4", 223, 7, 60, 60, 4, 6, "AOR"},
        {"side, other system, side 2", 223, 7, 60, 60, 2, 6, "AOL"},
        // Through drilling: mirrors at side 4 only. Two-sided drilling: the same, the Korsa Plus macros
        // marked. Fixing side drilling: R/L and A/E exchanged on side 2.
        {"through, side 4", 234, 41, 60, 60, 4, 6, "AOR"},
        {"through, side 2", 234, 41, 60, 60, 2, 6, "AOL"},
        {"two-sided, Korsa Plus, side 4", 229, 41, 60, 60, 4, 6, "AOR unchanged"},
        {"two-sided, Korsa Plus, side 2", 229, 41, 60, 60, 2, 6, "AOL unchanged"},
        {"two-sided, other system, side 4", 229, 7, 60, 60, 4, 6, "AOR"},
        {"fixing, side 2", 233, 41, 60, 60, 2, 6, "EOR"},
        {"fixing, side 4", 233, 41, 60, 60, 4, 6, "AOL"},
        // The fire-rated transom's fixing hole mirrors at side 2 (R/L and A/E), its drainage at side 4.
        {"fire-rated fixing hole, side 2", 217, 96, 42, 60, 2, 6, "EOR"},
        {"fire-rated fixing hole, side 4", 217, 96, 42, 60, 4, 6, "AOL"},
        {"fire-rated drainage, side 4", 222, 96, 60, 60, 4, 6, "AOR"},
        {"fire-rated drainage, side 2", 222, 96, 60, 60, 2, 6, "AOL"},
    };
    for (const auto& c : aCases) {
        EXPECT_EQ(ReferencePoint(c.lWorkType, c.lSystem, c.lUseCase, c.lProfileType, c.lSide, c.lJointType), c.pszExpected)
            << c.pszCase;
    }
}

} // namespace
