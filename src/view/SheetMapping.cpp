/*
 * Derives the sheet's size and origin once, at construction.
 */
#include "view/SheetMapping.h"

// The origin initialisers read the offset and the sizes, so those members must stay declared
// before it. Widening precedes the subtraction to avoid 32-bit overflow.
CSheetMapping::CSheetMapping(const CRect& sheet, const CPoint& offset, double zoom, bool inches)
    : m_sheet(sheet),
      m_offset(offset),
      m_dZoom(zoom),
      m_bInches(inches),
      m_nWidth(std::int64_t{sheet.right} - sheet.left),
      m_nHeight(std::int64_t{sheet.bottom} - sheet.top),
      m_dOriginX(static_cast<double>(OriginX())),
      m_dOriginY(static_cast<double>(OriginY())) {}
