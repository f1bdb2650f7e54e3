#pragma once

// The fixture of the T-cleat, profiled-notch, cut-back, locking-bar and glass-support tests: the joint
// holes' fixture over master data with the systems, profile families, inner widths and measures these
// workings classify by (see the source), and a probe that shows a working's measures and side marks.

#include "JointHolesFixture.h"

#include "eav/AttrList.h"
#include "support/RefPointMarks.h"

#include <initializer_list>
#include <string>

class CJointWorkingsIIITest : public CJointHolesTest
{
protected:
    CJointWorkingsIIITest();

    // A bar of use case 8 with one joint (side 6, type, position, angle) to a profile of article
    // pszConnArticle, chamber dConnChamber, and the working lWorkingType at that joint.
    CTestBarBuilder& JointBar(long lSystem, long lJointType, long lWorkingType, double dPosition = 400.0,
                              double dAngle = 1.5707963267948966, const wchar_t* pszConnArticle = L"470010",
                              double dConnChamber = 24.0);
    CPbzWorkPiece& Conn() { return *Bar().GetJoined(0); }
    // Sets the connectors of joint 0 to these articles.
    void SetConnectors(std::initializer_list<const wchar_t*> lstArticles);

    // The key of a working of class T at the bar's last working, as KeyOf gives it; "refused" when
    // SetWorkingConditions says no.
    template <class T>
    std::string KeyOfWorking()
    {
        T working(Bar().Piece());
        working.SetWorking(LastWorking());
        return working.SetWorkingConditions() ? KeyOf(working) : std::string("refused");
    }
    // The measures SetFormulaMeasure gives after the key was built.
    template <class T>
    CEavAttrList MeasuresOfWorking();
    // The side marks after the key and the measures were built.
    template <class T>
    std::string MarksOfWorking();
};

// A working of class T with its measures and side marks in view.
template <class T>
class CProbe : public T
{
public:
    using T::T;
    CEavAttrList Measures() const { return this->GetFormula().GetMeasureList(); }
    // The marks as "AE", "RL" and "OU" for the set ones, e.g. "AE OU"; "" for none.
    std::string Marks() const
    {
        return RefPointMarks(this->m_bChangeStartEndSide, this->m_bChangeLeftRightSide, this->m_bChangeFrontBackSide);
    }
};

template <class T>
CEavAttrList CJointWorkingsIIITest::MeasuresOfWorking()
{
    CProbe<T> working(Bar().Piece());
    working.SetWorking(LastWorking());
    working.SetWorkingConditions();
    working.SetFormulaMeasure();
    return working.Measures();
}

template <class T>
std::string CJointWorkingsIIITest::MarksOfWorking()
{
    CProbe<T> working(Bar().Piece());
    working.SetWorking(LastWorking());
    working.SetWorkingConditions();
    working.SetFormulaMeasure();
    working.SetRefPointChangeParameter();
    return working.Marks();
}
