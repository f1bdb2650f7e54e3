#pragma once

// ETarmexJointBack: what a joint or facade working reads of the joint back (the partner: the same joint
// seen from the joined profile). The class that reads it declares it once (its s_eJointBack; the bases
// CTarmexJointWorking and CTarmexFacade declare eNone); the dispatcher's tables take it from the class of
// each line, and the job's summary and `tarmex check` ask them, so that a joint without its joint back is
// told for every class that reads one and a working type's line needs no second list to be told.

enum class ETarmexJointBack : unsigned char
{
    eNone,               // it reads nothing of the joint back
    eTCleatType,         // the T-cleat type ("tCleatType"), where the joint names none of its own
    eTCleatTypeAndNr,    // the T-cleat type and its number ("tCleatType", "tCleatTypeNr"), likewise
    eRebateForNotch,     // its side: the joined profile's rebate the notch is keyed and measured by
    eRebateForHoles,     // its side, on a side: the joined profile's rebate the holes are keyed and measured by
    eSideForScrewShift,  // its side, on a side: the screw's shift of a fire-rated system (where it reads it)
    eRebateForCutBack,   // its side, on a side: the joined profile's rebate the cut-back is measured by
    ePositionForLongFace, // its position: which long face the notch follows (at a joint on a long face)
    eSideForWelt,        // its side, on a side: the joined profile's welt (where the glass support reads it)
};
