#pragma once

#include "analysis/BrentMethod.h"

// An integral worked out by quadrature, with the estimate of its error.
struct CQuadrature {
    bool m_bOk = false;  // false when f had no finite value at a node; m_dFailedAt is then that node
    double m_dValue = 0.0;
    double m_dError = 0.0;      // the estimate of |exact - m_dValue|
    bool m_bConverged = false;  // the estimate met the tolerance before the intervals ran out
    double m_dFailedAt = 0.0;
};

// The integral of f from a to b (a <= b) by adaptive 7-point Gauss, 15-point Kronrod quadrature:
// the interval with the largest error estimate is halved until the estimates sum to at most
// relativeTolerance of the integral of |f| (so that an integral of 0 can be reached too), or
// MAX_INTERVALS intervals are in use. Each interval's estimate is
// the Gauss-Kronrod difference scaled as is usual for this pair (never below 50 ulp of the rule's
// absolute sum), so it is honest on smooth functions and not wildly pessimistic.
class CGaussKronrod {
public:
    static constexpr int MAX_INTERVALS = 4000;
    static CQuadrature Integrate(const CPartialFunction& f, double a, double b,
                                 double relativeTolerance = 1e-13);
};
