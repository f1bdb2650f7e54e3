// The notches of the demo project over the demo rules: the mullion's ends, the vent corner's brow
// notches and the door leaf's corners each find their rule row and give its macro.

#include "NotchTestSupport.h"
#include "pbz/PbzProject.h"
#include "pbz/PbzWorkPiece.h"
#include "support/DemoProjectFixture.h"

#include <map>
#include <memory>

namespace {

class NotchDemoTest : public CDemoProjectFixture
{
protected:
    // The macros of the bar's workings of lWorkingType, as CNotchJobTest::Describe gives them.
    std::vector<std::string> NotchMacros(long lID, std::initializer_list<long> lstMacroNrs)
    {
        std::vector<std::string> vctMacros;
        for (const CTarmexMacro& macro : DispatchBar(lID)) {
            for (long lMacroNr : lstMacroNrs) {
                if (macro.GetMakroNr() == lMacroNr)
                    vctMacros.push_back(Describe(macro));
            }
        }
        return vctMacros;
    }
    static std::string Describe(const CTarmexMacro& macro)
    {
        std::string str = std::to_string(macro.GetMakroNr()) + " " + macro.GetReferencePoint().ToUtf8() + ":";
        for (const auto& [lIndex, lValue] : macro.GetMasses())
            str += " " + std::to_string(lValue);
        return str;
    }
};

} // namespace

TEST_F(NotchDemoTest, EveryNotchOfTheDemoFindsItsRule)
{
    CTraceCapture trace;
    // The mullion: notched at both ends, the far one measured from E.
    EXPECT_EQ(NotchMacros(5, {12}), (std::vector<std::string>{"12 AOL: 0 125 840 720", "12 EOR: 0 125 840 720"}));
    // The vent corner: the bottom rail at its far end, the upright at its start.
    EXPECT_EQ(NotchMacros(6, {11}), std::vector<std::string>{"11 EOL: 0 245 800 810"});
    EXPECT_EQ(NotchMacros(7, {11}), std::vector<std::string>{"11 AOL: 0 245 800 810"});
    // The door leaf's uprights at all four corners: the notch at the far end measured from E (its working
    // names "ProfileSide" 2).
    for (long lID : {13L, 14L}) {
        SCOPED_TRACE(lID);
        EXPECT_EQ(NotchMacros(lID, {162}), (std::vector<std::string>{"162 AOL: 0 150 600 280", "162 EOL: 0 150 600 280"}));
    }
    const std::string strTrace = trace.Text();
    for (const char* pszKey : {"WorkID=200", "WorkID=205", "WorkID=240", "WorkID=241"})
        EXPECT_EQ(CountOf(strTrace, pszKey), 0u) << pszKey << "\n" << strTrace;
}

TEST_F(NotchDemoTest, FacadeTransomsCarryTheLongDrillingHoleAndTheButtWorking)
{
    // Both transoms lie lower in the drainage than the mullion they meet; their rules stand under the
    // bars' first system, where the retry finds them. That system is of the Korsa Plus family, whose
    // hole measure is 10.5 mm.
    for (long lID : {18L, 20L}) {
        SCOPED_TRACE(lID);
        EXPECT_EQ(NotchMacros(lID, {22, 770}),
                  (std::vector<std::string>{"22 AOR: 105 300 90 0 0 0 0 0", "770 AOR: 20 40 0 0 0 0 0 0"}));
    }
}
