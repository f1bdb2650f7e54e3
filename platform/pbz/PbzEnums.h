#pragma once

// The enumerations of the machining base library. Values are the host's numbers: code converts freely
// between them and long, and numbers without a name of their own are valid where the host uses them.

namespace PBZ {

// A side of a bar. Its letter in a macro's reference point: A, E, O, L, U, R.
enum EProfileSide : int
{
    eSideNone = 0,
    eSideStart = 1,  // A
    eSideEnd = 2,    // E
    eSideTop = 3,    // O
    eSideLeft = 4,   // L
    eSideBottom = 5, // U
    eSideRight = 6,  // R
    eUndefSide = eSideNone, // what the side queries answer where no side is known
};

// A clamping position of a bar: 0 to 3 quarter turns about its axis, 5 to 8 the same after turning the
// bar over end for end.
enum EPrRotation : int
{
    eRotNone = -1,
    eRot0 = 0,
    eRot1 = 1,
    eRot2 = 2,
    eRot3 = 3,
    eRotInvalid = 4, // no valid position
    eRot5 = 5,
    eRot6 = 6,
    eRot7 = 7,
    eRot8 = 8,
};

// The sort of a host working: which family of machining serves it.
enum EWorkingSort : int
{
    eSortNone = 0,
    eSortGeneral = 1,
    eSortJoint = 2,
    eSortWindowFitting = 3,
    eSortDoorFitting = 4,
};

// The working-type number of a host working (101 drainage, 200 notch, 24 barrel hinge, ...).
enum EWorkingType : int
{
    eWorkingTypeNone = 0,
};

// The fitting type of a fitting part (1 .. 100; 19 is a hinge, 63 a magnetic switch, ...).
enum EPbzFittingType : int
{
    eFittingTypeNone = 0,
};

// The cleat (connector) type of a connection.
enum EPbzCleatType : int
{
    eCleatTypeNone = 0,
};

// The cleat (connector) sort of a connection: how the host's connectors of a joint are grouped.
enum EPbzCleatSort : int
{
    eCleatSortNone = 0,
};

} // namespace PBZ

namespace SHFEnums {

// The rail a vent of a sliding element runs on (1 the first rail); -1 and 0 are "no rail found".
enum ERail : int
{
    eRailNotFound = -1,
    eRailNone = 0,
    eRail1 = 1,
    eRail2 = 2,
    eRail3 = 3,
};

} // namespace SHFEnums

namespace PBZ {

// The profile-type key of the window-fittings catalogue (1 face-fitted vent, 4 inward vent, ...); 0
// none. 32-bit, as the catalogue stores it.
enum EWindowsProfileType : int
{
    eWindowsProfileTypeNone = 0,
};

} // namespace PBZ
