#pragma once

// CTarmexLayoutTools: small rules that the layouts of the general workings share (fixings, drainage
// slots): how many intervals a stretch is divided into so that no two neighbouring positions lie
// farther apart than a maximum spacing, and the rebate offset of a profile article. Static only.

#include "afx/String.h"

class CPbzConnection;
class CPbzWorkPiece;

class CTarmexLayoutTools
{
public:
    // The interval count for a length of dLength mm: starts at 2 and grows by one while the maximum
    // spacing dMaxSpacing is above 0 and dLength / n still exceeds it. So the count is 2 without a
    // limit, and otherwise the smallest n >= 2 with dLength / n <= dMaxSpacing. The growth is counted
    // step by step, as the layouts always did: a closed form could round differently at the boundary.
    static long GetIntervalCount(double dLength, double dMaxSpacing);

    // The rebate offset "dOffsetX" of an article's measure lists (mm), 0.0 when the article has none.
    // The profile master caches the lists per article, so asking per joint costs no master-data read.
    static double GetOffsetX(const CString& strArticle);

    // Raises the walk's CCriticalException "pConnProf != NULL" for a joint of the piece that joins no bar,
    // with one line more in the user's words: the joint (its number, face and position), its bar, and that
    // pszWorking ("the drainage") of that bar needs the bar each joint meets.
    // pszSource and lLine, when given, stand as the exception's source as the walk's own checks give it.
    [[noreturn]] static void ThrowJointJoinsNoBar(const CPbzWorkPiece& piece, const CPbzConnection& joint,
                                                  const wchar_t* pszWorking, const wchar_t* pszSource = nullptr,
                                                  long lLine = 0);
};
