// The door-vent notch: its key by use case, door type and joint, the machine's axis class, the refusal
// of the mitre against a door frame, its (absent) measures and its reference points.

#include "NotchTestSupport.h"
#include "eav/AttrList.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzCreator.h"
#include "pbz/PbzField.h"
#include "pbz/PbzWorkPiece.h"
#include "workings/joint/TarmexDoorVentNotch.h"

#include <functional>
#include <numbers>

namespace {

using CDoorVentNotch = CNotchProbe<CTarmexDoorVentNotch>;

// Adds no state or set-up of its own. GoogleTest creates a new fixture object for each TEST_F, so
// what the tests share comes from CNotchTest.
class TarmexDoorVentNotchTest : public CNotchTest
{
};

// The angle table is written in degrees while the builder's Joint takes radians, so angles pass
// through here first: 90 becomes about 1.5708 and 80 about 1.3963.
double Radians(double dDegrees)
{
    return dDegrees * std::numbers::pi / 180.0;
}

// A door double vent (field of opening kind 7) whose vent frame is a joined profile of the article,
// the bar of the profile type when one is given; working 0 notches its face 6.
std::function<void(CTestBarBuilder&)> DoorDoubleVent(const wchar_t* pszVentFrame, long lProfileType = 0)
{
    // Captures by copy, so the returned build step can run after this function has ended. For the
    // article that copies the pointer, not the text; the callers pass string literals, which live
    // as long as the program.
    return [=](CTestBarBuilder& bar) {
        // Zero, the default, leaves the bar with the profile type the builder gave it, so a row
        // cannot ask for type 0 through this parameter.
        if (lProfileType)
            bar.Piece()->SetProfileType(lProfileType);
        // The joint has to be added first, because GetJoined(0) below is the profile it brings in.
        // The working gets no joint index, and the keys expected of these rows start with 0
        // although the bar has a joint.
        bar.Field(1, 40, 31, 7).Joint(1, 2, 0.0, 31).Working(2, 205, 6);
        // One joined profile object plays both parts: its article is set here and the same object
        // then becomes the vent frame of field 1. The article therefore steers the expected name,
        // for example DOOR-IN for the rebated inward type and DOOR-IN-PLAIN for the plain one.
        bar.GetJoined(0)->SetArticleNo(pszVentFrame);
        bar.GetField(1)->SetVentFrame(bar.GetJoined(0));
    };
}

// Reads the info list, adds one value and writes the list back. The change is made on a local list
// object, so the final call is what hands it to the working; entries already in the list are kept.
void SetInfo(CPbzWorking* pWorking, const wchar_t* pszName, long lValue)
{
    CEavAttrList info = pWorking->GetWorkingInfo();
    info.AddLong(pszName, lValue);
    pWorking->SetWorkingInfo(info);
}

} // namespace

// Each row builds one bar, classifies its working 0 and compares the whole key as text. The key is
// the joint type, 0 where the working has no joint, followed by four name=value pairs; slots a
// rule leaves open read Dummy=-1. As the entire string is compared, a row pins the order of the
// pairs as well as their values.
TEST_F(TarmexDoorVentNotchTest, KeysTheProfilesThatGoWithADoorVent)
{
    struct
    {
        const char* pszName;
        // Repeats the second argument of Working in the row's build step. The loop compares it
        // with the type the probe reports after Classify, so the two places have to change
        // together, for instance 245 in both.
        long lWorkingType;
        long lUseCase;
        // Handed to the bar's constructor. The key usually shows it again, but a door system on
        // the field can replace it (1203 gives 203), and working type 245 leaves the system out.
        long lSystem;
        const wchar_t* pszArticle;
        std::function<void(CTestBarBuilder&)> fnBuild; // fields and joints; working 0 is keyed
        const char* pszKey;
    } aCases[] = {
        {"a window double vent in system 37", 205, 95, 37, L"470010",
         [](CTestBarBuilder& bar) { bar.Field(1, 300, 21, 1).Working(2, 205, 6); },
         "0|System=37|ProfileType=Fenster, Stulp, nach innen|Dummy=-1|Dummy=-1"},
        {"a window double vent in system 38", 205, 95, 38, L"470010",
         [](CTestBarBuilder& bar) { bar.Field(1, 300, 21, 1).Working(2, 205, 6); },
         "0|System=38|ProfileType=Fenster, schmaler Stulp, nach innen|Dummy=-1|Dummy=-1"},
        {"a door double vent whose vent frame opens inwards, rebated", 205, 95, 30, L"470010",
         DoorDoubleVent(L"DOOR-IN"),
         "0|System=30|ProfileType=Stulp, nach innen aufschlagend|Dummy=-1|Dummy=-1"},
        {"a door double vent of the Dorvik vent frame", 205, 95, 30, L"470010",
         DoorDoubleVent(L"DORVIK-IN"),
         "0|System=30|ProfileType=Stulp, nach innen|Dummy=-1|Dummy=-1"},
        {"a swing door's meeting stile", 205, 95, 30, L"470010",
         DoorDoubleVent(L"DOOR-OUT", 208),
         "0|System=30|ProfileType=Pendelstulp, nach aussen|Dummy=-1|Dummy=-1"},
        {"a door double vent without vent frame", 205, 95, 30, L"470010",
         [](CTestBarBuilder& bar) { bar.Field(1, 40, 31, 7).Working(2, 205, 6); },
         "0|System=30|Dummy=-1|Dummy=-1|Dummy=-1"},
        {"the additional-profile notch keys no system", 245, 58, 30, L"470010",
         [](CTestBarBuilder& bar) { bar.Working(2, 245, 1); }, "0|Dummy=0|Profile=470010|Dummy=-1|Dummy=-1"},
        {"a profile of use case 58 of another notch", 205, 58, 30, L"470010",
         [](CTestBarBuilder& bar) { bar.Working(2, 205, 1); }, "0|System=0|Profile=470010|Dummy=-1|Dummy=-1"},
        {"a rebate-compensation profile", 226, 71, 30, L"470010", [](CTestBarBuilder& bar) { bar.Working(2, 226, 1); },
         "0|System=30|ProfileType=Falzausgleichprofil|Profile=470010|Dummy=-1"},
        {"an additional profile", 226, 450, 30, L"470010", [](CTestBarBuilder& bar) { bar.Working(2, 226, 1); },
         "0|System=30|ProfileType=Zusatzprofil|Profile=470010|Dummy=-1"},
        {"the coupling profile 811946 on side 1 of a 2D/1 field", 238, 162, 30, L"811946",
         [](CTestBarBuilder& bar) {
             bar.Field(1, 40).Working(2, 238, 1);
             // Together with side 1 and article 811946 this opening type reaches the key as
             // OpeningType=2D/1. Other rows break one condition each: type 2D, side 2, another
             // article or no field all give OpeningType=-1.
             bar.GetField(1)->SetOpeningType(L"2D/1", 40);
             SetInfo(WorkingOf(bar), L"ProfileSide", 1);
         },
         "0|System=30|ProfileType=Kupplungsprofil|OpeningType=2D/1|Profile=811946"},
        {"the coupling profile 811946 on side 1 of a 2D field", 238, 162, 30, L"811946",
         [](CTestBarBuilder& bar) {
             bar.Field(1, 40).Working(2, 238, 1);
             bar.GetField(1)->SetOpeningType(L"2D", 40);
             SetInfo(WorkingOf(bar), L"ProfileSide", 1);
         },
         "0|System=30|ProfileType=Kupplungsprofil|OpeningType=-1|Profile=811946"},
        {"the coupling profile 811946 on side 2", 238, 162, 30, L"811946",
         [](CTestBarBuilder& bar) {
             bar.Field(1, 40).Working(2, 238, 1);
             bar.GetField(1)->SetOpeningType(L"1D", 40);
             // Side 2 alone blocks the opening type: the same article and the same 1D field on
             // side 1, further down, key OpeningType=1D.
             SetInfo(WorkingOf(bar), L"ProfileSide", 2);
         },
         "0|System=30|ProfileType=Kupplungsprofil|OpeningType=-1|Profile=811946"},
        {"a profile whose notch type the host names", 238, 171, 30, L"470010",
         [](CTestBarBuilder& bar) {
             bar.Working(2, 238, 1);
             // A new list instead of an extended one, so whatever the working's list held before
             // is replaced. The text goes into the NotchType pair unchanged; the row of use case
             // 171 without it has Dummy=-1 in that place.
             CEavAttrList info;
             info.AddString(L"NotchType", L"Ausklinkung oben");
             WorkingOf(bar)->SetWorkingInfo(info);
         },
         "0|System=30|NotchType=Ausklinkung oben|Dummy=-1|Dummy=-1"},
        {"a door vent", 205, 31, 30, L"DOOR-IN", [](CTestBarBuilder& bar) { bar.Joint(1, 2, 0.0, 31).Working(2, 205, 1, 0); },
         "2|System=30|ConnProfilePanic=0|Dummy=-1|Dummy=-1"},
        {"a door vent against a panic door profile", 205, 31, 30, L"DOOR-IN",
         [](CTestBarBuilder& bar) {
             bar.Joint(1, 2, 0.0, 31).Working(2, 205, 1, 0);
             // The connected article decides ConnProfilePanic; the row above keeps the builder's
             // article and gets 0.
             bar.GetJoined(0)->SetArticleNo(L"PANIC-1");
         },
         "2|System=30|ConnProfilePanic=1|Dummy=-1|Dummy=-1"},
        {"a door vent against an L profile", 205, 31, 30, L"DOOR-IN",
         [](CTestBarBuilder& bar) {
             bar.Joint(1, 1, 0.0, 31).Working(2, 205, 1, 0);
             // Type 209 on the connected profile fills the last pair with L-Profil. The bar's own
             // direction then appears as ProfileType in the place where ConnProfilePanic stands
             // otherwise.
             bar.GetJoined(0)->SetProfileType(209);
         },
         "1|System=30|ProfileType=Tuerfluegel, nach innen|Dummy=-1|ConnProfileType=L-Profil"},
        {"the door frame's bottom rail at its mitre", 205, 30, 30, L"470010",
         [](CTestBarBuilder& bar) {
             bar.Joint(1, 2, 0.0, 31).Working(2, 205, 1, 0);
             // At joint type 2 the bar of use case 30 becomes SockelUmlaufend and the connected
             // article supplies the last pair. DOOR-IN gives the inward name there, an article of
             // neither direction gives -1, and joint type 1 leaves this rule altogether, as later
             // rows show.
             bar.GetJoined(0)->SetArticleNo(L"DOOR-OUT");
         },
         "2|System=30|ProfileType=SockelUmlaufend|Dummy=-1|ConnProfileType=Tuerfluegel, nach aussen"},
        {"a door system of its own is keyed by its QV system", 205, 31, 30, L"DOOR-IN",
         [](CTestBarBuilder& bar) {
             bar.Field(1, 40, 31, 7).Joint(1, 2, 0.0, 31).Working(2, 205, 1, 0);
             // Door system 1203 replaces the bar's 30 by 203 in the key. With 203 the last pair
             // becomes the axis class; the row names no machine itself and expects 4 Achsen.
             bar.GetField(1)->SetDoorSystem(1203, 0);
         },
         "2|System=203|ConnProfilePanic=0|Dummy=-1|PbzType=4 Achsen"},
        {"a door system whose QV system is a door system too keeps the bar's", 205, 31, 30, L"DOOR-IN",
         [](CTestBarBuilder& bar) {
             bar.Field(1, 40, 31, 7).Joint(1, 2, 0.0, 31).Working(2, 205, 1, 0);
             // Differs from the row before by the door system alone. With 1204 the key stays with
             // the bar's own 30, and the axis-class pair disappears along with 203.
             bar.GetField(1)->SetDoorSystem(1204, 0);
         },
         "2|System=30|ConnProfilePanic=0|Dummy=-1|Dummy=-1"},
        {"a door double vent whose vent frame opens outwards, rebated", 205, 95, 30, L"470010",
         DoorDoubleVent(L"DOOR-OUT-A"),
         "0|System=30|ProfileType=Stulp, nach aussen aufschlagend|Dummy=-1|Dummy=-1"},
        {"a door double vent whose vent frame opens inwards", 205, 95, 30, L"470010",
         DoorDoubleVent(L"DOOR-IN-PLAIN"),
         "0|System=30|ProfileType=Stulp, nach innen|Dummy=-1|Dummy=-1"},
        {"a door double vent whose vent frame opens outwards", 205, 95, 30, L"470010",
         DoorDoubleVent(L"DOOR-OUT"),
         "0|System=30|ProfileType=Stulp, nach aussen|Dummy=-1|Dummy=-1"},
        {"a door double vent of the Dorvik vent frame opening outwards", 205, 95, 30, L"470010",
         DoorDoubleVent(L"DORVIK-OUT"),
         "0|System=30|ProfileType=Stulp, nach aussen|Dummy=-1|Dummy=-1"},
        {"a door double vent of a vent frame the rules do not know", 205, 95, 30, L"470010",
         DoorDoubleVent(L"DOOR-ODD"),
         "0|System=30|Dummy=-1|Dummy=-1|Dummy=-1"},
        {"a swing door's meeting stile opening inwards", 205, 95, 30, L"470010",
         DoorDoubleVent(L"DOOR-IN", 207),
         "0|System=30|ProfileType=Pendelstulp, nach innen|Dummy=-1|Dummy=-1"},
        {"a swing door's meeting stile of a vent frame neither inward nor outward", 205, 95, 30, L"470010",
         DoorDoubleVent(L"DORVIK-IN", 207),
         "0|System=30|ProfileType=Stulp, nach innen|Dummy=-1|Dummy=-1"},
        {"a meeting stile of another profile type keeps the door-vent type", 205, 95, 30, L"470010",
         DoorDoubleVent(L"DOOR-IN", 209),
         "0|System=30|ProfileType=Stulp, nach innen aufschlagend|Dummy=-1|Dummy=-1"},
        {"a window double vent keys the door-step system", 205, 95, 30, L"470010",
         [](CTestBarBuilder& bar) {
             bar.Field(1, 300, 21, 1).Working(2, 205, 6);
             // The System pair still shows the bar's 30, while the profile type takes the narrow
             // name (schmaler Stulp) that the system 38 row has.
             bar.GetField(1)->SetDoorSystem(1204, 0);
         },
         "0|System=30|ProfileType=Fenster, schmaler Stulp, nach innen|Dummy=-1|Dummy=-1"},
        {"the coupling profile 811946 on side 1 of a 1D field", 238, 162, 30, L"811946",
         [](CTestBarBuilder& bar) {
             bar.Field(1, 40).Working(2, 238, 1);
             bar.GetField(1)->SetOpeningType(L"1D", 40);
             SetInfo(WorkingOf(bar), L"ProfileSide", 1);
         },
         "0|System=30|ProfileType=Kupplungsprofil|OpeningType=1D|Profile=811946"},
        {"another coupling profile on side 1 of a 1D field", 238, 162, 30, L"470010",
         [](CTestBarBuilder& bar) {
             bar.Field(1, 40).Working(2, 238, 1);
             bar.GetField(1)->SetOpeningType(L"1D", 40);
             SetInfo(WorkingOf(bar), L"ProfileSide", 1);
         },
         "0|System=30|ProfileType=Kupplungsprofil|OpeningType=-1|Profile=470010"},
        {"the coupling profile 811946 on side 1 without a field", 238, 162, 30, L"811946",
         [](CTestBarBuilder& bar) {
             // There is no Field call, so the opening type has nothing to come from and reads -1
             // although article and side would fit.
             bar.Working(2, 238, 1);
             SetInfo(WorkingOf(bar), L"ProfileSide", 1);
         },
         "0|System=30|ProfileType=Kupplungsprofil|OpeningType=-1|Profile=811946"},
        {"a profile of use case 171 without a notch type", 238, 171, 30, L"470010",
         [](CTestBarBuilder& bar) { bar.Working(2, 238, 1); }, "0|System=30|Dummy=-1|Dummy=-1|Dummy=-1"},
        {"an L profile as a door vent", 205, 31, 30, L"470010",
         [](CTestBarBuilder& bar) {
             // Here the bar itself is the L profile, which goes into ProfileType; the connected
             // profile keeps the builder's type and the last pair stays open.
             bar.Piece()->SetProfileType(209);
             bar.Joint(1, 1, 0.0, 31).Working(2, 205, 1, 0);
         },
         "1|System=30|ProfileType=L-Profil|Dummy=-1|Dummy=-1"},
        {"a door vent of use case 166 opening outwards against an L profile", 205, 166, 30, L"DOOR-OUT",
         [](CTestBarBuilder& bar) {
             bar.Joint(1, 1, 0.0, 31).Working(2, 205, 1, 0);
             // Article 470010 has neither direction, so the outward name in the key has to come
             // from the bar's own DOOR-OUT.
             bar.GetJoined(0)->SetArticleNo(L"470010");
             bar.GetJoined(0)->SetProfileType(209);
         },
         "1|System=30|ProfileType=Tuerfluegel, nach aussen|Dummy=-1|ConnProfileType=L-Profil"},
        {"a door vent of neither direction against an L profile", 205, 31, 30, L"470010",
         [](CTestBarBuilder& bar) {
             bar.Joint(1, 1, 0.0, 31).Working(2, 205, 1, 0);
             // Without a direction for the bar the ProfileType pair gives way to
             // ConnProfilePanic=0, but the L profile on the other side is still keyed in the last
             // pair.
             bar.GetJoined(0)->SetProfileType(209);
         },
         "1|System=30|ConnProfilePanic=0|Dummy=-1|ConnProfileType=L-Profil"},
        {"a panic door profile goes before the L profile", 205, 31, 30, L"DOOR-IN",
         [](CTestBarBuilder& bar) {
             bar.Joint(1, 1, 0.0, 31).Working(2, 205, 1, 0);
             // Two conditions hold at once, the panic article and type 209. ConnProfilePanic=1
             // wins and the L-Profil pair is left out, which pins the order of the two checks.
             bar.GetJoined(0)->SetArticleNo(L"PANIC-1");
             bar.GetJoined(0)->SetProfileType(209);
         },
         "1|System=30|ConnProfilePanic=1|Dummy=-1|Dummy=-1"},
        {"an L profile of another use case is no door vent's", 205, 8, 30, L"DOOR-IN",
         [](CTestBarBuilder& bar) {
             // Both profiles are of type 209, yet use case 8 keys neither; the rows that do key an
             // L profile have use case 31 or 166.
             bar.Piece()->SetProfileType(209);
             bar.Joint(1, 1, 0.0, 31).Working(2, 205, 1, 0);
             bar.GetJoined(0)->SetProfileType(209);
         },
         "1|System=30|ConnProfilePanic=0|Dummy=-1|Dummy=-1"},
        {"the door frame's bottom rail at its mitre with an inward door vent", 205, 30, 30, L"470010",
         [](CTestBarBuilder& bar) {
             bar.Joint(1, 2, 0.0, 31).Working(2, 205, 1, 0);
             bar.GetJoined(0)->SetArticleNo(L"DOOR-IN");
         },
         "2|System=30|ProfileType=SockelUmlaufend|Dummy=-1|ConnProfileType=Tuerfluegel, nach innen"},
        {"the door frame's bottom rail at its mitre with a profile of neither direction", 205, 30, 30, L"470010",
         [](CTestBarBuilder& bar) { bar.Joint(1, 2, 0.0, 31).Working(2, 205, 1, 0); },
         "2|System=30|ProfileType=SockelUmlaufend|Dummy=-1|ConnProfileType=-1"},
        {"the door frame's bottom rail at a butt joint", 205, 30, 30, L"470010",
         [](CTestBarBuilder& bar) {
             bar.Joint(1, 1, 0.0, 31).Working(2, 205, 1, 0);
             bar.GetJoined(0)->SetArticleNo(L"DOOR-IN");
         },
         "1|System=30|ConnProfilePanic=0|Dummy=-1|Dummy=-1"},
        {"the additional-profile notch of system 203 keys the axis class without the system", 245, 31, 203, L"470010",
         [](CTestBarBuilder& bar) { bar.Joint(1, 2, 0.0, 31).Working(2, 245, 1, 0); },
         "2|Dummy=-1|ConnProfilePanic=0|Dummy=-1|PbzType=4 Achsen"},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(c.lUseCase, 2000.0, c.pszArticle, c.lSystem);
        // The row finishes the bar before the probe is asked, since the key is formed from the
        // articles, types and fields set in this step.
        c.fnBuild(bar);
        CDoorVentNotch notch(bar.Piece());
        EXPECT_TRUE(notch.Classify(WorkingOf(bar)));
        EXPECT_EQ(notch.Key(), c.pszKey);
        EXPECT_EQ(notch.GetWorkingType(), c.lWorkingType);
    }
}

// In system 203 the last pair of the key is the machine's axis class, but just at a right angle:
// machine 31918 gives 5 Achsen at 90 degrees and Dummy=-1 at 80. Type 30345 and a bar without a
// creator both give 4 Achsen.
TEST_F(TarmexDoorVentNotchTest, System203KeysTheMachinesAxisClassAtARightAngle)
{
    struct
    {
        long lMachineType;
        double dAngle;
        const char* pszValue4;
    } aCases[] = {
        {31918, 90.0, "PbzType=5 Achsen"},
        {30342, 90.0, "PbzType=5 Achsen"},
        {30345, 90.0, "PbzType=4 Achsen"},
        {31918, 80.0, "Dummy=-1"},
        {0, 90.0, "PbzType=4 Achsen"},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.lMachineType);
        // Declared before the bar and so destroyed after it; the bar receives its address as a
        // plain pointer.
        CPbzCreator creator;
        creator.SetMachineType(c.lMachineType);
        CTestBarBuilder bar(31, 2000.0, L"470010", 203);
        // Machine type 0 in the table stands for no creator at all, not for a creator whose type
        // is 0.
        bar.Piece()->SetCreator(c.lMachineType ? &creator : nullptr);
        bar.Joint(1, 2, 0.0, 31, 0, 0, Radians(c.dAngle)).Working(2, 205, 1, 0);
        CDoorVentNotch notch(bar.Piece());
        EXPECT_TRUE(notch.Classify(WorkingOf(bar)));
        EXPECT_EQ(notch.Key(), std::string("2|System=203|ConnProfilePanic=0|Dummy=-1|") + c.pszValue4);
    }
}

// The same joint type 2 against a profile of use case 31 is keyed in the first test. Here the
// connected profile has use case 30, and Classify returns false for bars of use case 30 as well as
// 31.
TEST_F(TarmexDoorVentNotchTest, TheMitreAgainstADoorFrameIsNotNotchedHere)
{
    for (long lUseCase : {30L, 31L}) {
        SCOPED_TRACE(lUseCase);
        CTestBarBuilder bar(lUseCase, 2000.0, L"470010", 30);
        bar.Joint(1, 2, 0.0, 30).Working(2, 205, 1, 0);
        CDoorVentNotch notch(bar.Piece());
        EXPECT_FALSE(notch.Classify(WorkingOf(bar)));
    }
    // A butt joint against the frame is notched.
    CTestBarBuilder bar(31, 2000.0, L"470010", 30);
    // Joint type 1 instead of 2 is the one difference from the loop's pass with use case 31, so
    // the refusal is tied to the mitre and not to the frame alone.
    bar.Joint(1, 1, 0.0, 30).Working(2, 205, 1, 0);
    CDoorVentNotch notch(bar.Piece());
    EXPECT_TRUE(notch.Classify(WorkingOf(bar)));
}

TEST_F(TarmexDoorVentNotchTest, AMissingJointOrFieldIsNotKeyed)
{
    // Stands before both blocks so that the messages of both failing calls are captured; the count
    // after them relies on this one object.
    CTraceCapture trace;
    {
        CTestBarBuilder bar(31, 2000.0, L"470010", 30);
        bar.Working(2, 205, 1);
        CDoorVentNotch notch(bar.Piece());
        EXPECT_FALSE(notch.Classify(WorkingOf(bar)));
    }
    {
        // Use case 95 is keyed from the field and its vent, so here the absent field makes
        // Classify fail. The message is the same as for the missing joint, which is why the count
        // at the end is 2.
        CTestBarBuilder bar(95, 2000.0, L"470010", 30);
        bar.Working(2, 205, 6);
        CDoorVentNotch notch(bar.Piece());
        EXPECT_FALSE(notch.Classify(WorkingOf(bar)));
    }
    EXPECT_EQ(CountOf(trace.Text(), "connection incomplete for article 470010"), 2u);
}

TEST_F(TarmexDoorVentNotchTest, TheRuleRowsComputeFromConstants)
{
    for (long lUseCase : {31L, 58L, 71L, 95L}) {
        SCOPED_TRACE(lUseCase);
        CTestBarBuilder bar(lUseCase, 2000.0, L"470010", 30);
        // Field and joint are both present, so an empty list cannot be put down to an incomplete
        // bar. Just the use case changes from pass to pass.
        bar.Field(1, 40, 31, 7).Joint(1, 2, 0.0, 31).Working(2, 205, 1, 0);
        CDoorVentNotch notch(bar.Piece());
        EXPECT_TRUE(notch.Measures(WorkingOf(bar)).IsEmpty());
    }
}

// The expected strings list the turns, AE before RL before OU; an empty string means that nothing
// turns. For a door vent the rebate opposite the notched face decides OU: on face 4 that of side
// 6, on face 6 that of side 4, at the start that of side 2. Direction 3 gives OU, direction 5 does
// not. Face 4 adds RL in either case.
TEST_F(TarmexDoorVentNotchTest, TurnsTheReferencePoint)
{
    struct
    {
        const char* pszName;
        long lUseCase;
        std::function<void(CTestBarBuilder&)> fnBuild;
        const char* pszChanges;
    } aCases[] = {
        {"a door vent's left face, the right rebate opening inwards", 31,
         [](CTestBarBuilder& bar) { bar.Rebate(6, 1, 20.0, 5.0, 3).Joint(4, 1, 300.0, 31).Working(2, 205, 4, 0); }, "RL OU"},
        {"a door vent's right face, the left rebate opening outwards", 31,
         [](CTestBarBuilder& bar) { bar.Rebate(4, 1, 20.0, 5.0, 5).Joint(6, 1, 300.0, 31).Working(2, 205, 6, 0); }, ""},
        {"a door vent's far end measured from the other side", 31,
         [](CTestBarBuilder& bar) {
             bar.Joint(2, 2, 2000.0, 31).Working(2, 205, 2, 0);
             // The value 2 brings AE for this bar of use case 31; the coupling profile of use case
             // 162 further down gives the same with no joint at all.
             SetInfo(WorkingOf(bar), L"ProfileSide", 2);
         },
         "AE"},
        {"a window double vent hinged on the left", 95,
         [](CTestBarBuilder& bar) { bar.Field(1, 300, 22, 1).Rebate(4, 1, 20.0, 5.0, 3).Working(2, 205, 6); }, "OU"},
        {"a window double vent hinged on the right", 95,
         [](CTestBarBuilder& bar) { bar.Field(1, 300, 21, 1).Rebate(4, 1, 20.0, 5.0, 3).Working(2, 205, 6); }, ""},
        {"a door double vent standing on the left", 95,
         [](CTestBarBuilder& bar) {
             // The low four bits are 1, the code of the later left-standing row, and both rows
             // turn RL. Code 3, used for standing on the right, turns OU without RL.
             bar.Piece()->SetPositionCode(0x21);
             bar.Field(1, 40, 31, 7).Rebate(4, 1, 20.0, 5.0, 3).Working(2, 205, 6);
         },
         "RL OU"},
        {"a door double vent standing on the right", 95,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetPositionCode(3);
             // For a vent on the right the rebate of side 6 gives OU; on the left, in the row
             // above, it was the one of side 4.
             bar.Field(1, 40, 31, 7).Rebate(6, 1, 20.0, 5.0, 3).Working(2, 205, 6);
         },
         "OU"},
        {"a coupling profile", 162, [](CTestBarBuilder& bar) { bar.Rebate(6, 1, 20.0, 5.0, 3).Working(2, 238, 4); }, ""},
        {"a profile of a named notch type in an inward-opening field", 171,
         [](CTestBarBuilder& bar) { bar.Field(1, 40, 21).Working(2, 238, 4); }, "OU"},
        {"a profile of a named notch type in another field", 171,
         [](CTestBarBuilder& bar) { bar.Field(1, 40, 22).Working(2, 238, 4); }, ""},
        {"a profile of use case 58 turns nothing by its joint", 58,
         [](CTestBarBuilder& bar) { bar.Rebate(6, 1, 20.0, 5.0, 3).Joint(4, 1, 300.0, 31).Working(2, 205, 4, 0); }, ""},
        {"a rebate-compensation profile turns nothing by its joint", 71,
         [](CTestBarBuilder& bar) { bar.Rebate(6, 1, 20.0, 5.0, 3).Joint(4, 1, 300.0, 31).Working(2, 226, 4, 0); }, ""},
        {"an additional profile turns nothing by its joint", 450,
         [](CTestBarBuilder& bar) { bar.Rebate(6, 1, 20.0, 5.0, 3).Joint(4, 1, 300.0, 31).Working(2, 226, 4, 0); }, ""},
        {"a profile of use case 300 turns nothing by its joint", 300,
         [](CTestBarBuilder& bar) { bar.Rebate(6, 1, 20.0, 5.0, 3).Joint(4, 1, 300.0, 31).Working(2, 205, 4, 0); }, ""},
        {"a coupling profile measured from the other end", 162,
         [](CTestBarBuilder& bar) {
             bar.Working(2, 238, 4);
             SetInfo(WorkingOf(bar), L"ProfileSide", 2);
         },
         "AE"},
        {"a door vent's start, the far rebate opening inwards", 31,
         [](CTestBarBuilder& bar) { bar.Rebate(2, 1, 20.0, 5.0, 3).Joint(1, 1, 0.0, 31).Working(2, 205, 1, 0); }, "OU"},
        {"a door vent's right face, the left rebate opening inwards", 31,
         [](CTestBarBuilder& bar) { bar.Rebate(4, 1, 20.0, 5.0, 3).Joint(6, 1, 300.0, 31).Working(2, 205, 6, 0); }, "OU"},
        {"a door vent's left face, the right rebate opening outwards", 31,
         [](CTestBarBuilder& bar) { bar.Rebate(6, 1, 20.0, 5.0, 5).Joint(4, 1, 300.0, 31).Working(2, 205, 4, 0); }, "RL"},
        {"a door double vent standing on the left, its left rebate opening outwards", 95,
         [](CTestBarBuilder& bar) {
             bar.Piece()->SetPositionCode(1);
             // Two rebates with opposite directions: side 4 outward, side 6 inward. The missing OU
             // shows that for a vent standing on the left side 4 counts and side 6 does not.
             bar.Field(1, 40, 31, 7).Rebate(4, 1, 20.0, 5.0, 5).Rebate(6, 1, 20.0, 5.0, 3).Working(2, 205, 6);
         },
         "RL"},
        {"a window double vent hinged on the right, its right rebate opening inwards", 95,
         [](CTestBarBuilder& bar) { bar.Field(1, 300, 21, 1).Rebate(6, 1, 20.0, 5.0, 3).Working(2, 205, 6); }, "OU"},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(c.lUseCase, 2000.0, L"470010", 30);
        c.fnBuild(bar);
        CDoorVentNotch notch(bar.Piece());
        // RefChanges is asked on a fresh probe without a Classify call in the test, so the turns
        // are checked apart from the key.
        EXPECT_EQ(notch.RefChanges(WorkingOf(bar)), c.pszChanges);
    }
}
