#pragma once

// A rebate of a bar on one of its long faces. A value: copy it freely; a face without a rebate gives
// the empty rebate (type 0, no welt).

class CPbzFalz
{
public:
    CPbzFalz() = default;
    CPbzFalz(long lType, double dWelt, double dWeltDepth, long lDirection)
        : m_lType(lType), m_dWelt(dWelt), m_dWeltDepth(dWeltDepth), m_lDirection(lDirection)
    {
    }

    // The rebate type code of the host (3 and 8 are design rebates, 100 a special one, ...).
    long GetType() const { return m_lType; }
    // Welt and welt depth in millimetres.
    double GetWelt() const { return m_dWelt; }
    double GetWeltDepth() const { return m_dWeltDepth; }
    // Direction code: 3 opens inwards, 5 outwards.
    long GetDirection() const { return m_lDirection; }
    bool IsEmpty() const { return m_lType == 0 && m_dWelt == 0.0 && m_dWeltDepth == 0.0 && m_lDirection == 0; }

    friend bool operator==(const CPbzFalz&, const CPbzFalz&) = default;

private:
    long m_lType = 0;
    double m_dWelt = 0.0;
    double m_dWeltDepth = 0.0;
    long m_lDirection = 0;
};
