#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QIcon>
#include <QString>

#include "document/GraphArray.h"

// The lines of the function list over the dialog's working copy: line i is graph i. A line's text
// and its colour sample are made only when the view asks for that line, so a list of any length
// opens at once; the samples are kept by colour. Every edit of the graphs goes through Append,
// Replace and Remove, which tell the view just the lines that changed.
class CGraphListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // nSampleSize: the side of a colour sample in pixels.
    CGraphListModel(CGraphArray& aGraphs, int nSampleSize, QObject* pParent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int nRole) const override;

    void Append(const CGraph& graph);
    void Replace(int nLine, const CGraph& graph);
    void Remove(int nLine);
    // The graphs were replaced as a whole: every line anew.
    void Reset();

    // The line of one record.
    static QString LineText(const CGraph& graph);

private:
    const QIcon& ColorSample(RgbColor crColor) const;

    CGraphArray& m_aGraphs;
    const int m_nSampleSize;
    mutable QHash<RgbColor, QIcon> m_samples;
};
