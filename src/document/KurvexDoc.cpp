/*
 * Holds the document's stored state and turns it into bytes and back. Reading fills a scratch
 * document, whose fields are taken over only after all the bytes have passed the checks, so a
 * failed open leaves the present document as it was. Saving builds the bytes in full before it
 * writes the file. The display commands tell the views themselves; New, Open, Save, recovery and
 * SetOptions do not.
 */
#include "document/KurvexDoc.h"

#include <algorithm>
#include <utility>

#include "document/ScaleBarState.h"
#include "platform/FileIo.h"
#include "platform/NumberText.h"
#include "platform/RussianPlural.h"

namespace {

// The smallest graph record a file can hold: four doubles, the kind, four empty expressions, the
// colour, the width and three empty variable names.
constexpr std::size_t MIN_RECORD_BYTES = 4 * 8 + 4 + 4 * 1 + 12 + 4 + 3 * 1;
// The zoom takes 8 bytes, the four integers 16, the five flags 20 and the background colour 12.
constexpr std::size_t HEADER_BYTES = 56;

std::string Number(long long value) {
    return FormatInt(value);
}

std::string TitleOf(const std::string& path) {
    // The title is what follows the last slash: docs/a.kvx gives a.kvx, and a bare a.kvx stays
    // whole.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Path, title, modified flag and views are left alone. A new stored field must be added here as
// well, or New and Open would not carry it over.
void CKurvexDoc::TakeFields(CKurvexDoc&& other) {
    m_dZoom = other.m_dZoom;
    m_nCurrent = other.m_nCurrent;
    m_nOffsetX = other.m_nOffsetX;
    m_nOffsetY = other.m_nOffsetY;
    m_bAxes = other.m_bAxes;
    m_bScale = other.m_bScale;
    m_bRuler = other.m_bRuler;
    m_bInches = other.m_bInches;
    m_crBack = other.m_crBack;
    m_bShowAll = other.m_bShowAll;
    m_graphs = std::move(other.m_graphs);
}

void CKurvexDoc::SetOptions(const CSheetOptions& options) {
    m_bAxes = options.m_bAxes;
    m_bScale = options.m_bScale;
    m_bRuler = options.m_bRuler;
    m_bInches = options.m_bInches;
    m_crBack = options.m_crBack;
}

// --- the views ---

void CKurvexDoc::AddView(CDocumentView* pView) {
    // A null pointer or a view already listed is ignored, so no view is told twice of one change.
    if (pView != nullptr && std::find(m_aViews.begin(), m_aViews.end(), pView) == m_aViews.end()) {
        m_aViews.push_back(pView);
    }
}

void CKurvexDoc::RemoveView(CDocumentView* pView) {
    std::erase(m_aViews, pView);
}

void CKurvexDoc::UpdateAllViews(const CDocumentChange& change) {
    // A view may detach itself (or another) while it is told; the copy keeps the walk valid.
    const std::vector<CDocumentView*> views = m_aViews;
    for (CDocumentView* pView : views) {
        // A view removed earlier in this walk may already be destroyed, so each is looked up again
        // before the call. One added during the walk is first told of the next change.
        if (std::find(m_aViews.begin(), m_aViews.end(), pView) != m_aViews.end()) {
            pView->OnUpdate(change);
        }
    }
}

// --- the file ---

std::size_t CKurvexDoc::StoredSize() const {
    std::size_t size = HEADER_BYTES;
    for (std::int32_t i = 0; i < m_graphs.GetSize(); ++i) {
        const CGraph& graph = m_graphs.ElementAt(i);
        // The fixed part is 52 bytes. Seven empty texts add one byte each, which gives the 59 of
        // MIN_RECORD_BYTES. A field added to Store must be counted here too.
        size += 4 * 8 + 4 + 12 + 4;
        for (const std::string* text :
             {&graph.m_strExpr, &graph.m_strExprX, &graph.m_strExprY, &graph.m_strExprR, &graph.m_strVar,
              &graph.m_strVarT, &graph.m_strVarA}) {
            size += CArchive::StoredStringSize(text->size());
        }
    }
    return size;
}

void CKurvexDoc::Store(CArchive& ar) const {
    ar.Reserve(StoredSize());
    // The order of the writes is the file format: Load finds the values by position alone, so both
    // must change together.
    ar.WriteDouble(m_dZoom);
    ar.WriteInt32(m_graphs.GetSize());
    ar.WriteInt32(m_nCurrent);
    ar.WriteInt32(m_nOffsetX);
    ar.WriteInt32(m_nOffsetY);
    ar.WriteFlag(m_bAxes);
    ar.WriteFlag(m_bScale);
    ar.WriteFlag(m_bRuler);
    ar.WriteFlag(m_bInches);
    ar.WriteFlag(m_bShowAll);
    ar.WriteColor(m_crBack);
    for (std::int32_t i = 0; i < m_graphs.GetSize(); ++i) {
        const CGraph& graph = m_graphs.ElementAt(i);
        // The file keeps the step before the break threshold and the colour after the expressions.
        ar.WriteDouble(graph.m_dStart);
        ar.WriteDouble(graph.m_dEnd);
        ar.WriteDouble(graph.m_dStep);
        ar.WriteDouble(graph.m_dBreak);
        ar.WriteInt32(graph.m_nKind);
        ar.WriteString(graph.m_strExpr);
        ar.WriteString(graph.m_strExprX);
        ar.WriteString(graph.m_strExprY);
        ar.WriteString(graph.m_strExprR);
        ar.WriteColor(graph.m_crColor);
        ar.WriteInt32(graph.m_nWidth);
        ar.WriteString(graph.m_strVar);
        ar.WriteString(graph.m_strVarT);
        ar.WriteString(graph.m_strVarA);
    }
}

bool CKurvexDoc::Load(CArchive& ar) {
    // After a failure the fields hold whatever was read by then, which is why ReadFromBytes calls
    // this on a scratch document.
    m_graphs.SetSize(0);
    if (ar.Size() == 0) {
        ar.SetError("файл пуст");
        return false;
    }
    std::int32_t count = 0;
    ar.ReadDouble(m_dZoom);
    ar.ReadInt32(count);
    ar.ReadInt32(m_nCurrent);
    ar.ReadInt32(m_nOffsetX);
    ar.ReadInt32(m_nOffsetY);
    ar.ReadFlag(m_bAxes);
    ar.ReadFlag(m_bScale);
    ar.ReadFlag(m_bRuler);
    ar.ReadFlag(m_bInches);
    ar.ReadFlag(m_bShowAll);
    ar.ReadColor(m_crBack);
    // The reads above are not tested one by one; the archive remembers a failure, and this test
    // comes before any value is used.
    if (ar.Failed()) {
        return false;
    }
    if (!IsUsableZoom(m_dZoom)) {
        ar.SetError(DescribeUnusableZoom(m_dZoom));
        return false;
    }
    // Refused before anything is allocated: the remaining bytes bound the number of records.
    if (count > 0 && static_cast<std::size_t>(count) > ar.Remaining() / MIN_RECORD_BYTES) {
        // With 590 bytes left, 590 / 59 allows 10 records, so a count of 11 ends here. A negative
        // count passes the test, and the loop below then reads no record.
        ar.SetError("в файле объявлено графиков: " + Number(count) + ", а после заголовка осталось " +
                    ByteCount(static_cast<long long>(ar.Remaining())) + ", этого хватает не больше чем на " +
                    Number(static_cast<long long>(ar.Remaining() / MIN_RECORD_BYTES)));
        return false;
    }
    // One record serves every round. Its texts are moved out at the end of a round, and each field
    // is read again before it is used.
    CGraph graph;
    for (std::int32_t i = 0; i < count; ++i) {
        // Kept for the message about an unknown kind, which names the byte where the record
        // starts, not where reading has got to.
        const std::size_t recordStart = ar.Position();
        ar.ReadDouble(graph.m_dStart);
        ar.ReadDouble(graph.m_dEnd);
        ar.ReadDouble(graph.m_dStep);
        ar.ReadDouble(graph.m_dBreak);
        ar.ReadInt32(graph.m_nKind);
        ar.ReadString(graph.m_strExpr);
        ar.ReadString(graph.m_strExprX);
        ar.ReadString(graph.m_strExprY);
        ar.ReadString(graph.m_strExprR);
        ar.ReadColor(graph.m_crColor);
        ar.ReadInt32(graph.m_nWidth);
        ar.ReadString(graph.m_strVar);
        ar.ReadString(graph.m_strVarT);
        ar.ReadString(graph.m_strVarA);
        if (ar.Failed()) {
            return false;
        }
        if (graph.m_nKind < GK_EXPLICIT || graph.m_nKind > GK_POLAR) {
            ar.SetError("у графика " + Number(i + 1) + " (с байта " +
                        Number(static_cast<long long>(recordStart)) + ") неизвестный способ задания " +
                        Number(graph.m_nKind) +
                        "; бывают 0 (явно), 1 (параметрически) и 2 (в полярных координатах)");
            return false;
        }
        // An index equal to the size appends, so the array grows only by records that were read
        // whole and have a known kind.
        m_graphs.SetAtGrow(m_graphs.GetSize(), std::move(graph));
    }
    // Bytes after the last record mean the count is wrong: opening would drop graphs unseen.
    if (ar.Remaining() != 0) {
        ar.SetError("после " + std::string(count > 0 ? "последнего графика" : "заголовка") + " (байт " +
                    Number(static_cast<long long>(ar.Position())) + ") в файле осталось ещё " +
                    ByteCount(static_cast<long long>(ar.Remaining())) + " вне всех графиков");
        return false;
    }
    // Only the display of one graph depends on it, and no graph is lost by starting at the first.
    if (m_nCurrent < 0) {
        // Only a negative index is corrected. One past the end is kept and means that no graph is
        // current.
        m_nCurrent = 0;
    }
    return true;
}

bool CKurvexDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        Store(ar);
        return !ar.Failed();
    }
    return Load(ar);
}

bool CKurvexDoc::WriteToBytes(std::string& bytes, std::string& message) const {
    CArchive ar;
    Store(ar);
    if (ar.Failed()) {
        message = ar.ErrorText();
        return false;
    }
    // The caller's string is assigned only on success; after a failure just message is set.
    bytes = ar.TakeBytes();
    return true;
}

bool CKurvexDoc::ReadFromBytes(std::string_view bytes, std::string& message) {
    CArchive ar(bytes);
    CKurvexDoc scratch;
    if (!scratch.Serialize(ar)) {
        message = ar.ErrorText();
        return false;
    }
    TakeFields(std::move(scratch));
    return true;
}

// --- New, Open, Save ---

bool CKurvexDoc::OnNewDocument() {
    // A default-constructed document supplies the starting value of each field.
    TakeFields(CKurvexDoc{});
    m_strPathName.clear();
    m_strTitle = UNTITLED;
    m_bModified = false;
    return true;
}

bool CKurvexDoc::OnOpenDocument(const std::string& path, CMessageSink& messages) {
    std::string bytes;
    std::string message;
    if (!ReadWholeFile(path, bytes, message)) {
        messages.ShowMessage("Документ не открыт: " + message + ".");
        return false;
    }
    if (!ReadFromBytes(bytes, message)) {
        messages.ShowMessage("Документ «" + path + "» не открыт: " + message + ".");
        return false;
    }
    m_strPathName = path;
    m_strTitle = TitleOf(path);
    m_bModified = false;
    return true;
}

bool CKurvexDoc::OnSaveDocument(const std::string& path, CMessageSink& messages) {
    std::string bytes;
    std::string message;
    // If the bytes cannot be built, the write is skipped. Path, title and modified flag change
    // only after both steps succeed, so a document that was not saved keeps its mark.
    if (!WriteToBytes(bytes, message) || !WriteFileAtomically(path, bytes, message)) {
        messages.ShowMessage("Документ не сохранён: " + message + ". Файл «" + path + "» остался прежним.");
        return false;
    }
    m_strPathName = path;
    m_strTitle = TitleOf(path);
    m_bModified = false;
    return true;
}

bool CKurvexDoc::OnRecoverDocument(std::string_view bytes, const std::string& path, std::string& message) {
    if (!ReadFromBytes(bytes, message)) {
        return false;
    }
    m_strPathName = path;
    // An empty path stands for a document that had no file yet.
    m_strTitle = path.empty() ? std::string(UNTITLED) : TitleOf(path);
    // The content came from the caller's bytes, not from the file at path, so it counts as
    // unsaved.
    m_bModified = true;
    return true;
}

// --- display commands ---

void CKurvexDoc::OnToggleShowAll() {
    m_bShowAll = !m_bShowAll;
    // DISPLAY marks a change that is no step of undo; the modified flag is not touched either.
    UpdateAllViews({CDocumentChange::DISPLAY});
}

void CKurvexDoc::OnPrevGraph() {
    // At the first graph the index stays, but the views are told all the same.
    if (m_nCurrent > 0) {
        --m_nCurrent;
    }
    UpdateAllViews({CDocumentChange::DISPLAY});
}

void CKurvexDoc::OnNextGraph() {
    // With three graphs the index stops at 2. With none the limit is -1, and an index of 0 stays.
    if (m_nCurrent < m_graphs.GetSize() - 1) {
        ++m_nCurrent;
    }
    UpdateAllViews({CDocumentChange::DISPLAY});
}

CCommandState CKurvexDoc::OnUpdateViewAll() const {
    return {true, m_bShowAll};
}

CCommandState CKurvexDoc::OnUpdateViewOne() const {
    // The opposite of OnUpdateViewAll, so exactly one of the two commands carries the check mark.
    return {true, !m_bShowAll};
}

CCommandState CKurvexDoc::OnUpdatePrevGraph() const {
    // Stepping is offered only while one graph is shown. An index past the end also enables this,
    // and OnPrevGraph can then walk it back into range.
    return {!m_bShowAll && m_nCurrent != 0, false};
}

CCommandState CKurvexDoc::OnUpdateNextGraph() const {
    // With three graphs, 0 and 1 enable the command and 2 does not; an empty array disables it.
    return {!m_bShowAll && m_nCurrent < m_graphs.GetSize() - 1, false};
}

bool CKurvexDoc::SumsApply() const {
    // The upper bound is needed because the index may lie past the end, as 0 does in a document
    // without graphs.
    return !m_bShowAll && m_nCurrent >= 0 && m_nCurrent < m_graphs.GetSize();
}

CCommandState CKurvexDoc::OnUpdateIntegral() const {
    // Integral and area share one condition: a single graph is shown and the index names an
    // existing one.
    return {SumsApply(), false};
}

CCommandState CKurvexDoc::OnUpdateArea() const {
    return {SumsApply(), false};
}
