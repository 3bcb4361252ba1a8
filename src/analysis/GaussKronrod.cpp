/*
 * Integrates a function over a finite range by adaptive bisection, with an error estimate. Rule
 * applies a 7-point Gauss and 15-point Kronrod pair to one interval, and Integrate starts from the
 * whole range and keeps halving the interval with the largest error until the summed error meets
 * the tolerance. The intervals sit in a heap ordered by error. A single node without a finite
 * value fails the whole integral and is reported as the point of failure.
 */
#include "analysis/GaussKronrod.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The 15 Kronrod nodes on [-1, 1] (the positive ones and 0, largest first); every second one from the
// second is a node of the 7-point Gauss rule.
constexpr std::array<double, 8> KRONROD_NODES = {
    0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
    0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
    0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
    0.207784955007898467600689403773245, 0.000000000000000000000000000000000};
constexpr std::array<double, 8> KRONROD_WEIGHTS = {
    0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
    0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
    0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
    0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
// The Gauss weights of nodes 1, 3, 5 and 7 (0).
constexpr std::array<double, 4> GAUSS_WEIGHTS = {
    0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
    0.381830050505118944950369775488975, 0.417959183673469387755102040816327};

struct CInterval {
    double m_dA;
    double m_dB;
    double m_dValue;
    double m_dError;
    double m_dAbsolute;  // the rule's integral of |f|
    bool operator<(const CInterval& other) const { return m_dError < other.m_dError; }
};

// One application of the pair on [a, b]; false at a node without a finite value.
bool Rule(const CPartialFunction& f, double a, double b, CInterval& out, double& failedAt) {
    const double centre = 0.5 * (a + b);
    const double half = 0.5 * (b - a);
    std::array<double, 15> values{};
    for (std::size_t i = 0; i < 15; ++i) {
        // Nodes run from left to right: i = 0 to 7 goes from near a to the centre, and i = 8 to 14
        // mirrors entries 6 to 0. The ends a and b are not nodes of the rule.
        const double node = i < 8 ? centre - half * KRONROD_NODES[i] : centre + half * KRONROD_NODES[14 - i];
        if (!f(node, values[i]) || !std::isfinite(values[i])) {
            failedAt = node;
            return false;
        }
    }
    const auto weightOf = [](std::size_t i) { return KRONROD_WEIGHTS[i < 8 ? i : 14 - i]; };
    double kronrod = 0.0;
    double gauss = 0.0;
    double absolute = 0.0;
    for (std::size_t i = 0; i < 15; ++i) {
        kronrod += weightOf(i) * values[i];
        absolute += weightOf(i) * std::fabs(values[i]);
        const std::size_t k = i < 8 ? i : 14 - i;
        // Odd k is a Gauss node, and k / 2 maps 1, 3, 5, 7 to weights 0 to 3, so both rules share
        // the same 15 evaluations.
        if (k % 2 == 1) {
            gauss += GAUSS_WEIGHTS[k / 2] * values[i];
        }
    }
    // The weights sum to 2, the length of [-1, 1], so half the sum is the mean of f.
    const double mean = 0.5 * kronrod;
    double spread = 0.0;
    for (std::size_t i = 0; i < 15; ++i) {
        spread += weightOf(i) * std::fabs(values[i] - mean);
    }
    double error = std::fabs((kronrod - gauss) * half);
    spread *= half;
    if (spread != 0.0 && error != 0.0) {
        // With spread 1, a raw difference of 1e-8 becomes about 2.8e-9, while one of 0.005 or more
        // is capped at the spread.
        error = spread * std::min(1.0, std::pow(200.0 * error / spread, 1.5));
    }
    const double roundoff = 50.0 * std::numeric_limits<double>::epsilon() * absolute * half;
    out = {a, b, kronrod * half, std::max(error, roundoff), absolute * half};
    return true;
}

}  // namespace

CQuadrature CGaussKronrod::Integrate(const CPartialFunction& f, double a, double b,
                                     double relativeTolerance) {
    CQuadrature result;
    // An empty range succeeds at once; a reversed or NaN range fails without calling f.
    if (!(a < b)) {
        result.m_bOk = a == b;
        result.m_bConverged = result.m_bOk;
        return result;
    }
    CInterval whole{};
    if (!Rule(f, a, b, whole, result.m_dFailedAt)) {
        return result;
    }
    std::vector<CInterval> intervals{whole};  // a heap: the largest error first
    double value = whole.m_dValue;
    double error = whole.m_dError;
    double absolute = whole.m_dAbsolute;
    // The tolerance is relative to the integral of |f|, so an integral whose parts cancel to
    // nearly 0 can still converge.
    while (error > relativeTolerance * absolute && static_cast<int>(intervals.size()) < MAX_INTERVALS) {
        const CInterval worst = intervals.front();
        const double middle = 0.5 * (worst.m_dA + worst.m_dB);
        if (!(worst.m_dA < middle && middle < worst.m_dB)) {
            break;  // no room left to halve: the estimate stays as it is
        }
        CInterval left{};
        CInterval right{};
        if (!Rule(f, worst.m_dA, middle, left, result.m_dFailedAt) ||
            !Rule(f, middle, worst.m_dB, right, result.m_dFailedAt)) {
            return result;
        }
        // pop_heap moves the worst interval to the back, where its left half replaces it. Each
        // push_heap needs everything before the last element to be a heap already, so the halves
        // go in one at a time.
        std::pop_heap(intervals.begin(), intervals.end());
        intervals.back() = left;
        std::push_heap(intervals.begin(), intervals.end());
        intervals.push_back(right);
        std::push_heap(intervals.begin(), intervals.end());
        // the sums are made afresh so that rounding in running totals cannot pile up
        value = 0.0;
        error = 0.0;
        absolute = 0.0;
        for (const CInterval& interval : intervals) {
            value += interval.m_dValue;
            error += interval.m_dError;
            absolute += interval.m_dAbsolute;
        }
    }
    result.m_bOk = true;
    result.m_dValue = value;
    result.m_dError = error;
    // Tested again because the loop also ends at MAX_INTERVALS or when halving runs out of room;
    // the value is then still returned as ok.
    result.m_bConverged = error <= relativeTolerance * absolute;
    return result;
}
