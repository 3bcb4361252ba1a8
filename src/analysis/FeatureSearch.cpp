#include "analysis/FeatureSearch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "analysis/BrentMethod.h"
#include "engine/CompiledExpression.h"
#include "engine/SampleRange.h"

namespace {

constexpr double EPS = std::numeric_limits<double>::epsilon();
constexpr std::size_t BLOCK = 4 * CCompiledExpression::BLOCK;
// A refined root's |value| is at most this share of the bracket's larger end value.
constexpr double ROOT_SMALLNESS = 1e-3;
// An extremum whose |value| is at most this share of its neighbours' touches the axis.
constexpr double TOUCH_SMALLNESS = 1e-20;

int SignOf(double y) {
    return (y > 0.0) - (y < 0.0);
}

// Two samples differ by more than rounding can make them.
bool Differ(double a, double b) {
    return std::fabs(a - b) > 4.0 * EPS * std::max(std::fabs(a), std::fabs(b));
}

// Answers of one kind as the search finds them, in about the order of x (an answer may be found a
// sample after one to its right); the search of a kind goes on for a few samples after it has more
// than MAX_ANSWERS, so that every answer left of the ones kept is in.
class CCollected {
public:
    void Add(double x, double y) { m_aPoints.push_back({x, y}); }
    // Called at every sample.
    void Passed() {
        if (m_aPoints.size() > MAX_ANSWERS) {
            ++m_nSamplesSinceFull;
        }
    }
    bool Done() const { return m_nSamplesSinceFull > 2; }
    CAnswerList Take() {
        std::sort(m_aPoints.begin(), m_aPoints.end(),
                  [](const CAnalysisPoint& a, const CAnalysisPoint& b) { return a.m_dX < b.m_dX; });
        m_aPoints.erase(
            std::unique(m_aPoints.begin(), m_aPoints.end(),
                        [](const CAnalysisPoint& a, const CAnalysisPoint& b) { return a.m_dX == b.m_dX; }),
            m_aPoints.end());
        CAnswerList list;
        list.m_bMore = m_aPoints.size() > MAX_ANSWERS;
        if (list.m_bMore) {
            m_aPoints.resize(MAX_ANSWERS);
        }
        list.m_aPoints = std::move(m_aPoints);
        return list;
    }

private:
    std::vector<CAnalysisPoint> m_aPoints;
    std::uint64_t m_nSamplesSinceFull = 0;
};

class CSearch {
public:
    CSearch(const CSearchedFunction& function, const CSearchedFunction* pSlope)
        : m_function(function), m_pSlope(pSlope) {
        m_fnValue = [this](double x, double& y) { return m_function.Evaluate(x, y); };
    }

    // One sample in order; ok false for a gap.
    void Sample(double x, double y, bool ok) {
        for (CCollected* collected : {&m_roots, &m_minima, &m_maxima}) {
            collected->Passed();
        }
        if (!ok) {
            EndZeroRun();
            m_bHavePrevious = false;
            m_nDirection = 0;
            m_nSignBefore = 0;
            return;
        }
        if (m_bHavePrevious) {
            Roots(x, y);
            Turns(x, y);
        } else {
            StartLevel(x, y);
            if (y == 0.0) {
                m_bInZeroRun = true;
                m_dZeroX = x;
                m_dZeroY = y;
            } else {
                m_nSignBefore = SignOf(y);
            }
        }
        m_bHavePrevious = true;
        m_dPreviousX = x;
        m_dPreviousY = y;
    }

    void Finish() { EndZeroRun(); }
    bool Done() const { return m_roots.Done() && m_minima.Done() && m_maxima.Done(); }

    CFeatures Take() {
        CFeatures features;
        features.m_roots = m_roots.Take();
        features.m_minima = m_minima.Take();
        features.m_maxima = m_maxima.Take();
        return features;
    }

private:
    void Roots(double x, double y) {
        if (y == 0.0) {
            if (!m_bInZeroRun) {
                m_bInZeroRun = true;
                m_dZeroX = x;
                m_dZeroY = y;
            }
            return;
        }
        if (m_bInZeroRun) {
            // the graph crosses zero at a sample, unless it comes back to the side it left (a touch,
            // which the extremum finds)
            m_bInZeroRun = false;
            if (m_nSignBefore != SignOf(y) && !m_roots.Done()) {
                m_roots.Add(m_dZeroX, m_dZeroY);
            }
        } else if (SignOf(y) != SignOf(m_dPreviousY) && !m_roots.Done()) {
            RefineRoot(m_dPreviousX, x, m_dPreviousY, y);
        }
        m_nSignBefore = SignOf(y);
    }

    void EndZeroRun() {
        if (m_bInZeroRun && !m_roots.Done()) {
            m_roots.Add(m_dZeroX, m_dZeroY);  // the graph reaches zero at its end or at a gap
        }
        m_bInZeroRun = false;
    }

    void RefineRoot(double a, double b, double fa, double fb) {
        const CBrentRoot root = BrentRoot(m_fnValue, a, b, fa, fb);
        if (!root.m_bFound) {
            return;  // no value inside: a gap
        }
        if (!(std::fabs(root.m_dValue) <= ROOT_SMALLNESS * std::max(std::fabs(fa), std::fabs(fb)))) {
            return;  // the sign changes across a pole or a jump
        }
        m_roots.Add(root.m_dX, root.m_dValue);
    }

    void StartLevel(double x, double y) {
        m_dLevelX = x;
        m_dLevelY = y;
    }

    void Turns(double x, double y) {
        if (!Differ(y, m_dPreviousY)) {
            // a level stretch: its best sample stands for it
            if ((m_nDirection > 0 && y > m_dLevelY) || (m_nDirection < 0 && y < m_dLevelY)) {
                StartLevel(x, y);
            }
            return;
        }
        const int direction = y > m_dPreviousY ? 1 : -1;
        if (m_nDirection != 0 && direction != m_nDirection) {
            const bool bMinimum = direction > 0;
            CCollected& collected = bMinimum ? m_minima : m_maxima;
            if (!collected.Done() || !m_roots.Done()) {
                RefineTurn(bMinimum, m_dLevelBeforeX, m_dLevelBeforeY, x, y);
            }
        }
        m_nDirection = direction;
        m_dLevelBeforeX = m_dPreviousX;
        m_dLevelBeforeY = m_dPreviousY;
        StartLevel(x, y);
    }

    // The extremum between samples a and b, around the level stretch whose best sample is at
    // m_dLevelX.
    void RefineTurn(bool bMinimum, double a, double ya, double b, double yb) {
        const double sign = bMinimum ? 1.0 : -1.0;
        const double bestX = m_dLevelX;
        const double bestY = m_dLevelY;
        double x = std::numeric_limits<double>::quiet_NaN();
        if (m_pSlope != nullptr) {
            double da = 0.0;
            double db = 0.0;
            if (m_pSlope->Evaluate(a, da) && m_pSlope->Evaluate(b, db) && sign * da < 0.0 &&
                sign * db > 0.0) {
                const CPartialFunction slope = [this](double t, double& v) {
                    return m_pSlope->Evaluate(t, v);
                };
                // where the slope has no value (a kink, a cusp) the root finder stops there: that
                // point is the extremum if the function has a value there
                x = BrentRoot(slope, a, b, da, db).m_dX;
            }
        }
        double y = 0.0;
        if (std::isnan(x) || !m_function.Evaluate(x, y) || !std::isfinite(y) || sign * y > sign * bestY) {
            const CPartialFunction signedValue = [this, sign](double t, double& v) {
                const bool ok = m_function.Evaluate(t, v) && std::isfinite(v);
                v *= sign;
                return ok;
            };
            const CBrentMinimum minimum = BrentMinimum(signedValue, a, b);
            if (!minimum.m_bFound || !m_function.Evaluate(minimum.m_dX, y) || !std::isfinite(y)) {
                return;
            }
            x = minimum.m_dX;
            if (sign * y > sign * bestY) {
                x = bestX;
                y = bestY;
            }
        }
        // a pole between the samples: the refined value runs far beyond what they show
        if (std::fabs(y - bestY) > 4.0 * (std::fabs(ya - bestY) + std::fabs(yb - bestY))) {
            return;
        }
        if (bMinimum ? !m_minima.Done() : !m_maxima.Done()) {
            (bMinimum ? m_minima : m_maxima).Add(x, y);
        }
        if (std::fabs(y) <= TOUCH_SMALLNESS * std::max(std::fabs(ya), std::fabs(yb)) && !m_roots.Done()) {
            m_roots.Add(x, y);
        }
    }

    const CSearchedFunction& m_function;
    const CSearchedFunction* m_pSlope;
    CPartialFunction m_fnValue;
    CCollected m_roots;
    CCollected m_minima;
    CCollected m_maxima;

    bool m_bHavePrevious = false;
    double m_dPreviousX = 0.0;
    double m_dPreviousY = 0.0;
    int m_nSignBefore = 0;  // the sign of the last sample that was not 0, in this run of samples
    bool m_bInZeroRun = false;
    double m_dZeroX = 0.0;
    double m_dZeroY = 0.0;
    int m_nDirection = 0;          // whether the samples last rose (1) or fell (-1); 0 at the start of a run
    double m_dLevelBeforeX = 0.0;  // the sample before the level stretch at which the samples are now
    double m_dLevelBeforeY = 0.0;
    double m_dLevelX = 0.0;  // the best sample of that stretch
    double m_dLevelY = 0.0;
};

}  // namespace

bool CSearchedFunction::Evaluate(double x, double& y) const {
    if (!m_f.Evaluate(x, y)) {
        return false;
    }
    if (m_pSubtracted != nullptr) {
        double g = 0.0;
        if (!m_pSubtracted->Evaluate(x, g)) {
            return false;
        }
        y -= g;
    }
    return std::isfinite(y);
}

void CSearchedFunction::EvaluateBlock(const double* xs, std::size_t count, double* ys,
                                      std::uint8_t* ok) const {
    m_f.EvaluateBlock(xs, count, ys, ok);
    if (m_pSubtracted != nullptr) {
        std::array<double, BLOCK> gs{};
        std::array<std::uint8_t, BLOCK> gok{};
        for (std::size_t done = 0; done < count; done += BLOCK) {
            const std::size_t n = std::min(BLOCK, count - done);
            m_pSubtracted->EvaluateBlock(xs + done, n, gs.data(), gok.data());
            for (std::size_t i = 0; i < n; ++i) {
                ys[done + i] -= gs[i];
                ok[done + i] &= gok[i];
            }
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        ok[i] = ok[i] != 0 && std::isfinite(ys[i]) ? 1 : 0;
    }
}

CFeatures CFeatureSearch::Find(const CSearchedFunction& function, const CSearchedFunction* pSlope,
                               const CSampleGrid& grid) {
    CSearch search(function, pSlope);
    std::array<double, BLOCK> xs{};
    std::array<double, BLOCK> ys{};
    std::array<std::uint8_t, BLOCK> ok{};
    std::uint64_t samples = 0;
    double t = grid.m_dStart;
    bool bCut = false;
    while (t <= grid.m_dEnd && !search.Done()) {
        std::size_t count = 0;
        while (count < BLOCK && t <= grid.m_dEnd && samples < grid.m_nMaxSamples) {
            if (t >= grid.m_dFrom && t <= grid.m_dTo) {
                xs[count++] = t;
            }
            t = NextSample(t, grid.m_dStep, grid.m_dEnd);
            ++samples;
        }
        if (samples >= grid.m_nMaxSamples && t <= grid.m_dEnd) {
            bCut = true;
        }
        function.EvaluateBlock(xs.data(), count, ys.data(), ok.data());
        for (std::size_t i = 0; i < count; ++i) {
            search.Sample(xs[i], ys[i], ok[i] != 0);
        }
        if (bCut) {
            break;
        }
    }
    search.Finish();
    CFeatures features = search.Take();
    features.m_bRangeCut = bCut;
    return features;
}
