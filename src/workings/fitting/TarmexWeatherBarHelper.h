#pragma once

// CTarmexWeatherBarHelper: the fitting helper of a sliding system's weather bar (door-fitting working
// type 84): for code 31662 it keys the rules by installation type and profile (a listed profile keys by
// its own article), and turns the macros by the bar's rotation or its first joint. Its static
// GetSlidingOpeningVentLocation names where a vent runs in a sliding opening.

#include "workings/fitting/TarmexWorkingHelper.h"

class CPbzProfile;

class CTarmexWeatherBarHelper : public CTarmexWorkingHelper
{
    DECLARE_RUNTIME_CLASS(CTarmexWeatherBarHelper)
public:
    CTarmexWeatherBarHelper() = default;
    CTarmexWeatherBarHelper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking)
        : CTarmexWorkingHelper(pWorking, pPiece, pFittingWorking)
    {
    }
    ~CTarmexWeatherBarHelper() override = default;

    void SetWorkArticleSearchInfo(CPbzWorkArticleData& key) override;
    bool SetRefPointChangeParameter() override;

    // The location of a vent bar in a sliding opening, from the rail it runs on: 30374 (rail 1 of two or
    // three), 30373 (rail 2 of two, rail 3 of three), 30351 (rail 2 of three); 30407 for a profile
    // without field, of another profile type than 903, 921 and 1023 and use case other than 300, of
    // another opening type, or on another rail. A field whose opening type has no words is noted on piece,
    // the bar being machined.
    static long GetSlidingOpeningVentLocation(const CPbzWorkPiece& piece, const CPbzProfile* pProfile);
};
