// The values that a project's items hold alike are made once: an equal value gets the block made before,
// and a value that differs in anything the host gave gets one of its own (angles by their bits, connectors
// with their type code), so that sharing never turns one item's value into another's.

#include "host/HostSharedValues.h"
#include "host/MatpotLengthData.h"
#include "pbz/PbzConnector.h"
#include "pbz/PbzProject.h"

#include <gtest/gtest.h>

#include <array>

TEST(HostSharedValuesTest, EqualValuesShareOneBlockAndValuesThatDifferInAnythingGivenDoNot)
{
    CHostSharedValues shared;

    // Length data: the rounding flag and each angle's bits.
    const auto pLength = shared.LengthData(false, {90.0, 45.0, 0.0, 0.0});
    EXPECT_EQ(shared.LengthData(false, {90.0, 45.0, 0.0, 0.0}), pLength);
    EXPECT_NE(shared.LengthData(true, {90.0, 45.0, 0.0, 0.0}), pLength);
    EXPECT_NE(shared.LengthData(false, {90.0, 45.0, -0.0, 0.0}), pLength);

    EXPECT_EQ(shared.SurfaceData(10, 20), shared.SurfaceData(10, 20));
    EXPECT_NE(shared.SurfaceData(10, 20), shared.SurfaceData(20, 10));

    // Number lists: by their values in their order; the empty one is no block.
    const auto pNumbers = shared.Numbers({1, 2, 3});
    EXPECT_EQ(shared.Numbers({1, 2, 3}), pNumbers);
    EXPECT_NE(shared.Numbers({3, 2, 1}), pNumbers);
    EXPECT_EQ(shared.Numbers({}), nullptr);

    // Connectors: the type code counts, though the connectors' own comparison leaves it out.
    const auto pConnectors = shared.Connectors({CPbzConnector(L"EW-72", 41, 41, 1)});
    EXPECT_EQ(shared.Connectors({CPbzConnector(L"EW-72", 41, 41, 1)}), pConnectors);
    EXPECT_NE(shared.Connectors({CPbzConnector(L"EW-72", 42, 41, 1)}), pConnectors);
    EXPECT_EQ(shared.Connectors({}), nullptr);

    // Plane numbers, with the project's job and item.
    CPbzProject project;
    const auto pHost = shared.HostValues({1, 2}, project);
    EXPECT_EQ(shared.HostValues({1, 2}, project), pHost);
    EXPECT_NE(shared.HostValues({2}, project), pHost);

    // Attribute lists: an equal list is the one kept; an empty one stays as it is.
    CEavAttrList info;
    info.AddDouble(L"InstallDistance", 250.0);
    const CEavAttrList first = shared.List(info);
    CEavAttrList other;
    other.AddDouble(L"InstallDistance", 1950.0);
    EXPECT_TRUE(shared.List(info) == first);
    EXPECT_FALSE(shared.List(other) == first);
    EXPECT_TRUE(shared.List(CEavAttrList()).IsEmpty());
}
