// The nail and adhesive holes: the classification of bar and joint into the rule key, the measures the
// formulas see, the mirrored macros of wide butt joints, the question after missing cleat data and the
// joints that cannot be worked.

#include "JointHolesFixture.h"

#include "eav/Texts.h"
#include "pbz/PbzCancelException.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzField.h"
#include "pbz/PbzWorkPiece.h"
#include "workings/joint/TarmexNailsAndAdhesiveHole.h"

#include <functional>
#include <numbers>

namespace {

// Exposes the measure list that SetFormulaMeasure stored.
template <class TBase>
class CMeasured : public TBase
{
public:
    using TBase::TBase;
    CEavAttrList Measures() const { return this->GetFormula().GetMeasureList(); }
};
using CNails = CMeasured<CTarmexNailsHole>;
using CAdhesive = CMeasured<CTarmexAdhesiveHole>;

class NailsAndAdhesiveHoleTest : public CJointHolesTest
{
protected:
    // The key of a nails working of lWorkingType at the bar's joint 0; JointID into lJointID.
    std::string ClassifyWithJoint(long& lJointID, long lWorkingType = 201)
    {
        Bar().Working(2, lWorkingType, 1, 0);
        CNails hole(Bar().Piece());
        hole.SetWorking(LastWorking());
        EXPECT_TRUE(hole.SetWorkingConditions());
        lJointID = hole.GetJointingType();
        return KeyOf(hole);
    }
    std::string Classify(long lWorkingType = 201)
    {
        long lJointID = 0;
        return ClassifyWithJoint(lJointID, lWorkingType);
    }
    // The measures of a nails working at joint 0 after the key was built.
    CEavAttrList Measure()
    {
        Bar().Working(2, 201, 1, 0);
        CNails hole(Bar().Piece());
        hole.SetWorking(LastWorking());
        EXPECT_TRUE(hole.SetWorkingConditions());
        hole.SetFormulaMeasure();
        return hole.Measures();
    }
};

} // namespace

TEST_F(NailsAndAdhesiveHoleTest, MinimumChamberBySystemAndClass)
{
    struct SCase
    {
        long lSystem, lType;
        double dNails, dAdhesive;
    };
    const SCase aCases[] = {
        {30, 261, 81.0, 81.0},   {46, 261, 81.0, 81.0},  {30, 1, 10000.0, 10000.0}, {46, 7, 10000.0, 10000.0},
        {105, 1, 34.5, 54.5},    {168, 1, 33.5, 54.5},   {226, 1, 33.5, 54.5},      {227, 1, 33.5, 54.5},
        {86, 1, 26.5, 44.5},     {173, 1, 26.5, 44.5},   {12, 261, 26.5, 54.5},
    };
    for (const SCase& c : aCases) {
        NewBar(8, 1000.0, L"470010", c.lSystem).Piece()->SetProfileType(c.lType);
        EXPECT_EQ(CTarmexNailsHole(Bar().Piece()).GetMinChamber(), c.dNails) << c.lSystem << "/" << c.lType;
        EXPECT_EQ(CTarmexAdhesiveHole(Bar().Piece()).GetMinChamber(), c.dAdhesive) << c.lSystem << "/" << c.lType;
    }
    // The first system that is set counts.
    NewBar(8).Piece()->SetSystemIDs(12, 0, 105);
    EXPECT_EQ(CTarmexNailsHole(Bar().Piece()).GetMinChamber(), 34.5);
}

TEST_F(NailsAndAdhesiveHoleTest, MitreKeysAndTheirFallback)
{
    struct SCase
    {
        const char* pszCase;
        long lSystem, lUseCase, lType;
        const char* pszKey;
        const wchar_t* pszArticle = L"470010";
        bool bOpenOut = false;
        long lConnectorType = 2;
    };
    const SCase aCases[] = {
        {"type in no list", 12, 8, 7777, "System=12|Dummy=-1|CleatType=2|Profile=470010"},
        {"system 111 knows no type 53", 111, 8, 53, "System=111|Dummy=-1|CleatType=2|Profile=470010"},
        {"system 111 type 290", 111, 8, 290, "System=111|ProfileType=Tuerfluegel|CleatType=2|Dummy=-1"},
        {"type 53 elsewhere", 12, 8, 53, "System=12|ProfileType=T-Profil|CleatType=2|Dummy=-1"},
        {"system 18 type 567", 18, 8, 567, "System=18|ProfileType=-1|CleatType=2|Dummy=symmetrisches T-Profil aussen"},
        {"system 18 other type", 18, 8, 53, "System=18|Dummy=-1|CleatType=2|Profile=470010"},
        {"frame L-profile", 12, 8, 1, "System=12|ProfileType=L-Profil|CleatType=2|Dummy=-1"},
        {"plain sash bar 909", 12, 8, 909, "System=12|ProfileType=Blendrahmen 3 Laufschienen|CleatType=2|CleatSort=5"},
        {"system 237 chamber", 237, 8, 196, "System=237|ProfileType=Fluegel|CleatType=2|Chamber=24.0"},
        // The frame L-profiles by their master-data sides: an expansion side before a frame side, a frame
        // side before the stop side 21, and 21 only without 837.
        {"L-profile with side 61", 12, 8, 2, "System=12|ProfileType=DehnPr|CleatType=2|Dummy=-1", L"SIDE61"},
        {"L-profile with side 316", 12, 8, 54, "System=12|ProfileType=DehnPr|CleatType=2|Dummy=-1", L"SIDE316"},
        {"L-profile with side 313", 12, 8, 209, "System=12|ProfileType=TBL|CleatType=2|Dummy=-1", L"SIDE313"},
        {"L-profile with side 840", 12, 8, 514, "System=12|ProfileType=TBL|CleatType=2|Dummy=-1", L"SIDE840"},
        {"L-profile with side 842", 12, 8, 1235, "System=12|ProfileType=TBL|CleatType=2|Dummy=-1", L"SIDE842"},
        {"L-profile with side 21", 12, 8, 428, "System=12|ProfileType=TBL|CleatType=2|Dummy=-1", L"SIDE21"},
        {"L-profile with sides 21 and 837", 12, 8, 948, "System=12|ProfileType=L-Profil|CleatType=2|Dummy=-1",
         L"SIDE21_837"},
        {"open-out L-profile", 12, 8, 562, "System=12|ProfileType=L-Profil open out|CleatType=2|Dummy=-1", L"470010",
         true},
        {"open-out L-profile with side 61", 12, 8, 1, "System=12|ProfileType=DehnPr|CleatType=2|Dummy=-1", L"SIDE61",
         true},
        // The T-profiles.
        {"T-profile with side 697", 12, 8, 3, "System=12|ProfileType=T-Profil mit L-Seite spezial Lumeno C|CleatType=2|Dummy=-1",
         L"SIDE697"},
        {"T-profile", 12, 8, 1058, "System=12|ProfileType=T-Profil|CleatType=2|Dummy=-1"},
        {"open-out T-profile", 12, 8, 52, "System=12|ProfileType=T-Profil open out|CleatType=2|Dummy=-1", L"470010",
         true},
        // The other profile types of frames, transoms and sliding systems.
        {"FEBL profile", 12, 8, 533, "System=12|ProfileType=FEBL|CleatType=2|Dummy=-1"},
        {"Z-profile with wall attachment", 12, 8, 57, "System=12|ProfileType=Z-Profil mit Wandanschluss|CleatType=2|Dummy=-1"},
        {"expansion profile", 12, 8, 266, "System=12|ProfileType=DehnPr|CleatType=2|Dummy=-1"},
        {"TBL profile", 12, 8, 1269, "System=12|ProfileType=TBL|CleatType=2|Dummy=-1"},
        {"TEBL of a 24 mm chamber", 12, 8, 72, "System=12|ProfileType=TEBL|CleatType=2|Dummy=-1"},
        {"door vent as TBL", 12, 8, 1194, "System=12|ProfileType=Türflügel als TBL|CleatType=2|Dummy=-1"},
        {"QV120 frame", 12, 8, 197, "System=12|ProfileType=Blendrahmen QV120|CleatType=2|Dummy=-1"},
        {"Z door frame", 12, 8, 682, "System=12|ProfileType=Z-Tuerblendrahmen|CleatType=2|Dummy=-1"},
        {"Z-profile", 12, 8, 258, "System=12|ProfileType=Z-Profil|CleatType=2|Dummy=-1"},
        {"change profile glazed inside", 12, 8, 547,
         "System=12|ProfileType=Wechselprofil innen Verglasung|CleatType=2|Dummy=-1"},
        {"open-out change profile glazed inside", 12, 8, 547,
         "System=12|ProfileType=Wechselprofil innen Verglasung open out|CleatType=2|Dummy=-1", L"470010", true},
        {"Fervo L-profile", 12, 8, 565, "System=12|ProfileType=L-Fervoprofil|CleatType=2|Dummy=-1"},
        {"Fervo T-profile", 12, 8, 574, "System=12|ProfileType=T-Fervoprofil|CleatType=2|Dummy=-1"},
        {"hidden-drainage T-profile", 12, 8, 575,
         "System=12|ProfileType=T-Profil verdecktliegende Entwässerung|CleatType=2|Dummy=-1"},
        {"frame 833", 12, 8, 833, "System=12|ProfileType=Blendrahmen|CleatType=2|Dummy=-1"},
        {"sliding frame 893", 12, 8, 893, "System=12|ProfileType=Blendrahmen 2 Laufschienen 2X|CleatType=2|CleatSort=5"},
        {"sliding vent 895", 12, 8, 895, "System=12|ProfileType=Fluegelrahmen Oben Unten QV 2X|CleatType=2|CleatSort=5"},
        {"sliding vent 900", 12, 8, 900, "System=12|ProfileType=Fluegelrahmen seitlich QV 2X|CleatType=2|CleatSort=5"},
        {"centre profile 903", 12, 8, 903, "System=12|ProfileType=Mittelpunktprofile 2X|CleatType=2|CleatSort=5"},
        {"toplight frame 904", 12, 8, 904, "System=12|ProfileType=OberlichtBlendrahmen 2X|CleatType=2|CleatSort=5"},
        {"sliding frame 905", 12, 8, 905,
         "System=12|ProfileType=Blendrahmen 2 Laufschienen mit Oberlicht 2X|CleatType=2|CleatSort=5"},
        {"sliding frame 905 in system 66", 66, 8, 905,
         "System=66|ProfileType=Blendrahmen 2 Laufschienen mit Oberlicht 2X|CleatType=2|Profile=470010"},
        {"sliding frame 907", 12, 8, 907,
         "System=12|ProfileType=Blendrahmen 2 Laufschienen Anschluss 50N 2X|CleatType=2|CleatSort=5"},
        {"sash bar 911", 12, 8, 911, "System=12|ProfileType=Sprosse 2X|CleatType=2|CleatSort=5"},
        {"vent cover 920", 12, 8, 920, "System=12|ProfileType=FluegelAbdeckprofil_QV18N|CleatType=2|CleatSort=5"},
        {"vent 921", 12, 8, 921, "System=12|ProfileType=Fluegel_QV18N|CleatType=2|CleatSort=5"},
        {"sash bar 923", 12, 8, 923, "System=12|ProfileType=Sprosse 18N|CleatType=2|CleatSort=5"},
        {"toplight frame 936", 12, 8, 936, "System=12|ProfileType=Blendrahmen Oberlicht|CleatType=2|CleatSort=5"},
        {"parapet 989", 12, 8, 989, "System=12|ProfileType=Bruestungsprofil|CleatType=2|Dummy=-1"},
        {"sliding frame 1009", 12, 8, 1009, "System=12|ProfileType=Blendrahmen 2 Laufschienen|CleatType=2|Dummy=-1"},
        {"sliding frame 1161", 12, 8, 1161, "System=12|ProfileType=Blendrahmen 3 Laufschienen|CleatType=2|Dummy=-1"},
        {"sliding frame 1299", 12, 8, 1299, "System=12|ProfileType=Blendrahmen 1 Laufschiene|CleatType=2|Dummy=-1"},
        // The profile types named only in the last row of the table.
        {"Sorvel pivot vent 333", 12, 8, 333, "System=12|ProfileType=Sorvel Wendefluegel|CleatType=2|Dummy=-1"},
        {"Lumeno T-profile 544", 12, 8, 544, "System=12|ProfileType=T-Profil aussen Lumeno C|CleatType=2|Dummy=-1"},
        {"Pivora L-profile 553", 12, 8, 553, "System=12|ProfileType=L-Pivora|CleatType=2|Dummy=-1"},
        {"Pivora vent 550", 12, 8, 550, "System=12|ProfileType=Fluegel-Pivora|CleatType=2|Dummy=-1"},
        {"Pivora FEBL 555", 12, 8, 555, "System=12|ProfileType=FEBL-Pivora|CleatType=2|Dummy=-1"},
        {"bottom rail 685 in system 46", 46, 8, 685, "System=46|ProfileType=SockelE|CleatType=2|Dummy=-1"},
        {"bottom rail 1257 in system 44", 44, 8, 1257, "System=44|ProfileType=SockelE|CleatType=2|Dummy=-1"},
        {"bottom rail 685 in another system: fallback", 12, 8, 685, "System=12|Dummy=-1|CleatType=2|Profile=470010"},
        {"system 111 frame 482", 111, 8, 482, "System=111|ProfileType=Blendrahmen|CleatType=2|Dummy=-1"},
        // Connector type 4 names the bar by its use case before anything else.
        {"connector 4 on a vent", 12, 27, 15, "System=12|ProfileType=Fluegel|CleatType=4|Dummy=-1", L"470010", false, 4},
        {"connector 4 on a door vent", 12, 31, 2, "System=12|ProfileType=Türflügel|CleatType=4|Dummy=-1", L"470010", false,
         4},
        {"connector 4 on a door vent of use case 166", 12, 166, 2, "System=12|ProfileType=Türflügel|CleatType=4|Dummy=-1",
         L"470010", false, 4},
        {"connector 4 on another frame", 12, 8, 1, "System=12|ProfileType=-1|CleatType=4|Dummy=-1", L"470010", false, 4},
        // Vents by their vent frame type (none in these master data) and system.
        {"vent", 12, 27, 2, "System=12|ProfileType=|CleatType=2|Dummy=-1"},
        {"Pivora vent", 12, 27, 939, "System=12|ProfileType=Fluegel-Pivora|CleatType=2|Dummy=-1"},
        {"vent of system 37 names its article", 37, 27, 2, "System=37|ProfileType=|CleatType=2|Profile=470010"},
        {"vent of system 9 names its article", 9, 359, 2, "System=9|ProfileType=|CleatType=2|Dummy=-1"},
    };
    for (const SCase& c : aCases) {
        NewBar(c.lUseCase, 1000.0, c.pszArticle, c.lSystem).Joint(1, 2, 0.0, 8);
        Bar().Piece()->SetOpenOut(c.bOpenOut);
        Bar().Piece()->SetProfileType(c.lType);
        Bar().Piece()->SetChamber(24.0);
        Bar().GetJoint(0)->SetConnectorType(static_cast<PBZ::EPbzCleatType>(c.lConnectorType));
        Bar().GetJoint(0)->SetConnectorSort(static_cast<PBZ::EPbzCleatSort>(5));
        long lJointID = 0;
        EXPECT_EQ(ClassifyWithJoint(lJointID), c.pszKey) << c.pszCase;
        EXPECT_EQ(lJointID, 2) << c.pszCase;
    }
}

TEST_F(NailsAndAdhesiveHoleTest, ButtKeys)
{
    struct SCase
    {
        const char* pszCase;
        long lSystem, lType;
        const wchar_t* pszArticle;
        const char* pszKey;
    };
    const SCase aCases[] = {
        {"smooth-edged door bolt", 12, 497, L"470010", "System=12|WithNotch=0|CleatType=0|ProfileType=Tür-Riegel mit glatter Kante"},
        {"WF at 4.0", 56, 7777, L"REIN40", "System=56|WithNotch=0|CleatType=0|ReinDeOutside_2=1"},
        {"WF below 4.0", 56, 7777, L"REIN399", "System=56|WithNotch=0|CleatType=0|ReinDeOutside_2=0"},
        {"static outside variant", 55, 7777, L"STATIC",
         "System=55|ProfileType=WithStaticOutsideAngular|ReinDeOutside=12.5|ConnReinDeOutside=8"},
        {"fire protection, one welt", 68, 7777, L"470010", "System=68|WithNotch=0|CleatType=0|ProfileType=L-Profil"},
        // The profile types that name themselves in every system.
        {"Z-profile with wall attachment", 12, 57, L"470010",
         "System=12|WithNotch=0|CleatType=0|ProfileType=Z-Profil mit Wandanschluss"},
        {"outer corner post", 12, 64, L"470010", "System=12|WithNotch=0|CleatType=0|ProfileType=AussenEckPfosten"},
        {"inner corner post", 12, 65, L"470010", "System=12|WithNotch=0|CleatType=0|ProfileType=InnenEckpfosten"},
        {"base 331", 12, 331, L"470010", "System=12|WithNotch=0|CleatType=0|ProfileType=Sockel"},
        {"bottom rail 1003 outside the Ovin systems", 12, 1003, L"470010",
         "System=12|WithNotch=0|CleatType=0|ProfileType=SockelE"},
        {"narrow AK sash bar", 12, 490, L"470010", "System=12|WithNotch=0|CleatType=0|ProfileType=Sprosse AK"},
        {"QV120 sash bar without a deep rebate", 12, 582, L"470010",
         "System=12|WithNotch=0|CleatType=0|ProfileType=Sprosse QV120"},
        {"panel bottom rail", 12, 604, L"470010", "System=12|WithNotch=0|CleatType=0|ProfileType=PaneelSockelE"},
        {"vent sash bar inside", 12, 637, L"470010", "System=12|WithNotch=0|CleatType=0|ProfileType=Fluegelsprosse innen 50"},
        {"vent sash bar outside", 12, 638, L"470010",
         "System=12|WithNotch=0|CleatType=0|ProfileType=Fluegelsprosse aussen 50"},
        {"QV120+ mullion", 12, 699, L"470010", "System=12|WithNotch=0|CleatType=0|ProfileType=Pfosten QV120+"},
        {"centre mullion", 12, 1300, L"470010", "System=12|WithNotch=0|CleatType=0|ProfileType=Mittelpfosten"},
        // The other profile types of an Ovin system that is no WF system.
        {"Ovin, bottom rail free of clamping", 57, 219, L"470010",
         "System=57|WithNotch=0|CleatType=0|ProfileType=SockelE, klemmfrei"},
        {"Ovin, door vent free of clamping", 57, 220, L"470010",
         "System=57|WithNotch=0|CleatType=0|ProfileType=Türflügel, klemmfrei"},
        {"Ovin, symmetric T-profile", 57, 542, L"470010",
         "System=57|WithNotch=0|CleatType=0|ProfileType=symmetrisches T-Profil aussen"},
        {"Ovin, Lumeno T-profile", 57, 544, L"470010", "System=57|WithNotch=0|CleatType=0|ProfileType=T-Profil aussen Lumeno C"},
        {"Ovin, Pivora mullion", 57, 554, L"470010", "System=57|WithNotch=0|CleatType=0|ProfileType=Pfosten Pivora"},
        {"Ovin, Fervo T-profile", 57, 574, L"470010", "System=57|WithNotch=0|CleatType=0|ProfileType=T-Fervoprofil"},
        {"Ovin, Lumeno special T", 57, 1101, L"470010", "System=57|WithNotch=0|CleatType=0|ProfileType=T-speziall Lumeno C"},
        {"Ovin, transom frame", 57, 1150, L"470010", "System=57|WithNotch=0|CleatType=0|ProfileType=Riegel-Rahmen"},
        {"Ovin, other profile", 57, 7777, L"470010", "System=57|WithNotch=0|CleatType=0|Dummy=-1"},
        {"Ovin WF system, other profile: by the system", 55, 7777, L"470010",
         "System=55|WithNotch=0|CleatType=0|ReinDeOutside_2=0"},
        // System 81 names its Fervo profiles after the rest.
        {"system 81, Fervo T-profile", 81, 574, L"470010", "System=81|WithNotch=0|CleatType=0|ProfileType=T-Fervoprofil"},
        {"system 81, hidden-drainage T-profile", 81, 575, L"470010",
         "System=81|WithNotch=0|CleatType=0|ProfileType=T-Profil verdecktliegende Entwässerung"},
    };
    for (const SCase& c : aCases) {
        NewBar(8, 1000.0, c.pszArticle, c.lSystem).Joint(4, 1, 400.0, 9);
        Bar().Piece()->SetProfileType(c.lType);
        Bar().GetJoined(0)->SetArticleNo(L"CONNSTATIC");
        EXPECT_EQ(Classify(), c.pszKey) << c.pszCase;
    }
}

TEST_F(NailsAndAdhesiveHoleTest, BoundariesOfTheClassification)
{
    struct SCase
    {
        const char* pszCase;
        std::function<void()> fnBuild; // builds the bar with joint 0
        const char* pszKey;
    };
    const auto Butt = [this](long lSystem, long lType, const wchar_t* pszArticle = L"470010") {
        return [=, this] {
            auto& bar = NewBar(8, 1000.0, pszArticle, lSystem);
            bar.Joint(4, 1, 400.0, 9);
            bar.Piece()->SetProfileType(lType);
        };
    };
    const auto Mitre = [this](long lSystem, long lUseCase, long lType, const wchar_t* pszArticle = L"470010") {
        return [=, this] {
            auto& bar = NewBar(lUseCase, 1000.0, pszArticle, lSystem);
            bar.Joint(1, 2, 0.0, 8);
            bar.Piece()->SetProfileType(lType);
        };
    };
    const auto With = [this](auto fnBuild, std::function<void(CTestBarBuilder&)> fnMore) {
        return [=, this] {
            fnBuild();
            fnMore(Bar());
        };
    };
    const SCase aCases[] = {
        {"centre glazing at 25.0", With(Butt(86, 7777), [](CTestBarBuilder& b) { b.Rebate(6, 1, 10.0, 25.0); }),
         "System=86|WithNotch=0|CleatType=0|mittige Verglasung=1"},
        {"centre glazing at 24.99", With(Butt(86, 7777), [](CTestBarBuilder& b) { b.Rebate(6, 1, 10.0, 24.99); }),
         "System=86|WithNotch=0|CleatType=0|mittige Verglasung=0"},
        {"QV120 stop at 13.4", With(Mitre(223, 8, 192), [](CTestBarBuilder& b) { b.Rebate(4, 1, 10.0, 13.4); }),
         "System=223|ProfileType=Blendrahmen QV120 mit Anschlag|CleatType=0|Dummy=-1"},
        {"QV120 stop at 13.41", With(Mitre(223, 8, 192), [](CTestBarBuilder& b) { b.Rebate(4, 1, 10.0, 13.41); }),
         "System=223|ProfileType=Blendrahmen QV120|CleatType=0|Dummy=-1"},
        {"flush base at 60.0", With(Butt(25, 86), [](CTestBarBuilder& b) { b.Piece()->SetDepth(60.0); }),
         "System=25|WithNotch=0|CleatType=0|ProfileType=Sockel, buendig"},
        {"base at 60.01", With(Butt(25, 86), [](CTestBarBuilder& b) { b.Piece()->SetDepth(60.01); }),
         "System=25|WithNotch=0|CleatType=0|ProfileType=Sockel"},
        {"pattern 20.5", Mitre(90, 8, 47, L"DIFF205"), "System=90|ProfileType=FEBL|CleatType=0|BOHRBILD=5"},
        {"pattern 27.5 with 7.9", Mitre(90, 8, 47, L"DIFF27579"), "System=90|ProfileType=FEBL|CleatType=0|BOHRBILD=8"},
        {"pattern 27.5", Mitre(90, 8, 47, L"DIFF275"), "System=90|ProfileType=FEBL|CleatType=0|BOHRBILD=4"},
        {"pattern 30.5", Mitre(90, 8, 47, L"DIFF305"), "System=90|ProfileType=FEBL|CleatType=0|BOHRBILD=3"},
        {"pattern 30.6", Mitre(90, 8, 47, L"DIFF306"), "System=90|ProfileType=FEBL|CleatType=0|BOHRBILD=0"},
        {"welts of 0.1", With(Butt(30, 7777), [](CTestBarBuilder& b) { b.Rebate(4, 1, 0.1).Rebate(6, 1, 0.1); }),
         "System=30|WithNotch=0|CleatType=0|ProfileType=-1"},
        {"welts above 0.1", With(Butt(30, 7777), [](CTestBarBuilder& b) { b.Rebate(4, 1, 0.11).Rebate(6, 1, 0.11); }),
         "System=30|WithNotch=0|CleatType=0|ProfileType=T-Profil"},
        {"door vent chamber 65.0", With(Mitre(12, 31, 11), [](CTestBarBuilder& b) { b.Piece()->SetChamber(65.0); }),
         "System=12|ProfileType=|CleatType=0|ConnProfileType="},
        {"door vent chamber 65.01", With(Mitre(12, 31, 11), [](CTestBarBuilder& b) { b.Piece()->SetChamber(65.01); }),
         "System=12|ProfileType=, breit|CleatType=0|ConnProfileType="},
        {"bar-end notch on the joint's side", With(Butt(12, 7777), [](CTestBarBuilder& b) { b.Working(2, 211, 4); }),
         "System=12|WithNotch=1|CleatType=0|Dummy=-1"},
        {"joint of type 3", [this] { NewBar(8).Joint(4, 3, 400.0, 9); },
         "System=12|Dummy=-1|CleatType=-1|Dummy=-1"},
    };
    for (const SCase& c : aCases) {
        c.fnBuild();
        EXPECT_EQ(Classify(), c.pszKey) << c.pszCase;
    }
}

TEST_F(NailsAndAdhesiveHoleTest, FreeWorkingsAreKeyedByTheTwoArticles)
{
    for (long lWorkingType : {242L, 244L}) {
        NewBar(8, 1000.0, L"470010", 55).Joint(4, 1, 400.0, 9);
        Bar().GetJoined(0)->SetArticleNo(L"CONNSTATIC");
        long lJointID = 0;
        EXPECT_EQ(ClassifyWithJoint(lJointID, lWorkingType), "Dummy=-1|Profile=470010|ConnProfile=CONNSTATIC|Dummy=-1");
        EXPECT_EQ(lJointID, 1);
    }
}

TEST_F(NailsAndAdhesiveHoleTest, RebateSideAndLeftRightChange)
{
    // A butt joint whose parent has no field after it takes rebate side 6 and changes left and right; a
    // mitre on side 1 takes side 4 and never does.
    NewBar(8).Joint(4, 1, 400.0, 9).Joint(1, 2, 0.0, 8).Working(2, 201, 4, 0).Working(2, 201, 1, 1);
    CNails butt(Bar().Piece());
    butt.SetWorking(Bar().Piece()->GetWorkingCollection()[0]);
    ASSERT_TRUE(butt.SetWorkingConditions());
    EXPECT_EQ(butt.GetWeltSide(), PBZ::eSideRight);
    EXPECT_TRUE(butt.IsChangeLeftRight());
    CNails mitre(Bar().Piece());
    mitre.SetWorking(Bar().Piece()->GetWorkingCollection()[1]);
    ASSERT_TRUE(mitre.SetWorkingConditions());
    EXPECT_EQ(mitre.GetWeltSide(), PBZ::eSideLeft);
    EXPECT_FALSE(mitre.IsChangeLeftRight());

    // Between an opening field and a fixed one the rebate faces away from the opening.
    struct SCase
    {
        long lBeforeType, lAfterType;
        PBZ::EProfileSide eSide;
    };
    for (const SCase& c : {SCase{300, 0, PBZ::eSideRight}, SCase{0, 300, PBZ::eSideLeft}, SCase{300, 300, PBZ::eSideLeft}}) {
        NewBar(8).Field(1, c.lBeforeType).Field(2, c.lAfterType).Joint(4, 1, 400.0, 9, 1, 2).Working(2, 201, 4, 0);
        CNails hole(Bar().Piece());
        hole.SetWorking(LastWorking());
        ASSERT_TRUE(hole.SetWorkingConditions());
        EXPECT_EQ(hole.GetWeltSide(), c.eSide) << c.lBeforeType << "/" << c.lAfterType;
    }
}

TEST_F(NailsAndAdhesiveHoleTest, MitreAngleIsHalvedOnEitherHalf)
{
    AddCleatData(L"EW-72", {{L"AxisDistance1", L"12"}, {L"DrillingDistance", L"50"}, {L"InverseSide", L"1"}});
    for (double dPosition : {0.0, 1000.0}) {
        NewBar(8).Joint(dPosition == 0.0 ? 1 : 2, 2, dPosition, 8);
        Bar().GetJoint(0)->SetConnectorType(static_cast<PBZ::EPbzCleatType>(3));
        Bar().GetJoint(0)->SetConnectors({CPbzConnector(L"EW-72", 41)});
        const CEavAttrList measures = Measure();
        EXPECT_DOUBLE_EQ(measures.GetDouble(L"Angle"), 45.0) << dPosition;
        EXPECT_EQ(measures.GetDouble(L"CleatDistance"), 12.0);
        EXPECT_EQ(measures.GetDouble(L"Offset"), 6.5);
        EXPECT_FALSE(measures.Includes(L"HalfWidth")) << "a mitre has no half width";
    }
    // Another connector type gives no connector measures at all.
    NewBar(8).Joint(1, 2, 0.0, 8);
    const CEavAttrList plain = Measure();
    EXPECT_FALSE(plain.Includes(L"Angle") || plain.Includes(L"CleatDistance") || plain.Includes(L"Offset"));
}

TEST_F(NailsAndAdhesiveHoleTest, HalfWidthKeepsTheLeftRebateAroundTheRightAngle)
{
    AddCleatData(L"EW-72", {{L"ChamberAxisDistance1", L"9.5"}});
    struct SCase
    {
        double dAngle;
        double dHalfWidth; // left welt 10 or right welt 20, plus half the chamber (15)
    };
    const SCase aCases[] = {
        {1.5706963267948966, 25.0}, {std::numbers::pi / 2.0, 25.0}, {1.5708963267948965, 25.0},
        {1.5706963267948, 35.0}, {1.5708963267949, 25.0},
    };
    for (const SCase& c : aCases) {
        NewBar(8).Rebate(4, 1, 10.0).Rebate(6, 1, 20.0).Joint(4, 1, 400.0, 9, 0, 0, c.dAngle);
        Bar().Piece()->SetChamber(30.0);
        Bar().GetJoint(0)->SetConnectorType(static_cast<PBZ::EPbzCleatType>(3));
        Bar().GetJoint(0)->SetConnectors({CPbzConnector(L"EW-72", 41)});
        const CEavAttrList measures = Measure();
        EXPECT_EQ(measures.GetDouble(L"HalfWidth"), c.dHalfWidth) << c.dAngle;
        EXPECT_EQ(measures.GetDouble(L"CleatDistance"), 9.5);
        EXPECT_EQ(measures.GetDouble(L"Offset"), 0.0);
    }
}

TEST_F(NailsAndAdhesiveHoleTest, InsertDepthOf53_5IsCorrected)
{
    for (const auto& [pszArticle, dExpected] : {std::pair{L"INSERT535", 53.8}, {L"INSERT5349", 53.49}}) {
        NewBar(8, 1000.0, pszArticle, 223).Joint(1, 2, 0.0, 8);
        Bar().Piece()->SetProfileType(196);
        EXPECT_DOUBLE_EQ(Measure().GetDouble(L"dInsertDepth"), dExpected);
    }
    NewBar(8, 1000.0, L"INSERT535", 12).Joint(1, 2, 0.0, 8);
    Bar().Piece()->SetProfileType(196);
    EXPECT_FALSE(Measure().Includes(L"dInsertDepth")) << "only systems 223 and 237";
}

TEST_F(NailsAndAdhesiveHoleTest, MissingCleatDataIsAskedOnceAndNoStopsTheJob)
{
    const auto Build = [&] {
        NewBar(8).Joint(4, 1, 400.0, 9).Working(2, 201, 4, 0);
        Bar().Piece()->SetChamber(30.0);
        Bar().GetJoint(0)->SetConnectorType(static_cast<PBZ::EPbzCleatType>(4));
        Bar().GetJoint(0)->SetConnectors({CPbzConnector(L"100%s", 41)});
    };
    AddJointRule(1, 201, 1, {L"System", L"12", L"WithNotch", L"0", L"CleatType", L"4"}, 100, {L"Chamber*10", L"5", L"5"});

    // Yes: the measures go on without the connector's; the mirrored pass does not ask again.
    Build();
    m_ui->QueueAnswer(IDYES);
    const CTVector<CTarmexMacro> macros = CTarmexNailsHole(Bar().Piece()).Go(LastWorking());
    EXPECT_EQ(macros.size(), 2u);
    ASSERT_EQ(m_ui->GetQuestions().size(), 1u);
    EXPECT_EQ(m_ui->GetQuestions()[0].strText,
              CEavException::FormatText(DbiGetText(31657), CString(L"100%s"))) << "the article is no format";

    // No: the job is cancelled and the creator knows it.
    Build();
    m_ui->QueueAnswer(IDNO);
    EXPECT_THROW(CTarmexNailsHole(Bar().Piece()).Go(LastWorking()), CPbzCancelException);
    EXPECT_TRUE(m_creator.IsCancel());
}

TEST_F(NailsAndAdhesiveHoleTest, WideButtJointGetsMirroredTruncatedMacros)
{
    // Rebate side 6 first (welt 20), then the mirrored pass over side 4 (welt 10): 200.6 rounds to 201,
    // 100.6 truncates to 100. The left/right change of the butt on side 6 turns both lists.
    AddJointRule(1, 201, 1, {L"System", L"12", L"WithNotch", L"0", L"CleatType", L"0"}, 100,
                 {L"Chamber*10", L"Welt*10+0.6", L"5"});
    AddJointRule(2, 201, 1, {L"System", L"12", L"WithNotch", L"0", L"CleatType", L"0"}, 330, {L"1", L"1", L"1"});
    AddJointRule(3, 202, 1, {L"System", L"12", L"WithNotch", L"0", L"CleatType", L"0"}, 100, {L"1", L"1", L"1"});
    NewBar(8).Rebate(4, 1, 10.0).Rebate(6, 1, 20.0).Joint(4, 1, 400.0, 9).Working(2, 201, 4, 0);
    Bar().Piece()->SetChamber(30.0);
    const CTVector<CTarmexMacro> macros = CTarmexNailsHole(Bar().Piece()).Go(LastWorking());
    ASSERT_EQ(macros.size(), 2u) << "the refused macro 330 adds none in either pass";
    EXPECT_EQ(MeasuresOf(macros[0]), "100:300,201,5 AOR");
    EXPECT_EQ(MeasuresOf(macros[1]), "100:300,100,5,0,0,0,0,0,0,0,0,0 AOL");

    // At the minimum chamber the bar is not wide: the rule macros only.
    NewBar(8).Rebate(4, 1, 10.0).Rebate(6, 1, 20.0).Joint(4, 1, 400.0, 9).Working(2, 201, 4, 0);
    Bar().Piece()->SetChamber(26.5);
    EXPECT_EQ(CTarmexNailsHole(Bar().Piece()).Go(LastWorking()).size(), 1u);
    // The adhesive holes need 54.5.
    NewBar(8).Rebate(4, 1, 10.0).Rebate(6, 1, 20.0).Joint(4, 1, 400.0, 9).Working(2, 202, 4, 0);
    Bar().Piece()->SetChamber(30.0);
    EXPECT_EQ(CTarmexAdhesiveHole(Bar().Piece()).Go(LastWorking()).size(), 1u);
}

TEST_F(NailsAndAdhesiveHoleTest, ExtraMacrosStopAtAnInvalidMeasure)
{
    // The mirrored pass over side 4 (welt 0) gives a negative measure: told once, no mirrored macro.
    AddJointRule(1, 201, 1, {L"System", L"12", L"WithNotch", L"0", L"CleatType", L"0"}, 100,
                 {L"Chamber*10", L"Welt*10-1", L"5"});
    NewBar(8).Rebate(6, 1, 20.0).Joint(4, 1, 400.0, 9).Working(2, 201, 4, 0);
    Bar().Piece()->SetChamber(30.0);
    EXPECT_EQ(CTarmexNailsHole(Bar().Piece()).Go(LastWorking()).size(), 1u);
    ASSERT_EQ(m_ui->GetMessages().size(), 1u);
    EXPECT_NE(m_ui->GetMessages()[0].strText.Find(L"-0.1"), -1);
}

TEST_F(NailsAndAdhesiveHoleTest, IncompleteJointsGiveNoMacros)
{
    AddJointRule(1, 201, 1, {}, 100, {L"1", L"1", L"1"});
    AddJointRule(2, 244, 1, {}, 100, {L"1", L"1", L"1"});
    for (long lWorkingType : {201L, 244L}) {
        // No connection at all.
        NewBar(8).Working(2, lWorkingType, 4);
        EXPECT_TRUE(CTarmexNailsHole(Bar().Piece()).Go(LastWorking()).empty());
        // No counterpart.
        NewBar(8).Joint(4, 1, 400.0, 9).Working(2, lWorkingType, 4, 0);
        Bar().GetJoint(0)->SetPartnerConnection(nullptr);
        EXPECT_TRUE(CTarmexNailsHole(Bar().Piece()).Go(LastWorking()).empty());
        // No connected profile.
        NewBar(8).Joint(4, 1, 400.0, 9).Working(2, lWorkingType, 4, 0);
        Bar().GetJoint(0)->SetConnectedProfile(nullptr);
        EXPECT_TRUE(CTarmexNailsHole(Bar().Piece()).Go(LastWorking()).empty());
    }
    EXPECT_TRUE(m_ui->GetMessages().empty());
}

TEST_F(NailsAndAdhesiveHoleTest, FormulaErrorInTheExtraMacrosIsAskedWithTheConnection)
{
    // M4 lies beyond the macro's three measures: the base never evaluates it, the mirrored pass does.
    AddJointRule(1, 201, 1, {L"System", L"12", L"WithNotch", L"0", L"CleatType", L"0"}, 100,
                 {L"Chamber*10", L"5", L"5", L"Unknown*2"});
    const auto Build = [&] {
        NewBar(8).Joint(4, 1, 400.0, 9).Working(2, 201, 4, 0);
        Bar().Piece()->SetChamber(30.0);
    };

    // No: the measure becomes -9999 and the work goes on (the machine never receives measure 4).
    Build();
    m_ui->QueueAnswer(IDNO);
    const CTVector<CTarmexMacro> macros = CTarmexNailsHole(Bar().Piece()).Go(LastWorking());
    ASSERT_EQ(macros.size(), 2u);
    EXPECT_EQ(macros[1].GetMasses().at(4), -9999);
    ASSERT_EQ(m_ui->GetQuestions().size(), 1u);
    EXPECT_EQ(m_ui->GetQuestions()[0].strText.Left(55), L"WorkPiece = Stab, Working = Nagelbohrung, Connection = ");
    EXPECT_NE(m_ui->GetQuestions()[0].strText.Find(DbiGetText(31620) + L" ?"), -1);

    // Yes: the job stops, with the creator's cancel flag set.
    Build();
    m_ui->QueueAnswer(IDYES);
    EXPECT_THROW(CTarmexNailsHole(Bar().Piece()).Go(LastWorking()), CPbzCancelException);
    EXPECT_TRUE(m_creator.IsCancel());
}
