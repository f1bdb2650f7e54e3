// Double-vent, coupling-profile and glazing-bead fixing, rule by rule: the key each working writes
// (its type, use case, system and condition pairs), the measures it hands the formulas and the
// reference points it turns, read straight from the working classes.

#include "LayoutWorkingsFixture.h"

#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"
#include "support/RefPointMarks.h"
#include "workings/general/TarmexCouplingProfileFixing.h"
#include "workings/general/TarmexCouplingProfileFixingWorking.h"
#include "workings/general/TarmexDoubleVentProfileFixingWorking.h"
#include "workings/general/TarmexGlazingBeadFixingWorking.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

// A fixing working with its hooks opened: each call runs the hooks on a general host working of the
// type with the info list.
template <class TWorking>
class COffsetZeroProbe : public TWorking
{
public:
    // The base class gets the piece first, and m_working is built after it. The hooks read their
    // input through SetWorking, so that call has to wait for the constructor body, when both the
    // working and its info list are ready.
    COffsetZeroProbe(CPbzWorkPiece* pPiece, long lType, const CEavAttrList& info = CEavAttrList())
        : TWorking(pPiece), m_working(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(lType), PBZ::eSideNone)
    {
        m_working.SetWorkingInfo(info);
        this->SetWorking(&m_working);
    }
    // "Type|UseCaseID|System|Name1=Wert1|Name2=Wert2" of the key.
    std::string Key()
    {
        // The getters below return what this hook has written, so it has to run first. A false
        // result would mean that the working declines the bar.
        EXPECT_TRUE(this->SetWorkingConditions());
        EXPECT_EQ(static_cast<long>(this->GetWorkingType()), static_cast<long>(m_working.GetWorkingType()));
        std::string str = std::to_string(this->GetType()) + "|" + std::to_string(this->GetUseCaseID()) + "|" +
                          std::to_string(this->GetSystem(false));
        // The pairs are numbered from 1. A pair the rule does not use reads "Dummy=-1", so the
        // string has the same number of parts in each case.
        for (long l = 1; l <= 2; ++l)
            str += "|" + this->GetExtraName(l).ToUtf8() + "=" + this->GetExtraValue(l).ToUtf8();
        return str;
    }
    // The marks SetRefPointChangeParameter sets, as "AE", "RL" and "OU" in this order.
    std::string RefChanges()
    {
        // The three flags are members of the working class, reached here by inheritance. Several
        // marks are joined by a space, as in "RL OU".
        this->SetRefPointChangeParameter();
        return RefPointMarks(this->m_bChangeStartEndSide, this->m_bChangeLeftRightSide, this->m_bChangeFrontBackSide);
    }
    CEavAttrList Measures()
    {
        // The hook fills the formula's measure list, and a copy of that list is returned, so it
        // stays usable after the probe is gone.
        this->SetFormulaMeasure();
        return this->GetFormula().GetMeasureList();
    }

private:
    // Lives in the probe because the base class is handed its address and reads it during the hook
    // calls.
    CPbzWorking m_working;
};

using CDoubleVentKeyProbe = COffsetZeroProbe<CTarmexDoubleVentProfileFixingWorking>;
using CCouplingKeyProbe = COffsetZeroProbe<CTarmexCouplingProfileFixingWorking>;
using CBeadKeyProbe = COffsetZeroProbe<CTarmexGlazingBeadFixingWorking>;

// A measure that was not set comes back as NaN. NaN equals nothing, so EXPECT_EQ fails for a
// missing measure even where 0 is expected.
double OffsetZeroMeasure(const CEavAttrList& measures, const wchar_t* pszName)
{
    return measures.Includes(pszName) ? measures.GetDouble(pszName) : std::numeric_limits<double>::quiet_NaN();
}

// Owns the fittings that the cases hang on their fields. Fitting is public because the case
// lambdas call it through a reference to this class, which protected access from a derived test
// would not allow. The fittings stay until the test ends and so outlive the bars built in each
// loop.
class OffsetZeroRulesTest : public LayoutWorkingsTest
{
public:
    // A fitting of the field: type, code and, when pszInfoValue, the info "InstallVent".
    CPbzFittingPart& Fitting(long lType, long lCode, const wchar_t* pszInfoValue = nullptr)
    {
        // The parts are held by pointer, so a reference returned earlier stays valid when the
        // vector grows. They are numbered from 1 in the order of creation.
        auto& pPart = m_vctFittings.emplace_back(std::make_unique<CPbzFittingPart>(static_cast<long>(m_vctFittings.size() + 1)));
        pPart->SetFittingType(static_cast<PBZ::EPbzFittingType>(lType));
        pPart->SetFittingPartCode(lCode);
        if (pszInfoValue) {
            CEavAttrList info;
            info.AddString(L"InstallVent", pszInfoValue);
            pPart->SetInfo(info);
        }
        return *pPart;
    }

private:
    std::vector<std::unique_ptr<CPbzFittingPart>> m_vctFittings;
};

} // namespace

// Opening type 500 with fitting kind 41 is the Vantrix branch, which looks at position and
// rotation only. Other bars of use case 231 can get the coupling pair instead: type 500 at low
// bits 3 or type 510 at low bits 4, if the first side-4 joint is of type 2 and lies past half the
// length. With a length of 1000, a joint at 600 counts and one at 500 does not.
TEST_F(OffsetZeroRulesTest, DoubleVentsOfUseCase231KeyTheVantrixPlaceOrTheCouplingPiece)
{
    // Low bits 3 and 1 answer the rotation in opposite ways: rotation 0 means "Am Blendrahmen" at
    // 3 but "Am Fluegel" at 1, and rotation 5 the reverse. Low bits 4 and 2 give a pair at
    // rotation 3 too. The code 0x13 shows that the higher bits of the position code are ignored.
    struct
    {
        const char* pszName;
        long lOpeningType;
        long lFittingKind;
        long lPositionCode;
        PBZ::EPrRotation eRotation;
        std::vector<std::pair<double, long>> vctJoints; // position and type of the side-4 joints
        const char* pszPairs;
    } aCases[] = {
        {"Vantrix, low bits 3, rotation 0", 500, 41, 3, PBZ::eRot0, {}, "Vantrix=1|Am Blendrahmen=1"},
        {"Vantrix, low bits 3, rotation 5", 500, 41, 0x13, PBZ::eRot5, {}, "Vantrix=1|Am Fluegel=1"},
        {"Vantrix, low bits 1, rotation 0", 500, 41, 1, PBZ::eRot0, {}, "Vantrix=1|Am Fluegel=1"},
        {"Vantrix, low bits 1, rotation 5", 500, 41, 1, PBZ::eRot5, {}, "Vantrix=1|Am Blendrahmen=1"},
        {"Vantrix, low bits 1, another rotation", 500, 41, 1, PBZ::eRot2, {}, "Vantrix=1|Dummy=-1"},
        {"Vantrix, low bits 4, any rotation", 500, 41, 4, PBZ::eRot3, {}, "Vantrix=1|Am Blendrahmen=1"},
        {"Vantrix, low bits 2, any rotation", 500, 41, 2, PBZ::eRot3, {}, "Vantrix=1|Am Fluegel=1"},
        {"Vantrix, low bits 3, another rotation", 500, 41, 3, PBZ::eRot3, {}, "Vantrix=1|Dummy=-1"},
        {"Vantrix, low bits 0", 500, 41, 0, PBZ::eRot0, {}, "Vantrix=1|Dummy=-1"},
        {"Vantrix is never a coupling piece", 500, 41, 3, PBZ::eRot3, {{600.0, 2}}, "Vantrix=1|Dummy=-1"},
        {"500 of another fitting kind at low bits 3: coupling piece", 500, 40, 3, PBZ::eRot0, {{600.0, 2}},
         "Dummy=-1|Mit Kupplungsstueck=1"},
        {"500 of another fitting kind at low bits 4: nothing", 500, 40, 4, PBZ::eRot0, {{600.0, 2}}, "Dummy=-1|Dummy=-1"},
        {"510 at low bits 4: coupling piece", 510, 0, 4, PBZ::eRot0, {{600.0, 2}}, "Dummy=-1|Mit Kupplungsstueck=1"},
        {"510 at low bits 3: nothing", 510, 0, 3, PBZ::eRot0, {{600.0, 2}}, "Dummy=-1|Dummy=-1"},
        {"510, a butt joint is no coupling piece", 510, 0, 4, PBZ::eRot0, {{600.0, 1}}, "Dummy=-1|Dummy=-1"},
        {"510, a joint at half the length is no coupling piece", 510, 0, 4, PBZ::eRot0, {{500.0, 2}}, "Dummy=-1|Dummy=-1"},
        {"510, only the first side-4 joint counts", 510, 0, 4, PBZ::eRot0, {{400.0, 2}, {600.0, 2}}, "Dummy=-1|Dummy=-1"},
        {"510 without a side-4 joint", 510, 0, 4, PBZ::eRot0, {}, "Dummy=-1|Dummy=-1"},
        {"another opening type", 300, 41, 4, PBZ::eRot0, {{600.0, 2}}, "Dummy=-1|Dummy=-1"},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(231, 1000.0);
        bar.Field(1, c.lOpeningType);
        bar.GetField(1)->SetFittingKind(c.lFittingKind);
        bar.Piece()->SetPositionCode(c.lPositionCode);
        bar.Piece()->SetProfileRotation(c.eRotation);
        // The order of the joints matters, since the first one on side 4 decides: 400 followed by
        // 600 gives no coupling pair.
        for (const auto& [dPosition, lType] : c.vctJoints)
            bar.Joint(4, lType, dPosition, 8);
        CDoubleVentKeyProbe probe(bar.Piece(), 110);
        // The constant front part is type 0, use case 231 and system 12, so the cases differ in
        // their two pairs only.
        EXPECT_EQ(probe.Key(), std::string("0|231|12|") + c.pszPairs);
    }
}

// The first of the three system numbers is the one that appears in the key. It also drives the
// narrowness: a width of 30 would be narrow on system 12, but system 29 is exempt and the value
// stays 0.
TEST_F(OffsetZeroRulesTest, DoubleVentsAreKeyedByTheBaseSystem)
{
    CTestBarBuilder bar(8, 1000.0);
    bar.Piece()->SetSystemIDs(29, 12, 12);
    bar.Piece()->SetWidth(30.0);
    bar.Field(1, 300);
    CDoubleVentKeyProbe probe(bar.Piece(), 110);
    EXPECT_EQ(probe.Key(), "0|8|29|DoubleVentProfileNarrow=0|Dummy=-1");
}

// Use case 27 is judged by a rebate and use case 8 by the width, and each writes its own pair
// name. Both limits are exclusive: 6.9 and 54.9 are narrow, 7.0 and 55.0 are not. The system is
// decided before either measure, with 60 narrow at any size and 29 and 202 not narrow even at 30
// mm.
TEST_F(OffsetZeroRulesTest, DoubleVentsAreNarrowBySystemRebateAndWidth)
{
    struct
    {
        const char* pszName;
        long lUseCase;
        long lSystem;
        long lSideIndicator;
        double dWelt4;
        double dWelt6;
        double dWidth;
        const char* pszPair1;
    } aCases[] = {
        {"a vent with a left rebate below 7 mm", 27, 12, 0, 6.9, 20.0, 90.0, "VentProfileNarrow=1"},
        {"a vent with a left rebate of 7 mm", 27, 12, 0, 7.0, 6.9, 90.0, "VentProfileNarrow=0"},
        {"a vent on side indicator 1 by its right rebate", 27, 12, 1, 20.0, 6.9, 90.0, "VentProfileNarrow=1"},
        {"a vent on side indicator 1 with a right rebate of 7 mm", 27, 12, 1, 6.9, 7.0, 90.0, "VentProfileNarrow=0"},
        {"a vent on side indicator 2 by its left rebate", 27, 12, 2, 6.9, 20.0, 90.0, "VentProfileNarrow=1"},
        {"a BS vent with wide rebates", 27, 60, 0, 20.0, 20.0, 90.0, "VentProfileNarrow=1"},
        {"a vent of system 29", 27, 29, 0, 6.9, 6.9, 30.0, "VentProfileNarrow=0"},
        {"a vent of system 202", 27, 202, 0, 6.9, 6.9, 30.0, "VentProfileNarrow=0"},
        {"a double vent below 55 mm", 8, 12, 0, 20.0, 20.0, 54.9, "DoubleVentProfileNarrow=1"},
        {"a double vent of 55 mm", 8, 12, 0, 6.9, 6.9, 55.0, "DoubleVentProfileNarrow=0"},
        {"a wide BS double vent", 8, 60, 0, 20.0, 20.0, 90.0, "DoubleVentProfileNarrow=1"},
        {"a double vent of system 202", 8, 202, 0, 6.9, 6.9, 30.0, "DoubleVentProfileNarrow=0"},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(c.lUseCase, 1000.0, L"470010", c.lSystem);
        // Side 4 is the left rebate and side 6 the right one. Giving them different widths shows
        // which one was read: only side indicator 1 switches to the right, while 0 and 2 stay with
        // the left.
        bar.Field(1, 300).Rebate(4, 0, c.dWelt4).Rebate(6, 0, c.dWelt6);
        bar.Piece()->SetSideIndicator(c.lSideIndicator);
        bar.Piece()->SetWidth(c.dWidth);
        CDoubleVentKeyProbe probe(bar.Piece(), 110);
        EXPECT_EQ(probe.Key(), "0|" + std::to_string(c.lUseCase) + "|" + std::to_string(c.lSystem) + "|" + c.pszPair1 +
                                   "|Dummy=-1");
    }
}

// Three rules compete for the second pair. Barrier-free comes first, the window lock of the
// passive leaf replaces it, and a tilt-slide vent writes its own name. For the weight class,
// system 61 has other limits than system 12: code 31652 means ">= 150kg" on system 12 but "=<
// 150kg" on system 61.
TEST_F(OffsetZeroRulesTest, DoubleVentsKeyBarrierFreeSillsWindowLocksAndTiltSlideWeights)
{
    // The expected text is name, equals sign and value, and some values start with a sign of their
    // own: "TiltSlideBasicKit=== 130kg" has the value "== 130kg". Without a weight class the value
    // is normally -1. A barrier-free vent has already set 1, and the tilt-slide rule then changes
    // the name but leaves that value.
    struct
    {
        const char* pszName;
        long lUseCase;
        long lSystem;
        long lOpeningCode;
        bool bTiltSlide;
        std::function<void(OffsetZeroRulesTest&, CPbzField&)> fnFittings;
        const char* pszPair2;
    } aCases[] = {
        {"a barrier-free stulp vent (opening code 6)", 59, 12, 6, false, nullptr, "BarrierFree=1"},
        {"another opening code", 59, 12, 5, false, nullptr, "Dummy=-1"},
        {"opening code 6 of another use case", 27, 12, 6, false, nullptr, "Dummy=-1"},
        {"the window lock of the passive leaf replaces the barrier-free pair", 59, 12, 6, false,
         [](OffsetZeroRulesTest& t, CPbzField& field) { field.AddFitting(&t.Fitting(7, 30619, L"PassiveLeaf")); }, "WithWindowLock=1"},
        {"the window lock of the active leaf is none", 27, 12, 0, false,
         [](OffsetZeroRulesTest& t, CPbzField& field) { field.AddFitting(&t.Fitting(7, 30619, L"ActiveLeaf")); }, "Dummy=-1"},
        {"another code with the passive leaf is none", 27, 12, 0, false,
         [](OffsetZeroRulesTest& t, CPbzField& field) { field.AddFitting(&t.Fitting(7, 30620, L"PassiveLeaf")); }, "Dummy=-1"},
        {"tilt-slide of 130 kg", 8, 12, 0, true,
         [](OffsetZeroRulesTest& t, CPbzField& field) { field.AddFitting(&t.Fitting(44, 31651)); }, "TiltSlideBasicKit=== 130kg"},
        {"tilt-slide code 31652", 8, 12, 0, true,
         [](OffsetZeroRulesTest& t, CPbzField& field) { field.AddFitting(&t.Fitting(44, 31652)); }, "TiltSlideBasicKit=>= 150kg"},
        {"tilt-slide code 31653", 8, 12, 0, true,
         [](OffsetZeroRulesTest& t, CPbzField& field) { field.AddFitting(&t.Fitting(44, 31653)); }, "TiltSlideBasicKit=>= 150kg"},
        {"tilt-slide code 31654", 8, 12, 0, true,
         [](OffsetZeroRulesTest& t, CPbzField& field) { field.AddFitting(&t.Fitting(44, 31654)); }, "TiltSlideBasicKit=>= 150kg"},
        {"tilt-slide: the heavier class is asked first", 8, 12, 0, true,
         [](OffsetZeroRulesTest& t, CPbzField& field) {
             // The lighter kit is added first on purpose. The heavier class still wins, so the
             // result follows the order of the questions and not the order of the fittings.
             field.AddFitting(&t.Fitting(44, 31651));
             field.AddFitting(&t.Fitting(44, 31652));
         },
         "TiltSlideBasicKit=>= 150kg"},
        {"tilt-slide: a fitting of another type has no weight class", 8, 12, 0, true,
         [](OffsetZeroRulesTest& t, CPbzField& field) { field.AddFitting(&t.Fitting(45, 31651)); }, "TiltSlideBasicKit=-1"},
        {"Ovin tilt-slide code 31653", 8, 61, 0, true,
         [](OffsetZeroRulesTest& t, CPbzField& field) { field.AddFitting(&t.Fitting(44, 31653)); }, "TiltSlideBasicKit=>= 180kg"},
        {"Ovin tilt-slide code 31654", 8, 61, 0, true,
         [](OffsetZeroRulesTest& t, CPbzField& field) { field.AddFitting(&t.Fitting(44, 31654)); }, "TiltSlideBasicKit=>= 180kg"},
        {"Ovin tilt-slide code 31652", 8, 61, 0, true,
         [](OffsetZeroRulesTest& t, CPbzField& field) { field.AddFitting(&t.Fitting(44, 31652)); }, "TiltSlideBasicKit==< 150kg"},
        {"Ovin tilt-slide code 31651", 8, 61, 0, true,
         [](OffsetZeroRulesTest& t, CPbzField& field) { field.AddFitting(&t.Fitting(44, 31651)); }, "TiltSlideBasicKit==< 150kg"},
        {"Ovin tilt-slide: the heavier class is asked first", 8, 61, 0, true,
         [](OffsetZeroRulesTest& t, CPbzField& field) {
             // Same check for the limits of system 61, where 31651 is in the light class and 31654
             // in the heavy one.
             field.AddFitting(&t.Fitting(44, 31651));
             field.AddFitting(&t.Fitting(44, 31654));
         },
         "TiltSlideBasicKit=>= 180kg"},
        {"Ovin tilt-slide without a weight class", 8, 61, 0, true, nullptr, "TiltSlideBasicKit=-1"},
        {"a barrier-free tilt-slide vent without a weight class keeps the value 1", 59, 12, 6, true, nullptr,
         "TiltSlideBasicKit=1"},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(c.lUseCase, 1000.0, L"470010", c.lSystem);
        // A rebate of 20 and the width of 90 set below keep the vent from being narrow by size, so
        // the first pair plays no part in these cases.
        bar.Field(1, c.bTiltSlide ? 600 : 300, c.lOpeningCode).Rebate(4, 0, 20.0);
        if (c.bTiltSlide)
            bar.GetField(1)->SetOpeningType(L"Hebe-Schiebe-Kipp", 600);
        bar.Piece()->SetWidth(90.0);
        // An empty std::function throws when it is called, and the cases without fittings pass
        // nullptr.
        if (c.fnFittings)
            c.fnFittings(*this, *bar.GetField(1));
        CDoubleVentKeyProbe probe(bar.Piece(), 110);
        const std::string strKey = probe.Key();
        // Only the part after the last separator is compared, as the first pair has its own test.
        // The whole key is printed when the check fails.
        EXPECT_EQ(strKey.substr(strKey.rfind('|') + 1), c.pszPair2) << strKey;
    }
}

// OutReinforce is 9 for a rebate depth of 14 and 10 for a depth of 15. The left rebate is asked
// first and the right one only if the left is neither. The comparison is exact, so 14.0001 on the
// left falls through to the right, where 15 gives 10. Other use cases and profile types get 0,
// which is a set measure and not a missing one.
TEST_F(OffsetZeroRulesTest, DoubleVentMeasures)
{
    struct
    {
        const char* pszName;
        long lUseCase;
        long lProfileType;
        double dLeftDepth;
        double dRightDepth;
        double dOutReinforce;
    } aCases[] = {
        {"a left rebate 14 deep", 59, 510, 14.0, 0.0, 9.0},
        {"a left rebate 15 deep", 59, 510, 15.0, 14.0, 10.0},
        {"the right rebate when the left is neither", 59, 510, 14.0001, 15.0, 10.0},
        {"the right rebate 14 deep", 59, 510, 0.0, 14.0, 9.0},
        {"neither rebate", 59, 510, 16.0, 13.0, 0.0},
        {"another use case", 27, 510, 14.0, 14.0, 0.0},
        {"another profile type", 59, 500, 14.0, 14.0, 0.0},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(c.lUseCase, 1000.0, L"VENT15");
        // The fourth value is the rebate depth, which decides here. The third stays at 20 because
        // it only matters for the narrowness.
        bar.Field(1, 300).Rebate(4, 0, 20.0, c.dLeftDepth).Rebate(6, 0, 20.0, c.dRightDepth);
        bar.GetField(1)->SetKnobInsideHeight(1050.0);
        bar.Piece()->SetProfileType(c.lProfileType);
        bar.Piece()->SetChamber(21.5);
        CDoubleVentKeyProbe probe(bar.Piece(), 110);
        // Called for its effect, so that the key conditions are set before the measures; the
        // returned string is not needed.
        probe.Key();
        const CEavAttrList measures = probe.Measures();
        EXPECT_EQ(OffsetZeroMeasure(measures, L"OutReinforce"), c.dOutReinforce);
        EXPECT_EQ(OffsetZeroMeasure(measures, L"Chamber"), 21.5);
        EXPECT_EQ(OffsetZeroMeasure(measures, L"HandlePosInside"), 1050.0);
        EXPECT_TRUE(measures.Includes(L"lFittingFlags")); // the article's own measures
    }
}

// Use case 231 looks at the left rebate alone: type 12 exchanges left and right, and opening code
// 21 changes nothing there. For the other use cases the opening code has to be 21. Position codes
// 2 and 4 then exchange start and end, and 1 and 3 exchange left and right. The last two cases
// carry a rebate of type 12 to show that it has no effect outside 231.
TEST_F(OffsetZeroRulesTest, DoubleVentsTurnTheReferencePointOfRightHingedVents)
{
    struct
    {
        const char* pszName;
        long lUseCase;
        long lOpeningCode; // 21 is right-hinged
        long lPositionCode;
        long lLeftRebateType;
        const char* pszChanges;
    } aCases[] = {
        {"231 with a left rebate of kind 12", 231, 0, 2, 12, "RL"},
        {"231 with another left rebate", 231, 21, 2, 11, ""},
        {"a right-hinged horizontal vent (2)", 27, 21, 2, 0, "AE"},
        {"a right-hinged horizontal vent (4)", 8, 21, 4, 0, "AE"},
        {"a right-hinged vertical vent (1)", 27, 21, 1, 0, "RL"},
        {"a right-hinged vertical vent (3)", 8, 21, 3, 0, "RL"},
        {"a right-hinged bar neither horizontal nor vertical", 8, 21, 0, 12, ""},
        {"a left-hinged vent", 27, 22, 2, 12, ""},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(c.lUseCase, 1000.0);
        bar.Field(1, 300, c.lOpeningCode).Rebate(4, c.lLeftRebateType, 20.0);
        bar.Piece()->SetPositionCode(c.lPositionCode);
        CDoubleVentKeyProbe probe(bar.Piece(), 110);
        // The key is not built first, so the marks have to come from the bar and its field alone.
        EXPECT_EQ(probe.RefChanges(), c.pszChanges);
    }
}

// A vent of use case 27 believes the working's info and ignores its width, with 0 as the value
// when the info is absent. A frame does the opposite and compares its width with 40 mm, the limit
// itself not being narrow.
TEST_F(OffsetZeroRulesTest, CouplingProfilesKeyTheirNarrownessByUseCase)
{
    struct
    {
        const char* pszName;
        long lUseCase;
        double dWidth;
        int iInfo; // -1: no info, else the value of "CouplingProfileNarrow"
        const char* pszValue;
    } aCases[] = {
        {"a vent told narrow", 27, 90.0, 1, "1"},
        {"a vent told wide", 27, 30.0, 0, "0"},
        {"a vent without the info", 27, 30.0, -1, "0"},
        {"a frame below 40 mm", 8, 39.9, 1, "1"},
        {"a frame of 40 mm, whatever the info", 8, 40.0, 1, "0"},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(c.lUseCase, 1000.0);
        // The first number differs from the others, so the 12 in the expected key shows that this
        // working does not use the base system, unlike the double-vent and glazing-bead workings.
        bar.Piece()->SetSystemIDs(99, 12, 12);
        bar.Piece()->SetWidth(c.dWidth);
        CEavAttrList info;
        if (c.iInfo >= 0)
            info.AddBool(L"CouplingProfileNarrow", c.iInfo == 1);
        CCouplingKeyProbe probe(bar.Piece(), 113, info);
        EXPECT_EQ(probe.Key(), "0|" + std::to_string(c.lUseCase) + "|12|SHFCouplingProfile narrow=" + c.pszValue + "|Dummy=-1");
    }
}

// Counts the macros of the whole driver, because the joint condition shows only in whether Go
// makes any. The bar matches the rule row in each case, so a count of 0 comes from the joint.
TEST_F(OffsetZeroRulesTest, CouplingProfilesNeedAJointOnALongFaceUnlessOfUseCase300)
{
    AddRule({.lWorkID = 113, .lUseCaseID = 8, .strName1 = L"SHFCouplingProfile narrow", .strWert1 = L"0"}, 642, L"AOR",
            {L"Length"});
    struct
    {
        const char* pszName;
        long lSide; // of the one joint, 0: none
        size_t nMacros;
    } aCases[] = {
        {"a joint on side 4", 4, 1},
        {"a joint on side 6", 6, 1},
        {"a joint on the start face only", 1, 0},
        {"no joint", 0, 0},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(8, 1000.0);
        Join(bar);
        // At 80 mm the frame is not narrow, which the rule row's value "0" requires.
        bar.Piece()->SetWidth(80.0);
        if (c.lSide)
            bar.Joint(c.lSide, 2, 500.0, 8);
        CPbzWorking working = General(113);
        EXPECT_EQ(CTarmexCouplingProfileFixing(bar.Piece()).Go(&working).size(), c.nMacros);
    }
}

// Rotation and use case decide together. Rotation 5 at position 1 sets both marks for use case 200
// but only "RL" for use case 8, and rotation 7 sets "OU" for 8 and nothing for 200. The cases at
// positions 2 and 4 expect no change, with rotations that do set marks at position 1.
TEST_F(OffsetZeroRulesTest, CouplingProfilesTurnTheReferencePointByTheirRotation)
{
    struct
    {
        long lUseCase;
        long lPositionCode;
        PBZ::EPrRotation eRotation;
        const char* pszChanges;
    } aCases[] = {
        {200, 1, PBZ::eRot5, "RL OU"}, {200, 3, PBZ::eRot2, ""},    {200, 1, PBZ::eRot7, ""},
        {8, 1, PBZ::eRot2, "RL OU"},   {8, 3, PBZ::eRot7, "OU"},    {8, 1, PBZ::eRot5, "RL"},
        {8, 1, PBZ::eRot0, ""},        {8, 2, PBZ::eRot2, ""},      {200, 4, PBZ::eRot5, ""},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(std::to_string(c.lUseCase) + " " + std::to_string(c.lPositionCode) + " " +
                     std::to_string(static_cast<long>(c.eRotation)));
        CTestBarBuilder bar(c.lUseCase, 1000.0);
        bar.Piece()->SetPositionCode(c.lPositionCode);
        bar.Piece()->SetProfileRotation(c.eRotation);
        CCouplingKeyProbe probe(bar.Piece(), 113);
        EXPECT_EQ(probe.RefChanges(), c.pszChanges);
    }
}

// The length is handed over with its decimals, and the measures of the article are added to it.
TEST_F(OffsetZeroRulesTest, CouplingProfileMeasures)
{
    CTestBarBuilder bar(300, 1234.5, L"VENT15");
    CCouplingKeyProbe probe(bar.Piece(), 113);
    const CEavAttrList measures = probe.Measures();
    EXPECT_EQ(OffsetZeroMeasure(measures, L"Length"), 1234.5);
    EXPECT_TRUE(measures.Includes(L"lFittingFlags"));
}

// The fixing type goes into the type part of the key, ahead of the use case. No info and an
// explicit 0 give the same key. The system is the base system 29, and both pairs stay unused.
TEST_F(OffsetZeroRulesTest, GlazingBeadsKeyTheirFixingTypeAndBaseSystem)
{
    struct
    {
        int iFixingType; // -1: no info
        const char* pszKey;
    } aCases[] = {
        {-1, "0|90|29|Dummy=-1|Dummy=-1"},
        {3, "3|90|29|Dummy=-1|Dummy=-1"},
        {0, "0|90|29|Dummy=-1|Dummy=-1"},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.iFixingType);
        CTestBarBuilder bar(90, 800.0);
        bar.Piece()->SetSystemIDs(29, 12, 12);
        CEavAttrList info;
        // The value -1 leaves the list empty, while 0 is passed on as a real entry.
        if (c.iFixingType >= 0)
            info.AddLong(L"FixingType", c.iFixingType);
        CBeadKeyProbe probe(bar.Piece(), 117, info);
        EXPECT_EQ(probe.Key(), c.pszKey);
    }
}

// Codes 1 and 2 exchange left and right, 3 and 4 do not. Code 0x12 behaves like 2, so only the low
// bits count.
TEST_F(OffsetZeroRulesTest, GlazingBeadsOfTheVerticalAndTopPositionsTurnLeftAndRight)
{
    const struct
    {
        long lPositionCode;
        const char* pszChanges;
    } aCases[] = {{1, "RL"}, {2, "RL"}, {3, ""}, {4, ""}, {0x12, "RL"}};
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.lPositionCode);
        CTestBarBuilder bar(90, 800.0, L"VENT15");
        bar.Piece()->SetPositionCode(c.lPositionCode);
        CBeadKeyProbe probe(bar.Piece(), 117);
        EXPECT_EQ(probe.RefChanges(), c.pszChanges);
        const CEavAttrList measures = probe.Measures();
        // The article VENT15 has measures of its own, as the coupling profile test shows, but for
        // a glazing bead the formulas get the length and nothing else.
        EXPECT_EQ(measures.GetCount(), 1);
        EXPECT_EQ(OffsetZeroMeasure(measures, L"Length"), 800.0);
    }
}
