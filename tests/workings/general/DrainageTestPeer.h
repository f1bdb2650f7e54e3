/*
 * Runs single layout steps of one drainage object directly, without going through its Go method.
 * The constructor ties the object to a work piece and a working, and setters and getters reach the
 * state that the layouts share. A layout that appends to an output vector gets a fresh empty one
 * per call, so a test sees just the macros of that call. The drainage object itself lives on
 * between calls, so a flag set once stays in force for later ones.
 */
#pragma once

// Reaches the layouts of the drainage driver's whole-bar variants one stretch at a time, with the
// drainage parameters the test gives.

#include "workings/general/TarmexDrainage.h"

class CTarmexDrainageTestPeer
{
public:
    CTarmexDrainageTestPeer(CPbzWorkPiece* pPiece, CPbzWorking* pWorking) : m_drainage(pPiece)
    {
        // Go takes the working as its argument, but the layouts called here do not, so the pointer
        // has to be in place before the first of them runs. The working must outlive the peer.
        m_drainage.m_pWorking = pWorking;
    }

    CTarmexDrainage& Drainage() { return m_drainage; }
    void SetRetainingPlate(bool b) { m_drainage.m_bRetainingPlate = b; }
    long GetMiddleSlotLength() const { return m_drainage.m_lMiddleSlotLength; }
    long GetMaxSpacing() const { return m_drainage.m_lMaxSpacing; }

    CTVector<CTarmexMacro> QV120Stretch(CPbzConnection* p, CPbzConnection* c, long lRail, long lDrainageType,
                                        CTarmexDrainage::EDrainageType eKind)
    {
        CTVector<CTarmexMacro> vct;
        m_drainage.SetQV120Working(p, c, lRail, lDrainageType, vct, eKind);
        return vct;
    }
    CTVector<CTarmexMacro> QV120Makros(const CTVector<CTarmexMacro>& vctMacros, double dPoint1, double dPoint2,
                                       double dEdge1, double dEdge2, CTarmexDrainage::EDrainageType eKind,
                                       bool bNotch, bool bMiddle, bool bFirst, bool bLast)
    {
        CTVector<CTarmexMacro> vct;
        m_drainage.SetQV120Makros(vct, vctMacros, dPoint1, dPoint2, dEdge1, dEdge2, eKind, bNotch, bMiddle, bFirst,
                                  bLast);
        return vct;
    }
    CTVector<CTarmexMacro> ChamberDrainage(long lDrainageType, const CPbzConnection& first,
                                           const CPbzConnection& last, long lRail1, long lRail2)
    {
        CTVector<CTarmexMacro> vct;
        m_drainage.SHFOuterFrameChamberDrainage(lDrainageType, vct, &first, &last, lRail1, lRail2);
        return vct;
    }
    CTVector<CTarmexMacro> RetainingPinField(double dStart, double dEnd)
    {
        CTVector<CTarmexMacro> vct;
        m_drainage.SetRetainingPinPlateWorking(dStart, dEnd, vct);
        return vct;
    }
    // Takes its piece as an argument, independently of the one given to the constructor, and
    // returns the driver's own result without an output vector.
    CTVector<CTarmexMacro> BottomTransom(CPbzWorkPiece* pPiece) { return m_drainage.GoDrainageForBottomTransomInUnitisedFacade(pPiece); }
    CTVector<CTarmexMacro> BottomTransomField(double dStart, double dEnd, long lDrainageType)
    {
        CTVector<CTarmexMacro> vct;
        m_drainage.SetBottomTransomInUnitisedFacadeWorking(dStart, dEnd, lDrainageType, vct);
        return vct;
    }
    CTVector<CTarmexMacro> Place(double dPosition, const CTVector<CTarmexMacro>& vctMacros)
    {
        CTVector<CTarmexMacro> vct;
        m_drainage.PlaceMacros(dPosition, vctMacros, vct);
        return vct;
    }

private:
    CTarmexDrainage m_drainage;
};
