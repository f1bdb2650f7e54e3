/*
 * Hands the plane to each of its bars as current.
 */
#include "pbz/PbzPlane.h"

#include "pbz/PbzWorkPiece.h"

void CPbzPlane::PartsAnalyse()
{
    for (CPbzWorkPiece* pPiece : m_vctWorkPieces)
        pPiece->SetCurrentPlane(this);
    m_bAnalysed = true;
}
