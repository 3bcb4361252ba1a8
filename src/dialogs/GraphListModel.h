#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QIcon>
#include <QString>

#include <optional>

#include "document/GraphArray.h"

// The lines of the function list, line i for graph i, over the graphs it was given until the first
// edit makes a copy of its own: the given graphs are never changed. A line's text and its colour
// sample are made only when the view asks for that line, so a list of any length opens and closes
// at once; the samples are kept by colour. Append, Replace and Remove tell the view just the lines
// that changed.
class CGraphListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // aGiven must stay as it is while the model lives; nSampleSize is the side of a colour sample in
    // pixels.
    CGraphListModel(const CGraphArray& aGiven, int nSampleSize, QObject* pParent = nullptr);
    CGraphListModel(CGraphArray&& aGiven, int nSampleSize, QObject* pParent = nullptr) = delete;

    // The given graphs until the first edit, then the edited copy.
    const CGraphArray& Graphs() const { return m_aEdited ? *m_aEdited : m_aGiven; }

    // The view asks for the index of every line at each layout: straight, without the general checks.
    QModelIndex index(int nRow, int nColumn = 0, const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int nRole) const override;

    void Append(const CGraph& graph);
    void Replace(int nLine, const CGraph& graph);
    void Remove(int nLine);

    // The line of one record.
    static QString LineText(const CGraph& graph);

private:
    const QIcon& ColorSample(RgbColor crColor) const;
    CGraphArray& Edited();

    const CGraphArray& m_aGiven;
    std::optional<CGraphArray> m_aEdited;
    const int m_nSampleSize;
    mutable QHash<RgbColor, QIcon> m_samples;
};
