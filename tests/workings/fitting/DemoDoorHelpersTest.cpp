// The demo door's bolt: the lock-side leaf's type-15 working finds the demo rules of the bolt RI-15 and
// gets its two macros at the bolt's install distance, and the bolt helper leaves the distance with the
// part's offset for a handle's nested lookup.

#include "eav/AttrList.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzProject.h"
#include "support/DemoProjectFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using DemoDoorHelpersTest = CDemoProjectFixture;

TEST_F(DemoDoorHelpersTest, TheDemoBoltGetsItsMacrosBesideTheLock)
{
    std::vector<std::string> vctBolt;
    for (const CTarmexMacro& macro : DispatchBar(14)) {
        if (macro.GetMakroNr() != 100 && macro.GetMakroNr() != 257)
            continue;
        std::string str = std::to_string(macro.GetMakroNr()) + ":";
        for (const auto& [lIndex, lValue] : macro.GetMasses())
            str += " " + std::to_string(lValue);
        vctBolt.push_back(str);
    }
    EXPECT_EQ(vctBolt, (std::vector<std::string>{"100: 19000 20 10", "257: 19000 20 40"}));
    const CPbzFittingPart* pBolt = m_pProject->FindFittingPart(6);
    ASSERT_EQ(pBolt->GetWorkings().size(), 1u);
    EXPECT_EQ(pBolt->GetWorkings()[0]->GetExInfoAttr().GetDouble(L"InstallDistance"), 1912.0);
    EXPECT_TRUE(m_ui->GetMessages().empty());
}
