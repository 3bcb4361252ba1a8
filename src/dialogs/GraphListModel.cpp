/*
 * Serves the rows of a list view from an array of graphs, building a row's text and colour icon
 * when data() is asked for them. Reads go through Graphs(), which picks the given array or the
 * private copy; changes go through Edited(), which makes that copy on first use. A reference taken
 * from Graphs() before the first edit therefore keeps showing the unedited graphs.
 */
#include "dialogs/GraphListModel.h"

#include <QPainter>
#include <QPixmap>

#include "platform/NumberText.h"
#include "platform/qt/QtText.h"

namespace {

// "%.3f<=%s<=%.3f", with a limit that is not zero never shown as 0.000
std::string RangeText(double dStart, const std::string& strVar, double dEnd) {
    return FormatFixedOrSignificant(dStart, 3) + "<=" + strVar + "<=" + FormatFixedOrSignificant(dEnd, 3);
}

}  // namespace

CGraphListModel::CGraphListModel(const CGraphArray& aGiven, int nSampleSize, QObject* pParent)
    : QAbstractListModel(pParent), m_aGiven(aGiven), m_nSampleSize(nSampleSize) {}

QModelIndex CGraphListModel::index(int nRow, int nColumn, const QModelIndex& parent) const {
    // With 3 graphs, rows 0 to 2 in column 0 get an index; row 3, row -1, column 1 or a valid
    // parent gets the invalid one.
    const bool bLine = nRow >= 0 && nRow < Graphs().GetSize() && nColumn == 0 && !parent.isValid();
    return bLine ? createIndex(nRow, nColumn) : QModelIndex();
}

int CGraphListModel::rowCount(const QModelIndex& parent) const {
    // Lines have no children, so a valid parent has zero rows and the list stays flat.
    return parent.isValid() ? 0 : Graphs().GetSize();
}

QVariant CGraphListModel::data(const QModelIndex& index, int nRole) const {
    // An index kept from before a Remove can lie past the end, so its row is compared with the
    // present size.
    if (!index.isValid() || index.row() >= Graphs().GetSize()) {
        return {};
    }
    const CGraph& graph = Graphs().ElementAt(index.row());
    switch (nRole) {
        case Qt::DisplayRole:
            return LineText(graph);
        case Qt::DecorationRole:
            return ColorSample(graph.m_crColor);
        default:
            return {};
    }
}

CGraphArray& CGraphListModel::Edited() {
    if (!m_aEdited) {
        m_aEdited = m_aGiven;
    }
    return *m_aEdited;
}

void CGraphListModel::Append(const CGraph& graph) {
    CGraphArray& aGraphs = Edited();
    // The old size is the new line's number: with 3 graphs, row 3 is announced before Add makes it
    // exist.
    const int nLine = aGraphs.GetSize();
    beginInsertRows({}, nLine, nLine);
    aGraphs.Add(graph);
    endInsertRows();
}

void CGraphListModel::Replace(int nLine, const CGraph& graph) {
    Edited().ElementAt(nLine) = graph;
    const QModelIndex line = index(nLine);
    emit dataChanged(line, line, {Qt::DisplayRole, Qt::DecorationRole});
}

void CGraphListModel::Remove(int nLine) {
    CGraphArray& aGraphs = Edited();
    // Qt needs this call while the line still exists; nLine must name an existing line.
    beginRemoveRows({}, nLine, nLine);
    aGraphs.RemoveAt(nLine);
    endRemoveRows();
}

QString CGraphListModel::LineText(const CGraph& graph) {
    std::string strLine;
    switch (graph.m_nKind) {
        case GK_PARAMETRIC:
            // The "t" of the two names is fixed text; the range shows the graph's own letter.
            strLine = "x(t)=" + graph.m_strExprX + "; y(t)=" + graph.m_strExprY + "; " +
                      RangeText(graph.m_dStart, graph.m_strVarT, graph.m_dEnd);
            break;
        case GK_POLAR:
            strLine = graph.m_strExprR + "; " + RangeText(graph.m_dStart, graph.m_strVarA, graph.m_dEnd);
            break;
        default:  // an unknown kind (only a damaged file has one) still takes exactly one line
            strLine = graph.m_strExpr + "; " + RangeText(graph.m_dStart, graph.m_strVar, graph.m_dEnd);
            break;
    }
    return QStringFromCp1251(strLine);
}

// The colour sample before a line: a small square of the graph's colour in a grey frame.
const QIcon& CGraphListModel::ColorSample(RgbColor crColor) const {
    auto it = m_samples.find(crColor);
    if (it == m_samples.end()) {
        QPixmap sample(m_nSampleSize, m_nSampleSize);
        sample.fill(QColor(static_cast<int>(RedOf(crColor)), static_cast<int>(GreenOf(crColor)),
                           static_cast<int>(BlueOf(crColor))));
        QPainter painter(&sample);
        painter.setPen(Qt::darkGray);
        // The one-pixel outline reaches one pixel beyond the given width and height, so a sample
        // of 12 takes 11 to keep its right and bottom edges inside.
        painter.drawRect(0, 0, m_nSampleSize - 1, m_nSampleSize - 1);
        // The painter has to let go of the pixmap before the icon copies it.
        painter.end();
        it = m_samples.insert(crColor, QIcon(sample));
    }
    // This refers into the hash, where a later insertion may move the entry; data() copies the
    // icon into its QVariant at once.
    return it.value();
}
