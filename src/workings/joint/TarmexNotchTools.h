#pragma once

// CTarmexNotchTools: what the notch workings (CTarmexNotch, CTarmexBrowNotchWinDoor,
// CTarmexDoorVentNotch) share and no other joint working needs: the side at which a joint meets the
// connected profile, the keys of the QV systems, and the V-cut of two notches on one face of a bar.
// What every joint working shares (right angles, the acute joint angle, the machine's axis class, the
// test that a joint is complete) lives in CTarmexJointTools. Static operations; nothing here keeps state.

#include "afx/String.h"
#include "pbz/PbzEnums.h"

class CPbzConnection;
class CPbzProfile;
class CPbzWorking;
class CPbzWorkPiece;
class CTarmexWorking;

class CTarmexNotchTools
{
public:
    // Profiles ----------------------------------------------------------------------------------------

    // The side of the connected profile at which the joint meets it: the partner joint's side. When
    // the bar and the connected profile lie in different planes and the connected profile carries a
    // plane turn, a long face is turned with it (the ends stay). REQUIRES: the connection has a
    // connected profile and a partner.
    static PBZ::EProfileSide GetConnectedSide(const CPbzProfile& piece, const CPbzConnection& connection);
    // The reinforcement a notch formula takes of a profile: the outer one when it is there (above
    // 0.1 mm), else the inner one.
    static double GetReinforce(const CPbzProfile& profile);

    // Keys ----------------------------------------------------------------------------------------------

    // The conditions of the QV systems 75, 67 and 66 (sash bars and the vents of sliding openings):
    // Name1 "System" and, by the bar's profile type and a connected sliding-vent profile (use case 201,
    // bottom or top by its position code), Name2 "ProfileType". With bSideReinforced the vents of
    // profile type 900 that the profile master marks as not standard ("bIsStandard" false) are named
    // with their side reinforcement in systems 67 and 66. pConnected may be null (no connected profile).
    static void SetQVSystemConditions(CTarmexWorking& working, const CPbzWorkPiece& piece, const CPbzProfile* pConnected,
                                      long lSystem, bool bSideReinforced);

    // V-cut: two notches of one working type on one face of a bar ------------------------------------

    // The first other working of the bar (in host order) with the same working type on the same
    // profile side as pWorking; null when there is none.
    static CPbzWorking* GetVCut2theWorking(const CPbzWorkPiece* pPiece, const CPbzWorking* pWorking);
    // True when that working exists and has a connection.
    static bool IsVCut(const CPbzWorkPiece* pPiece, const CPbzWorking* pWorking);
    // The notch width (mm) at a V-cut: of the two joints the one that decides the cut (both obtuse: the
    // larger angle, both acute: the smaller, else pWorking's own), its acute angle a and its distance d
    // from the bar end it is measured from, and half the chamber h of a connected profile (the chosen
    // joint's with bChamberOfChosen, else pWorking's own): tan(a) * (h / sin(a) + d). An angle within
    // 0.001 rad of a right angle or of 0, or a result that is no finite positive width, gives the bar's
    // own width instead (traced): the cut then runs straight across the bar.
    // REQUIRES: pWorking has a connection with a connected profile.
    static double GetVCutWidth(const CPbzWorkPiece* pPiece, const CPbzWorking* pWorking, bool bChamberOfChosen);
};
