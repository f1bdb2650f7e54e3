// Working areas: the stretch each fitting working occupies, and a bar's areas sorted and merged.

#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "working/TarmexTools.h"
#include "working/TarmexWorkingArea.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// A bar whose workings the test adds; fitting parts live as long as the bar.
class CAreaBar
{
public:
    // A working of the type with the install distance (none when bInstall is false) and a fitting
    // part of the sub type (none for 0).
    CPbzWorking* Add(long lType, double dInstallDistance, long lSubType = 0, bool bInstall = true)
    {
        auto pWorking = std::make_unique<CPbzWorking>(PBZ::eSortDoorFitting, static_cast<PBZ::EWorkingType>(lType),
                                                      PBZ::eSideLeft);
        CEavAttrList info;
        if (bInstall)
            info.AddDouble(L"InstallDistance", dInstallDistance);
        pWorking->SetWorkingInfo(info);
        if (lSubType != 0) {
            m_vctFittings.push_back(std::make_unique<CPbzFittingPart>(static_cast<long>(m_vctFittings.size()) + 1));
            m_vctFittings.back()->SetSubType(lSubType);
            pWorking->SetFittingPart(m_vctFittings.back().get());
        }
        return m_bar.AddWorking(std::move(pWorking));
    }
    CPbzWorkPiece* Get() { return &m_bar; }

private:
    std::vector<std::unique_ptr<CPbzFittingPart>> m_vctFittings;
    CPbzWorkPiece m_bar;
};

std::vector<std::pair<double, double>> Stretches(const CTVector<CTarmexWorkingArea>& vctAreas)
{
    std::vector<std::pair<double, double>> vct;
    for (const CTarmexWorkingArea& area : vctAreas)
        vct.emplace_back(area.GetStartX(), area.GetEndX());
    return vct;
}

TEST(WorkingAreaTest, EachFittingWorkingOccupiesItsStretch)
{
    struct SCase
    {
        long lType;
        long lSubType;
        double dInstall;
        double dStart; // 0 and 0: empty area
        double dEnd;
    };
    const SCase aCases[] = {
        {1, 30301, 1000.0, 920.0, 975.0}, // the stop hinge reaches only 25 mm back
        {1, 31526, 1000.0, 900.0, 1100.0},
        {1, 0, 1000.0, 920.0, 1080.0},
        {24, 31526, 1000.0, 900.0, 1100.0},
        {24, 30310, 1000.0, 868.0, 1100.0},
        {24, 32097, 1000.0, 868.0, 1100.0},
        {24, 1, 1000.0, 870.0, 1090.0},
        {20, 30712, 1000.0, 0.0, 0.0},
        {20, 1, 1000.0, 965.0, 1035.0},
        {19, 30301, 200.0, 664.0, 736.0}, // the contact bridge sits 500 mm beyond
        {104, 0, 1000.0, 0.0, 0.0},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.lType << " / " << c.lSubType);
        CAreaBar bar;
        const CTarmexWorkingArea area = CTarmexTools::GetWorkingArea(bar.Add(c.lType, c.dInstall, c.lSubType));
        EXPECT_EQ(area.GetWorking(), bar.Get()->GetWorkingCollection()[0]);
        if (c.dStart == 0.0 && c.dEnd == 0.0) {
            EXPECT_TRUE(area.IsEmpty());
            EXPECT_EQ(area.GetPosX(), 0.0);
        } else {
            EXPECT_FALSE(area.IsEmpty());
            EXPECT_EQ(area.GetStartX(), c.dStart);
            EXPECT_EQ(area.GetEndX(), c.dEnd);
        }
    }
    CAreaBar bar;
    EXPECT_TRUE(CTarmexTools::GetWorkingArea(bar.Add(1, 1000.0, 0, false)).IsEmpty()); // no install distance
    EXPECT_TRUE(CTarmexTools::GetWorkingArea(nullptr).IsEmpty());
}

TEST(WorkingAreaTest, AnAreaIsEmptyUpToATenthOfAMillimetre)
{
    CTarmexWorkingArea area;
    area.SetPosX(0.1);
    EXPECT_TRUE(area.IsEmpty());
    area.SetPosX(0.11);
    EXPECT_FALSE(area.IsEmpty());
    area.SetAreaY1(3.0);
    const CTarmexWorkingArea copy(&area);
    EXPECT_EQ(copy.GetPosX(), 0.11);
    EXPECT_EQ(copy.GetAreaY1(), 3.0);
}

TEST(WorkingAreaTest, AreasAreSortedAlongTheBarAndOverlapsMerge)
{
    // Type 20 covers install distance +- 35: install 135 gives 100 to 170 and so on.
    struct SCase
    {
        std::vector<double> vctInstall;
        std::vector<std::pair<double, double>> vctExpected;
    };
    const SCase aCases[] = {
        {{235.0, 185.0, 135.0}, {{100.0, 270.0}}},               // 100-170, 150-220, 200-270: a chain
        {{135.0, 205.0}, {{100.0, 170.0}, {170.0, 240.0}}},      // touching areas stay apart
        {{535.0, 135.0}, {{100.0, 170.0}, {500.0, 570.0}}},      // sorted
        {{135.0, 140.0, 136.0}, {{100.0, 175.0}}},               // swallowed and extended
    };
    for (const SCase& c : aCases) {
        CAreaBar bar;
        for (double d : c.vctInstall)
            bar.Add(20, d, 1);
        bar.Add(104, 50.0); // occupies nothing
        EXPECT_EQ(Stretches(CTarmexTools::GetWorkingAreas(bar.Get())), c.vctExpected);
    }
}

TEST(WorkingAreaTest, AnAreaSwallowsTheNextAndTheOneWithinThatAndKeepsTheFartherEnd)
{
    CAreaBar bar;
    bar.Add(20, 320.0, 1);  // 285 to 355, within the next
    bar.Add(24, 280.0, 1);  // 150 to 370, reaches beyond the first
    bar.Add(1, 180.0, 1);   // 100 to 260
    bar.Add(19, 1000.0);    // 1464 to 1536, apart
    EXPECT_EQ(Stretches(CTarmexTools::GetWorkingAreas(bar.Get())),
              (std::vector<std::pair<double, double>>{{100.0, 370.0}, {1464.0, 1536.0}}));
    // The merged area keeps the first area's working and position and reaches to the farther end.
    const CTVector<CTarmexWorkingArea> vctAreas = CTarmexTools::GetWorkingAreas(bar.Get());
    EXPECT_EQ(vctAreas[0].GetWorking(), bar.Get()->GetWorkingCollection()[2]);
    EXPECT_EQ(vctAreas[0].GetPosX(), 180.0);
    EXPECT_EQ(vctAreas[0].GetAreaX2(), 190.0);
}

} // namespace
