#pragma once

// ETarmexJointBack: what a joint working takes from the joint back (the partner: the same joint seen from
// the joined profile) where the joint names none of its own. The class that reads it declares it once
// (its s_eJointBack); the dispatcher's tables take it from there, and the job's summary and `tarmex check`
// ask them, so that a joint without its joint back is told for every class that reads one.

enum class ETarmexJointBack : unsigned char
{
    eNone,            // it reads nothing of the joint back
    eTCleatType,      // the T-cleat type ("tCleatType")
    eTCleatTypeAndNr, // the T-cleat type and its number ("tCleatType", "tCleatTypeNr")
};
