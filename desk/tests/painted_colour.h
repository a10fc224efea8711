#pragma once
// What a shown view paints, read back from a grab of its viewport: the
// colour that covers most of the viewport's right end, where no text stands
// (its background, between the grid lines), as "#rrggbb".
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QImage>
#include <QString>
#include <algorithm>
#include <map>

namespace lingchuan::testing {

inline QString PaintedBackground(QAbstractScrollArea* view) {
    QCoreApplication::processEvents();
    const QImage image = view->viewport()->grab().toImage();
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) ++counts[image.pixel(image.width() - 4, y)];
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? QString() : QColor(most->first).name();
}

}  // namespace lingchuan::testing
