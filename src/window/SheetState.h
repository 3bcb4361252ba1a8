#pragma once

#include <bit>
#include <cstdint>

#include "document/KurvexDoc.h"

// What the sheet is drawn from: every stored field of the document, without its path, flags and
// views. A copy lets a drawing be made elsewhere (a worker thread) or be compared with the last one.
inline void CopySheetState(const CKurvexDoc& from, CKurvexDoc& to) {
    to.m_dZoom = from.m_dZoom;
    to.m_nCurrent = from.m_nCurrent;
    to.m_nOffsetX = from.m_nOffsetX;
    to.m_nOffsetY = from.m_nOffsetY;
    to.m_bAxes = from.m_bAxes;
    to.m_bScale = from.m_bScale;
    to.m_bRuler = from.m_bRuler;
    to.m_bInches = from.m_bInches;
    to.m_crBack = from.m_crBack;
    to.m_bShowAll = from.m_bShowAll;
    to.m_graphs = from.m_graphs;
}

// Both are drawn alike (the zoom compared by its bits, as the drawing reads them).
inline bool SameSheetState(const CKurvexDoc& first, const CKurvexDoc& second) {
    return std::bit_cast<std::uint64_t>(first.m_dZoom) == std::bit_cast<std::uint64_t>(second.m_dZoom) &&
           first.m_nCurrent == second.m_nCurrent && first.m_nOffsetX == second.m_nOffsetX &&
           first.m_nOffsetY == second.m_nOffsetY && first.m_bAxes == second.m_bAxes &&
           first.m_bScale == second.m_bScale && first.m_bRuler == second.m_bRuler &&
           first.m_bInches == second.m_bInches && first.m_crBack == second.m_crBack &&
           first.m_bShowAll == second.m_bShowAll && first.m_graphs == second.m_graphs;
}
