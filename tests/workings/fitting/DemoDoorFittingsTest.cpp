// The demo house door through the dispatcher: its hinges and its lock get their macros from the demo
// door-fitting rules, with the door measures and the leaf's lock data in their formulas.

#include "dbi/DbiConnection.h"
#include "pbz/PbzProject.h"
#include "support/DemoProjectFixture.h"
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class DemoDoorFittingsTest : public CDemoProjectFixture
{
protected:
    // The door-fitting macros of a bar: macro number, reference point and measures.
    std::vector<std::string> DoorMacros(long lID)
    {
        std::vector<std::string> vct;
        for (const CTarmexMacro& macro : DispatchBar(lID)) {
            const long lMacroNr = macro.GetMakroNr();
            if (lMacroNr != 500 && lMacroNr != 205 && lMacroNr != 516 && lMacroNr != 101)
                continue;
            std::string str = std::to_string(lMacroNr) + " " + macro.GetReferencePoint().ToUtf8() + ":";
            for (const auto& [lIndex, lValue] : macro.GetMasses())
                str += " " + std::to_string(lValue);
            vct.push_back(str);
        }
        return vct;
    }
};

} // namespace

TEST_F(DemoDoorFittingsTest, TheHingesAndTheLockOfTheDemoDoorGetTheirMacros)
{
    // The hinge leaf: both hinges share one lookup, each with its own install distance (250 and 1950 mm
    // on the 2140 mm leaf, in tenths); the DIN rule of the inward door hinged right turns the reference
    // points of the vertical leaf bar.
    EXPECT_EQ(DoorMacros(13), (std::vector<std::string>{"500 ARO: 2500 12 8", "205 ARO: 2500 12 40 16 5",
                                                         "500 ARO: 19500 12 8", "205 ARO: 19500 12 40 16 5"}));
    // The lock leaf: the lock's handle height of 1050 mm from the leaf's lock data, the cylinder 92 mm
    // below it.
    const std::vector<std::string> vctLock = DoorMacros(14);
    ASSERT_EQ(vctLock.size(), 2u);
    EXPECT_EQ(vctLock[0].substr(0, 15), "516 ARO: 10500 ");
    EXPECT_EQ(vctLock[1].substr(0, 14), "101 ALO: 9580 ");
    EXPECT_TRUE(m_ui->GetMessages().empty());
    EXPECT_TRUE(m_ui->GetPrompts().empty());
}
