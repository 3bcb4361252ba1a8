#pragma once

#include <vector>

#include "window/CommandTable.h"

class CAnalysisCommands;
class CDocumentFramework;
class CKurvexDoc;
class CKurvexView;
class CMainFrame;
class CRecentFileList;
class CWindowTools;

// What the commands act on.
struct CCommandTargets {
    CMainFrame& m_frame;
    CDocumentFramework& m_file;
    CKurvexDoc& m_doc;
    CKurvexView& m_view;
    CWindowTools& m_tools;
    CAnalysisCommands& m_analysis;
    const CRecentFileList& m_recent;
};

// Every command of the window, one row each: its id, menu text, prompt and tooltip, keys (the first
// one named in the menu's "\t" column), icon, check mark, what it runs and its state.
std::vector<CCommand> CommandRows(const CCommandTargets& targets);
