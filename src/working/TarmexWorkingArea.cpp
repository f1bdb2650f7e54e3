/*
 * Copies an area through a pointer by a written-out member list, so a field added to the class
 * needs adding here too.
 */
#include "working/TarmexWorkingArea.h"

CTarmexWorkingArea::CTarmexWorkingArea(const CTarmexWorkingArea* pOther)
    : m_pWorking(pOther->m_pWorking), m_dPosX(pOther->m_dPosX), m_dPosY(pOther->m_dPosY), m_dPosZ(pOther->m_dPosZ),
      m_dAreaX1(pOther->m_dAreaX1), m_dAreaY1(pOther->m_dAreaY1), m_dAreaZ1(pOther->m_dAreaZ1),
      m_dAreaX2(pOther->m_dAreaX2), m_dAreaY2(pOther->m_dAreaY2), m_dAreaZ2(pOther->m_dAreaZ2)
{
}
