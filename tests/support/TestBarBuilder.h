#pragma once

// One bar built in memory for the tests of the workings: its joints (each with a joined profile and
// the partner joint on it that names it back), its fields, rebates and workings, in a few chained calls:
//
//     CTestBarBuilder bar(8, 1230.0);                                  // use case, length
//     bar.Field(1, 300).Field(2, 0).Rebate(4, 3, 23.0, 6.0, 3)         // two fields; the left rebate
//         .Joint(1, 2, 0.0, 8).Joint(2, 2, 1230.0, 8)                  // mitres at both ends
//         .Joint(4, 101, 615.0, 9, 1, 2).Joint(6, 101, 80.0, 27)       // mullion between fields 1 and 2; a vent
//         .Working(1, 101, 4).Working(2, 201, 1, 0);                   // drainage; a nail hole at joint 0
//
// The builder owns the project that holds the bar, the joined profiles, fields and joints; everything
// it hands out lives as long as the builder. Not copyable.

#include "pbz/PbzProject.h"

#include <map>
#include <memory>
#include <numbers>
#include <vector>

class CTestBarBuilder
{
public:
    // The bar: part id 1, the article's profile type left at 0, every system id lSystem.
    CTestBarBuilder(long lUseCase, double dLength, const wchar_t* pszArticle = L"470010", long lSystem = 12);
    CTestBarBuilder(const CTestBarBuilder&) = delete;
    CTestBarBuilder& operator=(const CTestBarBuilder&) = delete;

    // A field with this id and opening type (number); the first field added is the bar's own field.
    CTestBarBuilder& Field(long lID, long lOpeningType, long lOpeningCode = 0, long lOpeningKind = 0);
    // The rebate of a side of the bar.
    CTestBarBuilder& Rebate(long lSide, long lType, double dWelt, double dWeltDepth = 0.0, long lDirection = 0);
    // A joint on a side of the bar: a new joined profile of lJoinedUseCase (same article and system,
    // 1000 mm long) meets the bar at dPosition; its partner joint lies on the joined profile's start
    // side. The fields before and after are field ids given to Field (0: none).
    CTestBarBuilder& Joint(long lSide, long lType, double dPosition, long lJoinedUseCase, long lFieldBefore = 0,
                           long lFieldAfter = 0, double dAngle = std::numbers::pi / 2.0);
    // A working of the bar; lJoint is the index of a joint in the order of Joint calls (-1: none).
    CTestBarBuilder& Working(long lSort, long lType, long lSide, long lJoint = -1);

    CPbzWorkPiece* Piece() const { return m_pPiece; }
    CPbzProject& Project() { return m_Project; }
    // The i-th joint (in the order of Joint calls) and its joined profile. REQUIRES: i is valid.
    CPbzConnection* GetJoint(long i) const { return m_vctJoints.at(static_cast<size_t>(i)); }
    CPbzWorkPiece* GetJoined(long i) const;
    // The field of an id given to Field, or null.
    CPbzField* GetField(long lID) const { return m_Project.FindField(lID); }

private:
    CPbzProject m_Project;
    CPbzWorkPiece* m_pPiece = nullptr;
    long m_lNextPieceID = 2;
    long m_lNextConnectionID = 1;
    std::vector<CPbzConnection*> m_vctJoints; // on the bar, in the order of Joint calls
};
