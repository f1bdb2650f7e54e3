// The screw holes: the joint's key, the screw position of the fire-protection systems from the cleat
// data, the mirrored macros of wide AK sash bars and the joints that cannot be worked.

#include "JointWorkingsIIIFixture.h"

#include "eav/Texts.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzWorkPiece.h"
#include "working/PbzWorkerTables.h"
#include "workings/joint/TarmexNailsAndAdhesiveHole.h"
#include "workings/joint/TarmexScrewHole.h"

#include <functional>
#include <numbers>

namespace {

// Opens the measure list that the hole hands to its formulas, so that a test can check the numbers
// without a rule row or a macro. The list holds the joint's measures once SetFormulaMeasure has
// run.
class CMeasuredScrewHole : public CTarmexScrewHole
{
public:
    using CTarmexScrewHole::CTarmexScrewHole;
    CEavAttrList Measures() const { return GetFormula().GetMeasureList(); }
};

// Runs the hooks of the screw hole by hand instead of through Go. Both helpers add a fresh working
// of type 203 to the current bar, so a test must have called NewBar and, for a joint to be found,
// Joint before them.
class ScrewHoleTest : public CJointHolesTest
{
protected:
    // Keys the screw working at joint 0; false when the joint is not worked.
    bool Classify(std::string& strKey, long& lJointID)
    {
        // The working stays on side 4 even where a row puts its joint on another side. The key row
        // "glazing bars, right" has its joint on side 6 and expects "Right", so the side in the
        // key comes from the joint and not from the working.
        Bar().Working(2, 203, 4, 0);
        CTarmexScrewHole hole(Bar().Piece());
        hole.SetWorking(LastWorking());
        // The answer is kept rather than returned at once, because the key and the joint ID are
        // read for a refused joint too: the through joint test expects ID 6 from joints that are
        // not worked.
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
        // The ASSERT macros return without a value and so can't be used in a function that returns
        // a list. The failure is recorded here and the caller goes on with an empty list.
        if (!hole.SetWorkingConditions()) {
            ADD_FAILURE() << "the joint is not worked";
            return CEavAttrList();
        }
        // Comes after SetWorkingConditions, as in a real run: the measures depend on the joint and
        // the use case that the conditions have settled.
        hole.SetFormulaMeasure();
        return hole.Measures();
    }
};

} // namespace

// Joint type 3, the butt through joint, is keyed as 3 in system 238 and as the through joint 6 in
// system 12. In system 12 the rebate on the joint's side also decides whether the joint is worked
// at all.
TEST_F(ScrewHoleTest, ThroughJointsKeepTheirTypeOnlyInSystem238)
{
    struct SCase
    {
        long lSystem, lRebateType;
        bool bWorked;
        long lJointID;
    };
    // Rebate 100 stops the working in system 12 but not in system 238, so the two rows with 100
    // differ by the system alone. Rebate 8 stops it as well, while rebate 1 lets it through with
    // the ID changed from 3 to 6.
    for (const SCase& c : {SCase{238, 100, true, 3}, SCase{12, 100, false, 6}, SCase{12, 8, false, 6}, SCase{12, 1, true, 6}}) {
        // The rebate and the joint share side 4; a rebate on another side would not test the rule.
        NewBar(8, 1000.0, L"470010", c.lSystem).Rebate(4, c.lRebateType, 10.0).Joint(4, 3, 400.0, 9);
        std::string strKey;
        long lJointID = 0;
        EXPECT_EQ(Classify(strKey, lJointID), c.bWorked) << c.lSystem << "/" << c.lRebateType;
        EXPECT_EQ(lJointID, c.lJointID) << c.lSystem;
    }
}

// Walks through the branches that build the key, one bar to a row. The key has four name and value
// pairs and must match a rule row by its text, so the expected strings are compared letter by
// letter, spaces and commas included.
TEST_F(ScrewHoleTest, KeysByUseCaseAndConnectedProfile)
{
    struct SCase
    {
        const char* pszCase;
        // lUseCase is that of the bar and lConnUseCase that of the profile it meets. The two are
        // not interchangeable: 198 at 196 gives the upright's text first, 196 at 198 the lying
        // frame's.
        long lSystem, lUseCase, lJointType, lConnUseCase;
        double dConnWidth;
        const char* pszKey;
        // The default values let a plain row end after its key. A row that needs another side but
        // no extra set-up would still have to fill this place, as the side comes last.
        std::function<void(CTestBarBuilder&)> fnMore = nullptr; // what else the row's bar has
        long lSide = 4;                                          // of the joint on the bar
    };
    using FnMore = std::function<void(CTestBarBuilder&)>;
    // Joins several changes into one, run in the order given. They are copied into a vector
    // because the array behind an initializer_list is gone by the time the loop calls the returned
    // function.
    const auto Then = [](std::initializer_list<FnMore> lst) {
        return [v = std::vector<FnMore>(lst)](CTestBarBuilder& b) {
            for (const FnMore& fn : v)
                fn(b);
        };
    };
    // The value is captured by copy, since the outer call has long returned when the change is
    // applied to the bar.
    const auto Type = [](long l) { return [=](CTestBarBuilder& b) { b.Piece()->SetProfileType(l); }; };
    // Needs the joined profile 0, so it can be applied only after Joint has been called on the
    // bar.
    const auto ConnType = [](long l) { return [=](CTestBarBuilder& b) { b.GetJoined(0)->SetProfileType(l); }; };
    // Captures just the pointer, not the text, so it must be given a string literal or something
    // else that outlives the table.
    const auto Article = [](const wchar_t* psz) { return [=](CTestBarBuilder& b) { b.Piece()->SetArticleNo(psz); }; };
    const auto Code = [](long l) { return [=](CTestBarBuilder& b) { b.Piece()->SetPositionCode(l); }; };
    // Sets the kind of the field the bar belongs to: 1 window, 2 fold-sliding opening, 3 house
    // door. A row without this call has no field, which is not the same as kind 0: the sash bar
    // without a field is keyed as "Tuerfluegelsprosse", the one with kind 0 gets an empty profile
    // type.
    const auto Kind = [](long l) { return [=](CTestBarBuilder& b) { b.Field(1, 0, 0, l); }; };
    // Side 4 is also the default side of the joint, so this is the rebate at the joint unless the
    // row names another side.
    const auto Rebate4 = [](long lType) { return [=](CTestBarBuilder& b) { b.Rebate(4, lType, 10.0); }; };
    // The steel look of the connected profile hangs on its own left rebate: with type 13 there,
    // profile type 366 is keyed as "Sprosse 88, Stahloptik", with type 1 as -1, though the bar's
    // rebate is 13 both times.
    const auto ConnLeftRebate = [](long lType) {
        return [=](CTestBarBuilder& b) { b.GetJoined(0)->SetFalz(PBZ::eSideLeft, CPbzFalz(lType, 10.0, 0.0, 0)); };
    };
    // Differs from the connected width of 40 in the rows that use it, so the key shows which width
    // was taken: ProfWi is 60 at the through joint and 40 at the butt joint.
    const auto Width60 = [](CTestBarBuilder& b) { b.Piece()->SetWidth(60.0); };
    // A pair without a value is written as -1, mostly under the name "Dummy"; an empty text after
    // "=" is a different result and needs a different rule row. Limits are tried on both sides: a
    // connected width of 140.0 still gives "Width<140", 140.01 gives "Width>140". In the butt rows
    // of the QV18N upright the number of rails follows the bar's type and not the connected use
    // case: 909 at use case 196 gives three rails, 905 at 197 gives two.
    const SCase aCases[] = {
        // The BS systems by the sash bars and vents.
        {"BS sash bar, through joint: its own width", 90, 8, 6, 9, 40.0, "System=90|ProfileType=SashBar|ProfWi=60|ConnProfileType=-1",
         Then({Type(254), Width60})},
        {"BS sash bar, butt joint: the connected width", 90, 8, 1, 9, 40.0, "System=90|ProfileType=SashBar|ProfWi=40|ConnProfileType=-1",
         Then({Type(254), Width60})},
        {"BS vent 236", 90, 8, 1, 9, 40.0, "System=90|VentWidth=60|ConnProfWi=40|ConnProfileType=-1", Then({Type(236), Width60})},
        {"BS at a sash bar", 90, 8, 1, 9, 40.0, "System=90|ProfileType=-1|Dummy=-1|ConnProfileType=SashBar", ConnType(254)},
        // The bar's own profile type by use case.
        {"frame of use case 9", 12, 9, 1, 9, 0.0, "System=12|ProfileType=Blendrahmen|Dummy=-1|ConnProfileType=-1"},
        {"frame of use case 10", 12, 10, 1, 9, 0.0, "System=12|ProfileType=Blendrahmen|Dummy=-1|ConnProfileType=-1"},
        {"QV18N toplight frame lying", 228, 8, 1, 9, 0.0,
         "System=228|ProfileType=Blendrahmen Oberlicht QV18N waagrecht|Dummy=-1|ConnProfileType=-1", Then({Type(904), Code(2)})},
        {"QV18N toplight frame standing", 228, 8, 1, 9, 0.0,
         "System=228|ProfileType=Blendrahmen Oberlicht QV18N senkrecht|Dummy=-1|ConnProfileType=-1", Then({Type(904), Code(0x13)})},
        {"QV18N frame of another type", 228, 8, 1, 9, 0.0, "System=228|ProfileType=Blendrahmen|Dummy=-1|ConnProfileType=-1", Type(905)},
        {"Ovin Fervo L-profile", 57, 8, 1, 9, 0.0, "System=57|ProfileType=L-Profil Statik aussen Fervo|Dummy=-1|ConnProfileType=-1", Type(565)},
        {"Fervo L-profile outside Ovin", 12, 8, 1, 9, 0.0, "System=12|ProfileType=Blendrahmen|Dummy=-1|ConnProfileType=-1", Type(565)},
        {"Ovin reversed 562", 57, 8, 1, 9, 0.0, "System=57|ProfileType=Blendrahmen umgekehrtes Profil|Dummy=-1|ConnProfileType=-1", Type(562)},
        {"Ovin reversed 567", 57, 8, 1, 9, 0.0, "System=57|ProfileType=Blendrahmen umgekehrtes Profil|Dummy=-1|ConnProfileType=-1", Type(567)},
        {"Ovin Pivora 549", 57, 8, 1, 9, 0.0, "System=57|ProfileType=Blendrahmen Pivora|Dummy=-1|ConnProfileType=-1", Type(549)},
        {"Ovin Pivora 553", 57, 8, 1, 9, 0.0, "System=57|ProfileType=Blendrahmen Pivora|Dummy=-1|ConnProfileType=-1", Type(553)},
        {"Ovin Pivora 555", 57, 8, 1, 9, 0.0, "System=57|ProfileType=Blendrahmen Pivora|Dummy=-1|ConnProfileType=-1", Type(555)},
        {"Ovin transom frame", 57, 8, 1, 9, 0.0, "System=57|ProfileType=Riegel-Rahmen|Dummy=-1|ConnProfileType=-1", Type(1150)},
        {"245 AK T-profile", 245, 8, 1, 9, 0.0, "System=245|ProfileType=AK-Blendrahmen, T-Profil|Dummy=-1|ConnProfileType=-1", Type(506)},
        {"245 AK L-profile", 245, 8, 1, 9, 0.0, "System=245|ProfileType=AK-Blendrahmen, L-Profil|Dummy=-1|ConnProfileType=-1", Type(514)},
        {"AK T-profile in another Ovin system", 57, 8, 1, 9, 0.0, "System=57|ProfileType=Blendrahmen|Dummy=-1|ConnProfileType=-1", Type(506)},
        {"Pivora vent", 12, 27, 1, 9, 0.0, "System=12|ProfileType=Fensterfluegel Pivora|Dummy=-1|ConnProfileType=-1", Type(939)},
        {"245 design vent, rebate 100", 245, 27, 1, 9, 0.0, "System=245|ProfileType=Fensterfluegel|FalzType=design|ConnProfileType=-1",
         Rebate4(100)},
        {"245 design vent, rebate 8", 245, 27, 1, 9, 0.0, "System=245|ProfileType=Fensterfluegel|FalzType=design|ConnProfileType=-1", Rebate4(8)},
        {"245 design vent, rebate 3", 245, 27, 1, 9, 0.0, "System=245|ProfileType=Fensterfluegel|FalzType=design|ConnProfileType=-1", Rebate4(3)},
        {"245 vent, rebate 1", 245, 27, 1, 9, 0.0, "System=245|ProfileType=Fensterfluegel|Dummy=-1|ConnProfileType=-1", Rebate4(1)},
        {"door vent of use case 30", 12, 30, 1, 9, 0.0, "System=12|ProfileType=Tuerfluegel|Dummy=-1|ConnProfileType=-1"},
        {"door L-profile", 12, 166, 1, 9, 0.0, "System=12|ProfileType=L-Profil|Dummy=-1|ConnProfileType=-1", Type(209)},
        {"door vent of system 100", 100, 31, 1, 9, 0.0, "System=100|ProfileType=Tuerfluegel|Article=470010|ConnProfileType=-1"},
        {"door vent of system 123", 123, 166, 1, 9, 0.0, "System=123|ProfileType=Tuerfluegel|Article=470010|ConnProfileType=-1"},
        {"door L-profile of system 100", 100, 31, 1, 9, 0.0, "System=100|ProfileType=L-Profil|Dummy=-1|ConnProfileType=-1", Type(209)},
        {"glazing bar with screw channels", 12, 32, 1, 9, 0.0, "System=12|ProfileType=Ziersprosse mit Schraubkanaelen|Dummy=-1|ConnProfileType=-1",
         Then({Article(L"SCREWCH"), Type(183)})},
        {"glazing bar", 12, 32, 1, 9, 0.0, "System=12|ProfileType=Ziersprosse|Dummy=-1|ConnProfileType=-1", Type(183)},
        {"sash bar without a field", 12, 32, 1, 9, 0.0, "System=12|ProfileType=Tuerfluegelsprosse|Dummy=-1|ConnProfileType=-1"},
        {"sash bar of a window", 12, 32, 1, 9, 0.0, "System=12|ProfileType=Fensterfluegelsprosse|Dummy=-1|ConnProfileType=-1", Kind(1)},
        {"sash bar of a fold-sliding opening", 12, 32, 1, 9, 0.0, "System=12|ProfileType=Fensterfluegelsprosse|Dummy=-1|ConnProfileType=-1",
         Kind(2)},
        {"sash bar of a house door", 12, 32, 1, 9, 0.0, "System=12|ProfileType=Tuerfluegelsprosse|Dummy=-1|ConnProfileType=-1", Kind(3)},
        {"sash bar of another field", 12, 32, 1, 9, 0.0, "System=12|ProfileType=|Dummy=-1|ConnProfileType=-1", Kind(0)},
        {"QV120 frame", 12, 197, 1, 9, 0.0, "System=12|ProfileType=Blendrahmen QV120|Dummy=-1|ConnProfileType=-1"},
        {"QV18N two-rail frame at its vertical", 228, 196, 1, 198, 0.0,
         "System=228|ProfileType=Blendrahmen 2 Laufschienen QV18N waagrecht|Dummy=-1|ConnProfileType=Blendrahmen 2 Laufschienen QV18N senkrecht",
         Type(905)},
        {"QV18N three-rail frame at its vertical", 228, 197, 1, 198, 0.0,
         "System=228|ProfileType=Blendrahmen 3 Laufschienen QV18N waagrecht|Dummy=-1|ConnProfileType=Blendrahmen 3 Laufschienen QV18N senkrecht",
         Type(909)},
        {"QV18N frame at another profile", 228, 196, 1, 9, 0.0, "System=228|ProfileType=|Dummy=-1|ConnProfileType=-1", Type(905)},
        {"QV18N vent lying", 228, 200, 1, 9, 0.0, "System=228|ProfileType=Fensterfluegel waagrecht|Dummy=-1|ConnProfileType=-1", Code(4)},
        {"QV18N vent standing", 228, 201, 1, 9, 0.0, "System=228|ProfileType=Fensterfluegel senkrecht|Dummy=-1|ConnProfileType=-1", Code(1)},
        {"238 vent 1021", 238, 200, 1, 9, 0.0, "System=238|ProfileType=Fensterfluegel|Dummy=-1|ConnProfileType=-1", Type(1021)},
        {"238 centre profile 1023", 238, 201, 1, 9, 0.0, "System=238|ProfileType=Mittelpunktprofil|Dummy=-1|ConnProfileType=-1", Type(1023)},
        {"238 another vent", 238, 200, 1, 9, 0.0, "System=238|ProfileType=|Dummy=-1|ConnProfileType=-1", Type(1)},
        {"sliding vent elsewhere", 12, 201, 1, 9, 0.0, "System=12|ProfileType=Fensterfluegel|Dummy=-1|ConnProfileType=-1"},
        {"another use case", 12, 50, 1, 9, 0.0, "System=12|ProfileType=|Dummy=-1|ConnProfileType=-1"},
        // The connected profile's type at a through joint, by its use case.
        {"at a sash bar", 12, 8, 6, 32, 0.0, "System=12|ProfileType=Blendrahmen|Dummy=-1|ConnProfileType=Sprosse"},
        {"at a glazing bar of a bar with screw channels", 12, 8, 6, 32, 0.0,
         "System=12|ProfileType=Blendrahmen|Dummy=-1|ConnProfileType=Ziersprosse mit Schraubkanaelen",
         Then({Article(L"SCREWCH"), ConnType(183)})},
        {"at a glazing bar", 12, 8, 6, 32, 0.0, "System=12|ProfileType=Blendrahmen|Dummy=-1|ConnProfileType=Ziersprosse", ConnType(183)},
        {"at a window's sash bar", 12, 8, 6, 32, 0.0, "System=12|ProfileType=-1|Dummy=-1|ConnProfileType=Fensterfluegelsprosse",
         Then({ConnType(254), Kind(1)})},
        {"at a window's sash bar in system 202", 202, 8, 6, 32, 0.0,
         "System=202|ProfileType=Blendrahmen|Dummy=-1|ConnProfileType=Fensterfluegelsprosse", Then({ConnType(254), Kind(1)})},
        {"at a window's sash bar in system 29", 29, 8, 6, 32, 0.0,
         "System=29|ProfileType=Blendrahmen|Dummy=-1|ConnProfileType=Fensterfluegelsprosse", Then({ConnType(254), Kind(1)})},
        {"at a fold-sliding opening's sash bar", 12, 8, 6, 32, 0.0,
         "System=12|ProfileType=Blendrahmen|Dummy=-1|ConnProfileType=Fensterfluegelsprosse", Then({ConnType(254), Kind(2)})},
        {"at a house door's sash bar", 12, 8, 6, 32, 0.0, "System=12|ProfileType=-1|Dummy=-1|ConnProfileType=Tuerfluegelsprosse",
         Then({ConnType(254), Kind(3)})},
        {"at a sash bar of a bar without a field", 12, 8, 6, 32, 0.0, "System=12|ProfileType=Blendrahmen|Dummy=-1|ConnProfileType=Sprosse",
         ConnType(254)},
        {"at a QV120 frame", 12, 8, 6, 197, 0.0, "System=12|ProfileType=Blendrahmen|Dummy=-1|ConnProfileType=Blendrahmen QV120"},
        {"QV18N vertical at its two-rail frame", 228, 198, 6, 196, 0.0,
         "System=228|ProfileType=Blendrahmen 2 Laufschienen QV18N senkrecht|Dummy=-1|ConnProfileType=Blendrahmen 2 Laufschienen QV18N waagrecht",
         Type(905)},
        {"QV18N vertical at its three-rail frame", 228, 198, 6, 197, 0.0,
         "System=228|ProfileType=Blendrahmen 3 Laufschienen QV18N senkrecht|Dummy=-1|ConnProfileType=Blendrahmen 3 Laufschienen QV18N waagrecht",
         Type(909)},
        {"at a mullion", 12, 8, 6, 202, 0.0, "System=12|ProfileType=Blendrahmen|Dummy=-1|ConnProfileType=Mittelpfosten"},
        {"at a transom frame", 12, 8, 6, 9, 0.0, "System=12|ProfileType=Blendrahmen|Dummy=-1|ConnProfileType=Riegel-Rahmen", ConnType(1150)},
        {"at a Fervo T-profile", 12, 8, 6, 9, 0.0, "System=12|ProfileType=Blendrahmen|Dummy=-1|ConnProfileType=T-Profil Statik aussen Fervo",
         ConnType(574)},
        // At other joints.
        {"butt joint at a door L-profile", 12, 8, 1, 31, 0.0, "System=12|ProfileType=Blendrahmen|Dummy=-1|ConnProfileType=L-Profil",
         ConnType(209)},
        {"butt joint at a door L-profile of use case 166", 12, 8, 1, 166, 0.0,
         "System=12|ProfileType=Blendrahmen|Dummy=-1|ConnProfileType=L-Profil", ConnType(209)},
        {"butt joint at a door vent", 12, 8, 1, 31, 0.0, "System=12|ProfileType=Blendrahmen|Dummy=-1|ConnProfileType=-1", ConnType(1)},
        {"butt joint at a QV120 frame", 12, 8, 1, 196, 0.0, "System=12|ProfileType=Blendrahmen|Dummy=-1|ConnProfileType=Blendrahmen QV120"},
        {"butt joint of a QV18N vertical at its three-rail frame", 228, 198, 1, 196, 0.0,
         "System=228|ProfileType=Blendrahmen 3 Laufschienen QV18N senkrecht|Dummy=-1|ConnProfileType=Blendrahmen 3 Laufschienen QV18N  waagrecht",
         Type(909)},
        {"butt joint of a QV18N vertical at its two-rail frame", 228, 198, 1, 197, 0.0,
         "System=228|ProfileType=Blendrahmen 2 Laufschienen QV18N senkrecht|Dummy=-1|ConnProfileType=Blendrahmen 2 Laufschienen QV18N waagrecht",
         Type(905)},
        {"butt joint at a sash bar", 12, 8, 1, 32, 0.0, "System=12|ProfileType=Blendrahmen|Dummy=-1|ConnProfileType=-1"},
        // The smooth inner side of system 31.
        {"31 with side 110", 31, 8, 1, 9, 0.0, "System=31|ProfileType=Blendrahmen|ProfileSide=I-Seite glatt|ConnProfileType=-1",
         Article(L"SIDE110")},
        {"31 without side 110", 31, 8, 1, 9, 0.0, "System=31|ProfileType=Blendrahmen|Dummy=-1|ConnProfileType=-1"},
        {"side 110 outside 31", 12, 8, 1, 9, 0.0, "System=12|ProfileType=Blendrahmen|Dummy=-1|ConnProfileType=-1", Article(L"SIDE110")},
        // Two glazing bars at a through joint name the joint's side; the steel-look rebates are passed over.
        {"glazing bars, left", 12, 32, 6, 32, 0.0, "System=12|ProfileType=Ziersprosse|ConnSide=Left|ConnProfileType=Ziersprosse",
         Then({Type(183), ConnType(183), Rebate4(13)})},
        {"glazing bars, right", 12, 32, 6, 32, 0.0, "System=12|ProfileType=Ziersprosse|ConnSide=Right|ConnProfileType=Ziersprosse",
         Then({Type(183), ConnType(183)}), 6},
        {"glazing bars at a butt through joint", 12, 32, 3, 32, 0.0, "System=12|ProfileType=Ziersprosse|ConnSide=Left|ConnProfileType=Ziersprosse",
         Then({Type(183), ConnType(183)})},
        {"glazing bars on another side", 12, 32, 6, 32, 0.0, "System=12|ProfileType=Ziersprosse|ConnSide=|ConnProfileType=Ziersprosse",
         Then({Type(183), ConnType(183)}), 3},
        {"glazing bars at a butt joint", 12, 32, 1, 32, 0.0, "System=12|ProfileType=Ziersprosse|Dummy=-1|ConnProfileType=-1",
         Then({Type(183), ConnType(183)})},
        // Steel-look rebates (type 13) at through joints.
        {"steel-look vent", 12, 27, 6, 9, 0.0, "System=12|ProfileType=Fluegel, Stahloptik|Dummy=-1|ConnProfileType=-1", Rebate4(13)},
        {"steel-look sash bar", 12, 8, 6, 9, 0.0, "System=12|ProfileType=Sprosse, Stahloptik|Dummy=-1|ConnProfileType=-1",
         Then({Rebate4(13), Type(500)})},
        {"steel-look frame", 12, 8, 6, 9, 0.0, "System=12|ProfileType=Blendrahmen|Dummy=-1|ConnProfileType=-1", Rebate4(13)},
        {"at a steel-look sash bar 88", 12, 8, 6, 9, 0.0, "System=12|ProfileType=Blendrahmen|Dummy=-1|ConnProfileType=Sprosse 88, Stahloptik",
         Then({Rebate4(13), ConnType(366), ConnLeftRebate(13)})},
        {"at a steel-look sash bar", 12, 8, 6, 9, 0.0, "System=12|ProfileType=Blendrahmen|Dummy=-1|ConnProfileType=Sprosse, Stahloptik",
         Then({Rebate4(13), ConnType(500), ConnLeftRebate(13)})},
        {"at a sash bar 88 without the steel look", 12, 8, 6, 9, 0.0, "System=12|ProfileType=Blendrahmen|Dummy=-1|ConnProfileType=-1",
         Then({Rebate4(13), ConnType(366), ConnLeftRebate(1)})},
        {"steel look at a butt joint", 12, 27, 1, 9, 0.0, "System=12|ProfileType=Fensterfluegel|Dummy=-1|ConnProfileType=-1", Rebate4(13)},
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
        // A new bar for each row, so that types, rebates and fields set by one row can't reach the
        // next.
        NewBar(c.lUseCase, 1000.0, L"470010", c.lSystem).Joint(c.lSide, c.lJointType, 400.0, c.lConnUseCase);
        Bar().GetJoined(0)->SetWidth(c.dConnWidth);
        // Stands after Joint, because some changes touch the joined profile, and before Classify,
        // which reads the finished bar.
        if (c.fnMore)
            c.fnMore(Bar());
        std::string strKey;
        // Needed for the call alone; the test of the through joints checks the ID.
        long lJointID = 0;
        // Rows with an empty profile type count as worked too: an unknown profile makes a key that
        // may find no rule, but it does not refuse the joint. The check does not stop the test, so
        // a refused joint still shows its key below.
        EXPECT_TRUE(Classify(strKey, lJointID)) << c.pszCase;
        EXPECT_EQ(strKey, c.pszKey) << c.pszCase;
    }
}

// Checks M1, the screw's position along the bar, in system 68. It is the joint's position moved by
// a shift built from the cleat's two distances, with a sign that depends on the open rebate, the
// side of the joint and the side its partner lies on.
TEST_F(ScrewHoleTest, FireProtectionScrewPositionFollowsTheCleat)
{
    // Distance1 enters the shift whole and Distance2 by half: 12.5 and 25.5 / 2 = 12.75 are the
    // two terms in the sums noted at the rows.
    AddCleatData(L"TS-1", {{L"Distance1", L"12.5"}, {L"Distance2", L"25.5"}});
    struct SCase
    {
        const char* pszCase;
        long lSide, lJointType;
        // A welt of 0.0 means that this side of the connected profile is open. Just one open side
        // gives the shift a direction; with both open or both closed the screw stays at the joint,
        // unless the insert of a bottom rail applies.
        double dConnLeftWelt, dConnRightWelt;
        double dM1;
        // Side 1 is the start of the connected profile, where the test bar's builder puts the
        // partner, and 2 is its end.
        long lPartnerSide = 1;                    // of the joint on the connected profile; 0: the joint has none
        long lConnType = 0;
        const wchar_t* pszConnArticle = L"470010";
        // Stands last, so a row that switches the cleat data off must also spell out the three
        // values before it.
        bool bCleatData = true; // a connector of the joint has cleat data; else none has (D1 and D2 are 0)
    };
    // Side 4 with the left side open and the partner at the start moves by +22.25 to 522.25. Each
    // of three changes turns the sign: the right side open instead, side 6 instead, the partner at
    // the end instead. Side 6, left open, with the partner at the end turns it twice and gives
    // 522.25 again; with the right side open it is turned three times and gives 477.75. Without
    // cleat data the shift itself is -3, so the one turn in that row gives 500 + 3 = 503.
    const SCase aCases[] = {
        {"side 4, partner at its end, left open", 4, 6, 0.0, 5.0, 477.75, 2},
        {"side 4, partner at its end, right open", 4, 6, 5.0, 0.0, 522.25, 2},
        {"side 6, partner at its end, left open", 6, 6, 0.0, 5.0, 522.25, 2},
        {"side 6, partner at its end, right open", 6, 6, 5.0, 0.0, 477.75, 2},
        {"side 6, right open", 6, 6, 5.0, 0.0, 522.25},
        {"partner on a long side: no move", 4, 6, 0.0, 5.0, 500.0, 4},
        {"butt through joint as a through joint", 4, 3, 0.0, 5.0, 522.25},
        // 30 + 12.75 + 12.5 + 2.0 - 10.0 = 47.25 past the joint for the insert of a bottom rail.
        {"bottom rail's insert, both welts", 4, 6, 5.0, 5.0, 547.25, 1, 85, L"INSERT30"},
        {"bottom rail's insert, no welts", 4, 6, 0.0, 0.0, 547.25, 1, 85, L"INSERT30"},
        {"bottom rail 664 has no insert", 4, 6, 5.0, 5.0, 500.0, 1, 664, L"INSERT30"},
        {"an insert outside the bottom rails", 4, 6, 5.0, 5.0, 500.0, 1, 1, L"INSERT30"},
        {"one welt open: the side rule, not the insert", 4, 6, 0.0, 5.0, 522.25, 1, 85, L"INSERT30"},
        // 12.75 + 12.5 + 7.0 - 10.0 = 22.25 on the side the open rebate and the two sides ask for.
        {"side 4, left open", 4, 6, 0.0, 5.0, 522.25},
        {"side 4, right open", 4, 6, 5.0, 0.0, 477.75},
        {"side 6, left open", 6, 6, 0.0, 5.0, 477.75},
        {"both welts", 4, 6, 5.0, 5.0, 500.0},
        {"a butt joint keeps the plain position", 4, 1, 0.0, 5.0, 500.0},
        // Across the bar (faces 1, 2, 3 and 5) the shift is 0 whatever the partner's side: the screw is
        // machined at the joint, with a partner or without one.
        {"side 3, partner at its end, left open", 3, 6, 0.0, 5.0, 500.0, 2},
        {"side 3, left open, no partner", 3, 6, 0.0, 5.0, 500.0, 0},
        {"side 5, right open, no partner", 5, 6, 5.0, 0.0, 500.0, 0},
        {"side 5, through joint, right open, no partner", 5, 3, 5.0, 0.0, 500.0, 0},
        {"side 1, left open, no partner", 1, 6, 0.0, 5.0, 500.0, 0},
        // 0 + 0 + 7.0 - 10.0 = -3 on the side the open rebate and the two sides ask for.
        {"no connector with cleat data: D1 and D2 are 0", 4, 6, 0.0, 5.0, 503.0, 2, 0, L"470010", false},
    };
    for (const SCase& c : aCases) {
        // The joint lies at 500, so the shift can be read straight from the expected value: 477.75
        // is 22.25 back, 547.25 is 47.25 on.
        NewBar(8, 1000.0, L"470010", 68).Joint(c.lSide, c.lJointType, 500.0, 9);
        CPbzWorkPiece* pConn = Bar().GetJoined(0);
        pConn->SetChamber(20.0);
        pConn->SetArticleNo(c.pszConnArticle);
        // 0 leaves the type that the builder gave the connected profile.
        if (c.lConnType)
            pConn->SetProfileType(c.lConnType);
        if (c.lPartnerSide == 0) {
            // The two connections point at each other, so both links have to be cut. The partner's
            // link goes first: once the bar's own link is null, the partner can't be reached from
            // here any more.
            Bar().GetJoint(0)->GetPartnerConnection()->SetPartnerConnection(nullptr);
            Bar().GetJoint(0)->SetPartnerConnection(nullptr);
        } else if (c.lPartnerSide != 1) {
            // Moves the existing partner to another side of the connected profile rather than
            // making a new one, so the links between the two connections stay as they are.
            Bar().GetJoint(0)->GetPartnerConnection()->SetConnectionSide(
                &pConn->EnsureConnectionSide(static_cast<PBZ::EProfileSide>(c.lPartnerSide)));
        }
        // Both rebates are of type 1 and differ in the welt alone, so nothing but the open side
        // can change the result.
        pConn->SetFalz(PBZ::eSideLeft, CPbzFalz(1, c.dConnLeftWelt, 0.0, 0));
        pConn->SetFalz(PBZ::eSideRight, CPbzFalz(1, c.dConnRightWelt, 0.0, 0));
        // TS-1 comes last, behind a connector without a name and one without cleat data. The
        // search must pass over those two; stopping at the first connector would give distances of
        // 0 and a position of 503 or 497 where the rows expect 477.75 or 522.25.
        if (c.bCleatData)
            Bar().GetJoint(0)->SetConnectors({CPbzConnector(L"", 1), CPbzConnector(L"NODATA", 1), CPbzConnector(L"TS-1", 1)});
        else
            Bar().GetJoint(0)->SetConnectors({CPbzConnector(L"", 1), CPbzConnector(L"NODATA", 1)});
        // The expected value is a sum of several fractions, so it is compared within the few last
        // digits that EXPECT_DOUBLE_EQ allows.
        EXPECT_DOUBLE_EQ(Measure().GetDouble(L"M1"), c.dM1) << c.pszCase;
    }
}

// In system 105 the QV120 frames of use cases 196 and 197 move the screw by K, and the mullion of
// use case 202 gets the chamber as a further measure. The mitre gets both the chamber and the
// welt, outside that system.
TEST_F(ScrewHoleTest, ScrewPositionOfSystem105AndMitreMeasures)
{
    struct SCase
    {
        const char* pszCase;
        long lSystem, lUseCase, lJointType;
        double dConnRightWelt;
        // -1 is no possible result of these bars, so it can stand for a measure that the list must
        // not contain.
        double dM1, dChamber, dWelt; // -1: none
    };
    // K = 30 / 2 - 10 = 5 towards the open side of the connected QV120 profile.
    const SCase aCases[] = {
        {"105, QV120 frame at a right rebate", 105, 196, 1, 5.0, 495.0, -1.0, -1.0},
        {"105, QV120 frame without one", 105, 197, 1, 0.0, 505.0, -1.0, -1.0},
        {"105, mullion", 105, 202, 1, 5.0, 500.0, 26.0, -1.0},
        {"105, frame", 105, 8, 1, 5.0, 500.0, -1.0, -1.0},
        {"QV120 frame elsewhere", 12, 196, 1, 5.0, 500.0, -1.0, -1.0},
        {"mitre", 12, 8, 2, 5.0, 500.0, 26.0, 7.0},
    };
    for (const SCase& c : aCases) {
        // The welts of the two sides differ so that the source of the measure shows: the mitre
        // lies on side 4 but expects 7.0, the welt of side 6.
        NewBar(c.lUseCase, 1000.0, L"470010", c.lSystem).Rebate(6, 1, 7.0).Rebate(4, 1, 3.0).Joint(4, c.lJointType, 500.0, 9);
        // The bar's chamber of 26 and the connected profile's 30 differ on purpose of the check:
        // the measure "Chamber" must be the bar's, while K is worked out from the connected
        // profile's.
        Bar().Piece()->SetChamber(26.0);
        CPbzWorkPiece* pConn = Bar().GetJoined(0);
        // This article carries the 10 that K subtracts. Without such a drill measure the working
        // gives no macros, as the test of the missing drill measure shows.
        pConn->SetArticleNo(L"DRILL10");
        pConn->SetChamber(30.0);
        pConn->SetFalz(PBZ::eSideRight, CPbzFalz(1, c.dConnRightWelt, 0.0, 0));
        const CEavAttrList measures = Measure();
        EXPECT_DOUBLE_EQ(measures.GetDouble(L"M1"), c.dM1) << c.pszCase;
        // The second argument is what GetDouble gives when the list lacks the name, which ties a
        // missing measure to the -1 of the table.
        EXPECT_EQ(measures.GetDouble(L"Chamber", -1.0), c.dChamber) << c.pszCase;
        EXPECT_EQ(measures.GetDouble(L"Welt", -1.0), c.dWelt) << c.pszCase;
    }
}

// A second, mirrored macro needs the system, the profile type, a butt joint, a right angle and a
// wide chamber together. The rows after the first two each break one of the first four; the
// chamber's limit is tried in the test of the truncated copies.
TEST_F(ScrewHoleTest, MirroredCopiesNeedEveryCondition)
{
    for (long lSystem : {77L, 12L}) {
        for (long lJointID : {1L, 2L, 4L}) {
            // Each system and joint ID gets its own rule row, so a row that fails a condition
            // still gives one macro; a count of 0 would mean a missing rule and not a missing
            // copy. The row numbers must differ: system 77 with joint 4 gives 774, system 12 with
            // joint 1 gives 121.
            AddJointRule(10 * lSystem + lJointID, 203, lJointID,
                         {L"System", lSystem == 77 ? L"77" : L"12", L"ProfileType", L"Blendrahmen", L"Dummy", L"-1", L"ConnProfileType", L"-1"},
                         100, {L"M1*10", L"5", L"5"});
        }
    }
    struct SCase
    {
        const char* pszCase;
        long lSystem, lType, lJointType;
        double dAngle, dChamber;
        size_t nMacros;
    };
    const double dRight = std::numbers::pi / 2.0;
    // The right angle has a tolerance of 0.0001 rad: 0.00009 over it still gives two macros,
    // 0.00011 gives one.
    const SCase aCases[] = {
        {"wide AK sash bar", 77, 490, 1, dRight, 26.6, 2},
        {"within 0.0001 rad", 77, 490, 1, dRight + 0.00009, 26.6, 2},
        {"beyond 0.0001 rad", 77, 490, 1, dRight + 0.00011, 26.6, 1},
        {"not an AK system", 12, 490, 1, dRight, 26.6, 1},
        {"another profile type", 77, 1, 1, dRight, 26.6, 1},
        {"a reinforced joint", 77, 490, 4, dRight, 26.6, 1},
        {"a mitre", 77, 490, 2, dRight, 26.6, 1},
    };
    for (const SCase& c : aCases) {
        // The angle is the last argument of Joint and is given in radians.
        NewBar(8, 1000.0, L"470010", c.lSystem).Joint(4, c.lJointType, 400.0, 9, 0, 0, c.dAngle).Working(2, 203, 4, 0);
        Bar().Piece()->SetProfileType(c.lType);
        Bar().Piece()->SetChamber(c.dChamber);
        // Runs the whole working through Go with a new object for each row, since the copy is made
        // after the rule's own macro and can't be seen from the single hooks.
        EXPECT_EQ(CTarmexScrewHole(Bar().Piece()).Go(LastWorking()).size(), c.nMacros) << c.pszCase;
    }
}

// Checks which ends or sides of the reference point are swapped: "AE" for start and end, "RL" for
// left and right, "OU" for the third pair. The marks depend on the joint type first, then on the
// side, the position, the angle and the turn of the profile.
TEST_F(ScrewHoleTest, SideMarks)
{
    struct SCase
    {
        const char* pszCase;
        long lSystem, lJointType, lSide;
        // The bar is 1000 long, so 500 is the middle and 1000 the far end. The middle itself does
        // not count as beyond it: a butt through joint in system 238 gets "AE" at 600 and nothing
        // at 500.
        double dPosition, dAngle;
        long lConnectorType;
        PBZ::EPrRotation eRotation;
        // Matters for butt joints: a bar without any joint on side 6 swaps left and right.
        bool bSide6Joint; // a further joint on side 6
        const char* pszMarks;
    };
    const double dRight = std::numbers::pi / 2.0;
    // The same turn can act differently by system: turn 2 sets "OU" at a through joint in system
    // 12 but nothing in system 238, where turns 3 and 8 do. With connector type 3 the angle
    // decides about "RL", and the far end reverses it: at 1000 an angle above the right one sets
    // the mark, on side 4 at 400 an angle below it does.
    const SCase aCases[] = {
        {"238 on side 4", 238, 1, 4, 400.0, dRight, 0, PBZ::eRot0, true, "RL"},
        {"238 on side 6", 238, 1, 6, 400.0, dRight, 0, PBZ::eRot0, true, ""},
        {"238 turned 3", 238, 1, 6, 400.0, dRight, 0, PBZ::eRot3, true, "OU"},
        {"238 turned 8", 238, 1, 6, 400.0, dRight, 0, PBZ::eRot8, true, "OU"},
        {"238 turned 2", 238, 1, 6, 400.0, dRight, 0, PBZ::eRot2, true, ""},
        {"238 butt through joint beyond the middle", 238, 3, 6, 600.0, dRight, 0, PBZ::eRot0, true, "AE"},
        {"238 butt through joint in the middle", 238, 3, 6, 500.0, dRight, 0, PBZ::eRot0, true, ""},
        {"238 butt joint beyond the middle", 238, 1, 6, 600.0, dRight, 0, PBZ::eRot0, true, ""},
        {"butt at the far end", 12, 1, 2, 1000.0, dRight, 0, PBZ::eRot0, true, "AE"},
        {"butt without joints on side 6", 12, 1, 4, 400.0, dRight, 0, PBZ::eRot0, false, "RL"},
        {"connector 3 at the far end, above a right angle", 12, 1, 2, 1000.0, dRight + 0.01, 3, PBZ::eRot0, false, "AE RL"},
        {"connector 3 at the far end, a right angle", 12, 1, 2, 1000.0, dRight, 3, PBZ::eRot0, false, "AE"},
        {"connector 3 on side 4, below a right angle", 12, 1, 4, 400.0, dRight - 0.01, 3, PBZ::eRot0, true, "RL"},
        {"connector 3 on side 4, above a right angle", 12, 1, 4, 400.0, dRight + 0.01, 3, PBZ::eRot0, true, ""},
        {"profile joint beyond the middle", 12, 18, 6, 600.0, dRight, 0, PBZ::eRot0, true, "AE"},
        {"profile joint turned 5", 12, 18, 6, 400.0, dRight, 0, PBZ::eRot5, true, "RL"},
        {"mitre beyond the middle on side 4", 12, 2, 4, 600.0, dRight, 0, PBZ::eRot0, true, "AE RL"},
        {"mitre on side 6", 12, 2, 6, 400.0, dRight, 0, PBZ::eRot0, true, ""},
        {"through joint on side 4", 12, 6, 4, 600.0, dRight, 0, PBZ::eRot0, true, "RL"},
        {"through joint on side 6", 12, 6, 6, 600.0, dRight, 0, PBZ::eRot0, true, ""},
        {"reinforced joint: nothing but the turn", 12, 4, 4, 600.0, dRight, 0, PBZ::eRot7, false, "OU"},
        {"through joint turned 2", 12, 6, 6, 400.0, dRight, 0, PBZ::eRot2, true, "OU"},
    };
    for (const SCase& c : aCases) {
        NewBar(8, 1000.0, L"470010", c.lSystem).Joint(c.lSide, c.lJointType, c.dPosition, 9, 0, 0, c.dAngle);
        // Added after the joint under test, which must stay joint 0 for the working and the
        // connector type below. A row whose own joint lies on side 6 already meets the condition
        // and gets no second one.
        if (c.bSide6Joint && c.lSide != 6)
            Bar().Joint(6, 1, 700.0, 9);
        // Unlike in the helpers of the fixture, the working lies on the joint's own side here.
        Bar().Working(2, 203, c.lSide, 0);
        Bar().GetJoint(0)->SetConnectorType(static_cast<PBZ::EPbzCleatType>(c.lConnectorType));
        Bar().Piece()->SetProfileRotation(c.eRotation);
        CProbe<CTarmexScrewHole> hole(Bar().Piece());
        hole.SetWorking(LastWorking());
        // Stops the test at the first refused joint, because the marks rest on what the conditions
        // have settled.
        ASSERT_TRUE(hole.SetWorkingConditions()) << c.pszCase;
        hole.SetRefPointChangeParameter();
        EXPECT_EQ(hole.Marks(), c.pszMarks) << c.pszCase;
    }
}

// A connector whose cleat data lacks one distance is an error that the user is told about. That
// differs from a connector with no cleat data at all, which counts as distances of 0 and still
// gives a position.
TEST_F(ScrewHoleTest, MissingCleatDistanceGivesNoMacrosAfterTheMessage)
{
    // Distance2 is left out; the shift needs both.
    AddCleatData(L"TS-2", {{L"Distance1", L"12.5"}});
    // The rule fits the key of this joint, so the empty result below comes from the missing
    // distance and not from a missing rule.
    AddJointRule(1, 203, 6, {L"System", L"68", L"ProfileType", L"TELVOR", L"Dummy", L"-1", L"ConnProfileType", L"Width<140"},
                 100, {L"M1*10", L"Reinforce*10", L"55"});
    NewBar(8, 1000.0, L"470010", 68).Joint(4, 6, 500.0, 9).Working(2, 203, 4, 0);
    Bar().GetJoint(0)->SetConnectors({CPbzConnector(L"TS-2", 1)});
    EXPECT_TRUE(CTarmexScrewHole(Bar().Piece()).Go(LastWorking()).empty());
    // Must hold before the first message is read in the next line, so it ends the test if there is
    // none.
    ASSERT_EQ(m_ui->GetMessages().size(), 1u);
    EXPECT_EQ(m_ui->GetMessages()[0].strText, DbiGetText(30511) + L": TS-2");
    EXPECT_TRUE(m_ui->GetQuestions().empty()) << "no formula question for a data gap";
}

// The connected profile is not given the article DRILL10 here, so K can't be worked out for the
// QV120 frame. This gap ends without macros like the missing cleat distance, but with no message.
TEST_F(ScrewHoleTest, MissingDrillMeasureInSystem105GivesNoMacrosSilently)
{
    AddJointRule(1, 203, 1, {L"System", L"105", L"ProfileType", L"Blendrahmen QV120", L"Dummy", L"-1", L"ConnProfileType", L"-1"},
                 100, {L"M1*10", L"5", L"5"});
    NewBar(196, 1000.0, L"470010", 105).Joint(4, 1, 500.0, 9).Working(2, 203, 4, 0);
    EXPECT_TRUE(CTarmexScrewHole(Bar().Piece()).Go(LastWorking()).empty());
    // An empty result alone would look the same if no rule had been found; the mark on the working
    // tells the two apart.
    EXPECT_TRUE(LastWorking()->IsFound()) << "the rule applies; the measure is what is missing";
    EXPECT_TRUE(m_ui->GetMessages().empty());
    EXPECT_TRUE(m_ui->GetQuestions().empty());
}

// Shows how the two macros differ in their numbers. The limit of the chamber is 26.5 and must be
// exceeded: 26.6 gives the mirrored copy, 26.5 does not.
TEST_F(ScrewHoleTest, WideAkSashBarGetsMirroredTruncatedCopies)
{
    // The 0.6 is there to tell rounding from truncation. With the joint at 400 the first measure
    // is 400 * 10 + 0.6 = 4000.6, which becomes 4001 in the rule's own macro and 4000 in the
    // mirrored copy.
    AddJointRule(1, 203, 1, {L"System", L"77", L"ProfileType", L"Blendrahmen", L"Dummy", L"-1", L"ConnProfileType", L"-1"}, 100,
                 {L"M1*10+0.6", L"Reinforce*10", L"55"});
    for (const auto& [dChamber, nMacros] : {std::pair{26.6, 2u}, {26.5, 1u}}) {
        NewBar(8, 1000.0, L"470010", 77).Joint(4, 1, 400.0, 9).Working(2, 203, 4, 0);
        Bar().Piece()->SetProfileType(490);
        Bar().Piece()->SetChamber(dChamber);
        // Reaches the formulas as "Reinforce": 2.5 * 10 = 25, the second measure of both macros.
        Bar().Piece()->SetOutReinforce(2.5);
        const CTVector<CTarmexMacro> macros = CTarmexScrewHole(Bar().Piece()).Go(LastWorking());
        // Ends the test on a wrong count, since the lines below reach into the list by index.
        ASSERT_EQ(macros.size(), nMacros) << dChamber;
        // A bar without joints on side 6 changes left and right, the mirrored copy back again.
        EXPECT_EQ(MeasuresOf(macros[0]), "100:4001,25,55 AOR");
        // The copy is filled up with zeros to twelve measures, while the rule's own macro keeps
        // the three that its formulas give.
        if (nMacros == 2) {
            EXPECT_EQ(MeasuresOf(macros[1]), "100:4000,25,55,0,0,0,0,0,0,0,0,0 AOL");
        }
    }
}

// A working whose joint lacks a part must end quietly with an empty list. Three gaps are tried,
// each on a new bar: no joint at all, no partner connection, no connected profile.
TEST_F(ScrewHoleTest, IncompleteJointsGiveNoMacros)
{
    // A rule without key pairs, for butt joints, which is the joint type of the two bars below
    // that have one.
    AddJointRule(1, 203, 1, {}, 100, {L"1", L"1", L"1"});
    // Without the fourth argument the working names no joint.
    NewBar(8).Working(2, 203, 4);
    EXPECT_TRUE(CTarmexScrewHole(Bar().Piece()).Go(LastWorking()).empty());
    NewBar(8).Joint(4, 1, 400.0, 9).Working(2, 203, 4, 0);
    // Cuts just the bar's own link; the joint and the connected profile are still there.
    Bar().GetJoint(0)->SetPartnerConnection(nullptr);
    EXPECT_TRUE(CTarmexScrewHole(Bar().Piece()).Go(LastWorking()).empty());
    NewBar(8).Joint(4, 1, 400.0, 9).Working(2, 203, 4, 0);
    // Here the partner connection stays and the profile behind it is missing, so a check of the
    // partner alone would not be enough.
    Bar().GetJoint(0)->SetConnectedProfile(nullptr);
    EXPECT_TRUE(CTarmexScrewHole(Bar().Piece()).Go(LastWorking()).empty());
}

// Compares the functions that the product's table holds for the working types, so no bar or rule
// is needed and a plain TEST will do. Types 201, 242 and 244 share the nail class; 203 is the type
// that the tests above give their workings.
TEST(JointHolesDispatch, TheHoleTypesHaveTheirClasses)
{
    const CPbzWorkerTables& tables = CPbzWorkerTables::GetProduct();
    EXPECT_EQ(tables.FindJoint(201), &CPbzWorkerTables::Returned<CTarmexNailsHole>);
    EXPECT_EQ(tables.FindJoint(242), &CPbzWorkerTables::Returned<CTarmexNailsHole>);
    EXPECT_EQ(tables.FindJoint(244), &CPbzWorkerTables::Returned<CTarmexNailsHole>);
    EXPECT_EQ(tables.FindJoint(202), &CPbzWorkerTables::Returned<CTarmexAdhesiveHole>);
    EXPECT_EQ(tables.FindJoint(203), &CPbzWorkerTables::Returned<CTarmexScrewHole>);
}
