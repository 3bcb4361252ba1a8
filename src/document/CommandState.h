#pragma once

// The state a menu item or toolbar button takes from its update handler.
struct CCommandState {
    bool m_bEnabled = true;
    bool m_bChecked = false;

    friend bool operator==(const CCommandState&, const CCommandState&) = default;
};
